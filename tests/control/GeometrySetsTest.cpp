// Operations on sets and entity lists: deleting, lengths, attributes,
// copies, joins, insert placement and expansion (nested and self-nesting
// blocks), and the extents of blocks and lists.
#include "control/geometry/cGeometry.h"

#include "GeometryTestRecords.h"

#include <gtest/gtest.h>

namespace {

void SetsTestAt(const GeoPoint& p, double x, double y, const std::string& what, double tolerance = 1e-5)
{
    EXPECT_NEAR(p.X, x, tolerance) << what;
    EXPECT_NEAR(p.Y, y, tolerance) << what;
}

// P1 holds the smallest x and y and P2 the largest, except for the extents of nothing, where the
// two are the other way round. The wider default tolerance than in SetsTestAt leaves room for
// large coordinates kept as floats.
void SetsTestBox(const GeoLine& box, double x1, double y1, double x2, double y2, const std::string& what,
                 double tolerance = 1e-4)
{
    SetsTestAt(box.P1, x1, y1, what + " P1", tolerance);
    SetsTestAt(box.P2, x2, y2, what + " P2", tolerance);
}

// Fills each field with a value other than its default, so an attribute dropped on the way shows
// up. The colour is a parameter to let a test tell two sources apart.
GeoLayer SetsTestAttr(int32_t colour)
{
    GeoLayer a;
    a.Mark = 4;
    a.Name = QStringLiteral("ΚΑΛΩΔΙΑ");
    a.Color = colour;
    a.DrawWidth = 2;
    a.DrawStyle = 3;
    a.DrawMode = 13;
    a.FontName = QStringLiteral("Arial");
    a.Frozen = -1;
    a.Locked = -1;
    a.Off = -1;
    return a;
}

// The scales default to 1, which leaves sizes alone. Attr stays at its defaults unless a test sets
// it.
GeoInsert SetsTestInsert(const char* block, float x, float y, float angle, float sx = 1, float sy = 1)
{
    GeoInsert i;
    i.BlockName = QString::fromLatin1(block);
    i.Position.X = x;
    i.Position.Y = y;
    i.Angle = angle;
    i.ScaleX = sx;
    i.ScaleY = sy;
    return i;
}

GeoBlock SetsTestBlock(const char* name)
{
    GeoBlock b;
    b.Name = QString::fromLatin1(name);
    return b;
}

} // namespace

