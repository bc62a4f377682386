// The two-point edits (transformations, copy, break, multiple copy) over a
// real store and walk, and the transformation, array and offset commands;
// the transforms of an SVG document carried out by the engine.
#include "AttachedLb1Calls.h"
#include "InterpControl.h"
#include "ScriptedInputBox.h"
#include "TestUtil.h"

#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/cDirect.h"
#include "control/common/cHandle.h"
#include "control/common/cModEvents.h"
#include "control/shell/KeloShell.h"
#include "control/store/cModSxd1.h"

#include <gtest/gtest.h>

#include <QFile>

#include <shapefil.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <tuple>

namespace {

// The Before events as the host saw them; cancels the ones named.
struct EditEvents : cModEvents::Events {
    std::vector<std::string> seen;
    std::vector<std::array<float, 4>> args;
    std::string cancel;
    void Note(const char* name, std::array<float, 4> v, bool& fCancel)
    {
        seen.push_back(name);
        args.push_back(v);
        fCancel = cancel == name;
    }
    void BeforeCopy(float& dx, float& dy, bool& c) override { Note("copy", {dx, dy, 0, 0}, c); }
    void BeforeMove(float& dx, float& dy, bool& c) override { Note("move", {dx, dy, 0, 0}, c); }
    void BeforeRotate(float& t, float& rx, float& ry, bool& c) override { Note("rotate", {t, rx, ry, 0}, c); }
    void BeforeScale(float& sx, float& sy, float& x, float& y, bool& c) override { Note("scale", {sx, sy, x, y}, c); }
    void BeforeMirror(float& x1, float& y1, float& x2, float& y2, bool& c) override
    {
        Note("mirror", {x1, y1, x2, y2}, c);
    }
    void BeforeTransform(LibMath::Matrix&, bool& c) override { Note("transform", {0, 0, 0, 0}, c); }
};

struct EditFixture {
    EditEvents events;
    InterpControl c;
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    std::vector<std::string> lines; // addresses of the lines laid
    EditFixture()
    {
        c.Steps();
        NeedPart(c.In().Parts().ModEvents).SetListener(&events);
        sxd.LayerLock.assign(256, 0);
        sxd.LayerOff.assign(256, 0);
    }
    ~EditFixture() { NeedPart(c.In().Parts().ModEvents).SetListener(nullptr); }
    // A line from (x1, y1) to (x2, y2), selected.
    void Line(float x1, float y1, float x2, float y2)
    {
        EXPECT_GT(sxd.Direct_SxdLine(x1, y1, 0, x2, y2, 0, 3, 1, 0, 0, {}, false), 0);
        lines.push_back(sxd.GetLastRecStr());
        const std::string& at = lines.back();
        const size_t pos = static_cast<uint8_t>(at[1]) | static_cast<uint8_t>(at[2]) << 8;
        sxd.SelectStr += at;
        sxd.sxdarr[pos + 4] = 1;
        a.SelRecs = static_cast<int16_t>(sxd.SelectStr.size() / 3);
    }
    // The first point of the line at address at: x1, y1, x2, y2.
    std::array<float, 4> Coords(const std::string& at)
    {
        const size_t pos = static_cast<uint8_t>(at[1]) | static_cast<uint8_t>(at[2]) << 8;
        const LibMath::Settings& s = NeedPart(c.In().Parts().Settings);
        auto real = [&](size_t i) {
            return LibMath::Bin4ToSingle(
                s, std::string_view(reinterpret_cast<const char*>(sxd.sxdarr.data()) + pos - 1 + 24 + 4 * i, 4));
        };
        return {real(0), real(1), real(3), real(4)};
    }
    void Point(float x, float y)
    {
        a.NewX = x;
        a.NewY = y;
        c.Steps().PointStep();
    }
    KeloActionSteps::StepEnd Run(int16_t action)
    {
        a.energty = action;
        int16_t mode = 1;
        return c.Steps().TransformCommands(mode);
    }
};

} // namespace

TEST(InterpEdit, MoveThroughTheApiAsksNoPoint)
{
    EditFixture f;
    f.Line(0, 0, 1, 0);
    f.c.Dim().AutoAction = true;
    f.sxd.x1dist = 2, f.sxd.y1dist = 1;
    f.Run(16);
    f.c.Dim().AutoAction = false;
    EXPECT_EQ(f.events.seen, std::vector<std::string>{"move"});
    EXPECT_EQ(f.events.args[0][0], 2.f);
    EXPECT_EQ(f.events.args[0][1], 1.f);
    EXPECT_EQ(f.Coords(f.lines[0]), (std::array<float, 4>{2, 1, 3, 1}));
    EXPECT_EQ(f.sxd.moveon, 0);
    EXPECT_EQ(f.sxd.lineon, 0);
    EXPECT_TRUE(f.sxd.SelectStr.empty());
    EXPECT_EQ(f.a.NoCross, 1);
}

TEST(InterpEdit, TheTwoPointsGiveCentreOrAxis)
{
    struct Case {
        int16_t action;
        const char* event;
        std::array<float, 4> args; // what the event received
    };
    for (const Case& k : std::vector<Case>{{13, "rotate", {0, 1, 2, 0}},
                                           {15, "scale", {0, 0, 1, 2}},
                                           {14, "mirror", {1, 2, 4, 6}}}) {
        EditFixture f;
        f.Line(0, 0, 1, 0);
        f.Run(k.action);
        EXPECT_EQ(f.sxd.lineon, 2);
        EXPECT_EQ(f.a.CmdArmed, 1);
        f.Point(1, 2);
        f.Point(4, 6);
        ASSERT_EQ(f.events.seen, std::vector<std::string>{k.event}) << k.action;
        EXPECT_EQ(f.events.args[0], k.args) << k.action;
        EXPECT_EQ(f.sxd.rotateon + f.sxd.scaleon + f.sxd.mirroron, 0);
        EXPECT_TRUE(f.sxd.SelectStr.empty());
    }
}

