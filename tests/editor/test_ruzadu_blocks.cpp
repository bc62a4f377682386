// Block creation from the selection of the layer drawn into, named in the
// rename box; text replacement and font change through their dialogs.
#include "editor/SX_AllaghKeimenoy.h"
#include "editor/SX_Epilogh_grammatvn.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/SpinEdit.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "tests/editor/RuzaduFixture.h"
#include <QMouseEvent>
#include <QTimer>
#include <QElapsedTimer>
#include <QCoreApplication>

namespace ruzadutest {
namespace {

class RuzaduBlocksTest : public RuzaduTest {
protected:
    void SetUp() override
    {
        RuzaduTest::SetUp();
        ASSERT_TRUE(QDir(Editor()).mkpath(QStringLiteral("block")));
        rec.blockFolder = EditorFile(QStringLiteral("block"));
        rt::SetClockForTests(QDateTime(QDate(2026, 5, 3), QTime(9, 5, 7)));
    }
    void TearDown() override
    {
        rt::SetClockForTests(QDateTime());
        RuzaduTest::TearDown();
    }
    bool BlockFile(const char* name) const { return QFile::exists(EditorFile(QStringLiteral("block/") + QString::fromUtf8(name))); }
    // Three selected items, two on layer 0 and one on layer 200.
    void ThreeSelected()
    {
        rec.selectedCount = 3;
        rec.items[1] = {2, {}, {1, 2, 0, 5, 6, 0}};
        rec.items[2] = {2, {}, {0, 0, 0, 9, 9, 0}};
        rec.items[3] = {2, {}, {3, 1, 0, 4, 4, 0}};
        rec.items[2].pen = {0, 1, 0, 200};
    }
    // Two crossing lines drawn on the real control, made the user symbol
    // "Socket1" through the block menu.
    void MakeRealSocket(ruzadu::SX_kentrikh& w)
    {
        ruzadu::KeloCalls::ItemPen pen;
        std::vector<int32_t> lines{0, ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 10, 0, 20, 20, 0, pen),
                                   ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 20, 0, 20, 10, 0, pen)};
        ASSERT_TRUE(ruzadu::KeloCalls::SelectItems(*w.Kelo, lines));
        Name(QStringLiteral("Socket1"));
        w.Entry("Menu_Create_Block")->trigger();
    }
    void Name(const QString& name, QString* captions = nullptr)
    {
        forms::Script::OnModal([name, captions](QWidget* f) {
            auto* box = dynamic_cast<FR_Metenomasia*>(f);
            ASSERT_NE(box, nullptr);
            if (captions)
                *captions = box->Caption() + u'|' + box->Command1[1]->Caption() + u'|' + box->Frame1->Caption();
            box->Text1->SetText(name);
            box->Command1[1]->click();
        });
    }
};

TEST_F(RuzaduBlocksTest, ABlockOfTheLayerDrawnIntoIsNamedAsAUserSymbol)
{
    auto& w = StartCleared();
    ruzadu::State().CurrentPenLayer = 0;
    ThreeSelected();
    QString captions;
    Name(QString::fromUtf8("Πρίζα"), &captions);
    w.Entry("Menu_Create_Block")->trigger();
    EXPECT_EQ(captions, QString::fromUtf8("Ονομα αρχείου|Φύλαξε το|Όνομα στοιχείου"));
    EXPECT_TRUE(rec.Called("GetSelectedHandlesArr [1] True"));
    // The selection shrinks to the two items of layer 0; the block's
    // insertion point is their bounds' lower-left corner.
    EXPECT_TRUE(rec.Called("SelectItems [3]"));
    EXPECT_EQ(rec.Starting("CreateBlock"), std::vector<std::string>{"CreateBlock [3] 03090507 1 2"});
    EXPECT_EQ(w.BlockStamp, QStringLiteral("03090507"));
    EXPECT_TRUE(BlockFile("03090507_Πρίζα.blk"));
    EXPECT_FALSE(BlockFile("03090507.blk"));
    ASSERT_EQ(w.List1->ListCount(), 1);
    EXPECT_EQ(w.List1->List(0), QString::fromUtf8("Πρίζα"));
    EXPECT_FALSE(ruzadu::WindowBusy::IsBusy());
}

