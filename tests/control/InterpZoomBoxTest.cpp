// The zoom box window: its opening, what closes it and what runs inside it,
// its view from a zoom drag and its redraw, and the one saved copy of the
// view parameters.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/common/PrgRest.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace {

using ZoomBoxCall = KeloActionInterpreter::StandInCall;

// The view's twenty-one parameters as the copy keeps them.
struct ZoomBoxView {
    // Views are compared place by place, so both ZoomBoxViewOf overloads must fill the arrays in
    // the same order.
    std::array<float, 13> singles;
    std::array<int32_t, 8> pixels;
    // Compares floats exactly, which suits values that are saved and copied back without being
    // computed again.
    bool operator==(const ZoomBoxView&) const = default;
};

ZoomBoxView ZoomBoxViewOf(const cModSxd& s)
{
    // A change of order here must be made in the other overload too, and in the redraw test, which
    // reads xmaxv as pixels[4].
    return {{s.zx1, s.zy1, s.zx2, s.zy2, s.synt, s.wdmaxx, s.wdmaxy, s.Minx, s.Miny, s.Maxx, s.Maxy, s.ZoomDx,
             s.ZoomDy},
            {s.scrwx, s.scrwy, s.xminv, s.yminv, s.xmaxv, s.ymaxv, s.minscrx, s.minscry}};
}

ZoomBoxView ZoomBoxViewOf(const cModKelo::ScreenPar& p)
{
    return {{p.zx1, p.zy1, p.zx2, p.zy2, p.synt, p.wdmaxx, p.wdmaxy, p.Minx, p.Miny, p.Maxx, p.Maxy, p.ZoomDx,
             p.ZoomDy},
            {p.scrwx, p.scrwy, p.xminv, p.yminv, p.xmaxv, p.ymaxv, p.minscrx, p.minscry}};
}

struct ZoomBoxFixture {
    InterpControl c;
    // Each walk the store asks for through its links (not run): the zoom
    // window and the right edge of the view's pixel box then.
    std::vector<std::array<float, 5>> walks;
    ZoomBoxFixture()
    {
        c.Steps();
        // The text box of the window is expected at columns 53 to 78, which goes with a text
        // screen of 80 columns.
        c.State().ScrW = 80;
        // Without a selection 112 opens the window in the same step. With one it would first end
        // the selection and wait.
        c.Store().SelectStr.clear();
        c.State().SelectV = 0;
        c.State().ZoomBoxOn = c.State().ZoomBoxDrawn = 0;
    }
    ~ZoomBoxFixture()
    {
        // The engine's end must not walk the made-up record addresses.
        c.State().sLastObjs.clear();
        c.State().ZoomBoxOn = c.State().ZoomBoxDrawn = 0;
    }
    void RecordWalks()
    {
        cModSxd& s = c.Store();
        // s is a reference to the store, so capturing it stays valid after this function returns.
        // The captured this ties the callback to the fixture, which must not be copied or moved
        // once it is set.
        c.Messages().walk = [this, &s] {
            walks.push_back({s.zx1, s.zy1, s.zx2, s.zy2, static_cast<float>(s.xmaxv)});
        };
    }
    void Run(std::initializer_list<int16_t> queue)
    {
        // Replaces whatever was queued, then takes a single step. What the step leaves in the
        // queue is there for the test to check or to run with a further Step.
        c.State().energbuf = Queue(queue);
        c.Step();
    }
    // The window opened as 112 does in a step.
    void Open()
    {
        Run({112});
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(c.State().ZoomBoxOn, 1);
        // Opening also starts the zoom input and may leave recorded calls. Both are cleared so
        // that a test sees only what its own actions cause.
        c.State().zoomon = 0;
        c.Steps().StandInCalls.clear();
    }
};

} // namespace

