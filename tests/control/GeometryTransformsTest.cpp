// The entity transforms: each kind moved, turned and scaled as a copy, its
// other fields and every point's own attributes kept, the input unchanged.
#include "control/geometry/cGeometry.h"
#include "tests/control/RecordingPictureBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Shared by every test point: it is raised before use, so the first point gets 1 and no two points
// share a value. A transform that mixed up the points' attributes, or rebuilt them from a default,
// therefore shows in TransformsCheck.
int transformsTestColour = 0;

// A point with an attribute value of its own.
GeoPoint TransformsTestPoint(float x, float y)
{
    GeoPoint p;
    p.X = x;
    p.Y = y;
    // Colour and name carry the same number, so the third point made has Color 3 and Name "3".
    p.Attr.Color = ++transformsTestColour;
    p.Attr.Name = QString::number(transformsTestColour);
    return p;
}

// The attributes given to a record as a whole, apart from those of its points. They are the same
// for each record, as TransformsCheck compares a result only with its own input.
GeoLayer TransformsTestAttr()
{
    GeoLayer a;
    a.Name = "WALLS";
    a.Color = 0x123456;
    a.DrawWidth = 2;
    return a;
}

// The defining points of a record, in record order.
std::vector<GeoPoint> TransformsPoints(const GeoPoint& p) { return {p}; }
// The overloads let the TransformsCheck template read any record. Input and result are paired by
// index, so the order within an overload must stay fixed.
std::vector<GeoPoint> TransformsPoints(const GeoLine& l) { return {l.P1, l.P2}; }
// Only the centre can be checked as a point. Radius and angles are compared separately in the
// tests.
std::vector<GeoPoint> TransformsPoints(const GeoArc& a) { return {a.Center}; }
std::vector<GeoPoint> TransformsPoints(const GeoEllipse& e) { return {e.Focus1, e.Focus2, e.OnCurve}; }
std::vector<GeoPoint> TransformsPoints(const GeoSpline& s) { return s.Points; }
std::vector<GeoPoint> TransformsPoints(const GeoPolyLine& s) { return s.Points; }
std::vector<GeoPoint> TransformsPoints(const GeoFace& f) { return {f.V1, f.V2, f.V3}; }
std::vector<GeoPoint> TransformsPoints(const GeoText& t) { return {t.Position}; }

enum class TransformsKind { Move, Turn, Scale };

// Where a point goes: by (2, -1), by 90 about (1, 1), by (2, 3).
std::pair<double, double> TransformsExpected(TransformsKind k, const GeoPoint& p)
{
    // For the point (3, 2) this gives (5, 1) moved, (0, 3) turned and (6, 6) scaled. The turn is
    // written out for 90 degrees counterclockwise, so the numbers here and in the TRANSFORMS_ROW
    // calls must change together.
    switch (k) {
    case TransformsKind::Move: return {p.X + 2.0, p.Y - 1.0};
    case TransformsKind::Turn: return {1 - (p.Y - 1.0), 1 + (p.X - 1.0)};
    default: return {p.X * 2.0, p.Y * 3.0};
    }
}

// Checks one transform of one record against its input and its input's copy.
template <class R>
void TransformsCheck(const char* name, TransformsKind kind, const R& input, const R& before, const R& result)
{
    // The input is a reference and the transform has already run as an argument of this call, so
    // these are the input's points after the transform. A change made to them shows against the
    // earlier copy.
    const std::vector<GeoPoint> in = TransformsPoints(input), out = TransformsPoints(result),
                                was = TransformsPoints(before);
    // Stops here on a different count, since the loop reads out by the input's index. The
    // assertion leaves only this function, and the remaining rows still run.
    ASSERT_EQ(in.size(), out.size()) << name;
    for (size_t i = 0; i < in.size(); ++i) {
        const auto [x, y] = TransformsExpected(kind, in[i]);
        // A rotation worked in floating point need not land exactly on the expected value, so a
        // small tolerance is allowed. The input's own coordinates are compared exactly below, as
        // nothing may touch them.
        EXPECT_NEAR(out[i].X, x, 1e-4) << name << " point " << i;
        EXPECT_NEAR(out[i].Y, y, 1e-4) << name << " point " << i;
        EXPECT_EQ(out[i].Attr.Color, in[i].Attr.Color) << name;
        EXPECT_EQ(out[i].Attr.Name, in[i].Attr.Name) << name;
        EXPECT_EQ(in[i].X, was[i].X) << name << ": the input changed";
        EXPECT_EQ(in[i].Y, was[i].Y) << name << ": the input changed";
    }
    // For a GeoPoint these are the same attributes the loop has compared; for the other kinds they
    // are the record's own.
    EXPECT_EQ(result.Attr.Name, input.Attr.Name) << name;
    EXPECT_EQ(result.Attr.Color, input.Attr.Color) << name;
}

} // namespace

