// The drag box of a zoom window or a window selection: its start, its
// moving corner, the rubber box on the window's overlay and its end.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/store/cModSxd2.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>

namespace {

struct DragBoxFixture {
    InterpControl c;
    DragBoxFixture()
    {
        c.Steps();
        c.Prop().CrossHairOff(0);
        c.Prop().AutoRedraw(-1);
        c.Store().selectw = 6;
        c.Store().Stclr = 1; // not white: the not-xor pen in white changes nothing
    }
    // A copy of its own: the overlay keeps changing under a shared one.
    QImage Overlay() { return gdi::OverlayOf(c.Nav().hDC()).copy(); }
    cModSxd2& S2() { return c.In().Store2(); }
    void Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        cModSxd& s = c.Store();
        S2().MakeDragSxdBox(s.selectw, x1, y1, x2, y2, s.xminv, s.yminv, s.xmaxv, s.ymaxv, s.Stclr);
    }
};

} // namespace

TEST(InterpDragBox, DragStartTakesTheClickThenMovesTheSecondCorner)
{
    DragBoxFixture f;
    cModSxd& s = f.c.Store();
    KeloActionState& a = f.c.State();
    f.c.Dim().KlMouseX = 77, f.c.Dim().KlMouseY = 88;
    a.dragon = 0;
    a.klikx = 30, a.kliky = 40;
    a.drgx1m = a.drgy1m = a.drgx2m = a.drgy2m = -1;
    a.zoomon = 1;
    a.nowin = 1;
    int32_t x = 5, y = 6;
    f.S2().DragStart(x, y, a.dragon, a.drgx1m, a.drgy1m, a.drgx2m, a.drgy2m, a.klikx, a.kliky, a.zoomon, a.nowin,
                     s.xminv, s.xmaxv, s.yminv, s.ymaxv);
    EXPECT_EQ(a.dragon, 1);
    EXPECT_EQ((std::array<int32_t, 4>{a.drgx1m, a.drgy1m, a.drgx2m, a.drgy2m}),
              (std::array<int32_t, 4>{30, 40, -1, -1}));
    // Zoom input inside the window takes the engine mouse.
    EXPECT_EQ((std::array<int32_t, 2>{x, y}), (std::array<int32_t, 2>{77, 88}));

    x = 150, y = 160;
    a.klikx = a.kliky = 1;
    f.S2().DragStart(x, y, a.dragon, a.drgx1m, a.drgy1m, a.drgx2m, a.drgy2m, a.klikx, a.kliky, a.zoomon, a.nowin,
                     s.xminv, s.xmaxv, s.yminv, s.ymaxv);
    EXPECT_EQ((std::array<int32_t, 4>{a.drgx1m, a.drgy1m, a.drgx2m, a.drgy2m}),
              (std::array<int32_t, 4>{30, 40, 150, 160}));
    EXPECT_EQ(a.dragon, 1);
}

