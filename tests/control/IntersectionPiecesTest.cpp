// The pieces the walk runs for Trim, Extend, Break and Fillet: the crossing
// of the picked segment with a cutting edge inside the pick box, the
// polygon of an ellipse, the extension segment taken as the new ends; and
// the segments of a vertex selection.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Calls four routines of the command object directly, with no drawing walk around them:
// InterSectionNear, MiniNearExpEllipse, NearExtendixiy and GiveMeVline. Segments live in parallel
// arrays whose element 0 is a filler, and Add grows them all together so that an index means the
// same segment in each. Cross takes the last segment added as the tested one, so cutting edges
// have to be added first. A polygon travels as a packed string: Circle produces it, Add can attach
// it to a cutting edge, and Vertex unpacks it again.
struct PiecesFixture {
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    const LibMath::Settings& s = c.In().Parts().Conversion();
    // Segments from index 1: the cutting edges, then the tested one last.
    std::vector<float> x1{0}, y1{0}, x2{0}, y2{0};
    std::vector<std::string> outline{std::string()};
    void Add(float ax, float ay, float bx, float by, std::string poly = {})
    {
        x1.push_back(ax), y1.push_back(ay), x2.push_back(bx), y2.push_back(by);
        outline.push_back(std::move(poly));
    }
    struct Found {
        int16_t result, other;
        float x, y;
    };
    Found Cross(float bx1, float by1, float bx2, float by2)
    {
        // Start values that no test expects, so an output the routine leaves unwritten shows up as
        // a mismatch.
        Found r{-1, -1, -99, -99};
        // The box goes in as both x values and then both y values, while Cross itself takes it
        // corner by corner. The filler at index 0 makes size() - 1 the index of the last segment.
        kelo.InterSectionNear(x1, y1, x2, y2, outline, static_cast<int16_t>(x1.size() - 1), 36, r.x, r.y, r.result,
                              r.other, bx1, bx2, by1, by2);
        return r;
    }
    // The vertices of a circle's polygon, as the walk collects them.
    std::string Circle(float cx, float cy, float r, int16_t mode, int16_t& mselect)
    {
        std::string poly;
        LibMath::Matrix none(3, 3);
        LibMath::MatIdentity(none);
        float count = 0;
        kelo.MiniNearExpEllipse(mode, mselect, poly, cx, cy, r, r, 0, none, count, {}, std::string());
        return poly;
    }
    std::pair<float, float> Vertex(const std::string& poly, size_t v)
    {
        // A vertex is two packed singles, x and then y: v = 2 reads x from bytes 16 to 19 and y
        // from bytes 20 to 23.
        return {LibMath::Bin4ToSingle(s, std::string_view(poly).substr(8 * v, 4)),
                LibMath::Bin4ToSingle(s, std::string_view(poly).substr(8 * v + 4, 4))};
    }
};

} // namespace

// The tested segment is the vertical x = 5 from y = -5 to 15, which meets each of the cutting
// edges at (5, 5). The pick box alone therefore decides the outcome: 4 to 6 contains the point, 7
// to 9 does not.
TEST(IntersectionPieces, OnlyACrossingInsideThePickBoxCounts)
{
    struct Case {
        const char* what;
        float cut[4];
        float box[4]; // any corner order
        int16_t result;
        float x, y;
    };
    for (const Case& k : std::vector<Case>{
             {"oblique, inside", {0, 0, 10, 10}, {4, 4, 6, 6}, 2, 5, 5},
             {"oblique, outside", {0, 0, 10, 10}, {7, 7, 9, 9}, 0, 0, 0},
             {"horizontal edge", {0, 5, 10, 5}, {6, 6, 4, 4}, 2, 5, 5},
             {"on the box's edge", {0, 0, 10, 10}, {5, 4, 8, 8}, 2, 5, 5},
             {"on the far corner", {0, 0, 10, 10}, {2, 2, 5, 5}, 2, 5, 5},
         }) {
        PiecesFixture f;
        f.Add(k.cut[0], k.cut[1], k.cut[2], k.cut[3]);
        f.Add(5, -5, 5, 15); // the tested segment
        const auto r = f.Cross(k.box[0], k.box[1], k.box[2], k.box[3]);
        EXPECT_EQ(r.result, k.result) << k.what;
        // Without a crossing the result alone is checked; the zeros given for x and y in that row
        // are fillers.
        if (k.result != 2)
            continue;
        EXPECT_EQ(r.other, 1) << k.what;
        EXPECT_FLOAT_EQ(r.x, k.x) << k.what;
        EXPECT_FLOAT_EQ(r.y, k.y) << k.what;
    }
}