TEST(GeometrySets, DeletingLengthsAttributesAndCopies)
{
    const cGeometry g;
    GeoBlock set;
    // Line i stands at x = i, so after a deletion P1.X tells which of the original lines are left.
    for (int i = 0; i < 7; ++i)
        set.Lines.push_back(g.MakeLine(float(i), 0, float(i), 1));
    // The indexes are out of order and refer to the set as it was before the call. Taking out 2, 5
    // and 3 one after the other without allowing for the shift would remove the wrong lines; the
    // right rest is 0, 1, 4 and 6. Index 70 and the face in an empty array must change nothing.
    g.DeleteListedEntities({{QStringLiteral("Line"), 2}, {QStringLiteral("Line"), 5}, {QStringLiteral("Line"), 3},
                            {QStringLiteral("Line"), 70}, {QStringLiteral("Face"), 0}},
                           set);
    ASSERT_EQ(set.Lines.size(), 4u);
    const float kept[] = {0, 1, 4, 6};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(set.Lines[i].P1.X, kept[i]);
    // An entity listed twice goes once: its second entry does not name the
    // record that moved into its place.
    g.DeleteListedEntities({{QStringLiteral("Line"), 1}, {QStringLiteral("Line"), 1}, {QStringLiteral("Line"), 2},
                            {QStringLiteral("Line"), 1}},
                           set);
    ASSERT_EQ(set.Lines.size(), 2u);
    EXPECT_EQ(set.Lines[0].P1.X, 0);
    EXPECT_EQ(set.Lines[1].P1.X, 6);

    GeoBlock measured;
    measured.Lines = {g.MakeLine(0, 0, 3, 0)};
    measured.Arcs = {GeoTestArc(5, 5, 1, 0, 180)};
    measured.PolyLines = {{GeoTestPoints({{0, 0}, {2, 0}, {2, 2}}), {}}};
    measured.Points = GeoTestPoints({{100, 100}});
    measured.Texts.resize(1);
    // The line gives 3, the polyline 2 + 2 = 4 and the half circle of radius 1 gives pi. The point
    // and the text have no length and add nothing.
    EXPECT_NEAR(g.TotalLength(measured), 7 + cGeometry::kPi, 1e-4);
    EXPECT_EQ(g.TotalLength(GeoBlock()), 0);

    GeoBlock all;
    all.Points = GeoTestPoints({{1, 1}});
    all.Lines = {g.MakeLine(0, 0, 1, 1)};
    all.Arcs = {GeoTestArc(0, 0, 1, 0, 90)};
    all.Ellipses = {GeoTestEllipse54(0, 90, 32)};
    all.Splines = {{GeoTestPoints({{0, 0}, {1, 1}}), {}}};
    all.PolyLines = {{GeoTestPoints({{0, 0}, {1, 1}}), {}}};
    all.Texts.resize(1);
    all.Inserts.resize(1);
    all.Faces.resize(1);
    GeoEntityList everything;
    // Every array filled above has a record at index 0, so one entry per kind reaches all nine.
    for (const char* kind : {"Point", "Line", "Arc", "Ellipse", "Spline", "PolyLine", "Text", "Insert", "Face"})
        everything.push_back({QString::fromLatin1(kind), 0});
    const GeoLayer attr = SetsTestAttr(0x102030);
    g.SetListAttributes(everything, all, attr);
    // Attributes are read back through a list of one entry, so that the answer must come from that
    // kind and cannot be covered by another.
    for (const GeoEntityRef& ref : everything) {
        const GeoLayer got = g.GetListAttributes({ref}, all);
        EXPECT_EQ(got.Mark, attr.Mark) << ref.Kind.toStdString();
        EXPECT_EQ(got.Name, attr.Name) << ref.Kind.toStdString();
        EXPECT_EQ(got.Color, attr.Color) << ref.Kind.toStdString();
        EXPECT_EQ(got.DrawWidth, attr.DrawWidth) << ref.Kind.toStdString();
        EXPECT_EQ(got.DrawStyle, attr.DrawStyle) << ref.Kind.toStdString();
        EXPECT_EQ(got.DrawMode, attr.DrawMode) << ref.Kind.toStdString();
        EXPECT_EQ(got.FontName, attr.FontName) << ref.Kind.toStdString();
        EXPECT_TRUE(got.Frozen == -1 && got.Locked == -1 && got.Off == -1) << ref.Kind.toStdString();
    }
    // The line now differs from the point, and the answer 5 shows that the first entry of a list
    // decides. An empty list and an unknown kind below give default attributes.
    all.Lines[0].Attr.Color = 5;
    EXPECT_EQ(g.GetListAttributes({{QStringLiteral("Line"), 0}, {QStringLiteral("Point"), 0}}, all).Color, 5);
    EXPECT_EQ(g.GetListAttributes({}, all).Color, 0);
    EXPECT_EQ(g.GetListAttributes({{QStringLiteral("BLANK"), 0}}, all).Name, QString());

    GeoBlock target;
    // Copies are appended one kind at a time into an empty set, so the target must end up equal to
    // the source, field by field, including the colour 5 set above.
    for (const GeoEntityRef& ref : everything)
        g.CopyEntity(all, ref, target);
    GeoBlock expected = all;
    // CopyEntity leaves faces out, so the expected set loses them before the comparison.
    expected.Faces.clear();
    EXPECT_EQ(GeoTestBlockFields(target), GeoTestBlockFields(expected));
    // Source and target are the same array here. Appending may move its storage, so the record
    // being copied must survive that growth with its attributes intact.
    g.CopyEntity(all, {QStringLiteral("Line"), 0}, all); // into the same set
    ASSERT_EQ(all.Lines.size(), 2u);
    EXPECT_EQ(all.Lines[1].Attr.Color, 5);

    // The normal starts at the middle of the line, (1, 0), and runs for the given length to the
    // left of the direction from P1 to P2, so it ends at (1, 3).
    const GeoLine normal = g.NormalAtMiddle(g.MakeLine(0, 0, 2, 0), 3);
    SetsTestAt(normal.P1, 1, 0, "normal P1");
    SetsTestAt(normal.P2, 1, 3, "normal P2");
}

