// The side panel's click actions: symbols, texts, user symbols, doors, the
// line cut, the wall button and the right button, on the recording object
// for the calls and on the real control for the items made.
#include "editor/CutGeometry.h"
#include "editor/KeloRuler.h"
#include "control/api/cKeloNav.h"
#include "control/common/cKeloDim.h"
#include "control/public/KeloProp.h"
#include "control/instance/KeloInstance.h"
#include "platform/forms/CheckEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/SpinEdit.h"
#include "tests/editor/RuzaduFixture.h"

#include <QTest>

namespace ruzadutest {
namespace {

namespace KC = ruzadu::KeloCalls;

class RuzaduActionsTest : public RuzaduTest {
protected:
    ruzadu::SX_kentrikh& Start() { return StartCleared(); }
    void RightButton()
    {
        int16_t button = 2, shift = 0;
        float x = 0, y = 0;
        window->cKelo1->Events().MouseDown(button, shift, x, y);
    }
    std::string Cursor(const char* file) const
    {
        return "SetKeloProperty 101 " + EditorFile(QString::fromLatin1(file)).toStdString();
    }
    std::vector<forms::Prompt> Balloons() const { return Prompts(forms::Prompt::Balloon); }
};

TEST_F(RuzaduActionsTest, ASymbolKeyPlacesItsGlyphUntilTheRightButton)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    s.CurrentPenColor = 6;
    w.Spin1[5]->SetValue(8);
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        rec.Clear();
        s.ClickAction = 1;
        s.SymbolGlyph = QStringLiteral("A");
        s.SymbolKeyIndex = 4;
        ruzadu::SX_kentrikh::ShowKeyChosen(w.SSPanel1[4], w.SSPanel1BevelOuter[4], true);
        w.Option1[2]->SetValue(keep ? 1 : 0);
        w.Option1[13]->SetValue(keep ? 1 : 0);
        rec.cursor[0] = 1.5f;
        rec.cursor[1] = 2;
        for (int i = 0; i < 3; ++i) Click();
        const std::string placed = std::string("Add_Text A 1,5 2 0  8 4 0 ") + (keep ? "0" : "6") + " -1 -1 -1";
        EXPECT_EQ(rec.Starting("Add_Text"), std::vector<std::string>(keep ? 3 : 1, placed));
        if (keep) {
            EXPECT_EQ(s.ClickAction, 1);
            RightButton();
            EXPECT_EQ(rec.IndexOf("Command 1") + 1, rec.IndexOf(Cursor("box11.cur")));
        }
        EXPECT_EQ(s.ClickAction, -1);
        EXPECT_TRUE(rec.Called(Cursor("box11.cur")));
        EXPECT_TRUE(rec.Called("SetKeloProperty 100 99"));
        EXPECT_EQ(w.SSPanel1BevelOuter[4], 0);
        EXPECT_EQ(w.Option1[2]->Value(), 0);
        EXPECT_FALSE(ruzadu::WindowBusy::IsBusy());
    }
}

TEST_F(RuzaduActionsTest, SymbolClicksMakeTextItemsOfTheSymbolFontOnTheRealControl)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartReal();
    ruzadu::RuzaduState& s = ruzadu::State();
    s.ClickAction = 1;
    s.SymbolGlyph = QStringLiteral("K");
    s.SymbolKeyIndex = 10;
    w.Option1[2]->SetValue(1);
    w.Option1[13]->SetValue(1);
    std::vector<int32_t> before{0};
    const int32_t n0 = KC::GetAllHandlesArr(*w.Kelo, before);
    for (int i = 0; i < 3; ++i) Click();
    std::vector<int32_t> all{0};
    ASSERT_EQ(KC::GetAllHandlesArr(*w.Kelo, all), n0 + 3);
    RightButton();
    EXPECT_EQ(s.ClickAction, -1);
    EXPECT_EQ(w.Option1[2]->Value(), 0);
}

