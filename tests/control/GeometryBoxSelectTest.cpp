// Box selection: the box's corners in any order, the order of the entries,
// one case per kind, inserts placed and nested, a block inserting itself,
// and a long list.
#include "control/common/LibGen.h"
#include "control/geometry/cGeometry.h"

#include "GeometryTestRecords.h"

#include <gtest/gtest.h>

namespace {

using BoxSelectEntries = std::vector<std::pair<QString, int16_t>>;

// Reduces the entries to pairs of kind and index that can be compared with a literal list. The
// order is kept, because the tests check it too.
BoxSelectEntries BoxSelectList(const GeoEntityList& list)
{
    BoxSelectEntries out;
    for (const GeoEntityRef& r : list)
        out.emplace_back(r.Kind, r.Index);
    return out;
}

// Builds an insert with one scale for both axes. The block is referred to by its name, and the
// angle is in degrees.
GeoInsert BoxSelectInsert(const char* block, float x, float y, float angle, float scale = 1)
{
    GeoInsert i;
    i.BlockName = QString::fromLatin1(block);
    i.Position.X = x;
    i.Position.Y = y;
    i.Angle = angle;
    i.ScaleX = i.ScaleY = scale;
    return i;
}

// Records the message boxes shown while it lives.
struct BoxSelectMessages {
    std::vector<std::string> shown;
    BoxSelectMessages()
    {
        // The handler is shared by the whole program and keeps a pointer to this object. The
        // object must therefore stay in place, neither copied nor moved, for as long as the
        // handler is set.
        LibGen::SetMessageHandler([this](const std::string& m, const std::string&, int32_t) { shown.push_back(m); });
    }
    // Without this reset, a message in a later test would write into a destroyed object.
    ~BoxSelectMessages() { LibGen::SetMessageHandler(nullptr); }
};

// Whether the one entity of the set is listed by the box.
bool BoxSelectTouches(const GeoBlock& set, float x1, float y1, float x2, float y2)
{
    const cGeometry g;
    // The box cannot be const, because SelectInBox puts its corners in order in place.
    GeoLine box = g.MakeLine(x1, y1, x2, y2);
    GeoEntityList result;
    // The set is wrapped as a drawing with one block, and 0 is the index of the block to search.
    g.SelectInBox(box, GeoDrawing{set}, 0, result);
    return !result.empty();
}

} // namespace

