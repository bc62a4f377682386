// The geometry class's intersections for the object snap and the toolbox
// on their road: angles, slopes, range tests, segment crossings, the
// line-with-ellipse and ellipse-with-ellipse solvers and their far-from-the-
// origin behaviour.
#include "control/geometry/cGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

// The attributes stay at GeoPoint's defaults, since the callers compare positions and angles
// alone.
GeoPoint SnapTestPoint(float x, float y)
{
    GeoPoint p;
    p.X = x;
    p.Y = y;
    return p;
}

// The points xRes, yRes from element 1.
struct SnapTestResult {
    int16_t n = 0;
    std::vector<float> x, y;
};

// The lists go in empty, so the solver has to size them itself, and a new cGeometry for each call
// keeps one case from touching the next. Crossings beyond the segment's ends are dropped unless
// the caller passes false for onSegment.
SnapTestResult SnapTestLine(float x1, float y1, float x2, float y2, float xc, float yc, float aR, float bR,
                            float angle, bool onSegment = true)
{
    cGeometry g;
    SnapTestResult r;
    r.n = g.LineToEllipseIntersection(x1, y1, x2, y2, xc, yc, aR, bR, angle, onSegment, r.x, r.y);
    return r;
}

// The two ellipses are passed in the order given, which lets a test swap them and check that the
// answer holds from both sides.
SnapTestResult SnapTestEllipses(float xc1, float yc1, float aR1, float bR1, float a1, float xc2, float yc2, float aR2,
                                float bR2, float a2)
{
    cGeometry g;
    SnapTestResult r;
    r.n = g.EllipseToEllipseIntersection(xc1, yc1, aR1, bR1, a1, xc2, yc2, aR2, bR2, a2, r.x, r.y);
    return r;
}

// Holds the solvers to their list layout: element 0 is an unused 0, so even a result without
// crossings has lists of length 1. A failed ASSERT leaves this helper but not the calling test,
// which is why some callers check r.n again before they index.
void SnapTestShape(const SnapTestResult& r, int16_t n)
{
    ASSERT_EQ(r.n, n);
    ASSERT_EQ(r.x.size(), size_t(n) + 1);
    ASSERT_EQ(r.y.size(), size_t(n) + 1);
    EXPECT_EQ(r.x[0], 0);
    EXPECT_EQ(r.y[0], 0);
}

} // namespace

// ---- Toolbox ------------------------------------------------------------------------------

