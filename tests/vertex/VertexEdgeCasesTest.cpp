// The handlers on the edge cases of their inputs, called directly: exact
// segments and records for degenerate rings, repeated closing records,
// shared ends and collinear pieces.
#include "VertexTestUtil.h"

#include "vertex/modVertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace klVertex;
using VertexFiles::Segment;

const LibMath::Settings kIeee{1033, false};

std::string Seg(float x1, float y1, float z1, float x2, float y2, float z2)
{
    return LibMath::PackSingles6(kIeee, x1, y1, z1, x2, y2, z2);
}

void ExpectSegments(const std::string& bytes, const std::vector<Segment>& want, float tol = 1e-5f)
{
    const auto got = Segments(bytes);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x1, want[i].x1, tol);
        EXPECT_NEAR(got[i].y1, want[i].y1, tol);
        EXPECT_NEAR(got[i].z1, want[i].z1, tol);
        EXPECT_NEAR(got[i].x2, want[i].x2, tol);
        EXPECT_NEAR(got[i].y2, want[i].y2, tol);
        EXPECT_NEAR(got[i].z2, want[i].z2, tol);
    }
}

// An output file of the handlers in a scratch folder of this test's own.
struct Out {
    std::string dir;
    std::string path;
    OutFile file;
    Out()
    {
        char tmpl[] = "/tmp/vertexedgeXXXXXX";
        const char* made = mkdtemp(tmpl);
        EXPECT_NE(made, nullptr);
        dir = made ? made : ".";
        path = dir + "/out.tmp";
        file.Open(path);
    }
    ~Out()
    {
        if (dir != ".")
            std::filesystem::remove_all(dir);
    }
    std::vector<VertexFiles::TypedRecord> Records()
    {
        file.Close();
        std::string bytes;
        VertexFiles::LoadFile(path, bytes);
        std::vector<VertexFiles::TypedRecord> r;
        EXPECT_TRUE(VertexFiles::ParseTypedRecords(bytes, r));
        return r;
    }
    // The segments written, as the control reads a hatch back.
    std::vector<Segment> Segments()
    {
        file.Close();
        std::string bytes;
        VertexFiles::LoadFile(path, bytes);
        std::vector<Segment> segs;
        EXPECT_TRUE(VertexFiles::ParseSegments(bytes, segs));
        return segs;
    }
};

