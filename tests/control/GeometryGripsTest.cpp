// An entity's end points and grips kind by kind, every point marked for
// display; the nearest point of a list, a polyline's length, the array and
// sign queries.
#include "control/geometry/cGeometry.h"

#include "GeometryTestRecords.h"

#include <gtest/gtest.h>

namespace {

// Every kind at index 0 (and a full circle and a closed polyline at 1),
// their points carrying attributes the marking must overwrite.
GeoBlock GripsBlock()
{
    const cGeometry g;
    GeoBlock set;
    // Colour 7, style 2 and width 9 all differ from the marking that GripsExpect demands, so
    // attributes copied through unchanged would fail.
    GeoPoint p = g.MakePoint(1, 2);
    p.Attr.Color = 7;
    p.Attr.DrawStyle = 2;
    p.Attr.DrawWidth = 9;
    set.Points.push_back(p);
    GeoLine l = g.MakeLine(0, 0, 4, 5);
    l.P1.Attr = p.Attr;
    set.Lines.push_back(l);
    set.Arcs.push_back(GeoTestArc(0, 0, 2, 0, 90));
    set.Arcs.push_back(GeoTestArc(0, 0, 2, 0, 360));
    GeoEllipse e = GeoTestEllipse54(0, 90, 32);
    // (0, 4) lies on the same ellipse: its distances to the foci (-3, 0) and (3, 0) are 5 each, 10
    // together, as for (5, 0). Only the grip on the curve moves.
    e.OnCurve.X = 0;
    e.OnCurve.Y = 4;
    set.Ellipses.push_back(e);
    set.Splines.push_back({GeoTestPoints({{0, 0}, {1, 3}, {4, 1}, {6, 6}}), {}});
    set.PolyLines.push_back({GeoTestPoints({{0, 0}, {3, 0}, {3, 3}}), {}});
    set.PolyLines.push_back({GeoTestPoints({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), {}});
    GeoText t;
    t.Position = g.MakePoint(7, 8);
    t.Position.Attr.DrawStyle = 3;
    set.Texts.push_back(t);
    GeoInsert ins;
    ins.Position = g.MakePoint(9, 10);
    set.Inserts.push_back(ins);
    GeoFace f;
    // The corners are filled in so that the empty answer expected for a face comes from its kind
    // and not from an empty record.
    f.V2.X = 1;
    f.V3.Y = 1;
    set.Faces.push_back(f);
    return set;
}

using GripsXY = std::vector<std::pair<double, double>>;

// Checks position and display marking of each point. The size is asserted first, as the loop
// indexes both lists.
void GripsExpect(const std::vector<GeoPoint>& got, const GripsXY& want, const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].first, 1e-6) << what << " point " << i;
        EXPECT_NEAR(got[i].Y, want[i].second, 1e-6) << what << " point " << i;
        EXPECT_EQ(got[i].Attr.Color, 0xFFFF00) << what << " point " << i;
        EXPECT_EQ(got[i].Attr.DrawStyle, 0) << what << " point " << i;
        EXPECT_EQ(got[i].Attr.DrawWidth, 3) << what << " point " << i;
    }
}

} // namespace

TEST(GeometryGrips, EndPointsAndGripsByKind)
{
    struct Row {
        const char* kind;
        int16_t index;
        GripsXY ends, grips;
    };
    // Arc grips are the centre and then both ends; ellipse grips are the foci, the point on the
    // curve and both ends. A closed curve reports its meeting point twice. An index outside the
    // array or an unknown kind gives empty lists and no error.
    const Row rows[] = {
        {"Point", 0, {{1, 2}}, {{1, 2}}},
        {"Line", 0, {{0, 0}, {4, 5}}, {{0, 0}, {4, 5}}},
        {"Arc", 0, {{2, 0}, {0, 2}}, {{0, 0}, {2, 0}, {0, 2}}},
        {"Arc", 1, {{2, 0}, {2, 0}}, {{0, 0}, {2, 0}, {2, 0}}},
        {"Ellipse", 0, {{5, 0}, {0, 4}}, {{-3, 0}, {3, 0}, {0, 4}, {5, 0}, {0, 4}}},
        {"Spline", 0, {{0, 0}, {6, 6}}, {{0, 0}, {1, 3}, {4, 1}, {6, 6}}},
        {"PolyLine", 0, {{0, 0}, {3, 3}}, {{0, 0}, {3, 0}, {3, 3}}},
        {"PolyLine", 1, {{0, 0}, {0, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
        {"Text", 0, {{7, 8}}, {{7, 8}}},
        {"Insert", 0, {{9, 10}}, {{9, 10}}},
        {"Face", 0, {}, {}},
        {"BLANK", 0, {}, {}},
        {"Line", 4, {}, {}},
        {"Point", -1, {}, {}},
    };
    const cGeometry g;
    const GeoBlock set = GripsBlock();
    for (const Row& r : rows) {
        const GeoEntityRef ref{QString::fromLatin1(r.kind), r.index};
        const std::string what = std::string(r.kind) + " " + std::to_string(r.index);
        GripsExpect(g.EntityEndPoints(set, ref), r.ends, what + " ends");
        GripsExpect(g.EntityGrips(set, ref), r.grips, what + " grips");
    }
}

TEST(GeometryGrips, NearestPointKeepsTheLowerIndexOnATie)
{
    const cGeometry g;
    const GeoPoint origin = g.MakePoint(0, 0);
    // The distances are 2, 1 and 1: indices 1 and 2 tie, and the first of them wins. In the next
    // case the tie is between 0 and 2; an empty list answers -1.
    EXPECT_EQ(g.NearestPointIndex(origin, GeoTestPoints({{2, 0}, {0, 1}, {-1, 0}})), 1);
    EXPECT_EQ(g.NearestPointIndex(origin, GeoTestPoints({{1, 0}, {0, 2}, {0, -1}})), 0);
    EXPECT_EQ(g.NearestPointIndex(origin, GeoTestPoints({{3, 0}, {0, 2}, {0, -1}})), 2);
    EXPECT_EQ(g.NearestPointIndex(origin, {}), -1);
}

TEST(GeometryGrips, PolyLineLengthArraysAndSigns)
{
    const cGeometry g;
    // The parts are 5 from (0, 0) to (3, 4) and 4 from there to (3, 0). The way back to the start
    // is not added.
    EXPECT_FLOAT_EQ(g.PolyLineLength({GeoTestPoints({{0, 0}, {3, 4}, {3, 0}}), {}}), 9.0f);
    EXPECT_EQ(g.PolyLineLength({GeoTestPoints({{5, 5}}), {}}), 0.0f);
    EXPECT_EQ(g.PolyLineLength({}), 0.0f);
    EXPECT_FALSE(g.HasElements(std::vector<GeoLine>{}));
    EXPECT_TRUE(g.HasElements(std::vector<GeoLine>(1)));
    // -0.0 must count as zero, and 1e-300 as positive: narrowed to float it would become 0, so the
    // value has to stay a double.
    const std::pair<double, int16_t> signs[] = {{-2.5, -1}, {0, 0}, {7, 1}, {-0.0, 0}, {1e-300, 1}};
    for (const auto& [value, sign] : signs)
        EXPECT_EQ(g.SignOf(value), sign) << value;
}
