// The real control in the editor's window driven by presses, moves and
// releases on the drawing: the zoom window and the transformations, with
// what they leave on the window's overlay of inverted marks.
#include "control/api/cKeloNav.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/common/frmDialog.h"
#include "control/public/KeloProp.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/gdi/Gdi.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "tests/editor/RuzaduFixture.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <array>
#include <cmath>
#include <functional>
#include <set>

namespace ruzadutest {
namespace {

class RuzaduMouseTest : public RuzaduRealWindowTest {
protected:
    QWidget* K() const { return window->cKelo1; }
    void Click(float x, float y) { ClickAt(Pixel(x, y)); }
    void MoveTo(QPoint at)
    {
        Post(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Pump(200);
    }
    // A menu entry picked as a user picks it: the pointer leaves the
    // drawing for the menu bar first.
    void Trigger(const char* name)
    {
        QCursor::setPos(window->mapToGlobal(QPoint(10, 5)));
        Pump(150);
        window->Entry(name)->trigger();
        Pump(150);
    }
    // The line (10,10)-(20,10), its right end taken by a window selection
    // and stretched to (30,11), the pointer passing (24,11) on the way when
    // asked; returns once the stretch is filed and its marks are gone.
    void StretchTheLinesRightEnd(bool passing)
    {
        ruzadu::KeloCalls::ItemPen pen;
        ruzadu::KeloCalls::Add_Line(*window->Kelo, 10, 10, 0, 20, 10, 0, pen);
        Pump(50);
        Trigger("Menu_Window_select");
        Click(18, 5);
        Click(25, 15);
        Trigger("Menu_Stretch");
        Click(20, 10);
        if (passing)
            MoveTo(Pixel(24, 11));
        Click(30, 11);
        PumpUntil([&] {
            return window->Entry("Menu_Undo")->text() == QString::fromUtf8("Undo (Παραμόρφωση)") &&
                   Lit(Overlay()) == 0;
        });
    }
    // The next input dialog of the control: its labels are kept, the texts
    // typed into its boxes and OK pressed.
    void Dialog(std::vector<QString> texts, QStringList* labels = nullptr)
    {
        forms::Script::OnModal([texts, labels](QWidget* f) {
            auto* d = dynamic_cast<frmDialog*>(f);
            ASSERT_NE(d, nullptr);
            for (int i = 1; d->LAB_dialog.Exists(i); ++i)
                if (labels) labels->append(d->LAB_dialog[i]->Caption());
            for (size_t i = 0; i < texts.size(); ++i)
                d->TXT_dialog[static_cast<int>(i) + 1]->SetText(texts[i]);
            for (int i = 1; d->CMD_dialog.Exists(i); ++i) {
                const QString c = d->CMD_dialog[i]->Caption().trimmed().toUpper();
                if (c == QStringLiteral("OK") || c == QString::fromUtf8("ΟΚ")) {
                    d->CMD_dialog[i]->click();
                    return;
                }
            }
            ADD_FAILURE() << "no OK button";
        });
    }
    // The drawing's lines, each within a few pixels of the place expected
    // (a click is taken in pixels, and a scale magnifies the difference).
    void ExpectLines(const std::vector<std::array<float, 4>>& expected)
    {
        const std::vector<int32_t> all = AllHandles();
        ASSERT_EQ(all.size(), expected.size());
        for (size_t i = 0; i < all.size(); ++i) {
            int32_t type = 0;
            std::vector<float> data;
            ruzadu::KeloCalls::GetProperties(*window->Kelo, all[i], type, data);
            ASSERT_GE(data.size(), 6u);
            const std::array<float, 4> got{data[0], data[1], data[3], data[4]};
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(got[k], expected[i][k], 0.5) << "line " << i << " value " << k;
        }
    }
    void Clear()
    {
        std::vector<int32_t> all{0};
        for (int32_t x : AllHandles()) all.push_back(x);
        ruzadu::KeloCalls::DeleteItems(*window->Kelo, all);
        Pump(100);
    }
    QImage Overlay() const { return gdi::OverlayOf(window->cKelo1->Instance()->Parts().KeloNav->hDC()); }
    // The engine ends a command on its later timer ticks, which a loaded
    // machine can hold back past any fixed pause: the events run until what
    // the test checks has come about, within a bound only a fault reaches.
    static void PumpUntil(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 20000) Pump(20);
    }
    // The columns and rows of the overlay that a mark crosses from one side
    // to the other (the lines of a crosshair).
    static std::set<int> FullColumns(const QImage& o)
    {
        std::set<int> out;
        for (int x = 0; x < o.width(); ++x) {
            int lit = 0;
            for (int y = 0; y < o.height(); ++y)
                if (o.pixel(x, y) & 0xFFFFFFu) ++lit;
            if (lit > o.height() / 2) out.insert(x);
        }
        return out;
    }
    static std::set<int> FullRows(const QImage& o)
    {
        std::set<int> out;
        for (int y = 0; y < o.height(); ++y) {
            int lit = 0;
            for (int x = 0; x < o.width(); ++x)
                if (o.pixel(x, y) & 0xFFFFFFu) ++lit;
            if (lit > o.width() / 2) out.insert(y);
        }
        return out;
    }
    static int Lit(const QImage& o)
    {
        int lit = 0;
        for (int y = 0; y < o.height(); ++y)
            for (int x = 0; x < o.width(); ++x)
                if (o.pixel(x, y) & 0xFFFFFFu) ++lit;
        return lit;
    }
};

// A zoom window picked again while its box is being given starts afresh
// and owns its box, so that Previous, picked while the new box is given,
// ends it: nothing of the zoom input stays on the overlay, and the next
// zoom shows one crosshair.
TEST_F(RuzaduMouseTest, ZoomAgainThenPreviousLeavesNoBoxAndOneCrosshair)
{
    Shown();
    Trigger("Menu_Zoom");
    Click(5, 5);
    MoveTo(Pixel(20, 30));
    Trigger("Menu_Zoom");
    Click(10, 10);
    MoveTo(Pixel(30, 40));
    EXPECT_GT(Lit(Overlay()), 0);
    Trigger("Menu_Previous");
    EXPECT_EQ(Lit(Overlay()), 0);
    Trigger("Menu_Zoom");
    const QPoint at = Pixel(30, 30);
    MoveTo(at);
    MoveTo(at + QPoint(7, 5));
    const QImage o = Overlay();
    EXPECT_EQ(FullColumns(o), std::set<int>{at.x() + 7});
    EXPECT_EQ(FullRows(o), std::set<int>{at.y() + 5});
    Trigger("Menu_Cancel");
    EXPECT_EQ(Lit(Overlay()), 0);
}

struct TransformRow {
    const char* entry;
    std::vector<std::pair<float, float>> points; // clicked on the drawing
    std::vector<std::array<float, 4>> lines;     // the drawing's lines after, in the control's order
    const char* undo;
};

// A line from (10, 10) to (20, 10), selected, and a command of the Modify
// menu given its points by clicks (ortho is on) and ended by a right click:
// the drawing's lines, the Undo entry and an overlay with nothing left on it.
TEST_F(RuzaduMouseTest, TransformationsByClicksOnTheDrawing)
{
    const std::vector<TransformRow> rows{
        {"Menu_Move", {{10, 20}, {25, 22}}, {{25, 10, 35, 10}}, "Undo (Μετακίνηση)"},
        {"Menu_Mirror", {{10, 20}, {20, 21}}, {{10, 30, 20, 30}, {10, 10, 20, 10}}, "Undo (Δημιουργία)"},
        {"menu_rotate", {{10, 10}, {11, 20}}, {{10, 10, 10, 20}}, "Undo (Περιστροφή)"},
        {"Menu_Scale", {{10, 10}, {12, 11}}, {{10, 10, 30, 10}}, "Undo (Κλίμακα)"},
        {"Menu_Copy", {{10, 20}, {20, 21}}, {{10, 10, 20, 10}, {20, 10, 30, 10}}, "Undo (Δημιουργία)"},
    };
    auto& w = Shown();
    for (const TransformRow& row : rows) {
        SCOPED_TRACE(row.entry);
        Clear();
        ruzadu::KeloCalls::ItemPen pen;
        ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 10, 0, 20, 10, 0, pen);
        Pump(50);
        Trigger("Menu_Select_all");
        Trigger(row.entry);
        for (const auto& [x, y] : row.points)
            Click(x, y);
        ClickAt(Pixel(40, 40), Qt::RightButton);
        ExpectLines(row.lines);
        EXPECT_EQ(w.Entry("Menu_Undo")->text(), QString::fromUtf8(row.undo));
        EXPECT_EQ(Lit(Overlay()), 0);
    }
}

// Each command cancelled by a right click after its base point, while the
// moved selection follows the pointer, leaves the line and the overlay as
// they were.
TEST_F(RuzaduMouseTest, TransformationsCancelledAfterTheBasePointLeaveNothing)
{
    auto& w = Shown();
    ruzadu::KeloCalls::ItemPen pen;
    ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 10, 0, 20, 10, 0, pen);
    Pump(50);
    for (const char* entry : {"Menu_Move", "Menu_Mirror", "menu_rotate", "Menu_Scale", "Menu_Copy"}) {
        SCOPED_TRACE(entry);
        Trigger("Menu_Select_all");
        Trigger(entry);
        Click(10, 20);
        MoveTo(Pixel(25, 22));
        MoveTo(Pixel(27, 23));
        EXPECT_GT(Lit(Overlay()), 0);
        ClickAt(Pixel(27, 23), Qt::RightButton);
        MoveTo(Pixel(30, 30));
        ExpectLines({{10, 10, 20, 10}});
        EXPECT_EQ(Lit(Overlay()), 0);
    }
}

