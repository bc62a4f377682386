// Constructions: polar points, the arc through three points, the angle at
// a vertex and the polyline of a Bezier spline.
#include "control/geometry/cGeometry.h"

#include <gtest/gtest.h>

TEST(GeometryConstruct, PolarPointsFromAPointAndFromXY)
{
    cGeometry g;
    GeoPoint base = g.MakePoint(1, 1);
    // The base and both targets carry attributes beforehand. The results must come back with
    // zeros, so neither the base's layer nor what the target held may survive the call.
    base.Attr.Color = 5;
    GeoPoint a, b;
    a.Attr.DrawWidth = 9;
    b.Attr.Color = 9;
    g.PolarPointFromPoint(30, base, 2, a);
    g.PolarPointFromXY(30, 1, 1, 2, b);
    for (const GeoPoint& P : {a, b}) {
        // 1 + 2 * cos 30 = 2.732 and 1 + 2 * sin 30 = 2.
        EXPECT_NEAR(P.X, 2.7320508, 1e-4);
        EXPECT_NEAR(P.Y, 2, 1e-4);
        EXPECT_EQ(P.Attr.Color, 0);
        EXPECT_EQ(P.Attr.DrawWidth, 0);
    }
}

TEST(GeometryConstruct, AnArcThroughThreePointsRunsThroughTheMiddleOne)
{
    cGeometry g;
    struct Case {
        std::vector<GeoPoint> points;
        float start, end;
    };
    // Arcs run counterclockwise. Points given from left over the top to right go the other way
    // round, so the arc starts at the last point and ends at the first. Its start is reported as
    // 360, not 0, and the check would not accept 0.
    const Case cases[] = {
        {{g.MakePoint(1, 0), g.MakePoint(0, 1), g.MakePoint(-1, 0)}, 0, 180},
        {{g.MakePoint(-1, 0), g.MakePoint(0, 1), g.MakePoint(1, 0)}, 360, 180},
    };
    for (const Case& c : cases) {
        GeoArc arc;
        g.ArcFrom3Points(c.points, arc);
        EXPECT_NEAR(arc.Center.X, 0, 1e-4);
        EXPECT_NEAR(arc.Center.Y, 0, 1e-4);
        EXPECT_NEAR(arc.Radius, 1, 1e-4);
        EXPECT_NEAR(arc.StartAngle, c.start, 1e-3);
        EXPECT_NEAR(arc.EndAngle, c.end, 1e-3);
    }
    // Points on one line or all in one place have no circle through them. The arc is filled
    // beforehand to show that it is then left exactly as it was, so callers have to start from a
    // value they can live with.
    GeoArc arc;
    arc.Center = g.MakePoint(7, 8);
    arc.Radius = 3, arc.StartAngle = 10, arc.EndAngle = 20;
    for (const auto& points : {std::vector<GeoPoint>{g.MakePoint(0, 0), g.MakePoint(1, 1), g.MakePoint(2, 2)},
                               std::vector<GeoPoint>{g.MakePoint(1, 1), g.MakePoint(1, 1), g.MakePoint(1, 1)}}) {
        g.ArcFrom3Points(points, arc);
        EXPECT_EQ(arc.Center.X, 7);
        EXPECT_EQ(arc.Center.Y, 8);
        EXPECT_EQ(arc.Radius, 3);
        EXPECT_EQ(arc.StartAngle, 10);
        EXPECT_EQ(arc.EndAngle, 20);
    }
}

TEST(GeometryConstruct, TheAngleAtAVertex)
{
    cGeometry g;
    struct Case {
        GeoPoint P, Q, R;
        float want;
    };
    // The angle is measured at Q counterclockwise from P to R, so swapping P and R turns 90 into
    // 270. Where two of the points coincide, the result is the direction from Q to the remaining
    // point.
    const Case cases[] = {
        {g.MakePoint(1, 0), g.MakePoint(0, 0), g.MakePoint(0, 1), 90},
        {g.MakePoint(0, 1), g.MakePoint(0, 0), g.MakePoint(1, 0), 270},
        {g.MakePoint(0, 0), g.MakePoint(0, 0), g.MakePoint(-1, 0), 180}, // P = Q: Q towards R
        {g.MakePoint(0, -1), g.MakePoint(0, 0), g.MakePoint(0, 0), 270}, // Q = R: Q towards P
        {g.MakePoint(1, 1), g.MakePoint(0, 0), g.MakePoint(1, 1), 45},   // R = P: Q towards R
    };
    for (const Case& c : cases)
        EXPECT_NEAR(g.AngleAtVertex(c.P, c.Q, c.R), c.want, 1e-3) << c.want;
}

TEST(GeometryConstruct, ABezierSplineOfTwoPointsBecomesAStraightPolylineOf42)
{
    cGeometry g;
    GeoSpline S;
    S.Points = {g.MakePoint(1, 2), g.MakePoint(11, 7)};
    S.Points[0].Attr.Color = 4;
    S.Attr.Color = 0x55;
    S.Attr.Name = "Layer";
    GeoPolyLine P;
    // Three points left over in the target must be gone afterwards: the result replaces them and
    // is not appended.
    P.Points.resize(3);
    g.BezierSplineToPolyline(S, P);
    ASSERT_EQ(P.Points.size(), 42u);
    EXPECT_EQ(P.Points.front().X, 1);
    EXPECT_EQ(P.Points.front().Y, 2);
    EXPECT_EQ(P.Points.front().Attr.Color, 0);
    EXPECT_EQ(P.Points.back().X, 11);
    EXPECT_EQ(P.Points.back().Y, 7);
    // The line runs from (1, 2) in the direction (10, 5). This cross product is 0 exactly for
    // points on it.
    for (const GeoPoint& v : P.Points)
        EXPECT_NEAR((v.X - 1) * 5 - (v.Y - 2) * 10, 0, 1e-4);
    // The vertex before the last is already at the end within the tolerance, 10.999996 against 11.
    // Vertex 41 then holds the end point itself.
    EXPECT_NEAR(P.Points[40].X, 1 + 10 * 0.9999996, 1e-4);
    EXPECT_EQ(P.Attr.Color, 0x55);
    EXPECT_EQ(P.Attr.Name, "Layer");
}
