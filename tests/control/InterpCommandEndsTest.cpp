// The command support's part of the ends of a command: the click, the
// zoom and extend/trim messages, the plot clip window and the flags a
// redraw clears.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/common/cDirect.h"
#include "control/shell/KeloShell.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "platform/runtime/Runtime.h"

#include "control/common/LibFileIO.h"
#include "control/common/cModEvents.h"

#include <gtest/gtest.h>

#include <fstream>

// Event 4 writes the click position and leaves lineoff at 0; event 5 leaves the position alone and
// can raise lineoff when lineon is 1. Under either event a selecton of 2 raises selectoff instead,
// as the second and fourth rows show.
TEST(InterpCommandEnds, AClickSetsThePositionAndTheFlag)
{
    // The first three values go into NearKlik; klikx, selectoff and lineoff are what must come out
    // of it.
    struct Case {
        int16_t eventmouse, selecton, lineon;
        int32_t klikx;
        int16_t selectoff, lineoff;
    };
    for (const Case& k : std::vector<Case>{{4, 0, 0, 30, 0, 0},
                                           {4, 2, 1, 30, 1, 0},
                                           {5, 0, 1, -1, 0, 1},
                                           {5, 2, 0, -1, 1, 0}}) {
        int16_t eventmouse = k.eventmouse, selecton = k.selecton, lineon = k.lineon, selectoff = 0, lineoff = 0;
        // The position starts at -1, so a call that does not write it can be told from one that
        // stores the given 30, 40.
        int32_t klikx = -1, kliky = -1;
        cModKelo::NearKlik(eventmouse, klikx, kliky, 30, 40, selecton, selectoff, lineon, lineoff);
        EXPECT_EQ(klikx, k.klikx) << k.eventmouse;
        // kliky has no column of its own: it must move together with klikx, to 40 when klikx
        // becomes 30, and stay at -1 otherwise.
        EXPECT_EQ(kliky, k.klikx == -1 ? -1 : 40) << k.eventmouse;
        EXPECT_EQ(selectoff, k.selectoff) << k.eventmouse << k.selecton;
        EXPECT_EQ(lineoff, k.lineoff) << k.eventmouse << k.lineon;
    }
}

TEST(InterpCommandEnds, MessagesAndThePlotWindow)
{
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    // The status line is held padded with blanks, so they are cut off before comparing. On a line
    // of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, which yields an empty text
    // rather than an exception.
    const auto line = [&] { return c.State().OldComH.substr(0, c.State().OldComH.find_last_not_of(' ') + 1); };
    kelo.NoZoomMsg();
    EXPECT_EQ(line(), "Message:no more zoom ...");
    kelo.NoExtendTrimMsg(1);
    EXPECT_EQ(line(), "Message:No Extend ...");
    kelo.NoExtendTrimMsg(2);
    EXPECT_EQ(line(), "Message:No Trim ...");

    // The corners are given the wrong way round on purpose: (700, 500)-(100, 100) has to be stored
    // with the smaller x and y first, as 100, 100, 700, 500.
    kelo.SetPlotClip(1, 700, 500, 100, 100);
    EXPECT_EQ(kelo.PlotClip, (cModKelo::PlotClipWindow{1, 100, 100, 700, 500}));
    // Switching the window off still stores the corners that came with it; the earlier window is
    // not kept.
    kelo.SetPlotClip(0, 1, 2, 3, 4);
    EXPECT_EQ(kelo.PlotClip, (cModKelo::PlotClipWindow{0, 1, 2, 3, 4}));
}

TEST(InterpCommandEnds, CancelAfterShowClearsTheCommandFlags)
{
    int16_t f[13];
    // The flags start at 7, which is neither of the expected results, so a flag that
    // CancelAfterShow leaves unwritten fails the checks below.
    for (int16_t& v : f)
        v = 7;
    cModSxd1::CancelAfterShow(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12]);
    // The second flag is the exception: it is raised to 1 while the other twelve go to 0. The
    // arguments go by position, so a change in their order shows up here.
    EXPECT_EQ(f[1], 1); // delcmnd
    for (int i : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        EXPECT_EQ(f[i], 0) << i;
}