TEST_F(RuzaduActionsTest, WriteItArmsATextThatTheClickWrites)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    s.ClickAction = -1;
    // Blanks only: nothing armed.
    w.Text1[0]->SetText(QStringLiteral("   "));
    QTest::mouseClick(w.Command1[3], Qt::LeftButton);
    EXPECT_EQ(s.ClickAction, -1);
    EXPECT_TRUE(rec.calls.empty());

    // A text and a selection: armed, and the selection turned by 0 degrees about its centre.
    w.Text1[0]->SetText(QString::fromUtf8("Πίνακας"));
    rec.selectedCount = 2;
    rec.bounds[0] = 2;
    rec.bounds[1] = 4;
    rec.bounds[3] = 6;
    rec.bounds[4] = 10;
    QTest::mouseClick(w.Command1[3], Qt::LeftButton);
    EXPECT_EQ(s.ClickAction, 12);
    EXPECT_TRUE(rec.Called("SetKeloProperty 100 2"));
    EXPECT_TRUE(rec.Called("RotateItems [3] 4 7 0 False"));

    for (bool black : {true, false}) {
        SCOPED_TRACE(black);
        rec.Clear();
        s.ClickAction = 12;
        s.TextHeight = 10;
        s.TextFontChoice = 3;
        s.TextColorIndex = 5;
        w.Spin2[9]->SetValue(30);
        w.Option1[12]->SetValue(black ? 1 : 0);
        rec.cursor[0] = 7;
        rec.cursor[1] = 8;
        Click();
        EXPECT_EQ(rec.Starting("Add_Text"),
                  std::vector<std::string>{std::string("Add_Text Πίνακας 7 8 0  10 3 30 ") + (black ? "0" : "5") +
                                           " -1 -1 -1"});
        // Afterwards the pen colour is the text colour.
        const std::vector<std::string> props = rec.Starting("SetKeloProperty");
        ASSERT_FALSE(props.empty());
        EXPECT_EQ(props.back(), "SetKeloProperty 5 5");
        EXPECT_EQ(rec.Called("SetKeloProperty 5 0"), black);
        EXPECT_EQ(s.ClickAction, -1);
    }
}

TEST_F(RuzaduActionsTest, TheRotationButtonsTurnTheSelectionAboutItsCentre)
{
    auto& w = Start();
    rec.selectedCount = 1;
    rec.bounds[0] = 0;
    rec.bounds[1] = 0;
    rec.bounds[3] = 4;
    rec.bounds[4] = 2;
    const std::pair<int, const char*> cases[] = {{0, "90"}, {1, "180"}, {2, "270"}, {4, "90"},
                                                 {6, "90"}, {7, "180"}, {8, "270"}};
    for (const auto& [index, angle] : cases) {
        rec.Clear();
        w.Command1[index]->click();
        EXPECT_EQ(rec.Starting("RotateItems"), std::vector<std::string>{std::string("RotateItems [2] 2 1 ") + angle +
                                                                         " False"});
    }
    // Nothing selected: nothing turned.
    rec.Clear();
    rec.selectedCount = 0;
    w.Command1[0]->click();
    EXPECT_TRUE(rec.Starting("RotateItems").empty());
}

