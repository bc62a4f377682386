// The geometry library: transformations, intersections, polygon tests and
// the answers its callers rely on.
#include "control/common/cGeomLib.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Array = cGeomLib::Array;

// Puts a 0 in front of the values, because the library's arrays hold their first point at index 1.
// A({1, 3}) is {0, 1, 3}, so px[2] is the second point. Arrays compared with A(...) must therefore
// also have 0 at index 0.
Array A(std::initializer_list<float> v)
{
    Array a{0};
    a.insert(a.end(), v);
    return a;
}

// For results that pass through roots or sines in float. Where a test uses EXPECT_EQ or ==
// instead, the library has to give the exact value.
constexpr float kEps = 1e-5f;

} // namespace

TEST(cGeomLib, Transformations)
{
    cGeomLib g;
    LibMath::Matrix m;
    int16_t built = 0;
    int32_t aux = 0;
    const struct {
        const char* what;
        float x, y, ex, ey;
    } cases[] = {{"rotate 90 about (1,1)", 2, 1, 1, 2},
                 {"scale (2,3) about (1,1)", 2, 2, 3, 4},
                 {"mirror in (0,0)-(1,1)", 1, 0, 0, 1},
                 {"move (1,0) then rotate 90", 0, 0, 0, 1},
                 {"rotate 90 then move (1,0)", 0, 0, 1, 0}};
    for (const auto& c : cases) {
        const std::string what = c.what;
        LibMath::Matrix a, b;
        // The text of the case chooses the calls, so rewording one can change what is tested. The
        // word "about" matters: without it "rotate 90 then move (1,0)" would land here and not in
        // the last branch.
        if (what.starts_with("rotate 90 about")) {
            g.RotateMatrix(90, 1, 1, built, m, aux);
        } else if (what.starts_with("scale")) {
            g.ScaleMatrix(2, 3, 1, 1, built, m, aux);
        } else if (what.starts_with("mirror")) {
            g.MirrorMatrix(0, 0, 1, 1, built, m, aux);
        } else {
            // Matrix a is always the step applied first. Points are rows multiplied from the left,
            // so a times b means a, then b. Moving the origin by (1,0) and then turning it gives
            // (0,1); turning first leaves it at the origin, and the move gives (1,0).
            const bool moveFirst = what.starts_with("move");
            g.MoveMatrix(1, 0, built, moveFirst ? a : b, aux);
            g.RotateMatrix(90, 0, 0, built, moveFirst ? b : a, aux);
            int16_t u = 0;
            // The product stays inside g and is fetched by the next call, so both calls must go to
            // the same object with no other multiplication between them.
            g.MultiplyMatrices(a, b, u);
            ASSERT_EQ(u, 1);
            g.GetProductMatrix(m, u);
            ASSERT_EQ(u, 1);
        }
        EXPECT_EQ(built, 1) << c.what;
        EXPECT_EQ(aux, 1) << c.what;
        float x = c.x, y = c.y;
        g.TransformPoint(x, y, m);
        EXPECT_NEAR(x, c.ex, kEps) << c.what;
        EXPECT_NEAR(y, c.ey, kEps) << c.what;
    }

    // The point rows of a segment times a matrix, as the block code does.
    LibMath::Matrix rows(2, 3), r;
    // Each row is x, y, 1. The 1 in the third column is what lets the matrix's third row, the
    // shift, take effect. Turning (2,1) by 90 degrees about (1,1) gives (1,2).
    rows(1, 1) = 2, rows(1, 2) = 1, rows(1, 3) = 1;
    rows(2, 1) = 1, rows(2, 2) = 1, rows(2, 3) = 1;
    g.RotateMatrix(90, 1, 1, built, r, aux);
    int16_t u = 0;
    g.MultiplyMatrices(rows, r, u);
    // The operand also receives the product, which works because the multiplication is finished
    // before its result is fetched.
    g.GetProductMatrix(rows, u);
    EXPECT_EQ(u, 1);
    EXPECT_NEAR(rows(1, 1), 1, kEps);
    EXPECT_NEAR(rows(1, 2), 2, kEps);

    // Nothing to build: flags 0, the matrix as it was.
    LibMath::Matrix keep(3, 3);
    g.IdentityMatrix(keep);
    // A factor of 0 is refused, and so is the mirror line below, whose two ends are the same point
    // and give no direction. The identity put in first shows that neither call wrote to the
    // matrix.
    g.ScaleMatrix(0, 1, 0, 0, built, keep, aux);
    EXPECT_EQ(built, 0);
    g.MirrorMatrix(1, 1, 1, 1, built, keep, aux);
    EXPECT_TRUE(built == 0 && aux == 0 && keep(1, 1) == 1 && keep(3, 1) == 0);
    cGeomLib fresh;
    // Nothing has been multiplied on this object yet, so there is no product to give. The sizes
    // 2x2 and 3x3 below do not fit together and are refused as well.
    fresh.GetProductMatrix(keep, u);
    EXPECT_EQ(u, 0);
    fresh.MultiplyMatrices(LibMath::Matrix(2, 2), LibMath::Matrix(3, 3), u);
    EXPECT_EQ(u, 0);
}

