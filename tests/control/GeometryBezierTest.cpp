// Bezier curves: the weights, the three evaluators, the crossings of the
// sampled curve, the box test and the drawing.
#include "control/geometry/cGeometry.h"
#include "platform/runtime/Runtime.h"
#include "tests/control/GeometryTestRecords.h"
#include "tests/control/RecordingPictureBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Runs f and returns the number of the rt::Error it throws, or 0 if it throws nothing. Other
// exceptions pass through and fail the test.
int BezierTestErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::Error& e) {
        return e.Number();
    }
    return 0;
}

} // namespace

TEST(GeometryBezier, WeightsFactorialsAndProducts)
{
    cGeometry g;
    EXPECT_EQ(g.Factorial(0), 1);
    EXPECT_EQ(g.Factorial(1), 1);
    EXPECT_EQ(g.Factorial(5), 120);
    // 170! is about 7.26e306 and is the last factorial a double can hold. 171! would be about
    // 1.2e309, so it must raise error 6 instead of returning infinity.
    EXPECT_GT(g.Factorial(170), 7e306);
    EXPECT_EQ(BezierTestErrorOf([&] { g.Factorial(171); }), 6);
    EXPECT_EQ(g.BinomialCoefficient(5, 2), 10);
    // At t = 0 the curve is at its first control point, so weight 0 is exactly 1 and the others
    // are 0. This needs 0 to the power 0 to count as 1, also for a curve of degree 0.
    for (int16_t n : {0, 1, 4})
        for (int i = 0; i <= n; ++i)
            EXPECT_EQ(g.BernsteinWeight(float(i), n, 0), i == 0 ? 1.0 : 0.0) << i << " of " << n;
    EXPECT_NEAR(g.BernsteinWeight(1, 2, 0.5f), 0.5, 1e-12);
    // The product runs down from the first number to the second, 5 * 4 * 3 = 60. If the first is
    // the smaller one the range is empty and the product is 1.
    EXPECT_EQ(g.IntegerRangeProduct(5, 3), 60);
    EXPECT_EQ(g.IntegerRangeProduct(2, 5), 1);
}

TEST(GeometryBezier, TheThreeEvaluatorsAgreeAndMeetTheEnds)
{
    cGeometry g;
    const auto control = GeoTestPoints({{0, 0}, {1, 3}, {2, -1}, {4, 4}, {5, 0}, {7, 2}});
    // The size of the output list sets the number of samples: 11 entries mean t = 0, 0.1 and so on
    // up to 1. The caller must size the list before the call.
    std::vector<GeoPoint> a(11), b(11), c(11);
    g.BezierPoints(control, a);
    g.BezierPointsStepped(control, b);
    g.BezierPointsStepped2(control, c);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].X, b[i].X, 1e-5) << i;
        EXPECT_NEAR(a[i].Y, b[i].Y, 1e-5) << i;
        EXPECT_NEAR(a[i].X, c[i].X, 1e-5) << i;
        EXPECT_NEAR(a[i].Y, c[i].Y, 1e-5) << i;
    }
    EXPECT_NEAR(a[10].X, 7, 1e-5); // t = 1 computed
    EXPECT_NEAR(a[10].Y, 2, 1e-5);
    // The stepped evaluators must give the ends exactly, while BezierPoints is allowed a rounding
    // error at t = 1.
    EXPECT_EQ(b[0].X, 0);
    EXPECT_EQ(b[10].X, 7);
    EXPECT_EQ(c[10].Y, 2);
    using Evaluator = void (cGeometry::*)(const std::vector<GeoPoint>&, std::vector<GeoPoint>&) const;
    for (const Evaluator evaluate :
         {&cGeometry::BezierPoints, &cGeometry::BezierPointsStepped, &cGeometry::BezierPointsStepped2}) {
        // Two samples are just the two ends. With one sample the step 1 / (count - 1) would divide
        // by zero, and the first control point is expected instead. An empty control list raises
        // error 9.
        std::vector<GeoPoint> two(2), one(1);
        (g.*evaluate)(control, two);
        EXPECT_NEAR(two[0].X, 0, 1e-6);
        EXPECT_NEAR(two[1].X, 7, 1e-6);
        EXPECT_NEAR(two[1].Y, 2, 1e-6);
        (g.*evaluate)(control, one);
        EXPECT_EQ(one[0].X, 0);
        EXPECT_EQ(BezierTestErrorOf([&] { (g.*evaluate)({}, two); }), 9);
    }
}

TEST(GeometryBezier, LineCrossingsCountTheExtendedFirstAndClosingChords)
{
    cGeometry g;
    const auto straight = GeoTestPoints({{0, 0}, {10, 0}});
    std::vector<GeoPoint> pts;
    // Crossing x = 5.1, inside an inner chord: that chord, the extended
    // chord of sample 1 and the extended closing chord.
    EXPECT_EQ(g.BezierLineIntersection(straight, g.MakeLine(5.1f, -1, 5.1f, 1), pts), 2);
    for (const GeoPoint& P : pts)
        EXPECT_NEAR(P.X, 5.1, 1e-4);
    // Beyond the start: only the two extended chords.
    EXPECT_EQ(g.BezierLineIntersection(straight, g.MakeLine(-2, -1, -2, 1), pts), 1);
    EXPECT_NEAR(pts[0].X, -2, 1e-4);
    // A curve: a line below it meets the extension of its first chord
    // (slope about 1.95) and that of the closing chord (a chord of 4-byte
    // rounding length, so only its side is certain).
    const auto arch = GeoTestPoints({{0, 0}, {5, 10}, {10, 0}});
    // The return value is the number of points less one, so 1 stands for two points. The arch has
    // x = 10 t and y = 20 t (1 - t). Its first chord ends at t = 0.025, at (0.25, 0.4875), which
    // gives the slope 1.95.
    ASSERT_EQ(g.BezierLineIntersection(arch, g.MakeLine(-7, -12, -6, -12), pts), 1);
    EXPECT_NEAR(pts[0].Y, -12, 1e-3);
    EXPECT_NEAR(pts[0].X, -12 / 1.95, 0.05);
    // This point is far outside the given piece from x = -7 to -6, so the line too is taken as
    // endless.
    EXPECT_GT(pts[1].X, 10);
}

