// Arc and ellipse measures: lengths, points at an angle and at a curve
// distance, two circles' crossings, re-basing, the drawn arcs, the turn
// of three points and the smoothed point list.
#include "control/geometry/cGeometry.h"
#include "tests/control/GeometryTestRecords.h"
#include "tests/control/RecordingPictureBox.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

// The degrees are converted in double, so the expected values in the tests below carry no 4-byte
// rounding of their own.
double ArcsTestRad(double degrees) { return degrees * cGeometry::kPi / 180; }

} // namespace

TEST(GeometryArcs, LengthsPointsOnArcsAndTheArcSine)
{
    cGeometry g;
    // The arc runs from 350 through 0 to 10, a sweep of 20 degrees and a length of about 0.349.
    // The plain difference, 10 - 350 = -340, would fail here.
    EXPECT_NEAR(g.ArcLength(GeoTestArc(0, 0, 1, 350, 10)), 2 * cGeometry::kPi * 20 / 360, 1e-6);
    struct Case {
        GeoArc arc;
        float angle;
        int32_t colour;
    };
    // Colour 0xFF0000 marks an angle that lies between start and end, 0xFF one that does not.
    // Equal ends of 45 and 45 accept 200 degrees, so here they stand for the whole circle and not
    // for an empty arc.
    const Case cases[] = {
        {GeoTestArc(0, 0, 1, 300, 60), 30, 0xFF}, // not raised by 360
        {GeoTestArc(0, 0, 1, 300, 60), 330, 0xFF0000},
        {GeoTestArc(0, 0, 1, 45, 45), 200, 0xFF0000},
        {GeoTestArc(0, 0, 1, 10, 20), 5, 0xFF},
    };
    for (const Case& c : cases) {
        const GeoPoint P = g.PointOnArcAt(c.arc, c.angle);
        EXPECT_EQ(P.Attr.Color, c.colour) << c.angle;
        EXPECT_EQ(P.Attr.DrawWidth, 3);
        // The place is checked for both colours: a point is computed on the full circle even when
        // its angle is off the arc. With radius 1 about the origin it is simply the cosine and the
        // sine.
        EXPECT_NEAR(P.X, std::cos(ArcsTestRad(c.angle)), 1e-6);
        EXPECT_NEAR(P.Y, std::sin(ArcsTestRad(c.angle)), 1e-6);
    }
    EXPECT_NEAR(g.ArcSin(0.5f), cGeometry::kPi / 6, 1e-7);
    // At 1 and -1 the results must be exact. A formula that divides by sqrt(1 - x * x) would
    // divide by zero here, so these ends need a case of their own.
    EXPECT_EQ(g.ArcSin(1), cGeometry::kPi / 2);
    EXPECT_EQ(g.ArcSin(-1), -cGeometry::kPi / 2);
}

