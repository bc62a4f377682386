// The geometry model's entity lists and record operations: listing,
// merging, appending and removing, the record builders, the insert
// transforms and an arc as an ellipse.
#include "control/geometry/cGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

GeoPoint ListsPoint(float x, float y)
{
    GeoPoint p;
    p.X = x;
    p.Y = y;
    return p;
}

// Turns the references into plain pairs, so that one EXPECT_EQ can check the kinds, the indexes,
// the order and the number of entries of a whole list.
std::vector<std::pair<QString, int16_t>> ListsEntries(const GeoEntityList& list)
{
    std::vector<std::pair<QString, int16_t>> out;
    for (const GeoEntityRef& r : list)
        out.emplace_back(r.Kind, r.Index);
    return out;
}

// Five upright lines at x = 0 to 4. Each line's x equals its index before any removal, which lets
// the removal test tell which line went.
GeoBlock ListsFiveLines()
{
    const cGeometry g;
    GeoBlock set;
    for (int i = 0; i < 5; ++i)
        set.Lines.push_back(g.MakeLine(float(i), 0, float(i), 1));
    return set;
}

std::vector<float> ListsLineXs(const GeoBlock& set)
{
    std::vector<float> out;
    for (const GeoLine& l : set.Lines)
        out.push_back(l.P1.X);
    return out;
}

} // namespace

// The expected lists pin the order of the kinds as well as the indexes, which start again at 0 for
// each kind.
TEST(GeometryLists, ListEntitiesRunsAcrossKindsAndLeavesFacesOut)
{
    const cGeometry g;
    GeoBlock set;
    set.Points = {ListsPoint(0, 0), ListsPoint(1, 1)};
    set.Arcs.resize(1);
    set.Faces.resize(1);
    // The stale entry must vanish: ListEntities replaces what the list holds instead of adding to
    // it.
    GeoEntityList list = {{"Line", 9}};
    g.ListEntities(set, list);
    using E = std::vector<std::pair<QString, int16_t>>;
    EXPECT_EQ(ListsEntries(list), (E{{"Point", 0}, {"Point", 1}, {"Arc", 0}}));
    // The block starts again empty, but the list keeps its three entries from the first call, so
    // the second call has to drop them too.
    set = GeoBlock{};
    set.Lines.resize(1);
    set.Ellipses.resize(1);
    set.Splines.resize(1);
    set.PolyLines.resize(1);
    set.Texts.resize(1);
    set.Inserts.resize(2);
    g.ListEntities(set, list);
    EXPECT_EQ(ListsEntries(list), (E{{"Line", 0},
                                     {"Ellipse", 0},
                                     {"Spline", 0},
                                     {"PolyLine", 0},
                                     {"Text", 0},
                                     {"Insert", 0},
                                     {"Insert", 1}}));
}

// An entry's index is a 16-bit number: the records past index 32767 of a
// kind are not listed, rather than listed under an index wrapped round to
// another record (point 65541 as point 5).
TEST(GeometryLists, ListEntitiesNamesNoRecordPastTheLastIndex)
{
    const cGeometry g;
    GeoBlock set;
    set.Points.assign(70000, g.MakePoint(1, 1));
    set.Lines = {g.MakeLine(0, 0, 2, 2)};
    GeoEntityList list;
    g.ListEntities(set, list);
    // Of the 70000 points only indexes 0 to 32767 are listed, which is 32768 entries; the one line
    // makes 32769.
    ASSERT_EQ(list.size(), 32769u);
    for (size_t i = 0; i < 32768; ++i) {
        ASSERT_EQ(list[i].Kind, QStringLiteral("Point"));
        ASSERT_EQ(list[i].Index, static_cast<int16_t>(i));
    }
    // Cutting the points short must not end the listing: the next kind follows directly, with its
    // own index 0.
    EXPECT_EQ(list[32768].Kind, QStringLiteral("Line"));
    EXPECT_EQ(list[32768].Index, 0);
}