TEST(GeometryBezier, ArcAndEllipseCrossingsOfTheSampledCurve)
{
    cGeometry g;
    // The middle vertex lifts the curve by 0.0005 at most, so it meets the circle close to (-5, 0)
    // and (5, 0).
    const auto straight = GeoTestPoints({{-10, 0}, {0, 0.001f}, {10, 0}});
    GeoArc circle;
    circle.Radius = 5;
    circle.EndAngle = 360;
    std::vector<GeoPoint> pts;
    ASSERT_GE(g.BezierArcIntersection(straight, circle, pts), 1);
    // The same crossing may be listed more than once and in no assumed order, so each side only
    // has to turn up somewhere.
    bool left = false, right = false;
    for (const GeoPoint& P : pts) {
        left = left || std::fabs(P.X + 5) < 1e-3;
        right = right || std::fabs(P.X - 5) < 1e-3;
    }
    EXPECT_TRUE(left && right);
    const GeoEllipse E = g.MakeEllipse(0, 0, 6, 3, 0);
    GeoEllipse whole = E;
    whole.StartAngle = 0, whole.EndAngle = 360;
    ASSERT_GE(g.BezierEllipseIntersection(straight, whole, pts), 1);
    for (const GeoPoint& P : pts)
        EXPECT_NEAR(std::fabs(P.X), 6, 1e-2);
}

TEST(GeometryBezier, TwoCurvesKeepOnlyCrossingsOnBothChords)
{
    cGeometry g;
    const auto up = GeoTestPoints({{0, 0}, {5, 10}, {10, 0}});
    const auto down = GeoTestPoints({{0, 6}, {5, -4}, {10, 6}});
    std::vector<GeoPoint> pts;
    // The curves meet where 20 t (1 - t) = 3, at t of about 0.184 and 0.816. That makes two points
    // and a code of at least 1.
    const int16_t code = g.BezierBezierIntersection(up, down, pts);
    ASSERT_GE(code, 1);
    for (const GeoPoint& P : pts) {
        EXPECT_EQ(P.Attr.Color, 0xFF0000);
        EXPECT_NEAR(P.Y, 3, 0.05); // 20 t (1 - t) = 6 - 20 t (1 - t)
    }
    // Curves apart: their chords' lines cross, the chords do not.
    const auto far = GeoTestPoints({{0, 20}, {5, 30}, {10, 20}});
    EXPECT_EQ(g.BezierBezierIntersection(up, far, pts), -1);
    // The list still held the crossings of the call before, so a result of -1 must also empty it.
    EXPECT_TRUE(pts.empty());
}

TEST(GeometryBezier, TheBoxTestSeesSamplesAndEndsOnly)
{
    cGeometry g;
    const auto straight = GeoTestPoints({{0, 0}, {10, 0}});
    // Samples every 0.25: a box from 0.26 to 0.49 across the line is missed.
    EXPECT_EQ(g.BezierTouchesBox(straight, g.MakeLine(0.26f, -1, 0.49f, 1)), 0);
    // This box holds the sample at 0.25, and a hit is reported as -1. The next box starts behind
    // the last inner sample at 9.75 and is hit by the end point (10, 0) alone.
    EXPECT_EQ(g.BezierTouchesBox(straight, g.MakeLine(0.2f, -1, 0.3f, 1)), -1);
    EXPECT_EQ(g.BezierTouchesBox(straight, g.MakeLine(9.99f, -1, 11, 1)), -1);
}

TEST(GeometryBezier, DrawingNeedsThreeVerticesThenDraws42Lines)
{
    cGeometry g;
    GeoSpline S;
    S.Points = GeoTestPoints({{0, 0}, {10, 0}});
    RecordingPictureBox two;
    g.DrawBezierEntity(two, S, 13, -1, 0);
    // With two vertices not even the pen is set: there is no call at all.
    EXPECT_TRUE(two.calls.empty());
    S.Points = GeoTestPoints({{0, 0}, {5, 5}, {10, 0}});
    RecordingPictureBox three;
    g.DrawBezierEntity(three, S, 13, -1, 0);
    const auto names = three.Names();
    // One PSet puts the pen at the start, and the LineTo calls go on from there. The last of them
    // must reach the curve's end at x = 10.
    EXPECT_EQ(std::count(names.begin(), names.end(), "PSet"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "LineTo"), 42);
    EXPECT_EQ(three.calls.back().args[0], 10);
    GeoPolyLine P;
    P.Points = S.Points;
    RecordingPictureBox poly;
    g.DrawBezierEntity(poly, P, 13, -1, 0);
    // A polyline record with the same vertices must give the same sequence of calls. Only the
    // names are compared here, not the coordinates.
    EXPECT_EQ(poly.Names(), names);
}
