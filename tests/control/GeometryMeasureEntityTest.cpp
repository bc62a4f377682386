// Rows of points along polylines and splines forward and backward, the key
// points of every kind, and the measure dispatcher adding points or placing
// copies of a selection.
#include "control/geometry/cGeometry.h"

#include "GeometryTestRecords.h"

#include <gtest/gtest.h>

namespace {

using MeasureEntityRow = std::vector<std::tuple<double, double, double>>; // x, y, angle

// Checks a row point by point, including the colour and width that each measured point carries. A
// failed ASSERT leaves only this helper, so the calling test runs on and must guard its own
// indexing. Angles are compared as plain numbers: 360 would not pass for 0.
void MeasureEntityExpect(const std::vector<GeoPoint>& pts, const std::vector<float>& angles,
                         const MeasureEntityRow& want, const std::string& what)
{
    ASSERT_EQ(pts.size(), want.size()) << what;
    ASSERT_EQ(angles.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        const auto [x, y, angle] = want[i];
        EXPECT_NEAR(pts[i].X, x, 1e-4) << what << " point " << i;
        EXPECT_NEAR(pts[i].Y, y, 1e-4) << what << " point " << i;
        EXPECT_NEAR(angles[i], angle, 1e-4) << what << " angle " << i;
        EXPECT_EQ(pts[i].Attr.Color, 0xFF0000) << what << " point " << i;
        EXPECT_EQ(pts[i].Attr.DrawWidth, 3) << what << " point " << i;
    }
}

// Ten units to the right, then ten up. The corner lies at distance 10 and the end at distance 20
// along the path.
GeoPolyLine MeasureEntityCorner() { return {GeoTestPoints({{0, 0}, {10, 0}, {10, 10}}), {}}; }

} // namespace