TEST_F(RuzaduActionsTest, ADoorIsALeafAndItsSwingFromTheHinge)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    w.Panel2Tag[0] = QStringLiteral("7");
    w.Spin2[11]->SetValue(3);
    s.CurrentPenLayer = 200;
    s.ClickAction = 14;
    struct Case {
        float x1, y1, x2, y2;
        int direction;
        const char* leaf;                  // nullptr: nothing drawn
        const char* arc;
    };
    const Case cases[] = {
        {10, 20, 10, 12, 16, "Add_Line 10 12 0 2 12 0  7 3 -1 200", "Add_Arc 10 20 0 2 12 0 10 12 0  7 1 -1 -1"},
        {10, 20, 10, 12, 17, "Add_Line 10 12 0 18 12 0  7 3 -1 200", "Add_Arc 18 12 0 10 20 0 10 12 0  7 1 -1 -1"},
        {30, 5, 20, 5.5f, 18, "Add_Line 20 5,5 0 20 15,5 0  7 3 -1 200",
         "Add_Arc 30 5 0 20 15,5 0 20 5,5 0  7 1 -1 -1"},
        {30, 5, 20, 5, 19, "Add_Line 20 5 0 20 -5 0  7 3 -1 200", "Add_Arc 20 -5 0 30 5 0 20 5 0  7 1 -1 -1"},
        {30, 5, 20, 5, 16, nullptr, nullptr},   // a left leaf of no length
        {10, 20, 10, 12, 19, nullptr, nullptr}, // a downward leaf of no length
        {4, 4, 4, 4, 17, nullptr, nullptr},     // one point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        rec.Clear();
        w.Option1[c.direction]->SetValue(1);
        std::string id = "Porta";
        int32_t n = 2;
        std::vector<float> x{0, c.x1, c.x2}, y{0, c.y1, c.y2}, z{0, 0, 0};
        w.cKelo1->Events().SelectedPoints(id, n, x, y, z);
        if (c.leaf) {
            EXPECT_EQ(rec.Starting("Add_"), (std::vector<std::string>{c.leaf, c.arc}));
        } else {
            EXPECT_TRUE(rec.Starting("Add_").empty());
        }
        EXPECT_EQ(s.ClickAction, 14);
    }
    // The door button starts the pick of two points.
    rec.Clear();
    w.Command1[5]->click();
    EXPECT_EQ(rec.Starting("SelectPoints"), std::vector<std::string>{"SelectPoints Porta 2 [1] [1] [1]"});
}

// The door button with something selected turns the selection by 0 degrees
// and selects it again, as the other buttons of its row do; the pick of the
// door's two points must outlast that, since selecting cancels a running
// command of the control.
class RuzaduActionsMouseTest : public RuzaduRealWindowTest {};

TEST_F(RuzaduActionsMouseTest, ADoorIsDrawnWhenItsButtonIsPressedWithSomethingSelected)
{
    auto& w = Shown();
    const auto click = [this](float x, float y) { ClickAt(Pixel(x, y)); };
    Pump(100);
    KC::ItemPen pen;
    const int32_t wall = KC::Add_Line(*w.Kelo, 10, 40, 0, 20, 40, 0, pen);
    std::vector<int32_t> selected{0, wall};
    KC::SelectItems(*w.Kelo, selected);
    w.Option1[16]->SetValue(1);
    w.Command1[5]->click();
    Pump(100);
    click(40, 30);
    click(40, 20);
    const std::vector<int32_t> all = AllHandles();
    ASSERT_EQ(all.size(), 3u);
    int32_t type = 0;
    std::vector<float> leaf;
    KC::GetProperties(*w.Kelo, all[1], type, leaf);
    EXPECT_EQ(type, 2);
    ASSERT_GE(leaf.size(), 6u);
    EXPECT_NEAR(leaf[0], 40, 0.1);
    EXPECT_NEAR(leaf[1], 20, 0.1);
    EXPECT_NEAR(leaf[3], 30, 0.1);
    EXPECT_NEAR(leaf[4], 20, 0.1);
}

