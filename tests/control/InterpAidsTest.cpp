// The drawing aids and view frame commands: grid, snap, the toggles, the
// display switches, the drawing limits, the window's new size, pan and
// dynamic zoom.
#include "InterpAidsControl.h"

#include "control/api/cKeloNav.h"
#include "control/store/cModSxd2.h"

#include <gtest/gtest.h>

namespace {

using StepEnd = KeloActionSteps::StepEnd;
// Tests pass this to Run, which calls the handler group directly, so what the action queues stays
// in energbuf to be checked.
constexpr auto AidsGroup = &KeloActionInterpreter::DrawingAids;

} // namespace

TEST(InterpAids, GridOnWithoutASpacingAsksItThroughGridAndSwitchesOn)
{
    AidsControl f;
    f.sxd.GridOn = 0;
    f.a.GridDX = 0;
    // One zero is enough to count as no spacing: Dx is 0 here while Dy is 5, and Grid_On still
    // queues 87 instead of switching on.
    f.a.GridDY = 5;
    f.StepWith({88});
    EXPECT_EQ(f.a.energbuf, Queue({87}));
    EXPECT_EQ(f.sxd.GridOn, 0);
    EXPECT_TRUE(f.box.calls.empty());

    // The queued Grid asks the spacing and switches the grid on.
    f.box.Ok({"2", "3"});
    // Step adds no action of its own; it runs the 87 that the step before left in energbuf, which
    // takes the answers 2 and 3.
    f.Step();
    ASSERT_EQ(f.box.calls.size(), 1u);
    EXPECT_EQ(f.box.Labels(), (std::vector<std::string>{"Dx=  ", "Dy=  "}));
    EXPECT_EQ(f.sxd.GridOn, 1);
    EXPECT_EQ(f.a.GridDX, 2.f);
    EXPECT_EQ(f.a.GridDY, 3.f);
    EXPECT_EQ(f.a.GridBoxAns, 0);
    // The store's switch holds 1 for on, the control's property holds -1, so the two are compared
    // with different values.
    EXPECT_EQ(f.c.Prop().GridOn(), -1);
    EXPECT_EQ(f.c.Prop().GridStepX(), 2.f);
    EXPECT_EQ(f.c.Prop().GridStepY(), 3.f);
    EXPECT_TRUE(f.Shown().empty());

    // With a spacing Grid_On switches on at once, Grid_Off off again.
    f.sxd.GridOn = 0;
    // The spacing 2 by 3 is still held, so 88 neither queues 87 nor opens the box; the count of
    // box calls stays 1.
    f.StepWith({88});
    EXPECT_EQ(f.sxd.GridOn, 1);
    EXPECT_EQ(f.c.Prop().GridOn(), -1);
    EXPECT_EQ(f.box.calls.size(), 1u);
    f.StepWith({89});
    EXPECT_EQ(f.sxd.GridOn, 0);
    EXPECT_EQ(f.c.Prop().GridOn(), 0);
}

TEST(InterpAids, SwitchesInTheStateTheyWouldSetAreUnable)
{
    const struct {
        int16_t action, gridOn;
    } cases[] = {{88, 1}, {89, 0}};
    for (const auto& k : cases) {
        AidsControl f;
        // A spacing is set so that a refused 88 can only come from the grid being on already, not
        // from a missing step.
        f.a.GridDX = f.a.GridDY = 1;
        f.sxd.GridOn = k.gridOn;
        f.StepWith({k.action});
        EXPECT_EQ(f.Shown(), (std::vector<int16_t>{20})) << k.action;
        EXPECT_EQ(f.a.delcmnd, 1) << k.action;
        EXPECT_EQ(f.sxd.GridOn, k.gridOn) << k.action;
        EXPECT_TRUE(f.a.energbuf.empty()) << k.action;
    }
}

TEST(InterpAids, SnapWithAZeroStepSwitchesOffButKeepsTheSteps)
{
    AidsControl f;
    f.sxd.SnapOn = 1;
    f.c.Prop().SnapStepX(1);
    f.c.Prop().SnapStepY(1);
    // A zero in either step is taken as off: Dx 0 switches the snap off although Dy is 5, yet both
    // values are kept.
    f.box.Ok({"0", "5"});
    f.StepWith({90});
    EXPECT_EQ(f.sxd.SnapOn, 0);
    EXPECT_EQ(f.c.Prop().SnapOn(), 0);
    EXPECT_EQ(f.a.GridMdx, 0.f);
    EXPECT_EQ(f.a.GridMdy, 5.f);
    EXPECT_EQ(f.c.Prop().SnapStepY(), 5.f);

    // Steps accepted switch it on; a cancelled dialog gives the properties'
    // steps back and leaves the switch.
    f.box.Ok({"0.5", "2"});
    f.StepWith({90});
    EXPECT_EQ(f.sxd.SnapOn, 1);
    EXPECT_EQ(f.c.Prop().SnapOn(), -1);
    EXPECT_EQ(f.c.Prop().SnapStepX(), 0.5f);
    f.box.Esc();
    // A stale 9 makes the cancel visible: GridMdx must return to the property's 0.5, not stay as
    // it was.
    f.a.GridMdx = 9;
    f.StepWith({90});
    EXPECT_EQ(f.sxd.SnapOn, 1);
    EXPECT_EQ(f.a.GridMdx, 0.5f);
    EXPECT_EQ(f.a.GridMdy, 2.f);

    // From the host (SetSnapDxy) no dialog is asked.
    const size_t asked = f.box.calls.size();
    EXPECT_TRUE(f.steps.SetSnapDxy(3, 4));
    EXPECT_EQ(f.box.calls.size(), asked);
    EXPECT_EQ(f.c.Prop().SnapStepX(), 3.f);
    EXPECT_EQ(f.c.Prop().SnapStepY(), 4.f);
    EXPECT_EQ(f.c.Prop().SnapOn(), -1);
}