// PolylineBackStep cuts the last 24 bytes off polyStr, counts LineCnt down by one and puts the
// start of the removed segment into FirstX and FirstY. It does so only while polyLnOn is set and
// at least one whole segment is there.
TEST(InterpCommandEnds, PolylineBackStepTakesTheLastSegmentOff)
{
    InterpControl c;
    KeloActionState& a = c.State();
    // Packing and unpacking of singles needs the conversion settings of this control, so the
    // expected bytes are built with the same settings the store works with.
    const LibMath::Settings& s = c.In().Parts().Conversion();
    // (0,0)-(1,0), (1,0)-(1,1), (1,1)-(2,1): four points given.
    const std::string segments = LibMath::PackSingles4(s, 0, 0, 0, 1) + LibMath::PackSingles2(s, 0, 0) +
                                 LibMath::PackSingles4(s, 1, 0, 0, 1) + LibMath::PackSingles2(s, 1, 0) +
                                 LibMath::PackSingles4(s, 1, 1, 0, 2) + LibMath::PackSingles2(s, 1, 0);
    // A segment is six singles of 4 bytes: x, y, z of its start, then x, y, z of its end. That
    // makes 24 bytes each and 72 for three; the sizes and cuts in the table below rest on this.
    ASSERT_EQ(segments.size(), 72u);
    struct Case {
        std::string polyStr;
        int16_t polyLnOn, LineCnt;
        size_t left;
        int16_t cntAfter;
        float firstX, firstY;
    };
    // With three segments, the one from (1,1) to (2,1) goes: 72 - 24 = 48 bytes, the count falls
    // from 4 to 3 and the first point becomes (1,1). 23 bytes are less than a segment and polyLnOn
    // 0 means no polyline, so both rows stay as they were. A lone segment leaves an empty string,
    // count 1 and its own start (0,0).
    for (const Case& k : std::vector<Case>{{segments, 1, 4, 48, 3, 1, 1},
                                           {segments.substr(0, 23), 1, 4, 23, 4, 9, 9},
                                           {segments, 0, 4, 72, 4, 9, 9},
                                           {segments.substr(0, 24), 1, 2, 0, 1, 0, 0}}) {
        a.polyStr = k.polyStr;
        a.polyLnOn = k.polyLnOn;
        a.LineCnt = k.LineCnt;
        // 9 occurs in none of the segments, so it shows that a refused back step left the first
        // point alone.
        a.FirstX = a.FirstY = 9;
        c.Store().PolylineBackStep();
        EXPECT_EQ(a.polyStr.size(), k.left) << k.polyStr.size();
        EXPECT_EQ(a.polyStr, k.polyStr.substr(0, k.left));
        EXPECT_EQ(a.LineCnt, k.cntAfter);
        EXPECT_EQ(a.FirstX, k.firstX);
        EXPECT_EQ(a.FirstY, k.firstY);
    }
    // At the lowest count: the overflow error, and the polyline as it was.
    a.polyStr = segments;
    a.polyLnOn = 1;
    // -32768 is the smallest 16-bit value, so counting down once more cannot be represented and
    // has to raise an error instead of wrapping to 32767.
    a.LineCnt = -32768;
    try {
        c.Store().PolylineBackStep();
        // Without this line a call that returns normally would slip past the check, as the catch
        // block would never run.
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 6);
    }
    // The error must not leave half a step behind: neither the segment string nor the count may
    // have changed when it reaches the caller.
    EXPECT_EQ(a.polyStr, segments);
    EXPECT_EQ(a.LineCnt, -32768);
}