TEST_F(RuzaduActionsTest, ALineCutKeepsThePiecesOutsideTheCuttingLine)
{
    auto& w = Start();
    struct Case {
        std::vector<float> line, cut;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {{0, 0, 0, 10, 0, 0}, {4, 0, 0, 6, 0, 0}, {"Add_Line 0 0 0 4 0 0  4 3 2 201", "Add_Line 6 0 0 10 0 0  4 3 2 201"}},
        {{5, 0, 0, 5, 10, 0}, {5, 3, 0, 5, 7, 0}, {"Add_Line 5 10 0 5 7 0  4 3 2 201", "Add_Line 5 3 0 5 0 0  4 3 2 201"}},
        {{0, 0, 0, 10, 0, 0}, {8, 0, 0, 12, 0, 0}, {"Add_Line 0 0 0 8 0 0  4 3 2 201"}},
        {{0, 0, 0, 10, 10, 0}, {4, 4, 0, 6, 6, 0}, {"Add_Line 0 0 0 4 4 0  4 3 2 201", "Add_Line 6 6 0 10 10 0  4 3 2 201"}},
        {{10, 10, 0, 0, 0, 0}, {6, 6, 0, 4, 4, 0}, {"Add_Line 0 0 0 4 4 0  4 3 2 201", "Add_Line 6 6 0 10 10 0  4 3 2 201"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces.front());
        rec.Clear();
        const auto extents = [](const std::vector<float>& d) {
            return std::array<float, 6>{std::min(d[0], d[3]), std::min(d[1], d[4]), 0,
                                        std::max(d[0], d[3]), std::max(d[1], d[4]), 0};
        };
        rec.items[1] = {2, c.line, extents(c.line)};
        rec.items[1].pen = {4, 3, 2, 201};
        rec.items[2] = {2, c.cut, extents(c.cut)};
        w.CutLine(1, 2);
        EXPECT_EQ(rec.Starting("Add_Line"), c.pieces);
        EXPECT_EQ(rec.Starting("DeleteItems").size(), 2u);
    }
}

TEST(RuzaduCutGeometryTest, PiecesAreHeldToTheLine)
{
    using ruzadu::CutGeometry::Pieces;
    using ruzadu::CutGeometry::Point;
    // The cutting line covering the whole line leaves nothing; one past the
    // start leaves the far piece only; z is the line's higher one.
    EXPECT_TRUE(Pieces({0, 0, 0}, {10, 0, 0}, {-1, 0, 0}, {11, 0, 0}).empty());
    const auto far = Pieces({0, 0, 1}, {10, 0, 2}, {-3, 0, 0}, {2, 5, 0});
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(far[0].from.x, 2);
    EXPECT_EQ(far[0].from.y, 0);
    EXPECT_EQ(far[0].from.z, 2);
    EXPECT_EQ(far[0].to.x, 10);
    EXPECT_TRUE(Pieces({3, 3, 0}, {3, 3, 0}, {3, 3, 0}, {3, 3, 0}).empty());
}

TEST_F(RuzaduActionsTest, TheLineCutTakesOneLineThenTheCuttingLine)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    const auto arm = [&] {
        s.ClickAction = 15;
        w.CutLineTaken = false;
        w.CutClickCount = 0;
        w.Option1[15]->SetValue(1);
    };
    // Nothing selected at the first click: the message, and the action ends.
    arm();
    forms::Script::Begin();
    rec.selectedCount = 0;
    Click();
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(Balloons()[0].text, QString::fromUtf8("Δεν έχετε επιλέξει τη γραμμή"));
    EXPECT_EQ(s.ClickAction, -1);
    EXPECT_EQ(w.Option1[15]->Value(), 0);
    EXPECT_TRUE(rec.Called(Cursor("box11.cur")));

    // Two selected: the message with its carriage return, still armed.
    arm();
    forms::Script::Begin();
    rec.selectedCount = 2;
    Click();
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(Balloons()[0].text, QString::fromUtf8("Πολλές επιλεγμένες γραμμές. \rΕπιλέξετε μόνο μία για κόψιμο"));
    EXPECT_EQ(s.ClickAction, 15);
    EXPECT_FALSE(w.CutLineTaken);

    // One selected: taken, the wide cutting pen, the line command; two more clicks cut.
    rec.Clear();
    rec.selectedCount = 1;
    Click();
    EXPECT_TRUE(w.CutLineTaken);
    EXPECT_EQ(w.CutLineHandle, 1);
    EXPECT_EQ(w.CutClickCount, 1);
    EXPECT_TRUE(rec.Called("SetKeloProperty 7 9"));
    EXPECT_TRUE(rec.Called("SetKeloProperty 5 11"));
    EXPECT_GT(rec.IndexOf("Command 5"), rec.IndexOf("SetKeloProperty 5 11"));
    rec.selectedCount = 0;
    Click();
    EXPECT_EQ(w.CutClickCount, 2);
    EXPECT_TRUE(rec.Starting("DeleteItems").empty());
    rec.lastHandle = 9;
    rec.items[1] = {2, {0, 0, 0, 10, 0, 0}, {0, 0, 0, 10, 0, 0}};
    rec.items[1].pen = {4, 3, 2, 201};
    rec.items[9] = {2, {4, 0, 0, 6, 0, 0}, {4, 0, 0, 6, 0, 0}};
    Click();
    EXPECT_EQ(rec.Starting("DeleteItems").size(), 2u);
    EXPECT_EQ(rec.Starting("Add_Line"), (std::vector<std::string>{"Add_Line 0 0 0 4 0 0  4 3 2 201",
                                                                   "Add_Line 6 0 0 10 0 0  4 3 2 201"}));
    EXPECT_EQ(s.ClickAction, -1);
    EXPECT_FALSE(w.CutLineTaken);
    EXPECT_EQ(w.CutClickCount, 0);
    EXPECT_EQ(w.Option1[15]->Value(), 0);
    EXPECT_FALSE(ruzadu::WindowBusy::IsBusy());

    // The right button at any step: nothing cut, the box unticked.
    for (int taken = 0; taken <= 2; ++taken) {
        arm();
        rec.Clear();
        rec.selectedCount = 1;
        for (int i = 0; i < taken; ++i) Click();
        RightButton();
        EXPECT_EQ(s.ClickAction, -1);
        EXPECT_EQ(w.Option1[15]->Value(), 0);
        EXPECT_EQ(w.CutClickCount, 0);
        EXPECT_FALSE(w.CutLineTaken);
        EXPECT_TRUE(rec.Starting("DeleteItems").empty());
    }
}

