// Rows of points along lines, arcs and ellipses.
#include "control/geometry/cGeometry.h"
#include "tests/control/GeometryTestRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

void AlongTestExpect(const std::vector<GeoPoint>& pts, const std::vector<float>& angles,
                     const std::vector<std::array<float, 3>>& want, const char* name)
{
    // The sizes must match before the loop indexes all three lists together; on a mismatch the
    // helper returns here.
    ASSERT_EQ(pts.size(), want.size()) << name;
    ASSERT_EQ(angles.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(pts[i].X, want[i][0], 1e-4) << name << " " << i;
        EXPECT_NEAR(pts[i].Y, want[i][1], 1e-4) << name << " " << i;
        EXPECT_NEAR(angles[i], want[i][2], 1e-3) << name << " " << i;
        // Points of a row get fixed attributes of their own and take none from the start point,
        // whose name must not appear.
        EXPECT_EQ(pts[i].Attr.Color, 0xFF0000);
        EXPECT_EQ(pts[i].Attr.DrawWidth, 3);
        EXPECT_EQ(pts[i].Attr.DrawStyle, 0);
        EXPECT_TRUE(pts[i].Attr.Name.isEmpty());
    }
}

} // namespace

TEST(GeometryAlong, PointsAlongALine)
{
    cGeometry g;
    // The line gives only the heading: the backward row runs to -10, beyond its end at 0.
    const GeoLine L = g.MakeLine(0, 0, 10, 0);
    GeoPoint start = g.MakePoint(0, 0);
    start.Attr.Name = "kept out";
    struct Case {
        const char* name;
        GeoPoint direction;
        int16_t count;
        std::vector<std::array<float, 3>> want;
    };
    const Case cases[] = {
        {"forwards", g.MakePoint(10, 0), 3, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}},
        {"backwards", g.MakePoint(-10, 0), 3, {{0, 0, 0}, {-5, 0, 0}, {-10, 0, 0}}},
        {"none", g.MakePoint(10, 0), 0, {}},
        {"one", g.MakePoint(10, 0), 1, {{0, 0, 0}}},
    };
    std::vector<GeoPoint> pts;
    std::vector<float> angles;
    // The lists are reused, so a call has to replace their contents; the case with count 0 comes
    // after a filled one and must leave them empty.
    for (const Case& c : cases) {
        g.MeasureLine(L, start, 5, c.count, c.direction, pts, angles);
        AlongTestExpect(pts, angles, c.want, c.name);
    }
    // Directions are compared round the turn: a line at 350 degrees and a
    // direction point at 10 degrees are 20 apart, so the row runs forwards.
    const struct {
        // The smaller angle between the two directions decides. At 20 and 60 degrees the row runs
        // forwards; at 160 (350 and 190) and at 170 (10 and 200) it runs backwards.
        float line, direction, sign;
    } turns[] = {{350, 10, 1}, {10, 350, 1}, {350, 190, -1}, {10, 200, -1}, {0, 300, 1}, {300, 0, 1}};
    for (const auto& t : turns) {
        const double r = t.line * cGeometry::kPi / 180, q = t.direction * cGeometry::kPi / 180;
        const GeoLine turned = g.MakeLine(0, 0, float(std::cos(r)), float(std::sin(r)));
        // With spacing 1 and two points, the second lies one unit from the origin, so its
        // coordinates are the cosine and sine of the line's angle times the sign.
        g.MeasureLine(turned, g.MakePoint(0, 0), 1, 2, g.MakePoint(float(std::cos(q)), float(std::sin(q))), pts,
                      angles);
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_NEAR(pts[1].X, t.sign * std::cos(r), 1e-4) << t.line << " towards " << t.direction;
        EXPECT_NEAR(pts[1].Y, t.sign * std::sin(r), 1e-4) << t.line << " towards " << t.direction;
    }
}

TEST(GeometryAlong, PointsAlongAnArc)
{
    cGeometry g;
    GeoArc A;
    A.Radius = 10;
    A.EndAngle = 360;
    // A quarter of the circumference, about 15.708, so each step turns by exactly 90 degrees.
    const float quarter = float(10 * cGeometry::kPi / 2);
    struct Case {
        const char* name;
        GeoPoint start, direction;
        std::vector<std::array<float, 3>> want;
    };
    // The angles are the turn from the start, negative when the direction point lies clockwise. A
    // start off the circle is first brought onto it: (20, 0) counts as (10, 0).
    const Case cases[] = {
        {"up", g.MakePoint(10, 0), g.MakePoint(10, 5), {{10, 0, 0}, {0, 10, 90}, {-10, 0, 180}}},
        {"down", g.MakePoint(10, 0), g.MakePoint(10, -5), {{10, 0, 0}, {0, -10, -90}, {-10, 0, -180}}},
        {"off the circle", g.MakePoint(20, 0), g.MakePoint(20, 5), {{10, 0, 0}, {0, 10, 90}, {-10, 0, 180}}},
    };
    std::vector<GeoPoint> pts;
    std::vector<float> angles;
    for (const Case& c : cases) {
        g.MeasureArc(A, c.start, quarter, 3, c.direction, pts, angles);
        AlongTestExpect(pts, angles, c.want, c.name);
    }
    g.MeasureArc(A, g.MakePoint(10, 0), quarter, 0, g.MakePoint(10, 5), pts, angles);
    EXPECT_TRUE(pts.empty());
}

