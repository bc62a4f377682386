// The line commands (Line, Polyline, Point, the object snaps, Node, ortho)
// and the zoom and redraw subroutines.
#include "InterpControl.h"
#include "TestUtil.h"

#include "control/common/LibMath.h"
#include "control/store/cModSxd1.h"

#include <gtest/gtest.h>

namespace {

// The member order matters: a and sxd are bound through calls on c, so c has to be declared, and
// thus built, before them.
struct LinesFixture {
    InterpControl c;
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    LinesFixture() { c.Steps().runLines = true; }
    // Puts the action into energty and calls the line handler directly instead of through a step.
    // Whatever the handler queues therefore stays in energbuf for the test to read, and what it
    // leaves in mode is dropped.
    KeloActionSteps::StepEnd Run(int16_t action)
    {
        a.energty = action;
        int16_t mode = 1;
        return c.Steps().LineSnapCommands(mode);
    }
};

} // namespace

TEST(InterpLines, SnapCommandsDuringLineInput)
{
    struct Case {
        int16_t action;
        int16_t OsnapOn, OnlyCircleOn, intersecon;
    };
    // Action 64, for example, has to give OsnapOn 6 with the circle filter on, while 12 gives 5
    // with intersecon set. A new fixture per row keeps one snap's flags out of the next.
    for (const Case& k : std::vector<Case>{{64, 6, 1, 0},
                                           {66, 7, 1, 0},
                                           {12, 5, 0, 1},
                                           {219, 9, 0, 0},
                                           {8, 1, 0, 0},
                                           {9, 2, 0, 0},
                                           {11, 4, 0, 0}}) {
        LinesFixture f;
        f.sxd.lineon = 1;
        f.a.entolmsg = "Command:Line";
        // Set beforehand so that the 0 expected below shows the snap clearing it.
        f.sxd.OnlyPointOn = 1;
        EXPECT_EQ(f.Run(k.action), KeloActionSteps::StepEnd::End);
        EXPECT_EQ(f.a.OsnapOn, k.OsnapOn) << k.action;
        EXPECT_EQ(f.sxd.OnlyCircleOn, k.OnlyCircleOn) << k.action;
        EXPECT_EQ(f.sxd.intersecon, k.intersecon) << k.action;
        EXPECT_EQ(f.sxd.OnlyPointOn, 0);
        EXPECT_EQ(f.sxd.selecton, 1);
        EXPECT_EQ(f.a.selectm, "Command:Line");
    }
}

TEST(InterpLines, NodeTakesOnlyPointsUntilTheNextSnap)
{
    LinesFixture f;
    f.sxd.lineon = 1;
    f.Run(56);
    EXPECT_EQ(f.a.OsnapOn, 1);
    EXPECT_EQ(f.sxd.OnlyPointOn, 1);
    // Actions 56 and 8 both leave OsnapOn at 1, so OnlyPointOn is what tells them apart here.
    f.Run(8);
    EXPECT_EQ(f.a.OsnapOn, 1);
    EXPECT_EQ(f.sxd.OnlyPointOn, 0);
}

TEST(InterpLines, ASnapWithoutLineInputIsNotTaken)
{
    for (int16_t action : {8, 12, 64, 66, 219, 56}) {
        InterpControl c;
        c.Steps().runLines = true;
        MessageLinks& messages = c.Messages();
        c.Store().lineon = 0;
        c.State().OsnapOn = 0;
        // Queued and run by a full step, unlike the fixture's direct call, so the refusal is
        // tested along the path a queued action takes.
        c.State().energbuf = Queue({action});
        c.Step();
        // Comparing the whole list also fails on a second message, not just on a wrong one.
        EXPECT_EQ(messages.shown, std::vector<int16_t>{20}) << action;
        EXPECT_EQ(c.State().OsnapOn, 0);
        EXPECT_EQ(c.Store().selecton, 0);
        EXPECT_EQ(c.Store().OnlyCircleOn, 0);
        EXPECT_EQ(c.Store().OnlyPointOn, 0);
        EXPECT_EQ(c.Store().intersecon, 0);
    }
}

TEST(InterpLines, LineAndPolylineWhileAPolylineIsBuilt)
{
    const std::string segment(24, 's');
    {
        // Line with segments: the polyline goes on.
        LinesFixture f;
        f.a.polyLnOn = 1;
        f.a.polyStr = segment;
        f.sxd.lineon = 1;
        f.sxd.firstsec = 1;
        f.Run(5);
        EXPECT_EQ(f.a.polyLnOn, 1);
        EXPECT_EQ(f.a.polyStr, segment);
        EXPECT_EQ(f.a.delcmnd, 1);
        EXPECT_EQ(f.sxd.lineon, 1);
        EXPECT_EQ(f.sxd.firstsec, 0);
    }
    {
        // Polyline while one without segments is built: nothing queued,
        // no new polyline.
        LinesFixture f;
        f.a.polyLnOn = 1;
        f.a.polyStr.clear();
        // Starting a polyline saves objpoi in BAKobjpoi, as the last block checks. This case sets
        // polyLnOn by hand, so it has to fill the backups itself.
        f.a.BAKaasxdar = f.sxd.aasxdar;
        f.a.BAKobjpoi = f.sxd.objpoi;
        // An action is already waiting, so the empty queue afterwards means it was dropped, not
        // merely that nothing was added.
        f.a.energbuf = Queue({9});
        f.Run(6);
        EXPECT_TRUE(f.a.energbuf.empty());
        EXPECT_EQ(f.a.polyLnOn, 0);
    }
    {
        // Otherwise: 53 then Line queued, a polyline started.
        LinesFixture f;
        f.a.polyLnOn = 0;
        f.Run(6);
        // Two bytes per action, low byte first: 35 00 is hex 35, which is 53, and 05 00 is 5, the
        // Line action.
        EXPECT_EQ(HexOf(f.a.energbuf), "35 00 05 00");
        EXPECT_EQ(f.a.polyLnOn, 1);
        EXPECT_EQ(f.a.BAKobjpoi, f.sxd.objpoi);
    }
}

