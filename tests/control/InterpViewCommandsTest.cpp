// The view commands and the zoom stack.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "TestUtil.h"

#include "control/cad/cModLb1.h"
#include "control/cad/cModLb1Calls.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The control is declared first because members are initialised in order of declaration and the
// references below are taken from it.
struct ViewFixture {
    InterpControl c;
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    cKeloDim& dim = c.Dim();
    ViewFixture() { c.Steps(); }
    // Calls ViewCommands directly instead of c.Step(), so the queue is not worked off: an action
    // that a command queues stays in energbuf, where the tests can read it.
    KeloActionSteps::StepEnd Run(int16_t action)
    {
        a.energty = action;
        int16_t mode = 1;
        return c.Steps().ViewCommands(mode);
    }
    void Window(float x1, float y1, float x2, float y2)
    {
        // Sets the four corner values and nothing else. Values that depend on the window follow
        // only when a test calls ZoomRange itself.
        sxd.zx1 = x1, sxd.zy1 = y1, sxd.zx2 = x2, sxd.zy2 = y2;
    }
    std::array<float, 4> Window() const { return {sxd.zx1, sxd.zy1, sxd.zx2, sxd.zy2}; }
};

} // namespace

TEST(InterpViewCommands, TheHundredAndFirstPushOverwritesTheLastPosition)
{
    ViewFixture f;
    // The position starts at 1 and push n writes position n + 1, so push 99 fills position 100
    // with 99. Pushes 100 and 101 find no further position and write over the same one, which ends
    // with 101.
    for (int i = 1; i <= 101; ++i) {
        f.Window(0, 0, static_cast<float>(i), static_cast<float>(i));
        f.c.Steps().ZoomStackPush();
    }
    EXPECT_EQ(f.sxd.ZoomStackIdx, 100);
    EXPECT_EQ(f.sxd.ZoomStack[100][3], 101.f);
    // The position below the last is untouched by the two extra pushes: it still holds push 98.
    EXPECT_EQ(f.sxd.ZoomStack[99][3], 98.f);
    EXPECT_TRUE(f.dim.ZoomChange);
}

TEST(InterpViewCommands, PushesWaitWhileTheDynamicZoomOrTheBoxWindowIsOn)
{
    // One flag is on in each pass, so each has to hold the push back on its own.
    for (int which = 0; which < 2; ++which) {
        ViewFixture f;
        f.dim.ZoomDynamicOn = which == 0;
        f.a.ZoomBoxOn = which == 1 ? 1 : 0;
        f.dim.ZoomChange = false;
        f.Window(1, 2, 3, 4);
        f.c.Steps().ZoomStackPush();
        EXPECT_EQ(f.sxd.ZoomStackIdx, 1) << which;
        // The window pushed has no zero in it, so a zero here shows that position 2 was not
        // written.
        EXPECT_EQ(f.sxd.ZoomStack[2][1], 0.f);
        EXPECT_FALSE(f.dim.ZoomChange);
    }
}

TEST(InterpViewCommands, PanAndDynamicZoomStepsAreReportedToTheContainer)
{
    // The container's rulers follow the ZoomChange event: every step that
    // moved or grew the window must mark it, the dynamic zoom's too, whose
    // push waits while it runs.
    for (const bool dynamic : {false, true}) {
        ViewFixture f;
        f.sxd.wdminx = -1000, f.sxd.wdminy = -1000, f.sxd.wdmaxx = 1000, f.sxd.wdmaxy = 1000;
        f.Window(0, 0, 100, 100);
        f.sxd.ZoomRange(f.sxd.zx1, f.sxd.zy1, f.sxd.zx2, f.sxd.zy2);
        // The limits are set again so that the step starts from known ones, whatever ZoomRange did
        // to them.
        f.sxd.wdminx = -1000, f.sxd.wdminy = -1000, f.sxd.wdmaxx = 1000, f.sxd.wdmaxy = 1000;
        // Read back after ZoomRange instead of assuming 0, 0, 100, 100, so that a change made by
        // that call is not taken for the step's.
        const std::array<float, 4> before = f.Window();
        f.dim.PanOn = !dynamic;
        f.dim.ZoomDynamicOn = dynamic;
        f.dim.PanX = 5;
        f.dim.PanY = 3;
        f.dim.ZoomChange = false;
        // The action has to go with the flag set above: -118 with ZoomDynamicOn, -117 with PanOn.
        f.Run(dynamic ? -118 : -117);
        EXPECT_NE(f.Window(), before) << dynamic;
        EXPECT_TRUE(f.dim.ZoomChange) << dynamic;
    }
}