// A back step inside a polyline drawn with an arc: the next point goes on
// from where what is left of the polyline ends, whichever way the removed
// segment was stored (the arc's pieces run from their far end back).
TEST(InterpCommandEnds, PolylineBackStepAfterAnArcGoesOnFromWhereThePolylineEnds)
{
    struct Case {
        const char* what;
        int16_t arc;       // 0: none; 43 through a point, 218 around a centre
        float thirdX, thirdY;
        int backSteps;
    };
    // In the arc rows the curve runs from (5,1) to (9,1). With (7,-1) as the third point it is a
    // half circle of radius 2 around (7,1); (7,3) is equally far from both ends, as a centre has
    // to be. The last row goes back twice, so that more than one piece of the arc is taken off.
    for (const Case& k : std::vector<Case>{{"straight", 0, 0, 0, 1},
                                           {"arc through a point", 43, 7, -1, 1},
                                           {"arc around a centre", 218, 7, 3, 1},
                                           {"arc around a centre, two back", 218, 7, 3, 2}}) {
        // Each case gets a fresh control, so no polyline, count or first point is carried over
        // from the case before.
        InterpControl c;
        KeloActionState& a = c.State();
        float x1 = 0, y1 = 0, x2 = 100, y2 = 75;
        c.k.Shell().SetBoundsZoom(x1, y1, x2, y2);
        const auto run = [&](int16_t command) { c.RunCommand(command); };
        const auto point = [&](float x, float y) { c.ProgramPoint(x, y, false); };
        run(6);
        point(1, 1);
        point(5, 1);
        if (k.arc != 0) {
            run(k.arc);
            point(9, 1);
            point(k.thirdX, k.thirdY);
        } else {
            point(9, 1);
        }
        // Two segments are the least that leave something to go on from after one back step. The
        // straight row has exactly two: (1,1)-(5,1) and (5,1)-(9,1).
        ASSERT_GE(a.polyStr.size(), 48u) << k.what;
        for (int i = 0; i < k.backSteps; ++i)
            run(522);
        point(9, 9);
        // The new segment starts at an end of the segment before it.
        const LibMath::Settings& s = c.In().Parts().Conversion();
        // Reads one single of a segment by its place: values 0 to 2 are the start, 3 to 5 the end.
        // Value 3 of segment 1, its end x, lies at byte 1 * 24 + 3 * 4 = 36.
        const auto at = [&](size_t segment, size_t value) {
            return LibMath::Bin4ToSingle(s, std::string_view(a.polyStr).substr(segment * 24 + value * 4, 4));
        };
        const size_t n = a.polyStr.size() / 24;
        // The checks below read segment n - 2, and with fewer than two segments that unsigned
        // subtraction would wrap, so the test stops here instead.
        ASSERT_GE(n, 2u) << k.what;
        const float sx = at(n - 1, 0), sy = at(n - 1, 1);
        EXPECT_EQ(at(n - 1, 3), 9.f) << k.what;
        EXPECT_EQ(at(n - 1, 4), 9.f) << k.what;
        // Either end of the neighbour counts as joined, because a piece of an arc may be stored
        // from its far end back. In the straight row the neighbour is (1,1)-(5,1) and the join is
        // at its second end, (5,1). The comparison is exact, so a start that is merely close
        // fails.
        const bool joinsFirst = sx == at(n - 2, 0) && sy == at(n - 2, 1);
        const bool joinsSecond = sx == at(n - 2, 3) && sy == at(n - 2, 4);
        EXPECT_TRUE(joinsFirst || joinsSecond) << k.what << ": starts at (" << sx << ", " << sy << ")";
        // (9,1) is the point the polyline had reached before going back. A new segment starting
        // there would mean that the bytes were removed but the point to go on from was not.
        EXPECT_FALSE(sx == 9.f && sy == 1.f) << k.what;
        run(1);
    }
}

