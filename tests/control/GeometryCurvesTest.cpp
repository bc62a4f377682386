// Curves from point lists: the tridiagonal solver, the natural cubic
// spline, the spline under tension, the open uniform B-spline and their
// edges.
#include "GeometryTestRecords.h"
#include "RecordingPictureBox.h"
#include "control/geometry/cGeometry.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// The size is asserted before got is indexed. A tolerance of 0 is allowed and demands equality,
// which the tests of a single point or a single result make use of.
void CurvesTestExpect(const std::vector<GeoPoint>& got, std::initializer_list<std::pair<float, float>> want,
                      double tolerance, const char* name)
{
    ASSERT_EQ(got.size(), want.size()) << name;
    size_t i = 0;
    for (const auto& [x, y] : want) {
        EXPECT_NEAR(got[i].X, x, tolerance) << name << " point " << i;
        EXPECT_NEAR(got[i].Y, y, tolerance) << name << " point " << i;
        ++i;
    }
}

// The hump is symmetric about x = 1 and its straight edges pass through y = 0.5 at x = 0.5, which
// gives the spline tests easy values to compare with.
const std::vector<GeoPoint> kCurvesHump = GeoTestPoints({{0, 0}, {1, 1}, {2, 0}});

} // namespace

TEST(GeometryCurves, TheTridiagonalSolverAndItsZeroPivot)
{
    const cGeometry g;
    // The solver counts its rows from 1, so entry 0 of every array is mere padding. The rows read
    // 4a + b = 5, a + 4b + c = 6 and b + 4c = 5, which 1, 1, 1 solves.
    const std::vector<double> off = {0, 1, 1, 1}, four = {0, 4, 4, 4};
    const std::vector<GeoPoint> rhs = GeoTestPoints({{0, 0}, {5, 5}, {6, 6}, {5, 5}});
    std::vector<GeoPoint> x(4);
    // The last argument is the number of rows, and x already has one entry more than that, for the
    // unused index 0.
    g.SolveTridiagonal(off, four, off, rhs, x, 3);
    for (size_t j = 1; j <= 3; ++j) {
        EXPECT_NEAR(x[j].X, 1, 1e-6) << j;
        EXPECT_NEAR(x[j].Y, 1, 1e-6) << j;
    }
    std::vector<GeoPoint> untouched = GeoTestPoints({{9, 9}, {9, 9}, {9, 9}, {9, 9}});
    // The first pivot is 0, so elimination would divide by zero. The solver returns without
    // writing to the result, and does the same for zero rows below; callers that need to know must
    // fill the result beforehand.
    g.SolveTridiagonal(off, {0, 0, 4, 4}, off, rhs, untouched, 3);
    for (const GeoPoint& p : untouched)
        EXPECT_EQ(p.X, 9);
    g.SolveTridiagonal(off, four, off, rhs, untouched, 0);
    EXPECT_EQ(untouched[1].X, 9);
    EXPECT_DOUBLE_EQ(g.HyperbolicCosine(1), std::cosh(1.0));
    EXPECT_DOUBLE_EQ(g.HyperbolicSine(1), std::sinh(1.0));
}

TEST(GeometryCurves, TheNaturalCubicSplineThroughThreePoints)
{
    const cGeometry g;
    // The size of the result vector is the request: five entries ask for five points spread evenly
    // over the parameter from 0 to 1.
    std::vector<GeoPoint> r(5);
    r[2].Attr.Color = 77;
    g.CubicSplinePoints(kCurvesHump, r);
    CurvesTestExpect(r, {{0, 0}, {0.5f, 0.6875f}, {1, 1}, {1.5f, 0.6875f}, {2, 0}}, 1e-4, "cubic");
    EXPECT_EQ(r[2].Attr.Color, 77); // only X and Y are filled
    const auto table = g.CubicSplineCoefficients(kCurvesHump, 3);
    ASSERT_EQ(table.size(), 3u);
    // These are the factors of u and u cubed in the first span, where y = 3u - 4u^3. At u = 0.25
    // that is 0.75 - 0.0625 = 0.6875 and at u = 0.5 it is 1, matching the points sampled above.
    EXPECT_NEAR(table[1][1].Y, 3, 1e-5);
    EXPECT_NEAR(table[1][3].Y, -4, 1e-5);

    GeoSpline spline;
    spline.Points = kCurvesHump;
    std::vector<GeoPoint> sampled;
    g.SplineCurvePoints(spline, sampled);
    EXPECT_EQ(sampled.size(), 20u);
    EXPECT_EQ(sampled.back().X, 2);
    // With two vertices left there is no curve to sample: the output shrinks from 20 points to
    // one, the first vertex.
    spline.Points.pop_back();
    g.SplineCurvePoints(spline, sampled);
    ASSERT_EQ(sampled.size(), 1u);
    EXPECT_EQ(sampled[0].X, 0);
}