// Offset asks its distance and takes the side by a click.
TEST_F(RuzaduMouseTest, OffsetTakesItsSideByAClick)
{
    auto& w = Shown();
    ruzadu::KeloCalls::ItemPen pen;
    ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 10, 0, 20, 10, 0, pen);
    Pump(50);
    Trigger("Menu_Select_all");
    Dialog({QStringLiteral("2")});
    Trigger("Menu_Offset");
    Click(15, 20);
    ClickAt(Pixel(40, 40), Qt::RightButton);
    ExpectLines({{10, 10, 20, 10}, {10, 12, 20, 12}});
    EXPECT_EQ(Lit(Overlay()), 0);
}

// An Array of 3 columns and 2 rows given its step by two clicks makes one
// copy at each of the five other positions: also when the pointer rests on
// the grips of a copy just made while the copies are placed, and when the
// next command is picked after them.
TEST_F(RuzaduMouseTest, ArrayOfThreeByTwoMakesFiveCopies)
{
    struct Row {
        const char* what;
        std::function<void()> after; // once the step is given
    };
    const std::vector<Row> rows{
        {"pointer over the copies' grips",
         [this] {
             MoveTo(Pixel(25, 10));
             MoveTo(Pixel(35, 10));
             Pump(300);
         }},
        {"next command picked",
         [this] {
             MoveTo(Pixel(60, 60));
             MoveTo(Pixel(62, 61));
             MoveTo(Pixel(64, 62));
             Trigger("Menu_Redraw");
         }},
    };
    auto& w = Shown();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Clear();
        ruzadu::KeloCalls::ItemPen pen;
        ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 10, 0, 20, 10, 0, pen);
        Pump(50);
        Trigger("Menu_Select_all");
        Dialog({QStringLiteral("3"), QStringLiteral("2")});
        Trigger("Menu_Array");
        Click(10, 10);
        Click(25, 10); // a step of 15 along x, and so along y too
        row.after();
        // The start of each line, to the nearest unit (a click is taken in
        // pixels).
        std::multiset<std::array<float, 2>> starts;
        for (int32_t h : AllHandles()) {
            int32_t type = 0;
            std::vector<float> data;
            ruzadu::KeloCalls::GetProperties(*w.Kelo, h, type, data);
            ASSERT_GE(data.size(), 6u);
            EXPECT_NEAR(data[3] - data[0], 10, 0.5);
            starts.insert({std::round(data[0]), std::round(data[1])});
        }
        EXPECT_EQ(starts, (std::multiset<std::array<float, 2>>{
                              {10, 10}, {25, 10}, {40, 10}, {10, 25}, {25, 25}, {40, 25}}));
    }
}