TEST(InterpZoomBox, OpeningSavesTheMainViewAndRunsAsZoom)
{
    ZoomBoxFixture f;
    KeloActionState& a = f.c.State();
    cModKelo& kelo = f.c.In().Commands();
    // Taken before the step, so it is the view that opening has to save.
    const ZoomBoxView main = ZoomBoxViewOf(f.c.Store());
    PrgRest::TextScreenCalls().clear();
    a.delcmnd = 0;
    f.Run({112});
    EXPECT_EQ(a.ZoomBoxOn, 1);
    EXPECT_EQ(a.ZoomBoxDrawn, 0);
    EXPECT_EQ((std::array<int32_t, 4>{a.ZoomBoxTx1, a.ZoomBoxTy1, a.ZoomBoxTx2, a.ZoomBoxTy2}),
              (std::array<int32_t, 4>{53, 3, 78, 14}));
    EXPECT_EQ(ZoomBoxViewOf(kelo.SavedScreenPar), main);
    // Zoom input runs.
    EXPECT_EQ(a.zoomon, 1);
    // Once the window is open, 112 goes on as action 2, and 2 is also what is remembered as the
    // last action.
    EXPECT_EQ(a.BoxEnergty, 2);
    EXPECT_EQ(a.oldenergty, 2);
    // The frame on the text screen draws nothing; what it kept stays empty.
    ASSERT_FALSE(PrgRest::TextScreenCalls().empty());
    EXPECT_EQ(PrgRest::TextScreenCalls().back().hook, "TextWindowBox");
    EXPECT_TRUE(a.ZoomBoxUnder1.empty() && a.ZoomBoxUnder2.empty());

    // 112 inside the window runs as Zoom and keeps the saved main view.
    f.c.Store().zx1 += 1;
    a.zoomon = 0;
    f.Run({112});
    EXPECT_EQ(a.zoomon, 1);
    EXPECT_EQ(a.ZoomBoxOn, 1);
    EXPECT_EQ(ZoomBoxViewOf(kelo.SavedScreenPar), main);
}

TEST(InterpZoomBox, ASelectionIsEndedFirstAndTheWindowOpensAtTheNextStep)
{
    // A vertex selection (SelectV) and an object selection (SelectStr) each have to hold the
    // opening back.
    for (bool vertices : {false, true}) {
        ZoomBoxFixture f;
        KeloActionState& a = f.c.State();
        if (vertices)
            a.SelectV = 1;
        else
            f.c.Store().SelectStr = std::string("\x01\x02\x03", 3);
        a.delcmnd = 0;
        f.Run({112});
        EXPECT_EQ(a.ZoomBoxOn, 0) << vertices;
        EXPECT_EQ(a.SelectV, 0) << vertices;
        EXPECT_EQ(a.delcmnd, 1) << vertices;
        // The step ends the selection and puts 112 back in the queue, so the next step finds
        // nothing selected and opens the window.
        EXPECT_EQ(a.energbuf, Queue({112})) << vertices;
        EXPECT_TRUE(f.c.Store().SelectStr.empty()) << vertices;
        // The order counts: the running command is cancelled before the selection string.
        EXPECT_EQ(f.c.Steps().Members(), (std::vector<std::string>{"RunningCommandCancel", "StringCancel"}))
            << vertices;
        f.c.Step();
        EXPECT_EQ(a.ZoomBoxOn, 1) << vertices;
        EXPECT_EQ(a.zoomon, 1) << vertices;
    }
}

TEST(InterpZoomBox, WhatClosesTheWindow)
{
    struct Case {
        int16_t action;
        std::vector<std::string> ran;
    };
    // The first three close the window without running a handler. Action 1 closes it too but goes
    // on to its own work, with the two cancels in the opposite order to that of a selection ended
    // by 112.
    for (const Case& k : std::vector<Case>{{31, {}},
                                           {202, {}},
                                           {205, {}},
                                           {1, {"StringCancel", "RunningCommandCancel"}}}) {
        ZoomBoxFixture f;
        KeloActionState& a = f.c.State();
        f.Open();
        // Set by hand, as if a view had been drawn, so that its reset can be seen.
        a.ZoomBoxDrawn = 1;
        a.delcmnd = 0;
        // Cleared after Open, which leaves 2 here, so that a remembered action would show.
        a.oldenergty = 0;
        f.Run({k.action});
        EXPECT_EQ(a.ZoomBoxOn, 0) << k.action;
        EXPECT_EQ(a.ZoomBoxDrawn, 0) << k.action;
        EXPECT_EQ(f.c.Steps().Members(), k.ran) << k.action;
        if (k.action != 1) {
            EXPECT_EQ(a.delcmnd, 1) << k.action;
            // The step ended without its end: the action is not remembered.
            EXPECT_EQ(a.oldenergty, 0) << k.action;
        }
    }
}

TEST(InterpZoomBox, ACommandTheWindowDoesNotTakeWaitsForItsClose)
{
    ZoomBoxFixture f;
    KeloActionState& a = f.c.State();
    f.Open();
    f.Run({23});
    // The close is put in front of the command: the first step only queues 31 and 23, the second
    // runs 31 and closes the window, and the third runs 23, which reaches EraseUndoRedo.
    EXPECT_EQ(a.energbuf, Queue({31, 23}));
    EXPECT_TRUE(f.c.Steps().Members().empty());
    EXPECT_EQ(a.ZoomBoxOn, 1);
    f.c.Step();
    EXPECT_EQ(a.ZoomBoxOn, 0);
    EXPECT_TRUE(f.c.Steps().Members().empty());
    f.c.Step();
    EXPECT_EQ(f.c.Steps().Members(), std::vector<std::string>{"EraseUndoRedo"});
}