TEST_F(RuzaduBlocksTest, TheNameDecidesTheFileOrKeepsTheStamp)
{
    struct Case {
        const char* name;
        const char* file;                  // nullptr: the stamp file stays
        bool balloon;
    };
    const Case cases[] = {
        {"  Λάμπα", "03090507_  Λάμπα.blk", false},
        {"   ", nullptr, false},
        {"a/b", nullptr, true},
        {"v1.2", nullptr, true},           // listed up to its dot, it would name no file
    };
    auto& w = StartCleared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ruzadu::State().CurrentPenLayer = 0;
        ThreeSelected();
        forms::Script::ClearLog();
        Name(QString::fromUtf8(c.name));
        w.Entry("Menu_Create_Block")->trigger();
        EXPECT_EQ(BlockFile("03090507.blk"), c.file == nullptr);
        if (c.file) {
            EXPECT_TRUE(BlockFile(c.file));
            ASSERT_EQ(w.List1->ListCount(), 1);
            EXPECT_EQ(w.List1->List(0), QString::fromUtf8(c.name));
        } else {
            EXPECT_EQ(w.List1->ListCount(), 0);
        }
        const std::vector<forms::Prompt> balloons = Prompts(forms::Prompt::Balloon);
        EXPECT_EQ(balloons.size(), c.balloon ? 1u : 0u);
        if (c.balloon && !balloons.empty()) {
            EXPECT_EQ(balloons[0].text, QString::fromUtf8("Το όνομα περιέχει μη επιτρεπτούς χαρακτήρες"));
        }
        for (const QString& f : QDir(rec.blockFolder).entryList(QDir::Files)) QFile::remove(rec.blockFolder + u'/' + f);
        w.FillSymbolList();
        rec.Clear();
    }
}

// On the real control, whose block command names the file it writes in
// its own letter case: the named symbol replaces that file all the same.
TEST_F(RuzaduBlocksTest, ABlockOfTheRealControlIsNamed)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartReal();
    MakeRealSocket(w);
    // Beside the control's option files, which the editor keeps there.
    QStringList files = QDir(EditorFile(QStringLiteral("block"))).entryList(QDir::Files);
    files.removeIf([](const QString& f) { return f.endsWith(QStringLiteral(".OPT")); });
    EXPECT_EQ(files, QStringList{QStringLiteral("03090507_Socket1.blk")});
    EXPECT_TRUE(Prompts(forms::Prompt::Balloon).empty());
    ASSERT_EQ(w.List1->ListCount(), 1);
    EXPECT_EQ(w.List1->List(0), QStringLiteral("Socket1"));
}

TEST_F(RuzaduBlocksTest, ABlockLeftUnnamedLeavesTheSymbolListAsItWas)
{
    auto& w = StartCleared();
    WriteFile(EditorFile(QStringLiteral("block/01020304_lamp.blk")), "block");
    w.FillSymbolList();
    ASSERT_EQ(w.List1->ListCount(), 1);
    w.List1->SetListIndex(0);
    ruzadu::State().CurrentPenLayer = 0;
    ThreeSelected();
    Name(QStringLiteral("  "));
    w.Entry("Menu_Create_Block")->trigger();
    EXPECT_TRUE(BlockFile("03090507.blk"));
    // Not filled again: the chosen symbol stays chosen.
    EXPECT_EQ(w.List1->ListIndex(), 0);
    EXPECT_FALSE(ruzadu::WindowBusy::IsBusy());
}

