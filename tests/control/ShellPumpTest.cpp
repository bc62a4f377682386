// The engine tick, the event pump, the relays of the engine's events and
// the bounds members.
#include "ShellHost.h"

#include "control/common/cHandle.h"
#include "control/common/cKeloProp.h"
#include "control/common/cModEvents.h"
#include "control/store/cModSxd.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

// A control with a named drawing already open. The tests set the engine's report flags by hand and
// call the pump themselves, so each event in the log can be traced to one flag.
struct Pump : ShellControl {
    QTemporaryDir data;
    Pump() { OpenNamed(data.path().toStdString()); }
    cKeloDim& Dim() { return in->Dim(); }
    // Index 0 is a filler, as in the point arrays further down, so the handles are 7 and 8. The
    // second argument says that the program made the items, hence the negation.
    void NewItems(bool user) { in->Handles().SetNewHandles({0, 7, 8}, !user); }
    void Repainted(int32_t h)
    {
        // The handle is listed before the flag goes up, so a pump that sees the flag finds the
        // handle too.
        in->Dim().AddRepaintHandle(h);
        in->Dim().fDrawingRepainted(true);
    }
};

// Reports that arrive during a pause are dropped, not saved up: after the pause only the new
// repaint is raised. The zoom flag is the exception and stays set until a pump that is not paused.
TEST(ShellPump, PausedEventsStillConsumeTheirReportsButTheZoomFlagWaits)
{
    Pump p;
    p.shell->PauseKeloEvents(true);
    p.NewItems(true);
    p.in->Store().SelectStr = "sel";
    p.Dim().DrawingChange = true;
    p.Repainted(7);
    p.Dim().ZoomChange = true;
    // The mouse entry is lost with the rest. The mouse is still over the control in the second
    // pump, yet no MouseIn comes.
    p.host.over = true;
    EXPECT_FALSE(p.shell->PumpEvents());
    EXPECT_TRUE(p.log.names.empty());
    EXPECT_EQ(p.in->Handles().lNewHandles, 0);
    EXPECT_FALSE(p.Dim().DrawingChange);
    EXPECT_TRUE(p.Dim().ZoomChange);
    p.shell->PauseKeloEvents(false);
    p.Repainted(8);
    EXPECT_TRUE(p.shell->PumpEvents());
    // Nothing new but the repaint; the zoom flag is handled now.
    EXPECT_EQ(p.log.names, std::vector<std::string>{"DrawingRepainted"});
    EXPECT_FALSE(p.Dim().ZoomChange);
    // The lens is redrawn for the zoom flag although the window has not changed and no ZoomChange
    // is raised.
    EXPECT_EQ(p.host.lensDraws, 1);
}

// The pump compares the mouse state with that of the pump before and raises events on changes
// only. Moving again is what allows the next MouseStop, so two rests give two of them over four
// resting or moving pumps after the entry.
TEST(ShellPump, MouseInOneStopPerRestAndMouseOut)
{
    Pump p;
    p.host.over = true;
    p.host.stop = false;
    p.shell->PumpEvents(); // enters, moving
    p.host.stop = true;
    p.shell->PumpEvents(); // rests
    p.shell->PumpEvents(); // still resting: no second MouseStop
    p.host.stop = false;
    p.shell->PumpEvents(); // moves again
    p.host.stop = true;
    p.shell->PumpEvents(); // rests again
    // Only the first pump after leaving raises MouseOut; the second finds nothing new.
    p.host.over = false;
    p.shell->PumpEvents();
    p.shell->PumpEvents();
    EXPECT_EQ(p.log.names,
              (std::vector<std::string>{"MouseIn", "MouseStop", "MouseStop", "MouseOut"}));
}