TEST(InterpLines, PointStartsOnePointInputAndOrthoSwitches)
{
    LinesFixture f;
    f.sxd.lineon = 1;
    f.sxd.firstsec = 1;
    f.Run(7);
    // Line input runs with lineon 1; the 2 marks the single point input.
    EXPECT_EQ(f.sxd.lineon, 2);
    EXPECT_EQ(f.sxd.firstsec, 0);
    EXPECT_EQ(f.a.pointOn, 1);
    EXPECT_EQ(f.sxd.drawchange, 1);

    f.a.oldxm = 5;
    f.Run(58);
    EXPECT_EQ(f.sxd.OrthoOn, 1);
    EXPECT_EQ(f.a.oldxm, -1);
    f.Run(59);
    EXPECT_EQ(f.sxd.OrthoOn, 0);
    EXPECT_EQ(f.a.delcmnd, 1);
}

TEST(InterpZoomSubroutines, TheZoomUndoPushAndTheZoomToTheLimits)
{
    struct Case {
        int16_t ZoomUndoOn, ZoomBoxOn;
        bool pushed;
    };
    for (const Case& k : std::vector<Case>{{1, 0, true}, {1, 1, false}, {0, 0, false}}) {
        InterpControl c;
        cModSxd1& sxd1 = NeedPart(c.In().Parts().ModSxd1);
        // Empties the undo buffer first, so that an entry read below can come only from this push.
        sxd1.ClearUndo();
        c.State().ZoomUndoOn = k.ZoomUndoOn;
        c.State().ZoomBoxOn = k.ZoomBoxOn;
        c.Steps().ZoomUndoPush();
        int16_t op = 2;
        std::string entry;
        sxd1.UndoBuffer(op, entry);
        // The size test comes first, so an entry too short to hold the two-byte number counts as
        // not pushed. A pushed zoom entry starts with 16.
        EXPECT_EQ(entry.size() >= 2 && LibMath::Bin2ToInt(entry.substr(0, 2)) == 16, k.pushed) << k.ZoomBoxOn;
        op = 2;
        std::string more;
        sxd1.UndoBuffer(op, more);
        EXPECT_TRUE(more.empty()) << "one entry only";
    }

    InterpControl c;
    cModSxd& sxd = c.Store();
    sxd.AddToZoomStack(1, 2, 3, 4);
    sxd.AddToZoomStack(5, 6, 7, 8);
    // Without a raised index the later check for 1 would prove nothing, so the test stops here.
    ASSERT_GT(sxd.ZoomStackIdx, 1);
    sxd.wdminx = -10, sxd.wdminy = -5, sxd.wdmaxx = 30, sxd.wdmaxy = 25;
    c.State().Scrollchange = 1;
    c.Dim().ZoomChange = false;
    // Drops the calls recorded so far, because the list is compared as a whole below.
    c.Steps().StandInCalls.clear();
    c.Steps().ZoomToLimits();
    EXPECT_EQ(sxd.ZoomStackIdx, 1);
    for (const auto& row : sxd.ZoomStack)
        for (float v : row)
            EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(c.Dim().ZoomChange);
    EXPECT_EQ(c.State().Scrollchange, 0);
    EXPECT_EQ(c.Steps().Members(), std::vector<std::string>{"ScrollStepRefresh"});
}

TEST(InterpZoomSubroutines, ARedrawRequestRecomputesTheScrollStepsOnce)
{
    InterpControl c;
    // The request just raises flags; the scroll steps are recomputed in the next step.
    c.Steps().RedrawRequest(true);
    EXPECT_EQ(c.State().Scrollchange, 1);
    EXPECT_EQ(c.Store().drawchange, 1);
    EXPECT_EQ(c.Store().refreshz, 1);
    c.Steps().StandInCalls.clear();
    c.Dim().fScrollchange = false;
    c.Step();
    // The first step has to clear Scrollchange, otherwise this one would recompute again and the
    // count would be 2.
    c.Step();
    const std::vector<std::string> members = c.Steps().Members();
    EXPECT_EQ(std::count(members.begin(), members.end(), "ScrollStepRefresh"), 1);
    EXPECT_EQ(c.State().Scrollchange, 0);
    EXPECT_TRUE(c.Dim().fScrollchange);

    // The form without leaves the scroll steps alone.
    c.Steps().RedrawRequest(false);
    EXPECT_EQ(c.State().Scrollchange, 0);
    EXPECT_EQ(c.Store().drawchange, 1);
}