TEST_F(RuzaduBlocksTest, NothingOfTheLayerDrawnIntoMakesNoBlock)
{
    auto& w = StartCleared();
    ruzadu::State().CurrentPenLayer = 201;
    ThreeSelected();
    w.Entry("Menu_Create_Block")->trigger();
    EXPECT_TRUE(rec.Starting("CreateBlock").empty());
    EXPECT_EQ(forms::Script::Pending(), 0);
    // The control refusing the block: no name is asked.
    ruzadu::State().CurrentPenLayer = 0;
    rec.createOk = false;
    w.Entry("Menu_Create_Block")->trigger();
    EXPECT_EQ(rec.Starting("CreateBlock").size(), 1u);
    EXPECT_TRUE(Prompts(forms::Prompt::Modal).empty());
}

class RuzaduTextTest : public RuzaduTest {
protected:
    ruzadu::SX_kentrikh& StartWithText(int32_t textHandle = 1)
    {
        auto& w = StartCleared();
        rec.selectedCount = 2;
        rec.texts[textHandle] = QString::fromUtf8("Παλιό");
        rec.textGeometry[0] = 2;
        rec.textGeometry[1] = 3;
        rec.textGeometry[3] = 3;
        rec.textGeometry[4] = 15;
        return w;
    }
    void Edit(std::function<void(ruzadu::SX_AllaghKeimenoy&)> step)
    {
        forms::Script::OnModal([step](QWidget* f) {
            auto* d = dynamic_cast<ruzadu::SX_AllaghKeimenoy*>(f);
            ASSERT_NE(d, nullptr);
            step(*d);
        });
        window->Entry("Menu_Change_Text")->trigger();
    }
};

TEST_F(RuzaduTextTest, ATextIsReplacedAtItsPoint)
{
    StartWithText();
    int shownHeight = 0;
    QString shownText;
    Edit([&](ruzadu::SX_AllaghKeimenoy& d) {
        shownHeight = int(d.Spin2[1]->Value());
        shownText = d.Text1->Text();
        d.Command1[1]->click();
    });
    // 3 × 3.34 = 10.02 shows 10; angle 0 keeps the old angle; no panel: colour 0.
    EXPECT_EQ(shownHeight, 10);
    EXPECT_EQ(shownText, QString::fromUtf8("Παλιό"));
    EXPECT_EQ(rec.Starting("Add_Text"), std::vector<std::string>{"Add_Text Παλιό 2 3 0  10 1 15 0 -1 -1 -1"});
    EXPECT_EQ(rec.Starting("DeleteItems"), std::vector<std::string>{"DeleteItems [2]"});
    EXPECT_GT(rec.IndexOf("DeleteItems [2]"), rec.IndexOf("Add_Text Παλιό 2 3 0  10 1 15 0 -1 -1 -1"));

    struct Case {
        std::function<void(ruzadu::SX_AllaghKeimenoy&)> step;
        const char* added;                 // nullptr: nothing changes
    };
    const Case cases[] = {
        {[](ruzadu::SX_AllaghKeimenoy& d) {
             d.Spin2[0]->SetValue(45);
             d.Panel2[5]->Click();
             d.Text1->SetText(QStringLiteral("New"));
             d.Command1[1]->click();
         },
         "Add_Text New 2 3 0  10 1 45 5 -1 -1 -1"},
        {[](ruzadu::SX_AllaghKeimenoy& d) { d.Command1[0]->click(); }, nullptr},
        {[](ruzadu::SX_AllaghKeimenoy& d) {
             d.Text1->SetText(QString());
             d.Command1[1]->click();
         },
         nullptr},
        {[](ruzadu::SX_AllaghKeimenoy&) {}, nullptr},   // closed by its close box
    };
    for (const Case& c : cases) {
        rec.Clear();
        Edit(c.step);
        if (c.added) {
            EXPECT_EQ(rec.Starting("Add_Text"), std::vector<std::string>{c.added});
            EXPECT_EQ(rec.Starting("DeleteItems").size(), 1u);
        } else {
            EXPECT_TRUE(rec.Starting("Add_Text").empty());
            EXPECT_TRUE(rec.Starting("DeleteItems").empty());
        }
    }
}