// A polyline that fills up goes on in a new one from the point it had
// reached: the segment given last is the new one's first (after an arc too
// big for the record it starts at the arc's end), no point is lost, a back
// step takes that segment off again, and each polyline is one undo step.
TEST(InterpCommandEnds, AFullPolylineGoesOnInANewOneFromThePointItReached)
{
    enum How { Segment, SegmentBack, Arc };
    for (const How how : {Segment, SegmentBack, Arc}) {
        SCOPED_TRACE(how == Arc ? "an arc too big" : how == Segment ? "401 segments" : "401 segments, back step");
        InterpControl c;
        KeloActionState& a = c.State();
        float x1 = 0, y1 = 0, x2 = 100, y2 = 75;
        c.k.Shell().SetBoundsZoom(x1, y1, x2, y2);
        // The undo steps are counted at the end of the test, so the list has to be empty before
        // the polyline is begun.
        c.In().Store1().ClearUndo();
        const auto run = [&](int16_t command) { c.RunCommand(command); };
        const auto point = [&](float x, float y) { c.ProgramPoint(x, y, true); };
        const LibMath::Settings& s = c.In().Parts().Conversion();
        const auto at = [&](size_t segment, size_t value) {
            return LibMath::Bin4ToSingle(s, std::string_view(a.polyStr).substr(segment * 24 + value * 4, 4));
        };
        run(6);
        float fromX = 0, fromY = 0; // where the next segment has to start
        if (how != Arc) {
            // The points zigzag between y = 0 and y = 2 in steps of 0.2 along x, so neighbours
            // differ in both coordinates. The two that matter are point 400 at (80, 0) and point
            // 401 at (80.2, 2), both inside the bounds set above.
            const auto px = [](int i) { return static_cast<float>(i) / 5; };
            const auto py = [](int i) { return static_cast<float>(i % 2) * 2; };
            for (int i = 0; i <= 400; ++i)
                point(px(i), py(i));
            // 401 points give 400 segments, 9600 bytes, and these still fit into one polyline. The
            // next point is the one that makes it go over.
            ASSERT_EQ(a.polyStr.size(), 400u * 24);
            point(px(401), py(401));
            // The segment that did not fit is the new polyline's first.
            ASSERT_EQ(a.polyStr.size(), 24u);
            EXPECT_EQ(at(0, 0), px(400));
            EXPECT_EQ(at(0, 1), py(400));
            EXPECT_EQ(at(0, 3), px(401));
            EXPECT_EQ(at(0, 4), py(401));
            fromX = px(401), fromY = py(401);
            // The full polyline is written; the segment carried over stands
            // as the temporary record of the new one until it is finished.
            EXPECT_EQ(LiveRecords(c.Store()).size(), 2u);
            // The back step takes off the carried segment, and its temporary record goes with it.
            // The written polyline stays untouched, so the next segment has to start at point 400
            // again, (80, 0).
            if (how == SegmentBack) {
                run(522);
                EXPECT_TRUE(a.polyStr.empty());
                EXPECT_EQ(LiveRecords(c.Store()).size(), 1u);
                fromX = px(400), fromY = py(400);
            }
        } else {
            point(1, 1);
            point(5, 1);
            run(43);
            // This has to be set after the arc command is started and before its last point, which
            // is when the pieces are made.
            a.ArcPoints = 4000; // far more pieces than a record holds
            point(45, 1);
            // The arc is the half circle of radius 20 around (25,1), from (5,1) over (25,21) to
            // (45,1). The end is given before the point in between, which is why the next segment
            // is expected to start at (45,1) and not at the point given last.
            point(25, 21);
            fromX = 45, fromY = 1;
            EXPECT_EQ(LiveRecords(c.Store()).size(), 1u) << "the full polyline is written";
        }
        // All three ways have to arrive at the same state: the polyline command still on and
        // waiting for a next point, not for a first one.
        EXPECT_EQ(a.polyLnOn, 1);
        EXPECT_EQ(c.Store().firstsec, 1) << "the next point goes on from the last one";
        point(50, 60);
        // The new segment is looked up from the end, since the number before it differs: in the
        // first case the carried segment still stands in front of it, after the back step it does
        // not.
        const size_t n = a.polyStr.size() / 24;
        ASSERT_GE(n, 1u);
        EXPECT_EQ(at(n - 1, 0), fromX);
        EXPECT_EQ(at(n - 1, 1), fromY);
        EXPECT_EQ(at(n - 1, 3), 50.f);
        EXPECT_EQ(at(n - 1, 4), 60.f);
        // Ending the command writes the new polyline, so there are two records however the
        // overflow came about.
        run(1);
        EXPECT_EQ(LiveRecords(c.Store()).size(), 2u);
        run(24);
        EXPECT_EQ(LiveRecords(c.Store()).size(), 1u) << "the new polyline is taken back first";
        run(24);
        EXPECT_TRUE(LiveRecords(c.Store()).empty());
    }
}