TEST(cGeomLib, Intersections)
{
    cGeomLib g;
    float x = 0, y = 0;
    // The -9 is none of the kinds, so the first check cannot pass on a value left from here.
    int16_t kind = -9, ok = 0;
    // In the third row the lines y = x and x + y = 3 meet at (1.5, 1.5), beyond the first
    // segment's end at (1,1), so the kind is 1 although the point lies on the second segment.
    const struct {
        float s[8];
        int16_t kind;
    } segments[] = {{{0, 0, 2, 2, 0, 2, 2, 0}, 3},   // crossing
                    {{0, 0, 2, 2, 2, 2, 3, 0}, 2},   // meeting at an end
                    {{0, 0, 1, 1, 0, 3, 3, 0}, 1},   // the lines meet beyond
                    {{0, 0, 1, 0, 0, 1, 1, 1}, 0},   // parallel
                    {{0, 0, 2, 0, 1, 0, 3, 0}, 4},   // overlapping
                    {{0, 0, 0, 0, 0, 1, 1, 0}, 0}};  // no length
    for (const auto& c : segments) {
        g.SegmentsIntersection(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7], x, y, kind);
        EXPECT_EQ(kind, c.kind) << c.s[4] << "," << c.s[5];
    }
    g.SegmentCrossKind(0, 0, 2, 2, 0, 2, 2, 0, x, y, kind);
    EXPECT_TRUE(kind == 3 && x == 1 && y == 1);

    // The crossing that gave kind 3 above gives kind 2 here, so the codes of the two methods must
    // not be mixed up. Whether a point was found is told by ok.
    g.LineIntersection(0, 0, 2, 2, 0, 2, 2, 0, x, y, kind, ok);
    EXPECT_TRUE(kind == 2 && ok == -1 && x == 1 && y == 1);
    g.LineIntersection(0, 0, 1, 0, 0, 1, 1, 1, x, y, kind, ok);
    EXPECT_EQ(ok, 0);

    int16_t hit = 0;
    // The ninth argument tells how the first four are read: 0 takes them as a segment, -1 as
    // opposite corners of a box. In the last of the three calls both ends lie outside the box, but
    // the segment passes through it.
    g.SegmentsCross(0, 2, 2, 0, 0, 0, 2, 2, 0, hit);
    EXPECT_EQ(hit, -1);
    g.SegmentsCross(0, 0, 1, 1, 5, 5, 6, 6, -1, hit); // window: outside the box
    EXPECT_EQ(hit, 0);
    g.SegmentsCross(0, 0, 10, 10, -5, 5, 15, 5, -1, hit); // window: through it
    EXPECT_EQ(hit, -1);

    float x1 = -5, y1 = 5, x2 = 15, y2 = 5;
    // The ends are cut in place: x from -5 to 0 and from 15 to 10. In the second call the box
    // corners come in the opposite order, and a line at y = 20 is still refused.
    g.ClipSegmentToBox(0, 0, 10, 10, x1, y1, x2, y2, 0, ok);
    EXPECT_TRUE(ok == -1 && x1 == 0 && x2 == 10 && y1 == 5 && y2 == 5);
    x1 = -5, y1 = 20, x2 = 15, y2 = 20;
    g.ClipSegmentToBox(10, 10, 0, 0, x1, y1, x2, y2, 0, ok);
    EXPECT_EQ(ok, 0);
}