TEST_F(RuzaduTextTest, TheOldTextStaysWhenTheNewOneIsNotAdded)
{
    StartWithText();
    rec.nextHandle = 0;
    Edit([](ruzadu::SX_AllaghKeimenoy& d) { d.Command1[1]->click(); });
    EXPECT_EQ(rec.Starting("Add_Text").size(), 1u);
    EXPECT_TRUE(rec.Starting("DeleteItems").empty());
    const std::vector<forms::Prompt> balloons = Prompts(forms::Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].text, QString::fromUtf8("Η λειτουργία απέτυχε προσπαθήστε ξανά"));
}

TEST_F(RuzaduTextTest, OnlyATextOfTheLowerZOrderIsEdited)
{
    // The text second in z-order, a line first: nothing is asked.
    StartWithText(2);
    Edit([](ruzadu::SX_AllaghKeimenoy& d) { d.Command1[1]->click(); });
    EXPECT_TRUE(rec.Starting("Add_Text").empty());
    EXPECT_EQ(forms::Script::Pending(), 1);
    forms::Script::Begin();
    window->Entry("Menu_Font")->trigger();
    EXPECT_TRUE(rec.Starting("ChangeFontNumber").empty());
    EXPECT_TRUE(Prompts(forms::Prompt::Modal).empty());
}

TEST_F(RuzaduTextTest, AFontChangeGivesTheChosenSlot)
{
    StartWithText();
    struct Case {
        int option;
        bool closeBox;
        const char* call;
    };
    for (const Case& c : {Case{2, false, "ChangeFontNumber 1 3"}, Case{1, false, "ChangeFontNumber 1 2"},
                          Case{2, true, "ChangeFontNumber 1 1"}}) {
        rec.Clear();
        forms::Script::OnModal([c](QWidget* f) {
            auto* d = dynamic_cast<ruzadu::SX_Epilogh_grammatvn*>(f);
            ASSERT_NE(d, nullptr);
            d->Option1[c.option]->SetValue(true);
            if (c.closeBox) f->close();
            else d->SSCommand1->click();
        });
        window->Entry("Menu_Font")->trigger();
        EXPECT_EQ(rec.Starting("ChangeFontNumber"), std::vector<std::string>{c.call});
    }
}

} // namespace
} // namespace ruzadutest

