// Entity conversions: arcs and ellipses and splines into polylines, arcs
// exploded into lines, lines into points, reversed lines.
#include "control/geometry/cGeometry.h"
#include "tests/control/GeometryTestRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Radius 1 and a centre left at its default make the vertex at an angle simply (cos, sin), which
// the expected values rely on. The attributes are there to be found again on the converted
// entities.
GeoArc ConvertTestArc(float start, float end)
{
    GeoArc A;
    A.Radius = 1;
    A.StartAngle = start;
    A.EndAngle = end;
    A.Attr.Color = 0xABCDEF;
    A.Attr.DrawWidth = 2;
    A.Attr.Name = "L1";
    return A;
}

GeoEllipse ConvertTestEllipse(float start, float end, int16_t segments)
{
    GeoEllipse E = GeoTestEllipse54(start, end, segments);
    E.Attr.Color = 12;
    return E;
}

} // namespace

TEST(GeometryConvert, ArcsBecomePolylinesOfAVertexAboutEvery8Degrees)
{
    cGeometry g;
    struct Case {
        float start, end;
        std::vector<float> angles;
    };
    // An arc is cut into steps of about 8 degrees and its end vertex is then added once more. For
    // 0 to 90, 90 / 8 = 11.25 gives 11 steps of 8.18 degrees, which is 12 vertices plus the
    // repeated end, 13 in all. For 0 to 4 a single step remains, so there are three vertices.
    const Case cases[] = {
        {350, 10, {350, 360, 370, 370}},
        {0, 90, {0, 90 / 11.0f, 180 / 11.0f, 270 / 11.0f, 360 / 11.0f, 450 / 11.0f, 540 / 11.0f, 630 / 11.0f,
                 720 / 11.0f, 810 / 11.0f, 900 / 11.0f, 90, 90}},
        {0, 4, {0, 4, 4}},
    };
    for (const Case& c : cases) {
        const GeoPolyLine P = g.ArcToPolyLine(ConvertTestArc(c.start, c.end));
        ASSERT_EQ(P.Points.size(), c.angles.size()) << c.start << " " << c.end;
        for (size_t i = 0; i < P.Points.size(); ++i) {
            EXPECT_NEAR(P.Points[i].X, std::cos(c.angles[i] * cGeometry::kPi / 180), 1e-5);
            EXPECT_NEAR(P.Points[i].Y, std::sin(c.angles[i] * cGeometry::kPi / 180), 1e-5);
        }
        EXPECT_EQ(P.Attr.Color, 0xABCDEF);
        EXPECT_EQ(P.Attr.Name, "L1");
    }
    // A sweep of two turns is cut down to one, and the vertices must agree to the last bit, so the
    // outline does not run over itself.
    const GeoPolyLine twice = g.ArcToPolyLine(ConvertTestArc(0, 720)), once = g.ArcToPolyLine(ConvertTestArc(0, 360));
    ASSERT_EQ(twice.Points.size(), once.Points.size());
    for (size_t i = 0; i < once.Points.size(); ++i) {
        EXPECT_EQ(twice.Points[i].X, once.Points[i].X);
        EXPECT_EQ(twice.Points[i].Y, once.Points[i].Y);
    }
    // An infinite angle yields a polyline without vertices; callers must be ready for that before
    // they read the first or last one.
    EXPECT_TRUE(g.ArcToPolyLine(ConvertTestArc(0, std::numeric_limits<float>::infinity())).Points.empty());
}

TEST(GeometryConvert, ExplodingAnArcAppendsItsOutlineAsLinesAndRemovesIt)
{
    cGeometry g;
    GeoBlock set;
    set.Lines = {g.MakeLine(9, 9, 8, 8)};
    // The arc to be exploded stands between two others, so that both the choice of index and the
    // closing of the gap can be checked.
    set.Arcs = {ConvertTestArc(5, 6), ConvertTestArc(0, 90), ConvertTestArc(7, 8)};
    // The outline has to be taken first, since exploding removes the arc it is made from.
    const GeoPolyLine outline = g.ArcToPolyLine(set.Arcs[1]);
    g.ExplodeArc(set, 1);
    // Thirteen vertices make twelve segments, plus the line already there. The last segment has no
    // length, because the outline repeats its end vertex.
    ASSERT_EQ(set.Lines.size(), 1 + outline.Points.size() - 1);
    EXPECT_EQ(set.Lines[0].P1.X, 9);
    for (size_t i = 1; i < set.Lines.size(); ++i) {
        EXPECT_EQ(set.Lines[i].P1.X, outline.Points[i - 1].X);
        EXPECT_EQ(set.Lines[i].P2.Y, outline.Points[i].Y);
        EXPECT_EQ(set.Lines[i].Attr.Color, 0xABCDEF);
        EXPECT_EQ(set.Lines[i].Attr.DrawWidth, 2);
    }
    ASSERT_EQ(set.Arcs.size(), 2u);
    EXPECT_EQ(set.Arcs[1].StartAngle, 7);

    // An arc without an outline adds no line and is still removed; an index
    // outside the arcs changes nothing.
    GeoBlock empty;
    empty.Arcs = {ConvertTestArc(0, std::numeric_limits<float>::quiet_NaN())};
    g.ExplodeArc(empty, 0);
    EXPECT_TRUE(empty.Lines.empty());
    EXPECT_TRUE(empty.Arcs.empty());
    GeoBlock fresh;
    fresh.Arcs = {ConvertTestArc(0, 10)};
    g.ExplodeArc(fresh, 3);
    EXPECT_EQ(fresh.Arcs.size(), 1u);
    g.ExplodeArc(fresh, 0);
    EXPECT_EQ(fresh.Lines.size(), 2u); // from 0: n = 1, three vertices
}

