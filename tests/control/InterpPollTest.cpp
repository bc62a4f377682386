// One polling step of mouse and keys on a shown control over the fake
// pointer: the event codes, the crosshair, the clicks kept for zoom,
// selection and line input, the snap, the refused click and no mouse.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/shell/cKelo_events.h"
#include "control/store/cModSxd2.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct RefuseClicks : KeloEvents {
    bool cancel = false;
    void BeforeClick(int16_t&, int16_t&, int32_t&, int32_t&, KeloClickType&, bool& fCancel) override
    {
        fCancel = cancel;
    }
};

struct Poll : InterpControl {
    RefuseClicks listener;
    Poll()
    {
        k.show();
        QCoreApplication::processEvents();
        In().Commands().CtrlEnterFocus = true;
        k.Events().SetListener(&listener);
        // One pixel for one drawing unit over the whole surface.
        cModSxd& s = Store();
        s.xminv = 0, s.yminv = 0, s.xmaxv = 399, s.ymaxv = 299;
        s.horind = 1, s.synt = 1, s.scrwx = 400, s.scrwy = 300, s.ZoomDx = 400, s.ZoomDy = 300;
        s.Minx = s.Miny = 0, s.minscrx = 0, s.minscry = 299;
        // No input runs.
        State().stauroson = 1;
        Store().SnapOn = 0;
        Store().selecton = 0, Store().lineon = 0, State().zoomon = 0;
        PointerAt(50, 50);
        Kleidi(); // the pointer as the starting point
        Store().CrossHairCalls.clear();
    }
    ~Poll() { k.Events().SetListener(nullptr); }
    // As inside a step: the lock keeps the control's timer from running a
    // step while the bridge lets window events run.
    int16_t Kleidi()
    {
        Dim().fExitAction = true;
        const int16_t r = Store().sxdkleidi(State().cs);
        Dim().fExitAction = false;
        return r;
    }
    // A left click at the pointer, released while the bridge waits.
    int16_t ClickStep()
    {
        cursor.Press(win32::VK_LBUTTON);
        QTimer::singleShot(0, [this] { cursor.Release(win32::VK_LBUTTON); });
        return Kleidi();
    }
};

} // namespace

TEST(InterpPoll, PanningPollsNothing)
{
    Poll p;
    p.Dim().PanOn = true;
    p.State().cs = "k";
    p.PointerAt(80, 80);
    const KeloActionState before = p.State();
    EXPECT_EQ(p.Kleidi(), 1);
    EXPECT_EQ(p.State(), before);
    EXPECT_TRUE(p.Store().CrossHairCalls.empty());
}

TEST(InterpPoll, AMovedPointerMovesTheCrosshair)
{
    Poll p;
    p.PointerAt(51, 50);
    p.Store().selecton = 2;
    EXPECT_EQ(p.Kleidi(), 1);
    EXPECT_EQ(p.State().eventmouse, 1);
    EXPECT_EQ(p.State().Mmove, 1);
    EXPECT_EQ(p.State().nowin, 1);
    ASSERT_EQ(p.Store().CrossHairCalls.size(), 2u);
    EXPECT_EQ(p.Store().CrossHairCalls[0], (std::array<int32_t, 4>{50, 50, 1, 0}));
    EXPECT_EQ(p.Store().CrossHairCalls[1], (std::array<int32_t, 4>{51, 50, 1, 2}));
    EXPECT_EQ((std::array<int32_t, 2>{p.State().oldxm, p.State().oldym}), (std::array<int32_t, 2>{51, 50}));
    // Still: nothing to report.
    p.Kleidi();
    EXPECT_EQ(p.State().eventmouse, 0);
    EXPECT_EQ(p.State().Mmove, 0);
    EXPECT_EQ(p.Store().CrossHairCalls.size(), 2u);
}

TEST(InterpPoll, ClicksWithoutMovementGiveTwoThenFour)
{
    Poll p;
    p.ClickStep();
    EXPECT_EQ(p.State().eventmouse, 2);
    EXPECT_EQ(p.Dim().MousePress, 1.0f);
    EXPECT_EQ(p.State().checkclick, 0);
    p.ClickStep();
    EXPECT_EQ(p.State().eventmouse, 4);
    p.Kleidi();
    EXPECT_EQ(p.State().eventmouse, 0);
    EXPECT_EQ(p.Dim().MousePress, 0.0f);
}