TEST(GeometryArcs, TwoCirclesMeetInMarkedPoints)
{
    cGeometry g;
    struct Case {
        const char* name;
        GeoArc a1, a2;
        // The code is the number of points less one: 1 for two points, 0 for a touch, -1 for none.
        int16_t code;
        std::vector<std::array<double, 3>> want; // x, y, colour
    };
    // Two circles of radius 5 with centres 6 apart meet at x = 3 and y = +-sqrt(25 - 9) = +-4, the
    // lower point first. The colour tells how many arcs hold the point: 0xFF0000 both, 0xFF00 one,
    // 0xFF neither. For two quarters, (3, 4) is at 53 degrees on arc 1 but at 127 on arc 2, hence
    // 0xFF00. Points off the arcs are still returned and counted in the code.
    const Case cases[] = {
        {"two points", GeoTestArc(0, 0, 5, 0, 360), GeoTestArc(6, 0, 5, 0, 360), 1,
         {{3, -4, 0xFF0000}, {3, 4, 0xFF0000}}},
        {"touching", GeoTestArc(0, 0, 5, 0, 360), GeoTestArc(10, 0, 5, 0, 360), 0, {{5, 0, 0xFF0000}}},
        {"concentric", GeoTestArc(0, 0, 5, 0, 360), GeoTestArc(0, 0, 3, 0, 360), -1, {}},
        {"apart", GeoTestArc(0, 0, 5, 0, 360), GeoTestArc(11, 0, 5, 0, 360), -1, {}},
        {"inside", GeoTestArc(0, 0, 5, 0, 360), GeoTestArc(1, 0, 2, 0, 360), -1, {}},
        {"arc 1 a quarter", GeoTestArc(0, 0, 5, 0, 90), GeoTestArc(6, 0, 5, 0, 360), 1,
         {{3, -4, 0xFF00}, {3, 4, 0xFF0000}}},
        {"both a quarter", GeoTestArc(0, 0, 5, 0, 90), GeoTestArc(6, 0, 5, 0, 90), 1,
         {{3, -4, 0xFF}, {3, 4, 0xFF00}}},
        // A radius that is not a number meets nothing.
        {"radius 1 not a number", GeoTestArc(0, 0, std::numeric_limits<float>::quiet_NaN(), 0, 360),
         GeoTestArc(1, 0, 1, 0, 360), -1, {}},
        {"radius 2 not a number", GeoTestArc(0, 0, 1, 0, 360),
         GeoTestArc(1, 0, std::numeric_limits<float>::quiet_NaN(), 0, 360), -1, {}},
        {"radius infinite", GeoTestArc(0, 0, std::numeric_limits<float>::infinity(), 0, 360),
         GeoTestArc(1, 0, 1, 0, 360), -1, {}},
    };
    for (const Case& c : cases) {
        // The list starts with four entries, so the size check also proves that the call replaces
        // old contents, even when the circles do not meet.
        std::vector<GeoPoint> pts(4);
        EXPECT_EQ(g.CircleCircleIntersection(c.a1, c.a2, pts), c.code) << c.name;
        // A wrong size has to end the test here, because the loop below uses the same index for
        // both lists.
        ASSERT_EQ(pts.size(), c.want.size()) << c.name;
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(pts[i].X, c.want[i][0], 1e-4) << c.name;
            EXPECT_NEAR(pts[i].Y, c.want[i][1], 1e-4) << c.name;
            EXPECT_EQ(pts[i].Attr.Color, int32_t(c.want[i][2])) << c.name << " " << i;
            EXPECT_EQ(pts[i].Attr.DrawWidth, 3);
        }
    }
}

TEST(GeometryArcs, FullCirclesAndEllipsesOpenAtAPoint)
{
    cGeometry g;
    GeoArc circle = GeoTestArc(2, 3, 1, 0, 360);
    bool done = false;
    // The point (2, 10) is straight above the centre (2, 3), which gives 90 degrees. The circle
    // then runs from 90 to 450, still a full turn. The point need not lie on the circle: it is 7
    // away and the radius is 1.
    g.OpenCircleAt(circle, g.MakePoint(2, 10), done);
    EXPECT_TRUE(done);
    EXPECT_NEAR(circle.StartAngle, 90, 1e-4);
    EXPECT_NEAR(circle.EndAngle, 450, 1e-4);
    GeoArc arc = GeoTestArc(2, 3, 1, 10, 20);
    // The flag is still true from the call before, so reading false shows that the call writes it
    // in both cases. An arc that is not a full turn keeps its angles.
    g.OpenCircleAt(arc, g.MakePoint(2, 10), done);
    EXPECT_FALSE(done);
    EXPECT_EQ(arc.StartAngle, 10);
    EXPECT_EQ(arc.EndAngle, 20);

    GeoEllipse E = GeoTestEllipse54(0, 360, 32);
    // The ellipse follows the same rule, but reports through its return value instead of a flag
    // argument.
    EXPECT_TRUE(g.OpenEllipseAt(E, g.MakePoint(0, 7)));
    EXPECT_NEAR(E.StartAngle, 90, 1e-4);
    EXPECT_NEAR(E.EndAngle, 450, 1e-4);
    E.StartAngle = 10, E.EndAngle = 20;
    EXPECT_FALSE(g.OpenEllipseAt(E, g.MakePoint(0, 7)));
    EXPECT_EQ(E.StartAngle, 10);
}

