// Moving, turning and scaling a selection in place and with copies: the
// entries follow the copies, bad entries are passed over or stop the walk,
// arcs and ellipses scale as polylines of their outlines.
#include "control/geometry/cGeometry.h"

#include "GeometryTestRecords.h"

#include <gtest/gtest.h>

namespace {

GeoEntityList SelectionList(std::initializer_list<std::pair<const char*, int16_t>> entries)
{
    GeoEntityList out;
    for (const auto& [kind, index] : entries)
        out.push_back({QString::fromLatin1(kind), index});
    return out;
}

// Flattens the list into pairs, whose built-in comparison checks kind, index and order of the
// entries in a single EXPECT_EQ.
std::vector<std::pair<QString, int16_t>> SelectionEntries(const GeoEntityList& list)
{
    std::vector<std::pair<QString, int16_t>> out;
    for (const GeoEntityRef& r : list)
        out.emplace_back(r.Kind, r.Index);
    return out;
}

// The tolerance is absolute, which suits the small coordinates used here. The label tells apart
// the many calls within one test.
void SelectionExpectAt(const GeoPoint& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.X, x, 1e-5) << what;
    EXPECT_NEAR(p.Y, y, 1e-5) << what;
}

// Two lines and three points.
GeoBlock SelectionSmallSet()
{
    const cGeometry g;
    GeoBlock set;
    set.Lines = {g.MakeLine(0, 0, 1, 0), g.MakeLine(0, 1, 1, 1)};
    set.Points = GeoTestPoints({{0, 0}, {5, 5}, {9, 9}});
    return set;
}

} // namespace

TEST(GeometrySelection, MovingWithCopyAddsCopiesThatTheEntriesThenName)
{
    const cGeometry g;
    GeoBlock set = SelectionSmallSet();
    // No array answers to Circle or BLANK. Both must be stepped over with their entries unchanged,
    // and the Point entry behind them must still be handled.
    GeoEntityList sel = SelectionList({{"Line", 0}, {"Circle", 0}, {"BLANK", 0}, {"Point", 1}});
    // The last argument asks for copies when it is not zero; -1 does so here and 1 does so in the
    // rotation test. Copies go to the end of their array, so with two lines and three points the
    // new indexes are 2 and 3.
    g.MoveSelection(set, sel, 1, 2, -1);
    ASSERT_EQ(set.Lines.size(), 3u);
    ASSERT_EQ(set.Points.size(), 4u);
    EXPECT_EQ(SelectionEntries(sel),
              SelectionEntries(SelectionList({{"Line", 2}, {"Circle", 0}, {"BLANK", 0}, {"Point", 3}})));
    SelectionExpectAt(set.Lines[0].P1, 0, 0, "source line");
    SelectionExpectAt(set.Points[1], 5, 5, "source point");
    SelectionExpectAt(set.Lines[2].P1, 1, 2, "copied line P1");
    SelectionExpectAt(set.Lines[2].P2, 2, 2, "copied line P2");
    SelectionExpectAt(set.Points[3], 6, 7, "copied point");

    // With 0 nothing is added and the records named by the entries move themselves. These are now
    // the copies, so (1, 2) goes to (2, 2) and (6, 7) to (7, 7) while the sources stay. Repeated
    // calls thus keep dragging the same copies.
    g.MoveSelection(set, sel, 1, 0, 0);
    ASSERT_EQ(set.Lines.size(), 3u);
    ASSERT_EQ(set.Points.size(), 4u);
    SelectionExpectAt(set.Lines[0].P1, 0, 0, "source line");
    SelectionExpectAt(set.Points[1], 5, 5, "source point");
    SelectionExpectAt(set.Lines[2].P1, 2, 2, "moved copy");
    SelectionExpectAt(set.Points[3], 7, 7, "moved copy");
}

TEST(GeometrySelection, MoveStopsAtTheFirstEntryOutsideItsArray)
{
    const cGeometry g;
    GeoBlock set = SelectionSmallSet();
    GeoEntityList sel = SelectionList({{"Line", 0}, {"Line", 7}, {"Line", 1}});
    g.MoveSelection(set, sel, 3, 0, 0);
    SelectionExpectAt(set.Lines[0].P1, 3, 0, "line 0 moved");
    SelectionExpectAt(set.Lines[1].P1, 0, 1, "line 1 not moved");
    // A negative index stops the walk as well. It comes first, so even with copying asked for,
    // point 0 is not copied and the array keeps its three points.
    GeoEntityList turned = SelectionList({{"Point", -1}, {"Point", 0}});
    g.RotateSelection(set, turned, 90, g.MakePoint(0, 0), -1);
    EXPECT_EQ(set.Points.size(), 3u);
}