// Spacing is measured along the path, not straight across the corner. With spacing 4 the fourth
// point is at distance 12, which is 10 along the first segment and 2 up the second, so (10, 2).
TEST(GeometryMeasureEntity, PolylineRowsForwardAndBackward)
{
    const cGeometry g;
    const GeoPolyLine P = MeasureEntityCorner();
    struct Row {
        float sx, sy, spacing;
        int16_t count;
        float dx, dy;
        // The count includes the start point, and a count of 0 still gives the start. A row longer
        // than the path runs on straight beyond the end: distances 24 and 28 give (10, 14) and
        // (10, 18). Walking backward does the same before the first vertex. The start point keeps
        // the forward angle of its segment, 90 in the rows from (10, 7), while the points after it
        // carry the direction of travel, 270 and then 180.
        MeasureEntityRow want;
    };
    const Row rows[] = {
        {0, 0, 4, 6, 5, 0, {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {10, 2, 90}, {10, 6, 90}, {10, 10, 90}}},
        {0, 0, 4, 8, 5, 0,
         {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {10, 2, 90}, {10, 6, 90}, {10, 10, 90}, {10, 14, 90}, {10, 18, 90}}},
        {0, 0, 4, 1, 5, 0, {{0, 0, 0}}},
        {0, 0, 4, 0, 5, 0, {{0, 0, 0}}},
        // A direction point 90 degrees off the start segment walks backward.
        {0, 0, 4, 3, 0, 5, {{0, 0, 0}, {-4, 0, 180}, {-8, 0, 180}}},
        // Directions are compared round the turn: a direction point a little
        // below the start segment (at some 349 degrees) walks forward.
        {0, 0, 4, 3, 5, -1, {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}},
        {0, 0, 4, 3, -5, -1, {{0, 0, 0}, {-4, 0, 180}, {-8, 0, 180}}},
        {10, 7, 3, 6, 10, 0, {{10, 7, 90}, {10, 4, 270}, {10, 1, 270}, {8, 0, 180}, {5, 0, 180}, {2, 0, 180}}},
        {10, 7, 3, 8, 10, 0,
         {{10, 7, 90},
          {10, 4, 270},
          {10, 1, 270},
          {8, 0, 180},
          {5, 0, 180},
          {2, 0, 180},
          {-1, 0, 180},
          {-4, 0, 180}}},
        // A start on no segment gives the start point alone.
        {50, 50, 3, 6, 10, 0, {{50, 50, 0}}},
    };
    for (const Row& r : rows) {
        GeoPoint start = g.MakePoint(r.sx, r.sy);
        start.Attr.Name = QStringLiteral("ΑΡΧΗ");
        start.Attr.DrawStyle = 2;
        // Both vectors start with leftover elements, and with different lengths, so the row must
        // replace the old contents and bring the two to one length.
        std::vector<GeoPoint> pts(4);
        std::vector<float> angles(9);
        g.MeasurePolyLine(P, start, r.spacing, r.count, g.MakePoint(r.dx, r.dy), pts, angles);
        const std::string what = "from " + std::to_string(r.sx) + "," + std::to_string(r.sy) + " count " +
                                 std::to_string(r.count);
        MeasureEntityExpect(pts, angles, r.want, what);
        // A size mismatch in the helper does not stop this test, so pts[0] needs its own guard.
        ASSERT_FALSE(pts.empty());
        // Only the first point is a copy of the start with its name and draw style. The points
        // after it begin blank and share just the colour and the width.
        EXPECT_EQ(pts[0].Attr.Name, start.Attr.Name) << what;
        EXPECT_EQ(pts[0].Attr.DrawStyle, 2) << what;
        for (size_t i = 1; i < pts.size(); ++i)
            EXPECT_TRUE(pts[i].Attr.Name.isEmpty() && pts[i].Attr.DrawStyle == 0) << what << " point " << i;
    }
    // Fewer than two vertices: the start point alone.
    std::vector<GeoPoint> pts;
    std::vector<float> angles;
    g.MeasurePolyLine({GeoTestPoints({{0, 0}}), {}}, g.MakePoint(0, 0), 1, 5, g.MakePoint(1, 0), pts, angles);
    MeasureEntityExpect(pts, angles, {{0, 0, 0}}, "one vertex");

    // A vertex given twice makes a segment without length and so without a
    // direction: the row walks along the segment that has one.
    const struct {
        GeoPolyLine P;
        float dx, dy;
        MeasureEntityRow want;
    } repeated[] = {
        {{GeoTestPoints({{0, 0}, {0, 0}, {10, 0}, {10, 10}}), {}}, 5, 0, {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {10, 2, 90}}},
        {{GeoTestPoints({{0, 0}, {0, 0}, {10, 0}, {10, 10}}), {}}, -5, 0, {{0, 0, 0}, {-4, 0, 180}, {-8, 0, 180}, {-12, 0, 180}}},
        {{GeoTestPoints({{0, 0}, {10, 0}, {10, 0}}), {}}, 5, 0, {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}, {16, 0, 0}}},
        {{GeoTestPoints({{0, 0}, {0, 0}}), {}}, 5, 0, {{0, 0, 0}}},
    };
    for (const auto& r : repeated) {
        // The count is taken from the expected row, so each case asks for exactly as many points
        // as it lists; the polyline without any length is asked for one. In the third case the
        // repeated vertex is the last, and the row still runs on past x = 10 to 12 and 16.
        g.MeasurePolyLine(r.P, g.MakePoint(0, 0), 4, static_cast<int16_t>(r.want.size()), g.MakePoint(r.dx, r.dy), pts,
                          angles);
        MeasureEntityExpect(pts, angles, r.want, "a repeated vertex towards " + std::to_string(r.dx));
    }
}

