// The world-to-device mapping: the window fitted to the device, points and
// lengths both ways, the degenerate and unset cases.
#include "control/common/cZoom.h"

#include <gtest/gtest.h>

#include <array>

TEST(cZoom, TheWindowTakesTheDevicesAspectAndPointsMapBothWays)
{
    cZoom z;
    z.SetZoomFactor(800, 600, 100, 100, 0, 0); // corners in reverse order
    EXPECT_EQ((std::array<float, 4>{z.xZoomMin, z.yZoomMin, z.xZoomMax, z.yZoomMax}),
              (std::array<float, 4>{0, 0, 100, 100}));
    EXPECT_EQ(z.fZoom, 6.0f);
    float x1 = 100, y1 = 100, x2 = 0, y2 = 0;
    int32_t w = 800, h = 600;
    z.NormalizeZoom(x1, y1, x2, y2, w, h);
    EXPECT_EQ((std::array<float, 4>{x1, y1, x2, y2}), (std::array<float, 4>{0, 0, 133.33334f, 100}));
    EXPECT_EQ(z.xZoomMax, 133.33334f);
    EXPECT_EQ(z.fZoom, 6.0f);

    int32_t px = -1, py = -1;
    z.PointToLong(50, 25, px, py);
    EXPECT_EQ((std::array<int32_t, 2>{px, py}), (std::array<int32_t, 2>{300, 450}));
    EXPECT_EQ(z.SingleToLong(2.5f), 15);
    EXPECT_EQ(z.SingleToLong(-2.5f), 15);
    // A length whose end maps past the Long range has no device length; it
    // is not measured from an end left unmapped.
    EXPECT_EQ(z.SingleToLong(1e9f), 0);
    EXPECT_EQ(z.SingleToLong(-4e8f), 0);
    EXPECT_EQ(z.SingleToLong(3e7f), 180000000);
    z.OriginDownLeft = true;
    z.PointToLong(50, 25, px, py);
    EXPECT_EQ((std::array<int32_t, 2>{px, py}), (std::array<int32_t, 2>{300, 150}));

    // Back: device y always down from the top, by the stored sizes.
    float wx = 0, wy = 0;
    z.PointToSingle(300, 450, wx, wy);
    EXPECT_NEAR(wx, 50, 1e-4);
    EXPECT_NEAR(wy, 25, 1e-4);
    EXPECT_FLOAT_EQ(z.LongToSingle(-60), 10.0f); // |l| x 100 / 600
}

TEST(cZoom, DegenerateUnsetAndOverflowingCases)
{
    // A degenerate window: scale 1, the corners as passed; the normalising
    // step changes nothing.
    cZoom d;
    d.SetZoomFactor(800, 600, 5, 9, 5, 1);
    EXPECT_EQ(d.fZoom, 1.0f);
    EXPECT_EQ((std::array<float, 4>{d.xZoomMin, d.yZoomMin, d.xZoomMax, d.yZoomMax}),
              (std::array<float, 4>{5, 9, 5, 1}));
    float a = 5, b = 9, c = 5, e = 1;
    int32_t w = 800, h = 600;
    d.fZoom = 3;
    d.NormalizeZoom(a, b, c, e, w, h);
    EXPECT_EQ((std::array<float, 4>{a, b, c, e}), (std::array<float, 4>{5, 9, 5, 1}));
    EXPECT_EQ(d.fZoom, 3.0f);

    // A fresh object: the scale 0 becomes 1, y is flipped about 0.
    cZoom f;
    int32_t px = 7, py = 7;
    f.PointToLong(2.5f, 3.5f, px, py);
    EXPECT_EQ(f.fZoom, 1.0f);
    EXPECT_EQ((std::array<int32_t, 2>{px, py}), (std::array<int32_t, 2>{2, -4})); // halves to even
    // No device size yet: the way back leaves its outputs.
    float wx = 11, wy = 12;
    f.PointToSingle(10, 10, wx, wy);
    EXPECT_EQ((std::array<float, 2>{wx, wy}), (std::array<float, 2>{11, 12}));
    EXPECT_EQ(f.LongToSingle(5), 0.0f);

    // Normalising alone keeps the device height 0: y still flips about 0.
    cZoom n;
    float x1 = 0, y1 = 0, x2 = 100, y2 = 100;
    n.NormalizeZoom(x1, y1, x2, y2, w, h);
    n.PointToLong(50, 25, px, py);
    EXPECT_EQ((std::array<int32_t, 2>{px, py}), (std::array<int32_t, 2>{300, -150}));

    // A value that does not fit a Long leaves its output as it was.
    px = 1, py = 2;
    n.PointToLong(1e30f, 1e30f, px, py);
    EXPECT_EQ((std::array<int32_t, 2>{px, py}), (std::array<int32_t, 2>{1, 2}));
    EXPECT_EQ(n.SingleToLong(3e38f), 0);
}