TEST(GeometryCurves, TheSplineUnderTensionLiesBetweenTheCubicAndThePolyline)
{
    const cGeometry g;
    // More tension pulls the curve towards the straight edges. At x = 0.5 the height falls from
    // just under the cubic's 0.6875 towards the polyline's 0.5.
    const std::pair<int16_t, float> cases[] = {{1, 0.6858f}, {5, 0.6534f}, {50, 0.5208f}};
    for (const auto& [sigma, y] : cases) {
        std::vector<GeoPoint> r(5);
        g.TensionSplinePoints(kCurvesHump, sigma, r);
        EXPECT_NEAR(r[1].Y, y, 0.001) << sigma;
        EXPECT_NEAR(r[2].X, 1, 1e-4) << sigma; // through its points at u = j / n
        EXPECT_NEAR(r[2].Y, 1, 1e-4) << sigma;
    }
    std::vector<GeoPoint> none(5);
    g.TensionSplinePoints(kCurvesHump, 0, none); // no tension: the cubic spline
    EXPECT_NEAR(none[1].Y, 0.6875f, 1e-4);
}

TEST(GeometryCurves, BSplinesOfOrderTwoAndThree)
{
    const cGeometry g;
    const std::vector<GeoPoint> P = GeoTestPoints({{0, 0}, {1, 2}, {3, 2}});
    std::vector<GeoPoint> r(5);
    // Order 2 gives the control polyline itself, so the samples fall on its corners and the
    // middles of its edges.
    g.BSplinePoints(P, 2, r);
    CurvesTestExpect(r, {{0, 0}, {0.5f, 1}, {1, 2}, {2, 2}, {3, 2}}, 1e-4, "order 2");
    g.BSplinePoints(P, 3, r);
    // Order 3 with three points is a single quadratic. At a quarter of the way the weights are
    // 0.5625, 0.375 and 0.0625, so x = 0.375 + 0.1875 = 0.5625 and y = 0.75 + 0.125 = 0.875. The
    // middle control point is no longer touched.
    CurvesTestExpect(r, {{0, 0}, {0.5625f, 0.875f}, {1.25f, 1.5f}, {2.0625f, 1.875f}, {3, 2}}, 1e-4, "order 3");
    // an order beyond the range is taken as its nearest end
    std::vector<GeoPoint> low(5), high(5);
    // The range ends at 1 and at the number of points, here 3, so order 0 must match order 1 and
    // order 4 must match order 3.
    g.BSplinePoints(P, 0, low);
    std::vector<GeoPoint> one(5), three(5);
    g.BSplinePoints(P, 1, one);
    g.BSplinePoints(P, 4, high);
    g.BSplinePoints(P, 3, three);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(low[i].X, one[i].X);
        EXPECT_EQ(high[i].Y, three[i].Y);
    }
    for (const double x : {0.0, 0.3, 0.5, 0.99}) { // the knots run from 0 to 1
        const std::vector<double> N = g.BSplineBasis(2, x, 3);
        ASSERT_EQ(N.size(), 4u);
        // The weights add up to 1, which makes a curve point an average of the control points and
        // keeps the curve from drifting away from them.
        EXPECT_NEAR(std::accumulate(N.begin(), N.end(), 0.0), 1, 1e-12) << x;
        EXPECT_EQ(N.back(), 0);
    }
}

