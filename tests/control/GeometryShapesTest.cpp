// Crossings of a line with an arc (marks, codes, steep and vertical lines,
// far from the origin), of a circle with an ellipse, of an ellipse with an
// arc, and of two sampled ellipses.
#include "control/common/LibGen.h"
#include "control/geometry/cGeometry.h"
#include "tests/control/GeometryTestRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Sets the range to the whole turn explicitly, centred on the origin with its axes along x and y,
// so that the crossings can be worked out by hand. Tests that need a partial range change it
// afterwards.
GeoEllipse ShapesTestEllipse(float a, float b)
{
    cGeometry g;
    GeoEllipse E = g.MakeEllipse(0, 0, a, b, 0);
    E.StartAngle = 0;
    E.EndAngle = 360;
    return E;
}

} // namespace

TEST(GeometryShapes, LineWithArcMarksEachCrossingAndGivesItsCode)
{
    struct Case {
        const char* name;
        GeoLine line;
        GeoArc arc;
        // The code is the number of crossings with the full circle less one: -1 for none, 0 for a
        // touch, 1 for two. Crossings off the segment or outside the arc's range count too and are
        // told apart by their marks.
        int16_t code;
        std::vector<int32_t> marks;
    };
    cGeometry g;
    // The marks read as follows: 0xFF0000 lies on both the segment and the arc, 0xFFFF on the arc
    // but off the segment, 255 on the segment but outside the arc's range, and 0xFF00 on neither.
    const Case cases[] = {
        {"tangent", g.MakeLine(-3, 2, 3, 2), GeoTestArc(0, 0, 2, 0, 360), 0, {0xFF0000}},
        {"through the centre", g.MakeLine(-3, 0, 3, 0), GeoTestArc(0, 0, 2, 0, 360), 1, {0xFF0000, 0xFF0000}},
        {"short segment", g.MakeLine(-1, 0, 1, 0), GeoTestArc(0, 0, 2, 0, 360), 1, {0xFFFF, 0xFFFF}},
        // The upper half: (-2, 0) and (2, 0) on its ends; a segment from the
        // right reaching only (2, 0) leaves (-2, 0) off it.
        {"half arc, one end off", g.MakeLine(1, 0, 3, 0), GeoTestArc(0, 0, 2, 0, 180), 1, {0xFFFF, 0xFF0000}},
        {"out of range and off", g.MakeLine(-3, -1, -2.5f, -1), GeoTestArc(0, 0, 2, 0, 180), 1, {0xFF00, 0xFF00}},
        {"out of range on it", g.MakeLine(-3, -1, 3, -1), GeoTestArc(0, 0, 2, 0, 180), 1, {255, 255}},
        {"misses", g.MakeLine(-3, 5, 3, 5), GeoTestArc(0, 0, 2, 0, 360), -1, {}},
        {"misses steeply", g.MakeLine(5, -3, 5.5f, 3), GeoTestArc(0, 0, 2, 0, 360), -1, {}},
        // A line of one point is the vertical line through it.
        {"a point inside", g.MakeLine(1, 0, 1, 0), GeoTestArc(0, 0, 2, 0, 360), 1, {0xFFFF, 0xFFFF}},
        {"a point at the side", g.MakeLine(2, 0, 2, 0), GeoTestArc(0, 0, 2, 0, 360), 0, {0xFF0000}},
        {"a point on top", g.MakeLine(0, 2, 0, 2), GeoTestArc(0, 0, 2, 0, 360), 1, {0xFF0000, 0xFFFF}},
        {"a point outside", g.MakeLine(3, 0, 3, 0), GeoTestArc(0, 0, 2, 0, 360), -1, {}},
    };
    for (const Case& c : cases) {
        // The vector starts with two points on purpose. The call must set its size itself, down to
        // one for a tangent and to none for a miss, or old points would pass for crossings.
        std::vector<GeoPoint> pts(2);
        EXPECT_EQ(g.LineArcIntersection(c.line, c.arc, pts), c.code) << c.name;
        ASSERT_EQ(pts.size(), c.marks.size()) << c.name;
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_EQ(pts[i].Attr.Color, c.marks[i]) << c.name << " " << i;
            EXPECT_EQ(pts[i].Attr.DrawWidth, 3);
            // Even a crossing marked as off the segment or out of range must lie on the full
            // circle.
            EXPECT_NEAR(std::hypot(pts[i].X - c.arc.Center.X, pts[i].Y - c.arc.Center.Y), c.arc.Radius, 1e-4)
                << c.name;
        }
    }
}