TEST(InterpViewCommands, PreviousWalksBackOrRecomputesTheLimits)
{
    ViewFixture f;
    f.Window(0, 0, 10, 10);
    f.c.Steps().ZoomStackPush(); // position 2
    f.Window(2, 2, 5, 5);
    f.c.Steps().ZoomStackPush(); // position 3
    // With the limits unchanged, 26 goes from position 3 to 2 and loads the window stored there,
    // 0, 0, 10, 10.
    f.dim.fZmAllChange = false;
    f.Run(26);
    EXPECT_EQ(f.sxd.ZoomStackIdx, 2);
    EXPECT_EQ(f.Window(), (std::array<float, 4>{0, 0, 10, 10}));
    EXPECT_EQ(f.sxd.drawchange, 1);

    // At position 2 with the limits changed: AutoLimits instead of column 1.
    f.a.energbuf.clear();
    f.dim.fZmAllChange = true;
    f.Run(26);
    EXPECT_EQ(f.sxd.ZoomStackIdx, 1);
    // The recomputation is only queued, as action 50. Run does not take it from the queue, so the
    // window below is still the one from position 2.
    EXPECT_EQ(f.a.energbuf, Queue({50}));
    EXPECT_EQ(f.Window(), (std::array<float, 4>{0, 0, 10, 10}));
}