TEST(IntersectionPieces, AnExplodedCircleGivesItsFirstCrossingSide)
{
    PiecesFixture f;
    f.c.Store().ArcResolution = 36;
    int16_t mselect = 0;
    const std::string poly = f.Circle(0, 0, 10, 0, mselect);
    ASSERT_EQ(poly.size() % 8, 0u);
    const size_t n = poly.size() / 8;
    // Also keeps n - 2 below from wrapping round, as n is unsigned.
    ASSERT_GE(n, 36u);
    // A segment through the middle of a side, crossing from the centre out,
    // crosses that side only; a vertical one crosses two sides.
    struct Case {
        float tx1, ty1, tx2, ty2;
        size_t side; // expected side (0-based); n: the first crossing x = 5
    };
    const auto [ax, ay] = f.Vertex(poly, n - 2);
    const auto [bx, by] = f.Vertex(poly, n - 1);
    // The segment from the centre to twice the midpoint passes the last side halfway along. Using
    // the last side shows that the search gets to the end of the polygon.
    const float mx = (ax + bx) / 2, my = (ay + by) / 2;
    for (const Case& k : std::vector<Case>{{0, 0, 2 * mx, 2 * my, n - 2}, {5, -20, 5, 20, n}}) {
        PiecesFixture g;
        // The edge's own coordinates are all 0, so the crossing can come from the attached polygon
        // alone.
        g.Add(0, 0, 0, 0, poly);
        g.Add(k.tx1, k.ty1, k.tx2, k.ty2);
        // The box encloses the whole circle of radius 10, so it rules out no crossing.
        const auto r = g.Cross(-20, -20, 20, 20);
        ASSERT_EQ(r.result, 2);
        EXPECT_EQ(r.other, 1);
        // The side expected: the given one, or the first in vertex order
        // whose ends lie on both sides of x = 5.
        size_t side = k.side;
        // A side needs a vertex after it, so the highest valid index is n - 2 and n is free to
        // serve as the marker.
        if (side == n)
            for (side = 0; side + 1 < n; ++side) {
                const float xa = f.Vertex(poly, side).first, xb = f.Vertex(poly, side + 1).first;
                // The product is negative when the ends lie on opposite sides, as with 6 and 4: 1
                // * -1 = -1. It is 0 when a vertex lies on x = 5 itself.
                if ((xa - 5) * (xb - 5) <= 0)
                    break;
            }
        const auto [sx1, sy1] = f.Vertex(poly, side);
        const auto [sx2, sy2] = f.Vertex(poly, side + 1);
        // The point lies on that side.
        const float cross = (sx2 - sx1) * (r.y - sy1) - (sy2 - sy1) * (r.x - sx1);
        // The cross product is the point's distance from the side's line times the side's length,
        // so it is 0 for a point on the line.
        EXPECT_NEAR(cross, 0, 1e-3) << side;
        // Being on the line is not enough, since the point could lie beyond the ends. The slack
        // absorbs rounding, above all where a side is nearly parallel to an axis and its range
        // almost vanishes.
        EXPECT_LE(std::min(sx1, sx2) - 1e-4f, r.x);
        EXPECT_GE(std::max(sx1, sx2) + 1e-4f, r.x);
        EXPECT_LE(std::min(sy1, sy2) - 1e-4f, r.y);
        EXPECT_GE(std::max(sy1, sy2) + 1e-4f, r.y);
    }
}

