// The mouse phase of a step: the end of a box drag (a zoom, a selection
// box, the plot clip window), the drag of zoom input, and a click that
// becomes a pick or a point; the string cancel and PolylineBackStep during
// vertex selection.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using BoxMouse = KeloActionSteps::MouseNext;

// A finished drag from (x1, y1) to (x2, y2) with its rubber box drawn,
// zoom input running and the mouse in the window.
void BoxEndsArm(InterpControl& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    KeloActionState& a = c.State();
    c.Steps();
    a.dragon = 0;
    a.dragoff = 1;
    a.BoxEnergty = 2;
    a.oldx1m = x1, a.oldy1m = y1, a.oldx2m = x2, a.oldy2m = y2;
    a.drgx1m = x1, a.drgy1m = y1, a.drgx2m = x2, a.drgy2m = y2;
    a.zoomon = 1;
    a.nowin = 1;
    a.CancelOn = 0;
    a.klikevent = 0;
    a.eventmouse = 0;
    a.delcmnd = 0;
    c.Store().drawchange = 0;
    c.Store().refreshz = 0;
    c.In().Store2().DragBoxCalls.clear();
}

// The world point of a pixel in the current view.
std::array<float, 2> BoxEndsWorld(InterpControl& c, int32_t x, int32_t y)
{
    int16_t xm = static_cast<int16_t>(x), ym = static_cast<int16_t>(y);
    float wx = 0, wy = 0, vav = 0;
    c.Store().SxdMouseXY(xm, ym, wx, wy, vav);
    return {wx, wy};
}

std::array<float, 4> BoxEndsWindow(InterpControl& c)
{
    return {c.Store().zx1, c.Store().zy1, c.Store().zx2, c.Store().zy2};
}

// The undo entries pushed since the ring was cleared, newest first.
std::vector<std::string> BoxEndsUndo(InterpControl& c)
{
    std::vector<std::string> out;
    for (int i = 0; i < 5; ++i) {
        int16_t op = 2;
        std::string entry;
        c.In().Store1().UndoBuffer(op, entry);
        if (entry.empty())
            break;
        out.push_back(entry);
    }
    return out;
}

} // namespace

TEST(InterpBoxEnds, AZoomBoxEitherWayGivesOneOrderedWindow)
{
    std::vector<std::array<float, 4>> windows;
    for (const std::array<int32_t, 4>& drag : {std::array<int32_t, 4>{300, 250, 50, 40},
                                               std::array<int32_t, 4>{50, 40, 300, 250}}) {
        InterpControl c;
        KeloActionState& a = c.State();
        cModSxd& sxd = c.Store();
        a.ZoomUndoOn = 1;
        c.In().Store1().ClearUndo();
        const std::array<float, 4> before = BoxEndsWindow(c);
        const std::array<float, 2> p1 = BoxEndsWorld(c, drag[0], drag[1]), p2 = BoxEndsWorld(c, drag[2], drag[3]);
        const int16_t idx = sxd.ZoomStackIdx;
        BoxEndsArm(c, drag[0], drag[1], drag[2], drag[3]);
        EXPECT_EQ(c.Steps().MousePhase(), BoxMouse::Nothing);

        const std::array<float, 4> ordered = {std::min(p1[0], p2[0]), std::min(p1[1], p2[1]), std::max(p1[0], p2[0]),
                                              std::max(p1[1], p2[1])};
        EXPECT_EQ(sxd.ZoomStackIdx, idx + 1);
        const std::array<float, 5>& top = sxd.ZoomStack[static_cast<size_t>(sxd.ZoomStackIdx)];
        EXPECT_EQ((std::array<float, 4>{top[1], top[2], top[3], top[4]}), BoxEndsWindow(c));
        EXPECT_NEAR(sxd.zx1, ordered[0], 1e-3);
        EXPECT_NEAR(sxd.zy1, ordered[1], 1e-3);
        EXPECT_EQ(sxd.drawchange, 1);
        EXPECT_EQ(sxd.refreshz, 2);
        EXPECT_EQ(a.zoomon, 0);
        EXPECT_EQ(a.delcmnd, 1);
        EXPECT_EQ(a.dragoff, 0);
        EXPECT_EQ(a.BoxEnergty, 0);
        for (int32_t v : {a.oldx1m, a.oldy1m, a.oldx2m, a.oldy2m})
            EXPECT_EQ(v, -1);
        // The rubber box erased with the corners it was drawn with.
        EXPECT_EQ(c.In().Store2().DragBoxCalls, (std::vector<std::array<int32_t, 4>>{drag}));
        // The undo entry keeps the window before the zoom.
        const LibMath::Settings& s = c.In().Parts().Conversion();
        EXPECT_EQ(BoxEndsUndo(c), (std::vector<std::string>{LibMath::IntToBin2(16) +
                                                            LibMath::PackSingles4(s, before[0], before[1],
                                                                                  before[2], before[3])}));
        windows.push_back(BoxEndsWindow(c));
    }
    EXPECT_EQ(windows[0], windows[1]);
}