TEST(GeometrySelection, RotatingTurnsEachKindThroughItsMember)
{
    const cGeometry g;
    GeoBlock set;
    GeoText t;
    t.Position = g.MakePoint(1, 0);
    t.Angle = 10;
    t.Text = "ΠΙΝΑΚΑΣ";
    set.Texts.push_back(t);
    GeoInsert ins;
    ins.Position = g.MakePoint(1, 0);
    ins.Angle = 5;
    ins.ScaleX = ins.ScaleY = 1;
    set.Inserts.push_back(ins);
    GeoFace f;
    f.V1 = g.MakePoint(1, 0);
    f.V2 = g.MakePoint(2, 0);
    f.V3 = g.MakePoint(2, 1);
    set.Faces.push_back(f);
    GeoEntityList sel = SelectionList({{"Text", 0}, {"Insert", 0}, {"Face", 0}});
    // A positive angle turns counterclockwise, taking (x, y) to (-y, x) for 90 degrees about the
    // origin: (2, 1) becomes (-1, 2). Texts and inserts also add the turn to their own angle, 10 +
    // 90 = 100 and 5 + 90 = 95, or they would move without turning.
    g.RotateSelection(set, sel, 90, g.MakePoint(0, 0), 0);
    SelectionExpectAt(set.Texts[0].Position, 0, 1, "text");
    EXPECT_FLOAT_EQ(set.Texts[0].Angle, 100);
    EXPECT_EQ(set.Texts[0].Text, t.Text);
    SelectionExpectAt(set.Inserts[0].Position, 0, 1, "insert");
    EXPECT_FLOAT_EQ(set.Inserts[0].Angle, 95);
    SelectionExpectAt(set.Faces[0].V1, 0, 1, "face V1");
    SelectionExpectAt(set.Faces[0].V2, 0, 2, "face V2");
    SelectionExpectAt(set.Faces[0].V3, -1, 2, "face V3");

    // The second turn starts from the records as the first one left them. The source face keeps V1
    // at (0, 1), its copy gets (-1, 0), and all three entries move on to index 1.
    g.RotateSelection(set, sel, 90, g.MakePoint(0, 0), 1);
    ASSERT_EQ(set.Faces.size(), 2u);
    SelectionExpectAt(set.Faces[0].V1, 0, 1, "source face");
    SelectionExpectAt(set.Faces[1].V1, -1, 0, "turned copy");
    EXPECT_EQ(SelectionEntries(sel), SelectionEntries(SelectionList({{"Text", 1}, {"Insert", 1}, {"Face", 1}})));
}

TEST(GeometrySelection, ScalingKeepsTheBasePointInPlace)
{
    const cGeometry g;
    GeoBlock set;
    set.Points = GeoTestPoints({{2, 1}});
    set.Lines = {g.MakeLine(1, 1, 2, 2)};
    GeoEntityList sel = SelectionList({{"Point", 0}, {"Line", 0}});
    // Each coordinate is scaled by its distance from the base point: the point's x is 1 + (2 - 1)
    // * 2 = 3, and its y stays 1 because it lies level with the base.
    g.ScaleSelection(set, sel, 2, 2, g.MakePoint(1, 1), 0);
    SelectionExpectAt(set.Points[0], 3, 1, "point");
    SelectionExpectAt(set.Lines[0].P1, 1, 1, "line P1");
    SelectionExpectAt(set.Lines[0].P2, 3, 3, "line P2");
}