TEST(GeometryArcs, EllipseLengthsAndPointsAtACurveDistance)
{
    cGeometry g;
    GeoEllipse unit;
    unit.OnCurve.X = 1; // both foci at the origin: the unit circle
    unit.EndAngle = 360;
    unit.Segments = 32;
    // The length is the sum of straight chords, not the true curve: 32 chords of 2 * sin(pi / 32)
    // give 6.2731, a little under 2 * pi = 6.2832.
    EXPECT_NEAR(g.EllipseArcLength(unit), 32 * 2 * std::sin(cGeometry::kPi / 32), 1e-3);
    unit.Segments = 0; // taken as 32
    EXPECT_NEAR(g.EllipseArcLength(unit), 6.2731, 1e-3);
    // Without a point on the curve the ellipse has no size, and its length must come out as 0.
    GeoEllipse flat;
    flat.EndAngle = 360;
    flat.Segments = 8;
    EXPECT_EQ(g.EllipseArcLength(flat), 0);
    // For a length, equal angles mean an empty arc, unlike the equal ends that PointOnArcAt
    // accepts above as a whole circle.
    unit.StartAngle = unit.EndAngle = 30;
    EXPECT_EQ(g.EllipseArcLength(unit), 0);

    const GeoEllipse E = GeoTestEllipse54(0, 360, 32);
    // A distance of 0 gives the start itself, and 90 degrees on this ellipse is (0, 4).
    GeoPoint P = g.EllipsePointAtDistance(E, 90, 0, 1);
    EXPECT_NEAR(P.X, 0, 1e-4);
    EXPECT_NEAR(P.Y, 4, 1e-4);
    // 7.0904 is a quarter of the way round an ellipse with half axes 5 and 4. From (5, 0) the walk
    // ends near (0, 4), and with direction -1 near (0, -4). The tolerance of 0.01 allows for the
    // steps of the walk.
    P = g.EllipsePointAtDistance(E, 0, 7.0904f, 1);
    EXPECT_NEAR(P.X, 0, 0.01);
    EXPECT_NEAR(P.Y, 4, 0.01);
    EXPECT_EQ(P.Attr.Color, 0);
    P = g.EllipsePointAtDistance(E, 0, 7.0904f, -1);
    EXPECT_NEAR(P.Y, -4, 0.01);
    // No direction or no end: the walk ends at once at the start.
    for (const auto& [distance, direction] :
         {std::pair<float, int16_t>{5, 0}, {std::numeric_limits<float>::infinity(), 1}}) {
        P = g.EllipsePointAtDistance(E, 0, distance, direction);
        EXPECT_NEAR(P.X, 5, 1e-4);
        EXPECT_NEAR(P.Y, 0, 1e-4);
    }
}

TEST(GeometryArcs, ArcsAreDrawnInPiecesWithTheirPen)
{
    cGeometry g;
    struct Case {
        float start, end;
        std::vector<std::pair<double, double>> pieces; // degrees
        float wantStart, wantEnd;
    };
    // An arc that does not cross 0 degrees is cut every 0.5 radian, which is 28.64789 degrees: 90
    // degrees takes three such pieces and a rest of about 4.06. An arc whose start is above its
    // end is cut only at 0, so 300 to 60 gives two pieces. From 360 to 60 the first of these would
    // be empty, and only 0 to 60 is drawn.
    const Case cases[] = {
        {0, 90, {{0, 28.64789}, {28.64789, 57.29578}, {57.29578, 85.94367}, {85.94367, 90}}, 0, 90},
        {300, 60, {{300, 6.2831855 * 180 / cGeometry::kPi}, {0, 60}}, 300, 60},
        {360, 60, {{0, 60}}, 360, 60},
    };
    for (const Case& c : cases) {
        RecordingPictureBox box;
        GeoArc A = GeoTestArc(2, 3, 1, c.start, c.end);
        A.Attr.Color = 0x4455;
        A.Attr.DrawWidth = 2;
        A.Attr.DrawStyle = 3;
        g.DrawArc(box, A, 13, -1, 0);
        // Three pen settings come before the circles: the width 2, the 13 passed in and the style
        // 3. The pieces therefore start at call 3.
        ASSERT_EQ(box.calls.size(), 3 + c.pieces.size()) << c.start;
        EXPECT_EQ(box.calls[0].name, "DrawWidth");
        EXPECT_EQ(box.calls[0].args[0], 2);
        EXPECT_EQ(box.calls[1].args[0], 13);
        EXPECT_EQ(box.calls[2].args[0], 3);
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const auto& call = box.calls[3 + i];
            EXPECT_EQ(call.name, "Circle");
            EXPECT_EQ(call.args[0], 2);
            // The y of the centre is drawn negated, 3 becoming -3, while the angles keep their
            // sign.
            EXPECT_EQ(call.args[1], -3);
            EXPECT_EQ(call.args[2], 1);
            EXPECT_EQ(call.args[3], 0x4455);
            EXPECT_NEAR(call.args[4], ArcsTestRad(c.pieces[i].first), 1e-5) << c.start << " " << i;
            EXPECT_NEAR(call.args[5], ArcsTestRad(c.pieces[i].second), 1e-5) << c.start << " " << i;
        }
    }
    RecordingPictureBox box;
    GeoArc A = GeoTestArc(0, 0, 1, 400, -30);
    // The angles are brought into 0 to 360 in the caller's own arc: 400 becomes 40 and -30 becomes
    // 330. The drawn pieces use these new values.
    g.DrawArc(box, A, 13, 5, 1);
    EXPECT_EQ(A.StartAngle, 40);
    EXPECT_EQ(A.EndAngle, 330);
    EXPECT_NEAR(box.calls[3].args[4], ArcsTestRad(40), 1e-5);
    EXPECT_NEAR(box.calls.back().args[5], ArcsTestRad(330), 1e-5);
}