TEST(VertexEdges, BorderRadiateOfDegenerateAndClosedRings)
{
    std::string one = Selection({{3, 4}});
    int16_t rl = 8;
    float status = 0;
    VertexBorder(one, rl, status);
    EXPECT_EQ(status, 1);
    ExpectSegments(one, {{3, 4, 0, 3, 4, 0}, {3, 4, 0, 3, 4, 0}, {3, 4, 0, 3, 4, 0}, {3, 4, 0, 3, 4, 0}});
    // Far beyond a hundred million units the border is still the vertices' own.
    for (const auto& [x, y] : {std::pair{2e8f, -3e8f}, std::pair{-2e8f, 3e8f}}) {
        std::string far = Selection({{x, y}});
        VertexBorder(far, rl, status);
        EXPECT_EQ(status, 1);
        ExpectSegments(far, {{x, y, 0, x, y, 0}, {x, y, 0, x, y, 0}, {x, y, 0, x, y, 0}, {x, y, 0, x, y, 0}}, 0);
    }

    std::string closed = Selection({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    VertexRadiate(closed, rl, status);
    EXPECT_EQ(status, 1);
    ExpectSegments(closed, {{5, 5, 0, 0, 0, 0},
                            {5, 5, 0, 10, 0, 0},
                            {5, 5, 0, 10, 10, 0},
                            {5, 5, 0, 0, 10, 0},
                            {5, 5, 0, 0, 0, 0}});
}

// Offset copies whose moved corner lands beyond the outline's far side (a
// sharp corner) or in its other arm (the inner corners of a U): each corner
// still moves to its own side, where the offset sides meet. Both windings
// give the same corners.
TEST(VertexEdges, OffsetCornersStayOnTheirSideAtSharpAndInnerCorners)
{
    using Points = std::vector<std::pair<float, float>>;
    const float root = std::sqrt(101.0f); // the sloped side of the sliver, normal (1, 10)
    struct Case {
        const char* what;
        Points ring;
        int16_t side;
        float distance;
        Points moved; // where each corner goes, in the order given
    };
    const std::vector<Case> cases{
        {"sliver, outside", {{0, 0}, {10, 0}, {0, 1}}, 2, 1, {{-1, -1}, {20 + root, -1}, {-1, (11 + root) / 10}}},
        {"sliver, inside", {{0, 0}, {10, 0}, {0, 1}}, 1, 0.1f,
         {{0.1f, 0.1f}, {9 - 0.1f * root, 0.1f}, {0.1f, (10 - 0.1f * root - 0.1f) / 10}}},
        {"U, outside", {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 2}, {4, 2}, {4, 10}, {0, 10}}, 2, 3,
         {{-3, -3}, {13, -3}, {13, 13}, {3, 13}, {3, 5}, {7, 5}, {7, 13}, {-3, 13}}},
    };
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (reversed ? ", clockwise" : ""));
            Points ring = c.ring, moved = c.moved;
            if (reversed) {
                std::reverse(ring.begin(), ring.end());
                std::reverse(moved.begin(), moved.end());
            }
            std::string sel = Selection(ring);
            int16_t rl = 8;
            float status = 0;
            VertexOffsetCopy(c.distance, c.side, sel, rl, status);
            ASSERT_EQ(status, 1);
            std::vector<Segment> want;
            for (size_t i = 0; i < moved.size(); ++i) {
                const auto& a = moved[(i + 1) % moved.size()];
                const auto& b = moved[(i + 2) % moved.size()];
                want.push_back({a.first, a.second, 0, b.first, b.second, 0});
            }
            ExpectSegments(sel, want, 1e-3f);
        }
    }
}

TEST(VertexEdges, TaxisRemovesCoveredAndRepeatedPieces)
{
    const struct {
        std::string in;
        std::vector<Segment> out;
    } cases[] = {
        {Seg(0, 0, 0, 4, 4, 0) + Seg(1, 1, 0, 2, 2, 0), {{0, 0, 0, 4, 4, 0}}},
        {Seg(0, 0, 0, 4, 0, 0) + Seg(1, 0, 0, 2, 0, 0), {{0, 0, 0, 4, 0, 0}, {1, 0, 0, 2, 0, 0}}},
        {Seg(0, 0, 0, 3, 1, 0) + Seg(3, 1, 0, 0, 0, 0), {{0, 0, 0, 3, 1, 0}}},
        {Seg(1, 1, 0, 2, 2, 0) + Seg(0, 0, 0, 4, 4, 0), {{0, 0, 0, 4, 4, 0}}}, // the longer stays first
        {Seg(0, 0, 0, 1, 0, 0) + Seg(5, 5, 0, 6, 5, 0) + Seg(1, 0, 0, 2, 0, 0),
         {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 2, 0, 0}, {5, 5, 0, 6, 5, 0}}},
        {Seg(2, 2, 0, 2, 2, 0) + Seg(0, 0, 0, 1, 0, 0), {{2, 2, 0, 2, 2, 0}, {0, 0, 0, 1, 0, 0}}}, // first kept
        {Seg(0, 0, 0, 1, 0, 0) + Seg(2, 2, 0, 2, 2, 0), {{0, 0, 0, 1, 0, 0}}},
        {std::string(), {}},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        VertexOrder(s);
        ExpectSegments(s, c.out);
    }
}

