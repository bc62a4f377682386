// A spline's crossings through its curve points (extended along its first
// and last segments) and its box test.
#include "control/geometry/cGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Vertices (0, 0), (1, 1), (2, 0): 20 curve points.
GeoSpline SplineTestArch()
{
    cGeometry g;
    GeoSpline S;
    S.Points = {g.MakePoint(0, 0), g.MakePoint(1, 1), g.MakePoint(2, 0)};
    return S;
}

std::vector<float> SplineTestXs(const std::vector<GeoPoint>& pts)
{
    std::vector<float> xs;
    for (const GeoPoint& P : pts)
        xs.push_back(P.X);
    std::sort(xs.begin(), xs.end());
    return xs;
}

} // namespace

TEST(GeometrySpline, ALineCrossesTheCurveAndTheExtendedEndSegments)
{
    cGeometry g;
    const GeoSpline S = SplineTestArch();
    std::vector<GeoPoint> curve;
    g.SplineCurvePoints(S, curve);
    ASSERT_EQ(curve.size(), 20u);
    std::vector<GeoPoint> pts;
    ASSERT_EQ(g.SplineLineIntersection(S, g.MakeLine(-1, 0.5f, 3, 0.5f), pts), 3);
    const std::vector<float> xs = SplineTestXs(pts);
    EXPECT_NEAR(xs[0], 0.335, 2e-3);
    EXPECT_NEAR(xs[1], 0.347, 2e-3);
    EXPECT_NEAR(xs[2], 1.653, 2e-3);
    EXPECT_NEAR(xs[3], 1.665, 2e-3);

    // A short line meeting only the extension of an inner segment (the
    // flat top one): that crossing is not given, only those of the end
    // segments' lines, far above and below.
    std::vector<GeoPoint> top;
    g.SegmentIntersection(g.MakeLine(5, 0.9f, 5, 1.1f), g.MakeLine(curve[9].X, curve[9].Y, curve[10].X, curve[10].Y),
                          top);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(g.SplineLineIntersection(S, g.MakeLine(5, 0.9f, 5, 1.1f), pts), 1);
    for (const GeoPoint& P : pts)
        EXPECT_GT(std::fabs(P.Y - top[0].Y), 1) << P.Y;
}

TEST(GeometrySpline, ShortLinesMeetingOnlyAnExtensionOfTheFirstOrLastSegment)
{
    cGeometry g;
    const GeoSpline S = SplineTestArch();
    std::vector<GeoPoint> curve;
    g.SplineCurvePoints(S, curve);
    std::vector<GeoPoint> pts;
    // A vertical line through a point on the first segment's extension,
    // left of the curve: the first segment's line meets it, so does the
    // last's (lines are whole), but no inner segment's crossing lies on
    // its own segment.
    g.SplineLineIntersection(S, g.MakeLine(-0.2f, -5, -0.2f, 5), pts);
    ASSERT_EQ(pts.size(), 2u);
    const double slope = (curve[1].Y - curve[0].Y) / (curve[1].X - curve[0].X);
    EXPECT_NEAR(pts[0].Y, -0.2 * slope, 1e-3);
    // Inner segments count only on themselves: x = 1 crosses the curve at
    // its top on two segments ending at a curve point, or on one.
    g.SplineLineIntersection(S, g.MakeLine(1.01f, -5, 1.01f, 5), pts);
    int onCurve = 0;
    for (const GeoPoint& P : pts)
        onCurve += P.Attr.Color == 0xFF0000;
    EXPECT_EQ(onCurve, 1);
}

TEST(GeometrySpline, TwoSplinesMeetingAtASharedSegmentEndAreReportedTwice)
{
    cGeometry g;
    const GeoSpline S = SplineTestArch();
    std::vector<GeoPoint> curve;
    g.SplineCurvePoints(S, curve);
    const float x = curve[5].X;
    GeoSpline upright;
    upright.Points = {g.MakePoint(x, -2), g.MakePoint(x, 0), g.MakePoint(x, 3)};
    std::vector<GeoPoint> pts;
    ASSERT_EQ(g.SplineSplineIntersection(S, upright, pts), 1);
    for (const GeoPoint& P : pts) {
        EXPECT_NEAR(P.X, curve[5].X, 1e-5);
        EXPECT_NEAR(P.Y, curve[5].Y, 1e-5);
        EXPECT_EQ(P.Attr.Color, 0xFF0000);
    }
}

TEST(GeometrySpline, ATwoVertexSplineHasNoSegments)
{
    cGeometry g;
    GeoSpline S;
    S.Points = {g.MakePoint(1, 1), g.MakePoint(5, 5)};
    std::vector<GeoPoint> pts(3);
    EXPECT_EQ(g.SplineLineIntersection(S, g.MakeLine(0, 3, 6, 3), pts), -1);
    EXPECT_TRUE(pts.empty());
    GeoArc circle;
    circle.Center = g.MakePoint(1, 1);
    circle.Radius = 2;
    circle.EndAngle = 360;
    EXPECT_EQ(g.SplineArcIntersection(S, circle, pts), -1);
    EXPECT_EQ(g.SplineSplineIntersection(S, S, pts), -1);
    EXPECT_EQ(g.SplineTouchesBox(S, g.MakeLine(0, 0, 2, 2)), -1);
    EXPECT_EQ(g.SplineTouchesBox(S, g.MakeLine(2, 2, 6, 6)), 0); // (5, 5) is no curve point
}

TEST(GeometrySpline, ArcAndEllipseCrossingsOfTheArch)
{
    cGeometry g;
    const GeoSpline S = SplineTestArch();
    GeoArc circle;
    circle.Center = g.MakePoint(1, 0);
    circle.Radius = 0.9f;
    circle.EndAngle = 360;
    std::vector<GeoPoint> pts;
    ASSERT_GE(g.SplineArcIntersection(S, circle, pts), 1);
    for (const GeoPoint& P : pts)
        EXPECT_NEAR(std::hypot(P.X - 1, P.Y), 0.9, 1e-4);
    const GeoEllipse E = [&] {
        GeoEllipse e = g.MakeEllipse(1, 0, 0.9f, 0.9f, 0);
        e.StartAngle = 0, e.EndAngle = 360;
        return e;
    }();
    ASSERT_GE(g.SplineEllipseIntersection(S, E, pts), 1);
    for (const GeoPoint& P : pts)
        EXPECT_NEAR(std::hypot(P.X - 1, P.Y), 0.9, 1e-3);
}