// In each silent case the new handles are still consumed. Otherwise the items made during the
// polyline would be reported by a later pump, once the polyline is over.
TEST(ShellPump, NoNewUserItemsDuringAPolylineOrForMembers)
{
    Pump p;
    // -1 is True in the automation convention.
    p.host.polyLine = -1;
    p.NewItems(true);
    p.shell->PumpEvents();
    p.host.polyLine = 0;
    p.NewItems(false); // made by the program
    p.shell->PumpEvents();
    EXPECT_EQ(p.log.Count("NewUserItems"), 0);
    EXPECT_EQ(p.in->Handles().lNewHandles, 0);
    // Items made inside the API bracket: never reported, and the lens closes.
    p.Dim().MagnifyOn = true;
    p.shell->BeginApiAction();
    EXPECT_TRUE(p.Dim().StopActionsOn);
    p.NewItems(true);
    p.shell->EndApiAction();
    p.shell->PumpEvents();
    EXPECT_EQ(p.log.Count("NewUserItems"), 0);
    EXPECT_FALSE(p.Dim().StopActionsOn);
    EXPECT_EQ(p.host.lensCloses, 1);
    // The same report outside the bracket is raised, so EndApiAction has lifted the suppression.
    p.NewItems(true);
    p.shell->PumpEvents();
    EXPECT_EQ(p.log.Count("NewUserItems"), 1);
}

TEST(ShellPump, ChangeRepaintsSmallDrawingsAndTiledOnes)
{
    Pump p;
    // This takes the drawing out of the small ones, so Change is raised without a repaint. With a
    // tile picture set, the same change sends command 205.
    p.in->Handles().Handle(1001);
    p.Dim().DrawingChange = true;
    p.shell->PumpEvents();
    EXPECT_EQ(p.log.names, std::vector<std::string>{"Change"});
    EXPECT_TRUE(p.host.dispatched.empty());
    p.in->Prop().TilePictureFile("tile.bmp");
    p.Dim().DrawingChange = true;
    p.shell->PumpEvents();
    EXPECT_EQ(p.host.dispatched, std::vector<int32_t>{205});
}

// The pump keeps the last window it reported and compares the next with it. The first run finds a
// new window, 1,2 to 3,4, and raises ZoomChange; the second finds the same one and raises nothing,
// but the lens is drawn in both.
TEST(ShellPump, AnUnchangedZoomWindowRaisesNothingButRedrawsTheLens)
{
    Pump p;
    cModSxd& view = p.in->Store();
    view.zx1 = 1, view.zy1 = 2, view.zx2 = 3, view.zy2 = 4;
    for (int run = 0; run < 2; ++run) {
        p.Dim().ZoomChange = true;
        p.Repainted(3 + run);
        p.shell->PumpEvents();
    }
    EXPECT_EQ(p.log.Count("ZoomChange"), 1);
    EXPECT_EQ(p.host.lensDraws, 2);
    // The remembered right edge, taken from zx2.
    EXPECT_EQ(p.shell->mState.xMaxZoomSeen, 3.0f);
}

// A handler may pump again while the outer pump is still at work. The selection report must be
// consumed before its event is raised, or the inner pump would raise SelectChange again without
// end. The change flag is still set at that point, so the inner pump raises Change and the outer
// one finds nothing left to raise.
TEST(ShellPump, AnInnerPumpInASelectChangeHandlerRaisesTheChangeThere)
{
    Pump p;
    std::vector<std::string> inner;
    p.log.onSelectChange = [&] {
        p.shell->GetKeloEvents();
        // A copy taken inside the handler shows that Change came from the inner pump.
        inner = p.log.names;
    };
    p.in->Store().SelectStr = "sel";
    p.Dim().DrawingChange = true;
    EXPECT_TRUE(p.shell->PumpEvents());
    EXPECT_EQ(inner, (std::vector<std::string>{"SelectChange", "Change"}));
    EXPECT_EQ(p.log.names, (std::vector<std::string>{"SelectChange", "Change"}));
}

