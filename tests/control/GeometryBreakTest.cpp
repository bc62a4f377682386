// Breaking entities at a point, exploding curves into lines and dividing
// entities into equal parts.
#include "control/geometry/cGeometry.h"
#include "platform/runtime/Runtime.h"

#include "GeometryTestRecords.h"

#include <gtest/gtest.h>

namespace {

// The name is Greek, so it lies outside Latin-1: a layer copied by way of a narrow string would no
// longer compare equal where the tests check it.
GeoLayer BreakTestAttr()
{
    GeoLayer a;
    a.Name = QStringLiteral("ΦΩΤΙΣΜΟΣ");
    a.Color = 0x00FF00;
    a.DrawWidth = 2;
    return a;
}

// Both checks are EXPECT, so a wrong X does not hide a wrong Y and the test goes on. The tolerance
// applies to each coordinate by itself, not to the distance between the points.
void BreakTestAt(const GeoPoint& p, double x, double y, const std::string& what, double tolerance = 1e-4)
{
    EXPECT_NEAR(p.X, x, tolerance) << what;
    EXPECT_NEAR(p.Y, y, tolerance) << what;
}

// The sizes are asserted first because the loop reads got at want's indices. A failed ASSERT
// returns from this helper alone; the calling test carries on with its next statement.
void BreakTestVertices(const std::vector<GeoPoint>& got, const std::vector<std::pair<double, double>>& want,
                       const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i)
        BreakTestAt(got[i], want[i].first, want[i].second, what + " vertex " + std::to_string(i));
}

} // namespace

TEST(GeometryBreak, ExplodingCurvesIntoLines)
{
    const cGeometry g;
    GeoBlock set;
    // This line occupies index 0 beforehand, so the segments of an exploded curve must show up
    // from index 1 on and must leave it as it is.
    set.Lines = {g.MakeLine(-1, -1, -2, -2)};
    set.Points = GeoTestPoints({{1, 1}});
    // One empty record of each of these kinds makes index 0 valid for them. The calls in the loop
    // below are then passed over because of the kind, not because of a bad index.
    set.Texts.resize(1);
    set.Faces.resize(1);
    set.Inserts.resize(1);
    // The four corners of a square, with no vertex leading back to the first: exploding must give
    // three segments, not four, and the last must end at (0, 1).
    GeoPolyLine four{GeoTestPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), BreakTestAttr()};
    GeoPolyLine other{GeoTestPoints({{5, 5}, {6, 6}}), {}};
    set.PolyLines = {four, other};
    // Taken once before the six calls and compared once after them, so a difference says that one
    // of the kinds changed the set but not which.
    const auto before = GeoTestBlockFields(set);
    for (const char* kind : {"Line", "Point", "Text", "Face", "Insert", "BLANK"})
        g.ExplodeEntity(set, {QString::fromLatin1(kind), 0});
    EXPECT_EQ(GeoTestBlockFields(set), before);

    // Four vertices give three segments behind the line already there, 1 + 3 = 4. The polyline
    // itself is erased, which moves the one after it from index 1 to 0, so a caller's stored
    // polyline indices above the exploded one no longer fit.
    g.ExplodeEntity(set, {QStringLiteral("PolyLine"), 0});
    ASSERT_EQ(set.Lines.size(), 4u);
    BreakTestAt(set.Lines[0].P1, -1, -1, "the line before");
    BreakTestAt(set.Lines[1].P1, 0, 0, "first segment");
    BreakTestAt(set.Lines[3].P2, 0, 1, "last segment");
    // Index 0 is the older line and is left out; the three new ones must carry the layer of the
    // polyline they came from.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(set.Lines[i].Attr.Name, BreakTestAttr().Name);
        EXPECT_EQ(set.Lines[i].Attr.Color, BreakTestAttr().Color);
    }
    ASSERT_EQ(set.PolyLines.size(), 1u);
    BreakTestAt(set.PolyLines[0].Points[0], 5, 5, "the later polyline, one index lower");

    // A spline through its outline's vertices; an ellipse of four segments
    // into four lines; lines start at 0 in an empty array.
    GeoBlock curves;
    const GeoSpline S{GeoTestPoints({{0, 0}, {2, 3}, {5, 1}}), BreakTestAttr()};
    curves.Splines = {S};
    g.ExplodeEntity(curves, {QStringLiteral("Spline"), 0});
    const GeoPolyLine outline = g.SplineToPolyLine(S);
    ASSERT_EQ(curves.Lines.size(), outline.Points.size() - 1);
    for (size_t i = 0; i < curves.Lines.size(); ++i) {
        // Compared exactly, without a tolerance: the lines must take over the outline's vertices
        // as they are, line i running from vertex i to vertex i + 1.
        EXPECT_EQ(curves.Lines[i].P1.X, outline.Points[i].X);
        EXPECT_EQ(curves.Lines[i].P2.Y, outline.Points[i + 1].Y);
    }
    EXPECT_TRUE(curves.Splines.empty());
    curves.Lines.clear();
    // Four segments over the full turn put the vertices 90 degrees apart: (5, 0), (0, 4), (-5, 0),
    // (0, -4) and (5, 0) again, which makes four lines with the last one closing the curve.
    curves.Ellipses = {GeoTestEllipse54(0, 360, 4)};
    g.ExplodeEntity(curves, {QStringLiteral("Ellipse"), 0});
    ASSERT_EQ(curves.Lines.size(), 4u);
    BreakTestAt(curves.Lines[0].P1, 5, 0, "ellipse start");
    BreakTestAt(curves.Lines[0].P2, 0, 4, "ellipse quarter");
    BreakTestAt(curves.Lines[3].P2, 5, 0, "ellipse end");
    EXPECT_TRUE(curves.Ellipses.empty());
}