TEST(GeometryCurves, EveryEvaluatorKeepsTheEndsAndALineStaysALine)
{
    const cGeometry g;
    // The points lie on y = 2x + 1 at even spacing, so each evaluator has to reproduce that line.
    const std::vector<GeoPoint> line = GeoTestPoints({{0, 1}, {1, 3}, {2, 5}, {3, 7}});
    for (int which = 0; which < 3; ++which) {
        std::vector<GeoPoint> r(9);
        if (which == 0)
            g.CubicSplinePoints(line, r);
        else if (which == 1)
            g.TensionSplinePoints(line, 3, r);
        else
            g.BSplinePoints(line, 3, r);
        // The ends are compared exactly and the points between with a tolerance: a curve joined to
        // its neighbour at an end must not miss it by a rounding error.
        EXPECT_EQ(r.front().X, 0) << which;
        EXPECT_EQ(r.front().Y, 1) << which;
        EXPECT_EQ(r.back().X, 3) << which;
        EXPECT_EQ(r.back().Y, 7) << which;
        for (const GeoPoint& p : r)
            EXPECT_NEAR(p.Y, 2 * p.X + 1, 1e-4) << which << " at " << p.X;
    }
}

TEST(GeometryCurves, EdgesTwoPointsOnePointAndOneResult)
{
    const cGeometry g;
    const std::vector<GeoPoint> two = GeoTestPoints({{0, 0}, {4, 2}});
    std::vector<GeoPoint> r(5);
    // With two points there is no inner row to solve for, and the curve is the straight line
    // between them, sampled at quarters: (1, 0.5), (2, 1) and so on.
    g.CubicSplinePoints(two, r);
    CurvesTestExpect(r, {{0, 0}, {1, 0.5f}, {2, 1}, {3, 1.5f}, {4, 2}}, 1e-5, "two points");
    g.TensionSplinePoints(two, 4, r);
    CurvesTestExpect(r, {{0, 0}, {1, 0.5f}, {2, 1}, {3, 1.5f}, {4, 2}}, 1e-5, "two points, tension");
    // A single point leaves no span to run along, so the whole result is filled with that point,
    // unchanged.
    const std::vector<GeoPoint> lone = GeoTestPoints({{3, 4}});
    for (int which = 0; which < 3; ++which) {
        std::vector<GeoPoint> s(4);
        if (which == 0)
            g.CubicSplinePoints(lone, s);
        else if (which == 1)
            g.TensionSplinePoints(lone, 2, s);
        else
            g.BSplinePoints(lone, 2, s);
        CurvesTestExpect(s, {{3, 4}, {3, 4}, {3, 4}, {3, 4}}, 0, "one point");
    }
    // With one sample a step of 1 / (size - 1) would divide by zero; the result must be the first
    // point.
    std::vector<GeoPoint> single(1);
    g.CubicSplinePoints(kCurvesHump, single);
    CurvesTestExpect(single, {{0, 0}}, 0, "one result");
    g.BSplinePoints(kCurvesHump, 2, single);
    CurvesTestExpect(single, {{0, 0}}, 0, "one result");
}

TEST(GeometryCurves, ASplineTooLongToSampleIsOutOfMemoryAndPassedOver)
{
    // 5,000 vertices would ask for 25 million samples (2.2 GB): the runtime's
    // "Out of memory", not an allocation failure that ends the program.
    const cGeometry g;
    GeoBlock set;
    set.Splines.resize(1);
    for (int i = 0; i < 5000; ++i)
        set.Splines[0].Points.push_back(GeoTestPoints({{float(i), float(i % 2)}})[0]);
    std::vector<GeoPoint> curve;
    try {
        g.SplineCurvePoints(set.Splines[0], curve);
        // Reached when the call returns normally, so a missing error is reported and not passed
        // over.
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 7);
    }
    // The length of a single spline hands the error on to the caller, unlike the sum over a set
    // below, which has to survive one bad entity.
    EXPECT_THROW(g.SplineLength(set.Splines[0]), rt::Error);

    // The sum and the drawing pass the spline over and go on.
    set.Lines = {g.MakeLine(0, 0, 3, 0)};
    set.PolyLines.resize(1);
    set.PolyLines[0].Points = GeoTestPoints({{0, 0}, {0, 4}});
    // The line adds 3 and the polyline 4, while the spline adds nothing.
    EXPECT_FLOAT_EQ(g.TotalLength(set), 7);
    GeoDrawing sets{set};
    RecordingPictureBox box;
    g.DrawEntitySet(box, sets, 0, 13, -1, 0);
    int lines = 0;
    // Both call names are counted, so the check does not depend on which of them draws a given
    // segment.
    for (const auto& c : box.calls)
        lines += c.name == "Line" || c.name == "LineTo";
    EXPECT_EQ(lines, 2); // the line and the polyline's one segment
}
