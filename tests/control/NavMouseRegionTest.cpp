// The drawing API layer's mouse state, pixel conversion, selection region
// and grips, and Save As, on a shown control over the fake pointer; and the
// back buffer's picture taken while lines are drawn.
#include "control/api/cKeloNav.h"
#include "control/common/KeloInterpreter.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMouse.h"
#include "control/common/prgGlobals.h"
#include "control/commands/cModKelo.h"
#include "control/instance/KeloInstance.h"
#include "control/render/cKlMarkRegion.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_items.h"
#include "platform/forms/WindowHandles.h"
#include "platform/gdi/Gdi.h"
#include "platform/win32/Cursor.h"
#include "tests/support/TestApp.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Takes the pending command as the interpreter does; Save As answers as
// the test says.
struct SaveInterpreter : KeloInterpreter {
    // The fixture sets this before it hands the interpreter to the drawing API layer; KeloAction
    // finds its instance through it.
    int32_t klIndex = 0;
    std::vector<int16_t> taken;
    // Copied into SaveAsResult when command 121 is taken: with 0 FileSaveAs answers 0, with 1 it
    // answers -1.
    int16_t saveAnswer = 0;
    std::string dirSeen, nameSeen;
    void KeloAction(int16_t& /*mode*/) override
    {
        int16_t c = 0;
        KeloInstance& in = KeloInstance::Of(klIndex);
        in.Commands().GetActionID(c);
        // Zero means that no command was pending, so taken holds real commands only and an empty
        // list proves that none was issued.
        if (c == 0)
            return;
        taken.push_back(c);
        if (c == 121) {
            // The request has to be read inside the step, because FileSaveAs clears it before it
            // returns.
            in.Direct().Get_SaveAsFile(dirSeen, nameSeen);
            in.Direct().SaveAsResult = saveAnswer;
        }
    }
    bool fActionInProgress() override { return false; }
    void EraseArrays() override {}
    void CancelMultiOn() override {}
};

// Builds a shown control on a form for each test, with view values that make expected coordinates
// easy to work out by hand. The order of the members matters: they are built from top to bottom
// and destroyed from bottom to top.
struct NavMouse : ::testing::Test {
    // The comma expression runs App() before the widgets below are built, since Qt needs its
    // application object before the first QWidget.
    bool app = (testsupport::App(), true);
    win32::FakeCursor fake;
    QWidget form; // the control sits on a form, as a child window
    // Declared after the form, so it is destroyed first and leaves its parent's child list; in the
    // other order the form would try to delete a member.
    cKelo k{&form};
    SaveInterpreter engine;

    NavMouse()
    {
        form.setGeometry(100, 100, 300, 300);
        k.setGeometry(20, 30, 200, 200);
        form.show();
        // Lets Qt deal with the events that showing the form has queued, before a test asks for
        // screen positions.
        QCoreApplication::processEvents();
        engine.klIndex = k.klIndex();
        k.Nav()->Interpreter(&engine);
        // The control has had the focus.
        k.Instance()->Commands().CtrlEnterFocus = true;
        Map();
    }
    ~NavMouse() override
    {
        // The interpreter is destroyed before the control, so the layer must let go of its pointer
        // here.
        k.Nav()->Interpreter(nullptr);
        k.Terminate();
    }
    cKeloNav& nav() { return *k.Nav(); }
    KeloInstance& in() { return *k.Instance(); }
    // One pixel for one drawing unit; y grows upwards from the bottom row.
    void Map()
    {
        cModSxd& s = in().Store();
        s.xminv = 0, s.yminv = 0, s.xmaxv = 199, s.ymaxv = 199;
        s.horind = 1, s.synt = 1;
        s.scrwx = s.scrwy = 200;
        s.ZoomDx = s.ZoomDy = 200;
        s.Minx = s.Miny = 0;
        // Row 199 is drawing y 0, so a pixel row r lies at y = 199 - r; row 189, for example, is y
        // 10.
        s.minscrx = 0, s.minscry = 199;
    }
    void PointerAt(int x, int y)
    {
        // Tests give positions relative to the control, while the fake pointer works in screen
        // coordinates.
        const QPoint origin = k.mapToGlobal(QPoint(0, 0));
        fake.MoveTo(origin.x() + x, origin.y() + y);
    }
    void Region(float x1, float y1, float x2, float y2)
    {
        cKeloDim& d = in().Dim();
        d.xMinSel = x1, d.yMinSel = y1, d.xMaxSel = x2, d.yMaxSel = y2;
    }
    std::vector<float> RegionNow()
    {
        cKeloDim& d = in().Dim();
        return {d.xMinSel, d.yMinSel, d.xMaxSel, d.yMaxSel};
    }
};

