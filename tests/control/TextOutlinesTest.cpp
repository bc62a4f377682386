/*
 * Checks the geometry that PrgRest computes: text outlines and their measured size, the offset of
 * a closed polygon, and the test of a point against a circle. Each test opens its own TestInstance
 * and passes its number on, so that the text quality set through its settings reaches the outline
 * routine called with that number. Coordinate arrays leave slot 0 unused throughout.
 */
#include "GuiApp.h"
#include "TestInstance.h"

#include "control/render/PrgRest_render.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct GlyphOutline {
    int32_t n = 0;
    std::vector<float> x1, y1, x2, y2;
};

GlyphOutline Text(const std::string& text, float height, int32_t klIndex)
{
    GlyphOutline o;
    o.n = PrgRest::GetTextVectors(text, "", height, 0, 0, o.x1, o.y1, o.x2, o.y2, klIndex);
    return o;
}

} // namespace

TEST(TextOutlines, TrailingReturnAndQuality)
{
    GuiApp();
    TestInstance in;
    const GlyphOutline plain = Text("AB", 2, in.index);
    ASSERT_GT(plain.n, 4);
    const GlyphOutline withReturn = Text("AB\r", 2, in.index);
    EXPECT_EQ(withReturn.n, plain.n);
    EXPECT_EQ(withReturn.x2, plain.x2);

    in.prop->PltTextQuality(0);
    const int32_t coarse = Text("O", 2, in.index).n;
    in.prop->PltTextQuality(2);
    const int32_t fine = Text("O", 2, in.index).n;
    in.prop->PltTextQuality(1);
    const int32_t medium = Text("O", 2, in.index).n;
    EXPECT_LT(coarse, medium);
    EXPECT_LT(medium, fine);
    // Qualities outside 0 to 2 count as medium: -1 and 5 give as many segments as 1.
    for (int16_t q : {int16_t(-1), int16_t(5)}) {
        in.prop->PltTextQuality(q);
        EXPECT_EQ(Text("O", 2, in.index).n, medium) << q;
    }
    EXPECT_EQ(Text("", 2, in.index).n, 4); // no outline: four zero segments
}

TEST(TextOutlines, MeasureAsksForSixTenths)
{
    GuiApp();
    TestInstance in;
    const GlyphOutline six = Text("Hx", 6, in.index);
    // The extremes start from slot 1, since slot 0 holds no point and would pull the box towards
    // it.
    float maxX = six.x1[1], minX = maxX, maxY = six.y1[1], minY = maxY;
    for (int32_t i = 1; i <= six.n; ++i)
        for (auto [x, y] : {std::pair{six.x1[i], six.y1[i]}, std::pair{six.x2[i], six.y2[i]}}) {
            maxX = std::max(maxX, x);
            minX = std::min(minX, x);
            maxY = std::max(maxY, y);
            minY = std::min(minY, y);
        }
    float width = 0, height = 0;
    // Measuring at height 10 must match the outlines made at height 6, six tenths of it.
    EXPECT_TRUE(PrgRest::MeasureTextVectors("Hx", "", 10, 0, 0, width, height, in.index));
    EXPECT_FLOAT_EQ(width, maxX - minX);
    EXPECT_FLOAT_EQ(height, maxY - minY);
    EXPECT_GT(height, 2.0f);
    EXPECT_LT(height, 6.0f);
}

TEST(PolygonOffset, SquareInsideAndOutside)
{
    TestInstance in;
    const std::vector<float> X = {0, 0, 10, 10, 0, 0}, Y = {0, 0, 0, 10, 10, 0};
    std::vector<float> ox, oy, oz;
    struct Case {
        int16_t method;
        std::vector<float> x, y;
    };
    // By distance 1, method 1 moves the corner (10, 0) inwards to (9, 1), and method 2 outwards to
    // (11, -1). The fifth point repeats the first and must still do so in the result.
    for (const Case& c : {Case{1, {0, 1, 9, 9, 1, 1}, {0, 1, 1, 9, 9, 1}},
                          Case{2, {0, -1, 11, 11, -1, -1}, {0, -1, -1, 11, 11, -1}}}) {
        ASSERT_TRUE(PrgRest::OffsetPolygonOutline(1, c.method, X, Y, ox, oy, oz, in.index));
        ASSERT_EQ(ox.size(), 6u);
        for (size_t i = 1; i <= 5; ++i) {
            EXPECT_NEAR(ox[i], c.x[i], 1e-4) << c.method << " " << i;
            EXPECT_NEAR(oy[i], c.y[i], 1e-4) << c.method << " " << i;
            EXPECT_EQ(oz[i], 0);
        }
    }
    // A triangle with its closing point is enough; two points are refused.
    EXPECT_TRUE(PrgRest::OffsetPolygonOutline(1, 1, {0, 0, 4, 0, 0}, {0, 0, 0, 3, 0}, ox, oy, oz, in.index));
    EXPECT_EQ(ox.size(), 5u);
    EXPECT_FALSE(PrgRest::OffsetPolygonOutline(1, 1, {0, 0, 4}, {0, 0, 0}, ox, oy, oz, in.index));
}

TEST(PolygonOffset, PointWithinRadius)
{
    TestInstance in;
    // The radius itself is outside: (3, 4) lies exactly 5 away, (3, 3.9) about 4.92.
    EXPECT_FALSE(PrgRest::PointWithinRadius(3, 4, 0, 0, 5, in.index));
    EXPECT_TRUE(PrgRest::PointWithinRadius(3, 3.9f, 0, 0, 5, in.index));
    EXPECT_FALSE(PrgRest::PointWithinRadius(5, 0.1f, 0, 0, 5, in.index));
}