TEST(GeometryBoxSelect, CornerOrderAndEntryOrder)
{
    BoxSelectMessages messages;
    const cGeometry g;
    GeoBlock set;
    // No points at all: the kind is skipped and the lines still listed.
    set.Lines = {g.MakeLine(1, 1, 2, 2), g.MakeLine(50, 50, 60, 60), g.MakeLine(-5, 5, 15, 5)};
    set.Arcs = {GeoTestArc(5, 5, 1, 0, 360)};
    set.Ellipses = {g.MakeEllipse(5, 5, 2, 1, 30)};
    set.Splines = {{GeoTestPoints({{1, 1}, {2, 3}, {3, 1}}), {}}};
    set.PolyLines = {{GeoTestPoints({{-20, -20}, {-10, -20}}), {}}, {GeoTestPoints({{1, 9}, {9, 9}}), {}}};
    // The base line of the text starts at (2, 2), inside the box, which is enough to list it.
    GeoText t;
    t.Position = g.MakePoint(2, 2);
    t.WidthFactor = 3;
    set.Texts = {t};
    GeoFace f;
    f.V1 = g.MakePoint(4, 4);
    f.V2 = g.MakePoint(6, 4);
    f.V3 = g.MakePoint(5, 6);
    set.Faces = {f};
    const GeoDrawing drawing{set};
    const BoxSelectEntries want = {{"Line", 0},     {"Line", 2},     {"Arc", 0},  {"Ellipse", 0}, {"Spline", 0},
                                   {"PolyLine", 1}, {"Text", 0},     {"Face", 0}};
    for (const auto& [a, b] : std::vector<std::pair<GeoPoint, GeoPoint>>{
             {g.MakePoint(0, 0), g.MakePoint(10, 10)},
             {g.MakePoint(10, 10), g.MakePoint(0, 0)},
             {g.MakePoint(0, 10), g.MakePoint(10, 0)},
             {g.MakePoint(10, 0), g.MakePoint(0, 10)}}) {
        GeoLine box;
        box.P1 = a;
        box.P2 = b;
        // The list starts with a stale entry, which must be gone afterwards: the call replaces the
        // list and does not add to it.
        GeoEntityList result{{QStringLiteral("Point"), 9}};
        g.SelectInBox(box, drawing, 0, result);
        EXPECT_EQ(BoxSelectList(result), want) << a.X << "," << a.Y;
        // Whatever corners were given, the caller's box comes back with the smallest x and y in P1
        // and the largest in P2. For example, (0, 10) and (10, 0) become (0, 0) and (10, 10).
        EXPECT_EQ(box.P1.X, 0);
        EXPECT_EQ(box.P1.Y, 0);
        EXPECT_EQ(box.P2.X, 10);
        EXPECT_EQ(box.P2.Y, 10);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST(GeometryBoxSelect, EachKindsTest)
{
    const cGeometry g;
    struct Row {
        const char* what;
        // Puts the one entity under test into an empty block. The four numbers after it are the
        // box, and listed is the expected answer.
        std::function<void(GeoBlock&)> build;
        float x1, y1, x2, y2;
        bool listed;
    };
    // Curves count by their line, not by their area, so a circle or ellipse round the whole box is
    // not listed. An example for an arc's end point: centre (20, 5), radius 15 and 175 degrees
    // give about (5.06, 6.31), inside the box, while its start at 150 degrees is at y = 12.5,
    // outside. With radius 5 the same end is at x = 15.02 and the arc is missed.
    const Row rows[] = {
        {"a point on the box's edge", [&](GeoBlock& s) { s.Points = GeoTestPoints({{10, 5}}); }, 0, 0, 10, 10, true},
        {"a point outside", [&](GeoBlock& s) { s.Points = GeoTestPoints({{10.01f, 5}}); }, 0, 0, 10, 10, false},
        {"a line crossing without an end inside", [&](GeoBlock& s) { s.Lines = {g.MakeLine(-5, -5, 15, 15)}; }, 0, 0,
         10, 10, true},
        {"a line passing by", [&](GeoBlock& s) { s.Lines = {g.MakeLine(-5, 11, 15, 11)}; }, 0, 0, 10, 10, false},
        {"a small circle about the box's centre (a)", [](GeoBlock& s) { s.Arcs = {GeoTestArc(5, 5, 1, 0, 360)}; }, 0,
         0, 10, 10, true},
        {"a circle higher than the box, its 0 degree point inside (b)",
         [](GeoBlock& s) { s.Arcs = {GeoTestArc(5, 1.5f, 2, 0, 360)}; }, 0, 0, 10, 3, true},
        {"a circle round the whole box", [](GeoBlock& s) { s.Arcs = {GeoTestArc(5, 1.5f, 100, 0, 360)}; }, 0, 0, 10,
         3, false},
        {"an arc with only its end point in the box (b)",
         [](GeoBlock& s) { s.Arcs = {GeoTestArc(20, 5, 15, 150, 175)}; }, 0, 0, 10, 10, true},
        {"an arc outside the box", [](GeoBlock& s) { s.Arcs = {GeoTestArc(20, 5, 5, 150, 175)}; }, 0, 0, 10, 10,
         false},
        // A box wider than the circle about its centre touches the whole
        // circle, not every arc of it.
        {"an arc about a point of a large box, lying outside it",
         [](GeoBlock& s) { s.Arcs = {GeoTestArc(1, 1, 4, 180, 270)}; }, 0, 0, 10, 10, false},
        {"a quarter arc about the box's centre (b)", [](GeoBlock& s) { s.Arcs = {GeoTestArc(5, 5, 1, 0, 90)}; }, 0, 0,
         10, 10, true},
        {"an elliptic arc about a point of the box, lying outside it",
         [](GeoBlock& s) { s.Ellipses = {GeoTestEllipse54(100, 130, 32)}; }, -0.5f, -0.5f, 12, 12, false},
        {"an ellipse inside a box 12 x 12 (a)", [](GeoBlock& s) { s.Ellipses = {GeoTestEllipse54(0, 360, 32)}; }, -6,
         -6, 6, 6, true},
        {"an ellipse round a box 6 x 6", [](GeoBlock& s) { s.Ellipses = {GeoTestEllipse54(0, 360, 32)}; }, -3, -3, 3,
         3, false},
        {"an ellipse round a flat box its points at 45 to 315 degrees are level with",
         [](GeoBlock& s) {
             const cGeometry g;
             // The box lies wholly within the curve. For its corner (3.5, 0.4), before the turn by
             // 2, (3.5 / 3.8)^2 + (0.4 / 2.6)^2 is about 0.87, less than 1.
             s.Ellipses = {g.MakeEllipse(0, 0, 3.8f, 2.6f, 2)};
         },
         -3, -0.4f, 3.5f, 0.4f, false},
        {"an ellipse crossing the box's edge (c)", [](GeoBlock& s) { s.Ellipses = {GeoTestEllipse54(0, 360, 32)}; },
         -1, 3, 1, 10, true},
        {"a spline with one curve point inside",
         [](GeoBlock& s) { s.Splines = {{GeoTestPoints({{-10, 0}, {5, 5}, {20, 0}}), {}}}; }, 4, 4, 6, 6, true},
        {"a spline passing by",
         [](GeoBlock& s) { s.Splines = {{GeoTestPoints({{-10, 0}, {5, 2}, {20, 0}}), {}}}; }, 4, 4, 6, 6, false},
        {"a one-vertex polyline inside", [](GeoBlock& s) { s.PolyLines = {{GeoTestPoints({{5, 5}}), {}}}; }, 0, 0, 10,
         10, false},
        {"a polyline by its second segment",
         [](GeoBlock& s) { s.PolyLines = {{GeoTestPoints({{-20, -20}, {-20, 5}, {20, 5}}), {}}}; }, 0, 0, 10, 10,
         true},
        {"a text whose base line reaches the box",
         [&](GeoBlock& s) {
             GeoText t;
             t.Position = g.MakePoint(5, -5);
             t.Angle = 90;
             // The width factor acts as the length of the base line. From (5, -5) straight up, 6
             // units end at (5, 1), inside the box.
             t.WidthFactor = 6;
             s.Texts = {t};
         },
         0, 0, 10, 10, true},
        {"a text whose base line falls short",
         [&](GeoBlock& s) {
             GeoText t;
             t.Position = g.MakePoint(5, -5);
             t.Angle = 90;
             // Four units end at (5, -1), just below the box. The height of 20 set next must not
             // make up for the missing piece.
             t.WidthFactor = 4;
             t.Height = 20;
             s.Texts = {t};
         },
         0, 0, 10, 10, false},
        {"a face by its third edge",
         [&](GeoBlock& s) {
             GeoFace f;
             // The edge from V1 to V2 stays at x = -5, outside the box. V3 is inside, so the face
             // is found by the edges that meet there.
             f.V1 = g.MakePoint(-5, 12);
             f.V2 = g.MakePoint(-5, 20);
             f.V3 = g.MakePoint(5, 5);
             s.Faces = {f};
         },
         0, 0, 10, 10, true},
    };
    for (const Row& r : rows) {
        // Each row gets a fresh block, so nothing from an earlier row can cause a hit.
        GeoBlock set;
        r.build(set);
        EXPECT_EQ(BoxSelectTouches(set, r.x1, r.y1, r.x2, r.y2), r.listed) << r.what;
    }
}

TEST(GeometryBoxSelect, InsertsThroughTheirBlocks)
{
    BoxSelectMessages messages;
    const cGeometry g;
    // Block 0 is the one searched first. The others come into play only through inserts that name
    // them.
    GeoDrawing drawing(4);
    drawing[0].Name = QStringLiteral("ENTITIES");
    drawing[1].Name = QStringLiteral("A");
    drawing[2].Name = QStringLiteral("B");
    drawing[3].Name = QStringLiteral("SELF");
    drawing[1].Inserts = {BoxSelectInsert("B", 0, 100, 0)};
    drawing[2].Lines = {g.MakeLine(0, 0, 1, 0)};
    drawing[3].Points = GeoTestPoints({{0, 0}});
    // A block that inserts itself would be followed without end if the search did not stop at it.
    drawing[3].Inserts = {BoxSelectInsert("SELF", 1, 1, 0)};
    // B's line lies in the box unplaced, but the first insert places it
    // elsewhere; A places B 100 up, so an insert of A turned 90 at
    // (102, 2) brings B's line into the box two levels down; SELF counts by
    // its point.
    drawing[0].Inserts = {BoxSelectInsert("B", 50, 50, 0), BoxSelectInsert("A", 102, 2, 90),
                          BoxSelectInsert("SELF", 5, 5, 0), BoxSelectInsert("SELF", 50, 50, 0),
                          BoxSelectInsert("B", 0, 0, 0, 2)};
    GeoLine box = g.MakeLine(-1, -1, 10, 10);
    GeoEntityList result;
    g.SelectInBox(box, drawing, 0, result);
    // Insert 1 traced: B's line from (0, 0) to (1, 0) is moved up to y = 100 by A, turned by 90
    // degrees to x = -100, and moved by (102, 2) to run from (2, 2) to (2, 3). Insert 4 doubles
    // the line to (0, 0) to (2, 0), also inside. Inserts 0 and 3 land near (50, 50) and are left
    // out.
    EXPECT_EQ(BoxSelectList(result), (BoxSelectEntries{{"Insert", 1}, {"Insert", 2}, {"Insert", 4}}));
    // Searched on its own, the block inserting itself lists its point, not
    // its insert.
    g.SelectInBox(box, drawing, 3, result);
    EXPECT_EQ(BoxSelectList(result), (BoxSelectEntries{{"Point", 0}}));
    // Meeting the self-insert must not bring up a message box either.
    EXPECT_TRUE(messages.shown.empty());
}

TEST(GeometryBoxSelect, EveryHitIsListed)
{
    const cGeometry g;
    GeoBlock set;
    for (int i = 0; i < 20000; ++i) {
        // The coordinates run from 0 to 9.9 and repeat every 100 entities, so all points and lines
        // are in the box. Entities at the same place must each get their own entry.
        const float v = float(i % 100) / 10;
        set.Points.push_back(g.MakePoint(v, v));
        set.Lines.push_back(g.MakeLine(v, 0, v, 1));
    }
    GeoLine box = g.MakeLine(0, 0, 10, 10);
    GeoEntityList result;
    g.SelectInBox(box, GeoDrawing{set}, 0, result);
    // There are 20000 entries of each kind. Each index still fits in 16 bits, but the list as a
    // whole is longer than 32767, so its length must not be counted in 16 bits.
    ASSERT_EQ(result.size(), 40000u);
    EXPECT_EQ(result[19999].Kind, QStringLiteral("Point"));
    EXPECT_EQ(result[19999].Index, 19999);
    EXPECT_EQ(result[39999].Kind, QStringLiteral("Line"));
    EXPECT_EQ(result[39999].Index, 19999);
}

// An entry names its entity by a 16-bit index: an entity past index 32767
// cannot be named and is not listed; its index wrapped round named
// another entity (point 65541 listed as point 5), which a delete of the
// selection would then have removed.
TEST(GeometryBoxSelect, AnEntityPastTheLastIndexIsNotListed)
{
    const cGeometry g;
    GeoBlock set;
    // 70000 goes past both 32767, where a 16-bit index turns negative, and 65536, where it starts
    // again at 0.
    set.Points.assign(70000, g.MakePoint(1, 1));
    set.Lines = {g.MakeLine(0, 0, 2, 2)};
    GeoLine box = g.MakeLine(0, 0, 10, 10);
    GeoEntityList result;
    g.SelectInBox(box, GeoDrawing{set}, 0, result);
    // Points 0 to 32767 make 32768 entries, and the line adds one. Running out of indexes for
    // points must not end the search of the kinds that follow.
    ASSERT_EQ(result.size(), 32769u);
    for (size_t i = 0; i < 32768; ++i) {
        ASSERT_EQ(result[i].Kind, QStringLiteral("Point"));
        ASSERT_EQ(result[i].Index, static_cast<int16_t>(i));
    }
    EXPECT_EQ(result[32768].Kind, QStringLiteral("Line"));
    EXPECT_EQ(result[32768].Index, 0);
}