TEST_F(NavMouse, CurrentXYOutsideTheControlKeepsTheArguments)
{
    PointerAt(-50, 20);
    // 7 and 8 are marks: finding them again after the call shows that the arguments were not
    // written.
    float x = 7, y = 8;
    EXPECT_EQ(nav().CurrentXY(x, y), 0);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    PointerAt(10, 189);
    EXPECT_EQ(nav().CurrentXY(x, y), -1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
}

TEST_F(NavMouse, LongToSingleTakesSixteenBitPixelsOnly)
{
    cModSxd& s = in().Store();
    s.xminv = -32768, s.yminv = -32768, s.xmaxv = 32767, s.ymaxv = 32767;
    float x = 1, y = 2;
    // 32768 is one more than a signed 16-bit number can hold, so the call answers 0 and leaves
    // both arguments alone; -32768, the lowest such number, is still taken.
    EXPECT_EQ(nav().LongToSingle(32768, 0, x, y), 0);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(nav().LongToSingle(-32768, 0, x, y), -1);
    EXPECT_EQ(x, 0);
    EXPECT_NE(y, 2);
}

TEST_F(NavMouse, AMouseAtRestWithAButtonDownIsNoStop)
{
    PointerAt(50, 50);
    EXPECT_EQ(nav().MouseIsOver(), -1);
    EXPECT_EQ(nav().MouseIsStop(), -1);
    // The pointer has not moved since the last answer, so the button alone turns -1 into 0.
    fake.Press(win32::VK_RBUTTON);
    EXPECT_EQ(nav().MouseIsStop(), 0);
    fake.Release(win32::VK_RBUTTON);
}

TEST_F(NavMouse, ButtonsAddUp)
{
    fake.Press(win32::VK_LBUTTON);
    fake.Press(win32::VK_MBUTTON);
    // Both buttons held give one combined number, not just that of the first button found.
    EXPECT_EQ(nav().MouseButton(), 5);
    fake.Release(win32::VK_LBUTTON);
    fake.Release(win32::VK_MBUTTON);
}

TEST_F(NavMouse, OtherHasFocusOverBubblesOtherWindowsAndWithTheCapture)
{
    PointerAt(50, 50);
    EXPECT_EQ(nav().OtherHasFocus(), 0);

    QWidget tip(nullptr, Qt::ToolTip);
    // The rectangle covers 40 to 70 both ways and so lies over the pointer at 50, 50; a tool tip
    // there still does not count as another window.
    tip.setGeometry(QRect(k.mapToGlobal(QPoint(40, 40)), QSize(30, 30)));
    tip.show();
    EXPECT_EQ(nav().OtherHasFocus(), 0);
    tip.hide();

    // An ordinary top-level window in the same place does count.
    QWidget other;
    other.setGeometry(QRect(k.mapToGlobal(QPoint(40, 40)), QSize(30, 30)));
    other.show();
    other.raise();
    EXPECT_EQ(nav().OtherHasFocus(), -1);

    // With the pointer away from both windows, only the mouse capture can change the answer.
    PointerAt(-300, -300);
    EXPECT_EQ(nav().OtherHasFocus(), 0);
    other.grabMouse();
    EXPECT_EQ(nav().OtherHasFocus(), -1);
    other.releaseMouse();
}

TEST_F(NavMouse, GripsGivePointersAndOnlyGripsZeroToEightDrag)
{
    // Indexed by grip number: 0 and 2 share a pointer, as do 1 and 3, 4 and 6, 5 and 7. Grip 8 has
    // its own, and 9, which is no grip, gives 0.
    const int32_t pointers[] = {8, 6, 8, 6, 7, 9, 7, 9, 15, 0};
    for (int16_t g = 0; g <= 9; ++g)
        EXPECT_EQ(nav().MouseRgnPointer(g), pointers[g]) << g;
    // A valid region and a selection are set up so that the refusal below can only come from the
    // grip number.
    Region(10, 10, 30, 30);
    in().Store().SelectStr = "s";
    int32_t dx = 5, dy = 5;
    int16_t moved = 0;
    EXPECT_EQ(nav().DragRgn(9, dx, dy, moved), 0);
    EXPECT_EQ(RegionNow(), (std::vector<float>{10, 10, 30, 30}));
}

TEST_F(NavMouse, WithYDownGripZeroMovesTheMinimumEdges)
{
    in().Prop().OriginTopLeft(-1);
    Map();
    Region(10, 10, 30, 30);
    in().Store().SelectStr = "s";
    int32_t dx = 3, dy = 4;
    int16_t moved = 0;
    EXPECT_EQ(nav().DragRgn(0, dx, dy, moved), -1);
    // The minimum corner moves by the full distance, 10 + 3 = 13 and 10 + 4 = 14, and the maximum
    // corner stays.
    EXPECT_EQ(RegionNow(), (std::vector<float>{13, 14, 30, 30}));
    EXPECT_EQ(moved, 0);
    in().Prop().OriginTopLeft(0);
}

TEST_F(NavMouse, TheBoundingBoxStopsTheRegionAndPutsTheMouseOnIt)
{
    in().Store().SelectStr = "s";
    // The corners are given in reverse; the box is stored with the smaller values as the minimum.
    EXPECT_EQ(nav().SetSelectRegionBoundingBox(100, 100, 0, 0), -1);
    cKeloDim& d = in().Dim();
    EXPECT_EQ((std::vector<float>{d.xMinSelB, d.yMinSelB, d.xMaxSelB, d.yMaxSelB}),
              (std::vector<float>{0, 0, 100, 100}));
    EXPECT_TRUE(d.RegionHasBorders);

    Region(10, 10, 30, 30);
    // Grip 8 moves the whole region. A shift of -50 would put the left edge at -40, so it stops at
    // 0 and the width of 20 is kept, giving 0 to 20.
    int32_t dx = -50, dy = 0;
    int16_t moved = 0;
    EXPECT_EQ(nav().DragRgn(8, dx, dy, moved), -1);
    EXPECT_EQ(RegionNow(), (std::vector<float>{0, 10, 20, 30}));
    EXPECT_EQ(moved, -1);
    EXPECT_FALSE(d.PauseMouseMove);
    int32_t px = 0, py = 0, mx = 0, my = 0;
    // 10, 20 is the centre of the stopped region, where grip 8 lies, and the mouse must have been
    // put on its pixel.
    nav().SingleToLong(10, 20, px, py);
    nav().GetMouseXY(mx, my);
    EXPECT_EQ(mx, px);
    EXPECT_EQ(my, py);

    Region(10, 10, 30, 30);
    // Grip 2 moves the right edge alone here: 30 + 120 = 150 is cut to the box's 100.
    dx = 120, dy = 0;
    EXPECT_EQ(nav().DragRgn(2, dx, dy, moved), -1);
    EXPECT_EQ(d.xMaxSel, 100);
    EXPECT_EQ(d.yMinSel, 10);
    EXPECT_EQ(moved, -1);

    // A box of no size switches it off.
    EXPECT_EQ(nav().SetSelectRegionBoundingBox(5, 5, 5, 5), -1);
    EXPECT_FALSE(d.RegionHasBorders);
    // Without a selection nothing is taken.
    in().Store().SelectStr.clear();
    EXPECT_EQ(nav().SetSelectRegionBoundingBox(0, 0, 9, 9), 0);
    float a = 1, b = 2, c = 3, e = 4;
    EXPECT_EQ(nav().GetSelectRegionBorders(a, b, c, e), 0);
    EXPECT_EQ(a, 1);
}

TEST_F(NavMouse, ARefreshedRegionHasGripsUnderTheMouse)
{
    in().Store().SelectStr = "s";
    Region(50, 50, 150, 150); // pixels 50..150, rows 49..149
    int16_t force = -1;
    nav().RefreshSelectRegion(force);
    // Row 99 is drawing y 100, so the pointer is at the centre of the region, on grip 8.
    PointerAt(100, 99);
    EXPECT_EQ(nav().MouseInRgn(), 8);
    EXPECT_EQ(nav().OtherHasFocus(), -1); // the grips have the mouse
    in().Prop().RegionDragDisable(-1);
    EXPECT_EQ(nav().MouseInRgn(), -1);
    in().Prop().RegionDragDisable(0);
    nav().DeleteOldMarkRegion();
    EXPECT_EQ(nav().MouseInRgn(), -1);
}

// The grips are drawn in the inverting mode on the window's overlay, which
// painting the window's surface leaves as it is: however the screen is
// painted over, or the window resized, the grips forgotten leave nothing
// on it, and grips drawn afterwards show once.
TEST_F(NavMouse, GripsForgottenLeaveNothingOnTheWindow)
{
    // Each case is one way for the window to lose its picture while grips are showing.
    struct Case {
        const char* what;
        std::function<void(NavMouse&)> paint;
    };
    const Case cases[] = {
        {"Cls", [](NavMouse& f) { f.nav().Cls(); }},
        {"ColorCls", [](NavMouse& f) { f.nav().ColorCls(0xFFFFFF); }},
        {"surface painted over", [](NavMouse& f) { f.nav().DeleteNowMarkRegion(); }},
        {"window resized", [](NavMouse& f) { f.k.resize(190, 200); }},
    };
    auto blank = [this] {
        // The overlay is fetched anew on each call, as a resize may have replaced it. The mask
        // drops alpha, so any colour left counts as a remnant.
        const QImage overlay = gdi::OverlayOf(nav().hDC());
        for (int y = 0; y < overlay.height(); ++y)
            for (int x = 0; x < overlay.width(); ++x)
                if ((overlay.pixel(x, y) & 0xFFFFFFu) != 0)
                    return false;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case changes the size, so every round sets up size, view and draw mode again
        // and does not depend on the one before.
        k.resize(200, 200);
        Map();
        in().Dim().DrawingBMPOn = false;
        nav().DrawMode(gdi::R2_COPYPEN);
        in().Store().SelectStr = "s";
        Region(50, 50, 150, 150);
        int16_t force = -1;
        nav().RefreshSelectRegion(force);
        // Without grips on the overlay to begin with, the blank check after painting would prove
        // nothing.
        ASSERT_FALSE(blank());
        c.paint(*this);
        EXPECT_TRUE(blank());
        // The grips must be gone for hit testing too, not only from the picture.
        EXPECT_EQ(in().Grips().ClickMark(100, 100), -1);
        // Inverting the same pixels twice restores them, so a remnant would cancel the new grips
        // or survive their removal; showing now and blank after deleting rules out both.
        nav().RefreshSelectRegion(force);
        EXPECT_FALSE(blank());
        nav().DeleteOldMarkRegion();
        EXPECT_TRUE(blank());
    }
}

TEST_F(NavMouse, SaveAsRefusesBadNamesAndAnswersWithTheSave)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // A blank name, an extension with no name and a folder that does not exist are refused before
    // any command reaches the interpreter.
    EXPECT_EQ(nav().FileSaveAs(folder, "  "), 0);
    EXPECT_EQ(nav().FileSaveAs(folder, ".KLO"), 0);
    EXPECT_EQ(nav().FileSaveAs(folder + "/missing", "plan"), 0);
    EXPECT_TRUE(engine.taken.empty());

    const fs::path target = fs::path(folder) / "plan.KLO";
    // An older file under the target name shows that a failed save leaves it as it was.
    std::ofstream(target) << "old";
    engine.saveAnswer = 0; // the save fails
    // Trailing blanks are cut from folder and name, and the extension goes whatever its case, so
    // "plan.klo " reaches the interpreter as "plan".
    EXPECT_EQ(nav().FileSaveAs(folder + "  ", "plan.klo "), 0);
    EXPECT_EQ(engine.taken, std::vector<int16_t>{121});
    EXPECT_EQ(engine.dirSeen, folder);
    EXPECT_EQ(engine.nameSeen, "plan");
    std::ifstream kept(target);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "old");
    std::string d, n;
    in().Direct().Get_SaveAsFile(d, n);
    EXPECT_EQ(n, ""); // the request is taken back

    engine.saveAnswer = 1;
    // The interpreter writes no file, so -1 here rests on SaveAsResult alone.
    EXPECT_EQ(nav().FileSaveAs(folder, "plan"), -1);
}