// A spline is measured by way of its polyline, and the key points of an entity are those that
// EntityKeyPoints writes into the caller's vector.
TEST(GeometryMeasureEntity, SplinesLengthsAndKeyPoints)
{
    const cGeometry g;
    const GeoSpline S{GeoTestPoints({{0, 0}, {3, 4}, {8, 3}, {12, 9}}), {}};
    std::vector<GeoPoint> a, b;
    std::vector<float> aa, ba;
    const GeoPoint dir = g.MakePoint(1, 1);
    g.MeasureSpline(S, S.Points[0], 2.5f, 7, dir, a, aa);
    g.MeasurePolyLine(g.SplineToPolyLine(S), S.Points[0], 2.5f, 7, dir, b, ba);
    ASSERT_EQ(a.size(), 7u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared without tolerance: measuring the spline must give the very same numbers as
        // measuring the polyline made from it.
        EXPECT_EQ(a[i].X, b[i].X);
        EXPECT_EQ(a[i].Y, b[i].Y);
        EXPECT_EQ(aa[i], ba[i]);
    }
    EXPECT_NEAR(g.SplineLength({GeoTestPoints({{0, 0}, {5, 0}, {10, 0}}), {}}), 10, 1e-4);

    GeoBlock set;
    // The middle key point of this quarter arc lies at 45 degrees, 10 * cos 45 = 7.0711 in both
    // coordinates.
    set.Arcs = {GeoTestArc(0, 0, 10, 0, 90)};
    set.Lines = {g.MakeLine(0, 0, 10, 0)};
    set.PolyLines = {MeasureEntityCorner()};
    set.Ellipses = {GeoTestEllipse54(0, 180, 32)};
    set.Splines = {{GeoTestPoints({{0, 0}, {5, 0}, {10, 0}}), {}}};
    GeoInsert ins;
    ins.Position = g.MakePoint(3, 4);
    ins.Position.Attr.Name = QStringLiteral("ΘΕΣΗ");
    set.Inserts = {ins};
    set.Points = GeoTestPoints({{1, 1}});
    set.Texts.resize(1);
    set.Faces.resize(1);
    struct Row {
        const char* kind;
        std::vector<std::pair<double, double>> want;
        // The ellipse row allows much more than the others, 0.02. A tolerance of 0 demands the
        // exact value, as for the insert's position and the untouched marker.
        double tolerance;
    };
    const Row rows[] = {
        {"Arc", {{10, 0}, {7.0711, 7.0711}, {0, 10}}, 1e-3},
        {"Line", {{0, 0}, {5, 0}, {10, 0}}, 1e-4},
        {"PolyLine", {{0, 0}, {10, 0}, {10, 10}}, 1e-4},
        {"Spline", {{0, 0}, {5, 0}, {10, 0}}, 1e-4},
        // A half ellipse: start, middle of its length, end.
        {"Ellipse", {{5, 0}, {0, 4}, {-5, 0}}, 2e-2},
        {"Insert", {{3, 4}}, 0},
        {"Point", {{-7, -7}}, 0},
        {"Text", {{-7, -7}}, 0},
        {"Face", {{-7, -7}}, 0},
    };
    for (const Row& r : rows) {
        // The marker (-7, -7) tells two outcomes apart. Kinds with key points replace it, as the
        // size check shows, while Point, Text and Face leave the vector as it was, although the
        // block holds a record of each.
        std::vector<GeoPoint> pts = GeoTestPoints({{-7, -7}});
        g.EntityKeyPoints(set, {QString::fromLatin1(r.kind), 0}, pts);
        ASSERT_EQ(pts.size(), r.want.size()) << r.kind;
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(pts[i].X, r.want[i].first, r.tolerance) << r.kind << " point " << i;
            EXPECT_NEAR(pts[i].Y, r.want[i].second, r.tolerance) << r.kind << " point " << i;
        }
    }
    std::vector<GeoPoint> at;
    g.EntityKeyPoints(set, {QStringLiteral("Insert"), 0}, at);
    ASSERT_EQ(at.size(), 1u);
    // The key point takes the name from the insert's position, but its colour and width are the
    // ones that measured points have.
    EXPECT_EQ(at[0].Attr.Color, 0xFF0000);
    EXPECT_EQ(at[0].Attr.DrawWidth, 3);
    EXPECT_EQ(at[0].Attr.Name, QStringLiteral("ΘΕΣΗ"));
}