TEST(InterpEdit, PausedEventsStillAskBeforeACopy)
{
    EditFixture f;
    f.Line(0, 0, 1, 0);
    f.c.Dim().PauseRaiseEvents = true;
    f.Run(16);
    f.Point(0, 0);
    f.Point(5, 0);
    EXPECT_TRUE(f.events.seen.empty());
    EXPECT_EQ(f.Coords(f.lines[0]), (std::array<float, 4>{5, 0, 6, 0}));

    EditFixture g;
    g.Line(0, 0, 1, 0);
    g.c.Dim().PauseRaiseEvents = true;
    g.sxd.lineon = 2;
    g.Point(0, 0);
    g.Point(5, 0);
    EXPECT_EQ(g.events.seen, std::vector<std::string>{"copy"});
}

TEST(InterpEdit, ACancelledBeforeEventLeavesTheDrawing)
{
    for (const char* cancel : {"move", "copy"}) {
        EditFixture f;
        f.events.cancel = cancel;
        f.Line(0, 0, 1, 0);
        if (std::string(cancel) == "move")
            f.Run(16);
        else
            f.sxd.lineon = 2;
        const float end = f.sxd.objpoi;
        f.Point(0, 0);
        f.Point(5, 0);
        EXPECT_EQ(f.Coords(f.lines[0]), (std::array<float, 4>{0, 0, 1, 0})) << cancel;
        EXPECT_EQ(f.sxd.objpoi, end) << cancel;
        EXPECT_EQ(f.sxd.moveon, 0);
        EXPECT_EQ(f.sxd.lineon, 0);
        EXPECT_EQ(f.a.energbuf, std::string("\x1F\x00", 2)) << cancel;
    }
}

TEST(InterpEdit, CopyWithThreePointsWritesTwoCopies)
{
    EditFixture f;
    f.Line(0, 0, 1, 0);
    f.sxd.lineon = 2;
    const float end = f.sxd.objpoi;
    f.Point(0, 0);
    f.Point(2, 1);
    EXPECT_EQ(f.sxd.firstsec, 1);
    f.Point(5, 1);
    ASSERT_EQ(f.events.seen, (std::vector<std::string>{"copy", "copy"}));
    EXPECT_EQ(f.events.args[0][0], 2.f);
    EXPECT_EQ(f.events.args[0][1], 1.f);
    EXPECT_EQ(f.events.args[1][0], 3.f);
    EXPECT_EQ(f.events.args[1][1], 0.f);
    EXPECT_GT(f.sxd.objpoi, end);
    EXPECT_EQ(f.Coords(f.lines[0]), (std::array<float, 4>{0, 0, 1, 0}));
    EXPECT_EQ(f.sxd.lineon, 2);
}

TEST(InterpEdit, ABreakAtOnePointBreaksNothing)
{
    EditFixture f;
    f.Line(0, 0, 4, 0);
    f.sxd.lineon = 2;
    f.sxd.BreakOn = 1;
    const float end = f.sxd.objpoi;
    f.Point(1, 0);
    f.Point(1, 0);
    EXPECT_EQ(f.sxd.firstsec, 1);
    EXPECT_EQ(f.sxd.objpoi, end);
    EXPECT_EQ(f.Coords(f.lines[0]), (std::array<float, 4>{0, 0, 4, 0}));
    EXPECT_EQ(f.sxd.BreakOn, 0);
    EXPECT_TRUE(f.events.seen.empty());
}

TEST(InterpEdit, AMultipleCopyTakesBaseAndStepFromThePoints)
{
    struct Case {
        float x2, y2;
        float dx, dy;
    };
    for (const Case& k : std::vector<Case>{{3, 2, 2, 1}, {3, 1, 2, 2}, {1, 4, 3, 3}}) {
        EditFixture f;
        f.Line(0, 0, 1, 0);
        f.sxd.lineon = 2;
        f.sxd.MultiOn = 33;
        f.a.MultiCx = f.a.MultiCy = 1;
        f.a.MultiMx = 3, f.a.MultiMy = 2;
        f.Point(1, 1);
        f.Point(k.x2, k.y2);
        EXPECT_EQ(std::make_pair(f.a.MultiBx, f.a.MultiBy), std::make_pair(1.f, 1.f));
        EXPECT_EQ(std::make_pair(f.a.MultiDx, f.a.MultiDy), std::make_pair(k.dx, k.dy)) << k.x2 << " " << k.y2;
        const cDirect& d = NeedPart(f.c.In().Parts().Direct);
        EXPECT_EQ(std::make_pair(d.MultiDx, d.MultiDy), std::make_pair(k.dx, k.dy));
        EXPECT_EQ(std::make_pair(d.MultiCntX, d.MultiCntY), std::make_pair(3, 2));
        EXPECT_EQ(f.a.energbuf, std::string("\x3E\x00", 2));
        EXPECT_EQ(f.sxd.lineon, 0);
        EXPECT_TRUE(f.events.seen.empty());
    }
}