TEST(GeometryShapes, AVerticalLineGivesItsCrossingsFromTheSideOfItsFirstPoint)
{
    cGeometry g;
    const GeoArc circle = GeoTestArc(0, 0, 1, 0, 360);
    struct Case {
        GeoLine line;
        float firstY;
    };
    // At x = 0.5 on the unit circle y is the square root of 1 - 0.25, about 0.866. The line going
    // up meets the lower crossing first and the line going down the upper one.
    for (const Case& c : {Case{g.MakeLine(0.5f, -2, 0.5f, 2), -0.8660254f}, Case{g.MakeLine(0.5f, 2, 0.5f, -2), 0.8660254f}}) {
        std::vector<GeoPoint> pts;
        ASSERT_EQ(g.LineArcIntersection(c.line, circle, pts), 1);
        EXPECT_NEAR(pts[0].X, 0.5, 1e-5);
        EXPECT_NEAR(pts[0].Y, c.firstY, 1e-5);
        EXPECT_NEAR(pts[1].X, 0.5, 1e-5);
        EXPECT_NEAR(pts[1].Y, -c.firstY, 1e-5);
        EXPECT_EQ(pts[0].Attr.Color, 0xFF0000);
        EXPECT_EQ(pts[1].Attr.Color, 0xFF0000);
    }
    // A steep line that is not vertical keeps the smaller x first.
    std::vector<GeoPoint> pts;
    // The line runs from x = 0.1 to x = -0.1, so the order by x is the reverse of its direction.
    // The rule of the first point therefore holds for vertical lines and not for merely steep
    // ones.
    ASSERT_EQ(g.LineArcIntersection(g.MakeLine(0.1f, 2, -0.1f, -2), circle, pts), 1);
    EXPECT_LT(pts[0].X, pts[1].X);
}

TEST(GeometryShapes, RandomSegmentsThroughADiscAlwaysGiveBothCrossings)
{
    cGeometry g;
    // A fixed seed repeats the same segments in each run, so a failure can be reproduced.
    std::mt19937 random(109);
    std::uniform_real_distribution<double> unit(0, 1);
    struct Case {
        float cx, cy, r;
    };
    // The first disc is small and far from the origin. Solving in absolute coordinates would
    // subtract squares near a million to find a radius squared of 400, which costs digits; the
    // other two discs show the plain cases.
    for (const Case& c : {Case{1000, 1000, 20}, Case{0, 0, 1}, Case{0, 0, 100}}) {
        const GeoArc circle = GeoTestArc(c.cx, c.cy, c.r, 0, 360);
        int lost = 0;
        // The square root spreads the points evenly over the disc's area. The factor 0.95 keeps
        // them off the rim, so no line comes near to being a tangent and two crossings are
        // certain.
        for (int i = 0; i < 1000; ++i) {
            // A point inside the disc, a direction, ends 1.5 to 3 radii away.
            const double rho = 0.95 * c.r * std::sqrt(unit(random)), phi = 2 * cGeometry::kPi * unit(random);
            const double dir = 2 * cGeometry::kPi * unit(random);
            const double px = c.cx + rho * std::cos(phi), py = c.cy + rho * std::sin(phi);
            // Each end is at least two radii from a point that is at most 0.95 radii from the
            // centre. It is therefore outside the circle, and both crossings must lie on the
            // segment itself.
            const double d1 = c.r * (2 + unit(random)), d2 = c.r * (2 + unit(random));
            const GeoLine L = g.MakeLine(float(px - d1 * std::cos(dir)), float(py - d1 * std::sin(dir)),
                                         float(px + d2 * std::cos(dir)), float(py + d2 * std::sin(dir)));
            std::vector<GeoPoint> pts;
            const int16_t code = g.LineArcIntersection(L, circle, pts);
            // The code is tested first, so the two points are read only when there are two.
            // Counting the losses gives one message for each disc instead of up to a thousand.
            if (code != 1 || pts[0].Attr.Color != 0xFF0000 || pts[1].Attr.Color != 0xFF0000)
                ++lost;
        }
        EXPECT_EQ(lost, 0) << c.cx << " " << c.r;
    }
}