// For lines, arcs, ellipses and polylines the first piece stays at the broken record's index, the
// second is appended to the same array, and the caller's reference is moved on to that second
// piece. Indices held elsewhere therefore stay valid. A spline follows another rule, tested at the
// end.
TEST(GeometryBreak, BreakingEachKindAtAPoint)
{
    const cGeometry g;
    GeoBlock set;
    // The line to be broken is the second one, so a piece written to index 0 by mistake would be
    // noticed.
    set.Lines = {g.MakeLine(9, 9, 9, 8), g.MakeLine(0, 0, 10, 0)};
    set.Arcs = {GeoTestArc(0, 0, 1, 0, 360), GeoTestArc(0, 0, 1, 0, 180)};
    set.Ellipses = {GeoTestEllipse54(0, 360, 32)};
    set.PolyLines = {{GeoTestPoints({{0, 0}, {10, 0}, {10, 10}}), {}}};
    GeoPoint at = g.MakePoint(4, 0);
    // The colour marks the break point itself: it has to turn up on the end of the first piece,
    // which shows that the point is stored with its attributes and not just its coordinates.
    at.Attr.Color = 0x0000FF;
    // The second entry names an arc that is itself broken further down. It must still read Arc 1
    // afterwards, since the first piece keeps that index.
    GeoEntityList list{{QStringLiteral("Line"), 0}, {QStringLiteral("Arc"), 1}};
    const GeoEntityList listBefore = list;
    // This can be called after each group of breaks because list is captured by reference. A
    // failed size check leaves the lambda before the loop could read past the shorter list.
    auto sameList = [&] {
        ASSERT_EQ(list.size(), listBefore.size());
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_TRUE(list[i].Kind == listBefore[i].Kind && list[i].Index == listBefore[i].Index);
    };

    GeoEntityRef ref{QStringLiteral("Line"), 1};
    g.BreakEntity(set, list, ref, at);
    ASSERT_EQ(set.Lines.size(), 3u);
    BreakTestAt(set.Lines[1].P1, 0, 0, "line first piece P1");
    BreakTestAt(set.Lines[1].P2, 4, 0, "line first piece P2");
    EXPECT_EQ(set.Lines[1].P2.Attr.Color, 0x0000FF);
    BreakTestAt(set.Lines[2].P1, 4, 0, "line second piece P1");
    BreakTestAt(set.Lines[2].P2, 10, 0, "line second piece P2");
    EXPECT_EQ(ref.Index, 2);
    sameList();

    // The index is the one before the break. The first pair of angles belongs to the piece left at
    // that index, the second pair to the piece appended at the end.
    struct AngleRow {
        const char* kind;
        int16_t index;
        GeoPoint at;
        float start1, end1, start2, end2;
    };
    // This comes from the class under test, so the ellipse row alone would not notice a wrong
    // conversion; the comparison with 51.34 after the loop ties it to a fixed number.
    const float ellipseAngle = g.EccentricAngle(g.AngleOfPoints(g.MakePoint(0, 0), g.MakePoint(3, 3)),
                                                set.Ellipses[0]);
    // The point gives a direction and need not lie on the curve: (2, 0) is outside the circle of
    // radius 1, and (3, 3) is inside the ellipse. A full turn is cut into two halves, the first
    // ending at the break and the second starting there. For the ellipse that is 231.34 to 51.34
    // and 51.34 to 231.34, the last value being 51.34 + 540 - 360.
    const AngleRow rows[] = {
        {"Arc", 0, g.MakePoint(2, 0), 180, 0, 0, 180},
        {"Arc", 1, g.MakePoint(0, 1), 0, 90, 90, 180},
        {"Ellipse", 0, g.MakePoint(3, 3), ellipseAngle + 180, ellipseAngle, ellipseAngle,
         g.NormalizeAngle(ellipseAngle + 540)},
    };
    for (const AngleRow& r : rows) {
        GeoEntityRef e{QString::fromLatin1(r.kind), r.index};
        g.BreakEntity(set, list, e, r.at);
        const bool arc = e.Kind == QLatin1String("Arc");
        const size_t size = arc ? set.Arcs.size() : set.Ellipses.size();
        // The arcs grow from two to three and then to four, so the expected index is taken from
        // the array's size after the break. The second row can still use index 1 because the first
        // row appended its new piece behind it.
        EXPECT_EQ(e.Index, static_cast<int16_t>(size - 1)) << r.kind << r.index;
        auto angles = [&](size_t i) {
            return arc ? std::make_pair(set.Arcs[i].StartAngle, set.Arcs[i].EndAngle)
                       : std::make_pair(set.Ellipses[i].StartAngle, set.Ellipses[i].EndAngle);
        };
        EXPECT_NEAR(angles(size_t(r.index)).first, r.start1, 1e-3) << r.kind << r.index;
        EXPECT_NEAR(angles(size_t(r.index)).second, r.end1, 1e-3) << r.kind << r.index;
        EXPECT_NEAR(angles(size - 1).first, r.start2, 1e-3) << r.kind << r.index;
        EXPECT_NEAR(angles(size - 1).second, r.end2, 1e-3) << r.kind << r.index;
    }
    EXPECT_NEAR(ellipseAngle, 51.34, 0.01); // atan(5/4) for the point at 45 degrees
    sameList();

    // Polylines: inside a segment, on a vertex (the first segment holding
    // it), and off the polyline.
    GeoEntityRef p{QStringLiteral("PolyLine"), 0};
    // The point lies inside the second segment. Both pieces get it, one as its last vertex and one
    // as its first, so three vertices become three and two.
    g.BreakEntity(set, list, p, g.MakePoint(10, 5));
    ASSERT_EQ(set.PolyLines.size(), 2u);
    BreakTestVertices(set.PolyLines[0].Points, {{0, 0}, {10, 0}, {10, 5}}, "first piece");
    BreakTestVertices(set.PolyLines[1].Points, {{10, 5}, {10, 10}}, "second piece");
    EXPECT_EQ(p.Index, 1);
    GeoEntityRef q{QStringLiteral("PolyLine"), 0};
    // The first piece now ends in (10, 5), with (10, 0) as its middle vertex. The segment from (0,
    // 0) is the first to hold the point, so the second piece starts with the break point followed
    // by the old vertex at the same place, hence (10, 0) twice.
    g.BreakEntity(set, list, q, g.MakePoint(10, 0));
    ASSERT_EQ(set.PolyLines.size(), 3u);
    // The second piece is looked up at index 2, because index 1 still holds the piece from the
    // break before.
    BreakTestVertices(set.PolyLines[0].Points, {{0, 0}, {10, 0}}, "at the vertex, first piece");
    BreakTestVertices(set.PolyLines[2].Points, {{10, 0}, {10, 0}, {10, 5}}, "at the vertex, second piece");
    const auto before = GeoTestBlockFields(set);
    GeoEntityRef off{QStringLiteral("PolyLine"), 1};
    // A point off the polyline is not an error: the call returns with the set and the reference as
    // they were, so a caller can tell from the unchanged index that nothing was broken.
    g.BreakEntity(set, list, off, g.MakePoint(50, 50));
    EXPECT_EQ(GeoTestBlockFields(set), before);
    EXPECT_EQ(off.Index, 1);
    sameList();

    // A spline: the list names the first piece, the reference the second.
    GeoBlock splines;
    const GeoSpline S{GeoTestPoints({{0, 0}, {5, 0}, {10, 0}}), BreakTestAttr()};
    splines.Splines = {S};
    splines.PolyLines = {{GeoTestPoints({{-1, -1}, {-2, -2}}), {}}};
    GeoEntityRef s{QStringLiteral("Spline"), 0};
    // Polylines 1 and 2 are the new pieces, behind the one already present, and the spline is
    // removed. The list goes in with two entries and comes back with one, so its contents are
    // replaced and not added to; sameList would no longer hold from here on.
    g.BreakEntity(splines, list, s, g.MakePoint(5, 0));
    EXPECT_TRUE(splines.Splines.empty());
    ASSERT_EQ(splines.PolyLines.size(), 3u);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Kind, QStringLiteral("PolyLine"));
    EXPECT_EQ(list[0].Index, 1);
    EXPECT_EQ(s.Kind, QStringLiteral("PolyLine"));
    EXPECT_EQ(s.Index, 2);
    BreakTestAt(splines.PolyLines[1].Points.front(), 0, 0, "first piece start");
    BreakTestAt(splines.PolyLines[1].Points.back(), 5, 0, "first piece end");
    BreakTestAt(splines.PolyLines[2].Points.front(), 5, 0, "second piece start");
    BreakTestAt(splines.PolyLines[2].Points.back(), 10, 0, "second piece end");
    EXPECT_EQ(splines.PolyLines[2].Attr.Name, BreakTestAttr().Name);

    // An index outside its array is error 9.
    GeoEntityRef bad{QStringLiteral("Line"), 40};
    EXPECT_THROW(g.BreakEntity(set, list, bad, at), rt::Error);
}