TEST(InterpEdit, PastTheFirstPositionNoEventAndTheRangeIsKept)
{
    EditFixture f;
    f.Line(0, 0, 1, 0);
    f.Line(0, 1, 1, 1);
    f.sxd.lineon = 2;
    f.sxd.MultiOn = 33;
    f.a.MultiCx = 2, f.a.MultiCy = 1;
    f.a.MultiMx = 3, f.a.MultiMy = 1;
    f.Point(0, 0);
    f.Point(2, 0);
    EXPECT_TRUE(f.events.seen.empty());
    EXPECT_FALSE(f.a.ArrayStr.empty());
    EXPECT_TRUE(f.sxd.SelectStr.empty());
}

TEST(InterpEdit, AStayingTransformationKeepsTheSources)
{
    // With handles from the API the new-handle list has one row for each.
    for (bool given : {false, true}) {
        EditFixture f;
        f.c.Prop().RotateStay(true);
        f.Line(0, 0, 1, 0);
        if (given)
            f.sxd.InHandles = {0, 1};
        f.sxd.theta = 45;
        f.Run(13);
        EXPECT_EQ(f.a.StayOn, 1);
        const float end = f.sxd.objpoi;
        f.Point(0, 0);
        f.Point(0, 1);
        // The angle comes from the two points, not from the value the
        // command found. The selected record takes the rotation and a new
        // record keeps the source's look where it was.
        const auto turned = f.Coords(f.lines[0]);
        EXPECT_NEAR(turned[0], 0, 1e-5);
        EXPECT_NEAR(turned[1], 0, 1e-5);
        EXPECT_NEAR(turned[2], 0, 1e-5);
        EXPECT_NEAR(turned[3], 1, 1e-5);
        EXPECT_GT(f.sxd.objpoi, end);
        ASSERT_NE(f.sxd.GetLastRecStr(), f.lines[0]);
        EXPECT_EQ(f.Coords(f.sxd.GetLastRecStr()), (std::array<float, 4>{0, 0, 1, 0}));
        EXPECT_TRUE(f.sxd.SelectStr.empty());
        EXPECT_EQ(f.a.StayOn, 0);
        // The copy is an item of its own, and the list names it.
        std::vector<int32_t> all;
        ASSERT_EQ(f.sxd.GetAllHandles(all, 0, false), 2);
        EXPECT_EQ(all[1], 1);
        EXPECT_NE(all[2], 1);
        std::vector<int32_t> made;
        EXPECT_TRUE(NeedPart(f.c.In().Parts().Handle).GetNewHandles(made));
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(made[1], all[2]);
    }
}

