// The grips of the selection box.
#include "RenderInstance.h"

#include "control/render/cKlMarkRegion.h"

#include <gtest/gtest.h>

namespace {

// Starts each test with marks 5 pixels wide on a white 60 x 60 window. The regions are given back
// before the window they were made for is deleted.
struct Grips : RenderInstance {
    gdi::HDC window = gdi::CreateWindowDC(9, 60, 60, gdi::RGB(255, 255, 255));
    cKlMarkRegion m{parts};
    Grips() { m.InitRegions(window, 5, 0xFF0000, 0xFFFFFF, -1); }
    ~Grips()
    {
        m.KillRegions();
        gdi::DeleteDC(window);
    }
    // The window starts white, so a pixel of another colour has been drawn on.
    bool Changed(int x, int y) const { return gdi::GetPixel(window, x, y) != gdi::RGB(255, 255, 255); }
};

} // namespace

TEST(MarkRegion, GripsSitAroundTheBoxAndAnswerThePointsInThem)
{
    Grips g;
    g.m.SetBoundingRegion(20, 20, 10, 10);
    g.m.Draw();
    // The corners were given in reverse and are put in order, as (10, 10)-(20, 20). Corner grips
    // lie outside the box: grip 0 ends at 10, grip 1 starts at 20.
    EXPECT_EQ(g.m.GripRect(0), (std::array<int32_t, 4>{5, 5, 10, 10}));
    EXPECT_EQ(g.m.GripRect(1), (std::array<int32_t, 4>{20, 5, 25, 10}));
    // The middle of 10 and 20 less half a mark is 15 - 2.5 = 12.5, which is rounded down to 12.
    EXPECT_EQ(g.m.GripRect(4)[0], 12);
    EXPECT_EQ(g.m.GripRect(4)[1], 5);
    EXPECT_EQ(g.m.GripRect(8)[0], 12);
    EXPECT_EQ(g.m.GripRect(8)[1], 12);
    EXPECT_EQ(g.m.ClickMark(7, 7), 0);
    EXPECT_EQ(g.m.ClickMark(14, 14), 8);
    // A grip's right and bottom edges do not belong to it: grip 0 covers 5 to 9, so 10 misses it,
    // while (24, 9) is the last point of grip 1.
    EXPECT_EQ(g.m.ClickMark(10, 10), -1);
    EXPECT_EQ(g.m.ClickMark(24, 9), 1);
    // The outline through (7, 7), (22, 7), (22, 22), (7, 22), seen between grips.
    for (auto [x, y] : {std::pair{10, 7}, std::pair{7, 10}, std::pair{22, 18}, std::pair{18, 22}})
        EXPECT_TRUE(g.Changed(x, y)) << x << "," << y;
    EXPECT_FALSE(g.Changed(10, 8));
    // -1 is what ClickMark answers when no grip is hit, so its result can be passed on unchecked.
    EXPECT_EQ(cKlMarkRegion::MouseRgnPointer(-1), 0);
    EXPECT_EQ(cKlMarkRegion::MouseRgnPointer(8), 15);
    EXPECT_EQ(cKlMarkRegion::MouseRgnPointer(1), 6);
}

TEST(MarkRegion, TheOutlineJoinsTheCornerGripsByHalfTheirWidthRoundedDown)
{
    // Half a mark width is rounded down, also for a width below zero: the
    // outline of the box (20, 20)-(40, 40) runs x + 3 and y + 3 of the corner
    // grips' left and top for a width of 7, x - 3 and y - 3 for -5.
    struct Case {
        // For 7 the corner grip starts at 20 - 7 = 13 and the outline runs at 13 + 3 = 16. For -5
        // it starts at 25 and the outline runs at 25 - 3 = 22; rounding towards zero would give
        // 23, the value in off.
        int32_t width;
        int side, off;
    } cases[] = {{7, 16, 17}, {-5, 22, 23}};
    for (const Case& c : cases) {
        Grips g;
        // The fixture has already set up regions of width 5, so they go before others are made.
        g.m.KillRegions();
        g.m.InitRegions(g.window, c.width, 0xFF0000, 0xFFFFFF, -1);
        g.m.SetBoundingRegion(20, 20, 40, 40);
        g.m.Draw();
        EXPECT_TRUE(g.Changed(c.side, 34)) << c.width;
        EXPECT_FALSE(g.Changed(c.off, 34)) << c.width;
        EXPECT_TRUE(g.Changed(34, c.side)) << c.width;
        EXPECT_FALSE(g.Changed(34, c.off)) << c.width;
    }
}