struct GridClickRow {
    const char* what;
    int32_t autoOSnap;                           // the automatic snap's kinds
    std::vector<std::array<float, 4>> before;    // lines drawn first
    std::vector<std::pair<float, float>> clicks; // clicked on the drawing while Line runs
    std::vector<std::array<float, 4>> lines;     // the drawing's lines after
};

// Lines drawn by clicks with the grid snap on (step 0.4, as the editor
// starts) and ortho on. The pointer is snapped to the grid and the click is
// taken at the pixel of the grid point, so each point lies within half a
// pixel of a multiple of 0.4. With the automatic snap's nearest point on, a
// click far from every item is taken there too, and a click near a line
// lands on the line: the point armed after an earlier click is not used.
TEST_F(RuzaduMouseTest, LineClicksTakeTheGridPointUnlessTheAutomaticSnapShowsOne)
{
    const std::vector<GridClickRow> rows{
        {"automatic snap off",
         0,
         {},
         {{15.55f, 38.75f}, {21.65f, 38.7f}, {21.55f, 32.45f}},
         {{15.6f, 38.8f, 21.6f, 38.8f}, {21.6f, 38.8f, 21.6f, 32.4f}}},
        {"nearest point, far from every item",
         4,
         {},
         {{15.55f, 38.75f}, {21.65f, 38.7f}, {21.55f, 32.45f}},
         {{15.6f, 38.8f, 21.6f, 38.8f}, {21.6f, 38.8f, 21.6f, 32.4f}}},
        {"nearest point, first click near a line",
         4,
         {{10.13f, 20.07f, 30.11f, 20.07f}},
         {{15.3f, 20.1f}, {15.3f, 30.35f}},
         {{10.13f, 20.07f, 30.11f, 20.07f}, {15.3f, 20.07f, 15.3f, 30.4f}}},
    };
    auto& w = Shown();
    const float pixel = 10.0f / static_cast<float>(Pixel(10, 0).x() - Pixel(0, 0).x());
    for (const GridClickRow& row : rows) {
        SCOPED_TRACE(row.what);
        Clear();
        ruzadu::KeloCalls::ItemPen pen;
        for (const auto& l : row.before) ruzadu::KeloCalls::Add_Line(*w.Kelo, l[0], l[1], 0, l[2], l[3], 0, pen);
        ruzadu::KeloCalls::SetKeloProperty(*w.Kelo, AutoOSnap_p, row.autoOSnap);
        Pump(50);
        Trigger("Menu_Line");
        for (const auto& [x, y] : row.clicks)
            Click(x, y);
        ClickAt(Pixel(40, 40), Qt::RightButton);
        const std::vector<int32_t> all = AllHandles();
        ASSERT_EQ(all.size(), row.lines.size());
        for (size_t i = 0; i < all.size(); ++i) {
            int32_t type = 0;
            std::vector<float> data;
            ruzadu::KeloCalls::GetProperties(*w.Kelo, all[i], type, data);
            ASSERT_GE(data.size(), 6u);
            const std::array<float, 4> got{data[0], data[1], data[3], data[4]};
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(got[k], row.lines[i][k], pixel / 2 + 0.001f) << "line " << i << " value " << k;
        }
    }
    ruzadu::KeloCalls::SetKeloProperty(*w.Kelo, AutoOSnap_p, 0);
}