TEST(InterpBoxEnds, TheBoxByItsUse)
{
    enum class Use { Zoom, NoUndo, Select, Plot, Thin, Outside, Cancelled, Dynamic };
    struct Case {
        Use use;
        std::array<int32_t, 4> drag;
        bool zoomed, pushed, undo;
        bool noZoomMessage;
    };
    for (const Case& k : std::vector<Case>{{Use::NoUndo, {50, 40, 300, 250}, true, true, false, false},
                                           {Use::Select, {50, 40, 300, 250}, false, false, false, false},
                                           {Use::Plot, {300, 250, 50, 40}, false, false, false, false},
                                           {Use::Thin, {50, 40, 300, 40}, false, false, false, true},
                                           {Use::Outside, {50, 40, 300, 250}, false, false, false, false},
                                           {Use::Cancelled, {50, 40, 300, 250}, false, false, false, false},
                                           {Use::Dynamic, {50, 40, 300, 250}, true, false, true, false}}) {
        const int use = static_cast<int>(k.use);
        InterpControl c;
        KeloActionState& a = c.State();
        cModSxd& sxd = c.Store();
        a.OldComH.clear();
        a.ZoomUndoOn = k.use == Use::NoUndo ? 0 : 1;
        c.In().Store1().ClearUndo();
        const std::array<float, 4> before = BoxEndsWindow(c);
        const std::array<float, 2> p1 = BoxEndsWorld(c, k.drag[0], k.drag[1]);
        const std::array<float, 2> p2 = BoxEndsWorld(c, k.drag[2], k.drag[3]);
        const int16_t idx = sxd.ZoomStackIdx;
        BoxEndsArm(c, k.drag[0], k.drag[1], k.drag[2], k.drag[3]);
        if (k.use == Use::Outside)
            a.drgx2m = sxd.xmaxv + 1; // one pixel right of the view
        sxd.selecton = k.use == Use::Select ? 3 : 0;
        a.PlotPending = k.use == Use::Plot ? 1 : 0;
        a.lPlot = 0;
        a.CancelOn = k.use == Use::Cancelled ? 1 : 0;
        c.Dim().ZoomDynamicOn = k.use == Use::Dynamic;
        c.Dim().ZoomChange = false;
        const BoxMouse next = c.Steps().MousePhase();

        EXPECT_EQ(BoxEndsWindow(c) != before, k.zoomed) << use;
        EXPECT_EQ(sxd.ZoomStackIdx, k.pushed ? idx + 1 : idx) << use;
        // A pushed window is reported to the container by the next pump.
        EXPECT_EQ(c.Dim().ZoomChange, k.pushed) << use;
        EXPECT_EQ(BoxEndsUndo(c).size(), k.undo ? 1u : 0u) << use;
        EXPECT_EQ(a.OldComH.rfind("Message:no more zoom ...", 0) == 0, k.noZoomMessage) << use;
        EXPECT_EQ(a.zoomon, k.use == Use::Cancelled ? 1 : 0) << use;
        EXPECT_EQ(a.oldx1m, -1) << use;
        const float lx = std::min(p1[0], p2[0]), ly = std::min(p1[1], p2[1]);
        const float hx = std::max(p1[0], p2[0]), hy = std::max(p1[1], p2[1]);
        if (k.use == Use::Select) {
            EXPECT_EQ(next, BoxMouse::Pick);
            EXPECT_EQ((std::array<float, 4>{sxd.selx1m, sxd.sely1m, sxd.selx2m, sxd.sely2m}),
                      (std::array<float, 4>{lx, ly, hx, hy}));
            EXPECT_EQ(sxd.selectoff, 1);
        } else {
            EXPECT_EQ(next, BoxMouse::Nothing) << use;
        }
        if (k.use == Use::Plot) {
            EXPECT_EQ(a.lPlot, 1);
            EXPECT_EQ(c.In().Commands().PlotClip, (cModKelo::PlotClipWindow{1, lx, ly, hx, hy}));
            EXPECT_EQ(sxd.drawchange, 1);
        }
    }
}