TEST(GeometryConvert, ExplodingALineAddsItsTwoPoints)
{
    cGeometry g;
    GeoBlock set;
    set.Points = {g.MakePoint(7, 7)};
    GeoLine L = g.MakeLine(1, 2, 3, 4);
    // The attributes are set on the line and not on its end points, so finding them on the new
    // points shows that they were copied from the line.
    L.Attr.Color = 5, L.Attr.DrawWidth = 6, L.Attr.DrawStyle = 2;
    set.Lines = {g.MakeLine(0, 0, 1, 1), L};
    g.ExplodeLine(set, 1);
    ASSERT_EQ(set.Points.size(), 3u);
    EXPECT_EQ(set.Points[1].X, 1);
    EXPECT_EQ(set.Points[2].Y, 4);
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(set.Points[i].Attr.Color, 5);
        EXPECT_EQ(set.Points[i].Attr.DrawWidth, 6);
        EXPECT_EQ(set.Points[i].Attr.DrawStyle, 2);
    }
    // Like the other explosions this one consumes its source: just the unrelated line at index 0
    // is left.
    EXPECT_EQ(set.Lines.size(), 1u);
}

TEST(GeometryConvert, EllipsesBecomePolylinesOfTheirSegments)
{
    cGeometry g;
    const GeoPolyLine P = g.EllipseToPolyLine(ConvertTestEllipse(0, 360, 4));
    // Four segments give five vertices, since the start is repeated to close the curve.
    const float want[5][2] = {{5, 0}, {0, 4}, {-5, 0}, {0, -4}, {5, 0}};
    ASSERT_EQ(P.Points.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(P.Points[i].X, want[i][0], 1e-4) << i;
        EXPECT_NEAR(P.Points[i].Y, want[i][1], 1e-4) << i;
        // The colour 12 belongs to the polyline as a whole; its vertices stay without attributes
        // of their own.
        EXPECT_EQ(P.Points[i].Attr.Color, 0);
        EXPECT_EQ(P.Points[i].Attr.DrawWidth, 0);
    }
    EXPECT_EQ(P.Attr.Color, 12);

    // 300 to 60 runs from 300 to 420: the first vertex at 300, the last at 60.
    const GeoPolyLine over = g.EllipseToPolyLine(ConvertTestEllipse(300, 60, 4));
    ASSERT_EQ(over.Points.size(), 5u);
    EXPECT_NEAR(over.Points.front().X, 5 * std::cos(300 * cGeometry::kPi / 180), 1e-4);
    EXPECT_NEAR(over.Points.front().Y, 4 * std::sin(300 * cGeometry::kPi / 180), 1e-4);
    // The sweep of 120 degrees in four steps of 30 puts index 2 at 360, the end of the long axis.
    EXPECT_NEAR(over.Points[2].X, 5, 1e-4); // 360
    EXPECT_NEAR(over.Points.back().Y, 4 * std::sin(60 * cGeometry::kPi / 180), 1e-4);

    // A segment count of 0 is replaced by 32, giving 33 vertices, instead of leading to a division
    // by zero or an empty outline.
    const GeoPolyLine zero = g.EllipseToPolyLine(ConvertTestEllipse(0, 360, 0));
    const GeoPolyLine of32 = g.EllipseToPolyLine(ConvertTestEllipse(0, 360, 32));
    ASSERT_EQ(zero.Points.size(), 33u);
    for (size_t i = 0; i < 33; ++i)
        EXPECT_EQ(zero.Points[i].X, of32.Points[i].X);
    // Equal start and end angles mean no sweep at all, not a full turn, so one vertex remains.
    EXPECT_EQ(g.EllipseToPolyLine(ConvertTestEllipse(40, 40, 8)).Points.size(), 1u);
    // An angle too large for the step to move it ends after its passes.
    EXPECT_LE(g.EllipseToPolyLine(ConvertTestEllipse(1e9f, 1e9f + 100, 8)).Points.size(), 10u);
}

TEST(GeometryConvert, SplinesGiveTheirCurvePointsAndLinesReverse)
{
    cGeometry g;
    GeoSpline S;
    S.Points = {g.MakePoint(0, 0), g.MakePoint(1, 1), g.MakePoint(2, 0)};
    S.Attr.Color = 99;
    std::vector<GeoPoint> curve;
    g.SplineCurvePoints(S, curve);
    const GeoPolyLine P = g.SplineToPolyLine(S);
    ASSERT_EQ(P.Points.size(), curve.size());
    for (size_t i = 0; i < curve.size(); ++i) {
        // Exact equality: the polyline consists of the sampled curve points themselves, and the
        // spline's colour goes to the polyline.
        EXPECT_EQ(P.Points[i].X, curve[i].X);
        EXPECT_EQ(P.Points[i].Y, curve[i].Y);
    }
    EXPECT_EQ(P.Attr.Color, 99);
    GeoLine L = g.MakeLine(1, 2, 3, 4);
    L.Attr.Color = 8;
    // The ends change places while the line's own attributes stay with it.
    const GeoLine R = g.ReverseLine(L);
    EXPECT_EQ(R.P1.X, 3);
    EXPECT_EQ(R.P2.Y, 2);
    EXPECT_EQ(R.Attr.Color, 8);
}