TEST(IntersectionPieces, TheEllipsePolygonIsKeptOrTestedAndDropped)
{
    PiecesFixture f;
    f.c.Store().ArcResolution = 36;
    // 7 is neither of the two values accepted after mode 1, so an untouched variable can be told
    // from a written one.
    int16_t mselect = 7;
    const std::string kept = f.Circle(0, 0, 10, 0, mselect);
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(kept.size() % 8, 0u) << "8 bytes a vertex";
    EXPECT_EQ(mselect, 7) << "only the test of mode 1 sets it";
    const std::string tested = f.Circle(0, 0, 10, 1, mselect);
    EXPECT_TRUE(tested.empty());
    EXPECT_TRUE(mselect == 0 || mselect == 1);
}

// An empty string leaves all ten values alone. Four packed singles replace both the segment's ends
// and the cut points, and both distances take the last argument, 1e7.
TEST(IntersectionPieces, AnEmptyExtensionChangesNothing)
{
    PiecesFixture f;
    const LibMath::Settings& s = f.s;
    struct Case {
        std::string extstr;
        std::array<float, 4> ends, cuts;
        float olddxy;
    };
    for (const Case& k : std::vector<Case>{{"", {1, 2, 3, 4}, {5, 6, 7, 8}, 9},
                                           {LibMath::PackSingles4(s, 10, 20, 30, 40), {10, 20, 30, 40},
                                            {10, 20, 30, 40}, 1e7f}}) {
        float ix1 = 1, iy1 = 2, ix2 = 3, iy2 = 4, chx1 = 5, chy1 = 6, chx2 = 7, chy2 = 8, o1 = 9, o2 = 9;
        f.kelo.NearExtendixiy(k.extstr, ix1, iy1, ix2, iy2, chx1, chy1, chx2, chy2, o1, o2, 1e7f);
        // The extra parentheses keep the macro from splitting its argument at the commas. The
        // message gives the string's length because its bytes are not readable text.
        EXPECT_EQ((std::array<float, 4>{ix1, iy1, ix2, iy2}), k.ends) << k.extstr.size();
        EXPECT_EQ((std::array<float, 4>{chx1, chy1, chx2, chy2}), k.cuts) << k.extstr.size();
        EXPECT_EQ(o1, k.olddxy);
        EXPECT_EQ(o2, k.olddxy);
    }
}

// Segment i runs from vertex i to the next, counted from 1, and the last one returns to the first
// vertex: i = 3 gives (5, 5) to (0, 0). A single vertex closes on itself as a segment of no
// length. A VertRec of 0 is expected to step through the vertices just as 8 does.
TEST(IntersectionPieces, TheSegmentsOfAVertexSelectionCloseThePath)
{
    PiecesFixture f;
    const LibMath::Settings& s = f.s;
    const std::string three = LibMath::PackSingles4(s, 0, 0, 5, 0) + LibMath::PackSingles2(s, 5, 5);
    struct Case {
        std::string sel;
        int16_t VertRec;
        int32_t n, i;
        std::array<float, 4> seg;
    };
    for (const Case& k : std::vector<Case>{{three, 8, 3, 1, {0, 0, 5, 0}},
                                           {three, 0, 3, 2, {5, 0, 5, 5}},
                                           {three, 8, 3, 3, {5, 5, 0, 0}},
                                           {LibMath::PackSingles2(s, 2, 3), 8, 1, 1, {2, 3, 2, 3}}}) {
        std::array<float, 4> seg{-1, -1, -1, -1};
        f.kelo.GiveMeVline(k.sel, k.VertRec, k.n, k.i, seg[0], seg[1], seg[2], seg[3]);
        EXPECT_EQ(seg, k.seg) << k.n << " " << k.i;
    }
}