// The second piece of a break in a set already holding 32768 records of its
// kind has no 16-bit index: the break is made and the runtime's overflow
// (error 6) reported, the reference left as it was; it wrapped round and
// named another record (or none).
TEST(GeometryBreak, ASecondPiecePastTheLastIndexIsNotNamed)
{
    const cGeometry g;
    GeoBlock set;
    // Indices 0 to 32767 are taken, and 32767 is the highest an int16_t can hold. The appended
    // piece lands at 32768, one too many.
    set.Lines.assign(32768, g.MakeLine(100, 100, 101, 100));
    set.Lines[0] = g.MakeLine(0, 0, 10, 0);
    GeoEntityList list;
    GeoEntityRef ref{QStringLiteral("Line"), 0};
    // Stays 0 if nothing is thrown, so a missing error fails the comparison with 6 below. The
    // exception is caught by hand because its number is needed as well as its type.
    int error = 0;
    try {
        g.BreakEntity(set, list, ref, g.MakePoint(4, 0));
    } catch (const rt::Error& e) {
        error = e.Number();
    }
    EXPECT_EQ(error, 6);
    EXPECT_EQ(std::make_pair(ref.Kind, ref.Index), std::make_pair(QStringLiteral("Line"), int16_t(0)));
    // The error does not undo the break: the set has grown by one and holds both pieces, 0 to 4
    // and 4 to 10. Code that catches it must not assume the set is unchanged, nor break the same
    // line again.
    ASSERT_EQ(set.Lines.size(), 32769u);
    EXPECT_EQ(set.Lines[0].P2.X, 4);
    EXPECT_EQ(set.Lines.back().P1.X, 4);
    EXPECT_EQ(set.Lines.back().P2.X, 10);
}