TEST(GeometryToolbox, VectorAngleLiesInTheQuadrantOfTheVector)
{
    const cGeometry g;
    // Angles are in degrees from 0 up to 360, counted from the positive x axis towards positive y.
    // The signs of both parts matter: (-1, -1) has the same ratio as (1, 1) but must give 225, not
    // 45. The null vector counts as pointing up, 90.
    const struct {
        float dx, dy, angle;
    } cases[] = {{0, 0, 90},  {-1, 1, 135}, {1, -1, 315}, {0, -2, 270}, {0, 3, 90},
                 {2, 0, 0},   {-2, 0, 180}, {1, 1, 45},   {-1, -1, 225}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(g.VectorAngle(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

TEST(GeometryToolbox, AngleOfLineRunsFromTheFirstPointToTheSecond)
{
    const cGeometry g;
    // Turning a line round turns its angle by 180: (0, 0) to (0, 5) gives 90, the reverse 270. Two
    // equal points give 270, unlike the null vector of VectorAngle, which gives 90.
    const struct {
        float x1, y1, x2, y2, angle;
    } cases[] = {{0, 0, 0, 5, 90},  {0, 5, 0, 0, 270}, {2, 2, 2, 2, 270}, {5, 0, 0, 0, 180},
                 {1, 1, 0, 0, 225}, {0, 0, -1, 1, 135}, {0, 0, 3, 0, 0},   {0, 0, 1, -1, 315}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(g.AngleOfLine(g.MakeLine(c.x1, c.y1, c.x2, c.y2)), c.angle)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        // The same case through two points instead of a line must give the same angle, the
        // degenerate one included.
        EXPECT_FLOAT_EQ(g.AngleOfPoints(SnapTestPoint(c.x1, c.y1), SnapTestPoint(c.x2, c.y2)), c.angle);
    }
}

TEST(GeometryToolbox, AVerticalSlopeIsPlusOrMinus32E13)
{
    const cGeometry g;
    // The upright value is a fixed constant, hence the exact comparison. Its sign follows the
    // direction from P1 to P2, and a line of no length takes the negative one.
    EXPECT_EQ(g.SlopeOfLine(g.MakeLine(1, 0, 1, 4)), 3.2E13f);
    EXPECT_EQ(g.SlopeOfLine(g.MakeLine(1, 4, 1, 0)), -3.2E13f);
    EXPECT_EQ(g.SlopeOfLine(g.MakeLine(1, 4, 1, 4)), -3.2E13f);
    EXPECT_FLOAT_EQ(g.SlopeOfLine(g.MakeLine(0, 0, 2, 1)), 0.5f);
}

TEST(GeometryToolbox, IsBetweenIsFalseForAnEmptyRangeAndHonoursItsBounds)
{
    const cGeometry g;
    // The bounds may come in either order: 0.5 lies in 1..0. Equal bounds hold nothing, not even
    // their own value with inclusive set, as the first case shows.
    const struct {
        double v, a, b;
        bool inclusive, want;
    } cases[] = {{1, 1, 1, true, false}, {0, 0, 1, true, true},    {1, 0, 1, true, true},   {0, 0, 1, false, false},
                 {1, 0, 1, false, false}, {0.5, 1, 0, false, true}, {1.5, 0, 1, true, false}, {-0.1, 1, 0, true, false}};
    for (const auto& c : cases)
        EXPECT_EQ(g.IsBetween(c.v, c.a, c.b, c.inclusive), c.want) << c.v << " in " << c.a << ".." << c.b;
}

TEST(GeometryToolbox, AngleInRangeWritesItsAdjustmentsBack)
{
    const cGeometry g;
    // The end, 60, lies below the start, so it gains 360 and becomes 420; the angle 10 lies below
    // the start too and becomes 370, which is within 300..420. The arguments are variables because
    // the call changes them.
    float angle = 10, start = 300, end = 60;
    EXPECT_TRUE(g.AngleInRange(angle, start, end));
    EXPECT_EQ(angle, 370);
    EXPECT_EQ(start, 300);
    EXPECT_EQ(end, 420);
    // The adjustments are written back on a false answer as well: 200 becomes 560, which is past
    // 420.
    float a2 = 200, s2 = 300, e2 = 60;
    EXPECT_FALSE(g.AngleInRange(a2, s2, e2));
    EXPECT_EQ(a2, 560);
    EXPECT_EQ(e2, 420);
    // A range that already runs upwards and holds the angle is left as it was.
    float a3 = 45, s3 = 0, e3 = 90;
    EXPECT_TRUE(g.AngleInRange(a3, s3, e3));
    EXPECT_EQ(a3, 45);
    EXPECT_EQ(e3, 90);
}

TEST(GeometryToolbox, AnArcRangeFromANegativeStartHoldsItsDirectionsRoundTheTurn)
{
    // A drawing file may give an arc from -90 to 90: the right half. Its
    // directions from 270 to 360 lie on it as well as those from 0 to 90.
    const cGeometry g;
    // 315 is the same direction as -45 and so lies in -90..90, while 269 is -91 and just misses
    // it. Likewise 350 is -10 and lies in -30..30, and 300 is -60 and does not.
    const struct {
        float angle, start, end;
        bool want;
    } cases[] = {{315, -90, 90, true},  {270, -90, 90, true},  {0, -90, 90, true},   {90, -90, 90, true},
                 {180, -90, 90, false}, {269, -90, 90, false}, {350, -30, 30, true}, {300, -30, 30, false},
                 {360, 0, 90, true},    {10, 300, 60, true},   {200, 300, 60, false}};
    for (const auto& c : cases) {
        // AngleInRange changes its arguments, so it works on copies; the arc below and the
        // messages still need the values of the table.
        float angle = c.angle, start = c.start, end = c.end;
        EXPECT_EQ(g.AngleInRange(angle, start, end), c.want) << c.angle << " in " << c.start << ".." << c.end;
        // The centre is not set: the test counts on a default arc centred on the origin, so that
        // the direction of P from the centre is the angle of the case.
        GeoArc arc;
        arc.StartAngle = c.start;
        arc.EndAngle = c.end;
        GeoPoint P;
        P.X = static_cast<float>(std::cos(c.angle * cGeometry::kPi / 180));
        P.Y = static_cast<float>(std::sin(c.angle * cGeometry::kPi / 180));
        if (c.angle != 360) { // the direction of a point is below 360
            EXPECT_EQ(g.PointInArcRange(arc, P), c.want) << c.angle << " in " << c.start << ".." << c.end;
        }
    }
    // The crossings of a line and of a circle with that half circle lie on it.
    GeoArc half;
    // The line y = -4 cuts the full circle at x = -3 and x = 3. The second point, (3, -4), has the
    // direction 306.9, which is -53.1 and on the arc, and it also lies on the segment from x = 0
    // to 10.
    half.Radius = 5;
    half.StartAngle = -90;
    half.EndAngle = 90;
    std::vector<GeoPoint> pts;
    // The return value is the last index of the list, not the number of points: 1 stands for two
    // crossings.
    ASSERT_EQ(g.LineArcIntersection(g.MakeLine(0, -4, 10, -4), half, pts), 1);
    EXPECT_EQ(pts[1].Attr.Color, 0xFF0000);
    // Circles of radius 5 about (0, 0) and (0, -5) meet at y = -2.5, x = ±4.33. The right point,
    // at 330 or -30 degrees, lies on both; the left one, at 210, lies on the full circle but not
    // on the half, and is coloured 0xFF00.
    GeoArc circle;
    circle.Center.Y = -5;
    circle.Radius = 5;
    circle.EndAngle = 360;
    ASSERT_EQ(g.CircleCircleIntersection(half, circle, pts), 1);
    for (const GeoPoint& p : pts)
        EXPECT_EQ(p.Attr.Color, p.X > 0 ? 0xFF0000 : 0xFF00) << p.X << ", " << p.Y;
}

TEST(GeometryToolbox, SegmentIntersectionColoursTheCrossingByTheSegmentsItLiesOn)
{
    const cGeometry g;
    // The list starts with three points in it to show that parallel lines, which return -1, also
    // clear what was there before.
    std::vector<GeoPoint> pts(3);
    EXPECT_EQ(g.SegmentIntersection(g.MakeLine(0, 0, 4, 0), g.MakeLine(0, 1, 4, 1), pts), -1);
    EXPECT_TRUE(pts.empty());
    const struct {
        GeoLine M;
        float x, y;
        int32_t colour;
    } cases[] = {
        {g.MakeLine(2, -1, 2, 1), 2, 0, 0xFF0000},  // on both
        {g.MakeLine(2, 1, 2, 3), 2, 0, 0xFF},       // on L only
        {g.MakeLine(6, -1, 6, 1), 6, 0, 0xFF00},    // on M only
        {g.MakeLine(6, 1, 6, 3), 6, 0, 0xFFFF},     // on neither
        {g.MakeLine(4, 0, 4, 3), 4, 0, 0xFF0000},   // at the ends, bounds included
    };
    // The two lines are crossed as endless ones, so a point comes back even where neither segment
    // reaches it, and its colour tells which segments hold it. A single crossing returns 0, its
    // index.
    for (const auto& c : cases) {
        ASSERT_EQ(g.SegmentIntersection(g.MakeLine(0, 0, 4, 0), c.M, pts), 0);
        ASSERT_EQ(pts.size(), 1u);
        EXPECT_FLOAT_EQ(pts[0].X, c.x);
        EXPECT_FLOAT_EQ(pts[0].Y, c.y);
        EXPECT_EQ(pts[0].Attr.Color, c.colour) << c.M.P1.X << "," << c.M.P1.Y;
        // The width is the same for all five cases and so says nothing about where the point lies;
        // that is left to the colour.
        EXPECT_EQ(pts[0].Attr.DrawWidth, 3);
    }
}

TEST(GeometryToolbox, PointOnLineHoldsAtTheEndsAndNotBeyondThem)
{
    const cGeometry g;
    const GeoLine L = g.MakeLine(1, 1, 5, 3);
    // The points (7, 4), (-1, 0) and (5.02, 3.01) lie exactly on the endless line of slope 0.5 but
    // beyond its ends. At x = 3 the line is at y = 2, so the tolerance must take a distance of
    // 0.0004 and refuse 0.01.
    const struct {
        float x, y;
        bool on;
    } cases[] = {{1, 1, true},   {5, 3, true},     {3, 2, true},   {3, 2.0004f, true},
                 {3, 2.01f, false}, {7, 4, false}, {-1, 0, false}, {5.02f, 3.01f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(g.PointOnLine(L, SnapTestPoint(c.x, c.y)), c.on) << c.x << "," << c.y;
}

TEST(GeometryToolbox, MakeEllipseHoldsTheAxesByFociAndATallOneIsTurned)
{
    const cGeometry g;
    // Half the distance of the foci is sqrt(25 - 9) = 4, which puts them at 1 - 4 = -3 and 1 + 4 =
    // 5. The point on the curve is the end of the minor axis, 2 + 3 = 5.
    const GeoEllipse E = g.MakeEllipse(1, 2, 5, 3, 0);
    EXPECT_FLOAT_EQ(E.Focus1.X, -3);
    EXPECT_FLOAT_EQ(E.Focus2.X, 5);
    EXPECT_FLOAT_EQ(E.OnCurve.Y, 5);
    EXPECT_EQ(E.StartAngle, 0);
    EXPECT_EQ(E.EndAngle, 360);
    EXPECT_EQ(E.Segments, 32);
    // With the second radius the larger, the foci move to the y axis, 4 from the centre, and the
    // curve point lies 3 from it. Which focus is the upper one is left open by the fabs.
    const GeoEllipse T = g.MakeEllipse(0, 0, 3, 5, 0);
    EXPECT_NEAR(T.Focus1.X, 0, 1e-5);
    EXPECT_NEAR(std::fabs(T.Focus1.Y), 4, 1e-5);
    EXPECT_NEAR(T.Focus1.Y, -T.Focus2.Y, 1e-5);
    EXPECT_NEAR(std::hypot(T.OnCurve.X, T.OnCurve.Y), 3, 1e-5);
    // a circle keeps its point above the centre, whatever the angle
    const GeoEllipse C = g.MakeEllipse(1, 1, 2, 2, 45);
    EXPECT_EQ(C.OnCurve.X, 1);
    EXPECT_EQ(C.OnCurve.Y, 3);
}

// The foci-sum test compares whole thousandths instead of texts written
// with three decimals: the same answer for every value.
TEST(GeometryToolbox, WholeThousandthsAgreeWithThreeDecimalTexts)
{
    // A fixed seed repeats the same values from run to run, so a failure can be traced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(0, 20000);
    std::vector<float> values = {0.0625f, 0.0005f, 0.0015f, 1.2345f, 10.0005f, 2.5f, 40.0f, 39.9995f};
    for (int i = 0; i < 2000; ++i)
        values.push_back(spread(random));
    // For even i the sum is about half a thousandth past a whole one, such as 0.1255 for i = 2,
    // and the step to the next float puts it barely above. The sums stay below 13, so stepping
    // towards 100 goes up.
    for (int i = 0; i < 200; ++i)
        values.push_back(std::nextafter(float(i) / 16 + 0.0005f, 100.0f));
    for (float v : values) {
        char a[64], b[64];
        const long long n = std::llround(1000.0 * double(v));
        std::snprintf(a, sizeof a, "%.3f", double(v));
        // Quotient and remainder by 1000 rebuild the text: 2500 becomes 2.500. This works because
        // the values are not negative; a negative remainder would bring its own sign.
        std::snprintf(b, sizeof b, "%lld.%03lld", n / 1000, n % 1000);
        // printf rounds a half to even, the runtime's Format away from zero:
        // only an exact half can differ, and there the whole number is the
        // runtime's answer.
        const double scaled = 1000.0 * double(v);
        // A float times 1000 fits a double without rounding, so this comparison with 0.5 is exact.
        // For 0.0625 the product is 62.5: llround gives 63 where printf writes 0.062, hence the
        // expected floor plus one.
        if (scaled - std::floor(scaled) == 0.5)
            EXPECT_EQ(n, static_cast<long long>(std::floor(scaled)) + 1) << v;
        else
            EXPECT_EQ(std::string(a), std::string(b)) << v;
    }
}

// ---- Line with ellipse ---------------------------------------------------------------------

TEST(GeometryLineEllipse, ASegmentThroughACircleGivesBothPointsMinusRootFirst)
{
    const SnapTestResult r = SnapTestLine(-10, 0, 10, 0, 0, 0, 5, 5, 0);
    SnapTestShape(r, 2);
    EXPECT_FLOAT_EQ(r.x[1], -5);
    EXPECT_NEAR(r.y[1], 0, 1e-6);
    EXPECT_FLOAT_EQ(r.x[2], 5);
    EXPECT_NEAR(r.y[2], 0, 1e-6);
}

TEST(GeometryLineEllipse, TheSegmentFlagDropsCrossingsBeyondItsEnds)
{
    // The segment ends at x = -4, so it holds the crossing at -5 but not the one at 5; without the
    // flag both come back.
    const SnapTestResult on = SnapTestLine(-10, 0, -4, 0, 0, 0, 5, 5, 0, true);
    SnapTestShape(on, 1);
    EXPECT_FLOAT_EQ(on.x[1], -5);
    const SnapTestResult line = SnapTestLine(-10, 0, -4, 0, 0, 0, 5, 5, 0, false);
    SnapTestShape(line, 2);
    EXPECT_FLOAT_EQ(line.x[1], -5);
    EXPECT_FLOAT_EQ(line.x[2], 5);
}

TEST(GeometryLineEllipse, ATangentGivesOnePointAndAMissNone)
{
    // At y = 5 the two roots fall together at (0, 5), which must be given once and not twice. At y
    // = 6 the line passes the circle by 1, so the flag makes no difference.
    const SnapTestResult tangent = SnapTestLine(-10, 5, 10, 5, 0, 0, 5, 5, 0);
    SnapTestShape(tangent, 1);
    EXPECT_NEAR(tangent.x[1], 0, 1e-6);
    EXPECT_FLOAT_EQ(tangent.y[1], 5);
    SnapTestShape(SnapTestLine(-10, 6, 10, 6, 0, 0, 5, 5, 0), 0);
    SnapTestShape(SnapTestLine(-10, 6, 10, 6, 0, 0, 5, 5, 0, false), 0);
}

TEST(GeometryLineEllipse, VerticalSegmentsAndTurnedOrTallEllipses)
{
    // The upright line x = 3 has no finite slope and meets the circle at y = ±4. The 5 by 3
    // ellipse turned by 90 and the 3 by 5 one unturned are the same curve, so both cut the x axis
    // at ±3.
    const struct {
        const char* name;
        float x1, y1, x2, y2, aR, bR, angle;
        float px1, py1, px2, py2;
    } cases[] = {
        {"vertical", 3, -10, 3, 10, 5, 5, 0, 3, -4, 3, 4},
        {"turned 90", -10, 0, 10, 0, 5, 3, 90, -3, 0, 3, 0},
        {"tall", -10, 0, 10, 0, 3, 5, 0, -3, 0, 3, 0},
        {"tall, vertical", 0, -10, 0, 10, 3, 5, 0, 0, -5, 0, 5},
        {"flat", -10, 0, 10, 0, 5, 3, 0, -5, 0, 5, 0},
    };
    for (const auto& c : cases) {
        const SnapTestResult r = SnapTestLine(c.x1, c.y1, c.x2, c.y2, 0, 0, c.aR, c.bR, c.angle);
        SnapTestShape(r, 2);
        if (r.n != 2)
            continue;
        // the order of the roots depends on the frame: compare as a set
        const bool straight = std::fabs(r.x[1] - c.px1) < 1e-4 && std::fabs(r.y[1] - c.py1) < 1e-4;
        const int first = straight ? 1 : 2, second = straight ? 2 : 1;
        EXPECT_NEAR(r.x[first], c.px1, 1e-4) << c.name;
        EXPECT_NEAR(r.y[first], c.py1, 1e-4) << c.name;
        EXPECT_NEAR(r.x[second], c.px2, 1e-4) << c.name;
        EXPECT_NEAR(r.y[second], c.py2, 1e-4) << c.name;
    }
    // a vertical segment gives its points in the order of the roots
    const SnapTestResult v = SnapTestLine(3, -10, 3, 10, 0, 0, 5, 5, 0);
    EXPECT_NEAR(v.y[1], -4, 1e-4);
    EXPECT_NEAR(v.y[2], 4, 1e-4);
}

TEST(GeometryLineEllipse, FlatEllipsesAndValuesThatAreNoNumbersGiveNoPoint)
{
    const float nan = std::nanf(""), inf = INFINITY;
    const struct {
        const char* name;
        float x1, aR, bR, xc;
    } cases[] = {{"no minor axis", -10, 5, 0, 0}, {"no axes", -10, 0, 0, 0},  {"negative", -10, -5, 5, 0},
                 {"nan end", nan, 5, 5, 0},        {"infinite centre", -10, 5, 5, inf}, {"nan axis", -10, nan, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The line is taken as endless, so that a missing point comes from the ellipse or the bad
        // value and not from the segment test.
        const SnapTestResult r = SnapTestLine(c.x1, 0, 10, 0, c.xc, 0, c.aR, c.bR, 0, false);
        SnapTestShape(r, 0);
        // The ellipse calls do not use x1. With the case of the bad line end they would get two
        // sound circles 6 apart, which do cross, so that case is skipped.
        if (std::isfinite(c.x1)) { // the second ellipse is the flat one
            SnapTestShape(SnapTestEllipses(0, 0, 5, 5, 0, c.xc + 6, 0, c.aR, c.bR, 0), 0);
            SnapTestShape(SnapTestEllipses(c.xc + 6, 0, c.aR, c.bR, 0, 0, 0, 5, 5, 0), 0);
        }
    }
    SnapTestShape(SnapTestEllipses(0, 0, 5, 5, nan, 6, 0, 5, 5, 0), 0);
    SnapTestShape(SnapTestLine(-10, 0, 10, 0, 0, 0, 5, 3, inf), 0);
}

TEST(GeometryLineEllipse, FarFromTheOriginCrossingsAreStillFound)
{
    // Floats near 5000 are about 0.0005 apart, so the tolerance of 0.002 is some four steps.
    const SnapTestResult r = SnapTestLine(4970, 5000, 5030, 5000, 5000, 5000, 20, 20, 0);
    SnapTestShape(r, 2);
    EXPECT_NEAR(r.x[1], 4980, 0.002);
    EXPECT_NEAR(r.y[1], 5000, 0.002);
    EXPECT_NEAR(r.x[2], 5020, 0.002);
    EXPECT_NEAR(r.y[2], 5000, 0.002);

    // Secants of circles centred anywhere up to 20,000: both crossings
    // within the segment, which reaches a little beyond the circle.
    std::mt19937 random(11);
    // Keeping the secant within 0.9 of the radius stays clear of tangents, where rounding could
    // decide the count: half the chord is then at least 0.43 of the radius, and the reach of 1.5
    // radii passes both its ends.
    std::uniform_real_distribution<float> centre(-20000, 20000), radius(1, 200), turn(0, 6.2831853f),
        inside(-0.9f, 0.9f);
    for (int i = 0; i < 100; ++i) {
        const float xc = centre(random), yc = centre(random), rr = radius(random), t = turn(random);
        const float d = inside(random) * rr; // the secant's distance from the centre
        const double ux = std::cos(t), uy = std::sin(t), reach = 1.5 * rr;
        // The segment's middle is the centre moved by d at right angles to the direction. It is
        // worked out in double and rounded to float once, in the call.
        const double mx = xc - d * uy, my = yc + d * ux;
        const SnapTestResult s = SnapTestLine(float(mx - reach * ux), float(my - reach * uy), float(mx + reach * ux),
                                              float(my + reach * uy), xc, yc, rr, rr, 0);
        EXPECT_EQ(s.n, 2) << "case " << i << ": centre " << xc << "," << yc << " r " << rr << " d " << d;
    }
}

// Lines steep in the ellipse's own frame cross it at both points, even
// where both crossings lie beyond the segment and where a crossing's foci
// sum and the major axis write differently with three decimals though they
// are a hair apart; the smaller x in that frame comes first.
TEST(GeometryLineEllipse, SteepSecantsCrossAtBothPoints)
{
    const struct {
        const char* name;
        float x1, y1, x2, y2, xc, yc, aR, bR, angle;
        float px1, py1, px2, py2;
    } cases[] = {
        {"nearly upright", -2.29095817f, -6.72570515f, -2.15890527f, 78.3235474f, 0.472861648f, 0.665413737f,
         47.1357651f, 25.3606567f, 0, -2.3188f, -24.6507f, -2.2402f, 25.9840f},
        {"steep down, turned ellipse", 10.3092928f, 17.4856339f, 15.6144037f, -58.6036835f, -0.0131375995f,
         0.662126482f, 46.0767479f, 33.9962082f, 172.202286f, 13.8115f, -32.7449f, 9.1900f, 33.5396f},
        {"steep, circle", 20.6157513f, 39.2130623f, 20.5420113f, 62.0765038f, -0.495045602f, -0.893995821f,
         39.157177f, 39.157177f, 0, 20.6388f, 32.0703f, 20.8510f, -33.7213f},
        {"upright across an ellipse turned a hair", -23.8099136f, 32.9949112f, -23.8099136f, -77.2758408f,
         0.572257459f, 0.713798285f, 36.6982536f, 4.26540279f, 359.368805f, -23.8099f, 4.1667f, -23.8099f, -2.2091f},
        {"shallow line, ellipse turned steep", -11.0626202f, 28.8746815f, 28.962616f, 6.80366659f, -0.921519816f,
         -0.519240737f, 21.6232491f, 5.13504267f, 69.4913101f, 7.6489f, 18.5566f, 5.5786f, 19.6982f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapTestResult r = SnapTestLine(c.x1, c.y1, c.x2, c.y2, c.xc, c.yc, c.aR, c.bR, c.angle, false);
        SnapTestShape(r, 2);
        if (r.n != 2)
            continue;
        // The order is checked here, not just the set. For the ellipse turned by 172 degrees the
        // frame's x axis points nearly backwards, so the point at 13.81 comes before the one at
        // 9.19.
        EXPECT_NEAR(r.x[1], c.px1, 2e-3);
        EXPECT_NEAR(r.y[1], c.py1, 2e-3);
        EXPECT_NEAR(r.x[2], c.px2, 2e-3);
        EXPECT_NEAR(r.y[2], c.py2, 2e-3);
    }
}

// ---- Ellipse with ellipse -----------------------------------------------------------------

TEST(GeometryEllipses, TwoCirclesCrossAtTwoPointsAlongTheChords)
{
    // The centres are 6 apart, so the chord is at x = 3 and its ends at y = ±sqrt(25 - 9) = ±4,
    // the upper one first.
    const SnapTestResult r = SnapTestEllipses(0, 0, 5, 5, 0, 6, 0, 5, 5, 0);
    SnapTestShape(r, 2);
    EXPECT_NEAR(r.x[1], 3, 0.003);
    EXPECT_NEAR(r.y[1], 4, 0.003);
    EXPECT_NEAR(r.x[2], 3, 0.003);
    EXPECT_NEAR(r.y[2], -4, 0.003);
    SnapTestShape(SnapTestEllipses(0, 0, 1, 1, 0, 10, 0, 1, 1, 0), 0);
}

TEST(GeometryEllipses, ACrossTurnedEllipseMeetsAnotherInFourPoints)
{
    const SnapTestResult r = SnapTestEllipses(0, 0, 5, 3, 0, 0, 0, 5, 3, 90);
    SnapTestShape(r, 4);
    // x²/25 + y²/9 = 1 and x²/9 + y²/25 = 1 meet at |x| = |y| = 15/√34
    const float q = 2.5725f;
    int quadrants = 0;
    for (int i = 1; i <= r.n; ++i) {
        EXPECT_NEAR(std::fabs(r.x[i]), q, 0.005) << i;
        EXPECT_NEAR(std::fabs(r.y[i]), q, 0.005) << i;
        // The signs of x and y pick one of four bits: a point with x below and y above zero sets
        // bit 2, value 4. The sum 15 needs a point in each quadrant, so a point given twice cannot
        // pass for a missing one.
        quadrants |= 1 << ((r.x[i] > 0 ? 1 : 0) + (r.y[i] > 0 ? 2 : 0));
    }
    EXPECT_EQ(quadrants, 15);
}

TEST(GeometryEllipses, FarFromTheOriginCirclesStillCross)
{
    // Half the distance of the centres is 12, and sqrt(400 - 144) = 16 gives the height of the
    // crossings above and below y = 5000.
    const SnapTestResult r = SnapTestEllipses(5000, 5000, 20, 20, 0, 5024, 5000, 20, 20, 0);
    SnapTestShape(r, 2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_NEAR(r.x[i], 5012, 0.05);
        EXPECT_NEAR(std::fabs(r.y[i] - 5000), 16, 0.05);
    }
    EXPECT_GT(r.y[1], 5000);
    EXPECT_LT(r.y[2], 5000);
}

TEST(GeometryEllipses, TheRangesOfBothEllipsesColourThePoints)
{
    const cGeometry g;
    // The ellipses are variables, not constants, because the range test writes to their angles. As
    // made they run from 0 to 360, so both crossings count as on both.
    GeoEllipse E1 = g.MakeEllipse(0, 0, 5, 5, 0), E2 = g.MakeEllipse(6, 0, 5, 5, 0);
    std::vector<GeoPoint> pts;
    ASSERT_EQ(g.EllipseEllipseIntersection(E1, E2, pts), 1);
    EXPECT_EQ(pts[0].Attr.Color, 0xFF0000);
    EXPECT_EQ(pts[1].Attr.Color, 0xFF0000);
    // an arc of the first that holds neither crossing; the range test
    // writes its end back (the end below the start gains 360)
    E1.StartAngle = 200;
    E1.EndAngle = 10;
    ASSERT_EQ(g.EllipseEllipseIntersection(E1, E2, pts), 1);
    EXPECT_EQ(E1.EndAngle, 370);
    // The upper crossing (3, 4) has the direction 53.1, or 413.1 a turn later, and so lies outside
    // 200..370; at least that point must lose the colour for both.
    int off = 0;
    for (const GeoPoint& p : pts)
        off += p.Attr.Color != 0xFF0000;
    EXPECT_GE(off, 1);
}