TEST(InterpDragBox, TheRubberBoxDrawnTwiceLeavesTheOverlayAsItWas)
{
    DragBoxFixture f;
    const QImage before = f.Overlay();
    f.Box(40, 50, 140, 120);
    const QImage drawn = f.Overlay();
    EXPECT_FALSE(drawn == before);
    // The outline's sides and the zoom cursor at the second corner.
    for (auto [x, y] : {std::pair{40, 80}, std::pair{90, 50}, std::pair{140, 80}, std::pair{90, 120},
                        std::pair{139, 119}})
        EXPECT_NE(drawn.pixel(x, y), before.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(drawn.pixel(90, 80), before.pixel(90, 80));
    EXPECT_FALSE(f.c.Dim().CrossHairOn);
    EXPECT_EQ(f.c.Nav().DrawMode(), 13);
    f.Box(40, 50, 140, 120);
    EXPECT_TRUE(f.Overlay() == before);
}

TEST(InterpDragBox, BoxesThatAreNotDrawn)
{
    DragBoxFixture f;
    const cModSxd& s = f.c.Store();
    const std::array<std::array<int32_t, 4>, 5> boxes{{{40, 50, s.xmaxv + 1, 120},
                                                       {40, 50, 140, s.ymaxv + 1},
                                                       {40, 50, 40, 50},
                                                       {-1, 50, 140, 120},
                                                       {40, 50, 140, -1}}};
    for (const auto& b : boxes) {
        const QImage before = f.Overlay();
        f.Box(b[0], b[1], b[2], b[3]);
        EXPECT_TRUE(f.Overlay() == before) << b[0] << "," << b[1] << "," << b[2] << "," << b[3];
    }
    // With the crosshair off no box is drawn either.
    f.c.Prop().CrossHairOff(-1);
    const QImage before = f.Overlay();
    f.Box(40, 50, 140, 120);
    EXPECT_TRUE(f.Overlay() == before);
}

TEST(InterpDragBox, NearDragOn1MovesTheBoxOnlyWhenItChanged)
{
    DragBoxFixture f;
    KeloActionState& a = f.c.State();
    a.oldx1m = a.oldy1m = a.oldx2m = a.oldy2m = -1;
    a.drgx1m = 40, a.drgy1m = 50, a.drgx2m = 140, a.drgy2m = 120;
    a.zoomon = 0;
    a.stauroson = 1;
    const QImage empty = f.Overlay();
    f.c.Steps().NearDragOn1();
    EXPECT_EQ((std::array<int32_t, 4>{a.oldx1m, a.oldy1m, a.oldx2m, a.oldy2m}),
              (std::array<int32_t, 4>{40, 50, 140, 120}));
    EXPECT_EQ(a.stauroson, 1);
    const QImage one = f.Overlay();
    EXPECT_FALSE(one == empty);

    // Unchanged: nothing drawn or erased.
    f.S2().DragBoxCalls.clear();
    f.c.Steps().NearDragOn1();
    EXPECT_TRUE(f.S2().DragBoxCalls.empty());
    EXPECT_TRUE(f.Overlay() == one);

    // Moved during zoom input: no crosshair, the old box erased and the
    // new one drawn.
    a.zoomon = 1;
    a.drgx2m = 200, a.drgy2m = 150;
    f.c.Steps().NearDragOn1();
    EXPECT_EQ(a.stauroson, 0);
    EXPECT_EQ(f.S2().DragBoxCalls,
              (std::vector<std::array<int32_t, 4>>{{40, 50, 140, 120}, {40, 50, 200, 150}}));
    const QImage before = f.Overlay();
    f.Box(40, 50, 200, 150);
    EXPECT_TRUE(f.Overlay() == empty);
    f.Box(40, 50, 200, 150);
    EXPECT_TRUE(f.Overlay() == before);
}

TEST(InterpDragBox, DragEndByTheBox)
{
    struct Case {
        int16_t dragon, selecton, lineon;
        int32_t klikx, kliky;
        int16_t dragoff;
        std::array<int32_t, 4> drag;
        std::array<int32_t, 2> click;
    };
    for (const Case& k : std::vector<Case>{
             // A real box.
             {1, 0, 0, 140, 120, 1, {40, 50, 140, 120}, {140, 120}},
             // A click without movement during a selection: no corner.
             {1, 3, 0, 40, 90, 0, {40, 50, 40, 90}, {-1, -1}},
             // ... during point input likewise, with neither the click stays.
             {1, 0, 2, 90, 50, 0, {40, 50, 90, 50}, {-1, -1}},
             {1, 0, 0, 90, 50, 0, {40, 50, 90, 50}, {90, 50}},
             // No drag: the four values unset.
             {0, 0, 0, 140, 120, 0, {-1, -1, -1, -1}, {140, 120}}}) {
        DragBoxFixture f;
        int16_t dragon = k.dragon, dragoff = 0, selecton = k.selecton, selectoff = 0, lineon = k.lineon, zoomon = 1;
        int32_t x1 = 40, y1 = 50, x2 = 7, y2 = 8, kx = k.klikx, ky = k.kliky;
        f.S2().DragEnd(dragon, dragoff, x1, y1, x2, y2, kx, ky, selecton, selectoff, lineon, zoomon);
        EXPECT_EQ(dragon, 0) << k.selecton << k.lineon << k.dragon;
        EXPECT_EQ(dragoff, k.dragoff) << k.selecton << k.lineon << k.dragon;
        EXPECT_EQ((std::array<int32_t, 4>{x1, y1, x2, y2}), k.drag) << k.selecton << k.lineon << k.dragon;
        EXPECT_EQ((std::array<int32_t, 2>{kx, ky}), k.click) << k.selecton << k.lineon << k.dragon;
    }
}