// Fills one record of each kind, runs them all through TransformsCheck, and then looks at the
// fields that a comparison of points cannot see.
TEST(GeometryTransforms, EveryKindMovesTurnsAndScalesItsDefiningPoints)
{
    const cGeometry g;
    // Must be (1, 1), the centre that TransformsExpected has built into its turn.
    const GeoPoint c = TransformsTestPoint(1, 1);
    using K = TransformsKind;
    GeoPoint point = TransformsTestPoint(3, 2);
    GeoLine line;
    line.P1 = TransformsTestPoint(0, 0);
    line.P2 = TransformsTestPoint(4, 1);
    line.Attr = TransformsTestAttr();
    GeoArc arc;
    arc.Center = TransformsTestPoint(2, 5);
    arc.Radius = 3;
    arc.StartAngle = 10;
    arc.EndAngle = 100;
    arc.Attr = TransformsTestAttr();
    GeoEllipse ellipse;
    ellipse.Focus1 = TransformsTestPoint(-3, 0);
    ellipse.Focus2 = TransformsTestPoint(3, 0);
    ellipse.OnCurve = TransformsTestPoint(0, 4);
    ellipse.StartAngle = 20;
    ellipse.EndAngle = 200;
    ellipse.Segments = 32;
    ellipse.Attr = TransformsTestAttr();
    GeoSpline spline;
    spline.Points = {TransformsTestPoint(0, 1), TransformsTestPoint(2, 3), TransformsTestPoint(5, -1)};
    spline.Attr = TransformsTestAttr();
    GeoPolyLine poly;
    poly.Points = {TransformsTestPoint(1, 2), TransformsTestPoint(-2, 0)};
    poly.Attr = TransformsTestAttr();
    // A polyline of one point has no segment, yet its point must still be carried along.
    GeoPolyLine single;
    single.Points = {TransformsTestPoint(3, 2)};
    GeoFace face;
    face.V1 = TransformsTestPoint(0, 0);
    face.V2 = TransformsTestPoint(1, 0);
    face.V3 = TransformsTestPoint(0, 1);
    face.Attr = TransformsTestAttr();
    GeoText text;
    text.Position = TransformsTestPoint(2, 2);
    text.Height = 2.5f;
    text.Angle = 300;
    text.Text = "DOOR";
    text.WidthFactor = 7;
    text.Attr = TransformsTestAttr();

// A macro because the member functions have a different name for each kind: the name is both
// called on g and turned into the text of a failure. The copy is taken before the first transform,
// and the braces let each row have its own. An empty scale function skips the third check.
#define TRANSFORMS_ROW(record, move, turn, scale)                                                                      \
    {                                                                                                                  \
        const auto before = record;                                                                                    \
        TransformsCheck(#move, K::Move, record, before, g.move(record, 2, -1));                                        \
        TransformsCheck(#turn, K::Turn, record, before, g.turn(record, c, 90));                                        \
        if (scale)                                                                                                     \
            TransformsCheck("scale", K::Scale, record, before, scale(record));                                         \
    }
    std::function<GeoPoint(const GeoPoint&)> scalePoint = [&](const GeoPoint& p) { return g.ScalePoint(p, 2, 3); };
    std::function<GeoLine(const GeoLine&)> scaleLine = [&](const GeoLine& l) { return g.ScaleLine(l, 2, 3); };
    // Left empty, so the row's test of it is false and nothing is scaled. It still needs its full
    // type, because the call in the macro is compiled for every row.
    std::function<GeoArc(const GeoArc&)> noArcScale;
    std::function<GeoEllipse(const GeoEllipse&)> noEllipseScale;
    std::function<GeoSpline(const GeoSpline&)> scaleSpline = [&](const GeoSpline& s) { return g.ScaleSpline(s, 2, 3); };
    std::function<GeoPolyLine(const GeoPolyLine&)> scalePoly = [&](const GeoPolyLine& p) {
        return g.ScalePolyLine(p, 2, 3);
    };
    std::function<GeoFace(const GeoFace&)> scaleFace = [&](const GeoFace& f) { return g.ScaleFace(f, 2, 3); };
    std::function<GeoText(const GeoText&)> scaleText = [&](const GeoText& t) { return g.ScaleText(t, 2, 3); };
    TRANSFORMS_ROW(point, TranslatePoint, RotatePoint, scalePoint)
    TRANSFORMS_ROW(line, TranslateLine, RotateLine, scaleLine)
    TRANSFORMS_ROW(arc, TranslateArc, RotateArc, noArcScale)
    TRANSFORMS_ROW(ellipse, TranslateEllipse, RotateEllipse, noEllipseScale)
    TRANSFORMS_ROW(spline, TranslateSpline, RotateSpline, scaleSpline)
    TRANSFORMS_ROW(poly, TranslatePolyLine, RotatePolyLine, scalePoly)
    TRANSFORMS_ROW(single, TranslatePolyLine, RotatePolyLine, scalePoly)
    TRANSFORMS_ROW(face, TranslateFace, RotateFace, scaleFace)
    TRANSFORMS_ROW(text, TranslateText, RotateText, scaleText)
#undef TRANSFORMS_ROW

    // the other fields of the records
    const GeoEllipse e2 = g.RotateEllipse(ellipse, c, 90);
    // Turned by 90, the ellipse keeps its angles of 20 and 200, unlike an arc: the turn shows in
    // the foci and the point on the curve.
    EXPECT_EQ(e2.StartAngle, 20);
    EXPECT_EQ(e2.EndAngle, 200);
    EXPECT_EQ(e2.Segments, 32);
    const GeoArc a2 = g.TranslateArc(arc, 2, -1);
    EXPECT_EQ(a2.Radius, 3);
    EXPECT_EQ(a2.StartAngle, 10);
    const GeoText scaled = g.ScaleText(text, 2, 3);
    // Scaling a text moves its position from (2, 2) to (4, 6), but its height stays 2.5 and its
    // width factor 7.
    EXPECT_EQ(scaled.Height, 2.5f);
    EXPECT_EQ(scaled.WidthFactor, 7);
    EXPECT_EQ(scaled.Text, "DOOR");
    EXPECT_EQ(g.RotateText(text, c, 90).Angle, 390); // not brought into range
    // the copy's vertices are its own
    GeoPolyLine copy = g.TranslatePolyLine(poly, 0, 0);
    // A move by (0, 0) gives equal points, so only a write can tell a copy from shared storage.
    copy.Points[0].X = 99;
    EXPECT_EQ(poly.Points[0].X, 1);
}

// Turning adds the angle to both ends, then shifts by 360 at most once: 350 + 30 = 380 becomes 20,
// and 10 - 30 = -20 becomes 340. A larger excess remains, as 300 + 450 = 750 becomes 390.
TEST(GeometryTransforms, ArcAnglesAreBroughtIntoRangeOnce)
{
    const cGeometry g;
    GeoArc arc;
    arc.StartAngle = 350;
    arc.EndAngle = 20;
    const GeoPoint origin;
    GeoArc r = g.RotateArc(arc, origin, 30);
    EXPECT_FLOAT_EQ(r.StartAngle, 20);
    EXPECT_FLOAT_EQ(r.EndAngle, 50);
    arc.StartAngle = 10;
    EXPECT_FLOAT_EQ(g.RotateArc(arc, origin, -30).StartAngle, 340);
    arc.StartAngle = 300;
    EXPECT_FLOAT_EQ(g.RotateArc(arc, origin, 450).StartAngle, 390);
}

TEST(GeometryTransforms, AWholeCircleStaysWholeWhenTurnedAndDrawn)
{
    // Turned, a circle of 0 to 360 must not become one of 45 to 45: that
    // has no length, its crossings lie off it and its outline is a dot.
    const cGeometry g;
    const GeoPoint origin;
    const struct {
        float start, end, angle;
    } cases[] = {{0, 360, 45}, {0, 360, -90}, {90, 450, 30}, {0, 360, 360}, {200, 560, 200}};
    // Bringing each end into range on its own would lose the sweep: 0 to 360 turned by -90 gives
    // -90 and 270, and the first alone would become 270 as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " by " << c.angle);
        GeoArc circle;
        circle.Center.X = 3;
        circle.Radius = 2;
        circle.StartAngle = c.start;
        circle.EndAngle = c.end;
        GeoArc r = g.RotateArc(circle, origin, c.angle);
        // The difference is checked and not the angles themselves, as any pair 360 apart describes
        // the same circle.
        EXPECT_FLOAT_EQ(r.EndAngle - r.StartAngle, 360);
        // With radius 2 the circumference is 2 * 2 * pi. The outline below is made of chords and
        // comes out a little shorter, hence its wider tolerance.
        EXPECT_NEAR(g.ArcLength(r), 4 * cGeometry::kPi, 1e-4);
        const GeoPolyLine outline = g.ArcToPolyLine(r);
        EXPECT_NEAR(g.PolyLineLength(outline), 4 * cGeometry::kPi, 0.05);
        std::vector<GeoPoint> pts;
        // The line runs through the centre and 5 to each side, past the radius of 2, so it crosses
        // twice. The result 1 is not the number of crossings: two points are read from pts below.
        ASSERT_EQ(g.LineArcIntersection(g.MakeLine(r.Center.X - 5, r.Center.Y, r.Center.X + 5, r.Center.Y), r, pts), 1);
        EXPECT_EQ(pts[0].Attr.Color, 0xFF0000);
        EXPECT_EQ(pts[1].Attr.Color, 0xFF0000);
        // Drawn, it keeps its whole turn, and the pieces drawn cover it.
        RecordingPictureBox box;
        g.DrawArc(box, r, 13, -1, 0);
        // Drawing must leave the record's own angles as they were.
        EXPECT_FLOAT_EQ(r.EndAngle - r.StartAngle, 360);
        double drawn = 0;
        // Arguments 4 and 5 of a Circle call are its start and end in radians. Summing them
        // accepts any number of pieces, as long as they add up to one full turn.
        for (const auto& call : box.calls)
            if (call.name == "Circle")
                drawn += call.args[5] - call.args[4];
        EXPECT_NEAR(drawn, 2 * cGeometry::kPi, 1e-4);
    }
}

// Scaling an insert changes its position and its own scale factors together: by 2, X goes from 1
// to 2 and ScaleY from 1 to 2. Moving it by (2, -1) takes (1, 1) to (3, 0).
TEST(GeometryTransforms, InsertsFollowTheirOwnMembers)
{
    const cGeometry g;
    GeoInsert ins;
    ins.Position.X = 1;
    ins.Position.Y = 1;
    ins.ScaleX = ins.ScaleY = 1;
    const GeoInsert s = g.ScaleInsert(ins, 2, 2);
    EXPECT_EQ(s.Position.X, 2);
    EXPECT_EQ(s.ScaleY, 2);
    const GeoInsert m = g.MoveInsert(ins, 2, -1);
    EXPECT_EQ(m.Position.X, 3);
    EXPECT_EQ(m.Position.Y, 0);
}