TEST(ShellTimer, ACurrentCommandRunsOnlyThePumpAndAFailingStepLeavesNothingSet)
{
    Pump p;
    p.host.timer = true;
    // A command in progress holds back the engine step, but the pump still runs and reports the
    // mouse.
    p.host.navCommand = 12;
    p.host.over = true;
    p.shell->Timer1_Timer();
    EXPECT_EQ(p.host.steps, 0);
    EXPECT_EQ(p.log.names, std::vector<std::string>{"MouseIn"});
    p.host.navCommand = 0;
    p.host.step = [](int16_t&) { throw rt::Error(5); };
    EXPECT_THROW(p.shell->Timer1_Timer(), rt::Error);
    // Both marks must be taken back on the way out of the exception as well, not only after a step
    // that returns.
    EXPECT_FALSE(p.shell->fStepBusy);
    EXPECT_FALSE(p.host.formOn);
    // Removed so that a step run by mistake would show up in the count instead of throwing.
    p.host.step = nullptr;
    p.shell->PauseKelo(true);
    p.shell->Timer1_Timer();
    // The one step counted is the failing one above.
    EXPECT_EQ(p.host.steps, 1); // paused: no engine step
}

// The lock forces cancel for clicks that select or give a point, but lets the corners of a zoom
// window through, since zooming changes no item. The event itself is raised for all three types.
TEST(ShellRelays, LockEditCancelsClicksButZoomCornersAndNothingWithoutASession)
{
    Pump p;
    p.shell->LockEdit(true);
    cModEvents& ev = p.in->Events();
    for (KeloClickType type : {Select_ct, ZoomWindowCorner_ct, Point_ct}) {
        int16_t button = 1, shift = 0;
        int32_t x = 0, y = 0;
        bool cancel = false;
        ev.RaiseEventBeforeClick(button, shift, x, y, type, cancel);
        EXPECT_EQ(cancel, type != ZoomWindowCorner_ct) << type;
    }
    p.shell->PauseKeloEvents(true);
    int16_t button = 1, shift = 0;
    int32_t x = 0, y = 0;
    KeloClickType type = Select_ct;
    bool cancel = false;
    ev.RaiseEventBeforeClick(button, shift, x, y, type, cancel);
    EXPECT_TRUE(cancel); // the forced cancel holds while paused
    // Three from the loop; the click during the pause adds none.
    EXPECT_EQ(p.log.Count("BeforeClick"), 3);
}

TEST(ShellRelays, BeforeEventsCarryTheSelectionAndTheHostsAnswer)
{
    Pump p;
    cModEvents& ev = p.in->Events();
    float dx = 1, dy = 2;
    bool cancel = false;
    // The event is about the selected items, so an empty selection leaves the displacement and
    // cancel as they were.
    ev.RaiseEventBeforeMove(dx, dy, cancel); // nothing selected: not raised
    EXPECT_EQ(p.log.Count("BeforeMove"), 0);
    p.host.selection = {4, 9};
    // The arguments are references all the way through, so the 5 written by the container arrives
    // in the caller's dx.
    p.log.onBeforeMove = [](float& mDx, bool&) { mDx = 5; };
    ev.RaiseEventBeforeMove(dx, dy, cancel);
    EXPECT_EQ(dx, 5.0f);
    EXPECT_FALSE(cancel);
}