namespace ruzadutest {
namespace {

// A user symbol made in one drawing, chosen from the list in the next and
// placed by a press and release on the drawing, as the mouse gives them:
// the release (and its click) comes while the control's own step waits for it.
TEST_F(RuzaduBlocksTest, AUserSymbolIsPlacedByARealClickInTheNextDrawing)
{
    HandOver("2");
    JobDatabase();
    MakeRealSocket(StartReal());
    window.reset();
    HandOver("1");
    auto& w = StartReal();
    w.show();
    const size_t before = AllHandles().size();
    ASSERT_EQ(w.List1->ListCount(), 1);
    w.List1->DblClickItem(0);
    ASSERT_EQ(ruzadu::State().ClickAction, 14);
    const QPointF at(200, 150);
    QWidget* k = w.cKelo1;
    QCoreApplication::postEvent(k, new QMouseEvent(QEvent::MouseButtonPress, at, k->mapToGlobal(at), Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QTimer::singleShot(100, k, [k, at] {
        QCoreApplication::postEvent(k, new QMouseEvent(QEvent::MouseButtonRelease, at, k->mapToGlobal(at),
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    // Until the release has placed the symbol; the bound only keeps a
    // broken placement from waiting for ever (a loaded machine may take a
    // while to deliver the release).
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && ruzadu::State().ClickAction == 14)
        QCoreApplication::processEvents();
    EXPECT_EQ(AllHandles().size(), before + 1);
    EXPECT_EQ(ruzadu::State().ClickAction, -1);
}

// A user symbol placed as a user places it: the pointer moved onto the
// drawing, the button pressed and let go there. The click comes while the
// control's own step waits for the button to come up.
class RuzaduBlockClickTest : public RuzaduRealWindowTest {
protected:
    void SetUp() override
    {
        RuzaduRealWindowTest::SetUp();
        ASSERT_TRUE(QDir(Editor()).mkpath(QStringLiteral("block")));
        rt::SetClockForTests(QDateTime(QDate(2026, 5, 3), QTime(9, 5, 7)));
    }
    void TearDown() override
    {
        rt::SetClockForTests(QDateTime());
        RuzaduRealWindowTest::TearDown();
    }
    // Two crossing lines made the user symbol "Socket1" through the block
    // menu; the pointer is off the drawing meanwhile.
    void MakeSocket(ruzadu::SX_kentrikh& w)
    {
        QCursor::setPos(w.mapToGlobal(QPoint(10, 5)));
        Pump(100);
        ruzadu::KeloCalls::ItemPen pen;
        std::vector<int32_t> lines{0, ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 10, 0, 20, 20, 0, pen),
                                   ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 20, 0, 20, 10, 0, pen)};
        ASSERT_TRUE(ruzadu::KeloCalls::SelectItems(*w.Kelo, lines));
        forms::Script::OnModal([](QWidget* f) {
            auto* box = dynamic_cast<FR_Metenomasia*>(f);
            ASSERT_NE(box, nullptr);
            box->Text1->SetText(QStringLiteral("Socket1"));
            box->Command1[1]->click();
        });
        w.Entry("Menu_Create_Block")->trigger();
        Pump(100);
    }
    // Where a placed user symbol lies: the first point of its data, its
    // insert point (the symbol is based on its lower-left corner).
    static bool InsertPoint(ruzadu::SX_kentrikh& w, int32_t h, float& x, float& y)
    {
        int32_t type = 0;
        std::vector<float> data;
        if (!ruzadu::KeloCalls::GetProperties(*w.Kelo, h, type, data) || data.size() < 2) return false;
        x = data[0];
        y = data[1];
        return true;
    }
};

TEST_F(RuzaduBlockClickTest, AUserSymbolLandsWhereTheDrawingIsClicked)
{
    struct Case {
        const char* how;
        int16_t action;
        float x, y;
    };
    const Case cases[] = {{"list", 14, 40, 30}, {"side key", 17, 30, 15}};
    auto& w = Shown();
    MakeSocket(w);
    ASSERT_EQ(w.List1->ListCount(), 1);
    // A click is taken in pixels and rounded to the snap step.
    const float reach = 10.0f / 25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::vector<int32_t> before = AllHandles();
        if (c.action == 14) {
            w.List1->DblClickItem(0);
        } else {
            w.SSPanel2[2]->SetTag(QStringLiteral("03090507_Socket1.blk"));
            w.SSPanel2[2]->SetCaption(QStringLiteral("Socket1"));
            w.SSPanel2[2]->click();
        }
        ASSERT_EQ(ruzadu::State().ClickAction, c.action);
        ClickAt(Pixel(c.x, c.y));
        // The action ends after the one placement.
        EXPECT_EQ(ruzadu::State().ClickAction, -1);
        if (c.action == 17) {
            EXPECT_EQ(w.SSPanel2BevelOuter[2], 0);
        }
        const std::vector<int32_t> after = AllHandles();
        EXPECT_EQ(after.size(), before.size() + 1);
        if (after.size() != before.size() + 1) continue;
        float x = -1, y = -1;
        ASSERT_TRUE(InsertPoint(w, after.back(), x, y));
        EXPECT_NEAR(x, c.x, reach);
        EXPECT_NEAR(y, c.y, reach);
        // One undo takes the symbol back, and only it.
        QCursor::setPos(w.mapToGlobal(QPoint(10, 5)));
        Pump(100);
        w.Entry("Menu_Undo")->trigger();
        Pump(100);
        EXPECT_EQ(AllHandles(), before);
    }
}

} // namespace
} // namespace ruzadutest