TEST(InterpAids, TogglesQueueTheSwitchTheOtherWay)
{
    struct Case {
        int16_t action;
        std::function<void(cModSxd&, int16_t)> set;
        std::string queuedWhenOn, queuedWhenOff;
    };
    // Two rows break the pattern. 106 with the grid off queues 87, which asks the spacing, not the
    // plain 88; 107 with the snap on queues nothing, because it clears the switch itself.
    const Case cases[] = {
        {104, [](cModSxd& s, int16_t v) { s.FastTextOn = v; }, Queue({47}), Queue({46})},
        {105, [](cModSxd& s, int16_t v) { s.OrthoOn = v; }, Queue({59}), Queue({58})},
        {106, [](cModSxd& s, int16_t v) { s.GridOn = v; }, Queue({89}), Queue({87})},
        {107, [](cModSxd& s, int16_t v) { s.SnapOn = v; }, "", Queue({90})},
        {134, [](cModSxd& s, int16_t v) { s.PlaneOn = v; }, Queue({136}), Queue({135})},
    };
    for (const Case& k : cases) {
        for (int16_t on : {1, 0}) {
            AidsControl f;
            // Every other switch gets the opposite value before the tested one is set, so a toggle
            // that read the wrong switch would queue the wrong action and fail.
            f.sxd.FastTextOn = f.sxd.OrthoOn = f.sxd.GridOn = f.sxd.SnapOn = f.sxd.PlaneOn = 1 - on;
            k.set(f.sxd, on);
            // Cleared so that what is found afterwards was put there by the handler alone.
            f.a.energbuf.clear();
            f.a.delcmnd = 0;
            EXPECT_EQ(f.Run(AidsGroup, k.action), StepEnd::End);
            EXPECT_EQ(f.a.energbuf, on ? k.queuedWhenOn : k.queuedWhenOff) << k.action << " " << on;
            EXPECT_EQ(f.a.delcmnd, 1) << k.action;
            EXPECT_TRUE(f.box.calls.empty()) << k.action;
        }
    }
    // SetSnap switches off at once; the property stays as it was.
    AidsControl f;
    f.sxd.SnapOn = 1;
    f.c.Prop().SnapStepX(1);
    f.c.Prop().SnapStepY(1);
    f.c.Prop().SnapOn(-1);
    f.Run(AidsGroup, 107);
    EXPECT_EQ(f.sxd.SnapOn, 0);
    EXPECT_EQ(f.c.Prop().SnapOn(), -1);
}

TEST(InterpAids, SetGridWithTheGridOffAsksTheSpacingFirst)
{
    AidsControl f;
    f.sxd.GridOn = 0;
    // A valid spacing of 1 by 1 is there, and SetGrid asks again all the same; Grid_On with such a
    // spacing would switch on at once.
    f.a.GridDX = f.a.GridDY = 1;
    f.StepWith({106});
    EXPECT_EQ(f.sxd.GridOn, 0);
    EXPECT_EQ(f.a.energbuf, Queue({87}));
    f.box.Ok({"4", "4"});
    f.Step();
    EXPECT_EQ(f.box.calls.size(), 1u);
    EXPECT_EQ(f.sxd.GridOn, 1);
    EXPECT_EQ(f.a.GridDX, 4.f);
}