// Another command given while Line draws its rubber band from the first
// point, with the pointer still on the drawing (its shortcut key, or a menu
// entry picked before the control saw the pointer leave): the crosshair and
// the rubber band go with the command that drew them, so once the new
// command is cancelled nothing is left on the overlay, and the drawing
// holds no line.
TEST_F(RuzaduMouseTest, ACommandGivenWhileLineRunsLeavesNoRubberBand)
{
    auto& w = Shown();
    for (const char* entry : {"Menu_Circle", "Menu_Select_all", "Menu_Zoom", "Menu_Move", "menu_rotate",
                              "Menu_Redraw"}) {
        SCOPED_TRACE(entry);
        Trigger("Menu_Line");
        Click(10, 10);
        MoveTo(Pixel(25, 22));
        MoveTo(Pixel(27, 23));
        EXPECT_GT(Lit(Overlay()), 0);
        w.Entry(entry)->trigger();
        Pump(150);
        MoveTo(Pixel(30, 30));
        MoveTo(Pixel(32, 31));
        Trigger("Menu_Cancel");
        MoveTo(Pixel(34, 33));
        Trigger("Menu_Cancel");
        EXPECT_EQ(Lit(Overlay()), 0);
        EXPECT_TRUE(AllHandles().empty());
    }
}