TEST(GeometryShapes, ACircleMeetsAConcentricEllipseAboveItsAxisOrNotAtAll)
{
    cGeometry g;
    const GeoEllipse E = ShapesTestEllipse(5, 4);
    std::vector<GeoPoint> pts;
    // The arc's centre (7, 7) plays no part: the crossings are those of a circle of radius 4.5
    // about the ellipse's centre. That radius lies between the half axes 4 and 5, and the two
    // crossings given are the mirrored pair above the x axis, near (3.44, 2.91) and (-3.44, 2.91).
    ASSERT_EQ(g.CircleEllipseIntersection(GeoTestArc(7, 7, 4.5f, 0, 360), E, pts), 1);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[0].X, -pts[1].X, 1e-4);
    EXPECT_NEAR(pts[0].Y, pts[1].Y, 1e-4);
    EXPECT_GE(pts[0].Y, 0);
    for (const GeoPoint& P : pts) {
        EXPECT_NEAR(std::hypot(P.X, P.Y), 4.5, 1e-4);
        EXPECT_NEAR(P.X * P.X / 25 + P.Y * P.Y / 16, 1, 1e-4);
        EXPECT_EQ(P.Attr.Color, 0xFF0000);
    }
    // With the range cut to 0 to 90 degrees the right crossing stays valid and the left one is
    // still returned, marked 255 as outside the range. This also fixes the order, right before
    // left.
    GeoEllipse upperRight = E;
    upperRight.EndAngle = 90;
    ASSERT_EQ(g.CircleEllipseIntersection(GeoTestArc(0, 0, 4.5f, 0, 360), upperRight, pts), 1);
    EXPECT_EQ(pts[0].Attr.Color, 0xFF0000);
    EXPECT_EQ(pts[1].Attr.Color, 255);
    // Radius 10 encloses the ellipse and radius 2 lies wholly inside it. The vector still holds
    // the points of the call before, so it must be emptied.
    for (const float r : {10.0f, 2.0f}) {
        EXPECT_EQ(g.CircleEllipseIntersection(GeoTestArc(0, 0, r, 0, 360), E, pts), -1) << r;
        EXPECT_TRUE(pts.empty());
    }
}

TEST(GeometryShapes, AnEllipseWithAnArcIsTheTwoEllipseSolverOfTheConvertedArc)
{
    cGeometry g;
    GeoEllipse E = ShapesTestEllipse(6, 4);
    const GeoArc A = GeoTestArc(0, 0, 5, 0, 360);
    std::vector<GeoPoint> got, want;
    // The two-ellipse solver gets copies of its own, so E is as built when it goes into the second
    // call.
    GeoEllipse E2 = E, converted = g.ArcToEllipse(A);
    const int16_t wantCode = g.EllipseEllipseIntersection(E2, converted, want);
    EXPECT_EQ(g.EllipseArcIntersection(E, A, got), wantCode);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // Coordinates are compared exactly, not within a tolerance, because both ways must run the
        // same calculation on the same converted arc.
        EXPECT_EQ(got[i].X, want[i].X);
        EXPECT_EQ(got[i].Y, want[i].Y);
        EXPECT_EQ(got[i].Attr.Color, want[i].Attr.Color);
    }
    // Without this, two empty results with code -1 would agree and the test would prove nothing.
    EXPECT_GE(wantCode, 0);
}

TEST(GeometryShapes, SampledEllipsesFindTheFourCrossingsWhateverTheirRanges)
{
    cGeometry g;
    GeoEllipse circle = g.ArcToEllipse(GeoTestArc(0, 0, 5, 0, 360));
    // Neither this range nor the one of E below holds a crossing; the first is at about 36 degrees
    // on the circle. Finding all four, marked 0xFF0000, shows that the ranges are not applied.
    circle.StartAngle = 10, circle.EndAngle = 20;
    GeoEllipse E = ShapesTestEllipse(6, 4);
    E.StartAngle = 100, E.EndAngle = 110;
    std::vector<GeoPoint> pts;
    const int16_t code = g.SampledEllipseIntersection(circle, E, pts);
    ASSERT_EQ(code, int(pts.size()) - 1);
    // x^2 = 16.2, y^2 = 8.8.
    const double x = std::sqrt(16.2), y = std::sqrt(8.8);
    const double truth[4][2] = {{x, y}, {-x, y}, {-x, -y}, {x, -y}};
    // Sampling gives approximate points, hence the distance of 0.1. This loop shows that no true
    // crossing is missed and the next one that no found point is a stray; a crossing reported
    // twice would pass both.
    for (const auto& t : truth) {
        bool seen = false;
        for (const GeoPoint& P : pts)
            seen = seen || std::hypot(P.X - t[0], P.Y - t[1]) < 0.1;
        EXPECT_TRUE(seen) << t[0] << " " << t[1];
    }
    for (const GeoPoint& P : pts) {
        double nearest = 1e9;
        for (const auto& t : truth)
            nearest = std::min(nearest, std::hypot(P.X - t[0], P.Y - t[1]));
        EXPECT_LT(nearest, 0.1);
        EXPECT_EQ(P.Attr.Color, 0xFF0000);
    }
}