// The first number after the direction point chooses the result: 0 adds points to the block, -1
// places copies of the selection. The last number, when -1, turns the copies with the path.
TEST(GeometryMeasureEntity, AddingPointsAndPlacingCopies)
{
    const cGeometry g;
    GeoBlock set;
    set.Lines = {g.MakeLine(0, 0, 10, 0)};
    set.PolyLines = {MeasureEntityCorner()};
    GeoPoint base;
    GeoEntityList none;
    const GeoEntityRef line{QStringLiteral("Line"), 0};
    // Spacing 5 and count 3 give x = 0, 5 and 10, the start included.
    g.MeasureEntity(set, line, g.MakePoint(0, 0), 5, 3, g.MakePoint(10, 0), 0, base, none, 0);
    ASSERT_EQ(set.Points.size(), 3u);
    EXPECT_EQ(set.Points[2].X, 10);
    // New points go behind those already there, so indexes 3 and 4 hold x = 1 and 1 + 2 = 3.
    g.MeasureEntity(set, line, g.MakePoint(1, 0), 2, 2, g.MakePoint(10, 0), 0, base, none, 0);
    ASSERT_EQ(set.Points.size(), 5u);
    EXPECT_EQ(set.Points[3].X, 1);
    EXPECT_EQ(set.Points[4].X, 3);
    // Other kinds make nothing.
    for (const char* kind : {"Point", "Text", "Face", "Insert", "BLANK", "Line "})
        g.MeasureEntity(set, {QString::fromLatin1(kind), 0}, g.MakePoint(0, 0), 1, 3, g.MakePoint(1, 0), 0, base,
                        none, 0);
    // An index past the last line adds nothing either, so the block still has its five points.
    g.MeasureEntity(set, {QStringLiteral("Line"), 4}, g.MakePoint(0, 0), 1, 3, g.MakePoint(1, 0), 0, base, none, 0);
    EXPECT_EQ(set.Points.size(), 5u);

    // Copies along the line: the start is the base point, so N - 1 copies.
    GeoBlock copies;
    copies.Lines = {g.MakeLine(0, 0, 10, 0), g.MakeLine(0, 0, 0, 1)};
    GeoEntityList sel{{QStringLiteral("Line"), 1}};
    base = g.MakePoint(0, 0);
    g.MeasureEntity(copies, line, g.MakePoint(0, 0), 2.5f, 4, g.MakePoint(10, 0), -1, base, sel, 0);
    ASSERT_EQ(copies.Lines.size(), 5u);
    for (size_t i = 2; i < 5; ++i) {
        // The copies begin at index 2, behind the two lines, so index 2 stands at 2.5, index 3 at
        // 5 and index 4 at 7.5.
        EXPECT_NEAR(copies.Lines[i].P1.X, 2.5 * (i - 1), 1e-5) << i;
        EXPECT_NEAR(copies.Lines[i].P2.Y, 1, 1e-5) << i;
    }
    // Selection and base point are changed by the call: they end on the newest copy, index 4, and
    // on the last row point.
    EXPECT_EQ(sel[0].Index, 4);
    EXPECT_NEAR(base.X, 7.5, 1e-5);

    // Along the polyline with turning: the copy after the corner is turned by 90.
    GeoBlock turned;
    turned.PolyLines = {MeasureEntityCorner()};
    turned.Lines = {g.MakeLine(0, 0, 1, 0)};
    GeoEntityList tsel{{QStringLiteral("Line"), 0}};
    // The base point still stands at 7.5 from the copies above. It must be back at the start of
    // the row, or the first row point would no longer coincide with it.
    base = g.MakePoint(0, 0);
    g.MeasureEntity(turned, {QStringLiteral("PolyLine"), 0}, g.MakePoint(0, 0), 4, 5, g.MakePoint(5, 0), -1, base,
                    tsel, -1);
    // The row is (0, 0), (4, 0), (8, 0), (10, 2), (10, 6). The first is the base point, so four
    // copies join the original line.
    ASSERT_EQ(turned.Lines.size(), 5u);
    const GeoLine& beforeCorner = turned.Lines[2]; // at (8, 0), not turned
    EXPECT_NEAR(beforeCorner.P2.X - beforeCorner.P1.X, 1, 1e-5);
    const GeoLine& afterCorner = turned.Lines[3]; // at (10, 2), turned by 90
    EXPECT_NEAR(afterCorner.P1.X, 10, 1e-5);
    EXPECT_NEAR(afterCorner.P1.Y, 2, 1e-5);
    EXPECT_NEAR(afterCorner.P2.X, 10, 1e-5);
    EXPECT_NEAR(afterCorner.P2.Y, 3, 1e-5);
    const GeoLine& last = turned.Lines[4]; // at (10, 6), the turned copy moved on
    // The path's direction does not change between the last two points, so the line still points
    // straight up. A second turn by 90 would make this difference 0.
    EXPECT_NEAR(last.P2.Y - last.P1.Y, 1, 1e-5);
    EXPECT_NEAR(last.P1.Y, 6, 1e-5);
}