TEST(GeometrySelection, ScaledArcsAndEllipsesBecomePolylines)
{
    const cGeometry g;
    const GeoPoint origin = g.MakePoint(0, 0);
    {
        GeoBlock set;
        set.Arcs = {GeoTestArc(0, 0, 1, 0, 90)};
        GeoEntityList sel = SelectionList({{"Arc", 0}});
        // An arc cannot keep its kind here even though both factors are equal. It leaves Arcs, its
        // outline goes into PolyLines, and the entry must change both kind and index to keep
        // naming it.
        g.ScaleSelection(set, sel, 2, 2, origin, 0);
        EXPECT_TRUE(set.Arcs.empty());
        ASSERT_EQ(set.PolyLines.size(), 1u);
        EXPECT_EQ(SelectionEntries(sel), SelectionEntries(SelectionList({{"PolyLine", 0}})));
        const auto& v = set.PolyLines[0].Points;
        // The quarter circle gives 13 vertices, that is twelve chords. Their order follows the arc
        // from its start angle to its end angle, so the radius 1 doubled puts the first at (2, 0)
        // and the last at (0, 2).
        ASSERT_EQ(v.size(), 13u);
        SelectionExpectAt(v.front(), 2, 0, "first vertex");
        SelectionExpectAt(v.back(), 0, 2, "last vertex");
    }
    {
        // With copy: the arc's outline stays unscaled, the scaled copy is added
        // behind an existing polyline, which stays as it was.
        GeoBlock set;
        set.PolyLines = {{GeoTestPoints({{7, 7}, {8, 8}}), {}}};
        set.Arcs = {GeoTestArc(0, 0, 1, 0, 90)};
        GeoEntityList sel = SelectionList({{"Arc", 0}});
        // Two polylines come from one arc: index 1 takes the place of the source and index 2 is
        // the scaled copy. The entry has to name 2, or the next operation would change the source
        // outline instead of the copy.
        g.ScaleSelection(set, sel, 2, 2, origin, -1);
        EXPECT_TRUE(set.Arcs.empty());
        ASSERT_EQ(set.PolyLines.size(), 3u);
        EXPECT_EQ(SelectionEntries(sel), SelectionEntries(SelectionList({{"PolyLine", 2}})));
        SelectionExpectAt(set.PolyLines[0].Points[0], 7, 7, "existing polyline");
        SelectionExpectAt(set.PolyLines[1].Points.front(), 1, 0, "unscaled outline");
        SelectionExpectAt(set.PolyLines[1].Points.back(), 0, 1, "unscaled outline");
        SelectionExpectAt(set.PolyLines[2].Points.front(), 2, 0, "scaled copy");
        SelectionExpectAt(set.PolyLines[2].Points.back(), 0, 2, "scaled copy");
    }
    {
        // Removing the first arc lowers the second entry, so each becomes the
        // outline of its own arc.
        GeoBlock set;
        set.Arcs = {GeoTestArc(0, 0, 1, 0, 90), GeoTestArc(0, 0, 3, 0, 90)};
        // Once arc 0 is gone, the second arc sits at index 0. An entry still saying 1 would lie
        // outside the array and end the walk. The radii differ so that the first vertices, 1 * 2 =
        // 2 and 3 * 2 = 6, tell which arc each polyline came from.
        GeoEntityList sel = SelectionList({{"Arc", 0}, {"Arc", 1}});
        g.ScaleSelection(set, sel, 2, 2, origin, 0);
        EXPECT_TRUE(set.Arcs.empty());
        ASSERT_EQ(set.PolyLines.size(), 2u);
        EXPECT_EQ(SelectionEntries(sel), SelectionEntries(SelectionList({{"PolyLine", 0}, {"PolyLine", 1}})));
        SelectionExpectAt(set.PolyLines[0].Points.front(), 2, 0, "first arc");
        SelectionExpectAt(set.PolyLines[1].Points.front(), 6, 0, "second arc");
    }
    {
        GeoBlock set;
        const GeoEllipse E = GeoTestEllipse54(0, 90, 4);
        set.Ellipses = {E};
        GeoEntityList sel = SelectionList({{"Ellipse", 0}});
        // Unequal factors and a base point away from the ellipse's start make a swapped factor or
        // a forgotten base visible in the vertices.
        g.ScaleSelection(set, sel, 2, 3, g.MakePoint(1, 1), 0);
        EXPECT_TRUE(set.Ellipses.empty());
        ASSERT_EQ(set.PolyLines.size(), 1u);
        // The expected vertices come from the untouched E, because the set no longer holds the
        // ellipse. Outlining first and scaling each vertex afterwards must give the same points in
        // the same order, so the counts are compared before the loop indexes both.
        const GeoPolyLine outline = g.EllipseToPolyLine(E);
        ASSERT_EQ(set.PolyLines[0].Points.size(), outline.Points.size());
        for (size_t i = 0; i < outline.Points.size(); ++i)
            SelectionExpectAt(set.PolyLines[0].Points[i], 1 + (outline.Points[i].X - 1) * 2.0,
                              1 + (outline.Points[i].Y - 1) * 3.0, "ellipse outline vertex");
    }
}