TEST_F(NavMouse, ThePickBoxOfTheStoreFollowsTheMouseThroughTheLinks)
{
    in().Store().selectw = 3;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PointerAt(-20, 50);
    EXPECT_EQ(prgSxd4::NearGetBoundsSelectBox(x1, y1, x2, y2, k.klIndex()), 0);
    PointerAt(50, 60);
    EXPECT_EQ(prgSxd4::NearGetBoundsSelectBox(x1, y1, x2, y2, k.klIndex()), -1);
    // The box reaches 3 to each side of the mouse: x is 50, giving 47 to 53, and row 60 is y 139,
    // giving 136 to 142.
    EXPECT_EQ((std::vector<float>{x1, y1, x2, y2}), (std::vector<float>{47, 136, 53, 142}));
}

TEST_F(NavMouse, ATemporaryLineLeavesThePenAndTheTargetAsTheyWere)
{
    cModSxd& s = in().Store();
    int16_t l = 0, c = 0, w = 0, st = 0, p = 0, pt = 0, dw = 0, ds = 0;
    float z = 0, h = 0;
    // The pen values are read before and after the line; the last two, dw and ds, are the ones
    // compared.
    s.GetPalette1(l, c, w, st, z, h, p, pt, dw, ds);
    nav().Draw_Line(0, 0, 50, 50, 3, 4, 2);
    int16_t l2 = 0, c2 = 0, w2 = 0, st2 = 0, p2 = 0, pt2 = 0, dw2 = 0, ds2 = 0;
    float z2 = 0, h2 = 0;
    s.GetPalette1(l2, c2, w2, st2, z2, h2, p2, pt2, dw2, ds2);
    EXPECT_EQ(dw2, dw);
    EXPECT_EQ(ds2, ds);
    EXPECT_FALSE(in().Dim().WriteTohDC);
}