// Dividing into n parts appends n + 1 points, both ends included and in order along the curve, and
// leaves points already in the set in front of them.
TEST(GeometryBreak, DividingIntoEqualParts)
{
    const cGeometry g;
    GeoBlock set;
    set.Points = GeoTestPoints({{-9, -9}});
    set.Lines = {g.MakeLine(0, 0, 10, 0)};
    set.Arcs = {GeoTestArc(0, 0, 10, 0, 90)};
    set.PolyLines = {{GeoTestPoints({{0, 0}, {4, 0}, {4, 4}}), {}}};
    g.DivideEntity(set, {QStringLiteral("Line"), 0}, 4);
    BreakTestVertices(set.Points, {{-9, -9}, {0, 0}, {2.5, 0}, {5, 0}, {7.5, 0}, {10, 0}}, "line in 4");
    set.Points.clear();
    // Half of 90 degrees is 45, and 10 * cos 45 is 7.0711. The expected value is written with
    // three decimals, which is why these checks use a tolerance of 1e-3.
    g.DivideEntity(set, {QStringLiteral("Arc"), 0}, 2);
    ASSERT_EQ(set.Points.size(), 3u);
    BreakTestAt(set.Points[0], 10, 0, "arc start", 1e-3);
    BreakTestAt(set.Points[1], 7.071, 7.071, "arc middle", 1e-3);
    BreakTestAt(set.Points[2], 0, 10, "arc end", 1e-3);
    set.Points.clear();
    // The length is 4 + 4 = 8, so the middle point lies 4 along the way, exactly on the corner at
    // (4, 0).
    g.DivideEntity(set, {QStringLiteral("PolyLine"), 0}, 2);
    BreakTestVertices(set.Points, {{0, 0}, {4, 0}, {4, 4}}, "polyline in 2");
    set.Points.clear();
    // A count of zero, a negative count and a kind that cannot be divided are passed over in
    // silence. An index past the end of the array, as in the last check, is an error instead.
    g.DivideEntity(set, {QStringLiteral("Line"), 0}, 0);
    g.DivideEntity(set, {QStringLiteral("Line"), 0}, -3);
    g.DivideEntity(set, {QStringLiteral("BLANK"), 0}, 3);
    EXPECT_TRUE(set.Points.empty());
    EXPECT_THROW(g.DivideEntity(set, {QStringLiteral("Arc"), 1}, 3), rt::Error);
}