TEST_F(RuzaduActionsTest, AUserSymbolIsCopiedUnderItsStampAndInserted)
{
    ASSERT_TRUE(QDir(Editor()).mkpath(QStringLiteral("block")));
    WriteFile(EditorFile(QStringLiteral("block/01091530_lamp.blk")), "lamp block");
    WriteFile(EditorFile(QStringLiteral("block/02000000_gone.blk")), "gone");
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    ASSERT_EQ(w.List1->ListCount(), 2);
    ASSERT_EQ(w.List1->List(0), QStringLiteral("lamp"));
    s.ClickAction = -1;
    w.List1->DblClickItem(0);
    QFile copy(EditorFile(QStringLiteral("block/01091530.blk")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("lamp block"));
    EXPECT_EQ(s.ClickAction, 14);
    EXPECT_EQ(rec.Starting("SetKeloProperty 101"), std::vector<std::string>{Cursor("stoxos.cur")});
    rec.cursor[0] = 3;
    rec.cursor[1] = 4;
    Click();
    EXPECT_EQ(rec.Starting("Add_Block"), std::vector<std::string>{"Add_Block 01091530 3 4 0  1 0"});
    EXPECT_EQ(rec.Starting("SetKeloProperty 101"),
              (std::vector<std::string>{Cursor("stoxos.cur"), Cursor("box11.cur")}));
    EXPECT_EQ(s.ClickAction, -1);

    // A symbol whose file is gone: the balloon, nothing armed.
    ASSERT_TRUE(QFile::remove(EditorFile(QStringLiteral("block/02000000_gone.blk"))));
    forms::Script::Begin();
    rec.Clear();
    s.ClickAction = 3;
    w.List1->SetListIndex(1);
    w.Command3[0]->click();
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(Balloons()[0].text, QString::fromUtf8("Δεν μπορώ να βρώ το σύμβολο στη λίστα"));
    EXPECT_EQ(s.ClickAction, 3);
    EXPECT_FALSE(QFile::exists(EditorFile(QStringLiteral("block/02000000.blk"))));
    EXPECT_TRUE(rec.Starting("SetKeloProperty").empty());
}

TEST_F(RuzaduActionsTest, TheRightButtonEndsEachPendingAction)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    // Action 16: the walls from the lines drawn since the button.
    rec.handleCount = 10;
    w.Command4->click();
    EXPECT_EQ(w.WallBaseCount, 10);
    EXPECT_EQ(s.ClickAction, 16);
    EXPECT_EQ(rec.calls.back(), "Command 5");
    rec.handleCount = 12;
    rec.items[11] = {2, {0, 5, 0, 10, 5, 0}, {0, 5, 0, 10, 5, 0}};
    rec.items[12] = {2, {4, 0, 0, 4, 8, 0}, {4, 0, 0, 4, 8, 0}};
    rec.Clear();
    RightButton();
    EXPECT_EQ(s.ClickAction, -1);
    EXPECT_EQ(rec.calls.front(), "Command 1");
    EXPECT_EQ(rec.Starting("GetAllHandlesArr").size(), 1u);
    EXPECT_EQ(rec.shapes.size(), 2u);

    struct Case {
        int16_t action;
        int16_t after;
        bool cursor;                       // the normal drawing cursor set again
    };
    const Case cases[] = {{1, -1, true},  {3, -1, true},  {7, -1, true},  {11, -1, true}, {14, -1, true},
                          {15, -1, true}, {17, -1, true}, {0, 0, false},  {12, 12, false}, {2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        rec.Clear();
        s.ClickAction = c.action;
        if (c.action >= 3 && c.action <= 11) w.Option1[c.action]->SetValue(0);
        for (int n = 0; n <= 7; ++n) ruzadu::SX_kentrikh::ShowKeyChosen(w.SSPanel2[n], w.SSPanel2BevelOuter[size_t(n)], true);
        RightButton();
        EXPECT_EQ(s.ClickAction, c.after);
        EXPECT_EQ(rec.Called(Cursor("box11.cur")), c.cursor);
        if (c.action >= 3 && c.action <= 11) {
            EXPECT_EQ(w.Option1[c.action]->Value(), 1);
        }
        EXPECT_EQ(w.SSPanel2BevelOuter[3], c.action == 17 ? 0 : 2);
        EXPECT_FALSE(ruzadu::WindowBusy::IsBusy());
    }
    // The left button leaves the action armed.
    s.ClickAction = 14;
    int16_t left = 1, shift = 0;
    float x = 0, y = 0;
    w.cKelo1->Events().MouseDown(left, shift, x, y);
    EXPECT_EQ(s.ClickAction, 14);
}

TEST_F(RuzaduActionsTest, TheCursorFilesArePlacedAtTheStart)
{
    WriteFile(EditorFile(QStringLiteral("BOX11.CUR")), "mine");
    Start();
    // A file of the user's stays; the missing one is written.
    QFile mine(EditorFile(QStringLiteral("BOX11.CUR")));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
    EXPECT_FALSE(QFile::exists(EditorFile(QStringLiteral("box11.cur"))));
    QFile target(EditorFile(QStringLiteral("stoxos.cur")));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    const QByteArray bytes = target.readAll();
    // A Windows cursor file: type 2, one image of 32 x 32, hot spot (16, 16).
    ASSERT_EQ(bytes.size(), 326);
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("000002000100"));
    EXPECT_EQ(bytes.mid(6, 2), QByteArray::fromHex("2020"));
    EXPECT_EQ(bytes.mid(10, 4), QByteArray::fromHex("10001000"));
    // The background tile: a 64 x 64 bitmap.
    QFile tile(EditorFile(QStringLiteral("tile.bmp")));
    ASSERT_TRUE(tile.open(QIODevice::ReadOnly));
    const QByteArray bmp = tile.readAll();
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(bmp.mid(18, 8), QByteArray::fromHex("4000000040000000"));
}