TEST_F(RuzaduMouseTest, StretchMovesTheEndTakenByAWindowSelection)
{
    auto& w = Shown();
    StretchTheLinesRightEnd(false);
    ExpectLines({{10, 10, 30, 10}});
    EXPECT_EQ(w.Entry("Menu_Undo")->text(), QString::fromUtf8("Undo (Παραμόρφωση)"));
    EXPECT_EQ(Lit(Overlay()), 0);
}

// The window's own pixels, without the inverted marks over them.
QImage SurfaceUnderMarks(gdi::HDC hdc)
{
    QImage shown = gdi::ImageOf(hdc).convertToFormat(QImage::Format_RGB32);
    const QImage marks = gdi::OverlayOf(hdc);
    for (int y = 0; y < shown.height() && y < marks.height(); ++y)
        for (int x = 0; x < shown.width() && x < marks.width(); ++x)
            shown.setPixel(x, y, (shown.pixel(x, y) ^ marks.pixel(x, y)) | 0xFF000000u);
    return shown;
}

// Whether two images differ in the few pixels around a point.
bool DiffersNear(const QImage& a, const QImage& b, QPoint at)
{
    for (int y = at.y() - 2; y <= at.y() + 2; ++y)
        for (int x = at.x() - 2; x <= at.x() + 2; ++x)
            if (a.valid(x, y) && b.valid(x, y) && a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

// Once a stretch has ended, the drawing is drawn on the window again: the
// stretched line where it now ends, and a redraw shows it too. The
// preview's capture of the selection must not keep the lines off the
// window after its walk.
TEST_F(RuzaduMouseTest, AStretchedLineIsShownOnceTheStretchEnds)
{
    auto& w = Shown();
    const auto hdc = w.cKelo1->Instance()->Parts().KeloNav->hDC();
    Trigger("Menu_Redraw");
    const QImage empty = SurfaceUnderMarks(hdc);
    StretchTheLinesRightEnd(true);
    ExpectLines({{10, 10, 30, 10}});
    for (const char* step : {"shown after the stretch", "Menu_Redraw"}) {
        SCOPED_TRACE(step);
        if (std::string(step) == "Menu_Redraw")
            Trigger(step);
        const QImage now = SurfaceUnderMarks(hdc);
        EXPECT_TRUE(DiffersNear(now, empty, Pixel(14, 10)));
        EXPECT_TRUE(DiffersNear(now, empty, Pixel(26, 10)));
    }
    EXPECT_EQ(Lit(Overlay()), 0);
}

// Two lines drawn by clicks on a new drawing. Escape does not end Line, so
// while it waits for its next point the Undo entry keeps its first state;
// the right button ends it, the entry then names the creation, and Ctrl+Z
// and the menu each take one line away, the last one first.
TEST_F(RuzaduMouseTest, LinesEndedByTheRightButtonAreUndoneOneByOne)
{
    auto& w = Shown();
    forms::MenuItem* undo = w.Entry("Menu_Undo");
    Trigger("Menu_Line");
    Click(10, 10);
    Click(20, 10);
    Click(20, 20);
    QTest::keyClick(w.cKelo1, Qt::Key_Escape);
    Pump(150);
    ExpectLines({{10, 10, 20, 10}, {20, 10, 20, 20}});
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QString::fromUtf8("Ανέρεση"));
    ClickAt(Pixel(40, 40), Qt::RightButton);
    Pump(150);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QString::fromUtf8("Undo (Δημιουργία)"));
    w.cKelo1->setFocus();
    QTest::keyClick(w.cKelo1, Qt::Key_Z, Qt::ControlModifier);
    Pump(150);
    ExpectLines({{10, 10, 20, 10}});
    Trigger("Menu_Undo");
    EXPECT_TRUE(AllHandles().empty());
}