TEST(InterpBoxEnds, ZoomInputStartsFollowsAndEndsItsDrag)
{
    InterpControl c;
    KeloActionState& a = c.State();
    c.Steps().StandInCalls.clear();
    c.In().Store2().DragEndCalls.clear();
    a.dragon = a.dragoff = 0;
    a.zoomon = 1;
    a.klikevent = 1;
    a.klikx = 40, a.kliky = 50;
    c.Steps().MousePhase();
    EXPECT_EQ(c.Steps().Members(), std::vector<std::string>{"DragStart"});
    EXPECT_EQ(a.klikevent, 0);
    // The drag began at the click.
    EXPECT_EQ(a.dragon, 1);
    EXPECT_EQ(a.drgx1m, 40);
    EXPECT_EQ(a.drgy1m, 50);

    // The next step moves the rubber box; the second corner follows the
    // last click.
    a.klikx = 120, a.kliky = 130;
    c.Steps().MousePhase();
    EXPECT_EQ(a.drgx2m, 120);
    EXPECT_EQ(a.drgy2m, 130);

    a.klikevent = 1;
    c.Steps().MousePhase();
    EXPECT_EQ(c.Steps().Members(), (std::vector<std::string>{"DragStart", "NearDragOn1", "NearDragOn1"}));
    EXPECT_EQ(c.In().Store2().DragEndCalls, (std::vector<cModSxd2::DragEndCall>{{1, 0, 120, 130}}));
    // A real box: the drag has ended and waits for its result.
    EXPECT_EQ(a.dragon, 0);
    EXPECT_EQ(a.dragoff, 1);
}

TEST(InterpBoxEnds, AClickBecomesAPickOrAPoint)
{
    InterpControl c;
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    c.Dim().KlMouseX = 150, c.Dim().KlMouseY = 160;
    const auto arm = [&](int16_t event, int16_t selecton, int16_t lineon) {
        c.Steps().PointCalls.clear();
        a.dragon = a.dragoff = a.zoomon = 0;
        a.eventmouse = event;
        a.nowin = 1;
        sxd.selecton = selecton;
        sxd.lineon = lineon;
        sxd.selectoff = 0;
        a.lineoff = 0;
        a.klikx = a.kliky = -1;
    };

    // Event 5 during both a selection and point input: a pick.
    arm(5, 2, 1);
    EXPECT_EQ(c.Steps().MousePhase(), BoxMouse::Pick);
    EXPECT_EQ(sxd.selectoff, 1);
    EXPECT_EQ(a.lineoff, 0);

    // Event 4 with nothing running: only the click's position.
    arm(4, 0, 0);
    EXPECT_EQ(c.Steps().MousePhase(), BoxMouse::Nothing);
    EXPECT_EQ(a.klikx, 150);
    EXPECT_EQ(a.kliky, 160);
    EXPECT_EQ(sxd.selectoff, 0);
    EXPECT_EQ(a.lineoff, 0);

    // A point: ortho on a second point unless free point selection runs,
    // the automatic snap unless a snap mode is in force.
    const std::array<float, 2> world = BoxEndsWorld(c, 70, 80);
    struct Case {
        int16_t firstsec, OsnapOn;
        bool free;
        std::vector<std::string> asked;
    };
    for (const Case& k : std::vector<Case>{{1, 0, false, {"OrthoSecondPoint", "AutoOsnapApply"}},
                                           {1, 8, false, {"OrthoSecondPoint"}},
                                           {0, 0, false, {"AutoOsnapApply"}},
                                           {1, 0, true, {"AutoOsnapApply"}}}) {
        arm(5, 0, 2);
        a.klikx = 70, a.kliky = 80;
        sxd.firstsec = k.firstsec;
        a.OsnapOn = k.OsnapOn;
        c.Dim().SelectPoints = c.Dim().SelectPointsFree = k.free;
        EXPECT_EQ(c.Steps().MousePhase(), BoxMouse::Point);
        EXPECT_EQ(a.NewX, world[0]);
        EXPECT_EQ(a.NewY, world[1]);
        std::vector<KeloActionInterpreter::PointCall> asked;
        for (const std::string& m : k.asked)
            asked.push_back({m, world[0], world[1]});
        EXPECT_EQ(c.Steps().PointCalls, asked) << k.firstsec << k.OsnapOn << k.free;
    }
    c.Dim().SelectPoints = c.Dim().SelectPointsFree = false;

    // A point given with no click position: nothing, lineoff taken back.
    arm(5, 0, 2);
    EXPECT_EQ(c.Steps().MousePhase(), BoxMouse::Nothing);
    EXPECT_EQ(a.lineoff, 0);
    EXPECT_TRUE(c.Steps().PointCalls.empty());
}