// A circle of radius 0 is its centre: every point of a row along it lies
// there, whatever the spacing (the step round it, spacing over a length of
// 0, has no value), as every point along a line of length 0 lies at its
// one end.
TEST(GeometryAlong, PointsAlongAnArcOfRadiusZeroLieAtItsCentre)
{
    cGeometry g;
    const GeoArc A = GeoTestArc(5, 5, 0, 0, 90);
    // Over a length of 0, spacing 0 would give 0 / 0, which is not a number, and the other two an
    // infinity of either sign; the angles have to stay finite in all three cases.
    for (const float spacing : {0.0f, 2.0f, -2.0f}) {
        std::vector<GeoPoint> pts;
        std::vector<float> angles;
        g.MeasureArc(A, g.MakePoint(5, 5), spacing, 3, g.MakePoint(6, 6), pts, angles);
        ASSERT_EQ(pts.size(), 3u) << spacing;
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_EQ(pts[i].X, 5) << spacing << " " << i;
            EXPECT_EQ(pts[i].Y, 5) << spacing << " " << i;
            EXPECT_TRUE(std::isfinite(angles[i])) << spacing << " " << i;
        }
    }
    // Dividing it, and its key points, give its centre too.
    GeoBlock set;
    set.Arcs = {A};
    g.DivideEntity(set, {QStringLiteral("Arc"), 0}, 3);
    std::vector<GeoPoint> keys;
    g.EntityKeyPoints(set, {QStringLiteral("Arc"), 0}, keys);
    // Three divisions give four points, both ends included, even though they all coincide.
    ASSERT_EQ(set.Points.size(), 4u);
    ASSERT_EQ(keys.size(), 3u);
    set.Points.insert(set.Points.end(), keys.begin(), keys.end());
    for (const GeoPoint& p : set.Points) {
        EXPECT_EQ(p.X, 5);
        EXPECT_EQ(p.Y, 5);
    }
}

// An ellipse whose foci and curve point are one point is that point: a row
// along it, dividing it and its key points lie there, not at the origin.
TEST(GeometryAlong, PointsAlongAnEllipseWithoutSizeLieAtItsPlace)
{
    cGeometry g;
    GeoEllipse E;
    // With no distance between the foci and the curve point both axes are 0, so the place can come
    // only from these points.
    E.Focus1 = E.Focus2 = E.OnCurve = g.MakePoint(5, 5);
    E.EndAngle = 360;
    E.Segments = 32;
    std::vector<GeoPoint> pts;
    std::vector<float> angles;
    g.MeasureEllipse(E, g.MakePoint(5, 5), 2, 3, g.MakePoint(6, 6), pts, angles);
    GeoBlock set;
    set.Ellipses = {E};
    g.DivideEntity(set, {QStringLiteral("Ellipse"), 0}, 3);
    std::vector<GeoPoint> keys;
    g.EntityKeyPoints(set, {QStringLiteral("Ellipse"), 0}, keys);
    EXPECT_EQ(pts.size(), 3u);
    EXPECT_EQ(set.Points.size(), 4u);
    EXPECT_EQ(keys.size(), 3u);
    // The row, the division and the key points are joined for one check; the sizes were compared
    // first, since an empty list would pass the loop unseen.
    pts.insert(pts.end(), set.Points.begin(), set.Points.end());
    pts.insert(pts.end(), keys.begin(), keys.end());
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_EQ(pts[i].X, 5) << i;
        EXPECT_EQ(pts[i].Y, 5) << i;
    }
    const GeoPoint P = g.EllipsePointAtDistance(E, 0, 2, 1);
    EXPECT_EQ(P.X, 5);
    EXPECT_EQ(P.Y, 5);
    // The single point keeps colour 0; the colour 0xFF0000 belongs to the points of a measured
    // row.
    EXPECT_EQ(P.Attr.Color, 0);
}

TEST(GeometryAlong, PointsAlongAnEllipse)
{
    cGeometry g;
    const GeoEllipse E = GeoTestEllipse54(0, 360, 32);
    std::vector<GeoPoint> pts;
    std::vector<float> angles;
    // Unlike a line or an arc, an ellipse asked for 0 points still gives one.
    g.MeasureEllipse(E, g.MakePoint(5, 0), 2, 0, g.MakePoint(5, 1), pts, angles);
    ASSERT_EQ(pts.size(), 1u);
    // The direction point (5, 1) lies above the start at (5, 0), so the row must go upwards and
    // the second point has a positive Y.
    g.MeasureEllipse(E, g.MakePoint(5, 0), 2, 2, g.MakePoint(5, 1), pts, angles);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[0].X, 5, 1e-4);
    EXPECT_NEAR(pts[0].Y, 0, 1e-4);
    EXPECT_NEAR(angles[0], 0, 1e-4);
    const GeoPoint& P = pts[1];
    // The half axes are 5 and 4, so a point on the curve satisfies X * X / 25 + Y * Y / 16 = 1.
    EXPECT_NEAR(P.X * P.X / 25 + P.Y * P.Y / 16, 1, 1e-3);
    EXPECT_GT(P.Y, 0);
    // Two units along the curve: the chord a little shorter.
    const double chord = std::hypot(P.X - 5, P.Y);
    EXPECT_GT(chord, 1.95);
    EXPECT_LT(chord, 2.0);
    EXPECT_EQ(P.Attr.Color, 0xFF0000);
    EXPECT_EQ(P.Attr.DrawWidth, 3);
}