// The circle previews follow the pointer as inverted marks: moving the
// pointer and cancelling leaves the drawing's pixels as they were, the
// overlay empty and no record written.
TEST_F(RuzaduMouseTest, CirclePreviewsLeaveNothingOnTheDrawing)
{
    Shown();
    const auto hdc = window->cKelo1->Instance()->Parts().KeloNav->hDC();
    struct Case {
        const char* entry;
        int clicks;
    };
    for (const Case& c : {Case{"Menu_Circle3p", 2}, Case{"Menu_Circle2p", 1}, Case{"Menu_Circle", 1}}) {
        SCOPED_TRACE(c.entry);
        Trigger("Menu_Redraw");
        const QImage before = SurfaceUnderMarks(hdc);
        Trigger(c.entry);
        Click(10, 10);
        if (c.clicks == 2) Click(30, 10);
        MoveTo(Pixel(20, 25));
        EXPECT_GT(Lit(Overlay()), 0);
        MoveTo(Pixel(22, 28));
        MoveTo(Pixel(24, 31));
        EXPECT_TRUE(SurfaceUnderMarks(hdc) == before);
        Trigger("Menu_Cancel");
        MoveTo(Pixel(26, 33));
        Trigger("Menu_Cancel");
        EXPECT_EQ(Lit(Overlay()), 0);
        EXPECT_TRUE(SurfaceUnderMarks(hdc) == before);
        EXPECT_TRUE(AllHandles().empty());
    }
}

} // namespace
} // namespace ruzadutest