TEST(InterpZoomBox, CommandsThatRunInsideTheWindow)
{
    const std::vector<std::pair<int16_t, std::string>> cases{
        {5, "LineSnapCommands"},   {103, "LabelLayerCommands"}, {8, "LineSnapCommands"},
        {9, "LineSnapCommands"},   {10, "LineSnapCommands"},    {11, "LineSnapCommands"},
        {12, "LineSnapCommands"},  {64, "LineSnapCommands"},    {66, "LineSnapCommands"},
        {87, "DrawingAids"},       {105, "DrawingAids"}};
    // One window serves all the cases, so a command that closed it would also upset those after
    // it.
    ZoomBoxFixture f;
    KeloActionState& a = f.c.State();
    f.Open();
    for (const auto& [action, handler] : cases) {
        f.c.Steps().StandInCalls.clear();
        f.Run({action});
        // The whole list is compared, so the action must reach its handler exactly once and
        // nothing else may run.
        EXPECT_EQ(f.c.Steps().StandInCalls, (std::vector<ZoomBoxCall>{{handler, action}})) << action;
        EXPECT_EQ(a.ZoomBoxOn, 1) << action;
        EXPECT_TRUE(a.energbuf.empty()) << action;
    }
}

TEST(InterpZoomBox, CheckZoomBoxKlTakesTheListedCommands)
{
    const std::array<int16_t, 33> taken{1,  2,  5,  6,  7,  8,  9,  10,  11,  12,  42,  43,  44,  48,  49,  56, 58,
                                        59, 63, 64, 66, 72, 87, 88, 89, 103, 105, 106, 108, 111, 116, 131, 144};
    int count = 0;
    for (int16_t e = -120; e <= 600; ++e) {
        // 112 is the one action that the call rewrites, which would break the check below that the
        // action is unchanged. It is tested on its own at the end.
        if (e == 112)
            continue;
        // okZb starts at neither result, so the call has to write it for refused actions too.
        int16_t action = e, okZb = -1;
        cModKelo::CheckZoomBoxKl(action, okZb);
        const bool listed = std::find(taken.begin(), taken.end(), e) != taken.end();
        EXPECT_EQ(okZb, listed ? 1 : 0) << e;
        EXPECT_EQ(action, e);
        count += okZb;
    }
    // A number listed twice would satisfy the search above but bring this count below 33.
    EXPECT_EQ(count, 33);
    for (int16_t e : {int16_t(23), int16_t(3), int16_t(31)}) {
        int16_t action = e, okZb = -1;
        cModKelo::CheckZoomBoxKl(action, okZb);
        EXPECT_EQ(okZb, 0) << e;
    }
    int16_t action = 112, okZb = 0;
    cModKelo::CheckZoomBoxKl(action, okZb);
    // Inside the window 112 is taken as 2, so opening it again becomes an ordinary zoom.
    EXPECT_EQ(action, 2);
    EXPECT_EQ(okZb, 1);
}

