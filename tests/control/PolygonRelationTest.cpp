// The relation of two closed outlines and the polygon helpers beside it.
// The stand-in view maps a drawing unit to 2.5 pixels, y upward.
#include "RenderInstance.h"

#include "control/render/prgSxd4_regions.h"
#include "control/store/prgSxd4_polygons.h"

#include <gtest/gtest.h>

namespace {

using Outline = std::pair<std::vector<float>, std::vector<float>>;

// Both arrays open with a filler 0 at index 0, so the points count from index 1. Of({}) therefore
// gives two arrays of size one, not empty ones, and Of({{5, 5}}) two of size two.
Outline Of(std::initializer_list<std::pair<float, float>> points)
{
    Outline o{{0}, {0}};
    for (auto [x, y] : points) {
        o.first.push_back(x);
        o.second.push_back(y);
    }
    return o;
}

// The corners run round the box without repeating the first one. y2 may lie below y1, as in Box(0,
// 0, 4, -4).
Outline Box(float x1, float y1, float x2, float y2)
{
    return Of({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

} // namespace

TEST(PolygonRelation, TheCasesOfTwoOutlines)
{
    StoreInstance inst;
    inst.dim->KeloSynt = 2.5f;
    struct Case {
        const char* what;
        Outline first, second;
        int32_t relation;
    };
    // The relation depends on the order of the two outlines: the second lying within the first is
    // In_p, while a second one around the first ("enclosing") is Out_p. In "interleaved" the
    // bounds overlap from 2 to 10, but the slanted sides lie on x + y = 10 and x + y = 12, so the
    // triangles never meet.
    const Case cases[] = {
        {"equal", Of({{0, 0}, {7, 1}, {3, 9}}), Of({{0, 0}, {7, 1}, {3, 9}}), prgSxd4::In_p},
        {"shared edge", Box(0, 0, 10, 10), Box(10, 0, 20, 10), prgSxd4::ExtContact_p},
        {"interleaved", Of({{0, 0}, {10, 0}, {0, 10}}), Of({{10, 10}, {10, 2}, {2, 10}}), prgSxd4::Out_p},
        {"enclosing", Box(4, 4, 6, 6), Box(0, 0, 10, 10), prgSxd4::Out_p},
        {"crossing", Box(0, 4, 10, 6), Box(4, 0, 6, 10), prgSxd4::Cross_p},
        {"inside", Box(0, 0, 10, 10), Box(2, 2, 8, 8), prgSxd4::In_p},
        {"apart", Box(0, 0, 1, 1), Box(5, 5, 6, 6), prgSxd4::Out_p},
        // The right edge's pixels lie one column outside the region: inside by the margin.
        {"on the edge", Box(0, 0, 10, 10), Box(5, 2, 10, 8), prgSxd4::In_p},
        // Degenerate outlines: a second one of a single repeated point, and
        // flat ones of points on a line.
        {"a point inside", Box(0, 0, 10, 10), Of({{5, 5}, {5, 5}, {5, 5}}), prgSxd4::In_p},
        {"a point apart", Box(0, 0, 10, 10), Of({{20, 20}, {20, 20}}), prgSxd4::Out_p},
        {"a flat outline apart", Of({{0, 20}, {5, 20}, {10, 20}}), Box(0, 0, 10, 10), prgSxd4::Out_p},
        {"a flat outline inside", Box(0, 0, 10, 10), Of({{2, 5}, {5, 5}, {8, 5}}), prgSxd4::In_p},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so that no answer carries over from the case before.
        int32_t relation = 0;
        EXPECT_TRUE(prgSxd4::PolygonsRelation(c.first.first, c.first.second, c.second.first, c.second.second,
                                              relation, inst.index))
            << c.what;
        EXPECT_EQ(relation, c.relation) << c.what;
    }
    // No relation is expected to be 77: a refused call has to leave the caller's value alone.
    int32_t relation = 77;
    // One point or none is too few on either side, although the table above accepts a second
    // outline of one point given twice.
    const Outline point = Of({{5, 5}}), none = Of({});
    EXPECT_FALSE(prgSxd4::PolygonsRelation(point.first, point.second, cases[1].first.first, cases[1].first.second,
                                           relation, inst.index));
    EXPECT_FALSE(prgSxd4::PolygonsRelation(cases[1].first.first, cases[1].first.second, none.first, none.second,
                                           relation, inst.index));
    EXPECT_EQ(relation, 77);
}

TEST(PolygonRelation, RegionsTakeAOnePixelMarginAndBoundsTheirTolerance)
{
    StoreInstance inst;
    // 4 units at 2.5 pixels are 10 pixels; y runs upward, so the negative y2 gives rows counted
    // downward from 0.
    const Outline b = Box(0, 0, 4, -4);                    // pixels 0..9 both ways
    const gdi::HRGN r = prgSxd4::PolygonRegion(b.first, b.second, inst.index);
    ASSERT_NE(r, 0);
    // Column 10 is one past the last pixel, 9, and still counts as near; column 11 is two past and
    // does not.
    EXPECT_TRUE(prgSxd4::PointInRegionNear(r, 10, 5));
    EXPECT_TRUE(prgSxd4::PointInRegionNear(r, -1, -1));
    EXPECT_FALSE(prgSxd4::PointInRegionNear(r, 11, 5));
    // The caller owns the region handle and has to release it.
    gdi::DeleteObject(r);
    const Outline one = Of({{1, 1}});
    EXPECT_EQ(prgSxd4::PolygonRegion(one.first, one.second, inst.index), 0);

    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    EXPECT_TRUE(prgSxd4::VertexArraysBounds(b.first, b.second, minX, minY, maxX, maxY));
    EXPECT_EQ(std::vector<float>({minX, minY, maxX, maxY}), std::vector<float>({0, -4, 4, 0}));
    // A gap of 0.00005 still counts as touching, one of 0.001 as apart.
    const Outline near = Box(4.00005f, 0, 8, -4), far = Box(4.001f, 0, 8, -4);
    EXPECT_FALSE(prgSxd4::BoundsApart(b.first, b.second, near.first, near.second));
    EXPECT_TRUE(prgSxd4::BoundsApart(b.first, b.second, far.first, far.second));
    EXPECT_TRUE(prgSxd4::SamePolygon(Of({}).first, Of({}).second, Of({}).first, Of({}).second));
    // The distance from (3, 4) to the line along y = 0 is 4 drawing units, not the 10 pixels they
    // cover.
    EXPECT_NEAR(prgSxd4::PointLineDistance(0, 0, 10, 0, 3, 4, inst.index), 4, 1e-5);
}

TEST(PolygonRelation, SegmentsChainIntoOneClosedOutline)
{
    // Segments from index 1: x1, y1, z1, x2, y2, z2.
    const std::vector<float> square = {0, 0, 0, 0, 4, 0, 0, 4, 0, 0, 4, 4, 0, 4, 4, 0, 0, 4, 0, 0, 4, 0, 0, 0, 0};
    std::vector<float> x, y, z;
    ASSERT_TRUE(prgSxd4::LinesToVertexArrays(square, x, y, z));
    // Four segments give five points after the filler: the start point is repeated at the end to
    // close the outline.
    EXPECT_EQ(x, (std::vector<float>{0, 0, 4, 4, 0, 0}));
    EXPECT_EQ(y, (std::vector<float>{0, 0, 0, 4, 4, 0}));
    // A single segment of no length is refused.
    EXPECT_FALSE(prgSxd4::LinesToVertexArrays({0, 1, 1, 0, 1, 1, 0}, x, y, z));
    // A single segment with length is accepted, as an outline going out and back: 1, 3, 1.
    ASSERT_TRUE(prgSxd4::LinesToVertexArrays({0, 1, 1, 0, 3, 1, 0}, x, y, z));
    EXPECT_EQ(x, (std::vector<float>{0, 1, 3, 1}));
    // The first segment ends at x = 1 and the second begins at x = 2, so they do not chain.
    EXPECT_FALSE(prgSxd4::LinesToVertexArrays({0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, x, y, z));
    EXPECT_FALSE(prgSxd4::LinesToVertexArrays({0}, x, y, z));
}