// The line cut as a user makes it: the box ticked, the line clicked so that
// the control selects it, then the cutting line drawn by two clicks. Each
// click comes while the control's own step waits for the button to come up.
class RuzaduCutClickTest : public RuzaduRealWindowTest {
protected:
    // The pointer off the drawing while the test works on it.
    void Away()
    {
        QCursor::setPos(window->mapToGlobal(QPoint(10, 5)));
        Pump(100);
    }
    int32_t Line(float x1, float y1, float x2, float y2)
    {
        KC::ItemPen pen;
        pen.colour = 4;
        pen.width = 3;
        return KC::Add_Line(*window->Kelo, x1, y1, 0, x2, y2, 0, pen);
    }
    void Tick()
    {
        Away();
        window->Option1[15]->click();
        Pump(100);
    }
    // The ends of every line in the drawing, in the control's order.
    std::vector<std::array<float, 4>> Lines()
    {
        std::vector<std::array<float, 4>> out;
        for (int32_t h : AllHandles()) {
            int32_t type = 0;
            std::vector<float> d;
            if (KC::GetProperties(*window->Kelo, h, type, d) && d.size() >= 6) out.push_back({d[0], d[1], d[3], d[4]});
        }
        return out;
    }
    std::vector<forms::Prompt> Balloons() const { return Prompts(forms::Prompt::Balloon); }
};