// The polling step snaps the pointer and hands on its pixel; the point a
// click gives is the grid point itself, not the world point of that pixel
// (which lies up to half a pixel off the grid).
TEST(InterpBoxEnds, AClickedPointLiesOnTheSnapGrid)
{
    InterpControl c;
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    const std::array<float, 2> world = BoxEndsWorld(c, 71, 83);
    float gx = world[0], gy = world[1];
    ASSERT_TRUE(prgSxd4::RoundToStep(gx, gy, 0.4f, 0.4f));
    struct Case {
        int16_t snapOn;
        bool freePoints;
        std::array<float, 2> point;
    };
    for (const Case& k : std::vector<Case>{{1, false, {gx, gy}}, {0, false, world}, {1, true, world}}) {
        c.Prop().SnapOn(k.snapOn != 0 ? -1 : 0);
        c.Prop().SnapStepX(0.4f);
        c.Prop().SnapStepY(0.4f);
        sxd.SnapOn = k.snapOn;
        a.GridMdx = a.GridMdy = 0.4f;
        c.Dim().SelectPoints = c.Dim().SelectPointsFree = k.freePoints;
        c.Steps().PointCalls.clear();
        a.dragon = a.dragoff = a.zoomon = 0;
        a.eventmouse = 5;
        a.nowin = 1;
        sxd.selecton = 0, sxd.lineon = 1, sxd.selectoff = 0, sxd.firstsec = 0;
        a.lineoff = 0;
        a.OsnapOn = 8;
        a.klikx = 71, a.kliky = 83;
        EXPECT_EQ(c.Steps().MousePhase(), BoxMouse::Point);
        EXPECT_EQ(a.NewX, k.point[0]) << k.snapOn << k.freePoints;
        EXPECT_EQ(a.NewY, k.point[1]) << k.snapOn << k.freePoints;
        EXPECT_EQ(sxd.SnapOn, k.snapOn);
    }
    c.Dim().SelectPoints = c.Dim().SelectPointsFree = false;
}

TEST(InterpBoxEnds, CancelDropsTheSelectionAndCancelKeepSelectKeepsIt)
{
    InterpControl c;
    for (const auto& [action, kept] : std::vector<std::pair<int16_t, bool>>{{1, false}, {208, true}}) {
        c.Store().SelectStr = "abc";
        c.State().CmdArmed = 1;
        c.Steps().redrawDrawchange.clear();
        c.State().energbuf = Queue({action});
        c.Step();
        EXPECT_EQ(c.Store().SelectStr, kept ? "abc" : "") << action;
        EXPECT_EQ(c.State().CmdArmed, kept ? 1 : 0) << action;
        // A dropped selection is redrawn away in the same step.
        EXPECT_EQ(c.Steps().redrawDrawchange, kept ? std::vector<int16_t>{} : std::vector<int16_t>{3}) << action;
        EXPECT_EQ(c.State().KeepSelect, 0) << action;
    }
}

TEST(InterpBoxEnds, PolylineBackStepDuringVertexSelectionDropsTheLastVertex)
{
    InterpControl c;
    c.Steps().StandInCalls.clear();
    c.State().polyStr.clear();
    c.State().polyLnOn = 1;
    c.Store().VertexSel = "vertices";
    c.State().SelectV = 1;
    c.State().energbuf = Queue({522});
    c.Step();
    EXPECT_EQ(c.Steps().Members(), (std::vector<std::string>{"ShowVertices", "UndoLastVertexSel"}));
    EXPECT_EQ(c.State().polyStr, "");
}

TEST(InterpBoxEnds, AStepRunsThePickOrThePointOfAClick)
{
    InterpControl c;
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    struct Case {
        int16_t selecton, lineon, selectoff, lineoff;
        std::vector<std::string> members;
    };
    // A click the polling step took: a pick while a selection runs, even
    // with point input running too, else a point.
    for (const Case& k : std::vector<Case>{{2, 1, 1, 0, {"PickProcessing"}}, {0, 2, 0, 1, {"PointStep"}}}) {
        c.Steps().StandInCalls.clear();
        a.dragon = a.dragoff = a.zoomon = 0;
        sxd.selecton = k.selecton;
        sxd.lineon = k.lineon;
        sxd.selectoff = k.selectoff;
        a.lineoff = k.lineoff;
        a.klikx = 70, a.kliky = 80;
        a.OsnapOn = 8;
        sxd.drawchange = 0;
        c.Step();
        EXPECT_EQ(c.Steps().Members(), k.members) << k.selecton;
        EXPECT_EQ(a.lineoff, 0) << k.selecton;
        if (k.lineon == 2) {
            EXPECT_EQ(a.OsnapOn, 0);
        }
    }
}