TEST(cGeomLib, LinesChangedInPlace)
{
    cGeomLib g;
    float t = 0;
    // Extend: the line reaches the boundary at its nearer end.
    float x1 = 0, y1 = 0, x2 = 1, y2 = 0;
    // The boundary x = 3 is 2 away from the end at 1 and 3 away from the end at 0, so the end at 1
    // moves. The next call starts from the line as changed here.
    g.ExtendToSegment(x1, y1, x2, y2, 3, -1, 3, 1, t);
    EXPECT_TRUE(t == -1 && x1 == 0 && x2 == 3);
    g.ExtendToSegment(x1, y1, x2, y2, 3, 5, 3, 6, t); // the boundary is missed
    EXPECT_EQ(t, 0);

    // Trim: the line to trim first, the boundary second; the picked side goes.
    x1 = 0, y1 = 0, x2 = 4, y2 = 0;
    // The pick at x = 3 lies right of the cut at x = 1, so the part from 1 to 4 goes. With the
    // pick at 0.5 below, the left part goes and x1 moves instead.
    g.TrimAtSegment(x1, y1, x2, y2, 1, -1, 1, 1, 3, 0, t);
    EXPECT_TRUE(t == -1 && x1 == 0 && x2 == 1);
    x1 = 0, x2 = 4;
    g.TrimSegmentTest(x1, y1, x2, y2, 1, -1, 1, 1, 0.5f, 0, t);
    EXPECT_TRUE(t == -1 && x1 == 1 && x2 == 4);
    g.TrimSegmentTest(x1, y1, x2, y2, 9, -1, 9, 1, 0, 0, t);
    EXPECT_EQ(t, 0);
    for (float edgeX : {1.0f, 4.0f}) { // an edge at an end of the line does not cut it
        x1 = 1, x2 = 4;
        g.TrimSegmentTest(x1, y1, x2, y2, edgeX, -1, edgeX, 1, 2, 0, t);
        EXPECT_TRUE(t == 0 && x1 == 1 && x2 == 4) << edgeX;
    }

    // Fillet of radius 0: both lines end in their corner.
    float ax1 = 0, ay1 = 0, ax2 = 4, ay2 = 0, bx1 = 2, by1 = -1, bx2 = 2, by2 = 3;
    // Here the picked side stays, the opposite of trimming. The corner is (2,0): the pick (1,0)
    // keeps the left half of the first line, and the pick (2,2) keeps the upper half of the
    // second.
    g.FilletLines(ax1, ay1, ax2, ay2, 1, 0, bx1, by1, bx2, by2, 2, 2, t);
    EXPECT_EQ(t, -1);
    EXPECT_TRUE(ax1 == 0 && ax2 == 2 && bx1 == 2 && by1 == 0 && by2 == 3);
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 0, dx1 = 0, dy1 = 1, dx2 = 1, dy2 = 1;
    g.PickedLinesTest(cx1, cy1, cx2, cy2, 0, 0, dx1, dy1, dx2, dy2, 0, 1, t);
    EXPECT_EQ(t, 0); // parallel

    // The angle of two lines in the pick's sector.
    float px = 1, py = 1, l11 = 0, l12 = 0, l13 = 5, l14 = 0, l21 = 0, l22 = 0, l23 = 0, l24 = 5, v = 0, a = 0;
    // The line arguments are also the outputs, so a caller that still needs its lines must pass
    // copies. Afterwards l21 and l22 hold the corner (0,0), and l23 the distance from it to the
    // pick (1,1), the root of 2.
    g.AngleBetweenLines(px, py, l11, l12, l13, l14, l21, l22, l23, l24, v, a);
    EXPECT_EQ(a, -1);
    EXPECT_NEAR(v, 90, kEps);
    EXPECT_TRUE(l21 == 0 && l22 == 0);
    EXPECT_NEAR(l23, std::sqrt(2.0f), kEps);
    EXPECT_NEAR(l13, 0, kEps); // the arc ends on the second ray
}