TEST(VertexEdges, BreakAtCrossingsSharedEndsAndHeights)
{
    const struct {
        std::string in;
        std::vector<Segment> out;
    } cases[] = {
        {Seg(0, 0, 0, 5, 0, 0) + Seg(5, 0, 0, 5, 5, 0), {{0, 0, 0, 5, 0, 0}, {5, 0, 0, 5, 5, 0}}},
        {Seg(0, 0, 0, 10, 0, 10) + Seg(4, -1, 0, 4, 1, 0),
         {{0, 0, 0, 4, 0, 4}, {4, -1, 0, 4, 0, 0}, {4, 0, 4, 10, 0, 10}, {4, 0, 0, 4, 1, 0}}},
        {Seg(0, 0, 0, 1, 1, 0), {{0, 0, 0, 1, 1, 0}}},
        {Seg(0, 0, 0, 4, 0, 0) + Seg(8, 0, 0, 12, 0, 0), {{0, 0, 0, 4, 0, 0}, {8, 0, 0, 12, 0, 0}}},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        VertexBreak(s);
        ExpectSegments(s, c.out);
    }
    // A T: the crossed segment is split at the touching point.
    std::string t = Seg(0, 0, 0, 10, 0, 0) + Seg(5, 0, 0, 5, 5, 0);
    VertexBreak(t);
    const auto pieces = Segments(t);
    ASSERT_GE(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].x2, 5);
}

TEST(VertexEdges, CurvesOnTheirSmallestInputs)
{
    // The open B-spline of three vertices is their quadratic Bezier curve.
    std::string sel = Selection({{0, 0}, {5, 10}, {10, 0}});
    int16_t rl = 8;
    float status = 0;
    VertexOBSpline(sel, rl, status);
    ASSERT_EQ(status, 1);
    const auto q = Segments(sel);
    ASSERT_EQ(q.size(), 19u);
    for (size_t j = 0; j < 19; ++j) {
        const double t = j / 19.0;
        EXPECT_NEAR(q[j].x1, 10 * t, 1e-4) << j;
        EXPECT_NEAR(q[j].y1, 2 * t * (1 - t) * 10, 1e-4) << j;
    }
    EXPECT_NEAR(q[18].x2, 10, 1e-5);
    EXPECT_NEAR(q[18].y2, 0, 1e-5);

    // Bezier and the relaxed spline of two vertices: evenly on the segment.
    for (int kind : {509, 507}) {
        std::string two = Selection({{0, 0}, {15, 30}});
        if (kind == 509)
            VertexBezier(two, rl, status);
        else
            VertexCubicSpline(two, rl, 2, status);
        const auto s = Segments(two);
        const size_t n = kind == 509 ? 19 : 15;
        ASSERT_EQ(s.size(), n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(s[i].x1, 15.0 * i / n, 1e-4) << kind << " " << i;
            EXPECT_NEAR(s[i].y1, 30.0 * i / n, 1e-4) << kind << " " << i;
        }
    }
    // The clamped spline of two vertices: 3s^2 - 2s^3 along the segment.
    std::string two = Selection({{0, 0}, {15, 0}});
    VertexCubicSpline(two, rl, 1, status);
    const auto c = Segments(two);
    ASSERT_EQ(c.size(), 15u);
    for (size_t m = 0; m < 15; ++m) {
        const double s = m / 15.0;
        EXPECT_NEAR(c[m].x1, 15 * (3 * s * s - 2 * s * s * s), 1e-4) << m;
    }
    // Two vertices at one place: the chord of 0.001 keeps the curve there.
    std::string same = Selection({{2, 2}, {2, 2}, {5, 2}});
    VertexCubicSpline(same, rl, 2, status);
    ASSERT_EQ(status, 1);
    const auto d = Segments(same);
    ASSERT_EQ(d.size(), 30u);
    for (size_t i = 0; i < 15; ++i)
        EXPECT_NEAR(d[i].x1, 2, 0.01) << i;

    // The closed B-spline of a closed triangle passes through the repeated vertex.
    std::string closed = Selection({{0, 0}, {10, 0}, {5, 8}, {0, 0}});
    VertexCBSpline(closed, rl, status);
    ASSERT_EQ(status, 1);
    const auto b = Segments(closed);
    ASSERT_EQ(b.size(), 80u);
    bool through = false;
    for (const Segment& g : b)
        through = through || (std::fabs(g.x1) < 1e-5 && std::fabs(g.y1) < 1e-5);
    EXPECT_TRUE(through);
    EXPECT_NEAR(b.back().x2, b.front().x1, 1e-5);
    EXPECT_NEAR(b.back().y2, b.front().y1, 1e-5);
    EXPECT_NEAR(b.front().x1, 5, 1e-5); // the midpoint of the first two vertices
}