TEST(InterpViewCommands, PreviousAtTheFirstPositionOnTheLimitsChangesNothing)
{
    ViewFixture f;
    f.dim.fZmAllChange = false;
    f.sxd.wdminx = -1, f.sxd.wdminy = -2, f.sxd.wdmaxx = 30, f.sxd.wdmaxy = 20;
    // The window equals the limits in all four values, which together with position 1 leaves 26
    // nothing to do.
    f.Window(-1, -2, 30, 20);
    f.sxd.drawchange = 0;
    f.dim.ZoomChange = false;
    f.Run(26);
    EXPECT_EQ(f.Window(), (std::array<float, 4>{-1, -2, 30, 20}));
    EXPECT_EQ(f.sxd.drawchange, 0);
    EXPECT_FALSE(f.dim.ZoomChange);
    // Away from the limits: the zoom stack is reset.
    f.Window(0, 0, 5, 5);
    f.Run(26);
    EXPECT_EQ(f.Window(), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(f.sxd.ZoomStackIdx, 1);
    EXPECT_TRUE(f.dim.ZoomChange);
}

TEST(InterpViewCommands, AResetLeavesAnEmptyWindow)
{
    ViewFixture f;
    f.Window(1, 2, 3, 4);
    f.c.Steps().ZoomStackPush();
    f.dim.ZoomChange = false;
    // The reset from position 2 also clears what was stored there, so the old window cannot be
    // reached again through the stack.
    f.Run(3);
    EXPECT_EQ(f.Window(), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(f.sxd.ZoomStackIdx, 1);
    EXPECT_TRUE(f.dim.ZoomChange);
    EXPECT_FALSE(f.dim.fZmAllChange);
    EXPECT_EQ(f.sxd.ZoomStack[2][1], 0.f);
    // All again at position 1 with the limits unchanged is not taken.
    EXPECT_EQ(f.Run(3), KeloActionSteps::StepEnd::Unable);
}

TEST(InterpViewCommands, RedrawDuringTrimStartsTrimAgain)
{
    ViewFixture f;
    f.sxd.extendon = 2;
    f.Run(31);
    EXPECT_EQ(f.sxd.extendon, 0);
    // Trim is ended first and then queued again as 38, so it restarts in a later step, while the
    // redraw is already marked by the two values below.
    EXPECT_EQ(f.a.energbuf, Queue({38}));
    EXPECT_EQ(f.sxd.drawchange, 1);
    EXPECT_EQ(f.sxd.refreshz, 1);
}

TEST(InterpViewCommands, CalcBoundsLeavesTheView)
{
    ViewFixture f;
    f.Window(1, 2, 3, 4);
    f.c.Steps().ZoomStackPush();
    // A copy of the whole stack, so that a change in a position other than the current one is
    // found too.
    const auto stack = f.sxd.ZoomStack;
    f.sxd.drawchange = 0;
    f.Run(201);
    EXPECT_EQ(f.Window(), (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_EQ(f.sxd.ZoomStackIdx, 2);
    EXPECT_EQ(f.sxd.ZoomStack, stack);
    EXPECT_EQ(f.sxd.drawchange, 0);
    // Extends takes the extents as the window and pushes it.
    f.Run(32);
    EXPECT_EQ(f.sxd.ZoomStackIdx, 3);
    EXPECT_EQ(f.Window(), (std::array<float, 4>{f.sxd.dminx, f.sxd.dminy, f.sxd.dmaxx, f.sxd.dmaxy}));
}


TEST(InterpViewCommands, ThreeDOnAZoomedViewGoesOnAsAll)
{
    // The position is set by hand, without a push: 1 stands for the unzoomed view and 2 for a
    // zoomed one.
    for (int16_t pos : {1, 2}) {
        ViewFixture f;
        cModKelo& kelo = f.c.In().Commands();
        f.sxd.ZoomStackIdx = pos;
        const auto end = f.Run(18);
        EXPECT_EQ(f.a.Exec3DOn, 1);
        EXPECT_NE(kelo.File3DNumber(), 0) << "the 3D file is open for the walk";
        // Run stops before the walk that would finish the export, so the file is still open and
        // has to be closed here.
        kelo.Close3DFile();
        if (pos == 2) {
            // A zoomed view changes the action itself from 18 to 3 and asks for another dispatch.
            // At position 1 the command simply ends.
            EXPECT_EQ(end, KeloActionSteps::StepEnd::DispatchAgain);
            EXPECT_EQ(f.a.energty, 3);
        } else {
            EXPECT_EQ(end, KeloActionSteps::StepEnd::End);
        }
    }
}

TEST(InterpViewCommands, ThreeDWritesTheDrawingsRaisedLinesForTheTool)
{
    ViewFixture f;
    // The segment's record reaches the file only if the redraw walk really runs.
    f.c.Steps().runRedrawWalk = true;
    f.sxd.LayerLock.assign(256, 0);
    f.sxd.LayerOff.assign(256, 0);
    // The height is set just around the creation of the line, so the line takes 3 and the store is
    // back at 0 before the export.
    f.sxd.Height3D = 3; // a wall: a line with a height
    ASSERT_GT(f.sxd.Direct_SxdLine(0, 0, 0, 10, 0, 0, 3, 1, 0, 0, {}, false), 0);
    f.sxd.Height3D = 0;
    const std::string file = f.dim.sWorkDir() + "sxd3D.tmp";
    // Queued and run as a whole step, unlike the test above, so that the export is carried through
    // to its end and Exec3DOn goes back to 0.
    f.a.energbuf = Queue({18});
    f.c.Step();
    // The extents record, then the one segment: 41 bytes each.
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), 2 * 41);
    EXPECT_EQ(f.a.Exec3DOn, 0);
    EXPECT_EQ(f.sxd.D3[0], 0) << "the next redraw draws on the screen again";
}