TEST(cGeomLib, CirclesPointsAndAngles)
{
    cGeomLib g;
    float xc = 0, yc = 0, r = 0;
    int16_t ok = 0;
    // The three points form a right angle at the origin, so the centre is the middle of the
    // longest side, (1,1). Three points on one line, as in the next call, have no circle.
    g.CircleFrom3Points(0, 0, 2, 0, 0, 2, xc, yc, r, ok);
    EXPECT_TRUE(ok == -1 && xc == 1 && yc == 1);
    EXPECT_NEAR(r, std::sqrt(2.0f), kEps);
    g.CircleFrom3Points(0, 0, 1, 1, 2, 2, xc, yc, r, ok);
    EXPECT_EQ(ok, 0);

    float d = 0, deg = 0, v = 0, x = 0, y = 0;
    g.Distance(0, 0, 3, 4, d);
    EXPECT_EQ(d, 5);
    // The point comes first, the centre second. Straight down is reported as 270, not -90.
    g.AngleOfPoint(0, -1, 0, 0, deg);
    EXPECT_EQ(deg, 270);
    // Checked for exact equality: computed from a rounded pi, the cosine of 90 degrees would be a
    // tiny number other than 0.
    g.CosDeg(90, v);
    EXPECT_EQ(v, 0);
    g.SinDeg(-90, v);
    EXPECT_EQ(v, -1);
    EXPECT_NEAR(g.TanDeg(45), 1, kEps);
    g.PolarPoint(1, 1, 2, 180, x, y);
    EXPECT_TRUE(x == -1 && y == 1);
    g.PerpendicularFoot(1, 5, 0, 0, 4, 0, x, y);
    EXPECT_TRUE(x == 1 && y == 0);
    g.MidPoint(0, 0, 4, 2, x, y);
    EXPECT_TRUE(x == 2 && y == 1);
    float a = 0, b = 0, c = 0;
    g.LineEquation(0, 1, 4, 1, a, b, c);
    EXPECT_NEAR(a * 7 + b * 1 + c, 0, kEps);
    g.PerpendicularOffset(0, 0, 4, 0, 2, 0, -1, x, y);
    EXPECT_TRUE(x == 0 && y == -2);
    // This method answers 1 or 0 in a float, not -1 like many others here. The point (5,0) is on
    // the line but past the segment's end at 4.
    g.PointOnSegment(0, 0, 4, 0, 2, 0, v);
    EXPECT_EQ(v, 1.0f);
    g.PointOnSegment(0, 0, 4, 0, 5, 0, v);
    EXPECT_EQ(v, 0.0f);
    int16_t f = 0;
    g.PointsCoincide(1, 1, 1.00001f, 1, f);
    EXPECT_EQ(f, -1);
    g.PointsCoincide(1, 1, 1.001f, 1, f);
    EXPECT_EQ(f, 0);

    int16_t found = 0;
    // Two points satisfy this, (0.5, 0.866) and (0.5, -0.866), so the checks test the conditions
    // for touching and accept either. For the first, 0.5 * -1.5 + 0.75 is 0. From a point inside
    // the circle there is no tangent.
    g.TangentPointOnCircle(2, 0, 0, 0, 1, 1, x, y, found);
    EXPECT_EQ(found, 1);
    EXPECT_NEAR(x * x + y * y, 1, kEps);      // on the circle
    EXPECT_NEAR(x * (x - 2) + y * y, 0, kEps); // the radius square to the tangent
    g.TangentPointOnCircle(0.5f, 0, 0, 0, 1, 1, x, y, found);
    EXPECT_EQ(found, 0);
    g.TangentPointOnEllipse(0, 5, 0, 0, 3, 2, x, y, found);
    EXPECT_TRUE(found == 1 && x == 0 && y == 2);
    g.EllipsePerimeter(1, 1, v);
    EXPECT_NEAR(v, 2 * 3.14159265f, 1e-4);

    Array px, py, pz;
    EXPECT_EQ(g.EllipsePoints(0, 0, 2, 1, 4, px, py, pz), -1);
    EXPECT_EQ(px, A({2, 0, -2, 0}));
    EXPECT_EQ(py, A({0, 1, 0, -1}));
    g.RectanglePoints(1, 1, 2, 3, px, py, pz, ok);
    EXPECT_EQ(px, A({1, 3, 3, 1}));
    g.ArcPoints(1, 0, 0, 1, 0, 0, 3, px, py, pz, -1, ok);
    EXPECT_EQ(ok, -1);
    EXPECT_NEAR(px[2], std::sqrt(0.5f), kEps);
    EXPECT_NEAR(py[3], 1, kEps);
    // The short way from (1,0) to (0,-1) has its middle at lower right. The long way round would
    // put it at upper left, so the two signs tell which way was taken.
    g.ArcPoints(1, 0, 0, -1, 0, 0, 3, px, py, pz, 0, ok); // the shorter way: clockwise
    EXPECT_GT(px[2], 0);
    EXPECT_LT(py[2], 0);
    EXPECT_EQ(g.PointsToArrays(A({1, 2, 3, 4, 5, 6}), px, py, pz), -1);
    EXPECT_TRUE(px == A({1, 4}) && py == A({2, 5}) && pz == A({3, 6}));
    // Two values do not make a whole x, y, z triple, so the list is refused.
    EXPECT_EQ(g.PointsToArrays(A({1, 2}), px, py, pz), 0);
}