TEST(MarkRegion, ABoxWithoutWidthGrowsAndASecondDrawTakesTheMarksOff)
{
    Grips g;
    g.m.SetBoundingRegion(50, 30, 50, 30);
    // Both sides move out by one: 50 becomes 49 to 51, and 30 becomes 29 to 31.
    EXPECT_EQ(g.m.BoundBox(), (std::array<int32_t, 4>{49, 29, 51, 31}));
    const QImage before = gdi::ImageOf(g.window);
    g.m.Draw();
    EXPECT_NE(gdi::ImageOf(g.window), before);
    // Draw works as a switch, so each call that shows the marks needs a second one to restore the
    // picture.
    g.m.Draw();
    EXPECT_EQ(gdi::ImageOf(g.window), before);
}

TEST(MarkRegion, WithDraggingDisabledOnlyTheOutlineShowsAndNothingIsHit)
{
    Grips g;
    g.prop->RegionDragDisable(-1);
    g.m.KillRegions();
    g.m.InitRegions(g.window, 5, 0xFF0000, 0xFFFFFF, 0);
    g.m.SetBoundingRegion(10, 10, 20, 20);
    g.m.Draw();
    for (int y = 0; y < 60; y += 3)
        for (int x = 0; x < 60; x += 3)
            EXPECT_EQ(g.m.ClickMark(x, y), -1);
    // The outline now runs on the box itself, x = 10 and y = 20, not through the grip centres. (8,
    // 8) would lie in grip 0.
    EXPECT_TRUE(g.Changed(10, 15));
    EXPECT_TRUE(g.Changed(15, 20));
    EXPECT_FALSE(g.Changed(8, 8));
    // The fixture's destructor calls KillRegions once more, so a second call has to do no harm.
    g.m.KillRegions();
    EXPECT_EQ(g.m.ClickMark(15, 15), -1);
}

TEST(MarkRegion, EachGripIsASquareOfTheMarkWidthInPixels)
{
    Grips g;
    g.m.KillRegions();
    g.m.InitRegions(g.window, 5, 0xFF0000, 0xFFFFFF, 0);
    g.m.SetBoundingRegion(10, 10, 20, 20);
    g.m.Draw();
    int changed = 0, outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            if (!g.Changed(x, y))
                continue;
            ++changed;
            bool in = false;
            for (int i = 0; i <= 8; ++i) {
                const auto r = g.m.GripRect(i);
                in = in || (x >= r[0] && x < r[2] && y >= r[1] && y < r[3]);
            }
            outside += in ? 0 : 1;
        }
    // The grips start at 5, 12 and 20 in both directions and do not overlap, so nine squares of 5
    // x 5 give exactly 225 pixels.
    EXPECT_EQ(changed, 9 * 25);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(gdi::GetPixel(g.window, 7, 7), gdi::RGB(0, 0, 255)); // the colour is a BGR long

    // A box narrower than the grips: where grips overlap the lowest wins.
    Grips narrow;
    narrow.m.SetBoundingRegion(10, 10, 12, 30);
    narrow.m.Draw();
    // Grip 4 (x 8..12) lies over grip 0 (x 5..9) and grip 1 (x 12..16).
    ASSERT_EQ(narrow.m.GripRect(4)[0], 8);
    EXPECT_EQ(narrow.m.ClickMark(8, 7), 0);
    EXPECT_EQ(narrow.m.ClickMark(12, 7), 1);
    // Column 11 is covered by grip 4 alone; at 8 and 12 a corner grip with a lower number covers
    // it.
    EXPECT_EQ(narrow.m.ClickMark(11, 7), 4);
}