TEST(ShellRelays, UserOsnapPrintingPageAndPointSelections)
{
    Pump p;
    cModEvents& ev = p.in->Events();
    int32_t h = 0;
    float a = 0, b = 0, c = 0, d = 0, nx = 0, ny = 0;
    bool none = false;
    // Handle 0 means no item, so there is nothing to ask the container about.
    ev.RaiseEventUserOsnap(h, a, b, c, d, nx, ny, none);
    EXPECT_EQ(p.log.Count("UserOsnap"), 0);
    p.shell->PauseKeloEvents(true);
    h = 3;
    // Raised even during a pause: the engine needs the answer for its snap, so this event is a
    // question and not just a report.
    ev.RaiseEventUserOsnap(h, a, b, c, d, nx, ny, none);
    EXPECT_EQ(p.log.Count("UserOsnap"), 1);
    p.shell->PauseKeloEvents(false);

    int32_t page = 1, pages = 2;
    // Each engine report of the same page after the first is not passed on.
    for (int32_t now : {1, 2}) {
        p.Dim().PrintingNowPage(now);
        page = now;
        ev.RaiseEventPrintingPage(page, pages);
        ev.RaiseEventPrintingPage(page, pages);
    }
    EXPECT_EQ(p.log.Count("PrintingPage"), 2);

    // The leading zero byte marks the control's own request for a print window. The same text
    // without it, as in hostId below, belongs to the container and is raised as SelectedPoints.
    std::string id = std::string(1, '\0') + "@_Print";
    int32_t n = 2;
    // Index 0 is unused: the two corners are (8, 1) and (2, 6). Ordered on each axis they make the
    // print window 2, 1 to 8, 6, and the x values are swapped in the caller's array too.
    std::vector<float> x{0, 8, 2}, y{0, 1, 6}, z{0, 0, 0};
    ev.RaiseEventSelectedPoints(id, n, x, y, z);
    ASSERT_EQ(p.host.printed.size(), 1u);
    EXPECT_EQ(p.host.printed[0], (std::vector<float>{2, 1, 8, 6}));
    EXPECT_EQ(x, (std::vector<float>{0, 2, 8}));
    EXPECT_EQ(p.host.navCommands, std::vector<int32_t>{1});
    std::vector<float> x2{0, 3, 3}, y2{0, 4, 4};
    ev.RaiseEventSelectedPoints(id, n, x2, y2, z);
    EXPECT_EQ(p.host.printed.size(), 1u); // equal points print nothing
    std::string hostId = "@_Print";
    ev.RaiseEventSelectedPoints(hostId, n, x, y, z);
    EXPECT_EQ(p.log.Count("SelectedPoints"), 1);
}

TEST(ShellBounds, ZoomIsOrderedDrawingGrowsTheAreaFlatBoxesFail)
{
    Pump p;
    // The corners are given the wrong way round, x from 8 to 2 and y from 9 to 3. The arguments
    // are put in order in place, so the caller sees the window that was set.
    float a = 8, b = 9, c = 2, d = 3;
    ASSERT_TRUE(p.shell->SetBoundsZoom(a, b, c, d));
    EXPECT_EQ((std::vector<float>{a, b, c, d}), (std::vector<float>{2, 3, 8, 9}));
    EXPECT_EQ((std::vector<float>(p.host.zoom, p.host.zoom + 4)), (std::vector<float>{2, 3, 8, 9}));

    float x1 = 0, y1 = 0, z1 = 0, x2 = 5, y2 = 5, z2 = 0;
    ASSERT_TRUE(p.shell->SetBoundsDrawing(x1, y1, z1, x2, y2, z2)); // inside the area
    EXPECT_TRUE(p.host.dispatched.empty());
    x1 = -8, x2 = 30;
    ASSERT_TRUE(p.shell->SetBoundsDrawing(x1, y1, z1, x2, y2, z2));
    // The new area is the union with the old one: x comes from the box, -8 to 30, while y keeps
    // the old -5 to 20 because 0 to 5 lies inside it.
    EXPECT_EQ((std::vector<float>(p.host.area, p.host.area + 6)), (std::vector<float>{-8, -5, 0, 30, 20, 0}));
    EXPECT_EQ(p.host.dispatched, std::vector<int32_t>{3}); // All_c
    // The extents take the box as given, beside the area that grew around it.
    EXPECT_EQ(p.host.extents[0], -8.0f);

    // In each call below x runs from 1 to 1, so the box has no width although y runs from 0 to 7.
    float f1 = 1, f2 = 1, f3 = 0, f4 = 1, f5 = 7, f6 = 0;
    EXPECT_FALSE(p.shell->SetBoundsZoom(f1, f3, f2, f5));
    EXPECT_FALSE(p.shell->SetBoundsDrawing(f1, f3, f3, f2, f5, f6));
    EXPECT_FALSE(p.shell->SetBoundsKelo(f1, f3, f3, f4, f5, f6));
    EXPECT_FALSE(p.shell->SetBoundsStretch(f1, f3, f2, f5));
    p.host.enabled = false;
    EXPECT_FALSE(p.shell->GetBoundsDrawing(f1, f2, f3, f4, f5, f6));
}