TEST(cGeomLib, Polygons)
{
    cGeomLib g;
    // The first corner is not repeated at the end; the side from the last corner back to the first
    // is implied.
    const Array sx = A({0, 10, 10, 0}), sy = A({0, 0, 10, 10});
    const Array rx = A({0, 0, 10, 10}), ry = A({0, 10, 10, 0}); // the other way round
    EXPECT_EQ(g.PointInPolygon(5, 5, sx, sy), -1);
    EXPECT_EQ(g.PointInPolygon(15, 5, sx, sy), 0);
    EXPECT_EQ(g.PointInPolygon(10, 5, sx, sy), -1); // on the outline

    float area = 0;
    int16_t ok = 0, f = 0;
    g.PolygonArea(sx, sy, area, ok);
    EXPECT_TRUE(area == 100 && ok == -1);
    // The area comes out positive for both directions, so its sign cannot be used to tell the
    // direction.
    g.PolygonArea(rx, ry, area, ok);
    EXPECT_TRUE(area == 100 && ok == -1);

    g.PolygonCheck(sx, sy, f);
    EXPECT_EQ(f, 0);
    g.PolygonSelfCrosses(A({0, 10, 10, 0}), A({0, 10, 0, 10}), f); // a bow-tie
    EXPECT_EQ(f, -1);

    float cx = 0, cy = 0;
    // An L: the inner point must lie inside, not in the notch.
    const Array lx = A({0, 10, 10, 2, 2, 0}), ly = A({0, 0, 2, 2, 10, 10});
    // The mean of the six corners is (4,4), which lies in the notch, so a plain average would not
    // do as an inner point.
    EXPECT_EQ(g.PolygonInnerPoint(lx, ly, cx, cy, ok), -1);
    EXPECT_EQ(g.PointInPolygon(cx, cy, lx, ly), -1);

    // The relation describes the second polygon as seen from the first and is not symmetric. A
    // polygon around the first gives 2, the same as one lying apart, so 2 alone does not prove
    // that they share no area.
    const struct {
        Array x, y;
        int32_t rel;
    } relations[] = {
        {A({2, 4, 4, 2}), A({2, 2, 4, 4}), 1},         // inside
        {A({20, 30, 30, 20}), A({0, 0, 10, 10}), 2},   // apart
        {A({-5, 20, 20, -5}), A({-5, -5, 20, 20}), 2}, // around the first
        {A({5, 15, 15, 5}), A({5, 5, 15, 15}), 3},     // crossing
        {A({10, 20, 20, 10}), A({0, 0, 10, 10}), 4},   // touching outside
        {sx, sy, 1},                                   // the same
    };
    for (const auto& c : relations) {
        int32_t rel = 0;
        g.PolygonRelation(sx, sy, c.x, c.y, rel, ok);
        EXPECT_EQ(ok, -1);
        EXPECT_EQ(rel, c.rel) << c.x[1] << "," << c.y[1];
    }

    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int16_t u = 0;
    g.PointArraysBounds(lx, ly, xMin, yMin, xMax, yMax, u);
    EXPECT_TRUE(u == -1 && xMin == 0 && xMax == 10 && yMax == 10);

    Array hx1, hy1, hz1, hx2, hy2, hz2;
    int32_t n = 0;
    g.LinearHatchLines(sx, sy, 2.5f, 0, 1, 0, "", hx1, hy1, hz1, hx2, hy2, hz2, n);
    EXPECT_EQ(n, 3); // y = 2.5, 5, 7.5 (the lines on the outline cross nothing)
    EXPECT_TRUE(hx1[1] == 0 && hx2[1] == 10 && hy1[2] == 5);
    // In the pattern "10" one line is drawn and the next left out. The one line kept means that
    // 2.5 and 7.5 are not the pair drawn, as that would give 2 + 4.
    g.LinearHatchLines(sx, sy, 2.5f, 0, 1, 1, "10", hx1, hy1, hz1, hx2, hy2, hz2, n);
    EXPECT_EQ(n, 1 + 4); // every other line, and the four sides
}