namespace ruzadutest {
namespace {

// A plan of walls and a room's name, dimensioned as a user does it: the
// item picked, Σχήματα → Διάσταση, the distance answered, a click for the
// side.
class RuzaduDimensionTest : public RuzaduMouseTest {
protected:
    cModSxd& Store() { return window->cKelo1->Instance()->Store(); }
    // The byte in front of each record body in the page now in the buffer
    // (the drawing's only page), in page order: "[" in a drawing at rest.
    std::vector<int> StartBytes()
    {
        std::vector<int> out;
        const std::vector<uint8_t>& page = Store().sxdarr;
        const auto end = static_cast<size_t>(Store().objpoi);
        for (size_t p = 1; p + 2 < end && p + 2 <= page.size();) {
            const size_t len = page[p - 1] | page[p] << 8;
            if (len < 4)
                break;
            out.push_back(page[p + 1]);
            p += len;
        }
        return out;
    }
    void Dimension(float sideX, float sideY)
    {
        Dialog({QStringLiteral("3")});
        Trigger("Menu_Dim");
        Click(sideX, sideY);
    }
    // The control's surface with the pointer resting far off the place
    // looked at, without a redraw.
    QImage Surface()
    {
        MoveTo(Pixel(29, 29));
        return window->cKelo1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static int Changed(const QImage& a, const QImage& b, QRect r)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) ++n;
        return n;
    }
};

// A dimension on a selected text, then a wall picked: the pick ran as a
// screen refresh and left its marks over the records' start markers, so
// the whole drawing vanished and could not be saved readable. Every
// record keeps its "[" and every item stays.
TEST_F(RuzaduDimensionTest, ADimensionOnATextThenAPickedWallLosesNothing)
{
    auto& w = Shown();
    ruzadu::KeloCalls::ItemPen pen;
    ruzadu::KeloCalls::Add_Line(*w.Kelo, 5, 5, 0, 25, 5, 0, pen);
    ruzadu::KeloCalls::Add_Line(*w.Kelo, 25, 5, 0, 25, 20, 0, pen);
    ruzadu::KeloCalls::Add_Line(*w.Kelo, 5, 5, 0, 5, 20, 0, pen);
    ruzadu::KeloCalls::Add_Text(*w.Kelo, QString::fromUtf8("Κουζίνα"), 12, 12, 1, 0, 0, pen);
    Pump(100);
    const std::vector<int32_t> items = AllHandles();
    ASSERT_EQ(items.size(), 4u);
    Click(12.3f, 12.3f);
    ASSERT_EQ(Store().SelectStr.size(), 3u) << "the text is selected";
    Dimension(15, 15);
    ClickAt(Pixel(28, 28), Qt::RightButton);
    Click(15, 5);
    EXPECT_EQ(StartBytes(), std::vector<int>(StartBytes().size(), '['));
    EXPECT_EQ(AllHandles(), items);
    EXPECT_EQ(Store().SelectStr.size(), 3u) << "the wall is selected";
    Dimension(15, 8);
    EXPECT_EQ(StartBytes(), std::vector<int>(StartBytes().size(), '['));
    const std::vector<int32_t> after = AllHandles();
    ASSERT_GT(after.size(), items.size()) << "the wall's dimension was made";
    EXPECT_EQ(std::vector<int32_t>(after.begin(), after.begin() + 4), items);
}

// After a dimension on a selected text the text is taken again by a click
// (its selection byte, left at 1 when the selection was dropped, is made to
// agree with the empty selection by the pick).
TEST_F(RuzaduDimensionTest, TheTextOfADimensionIsPickedAgain)
{
    auto& w = Shown();
    ruzadu::KeloCalls::ItemPen pen;
    ruzadu::KeloCalls::Add_Line(*w.Kelo, 5, 5, 0, 25, 5, 0, pen);
    ruzadu::KeloCalls::Add_Text(*w.Kelo, QString::fromUtf8("Κουζίνα"), 12, 12, 1, 0, 0, pen);
    Pump(100);
    Click(12.3f, 12.3f);
    ASSERT_EQ(Store().SelectStr.size(), 3u);
    Dimension(15, 15);
    EXPECT_TRUE(Store().SelectStr.empty());
    Click(12.3f, 12.3f);
    EXPECT_EQ(Store().SelectStr.size(), 3u) << "the text is selected again";
    EXPECT_EQ(StartBytes(), std::vector<int>(2, '['));
    EXPECT_EQ(AllHandles().size(), 2u);
}

// The dimension of a picked wall shows as soon as its side is given, not
// only after a redraw.
TEST_F(RuzaduDimensionTest, TheDimensionOfAPickedWallShowsAtOnce)
{
    auto& w = Shown();
    ruzadu::KeloCalls::ItemPen pen;
    ruzadu::KeloCalls::Add_Line(*w.Kelo, 5, 5, 0, 25, 5, 0, pen);
    Pump(100);
    Click(15, 5);
    ASSERT_EQ(Store().SelectStr.size(), 3u);
    const QImage before = Surface();
    Dimension(15, 8);
    ASSERT_GT(AllHandles().size(), 1u) << "the dimension was made";
    const QImage after = Surface();
    // Above the wall, where the dimension lies.
    const QPoint a = Pixel(7, 12), b = Pixel(23, 5.6f);
    const QRect band = QRect(a, b).normalized();
    EXPECT_GT(Changed(before, after, band), 20) << "nothing of the dimension is on the screen";
}

// An arc by three clicks and a text, made one user symbol through the block
// menu: the drawing keeps both as one insert, and its text stays on the
// screen when the drawing is drawn again (the insert was shown from its
// cache of lines, which held the arc but not the text).
TEST_F(RuzaduDimensionTest, ABlockOfAnArcAndATextShowsTheTextWhenRedrawn)
{
    Shown();
    Trigger("menu_arc");
    Click(10, 10);
    Click(30, 10);
    Click(20, 20);
    Dialog({QString::fromUtf8("Κουζίνα")});
    Trigger("Menu_Text");
    Click(20, 30);
    ASSERT_EQ(AllHandles().size(), 2u);
    const QRect text = QRect(Pixel(20, 33), Pixel(27, 29)).normalized();
    auto inked = [&] {
        Trigger("Menu_Redraw");
        const QImage shown = Surface();
        int n = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                if (qGray(shown.pixel(x, y)) < 100) ++n;
        return n;
    };
    const int before = inked();
    ASSERT_GT(before, 20) << "the text is on the screen";
    Trigger("Menu_Select_all");
    forms::Script::OnModal([](QWidget* f) {
        auto* box = dynamic_cast<FR_Metenomasia*>(f);
        ASSERT_NE(box, nullptr);
        box->Text1->SetText(QStringLiteral("room"));
        box->Command1[1]->click();
    });
    Trigger("Menu_Create_Block");
    ASSERT_EQ(AllHandles().size(), 1u) << "the arc and the text became one insert";
    EXPECT_EQ(inked(), before);
    EXPECT_EQ(inked(), before) << "a second redraw, from what the first one kept";
}

} // namespace
} // namespace ruzadutest