// The cancel needs four things at once: lineon 2, firstsec 0, CmdArmed 1 and SelectV 0. The first
// two rows meet them with different kinds of selection; each of the other four breaks one
// condition and must leave the running command and selecton alone. The zoom itself starts in every
// row.
TEST(InterpCommandEnds, ZoomCancelsACommandWaitingForItsBasePoint)
{
    InterpControl c;
    KeloActionState& a = c.State();
    struct Case {
        int16_t lineon, firstsec, cmdArmed, selectV, selecton;
        bool cancelled;
        int16_t selectonAfter;
    };
    // The cancel itself ends a pick selection too.
    for (const Case& k : std::vector<Case>{{2, 0, 1, 0, 3, true, 0},
                                           {2, 0, 1, 0, 2, true, 0},
                                           {2, 1, 1, 0, 3, false, 0},
                                           {0, 0, 1, 0, 1, false, 1},
                                           {2, 0, 0, 0, 1, false, 1},
                                           {2, 0, 1, 1, 1, false, 1}}) {
        c.Steps().StandInCalls.clear();
        c.Store().lineon = k.lineon;
        c.Store().firstsec = k.firstsec;
        a.CmdArmed = k.cmdArmed;
        a.SelectV = k.selectV;
        c.Store().selecton = k.selecton;
        // The loop uses one control throughout, so the values the zoom sets are cleared first;
        // otherwise the second row would pass on what the first one left.
        a.zoomon = a.Scrollchange = a.BoxEnergty = 0;
        c.Dim().PanOn = true;
        a.energbuf = Queue({2});
        c.Step();
        const std::vector<std::string> members = c.Steps().Members();
        // Looking at the front of the list checks the order as well: the waiting command has to be
        // cancelled before anything else of the zoom step runs.
        EXPECT_EQ(!members.empty() && members.front() == "RunningCommandCancel", k.cancelled) << k.lineon;
        EXPECT_EQ(a.zoomon, 1);
        EXPECT_EQ(a.Scrollchange, 1);
        EXPECT_EQ(a.BoxEnergty, 2);
        EXPECT_EQ(c.Store().selecton, k.selectonAfter);
        // The command remembered as the last one is the zoom, also in the rows where a cancel ran
        // in between.
        EXPECT_EQ(a.oldenergty, 2);
    }
}

TEST(InterpCommandEnds, RunningCommandCancelEndsAPlot)
{
    InterpControl c;
    const std::string tpl = c.Dim().sKeloFile + ".TPL";
    // The stream is a temporary, so the file is written and closed at the end of this statement.
    // An open file could keep the cancel from deleting it.
    std::ofstream(tpl) << "plot";
    c.State().PlotOn = 1;
    // Filter, pan and dynamic zoom are switched on beforehand so that their being off afterwards
    // is the work of the cancel and not their start value.
    c.Dim().SelectFilter = 3;
    c.Dim().PanOn = c.Dim().ZoomDynamicOn = true;
    c.Steps().RunningCommandCancel();
    EXPECT_FALSE(LibFileIO::FileExists(tpl));
    EXPECT_EQ(c.State().PlotOn, 0);
    EXPECT_EQ(c.Dim().SelectFilter, 0);
    EXPECT_FALSE(c.Dim().PanOn);
    EXPECT_FALSE(c.Dim().ZoomDynamicOn);
}

// EndPointStep takes NoCross as a request for one step: at 1 it draws no crosshair and sets the
// flag back to 0, so the following step draws again. Writing to the hDC is switched off either
// way.
TEST(InterpCommandEnds, TheEndOfThePointStepBringsTheCrosshairBack)
{
    InterpControl c;
    KeloActionState& a = c.State();
    c.Dim().KlMouseX = 31, c.Dim().KlMouseY = 32;
    a.stauroson = 1;
    c.Store().selecton = 2;
    for (int16_t noCross : {1, 0}) {
        c.Store().CrossHairCalls.clear();
        c.Dim().WriteTohDC = true;
        a.NoCross = noCross;
        c.Store().EndPointStep();
        EXPECT_FALSE(c.Dim().WriteTohDC);
        EXPECT_EQ(a.NoCross, 0);
        if (noCross == 1) {
            EXPECT_TRUE(c.Store().CrossHairCalls.empty());
        } else {
            // The recorded call holds the engine mouse (31, 32), then stauroson 1 and selecton 2.
            // The four values differ, so exchanged arguments would be noticed.
            EXPECT_EQ(c.Store().CrossHairCalls, (std::vector<std::array<int32_t, 4>>{{31, 32, 1, 2}}));
        }
    }
}

namespace {

// Counts the repaints the control asks its host for, so that a missing one and a doubled one both
// show.
struct EndsRepaints : cModEvents::Events {
    int repaints = 0;
    void RePaint() override { ++repaints; }
};

} // namespace