TEST(GeometrySets, JoiningTwoEntitiesIntoAPolyline)
{
    const cGeometry g;
    // A is the line from (0, 0) to (1, 0) in all rows; b is the second entity and want holds the
    // vertices of the joined polyline.
    struct Row {
        GeoLine b;
        std::vector<std::pair<double, double>> want;
    };
    // Of B only a point repeating the last one is left out: one sharing
    // just its X or its Y with it is a corner or a straight continuation.
    const Row rows[] = {
        {g.MakeLine(1, 0, 1, 5), {{0, 0}, {1, 0}, {1, 5}}},
        {g.MakeLine(1, 0, 2, 0), {{0, 0}, {1, 0}, {2, 0}}},
        {g.MakeLine(2, 1, 3, 2), {{0, 0}, {1, 0}, {2, 1}, {3, 2}}},
        {g.MakeLine(1, 0, 1, 0), {{0, 0}, {1, 0}}},
    };
    for (const Row& r : rows) {
        // Each row runs with A before B in the array and after it. Both sources are deleted, and
        // whichever goes first shifts the other, so a wrong order of removal would take the third
        // line between them instead.
        for (const bool aFirst : {true, false}) {
            GeoBlock set;
            GeoLine a = g.MakeLine(0, 0, 1, 0);
            a.Attr = SetsTestAttr(0xAA);
            const GeoLine third = g.MakeLine(7, 7, 8, 8);
            set.Lines = aFirst ? std::vector<GeoLine>{a, third, r.b} : std::vector<GeoLine>{r.b, third, a};
            const int16_t ia = aFirst ? 0 : 2, ib = aFirst ? 2 : 0;
            // The order of the arguments decides, not the order in the array: A's points lead and
            // A's attributes, colour 0xAA, go to the polyline, also when B has the lower index.
            g.JoinToPolyLine(set, {QStringLiteral("Line"), ia}, {QStringLiteral("Line"), ib});
            const std::string what = std::to_string(r.want.size()) + (aFirst ? " A first" : " B first");
            ASSERT_EQ(set.Lines.size(), 1u) << what;
            SetsTestAt(set.Lines[0].P1, 7, 7, what + " third line");
            ASSERT_EQ(set.PolyLines.size(), 1u) << what;
            const auto& v = set.PolyLines[0].Points;
            ASSERT_EQ(v.size(), r.want.size()) << what;
            for (size_t i = 0; i < v.size(); ++i)
                SetsTestAt(v[i], r.want[i].first, r.want[i].second, what);
            EXPECT_EQ(set.PolyLines[0].Attr.Color, 0xAA) << what;
        }
    }
    // An entity joined with itself goes once; an arc joins through its outline.
    GeoBlock self;
    // Both references name index 0. Deleting it twice would also remove the second line, which
    // slides into that place after the first deletion.
    self.Lines = {g.MakeLine(0, 0, 1, 2), g.MakeLine(5, 5, 6, 6)};
    g.JoinToPolyLine(self, {QStringLiteral("Line"), 0}, {QStringLiteral("Line"), 0});
    ASSERT_EQ(self.Lines.size(), 1u);
    SetsTestAt(self.Lines[0].P1, 5, 5, "the other line");
    GeoBlock arcLine;
    const GeoArc arc = GeoTestArc(0, 0, 1, 0, 90);
    arcLine.Arcs = {arc};
    // The arc ends at (0, 1) and the line starts at (-1, 2). They do not touch, so both line
    // points are kept and the result has the outline's vertices plus two.
    arcLine.Lines = {g.MakeLine(-1, 2, -2, 3)};
    g.JoinToPolyLine(arcLine, {QStringLiteral("Arc"), 0}, {QStringLiteral("Line"), 0});
    EXPECT_TRUE(arcLine.Arcs.empty());
    EXPECT_TRUE(arcLine.Lines.empty());
    const GeoPolyLine outline = g.ArcToPolyLine(arc);
    ASSERT_EQ(arcLine.PolyLines.size(), 1u);
    ASSERT_EQ(arcLine.PolyLines[0].Points.size(), outline.Points.size() + 2);
    for (size_t i = 0; i < outline.Points.size(); ++i)
        SetsTestAt(arcLine.PolyLines[0].Points[i], outline.Points[i].X, outline.Points[i].Y, "arc outline");
    SetsTestAt(arcLine.PolyLines[0].Points.back(), -2, 3, "line end");
}