TEST(cGeomLib, EmptyUnequalOrDegenerateInputIsRefused)
{
    cGeomLib g;
    const Array none, two = A({0, 1}), three = A({0, 1, 2});
    float area = 5, cx = 0, cy = 0, xMin = 0, yMin = 0, xMax = 0, yMax = 0, xc = 0, yc = 0, r = 0;
    // The flags start at the opposite of the first answer expected, so that answer has to be
    // written by a call.
    int16_t ok = -1, u = -1, f = 0;
    int32_t rel = 0;
    g.PolygonArea(none, none, area, ok);
    EXPECT_EQ(ok, 0);
    g.PolygonArea(three, two, area, ok);
    EXPECT_EQ(ok, 0);
    g.PolygonArea(A({0, 1, 2}), A({0, 1, 2}), area, ok); // collinear
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(g.PolygonInnerPoint(three, two, cx, cy, ok), 0);
    g.PointArraysBounds(none, none, xMin, yMin, xMax, yMax, u);
    EXPECT_EQ(u, 0);
    g.PolygonRelation(three, three, three, two, rel, ok);
    EXPECT_EQ(ok, 0);
    g.PolygonSelfCrosses(two, two, f);
    // Two corners are too few for a polygon, and this method reports that as crossing, so its
    // refusal is -1 and not 0.
    EXPECT_EQ(f, -1);
    // Arrays of unequal length give the same 0 as a point outside; a caller that must tell them
    // apart has to compare the lengths itself.
    EXPECT_EQ(g.PointInPolygon(0, 0, three, two), 0);
    g.CircleFrom3Points(1, 1, 1, 1, 2, 2, xc, yc, r, ok);
    EXPECT_EQ(ok, 0);
    Array x, y, z;
    EXPECT_EQ(g.EllipsePoints(0, 0, 0, 1, 8, x, y, z), 0);
    g.CirclePoints(0, 0, 1, 2, x, y, z, ok);
    EXPECT_EQ(ok, 0);
    g.RectanglePoints(0, 0, 0, 1, x, y, z, ok);
    EXPECT_EQ(ok, 0);
    // The start point is also the centre, so the radius is 0 and there is no arc to divide.
    g.ArcPoints(0, 0, 1, 1, 0, 0, 5, x, y, z, -1, ok);
    EXPECT_EQ(ok, 0);
    int32_t n = 9;
    g.LinearHatchLines(three, two, 1, 0, 1, 1, "", x, y, z, x, y, z, n);
    EXPECT_EQ(n, 0);
    Array a1 = A({1}), b1 = A({1, 2});
    int16_t res = -1;
    g.ProcessLineArrays(a1, b1, a1, a1, a1, a1, res);
    EXPECT_EQ(res, 0);
}

// Far from the origin a point on a segment is within a millionth of the
// coordinates' size; below 100 the fixed 0.0001 alone decides.
TEST(cGeomLib, PointOnSegmentAcceptsTheNoiseOfLargeCoordinates)
{
    cGeomLib g;
    // At 5000 a millionth is 0.005, so 0.003 off is accepted and 0.01 is not. The third and fourth
    // rows test the same past the segment's end. At 90 a millionth is 0.00009, less than the fixed
    // 0.0001, so 0.00012 is refused.
    const struct {
        float x1, y1, x2, y2, px, py, on;
    } cases[] = {
        {4980, 5000, 5020, 5000, 5000, 5000.003f, 1}, {4980, 5000, 5020, 5000, 5000, 5000.01f, 0},
        {4980, 5000, 5020, 5000, 5020.004f, 5000, 1}, {4980, 5000, 5020, 5000, 5020.02f, 5000, 0},
        {0, 0, 4, 0, 2, 0.00009f, 1},                 {0, 0, 4, 0, 2, 0.0002f, 0},
        {0, 0, 90, 0, 45, 0.00012f, 0},
    };
    for (const auto& c : cases) {
        float v = -1;
        g.PointOnSegment(c.x1, c.y1, c.x2, c.y2, c.px, c.py, v);
        EXPECT_EQ(v, c.on) << c.px << "," << c.py;
    }
}