TEST(InterpZoomBox, AZoomDragInsideTheWindowBecomesItsView)
{
    ZoomBoxFixture f;
    KeloActionState& a = f.c.State();
    cModSxd& s = f.c.Store();
    f.Open();
    // Undo of zooms is switched on and the buffer emptied, so a missing entry afterwards is due to
    // the window and not to the setting.
    a.ZoomUndoOn = 1;
    f.c.In().Store1().ClearUndo();
    const int16_t idx = s.ZoomStackIdx;
    a.dragon = 0;
    a.dragoff = 1;
    a.BoxEnergty = 2;
    // The drag runs backwards, from 300, 250 to 50, 40, so the corners have to be put in order
    // before they are kept.
    a.oldx1m = a.drgx1m = 300, a.oldy1m = a.drgy1m = 250;
    a.oldx2m = a.drgx2m = 50, a.oldy2m = a.drgy2m = 40;
    a.zoomon = 1;
    a.nowin = 1;
    a.CancelOn = a.klikevent = a.eventmouse = 0;
    float w1x = 0, w1y = 0, w2x = 0, w2y = 0, vav = 0;
    int16_t x1 = 300, y1 = 250, x2 = 50, y2 = 40;
    // The expected corners are worked out before the mouse phase, while the view is still the one
    // the drag was made in.
    s.SxdMouseXY(x1, y1, w1x, w1y, vav);
    s.SxdMouseXY(x2, y2, w2x, w2y, vav);
    f.c.Steps().MousePhase();
    EXPECT_EQ((std::array<float, 4>{a.ZoomBoxX1, a.ZoomBoxY1, a.ZoomBoxX2, a.ZoomBoxY2}),
              (std::array<float, 4>{std::min(w1x, w2x), std::min(w1y, w2y), std::max(w1x, w2x),
                                    std::max(w1y, w2y)}));
    EXPECT_EQ(a.ZoomBoxDrawn, 1);
    // The zoom belongs to the window alone, so the main view's zoom stack does not move.
    EXPECT_EQ(s.ZoomStackIdx, idx);
    int16_t op = 2;
    std::string entry;
    // Reads the undo buffer back; an empty entry means that the drag recorded nothing.
    f.c.In().Store1().UndoBuffer(op, entry);
    EXPECT_TRUE(entry.empty());
    EXPECT_EQ(s.drawchange, 1);
}

TEST(InterpZoomBox, TheRedrawShowsTheWindowsViewAndGivesTheMainViewBack)
{
    for (bool lastObjects : {false, true}) {
        ZoomBoxFixture f;
        KeloActionState& a = f.c.State();
        cModSxd& s = f.c.Store();
        f.RecordWalks();
        f.Open();
        const ZoomBoxView main = ZoomBoxViewOf(s);
        // The view a zoom drag inside the window left.
        a.ZoomBoxX1 = 1, a.ZoomBoxY1 = 1, a.ZoomBoxX2 = 3, a.ZoomBoxY2 = 2;
        a.ZoomBoxDrawn = 1;
        // The store itself is put in the window's view, as after a drag, so the main view at the
        // end can only come from the saved copy.
        s.zx1 = 1, s.zy1 = 1, s.zx2 = 3, s.zy2 = 2;
        s.ZoomRange(s.zx1, s.zy1, s.zx2, s.zy2);
        a.sLastObjs = lastObjects ? std::string("\x01\x02\x03", 3) : std::string();
        s.drawchange = 1;
        s.refreshz = 2;
        f.c.Steps().Redraw();
        // The window asks for a walk only when sLastObjs names something. With an empty string
        // there is none, yet the views are still exchanged and the redraw marks cleared.
        ASSERT_EQ(f.walks.size(), lastObjects ? 1u : 0u);
        if (lastObjects) {
            // Drawn in the window's view: its zoom window within the
            // stretched one shown, the view's pixel box the surface's.
            const std::array<float, 5>& w = f.walks[0];
            // The window may be widened to fit the shape of its box, so the checks ask only that
            // 1, 1 to 3, 2 lies within it.
            EXPECT_LE(w[0], 1.0f);
            EXPECT_GE(w[2], 3.0f);
            EXPECT_LE(w[1], 1.0f);
            EXPECT_GE(w[3], 2.0f);
            EXPECT_EQ(w[4], static_cast<float>(main.pixels[4]));
        }
        EXPECT_EQ(s.drawchange, 0);
        EXPECT_EQ(s.refreshz, 0);
        EXPECT_EQ(ZoomBoxViewOf(s), main) << lastObjects;
        EXPECT_EQ((std::array<int32_t, 4>{a.ZoomBoxTx1, a.ZoomBoxTy1, a.ZoomBoxTx2, a.ZoomBoxTy2}),
                  (std::array<int32_t, 4>{53, 3, 78, 14}));
    }

    // A window without a view draws nothing and changes no view.
    ZoomBoxFixture f;
    f.RecordWalks();
    f.Open();
    f.c.State().sLastObjs = std::string("\x01\x02\x03", 3);
    // Moves the current view away from the saved one, so that giving the saved view back here
    // would be noticed.
    f.c.Store().zx1 += 2;
    const ZoomBoxView now = ZoomBoxViewOf(f.c.Store());
    f.c.Steps().ZoomBoxRedraw();
    EXPECT_TRUE(f.walks.empty());
    EXPECT_EQ(ZoomBoxViewOf(f.c.Store()), now);
}