TEST(GeometrySets, PlacingAnInsert)
{
    const cGeometry g;
    GeoDrawing drawing{SetsTestBlock("MODEL"), SetsTestBlock("LAMP")};
    GeoBlock& lamp = drawing[1];
    lamp.Arcs = {GeoTestArc(1, 0, 1, 0, 90)};
    GeoLine l = g.MakeLine(0, 0, 1, 0);
    l.Attr.Color = 0x00FFFF;
    l.Attr.DrawWidth = 4;
    l.Attr.DrawStyle = 1;
    l.Attr.Name = QStringLiteral("OWN");
    lamp.Lines = {l};
    lamp.Faces.resize(1);
    // No block in the drawing is called OTHER. The nested insert must still be placed, since only
    // its own position, scale and attributes are worked on.
    lamp.Inserts = {SetsTestInsert("OTHER", 1, 0, 10)};

    // Scaling turns the arc into a polyline even with equal factors. It starts at centre 1 plus
    // radius 1, so x = 2, which doubles to 4.
    GeoInsert scaled = SetsTestInsert("LAMP", 0, 0, 0, 2, 2);
    scaled.Attr = SetsTestAttr(0x111111);
    GeoDrawing placed = g.PlaceInsert(drawing, scaled);
    ASSERT_EQ(placed.size(), 2u);
    // The placed geometry is in block 0 of the result, named after the inserted block, whatever
    // index the definition has in the source drawing.
    EXPECT_EQ(placed[0].Name, QStringLiteral("LAMP"));
    EXPECT_TRUE(placed[1].Lines.empty());
    EXPECT_TRUE(placed[0].Arcs.empty());
    ASSERT_EQ(placed[0].PolyLines.size(), 1u);
    SetsTestAt(placed[0].PolyLines[0].Points.front(), 4, 0, "scaled arc start");
    ASSERT_EQ(placed[0].Lines.size(), 1u);
    SetsTestAt(placed[0].Lines[0].P2, 2, 0, "scaled line");
    EXPECT_TRUE(placed[0].Faces.empty());
    // The insert's Attr, the entity's own pen.
    const GeoLayer& a = placed[0].Lines[0].Attr;
    // Name, font and mark come from the insert. Colour, width and style stay the line's own: 4 and
    // 1 here, where the insert's would be 2 and 3.
    EXPECT_EQ(a.Name, QStringLiteral("ΚΑΛΩΔΙΑ"));
    EXPECT_EQ(a.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(a.Mark, 4);
    EXPECT_EQ(a.Color, 0x00FFFF);
    EXPECT_EQ(a.DrawWidth, 4);
    EXPECT_EQ(a.DrawStyle, 1);
    // A nested insert is placed, not expanded, and takes the insert's Attr whole.
    ASSERT_EQ(placed[0].Inserts.size(), 1u);
    // The nested position (1, 0) is scaled to (2, 0) and the nested scale becomes 1 * 2. Its angle
    // stays 10 because the outer insert is not turned.
    SetsTestAt(placed[0].Inserts[0].Position, 2, 0, "nested insert");
    EXPECT_EQ(placed[0].Inserts[0].ScaleX, 2);
    EXPECT_EQ(placed[0].Inserts[0].Angle, 10);
    EXPECT_EQ(placed[0].Inserts[0].Attr.Color, 0x111111);

    // With the zero scales taken as 1 the arc stays an arc. Its centre (1, 0) turns to (0, 1) and
    // moves by 5 to (5, 1), and both of its angles grow by 90. The insert cannot be const, because
    // its scales are written back.
    GeoInsert turned = SetsTestInsert("LAMP", 5, 0, 90, 0, 0);
    placed = g.PlaceInsert(drawing, turned);
    EXPECT_EQ(turned.ScaleX, 1); // zero scales are taken as 1 and written back
    EXPECT_EQ(turned.ScaleY, 1);
    ASSERT_EQ(placed[0].Arcs.size(), 1u);
    SetsTestAt(placed[0].Arcs[0].Center, 5, 1, "turned arc centre");
    EXPECT_NEAR(placed[0].Arcs[0].StartAngle, 90, 1e-4);
    EXPECT_NEAR(placed[0].Arcs[0].EndAngle, 180, 1e-4);
    SetsTestAt(placed[0].Lines[0].P2, 5, 1, "turned line");

    // A name that no block has gives an empty block carrying that name, so a caller can use block
    // 0 without checking first.
    GeoInsert unknown = SetsTestInsert("NONE", 0, 0, 0);
    placed = g.PlaceInsert(drawing, unknown);
    EXPECT_EQ(GeoTestBlockFields(placed[0]), GeoTestBlockFields(SetsTestBlock("NONE")));
}

TEST(GeometrySets, NestedAndSelfNestingInserts)
{
    const cGeometry g;
    GeoDrawing drawing{SetsTestBlock("MODEL"), SetsTestBlock("A"), SetsTestBlock("B")};
    // B's line runs from (1, 0) to (2, 0) inside A. Turning A by 90 degrees makes that (0, 1) to
    // (0, 2), and A's position adds 10 to x. Applying the outer placement before the inner one
    // would give other points.
    drawing[1].Inserts = {SetsTestInsert("B", 1, 0, 0)};
    drawing[2].Lines = {g.MakeLine(0, 0, 1, 0)};
    // A copy taken before the calls is what later proves that collecting and exploding leave the
    // definitions of A and B unchanged.
    const GeoDrawing before = drawing;
    GeoBlock target;
    g.CollectInsertGeometry(drawing, SetsTestInsert("A", 10, 0, 90), target);
    ASSERT_EQ(target.Lines.size(), 1u);
    SetsTestAt(target.Lines[0].P1, 10, 1, "B's line P1");
    SetsTestAt(target.Lines[0].P2, 10, 2, "B's line P2");
    EXPECT_EQ(GeoTestDrawingFields(drawing), GeoTestDrawingFields(before));

    // Exploding the model's insert adds the placed geometry to the model;
    // the definitions stay.
    drawing[0].Inserts = {SetsTestInsert("A", 10, 0, 90)};
    drawing[0].Lines = {g.MakeLine(-1, -1, -2, -2)};
    // The first insert of block 0 is replaced by its geometry. The new line goes behind the one
    // already there, so it is found at index 1.
    g.ExplodeInsertInPlace(drawing, 0, 0);
    EXPECT_TRUE(drawing[0].Inserts.empty());
    ASSERT_EQ(drawing[0].Lines.size(), 2u);
    SetsTestAt(drawing[0].Lines[1].P2, 10, 2, "exploded in place");
    for (size_t b = 1; b < 3; ++b)
        EXPECT_EQ(GeoTestBlockFields(drawing[b]), GeoTestBlockFields(before[b]));

    // A inserting itself, and A inserting B inserting A: each level's own
    // geometry once.
    GeoDrawing self{SetsTestBlock("MODEL"), SetsTestBlock("A")};
    self[1].Lines = {g.MakeLine(0, 0, 1, 0)};
    self[1].Inserts = {SetsTestInsert("A", 5, 0, 0)};
    GeoBlock once;
    // A holds an insert of itself, so following it blindly would never end. The line appears once,
    // without a second one shifted by 5.
    g.CollectInsertGeometry(self, SetsTestInsert("A", 0, 0, 0), once);
    EXPECT_EQ(once.Lines.size(), 1u);
    GeoDrawing cycle{SetsTestBlock("MODEL"), SetsTestBlock("A"), SetsTestBlock("B")};
    cycle[1].Lines = {g.MakeLine(0, 0, 1, 0)};
    cycle[1].Inserts = {SetsTestInsert("B", 0, 10, 0)};
    cycle[2].Points = GeoTestPoints({{3, 3}});
    // B's point gets B's offset in A, (3, 3) + (0, 10) = (3, 13). Going on from B would lead back
    // to A, which is already being expanded, so A's line is not added again.
    cycle[2].Inserts = {SetsTestInsert("A", 0, 10, 0)};
    GeoBlock levels;
    g.CollectInsertGeometry(cycle, SetsTestInsert("A", 0, 0, 0), levels);
    ASSERT_EQ(levels.Lines.size(), 1u);
    ASSERT_EQ(levels.Points.size(), 1u);
    SetsTestAt(levels.Points[0], 3, 13, "B's point");
    // BlockExtents takes a block's own geometry and leaves its inserts aside: A ends at x = 1.
    // BlockListExtents follows the inserts and therefore reaches B's point at (3, 13).
    EXPECT_EQ(g.BlockExtents(cycle, 1).P2.X, 1);
    cycle[0].Inserts = {SetsTestInsert("A", 0, 0, 0)};
    SetsTestBox(g.BlockListExtents(cycle, 0), 0, 0, 3, 13, "the model");
}

TEST(GeometrySets, ExtentsOfBlocksAndLists)
{
    const cGeometry g;
    GeoDrawing drawing{SetsTestBlock("MODEL"), SetsTestBlock("FAR"), SetsTestBlock("EMPTY"),
                       SetsTestBlock("CIRCLE")};
    // All corners lie beyond 32000, the value an empty box starts from, so the minimum must not
    // get stuck there. The point at -90000 and the text at (-5, -5) do not count for BlockExtents
    // and would widen the box if they did.
    drawing[1].Lines = {g.MakeLine(40000, 50000, 41000, 50500)};
    drawing[1].Points = GeoTestPoints({{-90000, 0}});
    drawing[1].Texts.resize(1);
    drawing[1].Texts[0].Position = g.MakePoint(-5, -5);
    drawing[3].Arcs = {GeoTestArc(0, 0, 1, 0, 360)};
    SetsTestBox(g.BlockExtents(drawing, 1), 40000, 50000, 41000, 50500, "far block");
    // Nothing to measure gives an inverted box, with P1 greater than P2. A caller has to tell this
    // from a real extent before using its width or height.
    SetsTestBox(g.BlockExtents(drawing, 2), 32000, 32000, -32000, -32000, "empty block");
    SetsTestBox(g.BlockExtents(drawing, 3), -1, -1, 1, 1, "circle", 3e-3);
    SetsTestBox(g.ListExtents({}, drawing, 0), 32000, 32000, -32000, -32000, "empty list");

    // One listed line among others; the drawing stays as it was.
    drawing[0].Lines = {g.MakeLine(0, 0, 100, 100), g.MakeLine(2, 3, 4, -5), g.MakeLine(-50, 0, 0, 0)};
    drawing[0].Inserts = {SetsTestInsert("FAR", -40000, -50000, 0), SetsTestInsert("CIRCLE", 10, 10, 0, 2, 2)};
    const GeoDrawing before = drawing;
    SetsTestBox(g.ListExtents({{QStringLiteral("Line"), 1}}, drawing, 0), 2, -5, 4, 3, "one line");
    EXPECT_EQ(GeoTestDrawingFields(drawing), GeoTestDrawingFields(before));
    // A listed insert measures its placed geometry.
    SetsTestBox(g.ListExtents({{QStringLiteral("Insert"), 1}}, drawing, 0), 8, 8, 12, 12, "placed circle", 1e-2);
    // Here the far point does count: (-90000, 0) moves to (-130000, -50000), and the line's far
    // end (41000, 50500) to (1000, 500). The text would land at y = -50005, so the lower edge of
    // -50000 shows that it stays out.
    SetsTestBox(g.ListExtents({{QStringLiteral("Insert"), 0}}, drawing, 0), -130000, -50000, 1000, 500, "placed far block");

    // A block other than the model measures its inserts too.
    drawing.push_back(SetsTestBlock("HOLDER"));
    // HOLDER sits at index 4 and UNIT at 5. UNIT's line placed at (5, 5) reaches (6, 6), and
    // together with HOLDER's own line from 0 to 1 the box runs from 0 to 6.
    GeoDrawing withHolder = drawing;
    withHolder[4].Lines = {g.MakeLine(0, 0, 1, 1)};
    withHolder[4].Inserts = {SetsTestInsert("UNIT", 5, 5, 0)};
    withHolder.push_back(SetsTestBlock("UNIT"));
    withHolder[5].Lines = {g.MakeLine(0, 0, 1, 1)};
    SetsTestBox(g.BlockListExtents(withHolder, 4), 0, 0, 6, 6, "holder with its insert");
}