TEST(InterpAids, DisplaySwitchesRedrawOnlyWhenTheyChange)
{
    // The pairs 137/138 and 140/141 set their switch to 1 and to 0. Each runs from both states,
    // and only a real change may raise drawchange; RefrTxtArc[0] follows for the Font0On pair
    // alone.
    const struct {
        int16_t action;
        bool font0;
        int16_t before;
        int16_t drawchange, refrTxtArc;
    } cases[] = {
        {137, true, 1, 0, 0}, {137, true, 0, 1, 1}, {138, true, 1, 1, 1}, {138, true, 0, 0, 0},
        {140, false, 1, 0, 0}, {140, false, 0, 1, 0}, {141, false, 1, 1, 0},
    };
    for (const auto& k : cases) {
        AidsControl f;
        cModSxd2& sxd2 = f.c.In().Store2();
        (k.font0 ? sxd2.Font0On : sxd2.fNoWidth) = k.before;
        f.sxd.drawchange = 0;
        f.sxd.RefrTxtArc[0] = 0;
        f.a.delcmnd = 0;
        f.Run(AidsGroup, k.action);
        // The expected state comes from the action's parity, which runs opposite ways in the two
        // pairs: 137 is odd and sets 1, while 140 is even and sets 1.
        EXPECT_EQ(k.font0 ? sxd2.Font0On : sxd2.fNoWidth, k.action % 2 == (k.font0 ? 1 : 0) ? 1 : 0) << k.action;
        EXPECT_EQ(f.sxd.drawchange, k.drawchange) << k.action << " from " << k.before;
        EXPECT_EQ(f.sxd.RefrTxtArc[0], k.refrTxtArc) << k.action << " from " << k.before;
        EXPECT_EQ(f.a.delcmnd, 1);
    }
}

TEST(InterpAids, PlaneLimitsPanAndDynamicZoom)
{
    AidsControl f;
    f.Run(AidsGroup, 135);
    EXPECT_EQ(f.sxd.PlaneOn, 1);
    f.Run(AidsGroup, 136);
    EXPECT_EQ(f.sxd.PlaneOn, 0);

    // New limits: All is queued away from the first view.
    f.box.Ok({"-1", "-2", "0", "30", "20", "0"});
    f.a.energbuf.clear();
    f.Run(AidsGroup, 109);
    EXPECT_EQ(f.sxd.wdminx, -1.f);
    EXPECT_EQ(f.sxd.wdmaxy, 20.f);
    EXPECT_EQ(f.sxd.ZoomStackIdx, 2);
    EXPECT_EQ(f.a.energbuf, Queue({3}));
    f.a.energbuf.clear();
    f.box.Esc();
    // The accepted dialog left the index at 2; back at 1, a cancelled one that still moved it
    // would show.
    f.sxd.ZoomStackIdx = 1;
    f.Run(AidsGroup, 109);
    EXPECT_EQ(f.sxd.ZoomStackIdx, 1);
    EXPECT_TRUE(f.a.energbuf.empty());

    // Pan and dynamic zoom through a whole step: the polling takes over.
    f.StepWith({209});
    EXPECT_TRUE(f.c.Dim().PanOn);
    // Pan is still on from the step before, so this also proves that dynamic zoom ends it.
    f.StepWith({210});
    EXPECT_FALSE(f.c.Dim().PanOn);
    EXPECT_TRUE(f.c.Dim().ZoomDynamicOn);
}

TEST(InterpAids, AResizeWhileZoomedInKeepsTheScaleAndTheTopLeftCorner)
{
    AidsControl f;
    cModSxd& s = f.sxd;
    s.zx1 = 2, s.zy1 = 3, s.zx2 = 6, s.zy2 = 6;
    s.ZoomRange(s.zx1, s.zy1, s.zx2, s.zy2);
    s.ZoomStackIdx = 2;
    // The corner and the scale are read after ZoomRange, so the comparison holds for whatever
    // window that call left in the store.
    const float x1 = s.zx1, y2 = s.zy2;
    const float perPixel = (s.zx2 - s.zx1) / static_cast<float>(s.scrwx);
    const int32_t oldWidth = s.scrwx;
    f.c.k.resize(520, 380);
    // The widget and the control's own scale sizes are both given the new size before action 200
    // runs.
    f.c.Nav().ScaleWidth(520);
    f.c.Nav().ScaleHeight(380);
    f.c.Dim().ZoomChange = false;
    f.Run(AidsGroup, 200);
    EXPECT_NE(s.scrwx, oldWidth);
    EXPECT_FLOAT_EQ(s.zx1, x1);
    EXPECT_FLOAT_EQ(s.zy2, y2);
    // The width in drawing units must grow or shrink with the pixels; the tolerance is a
    // thousandth of the old scale.
    EXPECT_NEAR((s.zx2 - s.zx1) / static_cast<float>(s.scrwx), perPixel, perPixel * 1e-3f);
    EXPECT_EQ(s.ZoomStackIdx, 2);
    EXPECT_EQ(s.drawchange, 1);
    EXPECT_EQ(f.a.Scrollchange, 1);
    EXPECT_EQ(f.a.delcmnd, 1);
    EXPECT_TRUE(f.c.Dim().ZoomChange);

    // At the first view the window becomes the limits again.
    s.ZoomStackIdx = 1;
    // The limits are a 25 by 25 square but the control is 520 by 380, so the x range is only
    // required to cover -5 to 20, not to equal it.
    s.wdminx = -5, s.wdminy = -5, s.wdmaxx = 20, s.wdmaxy = 20;
    f.Run(AidsGroup, 200);
    EXPECT_EQ(s.ZoomStackIdx, 1);
    EXPECT_LE(s.zx1, -5.f);
    EXPECT_GE(s.zx2, 20.f);
}
