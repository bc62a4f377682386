// The geometry class's measures and tests on points, lines, angles and
// arcs, and its loops on 4-byte reals.
#include "control/geometry/cGeometry.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

GeoPoint MeasuresTestPoint(float x, float y)
{
    GeoPoint p;
    p.X = x;
    p.Y = y;
    return p;
}

} // namespace

// The loop adds the step again and again in single precision, and the rounding errors pile up. The
// last value therefore falls just short of 1 and is still inside the range, which gives 101 and 41
// values. Computing index times step would round differently, so the exact comparison guards the
// adding. A step of 0 gives no values instead of an endless loop.
TEST(GeometryMeasures, SingleStepsRunAsALoopOnA4ByteReal)
{
    const std::vector<float> hundredths = cGeometry::SingleSteps(0, 1, 0.01f);
    ASSERT_EQ(hundredths.size(), 101u);
    EXPECT_EQ(hundredths.back(), 0.99999934f);
    const std::vector<float> fortieths = cGeometry::SingleSteps(0, 1, 0.025f);
    ASSERT_EQ(fortieths.size(), 41u);
    EXPECT_EQ(fortieths.back(), 0.99999958f);
    EXPECT_TRUE(cGeometry::SingleSteps(0, 1, 0).empty());
}

TEST(GeometryMeasures, AnglesDirectionsSlopesAndLengths)
{
    const cGeometry g;
    // At most one full turn is added or taken off: 800 becomes 440, not 80, and 360 itself stays.
    // Callers cannot count on a result below 360.
    const std::pair<float, float> normal[] = {{-30, 330}, {720, 360}, {800, 440}, {360, 360}, {45, 45}};
    for (const auto& [in, out] : normal)
        EXPECT_EQ(g.NormalizeAngle(in), out) << in;
    EXPECT_FLOAT_EQ(g.DirectionAngle(MeasuresTestPoint(1, 1), MeasuresTestPoint(0, 2)), 135);
    // A vertical pair has no finite slope, so a huge number stands in, with the sign of the second
    // y minus the first: 2 - 5 is negative.
    EXPECT_EQ(g.SlopeOfPoints(MeasuresTestPoint(1, 5), MeasuresTestPoint(1, 2)), -3.2E13f);
    EXPECT_EQ(g.SlopeOfPoints(MeasuresTestPoint(1, 2), MeasuresTestPoint(1, 5)), 3.2E13f);
    EXPECT_FLOAT_EQ(g.LineLength(g.MakeLine(0, 0, 3, 4)), 5);
    GeoLine L = g.MakeLine(0, 0, 2, 0);
    // The coloured end shows that the bisector and the midpoint are built as blank records and
    // inherit no attributes.
    L.P1.Attr.Color = 9;
    const GeoLine B = g.PerpendicularBisector(L);
    EXPECT_EQ(B.P1.X, 1);
    EXPECT_EQ(B.P1.Y, 0);
    EXPECT_EQ(B.P2.X, 1);
    EXPECT_EQ(B.P2.Y, 1);
    EXPECT_EQ(B.P1.Attr.Color, 0);
    EXPECT_EQ(g.LineMidpoint(L).Attr.Color, 0);
    double a = 1, b = 2;
    g.SwapValues(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(GeometryMeasures, ArcRangeAndBoxTests)
{
    const cGeometry g;
    GeoArc arc;
    arc.Center = MeasuresTestPoint(0, 0);
    // The range from 300 to 60 passes through 0, so 330 and 30 lie inside although 60 is the
    // smaller number, and 180 lies outside.
    arc.StartAngle = 300;
    arc.EndAngle = 60;
    auto at = [](double deg) {
        return MeasuresTestPoint(float(std::cos(deg * cGeometry::kPi / 180)), float(std::sin(deg * cGeometry::kPi / 180)));
    };
    EXPECT_TRUE(g.PointInArcRange(arc, at(30)));
    EXPECT_TRUE(g.PointInArcRange(arc, at(330)));
    EXPECT_FALSE(g.PointInArcRange(arc, at(180)));
    // Equal start and end angles count as a full circle, not as an empty arc.
    arc.EndAngle = 300;
    EXPECT_TRUE(g.PointInArcRange(arc, at(180)));

    // The box is read from its first corner to its second without sorting them. With x running
    // from 2 down to 0 no point fits, so the flipped box answers 0 for each case.
    const GeoLine box = g.MakeLine(0, 0, 2, 1), flipped = g.MakeLine(2, 0, 0, 1);
    const struct {
        float x, y;
        int16_t in;
    } cases[] = {{0, 0, -1}, {2, 1, -1}, {1, 0.5f, -1}, {2.01f, 1, 0}, {1, -0.01f, 0}};
    for (const auto& c : cases) {
        // 5 is neither of the two answers, -1 for inside and 0 for outside, so it shows that the
        // call sets the result. Points on the edge count as inside.
        int16_t r = 5;
        g.PointInBox(box, MeasuresTestPoint(c.x, c.y), r);
        EXPECT_EQ(r, c.in) << c.x << "," << c.y;
        g.PointInBox(flipped, MeasuresTestPoint(c.x, c.y), r);
        EXPECT_EQ(r, 0);
    }
}

TEST(GeometryMeasures, QuadrantsByTheSineAtThreeDecimals)
{
    const cGeometry g;
    // The angle is normalised first, so -30 is handled as 330 and gives 270. A sine that rounds to
    // 0 gives -1, as at 0, 180 and 360, and the sine 1 at 90 gives -2.
    const std::pair<float, float> cases[] = {{45, 0},  {100, 90}, {200, 180}, {300, 270}, {0, -1},
                                             {180, -1}, {90, -2}, {270, 0},   {-30, 270}, {360, -1}};
    for (const auto& [angle, quadrant] : cases)
        EXPECT_EQ(g.QuadrantOfAngle(angle), quadrant) << angle;
    // the whole thousandths agree with the sine written with "0.000"
    for (float angle = -30; angle <= 400; angle += 0.25f) {
        const double sine = std::sin(g.NormalizeAngle(angle) * cGeometry::kPi / 180);
        // the runtime writes the Greek decimal comma
        const QString text = rt::Format(sine, "0.000").replace(',', '.');
        // At 30 degrees both ways give 500, the second from the text "0.500". Multiplying and
        // rounding can thus replace the formatting.
        const long long n = std::llround(1000.0 * sine);
        EXPECT_EQ(n, std::llround(text.toDouble() * 1000)) << angle << " " << text.toStdString();
    }
}

TEST(GeometryMeasures, ConstrainLineEndByAngleLengthAndFixedCoordinates)
{
    const cGeometry g;
    const struct {
        const char* name;
        float x2, y2, angle, length;
        int16_t angleGiven, lengthGiven, fixY, fixX;
        // An angle given alone keeps the length and the quadrant: (-1, 1) is 1.4142 long, so 30
        // degrees gives (-1.2247, 0.7071). With both fix flags set only y takes its value; with
        // fixX alone, x does. In the last case 5.547 is 10 * 4 / sqrt(52), the height of a 10-unit
        // line in the direction (6, 4).
        float xValue, yValue, wantX, wantY;
    } cases[] = {
        {"length alone", 3, 4, 0, 5, 0, -1, 0, 0, 0, 0, 3, 4},
        {"angle alone", -1, 1, 30, 0, -1, 0, 0, 0, 0, 0, -1.2247f, 0.7071f},
        {"angle in the third quadrant", -1, -1, 30, 2, -1, -1, 0, 0, 0, 0, -1.7321f, -1},
        {"fixed y alone", 3, 4, 0, 0, 0, 0, -1, -1, 7, 9, 3, 9},
        {"fixed x alone", 3, 4, 0, 0, 0, 0, 0, -1, 7, 9, 7, 4},
        {"fixed x and a length", 3, 4, 0, 10, 0, -1, 0, -1, 6, 0, 6, 5.5470020f},
    };
    for (const auto& c : cases) {
        // The coordinates are passed as variables because the call moves the second end in place;
        // the first end must stay at the origin.
        float x1 = 0, y1 = 0, x2 = c.x2, y2 = c.y2;
        g.ConstrainLineEnd(x1, y1, x2, y2, c.angle, c.length, c.angleGiven, c.lengthGiven, c.fixY, c.fixX, c.xValue,
                           c.yValue);
        EXPECT_NEAR(x2, c.wantX, 1e-4) << c.name;
        EXPECT_NEAR(y2, c.wantY, 1e-4) << c.name;
        EXPECT_EQ(x1, 0);
        EXPECT_EQ(y1, 0);
    }
}

TEST(GeometryMeasures, TheCircleThroughThreePoints)
{
    const cGeometry g;
    GeoPoint centre = MeasuresTestPoint(7, 7);
    EXPECT_EQ(g.CircleCentreFrom3Points(MeasuresTestPoint(1, 0), MeasuresTestPoint(0, 1), MeasuresTestPoint(-1, 0),
                                        centre),
              0);
    EXPECT_NEAR(centre.X, 0, 1e-4);
    EXPECT_NEAR(centre.Y, 0, 1e-4);
    // beyond the 50-unit pieces of the bisectors
    EXPECT_EQ(g.CircleCentreFrom3Points(MeasuresTestPoint(0, 0), MeasuresTestPoint(10, 1), MeasuresTestPoint(20, 0),
                                        centre),
              0);
    EXPECT_NEAR(centre.X, 10, 0.01);
    // The centre is equally far from (0, 0) and (10, 1): 100 + y * y = (1 - y) * (1 - y) gives y =
    // -49.5.
    EXPECT_NEAR(centre.Y, -49.5, 0.01);
    // Three points on one line have no circle. The call then returns -1 and leaves the centre at
    // this preset value.
    centre = MeasuresTestPoint(7, 7);
    EXPECT_EQ(g.CircleCentreFrom3Points(MeasuresTestPoint(0, 0), MeasuresTestPoint(1, 1), MeasuresTestPoint(3, 3),
                                        centre),
              -1);
    EXPECT_EQ(centre.X, 7);
    EXPECT_EQ(centre.Y, 7);
}
