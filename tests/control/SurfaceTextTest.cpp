// The drawing surface of a started control as the text renderer sees it:
// the extent of a device text grows with its text and its font height, an
// empty text measures nothing, a character set out of range nothing either.
#include "InterpControl.h"

#include "control/common/KeloSurface.h"

#include <gtest/gtest.h>

#include <string>

TEST(SurfaceText, TheExtentOfADeviceTextFollowsItsTextAndHeight)
{
    InterpControl c;
    KeloSurface& surface = c.Nav();
    const auto extent = [&](const std::string& text, int32_t height) {
        int32_t dx = -1, dy = -1;
        EXPECT_TRUE(surface.TextExtentPoint(text, "Arial", height, 0, 0, 400, 0, 0, 0, 0, dx, dy)) << text;
        return std::pair{dx, dy};
    };
    const auto [w4, h4] = extent("WWWW", 20);
    const auto [w2, h2] = extent("WW", 20);
    const auto [w8, h8] = extent("WWWW", 40);
    EXPECT_GT(w2, 0);
    EXPECT_GT(w4, w2);
    EXPECT_GT(w8, w4);
    EXPECT_GT(h4, 0);
    EXPECT_EQ(h4, h2);
    EXPECT_GT(h8, h4);
    // Nothing to measure: no extent, and no failure either.
    int32_t dx = 5, dy = 5;
    EXPECT_TRUE(surface.TextExtentPoint("", "Arial", 20, 0, 0, 400, 0, 0, 0, 0, dx, dy));
    // A character set that no font record holds cannot be measured.
    EXPECT_FALSE(surface.TextExtentPoint("W", "Arial", 20, 0, 0, 400, 0, 0, 0, 300, dx, dy));
}