TEST(GeometryArcs, TheTurnOfThreePoints)
{
    cGeometry g;
    // The result is 1 for counterclockwise with y upwards, -1 for clockwise and 0 for three points
    // on one line.
    EXPECT_EQ(g.ArcTurn(g.MakePoint(1, 0), g.MakePoint(0, 1), g.MakePoint(-1, 0)), 1);
    EXPECT_EQ(g.ArcTurn(g.MakePoint(-1, 0), g.MakePoint(0, 1), g.MakePoint(1, 0)), -1);
    EXPECT_EQ(g.ArcTurn(g.MakePoint(0, 0), g.MakePoint(1, 1), g.MakePoint(2, 2)), 0);
    // The way round is the one through M, across 0 degrees and past half a
    // turn too: not the sign of Q's direction less P's.
    auto at = [&](double deg) {
        // The circle has its centre at (3, -1), so a turn taken from directions about the origin
        // would not pass.
        return g.MakePoint(static_cast<float>(3 + 2 * std::cos(deg * cGeometry::kPi / 180)),
                           static_cast<float>(-1 + 2 * std::sin(deg * cGeometry::kPi / 180)));
    };
    // From 10 through 0 to 350 is a turn of -20 degrees, although 350 - 10 is positive. From 0
    // through 270 to 90 the turn is -270 degrees, more than half a circle.
    const struct {
        double p, m, q;
        int16_t turn;
    } cases[] = {{10, 0, 350, -1}, {350, 0, 10, 1}, {0, 270, 90, -1}, {0, 90, 270, 1},
                 {90, 270, 0, 1},  {200, 100, 10, -1}, {10, 100, 200, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(g.ArcTurn(at(c.p), at(c.m), at(c.q)), c.turn) << c.p << " " << c.m << " " << c.q;
}

TEST(GeometryArcs, SmoothingKeepsSamplesThatMoveBothWays)
{
    cGeometry g;
    std::vector<GeoPoint> out;
    g.SmoothPointList({g.MakePoint(3, 4)}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].X, 3);

    // The middle sample moves in x only and is dropped. The last one also moves in x only, but it
    // is kept as the end of the list.
    g.SmoothPointList({g.MakePoint(0, 0), g.MakePoint(1, 0), g.MakePoint(2, 0)}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].X, 0);
    EXPECT_EQ(out[0].Y, 0);
    EXPECT_EQ(out[1].X, 2);
    EXPECT_EQ(out[1].Y, 0);

    // The expected values fit weights of 1, 4 and 1 sixths on neighbouring samples. With the first
    // sample repeated, x is (0 + 4 * 0 + 1) / 6 = 1/6. At the middle sample y is (0 + 4 * 1 + 0) /
    // 6 = 2/3, so the curve passes below (1, 1) and not through it.
    g.SmoothPointList({g.MakePoint(0, 0), g.MakePoint(1, 1), g.MakePoint(2, 0)}, out);
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[0].X, 0);
    EXPECT_NEAR(out[1].X, 1.0 / 6, 1e-6);
    EXPECT_NEAR(out[1].Y, 1.0 / 6, 1e-6);
    // The whole list is searched, so the test does not depend on how many points are put between
    // two samples.
    bool passes = false;
    for (const GeoPoint& P : out)
        passes = passes || (std::fabs(P.X - 1) < 1e-6 && std::fabs(P.Y - 2.0 / 3) < 1e-6);
    EXPECT_TRUE(passes);
    EXPECT_EQ(out.back().X, 2);
    EXPECT_EQ(out.back().Y, 0);
}