TEST(VertexEdges, HatchOutsideAndThroughAVertex)
{
    // Hin 0 with a line that does not touch the outline: the whole clipped line.
    {
        Out o;
        std::string tri = Selection({{0, 0}, {10, 0}, {0, 10}});
        int16_t rl = 8;
        float status = 0;
        VertexHatch(o.file, o.path, tri, rl, 4, 90, 0, 0, "", status);
        EXPECT_EQ(status, 1);
        const std::vector<Segment> segs = o.Segments();
        // x = 0: along the side (inside from 0 to 10: nothing outside);
        // x = 4: outside from y 6 to 10; x = 8: from y 2 to 10.
        ASSERT_EQ(segs.size(), 2u);
        EXPECT_NEAR(segs[0].x1, 4, 1e-5);
        EXPECT_NEAR(segs[0].y1, 6, 1e-5);
        EXPECT_NEAR(segs[0].y2, 10, 1e-5);
        EXPECT_NEAR(segs[1].y1, 2, 1e-5);
    }
    // A line through the leftmost vertex of a triangle: one piece from that
    // vertex to the far side.
    {
        Out o;
        std::string tri = Selection({{0, 5}, {10, 0}, {10, 10}});
        int16_t rl = 8;
        float status = 0;
        VertexHatch(o.file, o.path, tri, rl, 5, 0, 1, 0, "", status);
        const std::vector<Segment> segs = o.Segments();
        bool found = false;
        for (const Segment& g : segs)
            if (g.y1 == 5 && g.y2 == 5) {
                found = true;
                EXPECT_NEAR(g.x1, 0, 1e-5);
                EXPECT_NEAR(g.x2, 10, 1e-5);
            }
        EXPECT_TRUE(found);
    }
    // A repeated closing record hatches as the open ring.
    auto hatched = [](std::string ring) {
        Out o;
        int16_t rl = 8;
        float status = 0;
        VertexHatch(o.file, o.path, ring, rl, 2, 45, 1, 0, "", status);
        o.file.Close();
        std::string bytes;
        VertexFiles::LoadFile(o.path, bytes);
        return bytes;
    };
    const std::string open = hatched(Selection({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_FALSE(open.empty());
    EXPECT_EQ(hatched(Selection({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})), open);
}

// A hatch line through a vertex whose two edges both lie on one side of it
// only touches the outline there: the parts beyond the vertex keep their
// inside or outside, and nothing is drawn across a notch's open mouth.
TEST(VertexEdges, HatchLineTouchingAVertex)
{
    using Piece = std::array<float, 4>;
    using Ring = std::vector<std::pair<float, float>>;
    const Ring notch{{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}};
    const Ring peak{{0, 0}, {10, 0}, {5, 10}};
    const Ring diamond{{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    const struct {
        const char* what;
        Ring ring;
        float theta;
        int16_t in;
        std::vector<Piece> pieces;
    } cases[] = {
        // y 5 meets the notch's tip (5,5); y 10 runs across its mouth.
        {"notch, inside", notch, 0, 1, {{0, 0, 10, 0}, {0, 5, 5, 5}, {5, 5, 10, 5}}},
        {"notch, outside", notch, 0, 0, {{0, 10, 10, 10}}},
        // y 10 touches the top from outside.
        {"peak, inside", peak, 0, 1, {{0, 0, 10, 0}, {2.5f, 5, 7.5f, 5}}},
        {"peak, outside", peak, 0, 0, {{0, 5, 2.5f, 5}, {7.5f, 5, 10, 5}, {0, 10, 5, 10}, {5, 10, 10, 10}}},
        // Through the side vertices the line crosses; the top and bottom
        // vertices are touched.
        {"diamond, inside", diamond, 0, 1, {{0, 5, 10, 5}}},
        {"diamond, outside", diamond, 0, 0, {{0, 0, 5, 0}, {5, 0, 10, 0}, {0, 10, 5, 10}, {5, 10, 10, 10}}},
        {"diamond, vertical, inside", diamond, 90, 1, {{5, 0, 5, 10}}},
        {"diamond, vertical, outside", diamond, 90, 0, {{0, 0, 0, 5}, {0, 5, 0, 10}, {10, 0, 10, 5}, {10, 5, 10, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Out o;
        std::string sel = Selection(c.ring);
        int16_t rl = 8;
        float status = 0;
        VertexHatch(o.file, o.path, sel, rl, 5, c.theta, c.in, 0, "", status);
        EXPECT_EQ(status, 1);
        const std::vector<Segment> segs = o.Segments();
        ASSERT_EQ(segs.size(), c.pieces.size());
        for (size_t i = 0; i < segs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(segs[i].x1, c.pieces[i][0], 1e-5);
            EXPECT_NEAR(segs[i].y1, c.pieces[i][1], 1e-5);
            EXPECT_NEAR(segs[i].x2, c.pieces[i][2], 1e-5);
            EXPECT_NEAR(segs[i].y2, c.pieces[i][3], 1e-5);
        }
    }
}

TEST(VertexEdges, RoofOfASquareAndOfACornerOnItsNeighboursLine)
{
    {
        Out o;
        std::string sq = Selection({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        int16_t rl = 8;
        float status = 0;
        VertexRoof(o.file, sq, rl, status);
        EXPECT_EQ(status, 1);
        const auto r = o.Records();
        ASSERT_EQ(r.size(), 4u);
        for (const auto& l : r) {
            EXPECT_NEAR(l.values[3], 5, 1e-4);
            EXPECT_NEAR(l.values[4], 5, 1e-4);
        }
    }
    {
        Out o;
        std::string sel = Selection({{0, 0}, {5, 0}, {10, 0}, {10, 4}, {0, 4}});
        int16_t rl = 8;
        float status = 0;
        VertexRoof(o.file, sel, rl, status);
        const auto r = o.Records();
        ASSERT_GE(r.size(), 1u);
        EXPECT_EQ(r[0].values, (std::vector<float>{0, 0, 0, 5, 0, 0}));
    }
}

TEST(VertexEdges, TrianglesOnADegenerateOrVerticalBase)
{
    const struct {
        float px, py, ax, ay, bx, by, b, a;
        float status;
        std::vector<float> first; // the side from A; the second runs from its end to B
        float bx2, by2;
        bool turned; // C turned to P's side: the side from A then has length a
    } cases[] = {
        // b + a = d: C on the base, so on another side than P, and turned
        {1, 1, 0, 0, 4, 0, 1, 3, 1, {0, 0, 0, 3, 0, 0}, 4, 0, true},
        {1, 1, 4, 0, 0, 0, 2, 3, 1, {0, 0, 0, 1.375f, 1.452369f, 0}, 4, 0, false}, // from the exchanged ends
        {1, 1, 0, 0, 0, 4, 3, 5, 1, {0, 0, 0, 3, 4, 0}, 0, 4, true},                // a vertical base
        {-1, 1, 0, 0, 0, 4, 3, 5, 1, {0, 0, 0, -3, 0, 0}, 0, 4, false},             // P on C's side
        {1, 1, 0, 0, 0, 0, 3, 3, 0, {}, 0, 0, false},                               // no base
        {1, 1, 0, 0, 4, 0, 0, 3, 0, {}, 0, 0, false},                               // a side of length 0
        {1, 1, 0, 0, 4, 0, 3, 8, 0, {}, 0, 0, false},                               // no triangle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b);
        Out o;
        float ax = c.ax, ay = c.ay, bx = c.bx, by = c.by, status = 5;
        VertexTriangle(o.file, c.px, c.py, ax, ay, bx, by, c.b, c.a, status);
        EXPECT_EQ(status, c.status);
        const auto r = o.Records();
        if (c.status == 0) {
            EXPECT_TRUE(r.empty());
            continue;
        }
        ASSERT_EQ(r.size(), 2u);
        const std::vector<float> second{c.first[3], c.first[4], 0, c.bx2, c.by2, 0};
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(r[0].values[i], c.first[i], 1e-4) << i;
            EXPECT_NEAR(r[1].values[i], second[i], 1e-4) << i;
        }
        const auto& s1 = r[0].values;
        const auto& s2 = r[1].values;
        EXPECT_NEAR(std::hypot(s1[3] - s1[0], s1[4] - s1[1]), c.turned ? c.a : c.b, 1e-4);
        EXPECT_NEAR(std::hypot(s2[3] - s2[0], s2[4] - s2[1]), c.turned ? c.b : c.a, 1e-4);
    }
}

TEST(VertexEdges, EachSideOfATriangleIsDimensionedOutward)
{
    const DimSettings kept = State().dim;
    DimSettings& d = State().dim;
    d = DimSettings();
    d.DimScale = 1;
    d.DimTextAbove = 1;
    d.DimTickSize = 0.5f;
    d.DimTextScale = 1;
    d.DimDecimal = 2;
    d.WidthFactor = 0.5f;
    d.HeightFactor = 1;
    d.DimFactor = 1;
    d.DimArrowType = 2;
    d.DimDefText = " m";
    State().settings.currentLcid = 1033;
    Out o;
    const std::string tri = Selection({{0, 0}, {3, 0}, {3, 4}});
    int16_t rl = 8;
    float status = 0;
    VertexDimension(o.file, tri, rl, 1, 0, 0, status);
    EXPECT_EQ(status, 1);
    const auto r = o.Records();
    State().dim = kept;
    // Per side: the dimension line, a dot at each end, the text.
    ASSERT_EQ(r.size(), 12u);
    const struct {
        std::vector<float> line;
        const char* text;
        float x, y;
        int16_t flag;
    } sides[] = {
        {{0, -1, 0, 3, -1, 0}, "3.00 m", 0.75f, -0.6666667f, 0},
        {{4, 0, 0, 4, 4, 0}, "4.00 m", 3.6666667f, 1.25f, 1},
        // Turned to read from left to right: from the lower end up.
        {{-0.8f, 0.6f, 0, 2.2f, 4.6f, 0}, "5.00 m", 0, 0, 1},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& line = r[4 * i];
        ASSERT_EQ(line.type, 1);
        for (size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(line.values[k], sides[i].line[k], 1e-5) << k;
        EXPECT_EQ(r[4 * i + 1].type, 2);
        EXPECT_EQ(r[4 * i + 2].type, 2);
        const auto& text = r[4 * i + 3];
        ASSERT_EQ(text.type, 3);
        EXPECT_EQ(text.text, sides[i].text);
        EXPECT_EQ(text.transformFlag, sides[i].flag);
        if (i < 2) {
            EXPECT_NEAR(text.x, sides[i].x, 1e-4);
            EXPECT_NEAR(text.y, sides[i].y, 1e-4);
        }
    }
}

} // namespace