// A merge adds one entry to the target for each source entry. One that the target already holds
// goes in as "BLANK" with its index kept, so the added part stays as long as the source.
TEST(GeometryLists, MergingAListWithItselfBlanksTheAppendedHalf)
{
    const cGeometry g;
    GeoEntityList list = {{"Point", 0}, {"Line", 0}, {"Line", 1}};
    // Source and target are the same list, so the merge must not go on to read the entries it
    // adds: three entries become six and no more.
    g.MergeEntityLists(list, list);
    using E = std::vector<std::pair<QString, int16_t>>;
    EXPECT_EQ(ListsEntries(list),
              (E{{"Point", 0}, {"Line", 0}, {"Line", 1}, {"BLANK", 0}, {"BLANK", 0}, {"BLANK", 1}}));
    GeoEntityList target = {{"Arc", 2}};
    // Kind and index must both match for a blank. Arc 2 is in the target and becomes BLANK 2,
    // while Text 2 shares only the index and keeps its kind.
    g.MergeEntityLists({{"Arc", 3}, {"Arc", 2}, {"Text", 2}}, target);
    EXPECT_EQ(ListsEntries(target), (E{{"Arc", 2}, {"Arc", 3}, {"BLANK", 2}, {"Text", 2}}));
}

TEST(GeometryLists, AppendingCopiesTheSourceBehindTheTarget)
{
    const cGeometry g;
    std::vector<GeoLine> target;
    g.AppendLines({}, target);
    EXPECT_TRUE(target.empty());
    const std::vector<GeoLine> three = {g.MakeLine(0, 0, 1, 0), g.MakeLine(1, 0, 2, 0), g.MakeLine(2, 0, 3, 0)};
    g.AppendLines(three, target);
    ASSERT_EQ(target.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(target[i].P1.X, float(i));
    g.AppendLines({}, target);
    EXPECT_EQ(target.size(), 3u);
    // Growing the target can move its storage while the same vector is being read as the source.
    // Element 5 must still be a copy of element 2, whose x is 2.
    g.AppendLines(target, target); // onto itself: doubled
    ASSERT_EQ(target.size(), 6u);
    EXPECT_EQ(target[5].P1.X, 2);
    std::vector<GeoFace> faces(1);
    g.AppendFaces(std::vector<GeoFace>(2), faces);
    EXPECT_EQ(faces.size(), 3u);
    GeoDrawing sets(3);
    // The sets themselves go, not just their contents: a drawing of three blocks ends with none.
    g.ClearEntitySets(sets);
    EXPECT_TRUE(sets.empty());
}

TEST(GeometryLists, RemovingAnEntityKeepsTheOrderOfTheOthers)
{
    const cGeometry g;
    using X = std::vector<float>;
    // An index past the end removes the last line (9 takes away the line at x = 4), while a
    // negative index removes nothing. The kind must match exactly, so "line" does nothing, and
    // "Face" removes nothing although index 1 exists.
    const struct {
        const char* kind;
        int16_t index;
        X left;
    } cases[] = {{"Line", 2, X{0, 1, 3, 4}}, {"Line", 0, X{1, 2, 3, 4}}, {"Line", 4, X{0, 1, 2, 3}},
                 {"Line", 9, X{0, 1, 2, 3}}, {"Line", -1, X{0, 1, 2, 3, 4}}, {"Face", 1, X{0, 1, 2, 3, 4}},
                 {"BLANK", 1, X{0, 1, 2, 3, 4}}, {"line", 1, X{0, 1, 2, 3, 4}}};
    for (const auto& c : cases) {
        // Each case needs a fresh block, since the expected x values assume that all five lines
        // are still there.
        GeoBlock set = ListsFiveLines();
        set.Faces.resize(3);
        g.RemoveEntity(set, QString::fromLatin1(c.kind), c.index);
        EXPECT_EQ(ListsLineXs(set), c.left) << c.kind << " " << c.index;
        EXPECT_EQ(set.Faces.size(), 3u);
    }
    GeoBlock one;
    one.Lines.resize(1);
    g.RemoveEntity(one, "Line", 0);
    EXPECT_TRUE(one.Lines.empty());
    g.RemoveEntity(one, "Line", 0); // nothing left: nothing happens
    EXPECT_TRUE(one.Lines.empty());

    GeoEntityList list = {{"Point", 0}, {"Point", 1}, {"Line", 0}, {"Arc", 0}, {"Text", 0}};
    g.RemoveEntityRef(list, 2);
    using E = std::vector<std::pair<QString, int16_t>>;
    EXPECT_EQ(ListsEntries(list), (E{{"Point", 0}, {"Point", 1}, {"Arc", 0}, {"Text", 0}}));
    // The list of references follows the same rule as the records: 9 is past the end, so the last
    // entry, Text 0, goes, and the negative index below changes nothing.
    g.RemoveEntityRef(list, 9);
    EXPECT_EQ(ListsEntries(list), (E{{"Point", 0}, {"Point", 1}, {"Arc", 0}}));
    g.RemoveEntityRef(list, -3);
    EXPECT_EQ(list.size(), 3u);
}

TEST(GeometryLists, BuildersCopyThePointsAndZeroTheRest)
{
    const cGeometry g;
    const GeoPoint p = g.MakePoint(1.5f, -2);
    EXPECT_EQ(p.X, 1.5f);
    EXPECT_EQ(p.Y, -2);
    EXPECT_EQ(p.Attr.Color, 0);
    GeoPoint a = ListsPoint(1, 2), b = ListsPoint(3, 4);
    // Each point gets a different mark, so the checks can tell that the ends keep their own
    // attributes while the line's own record stays blank.
    a.Attr.Color = 7;
    b.Attr.Name = "W";
    const GeoLine L = g.LineFromPoints(a, b);
    EXPECT_EQ(L.P1.Attr.Color, 7);
    EXPECT_EQ(L.P2.Attr.Name, "W");
    EXPECT_EQ(L.P2.X, 3);
    EXPECT_EQ(L.Attr.Color, 0);
    EXPECT_TRUE(L.Attr.Name.isEmpty());
}

TEST(GeometryLists, InsertsMoveTurnAndScale)
{
    const cGeometry g;
    GeoInsert ins;
    ins.BlockName = "DOOR";
    ins.Position = ListsPoint(1, 1);
    ins.ScaleX = ins.ScaleY = 1;
    // Scaling works from the origin: the position (1, 1) goes to (2, 2), and the scale factors are
    // multiplied as well.
    const GeoInsert scaled = g.ScaleInsert(ins, 2, 2);
    EXPECT_EQ(scaled.ScaleX, 2);
    EXPECT_EQ(scaled.ScaleY, 2);
    EXPECT_EQ(scaled.Position.X, 2);
    EXPECT_EQ(scaled.Position.Y, 2);
    EXPECT_EQ(scaled.BlockName, "DOOR");
    const GeoInsert moved = g.MoveInsert(ins, 2, -3);
    EXPECT_EQ(moved.Position.X, 3);
    EXPECT_EQ(moved.Position.Y, -2);
    ins.Position = ListsPoint(1, 0);
    ins.Angle = 10;
    // The position turns about the given point, (1, 0) to (0, 1), and the insert's own angle grows
    // by the same amount, 10 + 90 = 100.
    const GeoInsert turned = g.RotateInsert(ins, ListsPoint(0, 0), 90);
    EXPECT_NEAR(turned.Position.X, 0, 1e-6);
    EXPECT_NEAR(turned.Position.Y, 1, 1e-6);
    EXPECT_EQ(turned.Angle, 100);
    EXPECT_EQ(ins.Angle, 10); // a copy is changed
}

TEST(GeometryLists, AnArcBecomesAnEllipseOnItsCentre)
{
    const cGeometry g;
    GeoArc circle;
    circle.Center = ListsPoint(1, 1);
    circle.Center.Attr.Color = 5;
    circle.Radius = 2;
    circle.StartAngle = 0;
    circle.EndAngle = 360;
    circle.Attr.Name = "WALLS";
    // Both foci fall on the centre and take its attributes. The point on the curve lies one radius
    // to the right, at 1 + 2 = 3, with blank attributes. A full circle keeps its angles 0 and 360.
    const GeoEllipse E = g.ArcToEllipse(circle);
    EXPECT_EQ(E.StartAngle, 0);
    EXPECT_EQ(E.EndAngle, 360);
    EXPECT_EQ(E.Focus1.X, 1);
    EXPECT_EQ(E.Focus2.Y, 1);
    EXPECT_EQ(E.Focus1.Attr.Color, 5);
    EXPECT_EQ(E.OnCurve.X, 3);
    EXPECT_EQ(E.OnCurve.Y, 1);
    EXPECT_EQ(E.OnCurve.Attr.Color, 0);
    EXPECT_EQ(E.Segments, 32);
    EXPECT_EQ(E.Attr.Name, "WALLS");
    GeoArc arc = circle;
    arc.EndAngle = 90;
    // a circle's eccentric angles count from its equal foci's direction, 270
    const GeoEllipse A = g.ArcToEllipse(arc);
    // Counted from 270, the start 0 becomes 0 - 270 + 360 = 90 and the end 90 becomes 180.
    EXPECT_NEAR(A.StartAngle, 90, 1e-4);
    EXPECT_NEAR(A.EndAngle, 180, 1e-4);
}