TEST(GeometryBreak, ThePartCountsTopIsRefusedOnlyForMeasuredKinds)
{
    // A count of 32767 parts wants 32768 points, which a 16-bit count cannot
    // hold; a kind that is not divided never gets that far.
    const cGeometry g;
    GeoBlock set;
    // This point makes index 0 valid for the Point case and gives the final size check its value
    // of 1.
    set.Points = GeoTestPoints({{1, 1}});
    set.Lines = {g.MakeLine(0, 0, 10, 0)};
    set.Texts.resize(1);
    set.Inserts.resize(1);
    set.Faces.resize(1);
    struct Case {
        const char* kind;
        bool refused;
    };
    const Case cases[] = {
        {"BLANK", false}, {"Point", false}, {"Text", false}, {"Insert", false}, {"Face", false}, {"Line", true},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy, so points added by one could not upset the count in the
        // next.
        GeoBlock work = set;
        bool refused = false;
        try {
            g.DivideEntity(work, {QString::fromLatin1(c.kind), 0}, 32767);
        } catch (const rt::Error& e) {
            refused = true;
            EXPECT_EQ(e.Number(), 6) << c.kind;
        }
        EXPECT_EQ(refused, c.refused) << c.kind;
        // The size must be 1 for the refused line too: the overflow is raised before any point has
        // been added.
        EXPECT_EQ(work.Points.size(), 1u) << c.kind;
    }
}