TEST(InterpCommandEnds, CancelAndCancelKeepingTheSelection)
{
    InterpControl c;
    KeloActionState& a = c.State();
    struct Case {
        int16_t action;
        std::vector<std::string> members;
    };
    // The two cancels differ in their first step, StringCancel against VertexCancel, and share the
    // second.
    for (const Case& k : std::vector<Case>{{1, {"StringCancel", "RunningCommandCancel"}},
                                           {208, {"VertexCancel", "RunningCommandCancel"}}}) {
        c.Steps().StandInCalls.clear();
        a.energbuf = Queue({k.action});
        c.Step();
        EXPECT_EQ(c.Steps().Members(), k.members) << k.action;
        EXPECT_EQ(c.Steps().StandInCalls.back().energty, 1) << k.action; // 208 runs as Cancel
        // KeepSelect has to be down again after 208 too, or a later plain cancel would find it
        // still raised.
        EXPECT_EQ(a.KeepSelect, 0);
    }

    // During a drag: the drag ends at the engine mouse.
    c.In().Store2().DragEndCalls.clear();
    // The drag is set up by its flag alone. The recorded end must carry the engine mouse (44, 55)
    // in its last two values.
    a.dragon = 1;
    c.Dim().KlMouseX = 44, c.Dim().KlMouseY = 55;
    a.energbuf = Queue({1});
    c.Step();
    EXPECT_EQ(c.In().Store2().DragEndCalls, (std::vector<cModSxd2::DragEndCall>{{1, 0, 44, 55}}));
    // The flag is cleared by hand so that the plot step below does not start as another drag.
    a.dragon = 0;

    // A plot without a window box: the host repaints once.
    EndsRepaints listener;
    c.In().Events().SetListener(&listener);
    a.BoxEnergty = 0;
    a.PlotOn = 1;
    a.energbuf = Queue({1});
    c.Step();
    // The listener is a local declared after the control and is destroyed before it, so the
    // control must let go of it while it still exists.
    c.In().Events().SetListener(nullptr);
    EXPECT_EQ(listener.repaints, 1);
    EXPECT_EQ(a.PlotOn, 0); // the running-command cancel ended the plot
}

// The box of the drag is handled and the drag ended before command 5 runs. The old corners, the
// drag corners, the old mouse and the engine mouse all get different numbers, so each recorded
// call shows which of them it was given.
TEST(InterpCommandEnds, ACommandDuringABoxDragEndsItFirst)
{
    InterpControl c;
    KeloActionState& a = c.State();
    cModSxd2& sxd2 = c.In().Store2();
    sxd2.DragBoxCalls.clear();
    sxd2.DragEndCalls.clear();
    c.Steps();
    c.Store().CrossHairCalls.clear();
    a.BoxEnergty = 2;
    a.dragon = 1;
    a.dragoff = 0;
    a.oldx1m = 10, a.oldy1m = 20, a.oldx2m = 30, a.oldy2m = 40;
    a.drgx1m = 1, a.drgy1m = 2, a.drgx2m = 3, a.drgy2m = 4;
    a.oldxm = 7, a.oldym = 8;
    c.Dim().KlMouseX = 60, c.Dim().KlMouseY = 70;
    c.Dim().fExitAction = true; // the command is left pending
    // Command hands 5 over while fExitAction holds it back, and the Step after the flag is lowered
    // carries it out. The checks therefore cover both halves together.
    c.Nav().Command(5);
    c.Dim().fExitAction = false;
    c.Step();
    // The box call takes the old corners 10, 20, 30, 40 and not the drag corners 1 to 4, and it
    // happens once.
    EXPECT_EQ(sxd2.DragBoxCalls, (std::vector<std::array<int32_t, 4>>{{10, 20, 30, 40}}));
    EXPECT_EQ(sxd2.DragEndCalls, (std::vector<cModSxd2::DragEndCall>{{1, 0, 60, 70}}));
    ASSERT_FALSE(c.Store().CrossHairCalls.empty());
    // The first crosshair call belongs to the old mouse position, x = 7, not to the engine mouse
    // at 60.
    EXPECT_EQ(c.Store().CrossHairCalls.front()[0], 7);
    EXPECT_EQ(c.Steps().Members(), (std::vector<std::string>{"RunningCommandCancel", "LineSnapCommands"}));
    EXPECT_EQ(c.Steps().StandInCalls.back().energty, 5);
    // -1 in the eight corner values means that no box is standing; left as they were, a later drag
    // would find the corners of this one.
    for (int32_t v : {a.oldx1m, a.oldy1m, a.oldx2m, a.oldy2m, a.drgx1m, a.drgy1m, a.drgx2m, a.drgy2m})
        EXPECT_EQ(v, -1);
}
