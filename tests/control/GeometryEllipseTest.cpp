// Ellipses held by their foci: the point at an eccentric angle, the turn
// parameter of a direction and its point, and the box test.
#include "control/geometry/cGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

GeoPoint EllipseTestPoint(float x, float y)
{
    GeoPoint p;
    p.X = x;
    p.Y = y;
    return p;
}

// Foci (-3, 0), (3, 0), OnCurve (5, 0): a 5, b 4.
GeoEllipse EllipseTestFlat()
{
    GeoEllipse E;
    E.Focus1 = EllipseTestPoint(-3, 0);
    E.Focus2 = EllipseTestPoint(3, 0);
    E.OnCurve = EllipseTestPoint(5, 0);
    E.StartAngle = 0;
    E.EndAngle = 360;
    E.Segments = 32;
    return E;
}

} // namespace

TEST(GeometryEllipseByFoci, PointsAtEccentricAngles)
{
    const cGeometry g;
    const GeoEllipse E = EllipseTestFlat();
    const struct {
        float theta, x, y;
    } cases[] = {{90, 0, 4}, {180, -5, 0}, {360, 5, 0}, {720, 5, 0}, {45, 3.5355f, 2.8284f}, {0, 5, 0}, {270, 0, -4}};
    for (const auto& c : cases) {
        const GeoPoint P = g.EllipsePointAtAngle(E, c.theta);
        EXPECT_NEAR(P.X, c.x, 1e-4) << c.theta;
        EXPECT_NEAR(P.Y, c.y, 1e-4) << c.theta;
        EXPECT_EQ(P.Attr.Color, 0xFF0000) << c.theta;
        EXPECT_EQ(P.Attr.DrawWidth, 3);
    }
    GeoEllipse upright = E;
    upright.Focus1 = EllipseTestPoint(0, -3);
    upright.Focus2 = EllipseTestPoint(0, 3);
    upright.OnCurve = EllipseTestPoint(0, 5);
    const GeoPoint top = g.EllipsePointAtAngle(upright, 0), left = g.EllipsePointAtAngle(upright, 90);
    EXPECT_NEAR(top.X, 0, 1e-4);
    EXPECT_NEAR(top.Y, 5, 1e-4);
    EXPECT_NEAR(left.X, -4, 1e-4);
    EXPECT_NEAR(left.Y, 0, 1e-4);
    GeoEllipse arc = E;
    arc.StartAngle = 300;
    arc.EndAngle = 60;
    EXPECT_EQ(g.EllipsePointAtAngle(arc, 30).Attr.Color, 0xFF0000);
    EXPECT_EQ(g.EllipsePointAtAngle(arc, 180).Attr.Color, 255);
    EXPECT_EQ(arc.EndAngle, 60); // the record is not changed
}

TEST(GeometryEllipseByFoci, TurnParametersOfDirectionsAndTheirPoints)
{
    const cGeometry g;
    const GeoEllipse E = EllipseTestFlat();
    const std::pair<float, float> cases[] = {{0, 0}, {45, 33.777f}, {90, 90}, {135, 146.223f}, {180, 180}, {270, 270}};
    // the same ellipse turned by 30 degrees about its centre
    GeoEllipse turned = E;
    const GeoPoint centre = EllipseTestPoint(0, 0);
    turned.Focus1 = g.RotatePoint(E.Focus1, centre, 30);
    turned.Focus2 = g.RotatePoint(E.Focus2, centre, 30);
    turned.OnCurve = g.RotatePoint(E.OnCurve, centre, 30);
    for (const auto& [angle, parameter] : cases) {
        float t = -1, u = -1;
        g.EllipseParameterAtAngle(angle, E, t);
        EXPECT_NEAR(t, parameter, 0.01) << angle;
        g.EllipseParameterAtAngle(angle + 30, turned, u);
        EXPECT_NEAR(u, parameter, 0.01) << angle + 30;
        // the point of that parameter is where the ray leaves the ellipse
        float back = t;
        const GeoPoint P = g.EllipsePointAtParameter(E, back);
        const double a = angle * cGeometry::kPi / 180;
        const double r = 1 / std::sqrt(std::pow(std::cos(a) / 5, 2) + std::pow(std::sin(a) / 4, 2));
        EXPECT_NEAR(P.X, r * std::cos(a), 2e-3) << angle;
        EXPECT_NEAR(P.Y, r * std::sin(a), 2e-3) << angle;
        EXPECT_EQ(P.Attr.Color, 0xFF0000);
        EXPECT_EQ(P.Attr.DrawWidth, 3);
    }
    float full = 450;
    const GeoPoint P = g.EllipsePointAtParameter(E, full);
    EXPECT_EQ(full, 90); // one 360 off the caller's value
    EXPECT_NEAR(P.X, 0, 1e-4);
    EXPECT_NEAR(P.Y, 4, 1e-4);
}

TEST(GeometryEllipseByFoci, TheBoxTestAndAFlatEllipse)
{
    const cGeometry g;
    const GeoEllipse E = EllipseTestFlat();
    int16_t r = 5;
    // Each of the points at 45, 135, 225 and 315 degrees (3.54, 2.83) and
    // its mirror images is tested against the two sides it lies towards:
    // y grows upwards, so the point at 45 degrees is held by the top.
    g.EllipseInsideBox(g.MakeLine(-4, -3, 4, 3), E, r);
    EXPECT_EQ(r, -1);
    g.EllipseInsideBox(g.MakeLine(-4, -1, 4, 1), E, r); // above and below the box
    EXPECT_EQ(r, 0);
    g.EllipseInsideBox(g.MakeLine(-4, -1, 4, 3), E, r); // the lower ones below it
    EXPECT_EQ(r, 0);
    g.EllipseInsideBox(g.MakeLine(-4, -3, 4, 1), E, r); // the upper ones above it
    EXPECT_EQ(r, 0);
    g.EllipseInsideBox(g.MakeLine(-3, -10, 3, 10), E, r); // the 45-degree point's X is 3.54
    EXPECT_EQ(r, 0);
    GeoEllipse part = E;
    part.StartAngle = 0;
    part.EndAngle = 30;
    g.EllipseInsideBox(g.MakeLine(100, 100, 101, 101), part, r);
    EXPECT_EQ(r, -1);

    GeoEllipse flat;
    flat.Focus1 = flat.Focus2 = flat.OnCurve = EllipseTestPoint(2, 3);
    flat.EndAngle = 360;
    const GeoPoint P = g.EllipsePointAtAngle(flat, 45);
    EXPECT_EQ(P.X, 2);
    EXPECT_EQ(P.Y, 3);
    float t = -1;
    g.EllipseParameterAtAngle(45, flat, t);
    EXPECT_EQ(t, 0);
    g.EllipseInsideBox(g.MakeLine(0, 0, 5, 5), flat, r);
    EXPECT_EQ(r, -1);
    g.EllipseInsideBox(g.MakeLine(0, 0, 1, 1), flat, r);
    EXPECT_EQ(r, 0);
}