// An arc or ellipse is divided from its start along its own way round,
// whatever its start angle and axis: every point lies at the eccentric
// angle start + k (end - start) / n.
TEST(GeometryBreak, DividingArcsAndEllipsesRunsFromTheStartRoundTheCurve)
{
    const cGeometry g;
    struct Case {
        const char* what;
        bool arc;
        float aR, bR, axis, start, end;
    };
    // An end below the start means that the curve passes over 0. From 269.5 to 109.5 is a sweep of
    // 200 degrees, so four parts put the points 50 degrees apart.
    const Case cases[] = {
        {"arc starting just below 270", true, 10, 10, 0, 269.7f, 359.7f},
        {"arc starting half a degree below 270", true, 10, 10, 0, 269.5f, 109.5f},
        {"arc from 270", true, 10, 10, 0, 270, 0},
        {"ellipse turned 15, from 240", false, 10, 4, 15, 240, 330},
        {"ellipse turned 75, from 30", false, 10, 4, 75, 30, 120},
        {"ellipse turned 30, from 215", false, 10, 4, 30, 215, 305},
        {"circle as an ellipse, turned 45, from 200", false, 6, 6, 45, 200, 290},
        {"unturned ellipse, from 300 over 0", false, 10, 4, 0, 300, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeoBlock set;
        GeoEllipse E = g.MakeEllipse(5, -3, c.aR, c.bR, c.axis);
        E.StartAngle = c.start;
        E.EndAngle = c.end;
        if (c.arc)
            set.Arcs = {GeoTestArc(5, -3, c.aR, c.start, c.end)};
        else
            set.Ellipses = {E};
        g.DivideEntity(set, {QString::fromLatin1(c.arc ? "Arc" : "Ellipse"), 0}, 4);
        ASSERT_EQ(set.Points.size(), 5u);
        const float sweep = (c.end < c.start ? c.end + 360 : c.end) - c.start;
        // Equal arc lengths are equal angles on a circle; on an ellipse the
        // first and last points are the ends and the others lie between.
        for (size_t k = 0; k < 5; ++k) {
            const float at = c.start + sweep * float(k) / 4;
            const double r = at * cGeometry::kPi / 180;
            if (c.arc) {
                BreakTestAt(set.Points[k], 5 + 10 * std::cos(r), -3 + 10 * std::sin(r), "point " + std::to_string(k),
                            1e-3);
            } else if (k == 0 || k == 4) {
                const GeoPoint want = g.EllipsePointAtAngle(E, at);
                BreakTestAt(set.Points[k], want.X, want.Y, "end " + std::to_string(k), 0.05);
            } else {
                float angle = g.EccentricAngleOfPoint(E, set.Points[k]), from = c.start, to = c.end;
                EXPECT_TRUE(g.AngleInRange(angle, from, to)) << "point " << k << " at " << angle;
            }
        }
    }
}

// An ellipse of axis ratio 0 (a DXF may hold one) is the segment between its
// foci, its curve point on it: every point dividing it or marking it lies on
// that segment, starting at the end its start angle names.
TEST(GeometryBreak, AFlatEllipseIsDividedOnItsSegment)
{
    const cGeometry g;
    struct Case {
        const char* what;
        float f1x, f1y, f2x, f2y, ox, oy;
    };
    // The curve point lies between the foci, so its distances to them add up to the distance
    // between them, 5 + 5 = 10 in the first row, which leaves nothing for the minor axis.
    const Case cases[] = {
        {"along x, curve point at the centre", -5, 0, 5, 0, 0, 0},
        {"along x, off the origin", 1, 0, 3.3f, 0, 2.2f, 0},
        {"slanting, curve point off the centre", 0.1f, 0.2f, 0.7f, 1.4f, 0.3f, 0.6f},
        // Rounded, the two distances to the curve point add up to less
        // than the distance between the foci.
        {"slanting, its axis rounded shorter than the foci apart", 270, -90, 0, 180, 90, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeoEllipse E;
        E.Focus1 = g.MakePoint(c.f1x, c.f1y);
        E.Focus2 = g.MakePoint(c.f2x, c.f2y);
        E.OnCurve = g.MakePoint(c.ox, c.oy);
        E.StartAngle = 0;
        E.EndAngle = 360;
        E.Segments = 32;
        // Angle 0 lies at the second focus. With a start angle of 0 the first dividing point must
        // therefore be Focus2, as checked further down.
        EXPECT_EQ(g.EccentricAngleOfPoint(E, E.Focus2), 0);
        GeoBlock set;
        set.Ellipses = {E};
        const GeoEntityRef ref{QStringLiteral("Ellipse"), 0};
        g.DivideEntity(set, ref, 4);
        std::vector<GeoPoint> keys;
        g.EntityKeyPoints(set, ref, keys);
        ASSERT_EQ(set.Points.size(), 5u);
        BreakTestAt(set.Points[0], c.f2x, c.f2y, "start");
        std::vector<GeoPoint> all = set.Points;
        all.insert(all.end(), keys.begin(), keys.end());
        // Without this an empty key list would go unnoticed, as the loop below would still run
        // over the five dividing points.
        ASSERT_FALSE(keys.empty());
        const double length = std::hypot(c.f2x - c.f1x, c.f2y - c.f1y);
        for (const GeoPoint& p : all) {
            // If rounding makes the major axis shorter than the distance between the foci, the
            // square of the minor axis turns negative and its root is NaN. This check names such a
            // point before the distances are computed from it.
            ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
            // A point is on the segment exactly when its distances to the two ends add up to the
            // segment's length, so this catches points beside the line as well as points beyond
            // its ends.
            EXPECT_NEAR(std::hypot(p.X - c.f1x, p.Y - c.f1y) + std::hypot(p.X - c.f2x, p.Y - c.f2y), length, 1e-3)
                << p.X << ", " << p.Y;
        }
    }
}