TEST(InterpZoomBox, TheSavedViewParameters)
{
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    // No two of the floats are equal, and no two of the pixel values below, so a pair of arguments
    // passed in the wrong order would show.
    float zx1 = 1.5f, zy1 = -2, zx2 = 30.25f, zy2 = 18, synt = 0.37f, wdmaxx = 100, wdmaxy = 80, Minx = -3,
          Miny = -4, Maxx = 50, Maxy = 60, ZoomDx = 0.125f, ZoomDy = -0.5f;
    // The last two are the ends of the 16-bit range, -32768 and 32767, which must both still be
    // accepted.
    int32_t scrwx = 1024, scrwy = 768, xminv = 0, yminv = 1, xmaxv = 1023, ymaxv = 767, minscrx = -32768,
            minscry = 32767;
    kelo.PushScreenPar(zx1, zy1, zx2, zy2, scrwx, scrwy, synt, wdmaxx, wdmaxy, Minx, Miny, Maxx, Maxy, ZoomDx, ZoomDy,
                       xminv, yminv, xmaxv, ymaxv, minscrx, minscry);
    float f[13] = {};
    int32_t p[8] = {};
    // The parameter list mixes the two types: p[0] and p[1] stand between f[3] and f[4], and the
    // other six pixel values come last.
    kelo.PopScreenPar(f[0], f[1], f[2], f[3], p[0], p[1], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12],
                      p[2], p[3], p[4], p[5], p[6], p[7]);
    EXPECT_EQ((std::array<float, 13>{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12]}),
              (std::array<float, 13>{zx1, zy1, zx2, zy2, synt, wdmaxx, wdmaxy, Minx, Miny, Maxx, Maxy, ZoomDx,
                                     ZoomDy}));
    EXPECT_EQ((std::array<int32_t, 8>{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]}),
              (std::array<int32_t, 8>{scrwx, scrwy, xminv, yminv, xmaxv, ymaxv, minscrx, minscry}));

    // A pixel value outside 16 bits: error 6 and the copy as it was.
    const cModKelo::ScreenPar kept = kelo.SavedScreenPar;
    // Takes the first pixel value, one further on and the last. With the last one too large a copy
    // filled in place would already be changed when the error comes, so all must be converted
    // before any is stored.
    for (int32_t* v : {&scrwx, &ymaxv, &minscry}) {
        const int32_t old = *v;
        *v = 40000;
        // Differs from the saved 1.5, so a copy that was partly overwritten would fail the
        // comparison below.
        zx1 = 99;
        try {
            kelo.PushScreenPar(zx1, zy1, zx2, zy2, scrwx, scrwy, synt, wdmaxx, wdmaxy, Minx, Miny, Maxx, Maxy, ZoomDx,
                               ZoomDy, xminv, yminv, xmaxv, ymaxv, minscrx, minscry);
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 6);
        }
        EXPECT_EQ(kelo.SavedScreenPar, kept);
        *v = old;
    }

    // The virtual screen: only the pixel values change.
    cModKelo::SetMTFScreenPar(zx1, zy1, zx2, zy2, scrwx, scrwy, synt, wdmaxx, wdmaxy, Minx, Miny, Maxx, Maxy, ZoomDx,
                              ZoomDy, xminv, yminv, xmaxv, ymaxv, minscrx, minscry);
    // Listed as sizes, minimum and then box, which is not the order of the arguments above.
    EXPECT_EQ((std::array<int32_t, 8>{scrwx, scrwy, minscrx, minscry, xminv, yminv, xmaxv, ymaxv}),
              (std::array<int32_t, 8>{32000, 32000, 0, 32000, 0, 0, 32000, 32000}));
    // zx1 is still 99 from the loop, which puts back only the pixel value it changed.
    EXPECT_EQ((std::array<float, 4>{zx1, zy1, zx2, synt}), (std::array<float, 4>{99, -2, 30.25f, 0.37f}));
}

TEST(InterpZoomBox, AViewTheCopyCannotKeepLeavesTheWindowClosed)
{
    ZoomBoxFixture f;
    KeloActionState& a = f.c.State();
    cModKelo& kelo = f.c.In().Commands();
    const cModKelo::ScreenPar kept = kelo.SavedScreenPar;
    // Above 32767, so saving the view on opening raises error 6, an overflow.
    f.c.Store().xmaxv = 40000;
    a.energbuf = Queue({112});
    try {
        f.c.Step();
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 6);
    }
    // The view has to be saved before the window is marked open. The other way round, this error
    // would leave a window open with no main view to return to.
    EXPECT_EQ(a.ZoomBoxOn, 0);
    EXPECT_EQ(kelo.SavedScreenPar, kept);
    // The error must not leave the exit mark set either.
    EXPECT_FALSE(f.c.Dim().fExitAction);
}