TEST_F(RuzaduCutClickTest, AClickedLineIsCutByTheLineDrawnOverIt)
{
    struct Case {
        const char* kind;
        float line[4];
        float from[2], to[2];
        std::array<float, 4> pieces[2];
    };
    // The pieces keep the line's own ends and those of the cutting line.
    const Case cases[] = {
        {"horizontal", {10, 20, 50, 20}, {26, 20}, {34, 20}, {{10, 20, 26, 20}, {34, 20, 50, 20}}},
        {"vertical", {30, 10, 30, 40}, {30, 20}, {30, 28}, {{30, 40, 30, 28}, {30, 20, 30, 10}}},
    };
    auto& w = Shown();
    // A click is taken in pixels and rounded to the snap step.
    const float reach = 10.0f / 25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Away();
        for (int32_t h : AllHandles()) {
            std::vector<int32_t> one{0, h};
            KC::DeleteItems(*w.Kelo, one);
        }
        Line(c.line[0], c.line[1], c.line[2], c.line[3]);
        std::vector<int32_t> none{0};
        KC::SelectItems(*w.Kelo, none);
        Tick();
        ASSERT_EQ(ruzadu::State().ClickAction, 15);
        ClickAt(Pixel((c.line[0] + c.line[2]) / 2, (c.line[1] + c.line[3]) / 2));
        EXPECT_TRUE(w.CutLineTaken);
        EXPECT_EQ(w.CutClickCount, 1);
        EXPECT_EQ(ruzadu::State().ClickAction, 15);
        ClickAt(Pixel(c.from[0], c.from[1]));
        ClickAt(Pixel(c.to[0], c.to[1]));
        EXPECT_EQ(ruzadu::State().ClickAction, -1);
        EXPECT_FALSE(w.CutLineTaken);
        EXPECT_EQ(w.Option1[15]->Value(), 0);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
            for (size_t j = 0; j < 4; ++j) EXPECT_NEAR(lines[i][j], c.pieces[i][j], reach) << i << " " << j;
        for (int32_t h : AllHandles()) {
            int16_t colour = -1, width = -1, style = -1, layer = -1;
            KC::GetAttributes(*w.Kelo, h, colour, width, style, layer);
            EXPECT_EQ(colour, 4);
            EXPECT_EQ(width, 3);
        }
    }
}