// The shell paints from the window's surface while the engine goes on
// drawing: a picture taken of a DC that a painter is still open on must not
// change with the lines drawn after it.
TEST(BackBufferPicture, APictureTakenBetweenLinesKeepsItsPixels)
{
    testsupport::App();
    const gdi::HDC back = gdi::CreateImageDC(40, 40, gdi::RGB(255, 255, 255));
    const gdi::HDC window = gdi::CreateWindowDC(1, 40, 40, gdi::RGB(255, 255, 255));
    const gdi::HGDIOBJ pen = gdi::CreatePen(0, 1, gdi::RGB(0, 0, 0));
    const gdi::HGDIOBJ old = gdi::SelectObject(back, pen);
    gdi::MoveToEx(back, 0, 5);
    gdi::LineTo(back, 39, 5);
    // Taken between two lines with no call that ends the drawing, so the picture must own its
    // pixels and not share those of the DC.
    const QImage picture = gdi::ImageOf(back);
    gdi::BitBlt(window, 0, 0, 40, 40, back, 0, 0, gdi::SRCCOPY);
    const QImage shown = gdi::ImageOf(window);
    gdi::MoveToEx(back, 0, 20);
    gdi::LineTo(back, 39, 20);
    // The first line is in the picture, which shows that it was not simply taken empty; the mask
    // leaves out alpha.
    EXPECT_EQ(picture.pixel(10, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(picture.pixel(10, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(10, 20) & 0xFFFFFF, 0xFFFFFFu);
    // The DC itself did get the second line, so the white pixels above are no sign of a line that
    // failed to draw.
    EXPECT_EQ(gdi::ImageOf(back).pixel(10, 20) & 0xFFFFFF, 0u);
    // GDI requires a pen to be deselected before it is deleted, so the old one goes back first.
    gdi::SelectObject(back, old);
    gdi::DeleteObject(pen);
    gdi::DeleteDC(window);
    gdi::DeleteDC(back);
}

} // namespace