TEST(InterpEdit, UndoPutsATransformedLineBackAndRedoTransformsItAgain)
{
    struct Case {
        int16_t action;
        std::array<float, 4> done; // the line after the two points (0, 0) and (0, 2)
    };
    for (const Case& k : std::vector<Case>{{16, {0, 2, 1, 2}},   // move by (0, 2)
                                           {13, {0, 0, 0, 1}},   // turn about (0, 0)
                                           {15, {0, 0, 2, 0}},   // scale about (0, 0)
                                           {57, {0, 0, 1, 2}}}) { // stretch of the end in the window
        EditFixture f;
        f.c.Steps().runSelection = true; // Undo and Redo run, and the walks at the step's end
        f.c.Steps().runRedrawWalk = true;
        f.Line(0, 0, 1, 0);
        const std::string at = f.lines[0];
        f.a.SelWinX1 = 0.5, f.a.SelWinY1 = -1, f.a.SelWinX2 = 2, f.a.SelWinY2 = 1; // the window the line was picked with
        f.Run(k.action);
        f.Point(0, 0);
        f.Point(0, 2);
        const auto near = [&](std::array<float, 4> want, const char* when) {
            const auto got = f.Coords(at);
            for (size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(got[i], want[i], 1e-5) << k.action << " " << when << " " << i;
        };
        near(k.done, "done");
        for (const auto& [action, want, when] :
             {std::tuple{int16_t(24), std::array<float, 4>{0, 0, 1, 0}, "undo"},
              std::tuple{int16_t(25), k.done, "redo"},
              std::tuple{int16_t(24), std::array<float, 4>{0, 0, 1, 0}, "undo again"}}) {
            f.a.energbuf = Queue({action});
            f.c.Step();
            near(want, when);
            // The walk that applied the entry dropped its records and ended
            // the transformation.
            EXPECT_TRUE(f.sxd.SelectStr.empty()) << k.action << " " << when;
            EXPECT_EQ(f.sxd.moveon + f.sxd.rotateon + f.sxd.scaleon, 0) << k.action << " " << when;
        }
    }
}

// A mirror whose two points are the same has no axis: nothing is mirrored,
// and no unchanged copy of the sources is left behind (with Stay or
// without); given by the program, the mirror reports its failure.
TEST(InterpEdit, AMirrorOnOnePointChangesNothing)
{
    for (const auto& [stay, api] : {std::pair{true, false}, std::pair{false, false}, std::pair{true, true}}) {
        EditFixture f;
        f.c.Prop().MirrorStay(stay);
        f.Line(0, 0, 1, 0);
        const auto before = LiveRecords(f.sxd);
        const float end = f.sxd.objpoi;
        if (api) {
            f.c.Dim().AutoAction = true;
            f.c.Steps().SetMirrorData(2, 3, 2, 3);
            f.Run(14);
            f.c.Dim().AutoAction = false;
            EXPECT_TRUE(f.c.Dim().fError);
        } else {
            f.Run(14);
            f.Point(2, 3);
            f.Point(2, 3);
        }
        EXPECT_EQ(LiveRecords(f.sxd), before) << stay << api;
        EXPECT_EQ(f.sxd.objpoi, end) << stay << api;
        EXPECT_EQ(f.Coords(f.lines[0]), (std::array<float, 4>{0, 0, 1, 0})) << stay << api;
        // The edit is over.
        EXPECT_EQ(f.sxd.mirroron, 0) << stay << api;
        EXPECT_EQ(f.sxd.lineon, 0) << stay << api;
        EXPECT_EQ(f.a.StayOn, 0) << stay << api;
    }
}

// ---- Commands ------------------------------------------------------------------------------

TEST(InterpEdit, RotateGivenByTheProgramRunsInTheSameStep)
{
    EditFixture f;
    f.Line(1, 0, 2, 0);
    f.c.Dim().AutoAction = true;
    f.sxd.theta = 90, f.sxd.RotX = 0, f.sxd.RotY = 0;
    f.Run(13);
    f.c.Dim().AutoAction = false;
    EXPECT_EQ(f.events.seen, std::vector<std::string>{"rotate"});
    const auto xy = f.Coords(f.lines[0]);
    EXPECT_NEAR(xy[0], 0, 1e-5);
    EXPECT_NEAR(xy[1], 1, 1e-5);
    EXPECT_EQ(f.sxd.rotateon, 0);
}

TEST(InterpEdit, ArrayOfOnePositionIsRefused)
{
    EditFixture f;
    f.Line(0, 0, 1, 0);
    f.c.Steps().arrayDialog = [](float& mx, float& my) {
        mx = 1, my = 1;
        return true;
    };
    const float end = f.sxd.objpoi;
    f.Run(60);
    EXPECT_TRUE(f.sxd.SelectStr.empty());
    EXPECT_EQ(f.sxd.MultiOn, 0);
    EXPECT_EQ(f.sxd.objpoi, end);
}

TEST(InterpEdit, ArrayOfThreeByTwoQueuesFiveCopiesAndOneUndoEntry)
{
    EditFixture f;
    f.Line(0, 0, 1, 0);
    f.c.Steps().arrayDialog = [](float& mx, float& my) {
        mx = 3, my = 2;
        return true;
    };
    f.Run(60);
    ASSERT_EQ(f.sxd.MultiOn, 33);
    EXPECT_EQ(f.sxd.lineon, 2);
    EXPECT_FALSE(f.a.CopySelStr.empty());
    f.a.ArrayStr = std::string("\x01\x05\x00\x01\x09\x00", 6);
    int copies = 0;
    for (int i = 0; i < 10 && f.sxd.MultiOn != 0; ++i) {
        f.a.energbuf.clear();
        f.Run(62);
        if (f.sxd.MultiOn != 0) {
            EXPECT_EQ(f.a.energbuf, Queue({33, 62}));
            EXPECT_EQ(f.a.SelRecs, 1);
            ++copies;
        }
    }
    EXPECT_EQ(copies, 5);
    EXPECT_TRUE(f.a.ArrayStr.empty());
    std::string entry;
    int16_t op = 2;
    f.c.In().Store1().UndoBuffer(op, entry);
    ASSERT_GE(entry.size(), 2u);
    EXPECT_EQ(entry.substr(0, 2), std::string("\x12\x00", 2));
}

// An Array given by the user's two points through the program's Action:
// the program's repeat places the copies at the end of that step, and the
// interpreter's queued next copy must not place them again.
// Each copy of an array of several items is written as one range: Undo
// takes back every copy, the first one's leading items too.
TEST(InterpEdit, AnArrayByPointsCopiesEachPositionOnceAndUndoesInOneStep)
{
    for (int items : {1, 2}) {
        SCOPED_TRACE(items);
        InterpControl c;
        cKeloNav& nav = c.Nav();
        cModSxd& sxd = c.Store();
        float x1 = 0, y1 = 0, x2 = 100, y2 = 75;
        c.k.Shell().SetBoundsZoom(x1, y1, x2, y2);
        sxd.LayerLock.assign(256, 0);
        sxd.LayerOff.assign(256, 0);
        ScriptedInputBox& box = AttachScriptedBox(c.In().Store1());
        const auto run = [&](int16_t command) { c.RunCommand(command, 40); };
        const auto point = [&](float x, float y) { c.ProgramPoint(x, y, true, 40); };
        for (int i = 0; i < items; ++i)
            nav.Add_Line(0, static_cast<float>(i), 0, 4, 2, 0, 3, 1, 0, 0, {});
        const auto before = LiveRecords(sxd);
        int16_t type = 0;
        const int32_t depth = nav.CurrentUndo(type);
        run(85); // Select_All
        box.Ok({"3", "2"});
        run(60);
        ASSERT_EQ(sxd.MultiOn, 33);
        point(0, 0);
        point(10, 20);
        const auto after = LiveRecords(sxd);
        std::vector<std::pair<float, float>> starts, expected;
        for (const auto& [handle, rec] : after) {
            (void)handle;
            const LibMath::Settings& set = c.In().Parts().Conversion();
            starts.emplace_back(LibMath::Bin4ToSingle(set, std::string_view(rec).substr(19, 4)),
                                LibMath::Bin4ToSingle(set, std::string_view(rec).substr(23, 4)));
        }
        for (float x : {0.f, 10.f, 20.f})
            for (float y : {0.f, 20.f})
                for (int i = 0; i < items; ++i)
                    expected.emplace_back(x, y + static_cast<float>(i));
        std::sort(starts.begin(), starts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(starts, expected);
        EXPECT_EQ(nav.CurrentUndo(type), depth + 1);
        EXPECT_EQ(sxd.MultiOn, 0);
        EXPECT_FALSE(c.In().Direct().MultiOn);
        run(24);
        EXPECT_EQ(LiveRecords(sxd), before);
        run(25);
        EXPECT_EQ(LiveRecords(sxd), after);
    }
}

TEST(InterpEdit, OffsetWithDistanceZeroEnds)
{
    EditFixture f;
    f.Line(0, 0, 1, 0);
    f.c.Steps().distanceDialog = [](float& d) {
        d = 0;
        return true;
    };
    f.Run(61);
    EXPECT_EQ(f.sxd.OffsetOn, 0);
    EXPECT_EQ(f.sxd.lineon, 0);
    f.c.Steps().distanceDialog = [](float& d) {
        d = 2;
        return true;
    };
    f.Line(0, 1, 1, 1);
    f.Run(61);
    EXPECT_EQ(f.sxd.OffsetOn, 1);
    EXPECT_EQ(f.a.pointOn, 1);
    EXPECT_EQ(f.sxd.OffsetD, 2.f);
}

TEST(InterpEdit, StretchFlagsEachSelectedRecord)
{
    EditFixture f;
    for (float y : {0.f, 1.f, 2.f, 3.f})
        f.Line(0, y, 1, y);
    f.Run(57);
    EXPECT_EQ(f.sxd.UndofsStr, std::string(4, '\0'));
    EXPECT_EQ(f.sxd.StretchOn, 1);
    EXPECT_EQ(f.sxd.moveon, 1);
}

TEST(InterpEdit, NothingSelectedIsUnable)
{
    for (int16_t action : {13, 14, 15, 16, 57, 60}) {
        InterpControl c;
        MessageLinks& messages = c.Messages();
        c.State().energbuf = Queue({action});
        c.Step();
        EXPECT_EQ(messages.shown, std::vector<int16_t>{20}) << action;
        EXPECT_EQ(c.Store().lineon, 0);
    }
}

// ---- The walk's preview step and its close ------------------------------------------------

// The walk of the drag preview takes the angle or the factors from the drag
// (the step of its set-up); a walk of no show mode and an API call leave
// them as they were.
TEST(InterpEdit, ThePreviewWalkTakesTheAngleOrTheFactorsFromTheDrag)
{
    struct Case {
        const char* what;
        int16_t onlyselect, rotateon, scaleon, ortho;
        bool api;
        float dx, dy;
        float theta, scaleX, scaleY;
    };
    for (const Case& k : std::vector<Case>{{"rotate down", 1, 1, 0, 0, false, 0, -3, 270, 7, 7},
                                           {"rotate up left", 1, 1, 0, 0, false, -1, 1, 135, 7, 7},
                                           {"scale ortho", 1, 0, 1, 1, false, 0, 5, 33, 5, 5},
                                           {"scale free", 1, 0, 1, 0, false, 0, 5, 33, 0.0001f, 5},
                                           {"no show mode", 0, 1, 0, 0, false, 0, -3, 33, 7, 7},
                                           {"by the API", 1, 1, 0, 0, true, 0, -3, 33, 7, 7}}) {
        EditFixture f;
        f.Line(0, 0, 1, 0);
        f.sxd.onlyselect = k.onlyselect;
        f.sxd.rotateon = k.rotateon, f.sxd.scaleon = k.scaleon, f.sxd.OrthoOn = k.ortho;
        f.a.scaleequ = 0;
        f.sxd.RotX = 2, f.sxd.RotY = 2;
        f.sxd.x1dist = k.dx, f.sxd.y1dist = k.dy;
        f.sxd.theta = 33, f.sxd.ScaleX = f.sxd.ScaleY = 7;
        f.c.Dim().AutoAction = k.api;
        f.sxd.ShowObjects(0);
        f.c.Dim().AutoAction = false;
        EXPECT_FLOAT_EQ(f.sxd.theta, k.theta) << k.what;
        EXPECT_FLOAT_EQ(f.sxd.ScaleX, k.scaleX) << k.what;
        EXPECT_FLOAT_EQ(f.sxd.ScaleY, k.scaleY) << k.what;
        EXPECT_EQ(f.sxd.onlyselect, 0) << k.what;
        // A preview changes nothing of the drawing.
        EXPECT_EQ(f.Coords(f.lines[0]), (std::array<float, 4>{0, 0, 1, 0})) << k.what;
    }
}

// Previews at other pointer positions, then the second point: the
// transformation is the one of the two points, and the command's own angle
// and factors are what the Before event sees.
TEST(InterpEdit, APreviewThenTheSecondPointTransformsByTheTwoPoints)
{
    struct Case {
        int16_t action;
        float x2, y2;
        std::array<float, 4> after; // the line (1, 0)-(2, 0) afterwards
    };
    for (const Case& k : std::vector<Case>{{13, 0, 2, {0, 1, 0, 2}},   // 90 degrees about (0, 0)
                                           {13, -3, 0, {-1, 0, -2, 0}}, // 180 degrees
                                           {15, 2, 3, {2, 0, 4, 0}}}) {  // factors 2 and 3 from (0, 0)
        EditFixture f;
        f.a.DSclEqu = 0;
        f.Line(1, 0, 2, 0);
        f.Run(k.action);
        f.Point(0, 0);
        const std::array<float, 3> own{f.sxd.theta, f.sxd.ScaleX, f.sxd.ScaleY};
        for (int32_t px : {40, 300, 170})
            f.sxd.CrossHair(px, 60, 1, 0);
        EXPECT_EQ((std::array<float, 3>{f.sxd.theta, f.sxd.ScaleX, f.sxd.ScaleY}), own) << k.action;
        f.Point(k.x2, k.y2);
        ASSERT_EQ(f.events.args.size(), 1u) << k.action;
        EXPECT_EQ(f.events.args[0][0], 0) << k.action;
        const auto xy = f.Coords(f.lines[0]);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(xy[i], k.after[i], 1e-5) << k.action << " " << i;
        EXPECT_TRUE(f.sxd.SelectStr.empty());
    }
}

// The end of the walk closes a transformation and an erase that handled
// records: the selection goes (and a transformation is marked done); a drag
// preview and a plain drawing keep it.
TEST(InterpEdit, TheWalksEndDropsTheSelectionOfATransformationOrAnErase)
{
    enum class Walk { Move, Erase, Preview, Draw };
    struct Case {
        Walk walk;
        bool dropped;
        std::array<float, 4> after;
    };
    for (const Case& k : std::vector<Case>{{Walk::Move, true, {2, 1, 3, 1}},
                                           {Walk::Erase, true, {0, 0, 1, 0}},
                                           {Walk::Preview, false, {0, 0, 1, 0}},
                                           {Walk::Draw, false, {0, 0, 1, 0}}}) {
        EditFixture f;
        f.Line(0, 0, 1, 0);
        const std::string selected = f.sxd.SelectStr;
        f.a.transdone = 0;
        if (k.walk == Walk::Move || k.walk == Walk::Preview) {
            f.sxd.moveon = 1;
            f.sxd.x1dist = 2, f.sxd.y1dist = 1;
            f.sxd.onlyselect = k.walk == Walk::Move ? 2 : 1;
        }
        if (k.walk == Walk::Move) {
            f.sxd.savefile = f.c.Dim().sWorkDir() + "gtemp.tmp";
            cModSxd1::Nearmatrch(f.sxd.Matrch, 0, 0, 0, 1, 0);
        }
        if (k.walk == Walk::Erase)
            f.sxd.eraseon = 1;
        f.sxd.ShowObjects(0);
        const int w = static_cast<int>(k.walk);
        EXPECT_EQ(f.sxd.SelectStr.empty(), k.dropped) << w;
        if (!k.dropped) {
            EXPECT_EQ(f.sxd.SelectStr, selected) << w;
        }
        EXPECT_EQ(f.a.transdone, k.walk == Walk::Move ? 1 : 0) << w;
        EXPECT_EQ(f.Coords(f.lines[0]), k.after) << w;
        f.sxd.Matrch = 0;
        f.sxd.eraseon = 0;
        f.sxd.moveon = 0;
    }
}

// A document read through the control: the items of a transformed element
// or group are made untransformed and then transformed by the engine with
// the matrix its transform list builds (y turned upwards, angles reversed,
// the values of a matrix after its first negated), and at the end every item
// is moved by the insertion point less the view box's corner.
TEST(InterpEdit, SvgTransformsReachTheDrawingThroughTheEngine)
{
    EditFixture t;
    const std::string path = t.c.data.filePath("t.svg").toStdString();
    {
        std::ofstream out(path);
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10cm\" height=\"10cm\" viewBox=\"0 0 10 10\">"
               "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"2\"/>"
               "<g transform=\"translate(5,1)\"><line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"2\"/>"
               "<g transform=\"rotate(90)\"><line x1=\"1\" y1=\"0\" x2=\"2\" y2=\"0\"/></g></g>"
               "<line transform=\"matrix(1,0,0,1,4,5)\" x1=\"1\" y1=\"2\" x2=\"3\" y2=\"2\"/>"
               "<line transform=\"scale(2,3)\" x1=\"1\" y1=\"2\" x2=\"3\" y2=\"2\"/>"
               "<line transform=\"skewX(45)\" x1=\"1\" y1=\"2\" x2=\"3\" y2=\"2\"/>"
               "</svg>";
    }
    const int32_t before = t.c.k.LastHandle();
    cKeloNav::Handles_t handles;
    ASSERT_TRUE(t.c.Nav().Add_SVG(path, 3, 4, 0, {}, handles));
    for (int i = 0; i < 20 && (!t.a.energbuf.empty() || t.c.Nav().Command() != 0); ++i)
        t.c.Nav().Action();
    const std::vector<std::array<float, 4>> want = {
        {1, -2, 3, -2},
        // translate(5,1): by (5, -1).
        {6, -3, 8, -3},
        // rotate(90) inside it: turned clockwise about the group's origin.
        {5, -2, 5, -3},
        // matrix(1,0,0,1,4,5): the same as translate(4,5).
        {5, -7, 7, -7},
        {2, -6, 6, -6},
        // skewX(45): x less y.
        {3, -2, 5, -2},
    };
    ASSERT_EQ(t.c.k.LastHandle() - before, static_cast<int32_t>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        cKelo::LongArr h{0, before + 1 + static_cast<int32_t>(i)}, types;
        cKelo::VariantArr props, data;
        ASSERT_TRUE(t.c.k.GetProperties(h, types, props, data)) << i;
        const auto& v = data[1].arrayItems();
        ASSERT_GE(v.size(), 6u) << i;
        EXPECT_NEAR(v[0].toDouble(), want[i][0] + 3, 1e-4) << i;
        EXPECT_NEAR(v[1].toDouble(), want[i][1] + 4, 1e-4) << i;
        EXPECT_NEAR(v[3].toDouble(), want[i][2] + 3, 1e-4) << i;
        EXPECT_NEAR(v[4].toDouble(), want[i][3] + 4, 1e-4) << i;
    }
}

// A control driven by the real interpreter, its layers unlocked and shown,
// the interpreter taken off again at the end.
struct RealStepsControl {
    InterpControl c;
    KeloActionInterpreter steps{c.In().Parts()};
    RealStepsControl()
    {
        c.Nav().Interpreter(&steps);
        c.Store().LayerLock.assign(256, 0);
        c.Store().LayerOff.assign(256, 0);
    }
    ~RealStepsControl() { c.Nav().Interpreter(nullptr); }
    RealStepsControl(const RealStepsControl&) = delete;
    RealStepsControl& operator=(const RealStepsControl&) = delete;
};

// A program gives the side of an offset through the API and saves or writes
// DXF at once: the point's step leaves the command's next action queued,
// which the interpreter takes before a pending command; the output still
// happens in the call, into the file asked, and no command is left pending.
TEST(InterpEdit, OutputRightAfterAnOffsetPointIsWritten)
{
    const struct {
        const char* file;
        bool (*write)(cKelo&, const std::string& path);
    } cases[] = {
        {"offset.KLO", [](cKelo& k, const std::string&) { return k.SaveAs("offset"); }},
        {"offset.dxf", [](cKelo& k, const std::string& path) { return k.PrintToDXF(path); }},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.file);
        RealStepsControl real;
        InterpControl& c = real.c;
        ScriptedInputBox& box = AttachScriptedBox(c.In().Store1());
        float x1 = 10, y1 = 10, z1 = 0, x2 = 50, y2 = 40, z2 = 0;
        cKelo::Pen pen;
        ASSERT_GT(c.k.Add_Line(x1, y1, z1, x2, y2, z2, rt::Variant(), pen), 0);
        c.RunCommand(85); // select all
        box.Ok({"5"});    // the offset distance
        c.RunCommand(61);
        ASSERT_NE(c.Store().lineon, 0);
        ASSERT_TRUE(c.k.SetCoordinate(30, 60, 0));
        const std::string path = c.Dim().sDataDir() + t.file;
        EXPECT_TRUE(t.write(c.k, path));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
        EXPECT_EQ(c.Nav().Command(), 0);
        std::vector<int32_t> handles;
        EXPECT_EQ(c.Store().GetAllHandles(handles, 0, false), 2); // the line and its offset copy
    }
}

namespace {

// The plot program as the host's outside tools run it: it writes a few
// bytes into the plot file the control named.
struct EditPlotTools : AttachedLb1Calls {
    using AttachedLb1Calls::AttachedLb1Calls;
    void CheckOverPltFiles(std::string&, int16_t& boxans, int16_t, int16_t) override { boxans = 1; }
    void PlotExec(int16_t& ern) override
    {
        ern = 0;
        const std::string file = NeedPart(parts.KeloDim).sPlotFile;
        if (!file.empty())
            std::ofstream(file, std::ios::binary) << "IN;PU0,0;";
    }
};

// A polygon shapefile of one square (its index beside it) in the folder given.
std::string EditShapefile(const std::string& dir)
{
    const std::string path = dir + "part.shp";
    SHPHandle h = SHPCreate(path.c_str(), SHPT_POLYGON);
    if (!h)
        return {};
    double x[] = {0, 0, 1, 1, 0}, y[] = {0, 1, 1, 0, 0};
    SHPObject* o = SHPCreateSimpleObject(SHPT_POLYGON, 5, x, y, nullptr);
    SHPWriteObject(h, -1, o);
    SHPDestroyObject(o);
    SHPClose(h);
    return path;
}

int32_t EditItemType(cKelo& k, int32_t handle)
{
    cKelo::LongArr h{0, handle}, types;
    cKelo::IntegerArr colour, width, style, layer;
    cKelo::SingleArr elevation, height;
    if (!k.GetAttributes(h, types, colour, width, style, layer, elevation, height) || types.size() < 2)
        return -1;
    return types[1];
}

} // namespace

// A program gives the side of an offset through the API and at once calls a
// member that gives a command of its own: the point's step leaves the
// offset's next action queued ahead of that command. The member's work is
// still done in the call, and what it answers is its own work's.
TEST(InterpEdit, MembersRightAfterAnOffsetPointDoTheirWork)
{
    struct Case {
        const char* name;
        int32_t items; // the drawing's items afterwards, 0 for not counted
        // The member's call; true when it answered its work done.
        bool (*run)(InterpControl& c, int32_t line);
    };
    const Case cases[] = {
        {"PrintToPLT", 2,
         [](InterpControl& c, int32_t) {
             float x0 = 0, y0 = 0, x1 = 100, y1 = 100;
             const std::string path = c.Dim().sDataDir() + "out.plt";
             return c.k.PrintToPLT(path, x0, y0, x1, y1) && QFile(QString::fromStdString(path)).size() == 9;
         }},
        {"PrintToPIC", 2,
         [](InterpControl& c, int32_t) {
             float x0 = 0, y0 = 0, x1 = 100, y1 = 100;
             const std::string path = c.Dim().sDataDir() + "out.pic";
             return c.k.PrintToPIC(path, x0, y0, x1, y1) && QFile(QString::fromStdString(path)).size() == 9;
         }},
        {"ChangeColor", 2,
         [](InterpControl& c, int32_t line) {
             cKelo::LongArr h{0, line}, types;
             if (!c.k.ChangeColor(h, 5))
                 return false;
             cKelo::IntegerArr colour, width, style, layer;
             cKelo::SingleArr elevation, height;
             return c.k.GetAttributes(h, types, colour, width, style, layer, elevation, height) && colour[1] == 5;
         }},
        {"Add_KLO", 3,
         [](InterpControl& c, int32_t) {
             std::string file = c.Dim().sDataDir() + "part.KLO";
             float x = 200, y = 200, z = 0, scale = 1, angle = 0;
             const int32_t insert = c.k.Add_KLO(file, x, y, z, rt::Variant(), scale, angle);
             return insert > 0 && EditItemType(c.k, insert) == 4;
         }},
        {"Add_DXF", 3,
         [](InterpControl& c, int32_t) {
             std::string file = c.Dim().sDataDir() + "part.dxf", layers;
             float x = 200, y = 200, z = 0;
             rt::Variant made;
             return c.k.Add_DXF(file, layers, x, y, z, rt::Variant(), false, false, false, made) &&
                    made.arrayItems().size() == 2; // element 0 unused, the file's line
         }},
        {"Add_SVG", 3,
         [](InterpControl& c, int32_t line) {
             std::string file = c.Dim().sDataDir() + "part.svg";
             std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10cm\" height=\"10cm\" "
                                    "viewBox=\"0 0 10 10\"><line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"2\"/></svg>";
             float x = 200, y = 200, z = 0;
             rt::Variant made;
             return c.k.Add_SVG(file, x, y, z, rt::Variant(), made) && made.arrayItems().size() == 2 &&
                    made.arrayItems()[1].toInt() == line + 2; // the document's line alone
         }},
        {"Add_PLT", 3,
         [](InterpControl& c, int32_t line) {
             std::string file = c.Dim().sDataDir() + "part.plt";
             std::ofstream(file) << "IN;SP1;PU0,0;PD100,100;PU;";
             float x = 200, y = 200, z = 0, scale = 1, angle = 0;
             int16_t layer = -1;
             rt::Variant made;
             return c.k.Add_PLT(file, x, y, z, scale, angle, rt::Variant(), layer, made) &&
                    made.arrayItems().size() == 2 && made.arrayItems()[1].toInt() == line + 2; // the plot's line
         }},
        {"Add_AllDimensions", 0,
         [](InterpControl& c, int32_t line) {
             float offset = 2, smallest = 0;
             rt::Variant made;
             cKelo::Pen pen;
             return c.k.Add_AllDimensions(offset, smallest, made, rt::Variant(), pen) &&
                    made.arrayItems().size() > 2 && made.arrayItems()[1].toInt() == line + 2; // no offset copy
         }},
        {"Add_XML", 0,
         [](InterpControl& c, int32_t line) {
             std::string file = c.Dim().sDataDir() + "part.xml";
             float x = 200, y = 200, z = 0;
             rt::Variant made;
             if (!c.k.Add_XML(file, x, y, z, made))
                 return true; // nothing read, nothing claimed
             const auto& got = made.arrayItems();
             return std::none_of(got.begin(), got.end(), [&](const rt::Variant& h) { return h.toInt() == line + 1; });
         }},
        {"Add_SHP", 3,
         [](InterpControl& c, int32_t line) {
             std::string file = EditShapefile(c.Dim().sDataDir());
             float x = 200, y = 200, z = 0;
             KeloFill_t fill;
             cKelo::Pen pen;
             rt::Variant made;
             return c.k.Add_SHP(file, x, y, z, rt::Variant(), fill, pen, made) &&
                    made.arrayItems().size() == 2 && made.arrayItems()[1].toInt() == line + 2; // the file's shape
         }},
        {"Add_Bezier", 3,
         [](InterpControl& c, int32_t line) {
             cKelo::Floats x{200, 210, 220, 230}, y{200, 220, 220, 200}, z{0, 0, 0, 0};
             cKelo::Pen pen;
             return c.k.Add_Bezier(x, y, z, rt::Variant(), pen) == line + 2;
         }},
        {"Add_Culbe of no curve", 2,
         [](InterpControl& c, int32_t) {
             const cKeloNav::Floats x{200}, y{200};
             return c.Nav().Add_Culbe(x, y, y, 5, 1, 0, 2, {}, 506) == 0; // nothing made, not the copy
         }},
        {"DoKeloAction", 3,
         [](InterpControl& c, int32_t line) {
             cKelo::LongArr in{0, line}, out;
             bool fresh = false;
             rt::Variant vOut;
             int32_t err = -1;
             const rt::Variant by = rt::Variant::Array(4, {rt::Variant(3.0f), rt::Variant(-1.0f)});
             return c.k.DoKeloAction(in, by, 33, fresh, out, vOut, err) && fresh &&
                    out == cKelo::LongArr{0, line + 2}; // the copy alone
         }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        RealStepsControl real;
        InterpControl& c = real.c;
        EditPlotTools tools{c.In().Parts()};
        ScriptedInputBox& box = AttachScriptedBox(c.In().Store1());
        float x1 = 10, y1 = 10, z1 = 0, x2 = 50, y2 = 40, z2 = 0;
        cKelo::Pen pen;
        const int32_t line = c.k.Add_Line(x1, y1, z1, x2, y2, z2, rt::Variant(), pen);
        ASSERT_GT(line, 0);
        ASSERT_TRUE(c.k.SaveAs("part"));
        ASSERT_TRUE(c.k.PrintToDXF(c.Dim().sDataDir() + "part.dxf"));
        std::string xml = c.Dim().sDataDir() + "part.xml";
        ASSERT_TRUE(c.k.PrintToXML(xml));
        c.RunCommand(85); // select all
        box.Ok({"5"});    // the offset distance
        c.RunCommand(61);
        ASSERT_NE(c.Store().lineon, 0);
        ASSERT_TRUE(c.k.SetCoordinate(30, 60, 0));
        EXPECT_TRUE(t.run(c, line));
        EXPECT_EQ(c.Nav().Command(), 0);
        std::vector<int32_t> handles;
        const int32_t items = c.Store().GetAllHandles(handles, 0, false);
        if (t.items != 0) {
            EXPECT_EQ(items, t.items);
        }
        EXPECT_EQ(EditItemType(c.k, line + 1), 2); // the offset copy
    }
}