TEST_F(RuzaduCutClickTest, AClickOnNothingOrWithTwoLinesSelectedSaysSo)
{
    auto& w = Shown();
    Line(10, 20, 50, 20);
    Line(10, 30, 50, 30);
    // Nothing under the pointer: the message, and the action ends.
    Tick();
    forms::Script::Begin();
    ClickAt(Pixel(30, 40));
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(Balloons()[0].text, QString::fromUtf8("Δεν έχετε επιλέξει τη γραμμή"));
    EXPECT_EQ(ruzadu::State().ClickAction, -1);
    EXPECT_EQ(w.Option1[15]->Value(), 0);
    EXPECT_FALSE(w.CutLineTaken);
    // Both lines selected, then a click with the shift key, which keeps the
    // selection: the message with its carriage return; the action stays
    // armed.
    Tick();
    std::vector<int32_t> both{0};
    for (int32_t h : AllHandles()) both.push_back(h);
    KC::SelectItems(*w.Kelo, both);
    forms::Script::Begin();
    ClickAt(Pixel(30, 40), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(Balloons()[0].text, QString::fromUtf8("Πολλές επιλεγμένες γραμμές. \rΕπιλέξετε μόνο μία για κόψιμο"));
    EXPECT_EQ(ruzadu::State().ClickAction, 15);
    EXPECT_FALSE(w.CutLineTaken);
    EXPECT_EQ(Lines().size(), 2u);
    // More such clicks say it again each time and cut nothing: no line was
    // taken, so none is the cutting line's either.
    for (int more = 1; more <= 2; ++more) {
        SCOPED_TRACE(more);
        forms::Script::Begin();
        ClickAt(Pixel(30, 40), Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(Balloons().size(), 1u);
        EXPECT_EQ(ruzadu::State().ClickAction, 15);
        EXPECT_FALSE(w.CutLineTaken);
        EXPECT_EQ(Lines().size(), 2u);
    }
    // A plain click on one of them (away from the grips of the two lines'
    // box, which lie at their middles) selects it alone, and that click
    // takes it.
    forms::Script::Begin();
    ClickAt(Pixel(20, 20));
    EXPECT_TRUE(Balloons().empty());
    EXPECT_TRUE(w.CutLineTaken);
    EXPECT_EQ(w.CutClickCount, 1);
    EXPECT_EQ(ruzadu::State().ClickAction, 15);
    // The cutting line over it, drawn by two clicks, cuts that line.
    ClickAt(Pixel(26, 20));
    ClickAt(Pixel(34, 20));
    EXPECT_EQ(ruzadu::State().ClickAction, -1);
    EXPECT_EQ(Lines().size(), 3u);
}

// The cut's work waits for the end of the click's step; a right click that
// cancels the cut before that step has ended leaves nothing of it to run:
// no line command armed with the cutting pen, no line cut.
TEST_F(RuzaduCutClickTest, ACancelBeforeTheClicksStepEndedLeavesTheCutUndone)
{
    auto& w = Shown();
    const int32_t line = Line(10, 20, 50, 20);
    cKelo& kelo = *w.cKelo1;
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "the cutting line's last click" : "the line's click");
        Away();
        std::vector<int32_t> one{0, line};
        KC::SelectItems(*w.Kelo, one);
        Tick();
        ASSERT_EQ(ruzadu::State().ClickAction, 15);
        if (taken) {
            w.CutLineTaken = true;
            w.CutLineHandle = line;
            w.CutClickCount = 2;
        }
        const int32_t width = KC::GetKeloProperty(*w.Kelo, WidthPen_p).toLong();
        // The click and the right click come while the step still runs.
        forms::Script::Begin();
        kelo.Instance()->Dim().fExitAction = true;
        w.cKelo1_Click();
        int16_t right = 2, shift = 0;
        float x = 0, y = 0;
        w.cKelo1_MouseDown(right, shift, x, y);
        kelo.Instance()->Dim().fExitAction = false;
        kelo.Nav()->StepEnded(1);
        Pump(100);
        EXPECT_EQ(ruzadu::State().ClickAction, -1);
        EXPECT_FALSE(w.CutLineTaken);
        EXPECT_EQ(w.CutClickCount, 0);
        EXPECT_TRUE(Balloons().empty());
        EXPECT_FALSE(kelo.ActionInProgress());
        EXPECT_EQ(KC::GetKeloProperty(*w.Kelo, WidthPen_p).toLong(), width);
        EXPECT_EQ(AllHandles(), (std::vector<int32_t>{line}));
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], (std::array<float, 4>{10, 20, 50, 20}));
    }
}

} // namespace
} // namespace ruzadutest