// An area or extents holding no number, or lying past what the store keeps
// of a coordinate, are refused and change nothing.
TEST(ShellBounds, BoundsThatAreNoNumbersOrPastTheStoreAreRefused)
{
    // Every ordered comparison with a NaN is false, so a test for minimum above maximum alone
    // would let one through.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        // Minimum x, y, z and then maximum x, y, z, in the order of the calls below.
        float b[6];
    } cases[] = {
        {"x minimum not a number", {nan, 0, 0, 50, 50, 0}},
        {"y maximum not a number", {0, 0, 0, 50, nan, 0}},
        {"z minimum not a number", {0, 0, nan, 50, 50, 0}},
        {"infinite", {-inf, -inf, 0, inf, inf, 0}},
        {"past the store", {0, 0, 0, 1e38f, 50, 0}},
        {"z past the store", {0, 0, -3e38f, 50, 50, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new control for each case, so that one wrongly accepted box cannot disturb the next.
        Pump p;
        const std::vector<float> area(p.host.area, p.host.area + 6), extents(p.host.extents, p.host.extents + 6);
        // Two copies, because the members take their arguments by reference and may reorder them.
        float a[6], d[6];
        std::copy(std::begin(c.b), std::end(c.b), a);
        std::copy(std::begin(c.b), std::end(c.b), d);
        EXPECT_FALSE(p.shell->SetBoundsKelo(a[0], a[1], a[2], a[3], a[4], a[5]));
        EXPECT_FALSE(p.shell->SetBoundsDrawing(d[0], d[1], d[2], d[3], d[4], d[5]));
        EXPECT_EQ(std::vector<float>(p.host.area, p.host.area + 6), area);
        EXPECT_EQ(std::vector<float>(p.host.extents, p.host.extents + 6), extents);
        EXPECT_TRUE(p.host.dispatched.empty());
    }
    // The store's own bound is still an area.
    Pump p;
    float a = -1e30f, b = -1e30f, c = 0, d = 1e30f, e = 1e30f, f = 0;
    EXPECT_TRUE(p.shell->SetBoundsKelo(a, b, c, d, e, f));
}

// Showing the whole area goes through the Command property, which ends
// what the interpreter was collecting as any command given there does.
TEST(ShellBounds, SettingTheAreaShowsAllAndErasesTheEngineArrays)
{
    Pump p;
    float x1 = 0, y1 = 0, z1 = 0, x2 = 5, y2 = 5, z2 = 0;
    ASSERT_TRUE(p.shell->SetBoundsDrawing(x1, y1, z1, x2, y2, z2)); // inside the area: no show-all
    EXPECT_EQ(p.host.erases, 0);
    float a = -1, b = -2, c = 0, d = 40, e = 30, f = 0;
    ASSERT_TRUE(p.shell->SetBoundsKelo(a, b, c, d, e, f));
    EXPECT_EQ(p.host.dispatched, std::vector<int32_t>{3}); // All_c
    EXPECT_EQ(p.host.erases, 1);
    // -50 lies outside the area, which now starts at x = -1, so the area grows, everything is
    // shown again and the arrays are erased a second time.
    x1 = -50;
    ASSERT_TRUE(p.shell->SetBoundsDrawing(x1, y1, z1, x2, y2, z2)); // reaches beyond: the area grows
    EXPECT_EQ(p.host.erases, 2);
}

} // namespace