TEST(InterpPoll, AClickDuringInputIsKeptWhereItCame)
{
    Poll p;
    struct Case {
        int16_t selecton, lineon, zoomon, eventmouse, klikevent;
    };
    for (const Case& k : std::vector<Case>{{2, 0, 0, 5, 0}, {0, 1, 0, 5, 0}, {2, 0, 1, 0, 1}}) {
        p.Store().selecton = k.selecton, p.Store().lineon = k.lineon, p.State().zoomon = k.zoomon;
        p.State().klikx = p.State().kliky = -1;
        p.State().klikevent = 0;
        p.State().checkclick = 1;
        p.ClickStep();
        EXPECT_EQ(p.State().eventmouse, k.eventmouse);
        EXPECT_EQ((std::array<int32_t, 2>{p.State().klikx, p.State().kliky}), (std::array<int32_t, 2>{50, 50}));
        EXPECT_EQ(p.State().klikevent, k.klikevent);
        EXPECT_EQ(p.State().checkclick, 0);
    }
    // During a zoom window the free corner follows a pointer without button.
    p.PointerAt(60, 70);
    p.Kleidi();
    EXPECT_EQ((std::array<int32_t, 2>{p.State().klikx, p.State().kliky}), (std::array<int32_t, 2>{60, 70}));
    EXPECT_EQ(p.State().klikevent, 0);
}

TEST(InterpPoll, AClickOutsideThePixelWindowGivesTwo)
{
    Poll p;
    p.Store().xmaxv = 30; // the drawing area ends left of the pointer
    p.Store().selecton = 2;
    p.ClickStep();
    EXPECT_EQ(p.State().nowin, 0);
    EXPECT_EQ(p.State().eventmouse, 2);
}

TEST(InterpPoll, AClickStoredBetweenStepsIsTakenUnlessClicksAreReset)
{
    Poll p;
    struct Case {
        int16_t click, x;
        bool taken;
    };
    for (const auto& [click, x, taken] : std::vector<Case>{{0, 70, true}, {-1, 90, false}}) {
        p.State().Click = click;
        cModKelo& bridge = p.In().Commands();
        bridge.ClickX = x, bridge.ClickY = 80, bridge.ClickFlag = 1; // a click between two steps
        p.Kleidi();
        EXPECT_EQ(p.Dim().MousePress, taken ? 1.0f : 0.0f) << click;
        EXPECT_EQ(p.State().Click, 0);
    }
}

TEST(InterpPoll, ARefusedClickEndsTheStep)
{
    Poll p;
    p.listener.cancel = true;
    EXPECT_EQ(p.ClickStep(), 0);
    // Through the interpreter: the step ends with the lock free.
    p.cursor.Press(win32::VK_LBUTTON);
    QTimer::singleShot(0, [&p] { p.cursor.Release(win32::VK_LBUTTON); });
    p.State().energbuf.clear();
    p.Step();
    EXPECT_FALSE(p.Dim().fExitAction);
    EXPECT_TRUE(p.Steps().StandInCalls.empty());
}

TEST(InterpPoll, TheSnapSwitchesItselfOffWithoutAStep)
{
    Poll p;
    p.Prop().SnapStepX(0);
    p.Prop().SnapStepY(0.5f);
    for (const auto& [selecton, after] : std::vector<std::pair<int16_t, int16_t>>{{2, 1}, {0, 0}}) {
        p.Store().SnapOn = 1;
        p.Store().selecton = selecton;
        p.PointerAt(52 + selecton, 52);
        p.Kleidi();
        EXPECT_EQ(p.Store().SnapOn, after) << selecton;
    }
}

TEST(InterpPoll, WithoutAMouseOnlyTheKeyIsRead)
{
    Poll p;
    p.Dim().MouseType = 2;
    p.Kleidi(); // a step that saw a mouse
    p.Dim().MouseType = 5000;
    p.Kleidi();
    EXPECT_EQ(p.Dim().MouseType, 2.0f); // put back
    p.In().Store2().PollMouseType = 0;
    p.Dim().MouseType = 5000;
    p.Kleidi();
    EXPECT_EQ(p.State().cs, "");
    p.Dim().fExitAction = true;
    p.Nav().KeyCode("q");
    p.Dim().fExitAction = false;
    p.Kleidi();
    EXPECT_EQ(p.State().cs, "q");
    EXPECT_EQ(p.Dim().MouseType, 5000.0f);
}
