// The bridge's click with another window holding the mouse, and the grid
// snap of one polling step putting the pointer on the nearest grid point.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/shell/cKelo_events.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct CountedClicks : KeloEvents {
    int raised = 0;
    void BeforeClick(int16_t&, int16_t&, int32_t&, int32_t&, KeloClickType&, bool&) override { ++raised; }
};

// A shown control whose view maps 100 pixels to one drawing unit, the
// world y growing upwards from the bottom pixel row 299.
struct GridControl : InterpControl {
    CountedClicks listener;
    GridControl()
    {
        k.show();
        QCoreApplication::processEvents();
        In().Commands().CtrlEnterFocus = true;
        k.Events().SetListener(&listener);
        cModSxd& s = Store();
        s.xminv = 0, s.yminv = 0, s.xmaxv = 399, s.ymaxv = 299;
        s.horind = 1, s.synt = 100, s.scrwx = 400, s.scrwy = 300, s.ZoomDx = 4, s.ZoomDy = 3;
        s.Minx = s.Miny = 0, s.minscrx = 0, s.minscry = 299;
        State().stauroson = 1;
        s.SnapOn = 0, s.selecton = 0, s.lineon = 0, State().zoomon = 0;
    }
    ~GridControl() { k.Events().SetListener(nullptr); }
    int16_t Step()
    {
        Dim().fExitAction = true;
        const int16_t r = Store().sxdkleidi(State().cs);
        Dim().fExitAction = false;
        return r;
    }
};

} // namespace

TEST(InterpBridge, AClickWhileAnotherWindowHoldsTheMouseIsNone)
{
    GridControl c;
    QWidget other;
    other.resize(50, 50);
    other.show();
    QCoreApplication::processEvents();
    other.grabMouse();
    c.PointerAt(20, 20);
    c.cursor.Press(win32::VK_LBUTTON);
    // Released while a faulty bridge would wait for the button.
    QTimer::singleShot(0, [&c] { c.cursor.Release(win32::VK_LBUTTON); });
    int16_t m1 = 3, m2 = 7, xms = 0, yms = 0, fFreeze = -1;
    c.Dim().fExitAction = true;
    EXPECT_TRUE(c.In().Commands().gMouse(m1, m2, xms, yms, fFreeze));
    c.Dim().fExitAction = false;
    QCoreApplication::processEvents();
    other.releaseMouse();
    EXPECT_EQ(m2, 0);
    EXPECT_EQ(c.listener.raised, 0);
    EXPECT_EQ(c.In().Commands().ClickFlag, 0);
}

TEST(InterpPoll, TheSnapPutsThePointerOnTheNearestGridPoint)
{
    // The world point (1.2, 0.9) is the pixel (120, 209); with a grid of
    // 0.5 it goes to (1.0, 1.0), the pixel (100, 199), unless a selection
    // or a free point selection runs.
    struct Case {
        int16_t selecton;
        bool freePoints;
        int16_t x, y;
    };
    for (const Case& k : std::vector<Case>{{0, false, 100, 199}, {2, false, 120, 209}, {0, true, 120, 209}}) {
        GridControl c;
        c.Prop().SnapOn(-1);
        c.Prop().SnapStepX(0.5f);
        c.Prop().SnapStepY(0.5f);
        c.State().GridMdx = 0.5f, c.State().GridMdy = 0.5f;
        c.Dim().SelectPoints = k.freePoints;
        c.Dim().SelectPointsFree = k.freePoints;
        c.Store().selecton = k.selecton;
        c.Store().SnapOn = 1;
        c.PointerAt(120, 209);
        c.Step();
        EXPECT_EQ(c.Store().SnapOn, 1) << k.selecton;
        EXPECT_EQ(c.Dim().KlMouseX, k.x) << k.selecton << k.freePoints;
        EXPECT_EQ(c.Dim().KlMouseY, k.y) << k.selecton << k.freePoints;
    }
}
