// The walk of an imported drawing's blocks into items, over the in-memory
// CAD library: colours and layers, line styles, the transforms of inserted
// blocks and every kind of entity.
#include "AcadFake.h"
#include "ItemsInstance.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"

#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

// An item the importer handed to the drawing API.
struct AcadItem {
    // The recorder that made the item, such as "point" or "lines"; the tests tell items apart by
    // it, and fields that recorder doesn't fill keep their defaults.
    std::string kind;
    // One entry for each point. Only "lines" fills x2 and y2: there segment k runs from (x[k],
    // y[k]) to (x2[k], y2[k]), while a single "line" has both ends in x and y.
    std::vector<float> x, y, z, x2, y2;
    int16_t colour = 0, style = 0, layer = 0;
    float radius = 0;
    std::string text;
    float scale = 0;
    int16_t transform = 0;
    LibMath::Matrix m;
    int16_t font = 0;
    KeloFill_t fill;
    // The control's switch as it stood during the shape call. It has to be caught there, because
    // it is off again once the import has returned.
    bool extractOff = false;
    // The control's font settings at the moment of the text call, for the same reason: they are
    // changed for one text and put back afterwards.
    KeloBool bold = 0, italic = 0, underline = 0, strike = 0;
    int32_t charset = 0;
};

// Copies a one-based array into a plain vector, so importer index 1 becomes index 0 in the checks.
std::vector<float> AcadValues(const rt::OneBased<float>& a) { return {a.begin(), a.end()}; }

// The importer with the drawing API's item calls recorded.
struct RecordingItemsAcad : cAcad {
    std::vector<AcadItem> items;
    // Neither pointer is owned. While they are null, the shape and text records leave out the
    // control's state.
    cKeloDim* dim = nullptr;
    cKeloProp* prop = nullptr;
    // Makes NavAddText throw after it has recorded its item, to test how the caller cleans up.
    bool textFails = false;

    // Takes the layer from the importer's own currentLayer_, so that must be set before an item is
    // added. The returned reference holds only until the next Add, which may move the vector's
    // storage.
    AcadItem& Add(const std::string& kind, int16_t colour, int16_t style)
    {
        items.push_back({});
        AcadItem& i = items.back();
        i.kind = kind;
        i.colour = colour;
        i.style = style;
        i.layer = currentLayer_;
        return i;
    }
    int32_t NavAddPoint(float x, float y, float z, int16_t colour) override
    {
        AcadItem& i = Add("point", colour, 0);
        i.x = {x};
        i.y = {y};
        i.z = {z};
        return 1;
    }
    // Both ends go into the same vectors, so AcadExpectPoints can check a line like a polyline of
    // two points.
    int32_t NavAddLine(float x1, float y1, float z1, float x2, float y2, float z2, int16_t colour,
                       int16_t style) override
    {
        AcadItem& i = Add("line", colour, style);
        i.x = {x1, x2};
        i.y = {y1, y2};
        i.z = {z1, z2};
        return 1;
    }
    int32_t NavAddCircle(float x, float y, float z, float radius, int16_t colour) override
    {
        AcadItem& i = Add("circle", colour, 0);
        i.x = {x};
        i.y = {y};
        i.z = {z};
        i.radius = radius;
        return 1;
    }
    int32_t NavAddPolyLine(const Floats& x, const Floats& y, const Floats& z, int16_t colour, int16_t style) override
    {
        AcadItem& i = Add("polyline", colour, style);
        i.x = AcadValues(x);
        i.y = AcadValues(y);
        i.z = AcadValues(z);
        return 1;
    }
    int32_t NavAddShape(const Floats& x, const Floats& y, const Floats& z, KeloFill_t& fill, int16_t colour) override
    {
        AcadItem& i = Add("shape", colour, 0);
        i.x = AcadValues(x);
        i.y = AcadValues(y);
        i.z = AcadValues(z);
        // The fill arrives by reference, so it is copied here to keep the values of this very
        // call.
        i.fill = fill;
        i.extractOff = dim && dim->ExtractOff;
        return 1;
    }
    // The two z arrays are dropped; arcs are checked in x and y only.
    int32_t NavAddBlockLines(const Floats& x1, const Floats& y1, const Floats&, const Floats& x2, const Floats& y2,
                             const Floats&, int16_t colour) override
    {
        AcadItem& i = Add("lines", colour, 0);
        i.x = AcadValues(x1);
        i.y = AcadValues(y1);
        i.x2 = AcadValues(x2);
        i.y2 = AcadValues(y2);
        return 1;
    }
    int32_t NavAddText(const std::string& text, float x, float y, float z, float scale, int16_t transform,
                       const LibMath::Matrix& m, int16_t font, int16_t colour) override
    {
        AcadItem& i = Add("text", colour, 0);
        i.text = text;
        i.x = {x};
        i.y = {y};
        i.z = {z};
        i.scale = scale;
        i.transform = transform;
        i.m = m;
        i.font = font;
        // Reads the settings from the control, not from the arguments: the text call carries no
        // bold, italic, underline, strikethrough or charset of its own.
        if (prop) {
            i.bold = prop->FontBold();
            i.italic = prop->FontItalic();
            i.underline = prop->FontUnderline();
            i.strike = prop->FontStrikethrough();
            i.charset = prop->FontCharset();
        }
        // Thrown last, so the item and the settings it saw are already recorded when the caller
        // has to unwind.
        if (textFails)
            throw rt::Error(5);
        return 1;
    }
};

// Builds an entity on layer A unless another layer handle is given. The kind number picks the
// item: 1 gives a line, 2 a point and 3 a circle, for example.
FakeAcadEntity AcadEnt(int16_t kind, int16_t colour = 7, const std::string& layer = "LA",
                       std::vector<AcadPoint> points = {})
{
    FakeAcadEntity f;
    f.e.kind = kind;
    f.e.colour = colour;
    f.e.layerHandle = layer;
    f.points = std::move(points);
    return f;
}

// An insert is kind 14, with its insertion point as its only point. The rotation is in radians,
// and the scales default to 1 so that a test names only what it changes.
FakeAcadEntity AcadInsertOf(const std::string& block, AcadPoint at, double rotation = 0, double xs = 1,
                            double ys = 1, int16_t colour = 7)
{
    FakeAcadEntity f = AcadEnt(14, colour, "LA", {at});
    f.block = block;
    f.rotation = rotation;
    f.xScale = xs;
    f.yScale = ys;
    return f;
}

// A control whose layer slot 0 is taken, and a drawing with the layers A
// (colour 3), WALLS and DOORS, which the import puts into slots 1 to 3.
struct AcadWalkFixture {
    // The order of these members matters. The folder is read from t, so t has to be built first;
    // acad holds pointers into t and, being last, is destroyed before it.
    AcadSeams seams;
    ItemsInstance t;
    std::string folder = t.dir.path().toStdString();
    std::unique_ptr<RecordingItemsAcad> acad;

    AcadWalkFixture()
    {
        seams.Install();
        // The layer table has slots 0 to 255. With only slot 0 named, the drawing's three layers
        // land in 1, 2 and 3, the numbers the tests expect.
        std::vector<std::string> names(256);
        std::vector<int16_t> states(256, 0);
        names[0] = "ZERO";
        t.in.Prop().SetLayers(names, states);
        S().blocks = {{"*Model_Space", 0, 1}};
        // Each row starts with the layer's name, its colour, its handle and its line type handle.
        // Only A has a line type. "Walls" is in mixed case, yet the filter [WALLS] has to find it.
        S().layers = {{"A", 3, "LA", "LTA", 0, 0}, {"Walls", 1, "LW", "", 0, 0}, {"DOORS", 2, "LD", "", 0, 0}};
    }
    FakeAcadState& S() { return *seams.state; }
    // A line style of the drawing by name (0 when missing).
    int16_t Style(const char* name) { return t.in.Prop().LineStyleIndexByName(name); }
    int32_t Model(FakeAcadEntity e) { return S().Add("*Model_Space", std::move(e)); }
    // Imports the model built so far at the origin and returns the recorded items. They belong to
    // acad, so a second Run replaces the importer and leaves the earlier reference dangling.
    std::vector<AcadItem>& Run(const std::string& filter = "", bool noText = false)
    {
        const std::string file = folder + "/plan.dwg";
        // The file holds just this header text, as the entities come from the fake state. The
        // stream is a temporary, so it is flushed and closed before the import opens the file.
        std::ofstream(file, std::ios::binary) << "AC1015";
        acad = std::make_unique<RecordingItemsAcad>();
        acad->dim = &t.in.Dim();
        acad->prop = &t.in.Prop();
        // EXPECT and not ASSERT, because an ASSERT returns without a value and can't be used in a
        // function that returns a reference.
        EXPECT_TRUE(acad->ImportACADFile(file, 0, 0, 0, filter, rt::OneBased<std::string>{""}, noText, false, false,
                                         t.k));
        return acad->items;
    }
};

// Compares x and y within 1e-4 and ignores z. A failed size check leaves only this helper, so the
// calling test carries on.
void AcadExpectPoints(const AcadItem& i, const std::vector<std::pair<float, float>>& points)
{
    ASSERT_EQ(i.x.size(), points.size());
    for (size_t k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(i.x[k], points[k].first, 1e-4) << k;
        EXPECT_NEAR(i.y[k], points[k].second, 1e-4) << k;
    }
}

} // namespace

// Colour 256 means by layer and 0 by block; other numbers are the colour itself, a negative one
// without its sign. Layers are checked by slot: A is 1, WALLS 2 and DOORS 3.
TEST(AcadWalk, ColourAndLayerOfEachEntity)
{
    {
        SCOPED_TRACE("own colour, then by layer on the same layer");
        AcadWalkFixture f;
        f.Model(AcadEnt(2, 5, "LA", {{1, 1, 0}}));
        f.Model(AcadEnt(2, 256, "LA", {{1, 1, 0}}));
        const auto& items = f.Run();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].colour, 5);
        EXPECT_EQ(items[1].colour, 3);
        EXPECT_EQ(items[1].layer, 1);
    }
    {
        SCOPED_TRACE("by block inside an insert and at top level; negative colour");
        AcadWalkFixture f;
        f.S().blocks.push_back({"B", 0, 2});
        // A by-block point drawn through the insert takes the insert's colour 4 and its layer A,
        // although its own handle says DOORS.
        f.S().Add("B", AcadEnt(2, 0, "LD", {{0, 0, 0}}));
        f.Model(AcadEnt(2, 5, "LW", {{0, 0, 0}}));
        f.Model(AcadEnt(2, 0, "LD", {{0, 0, 0}}));
        f.Model(AcadInsertOf("B", {0, 0, 0}, 0, 1, 1, 4));
        // The sign is dropped, so -2 gives colour 2, and the entity keeps its own layer.
        f.Model(AcadEnt(2, -2, "LD", {{0, 0, 0}}));
        const auto& items = f.Run();
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(items[1].colour, 0);
        EXPECT_EQ(items[1].layer, 2); // the layer of the entity before it (WALLS)
        EXPECT_EQ(items[2].colour, 4);
        EXPECT_EQ(items[2].layer, 1); // the insert's layer (A)
        EXPECT_EQ(items[3].colour, 2);
        EXPECT_EQ(items[3].layer, 3);
    }
    // The filter drops the DOORS point, while the empty filter keeps both. WALLS stays in slot 2
    // either way, so filtering doesn't renumber it.
    for (const std::string filter : {"[WALLS]", ""}) {
        SCOPED_TRACE("filter " + filter);
        AcadWalkFixture f;
        f.Model(AcadEnt(2, 256, "LW", {{0, 0, 0}}));
        f.Model(AcadEnt(2, 256, "LD", {{0, 0, 0}}));
        const auto& items = f.Run(filter);
        ASSERT_EQ(items.size(), filter.empty() ? 2u : 1u);
        EXPECT_EQ(items[0].layer, 2);
    }
    {
        SCOPED_TRACE("layer table unreadable");
        AcadWalkFixture f;
        // Without the layer table the filter can't be applied: both entities come through, on
        // layer 0.
        f.S().layersReadable = false;
        f.Model(AcadEnt(2, 256, "LW", {{0, 0, 0}}));
        f.Model(AcadEnt(2, 5, "LD", {{0, 0, 0}}));
        const auto& items = f.Run("[WALLS]");
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].layer, 0);
        EXPECT_EQ(items[1].layer, 0);
    }
}

TEST(AcadWalk, LineStylesByNameByLayerAndCached)
{
    AcadWalkFixture f;
    const int16_t dashed = f.Style("DASHED"), center = f.Style("CENTER");
    // Style 0 stands for a missing name, so both styles must be above 0 or the checks below
    // couldn't tell a hit from a miss.
    ASSERT_GT(dashed, 0);
    ASSERT_GT(center, 0);
    // T1 leads on to the layer's own line type, LTA. "dashed" and " center " show that the lookup
    // ignores case and outer blanks, and NOSUCH falls back to style 0.
    f.S().lineTypes = {{"T1", "ByLayer"}, {"T2", "dashed"}, {"T3", "NOSUCH"}, {"LTA", " center "}};
    auto line = [](const std::string& lineType) {
        FakeAcadEntity e = AcadEnt(1, 5, "LA", {{0, 0, 0}, {1, 0, 0}});
        e.e.lineTypeHandle = lineType;
        return e;
    };
    f.Model(line("T1"));
    f.Model(line("T2"));
    f.Model(line("T3"));
    // The same unknown type again, to show that a failed lookup is cached too.
    f.Model(line("T3"));
    const auto& items = f.Run();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].style, center);
    EXPECT_EQ(items[1].style, dashed);
    EXPECT_EQ(items[2].style, 0);
    EXPECT_EQ(items[3].style, 0);
    // T1, the layer's LTA, T2 and T3 each walked once up to their record.
    EXPECT_EQ(f.S().lineTypeReads, 1 + 4 + 2 + 3);
}

// Entities of the line type "by layer" on layers of different line types,
// one after another: each takes its own layer's line style, not the first
// one's.
TEST(AcadWalk, ByLayerLineStylesFollowEachEntitysLayer)
{
    AcadWalkFixture f;
    const int16_t dashed = f.Style("DASHED"), center = f.Style("CENTER");
    ASSERT_GT(dashed, 0);
    ASSERT_GT(center, 0);
    // Row 2 is DOORS, which the fixture leaves without a line type.
    f.S().layers[2].lineTypeHandle = "LTD";
    f.S().lineTypes = {{"T1", "ByLayer"}, {"LTA", "CENTER"}, {"LTD", "DASHED"}};
    struct Case {
        const char* layer;
        int16_t style;
    };
    // LD twice and LA again later show that the answer holds for repeats and for a return to an
    // earlier layer. LW has no line type, so it gets style 0 and must not inherit the one before
    // it.
    const Case cases[] = {{"LA", center}, {"LD", dashed}, {"LD", dashed}, {"LA", center}, {"LW", 0}, {"LA", center}};
    for (const Case& c : cases) {
        FakeAcadEntity e = AcadEnt(1, 256, c.layer, {{0, 0, 0}, {1, 0, 0}});
        e.e.lineTypeHandle = "T1";
        f.Model(e);
    }
    const auto& items = f.Run();
    ASSERT_EQ(items.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(items[i].style, cases[i].style) << i << " on " << cases[i].layer;
}

// Each case places a small block and compares the points in drawing coordinates: scaled first,
// then rotated, then moved.
TEST(AcadWalk, InsertedBlocksAreTransformed)
{
    struct Row {
        const char* name;
        double rotation, xs, ys;
        std::vector<std::pair<float, float>> expected;
    };
    const double quarter = 1.5707963267948966;
    // The block's line runs from (1, 0) to (2, 0) and is inserted at (10, 0). A quarter turn gives
    // (0, 1) and (0, 2), so (10, 1) and (10, 2). With x scale -1 and y scale 2, x is doubled and
    // not mirrored: 2 + 10 = 12 and 4 + 10 = 14. Scale 0 would collapse the line, so it counts as
    // 1.
    const std::vector<Row> rows = {
        {"rotated 90", quarter, 1, 1, {{10, 1}, {10, 2}}},
        {"x scale -1 takes y scale 2", 0, -1, 2, {{12, 0}, {14, 0}}},
        {"scale 0 becomes 1", 0, 0, 0, {{11, 0}, {12, 0}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        AcadWalkFixture f;
        f.S().blocks.push_back({"B", 0, 2});
        f.S().Add("B", AcadEnt(1, 5, "LA", {{1, 0, 0}, {2, 0, 0}}));
        f.Model(AcadInsertOf("B", {10, 0, 0}, r.rotation, r.xs, r.ys));
        const auto& items = f.Run();
        ASSERT_EQ(items.size(), 1u);
        AcadExpectPoints(items[0], r.expected);
    }
    {
        SCOPED_TRACE("an insert inside an insert, z raised by the elevations");
        AcadWalkFixture f;
        f.S().blocks.push_back({"INNER", 0, 2});
        f.S().blocks.push_back({"OUTER", 0, 3});
        // The elevation is added up without the scale: 1 + 2 + 3 = 6 for both ends, where scaling
        // it by 2 would give 7.
        f.S().Add("INNER", AcadEnt(1, 5, "LA", {{1, 0, 1}, {2, 0, 1}}));
        f.S().Add("OUTER", AcadInsertOf("INNER", {0, 5, 2}, 0, 2, 2));
        f.Model(AcadInsertOf("OUTER", {100, 0, 3}, quarter));
        const auto& items = f.Run();
        ASSERT_EQ(items.size(), 1u);
        // inner: (2, 5), (4, 5); outer rotates by 90 and moves by 100.
        AcadExpectPoints(items[0], {{95, 2}, {95, 4}});
        EXPECT_EQ(items[0].z, (std::vector<float>{6, 6}));
    }
    // The point (1, 1) lies in X, inserted at (3, 4), with an import offset of (10, 20). With
    // model flag 0 all are added: (1 + 3 + 10, 1 + 4 + 20) = (14, 25). With 64 the offset replaces
    // the insertion point: (11, 21).
    for (const uint8_t model : {uint8_t(0), uint8_t(64)}) {
        SCOPED_TRACE(model == 0 ? "flag 65, model space 0: offset added" : "flag 65, model space 64: offset taken");
        AcadWalkFixture f;
        f.S().blocks = {{"*Model_Space", model, 1}, {"X", 65, 2}, {"P", 0, 3}};
        f.S().Point(11, -10, -20, 0); // imported at (0, 0, 0): offset (10, 20)
        f.S().Add("X", AcadEnt(2, 5, "LA", {{1, 1, 0}}));
        f.S().Add("P", AcadInsertOf("X", {3, 4, 0}));
        // Far away and turned on purpose: had the parent's matrix been applied, the result would
        // be nowhere near the expected points.
        f.Model(AcadInsertOf("P", {1000, 0, 0}, quarter));
        const auto& items = f.Run();
        ASSERT_EQ(items.size(), 1u);
        // The parent's matrix is not used: only the block's own placement.
        if (model == 0)
            AcadExpectPoints(items[0], {{14, 25}});
        else
            AcadExpectPoints(items[0], {{11, 21}});
    }
}

// Of six entities only the last becomes an item. Kinds 24, 6 and 19 add nothing, and a coordinate
// of 2e9 in size, on either axis and in just one of a line's ends, drops the whole entity.
TEST(AcadWalk, KindsBecomeTheirItems)
{
    AcadWalkFixture f;
    f.Model(AcadEnt(24));
    f.Model(AcadEnt(6));
    f.Model(AcadEnt(19));
    f.Model(AcadEnt(2, 5, "LA", {{2e9, 0, 0}}));
    f.Model(AcadEnt(1, 5, "LA", {{0, 0, 0}, {0, -2e9, 0}}));
    f.Model(AcadEnt(2, 5, "LA", {{1, 2, 3}}));
    const auto& items = f.Run();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, "point");
    EXPECT_EQ(items[0].z, (std::vector<float>{3}));
}

TEST(AcadWalk, CirclesArcsAndEllipses)
{
    AcadWalkFixture f;
    f.S().blocks.push_back({"C", 0, 2});
    FakeAcadEntity circle = AcadEnt(3, 5, "LA", {{1, 0, 0}});
    circle.radius = 2;
    f.S().Add("C", circle);
    // Scale 3 acts on both centre and radius: the centre moves from x 1 to 3 and the radius grows
    // from 2 to 6.
    f.Model(AcadInsertOf("C", {0, 0, 0}, 0, 3, 3));
    const double deg = 3.14159265358979 / 180;
    // Takes degrees for readability and stores radians, as the entity holds them.
    auto arc = [&](double a1, double a2) {
        FakeAcadEntity e = AcadEnt(8, 5, "LA", {{0, 0, 0}});
        e.radius = 1;
        e.start = a1 * deg;
        e.end = a2 * deg;
        return e;
    };
    f.Model(arc(350, 10));
    f.Model(arc(20, 23));
    // An arc with equal angles has no sweep and gives no item, which is why four items are
    // expected from five entities.
    f.Model(arc(40, 40));
    // The second point is the end of the long axis, 2 from the centre, and the ratio 0.5 makes the
    // short axis 1.
    FakeAcadEntity ellipse = AcadEnt(5, 5, "LA", {{0, 0, 0}, {2, 0, 0}});
    ellipse.ratio = 0.5;
    f.Model(ellipse);
    const auto& items = f.Run();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].kind, "circle");
    EXPECT_FLOAT_EQ(items[0].radius, 6);
    EXPECT_FLOAT_EQ(items[0].x[0], 3);

    const AcadItem& wrap = items[1];
    // The sweep goes through 0: from 350 to 10 is 20 degrees, which makes 4 segments of 5 degrees,
    // and not a run backwards of 340.
    ASSERT_EQ(wrap.x.size(), 4u);
    EXPECT_NEAR(wrap.x[0], std::cos(350 * deg), 1e-4);
    EXPECT_NEAR(wrap.y[0], std::sin(350 * deg), 1e-4);
    EXPECT_NEAR(wrap.x2[3], std::cos(10 * deg), 1e-4);
    EXPECT_NEAR(wrap.y2[3], std::sin(10 * deg), 1e-4);

    const AcadItem& small = items[2];
    // A short arc is cut finer: 3 degrees in steps of a sixth of a degree is 18 segments. Rounding
    // may add a tiny one at the end, so 19 passes too.
    ASSERT_GE(small.x.size(), 18u);
    ASSERT_LE(small.x.size(), 19u);
    EXPECT_NEAR(small.x2[0], std::cos((20 + 1.0 / 6) * deg), 1e-5);
    EXPECT_NEAR(small.x2.back(), std::cos(23 * deg), 1e-5);
    EXPECT_NEAR(small.y2.back(), std::sin(23 * deg), 1e-5);

    const AcadItem& e = items[3];
    EXPECT_EQ(e.kind, "polyline");
    // 72 steps of 5 degrees and a closing point. The walk starts at the end of the short axis, (0,
    // 1).
    ASSERT_EQ(e.x.size(), 73u);
    EXPECT_NEAR(e.x[0], 0, 1e-4);
    EXPECT_NEAR(e.y[0], 1, 1e-4);
    for (size_t k = 0; k < e.x.size(); ++k)
        EXPECT_NEAR(e.x[k] * e.x[k] / 4 + e.y[k] * e.y[k], 1, 1e-3) << k;
    // Compared without tolerance, because the polyline counts as closed only if its last point
    // equals the first exactly.
    EXPECT_EQ(e.x.back(), e.x.front());
    EXPECT_EQ(e.y.back(), e.y.front());
}

TEST(AcadWalk, ArcAboveOneTurnIsCutToOne)
{
    AcadWalkFixture f;
    FakeAcadEntity e = AcadEnt(8, 5, "LA", {{0, 0, 0}});
    e.radius = 1;
    e.start = 0;
    // 12 / (2 * pi) is about 1.9 turns. Cut to one turn this is 72 segments of 5 degrees, with one
    // fewer allowed for rounding.
    e.end = 12.0; // radians: almost two turns
    f.Model(e);
    const auto& items = f.Run();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_LE(items[0].x.size(), 72u);
    EXPECT_GE(items[0].x.size(), 71u);
}

// Angles so far out on the scale that a step of 5 degrees is lost in the
// value's rounding: the arc still ends, with at most one turn of segments.
TEST(AcadWalk, ArcFarOutOnTheAngleScaleEnds)
{
    const double deg = 3.14159265358979 / 180;
    // Near 1e17 neighbouring doubles lie 16 apart, so adding 5 changes nothing and a loop that
    // waits for the end angle would never stop. Near 1e16 they lie 2 apart and the step is only
    // distorted.
    for (const double start : {1e17, 1e16, -1e17}) {
        AcadWalkFixture f;
        FakeAcadEntity e = AcadEnt(8, 5, "LA", {{0, 0, 0}});
        e.radius = 1;
        e.start = start * deg;
        // The end must stay distinct from the start after rounding: 1e17 * 1e-7 puts it 1e10
        // degrees further on, many turns away.
        e.end = (start + std::fabs(start) * 1e-7) * deg;
        f.Model(e);
        const auto& items = f.Run();
        // What such an arc draws is left open: no item is fine, and so is one of at most 72
        // segments.
        ASSERT_LE(items.size(), 1u) << start;
        if (!items.empty()) {
            EXPECT_LE(items[0].x.size(), 72u) << start;
        }
    }
}

TEST(AcadWalk, SolidsPolylinesAndDimensions)
{
    AcadWalkFixture f;
    // The corners come in rows, not round the edge. The shape swaps the last two, giving (0, 0),
    // (1, 0), (1, 1), (0, 1); in the given order the outline would cross itself.
    f.Model(AcadEnt(11, 5, "LA", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
    // A vertex is an entity of its own. Vertices gather until kind 17 ends the run, and only then
    // can a polyline be added.
    auto vertex = [](int32_t flags, float x, float y) {
        FakeAcadEntity e = AcadEnt(20, 5, "LA", {{x, y, 0}});
        e.flags = flags;
        return e;
    };
    f.Model(vertex(0, 0, 0));
    f.Model(vertex(0, 5, 0));
    f.Model(vertex(8, 5, 5));
    f.Model(AcadEnt(17));
    // The run with flags 32 and 64 adds no item, and its points must not leak into the next
    // polyline.
    f.Model(vertex(32, 0, 0));
    f.Model(vertex(64, 1, 0));
    f.Model(AcadEnt(17));
    FakeAcadEntity lw = AcadEnt(500);
    lw.lwCount = 3;
    lw.flags = 512 | 16;
    // Three values for each of the three vertices, of which the first two are x and y. The result
    // has a fourth point, the first one repeated, so this polyline is closed.
    lw.lwValues = {0, 0, 0.5, 4, 0, 0.5, 4, 3, 0.5};
    f.Model(lw);
    f.S().blocks.push_back({"*D1", 1, 2});
    f.S().Add("*D1", AcadEnt(2, 5, "LA", {{1, 1, 0}}));
    FakeAcadEntity dim = AcadEnt(23, 5, "LA", {{10, 20, 0}});
    // A dimension is drawn through its block, placed at the entity's point: (1, 1) + (10, 20) =
    // (11, 21).
    dim.block = "*D1";
    f.Model(dim);
    // An insert whose block doesn't exist is passed over, and the import still succeeds.
    f.Model(AcadInsertOf("MISSING", {0, 0, 0}));
    const auto& items = f.Run();
    ASSERT_EQ(items.size(), 4u);

    const AcadItem& solid = items[0];
    EXPECT_EQ(solid.kind, "shape");
    EXPECT_EQ(solid.x, (std::vector<float>{0, 1, 1, 0}));
    EXPECT_EQ(solid.y, (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(solid.fill.iType, 0);
    EXPECT_EQ(solid.fill.iInForeColor, 5);
    EXPECT_TRUE(solid.extractOff);
    // The switch was on while the shape was added, so this shows it was put back.
    EXPECT_FALSE(f.t.in.Dim().ExtractOff);

    EXPECT_EQ(items[1].kind, "polyline");
    AcadExpectPoints(items[1], {{0, 0}, {5, 0}, {5, 5}}); // open

    EXPECT_EQ(items[2].kind, "polyline");
    AcadExpectPoints(items[2], {{0, 0}, {4, 0}, {4, 3}, {0, 0}});

    EXPECT_EQ(items[3].kind, "point");
    AcadExpectPoints(items[3], {{11, 21}});
}

// LOOP and OTHER insert each other without end, so only a limit on the depth can stop the walk.
// The walks alternate, which puts LOOP at the odd depths.
TEST(AcadWalk, BlockThatInsertsItselfEnds)
{
    AcadWalkFixture f;
    f.S().blocks.push_back({"LOOP", 0, 2});
    f.S().blocks.push_back({"OTHER", 0, 3});
    f.S().Add("LOOP", AcadEnt(2, 5, "LA", {{0, 0, 0}}));
    f.S().Add("LOOP", AcadInsertOf("OTHER", {1, 0, 0}));
    f.S().Add("OTHER", AcadInsertOf("LOOP", {0, 1, 0}));
    f.Model(AcadInsertOf("LOOP", {0, 0, 0}));
    const auto& items = f.Run();
    // One point for every LOOP walk: nested walks 1, 3, ... 31.
    EXPECT_EQ(items.size(), 16u);
}

// The rewriting is tested without an import: RewriteMText changes the state in place, stripping
// the codes from the text and moving their meaning into the other fields.
TEST(AcadTexts, MultiLineTextCodes)
{
    struct Row {
        const char* in;
        float height;
        const char* text;
        bool bold, italic, underline;
        float outHeight, angle;
        const char* font;
    };
    // A height ending in x is a factor, so 2x on 3 gives 6, while 2.5 alone replaces it. The angle
    // comes in radians and leaves in degrees: 0.5236 becomes 30. Codes with no field here, such as
    // the colour, vanish. The last row lacks its semicolon, so it stays as plain text.
    const Row rows[] = {
        {"one\\Ptwo", 3, "one\rtwo", false, false, false, 3, 0, ""},
        {"{\\fTahoma|b1|i0|c161|p34;Words}", 3, "Words", true, false, false, 3, 0, "Tahoma"},
        {"{\\H2x;AB}", 3, "AB", false, false, false, 6, 0, ""},
        {"{\\H2.5;AB}", 3, "AB", false, false, false, 2.5, 0, ""},
        {"a\\~b\\\\c\\{d\\}", 3, "a b\\c{d}", false, false, false, 3, 0, ""},
        {"{\\Q0.5236;T}", 3, "T", false, false, false, 3, 30, ""},
        {"\\LUnder \\iit", 3, "Under it", false, true, true, 3, 0, ""},
        {"\\C1;Red", 3, "Red", false, false, false, 3, 0, ""},
        {"\\H2xAB", 3, "\\H2xAB", false, false, false, 3, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.in);
        cAcad::MTextState s;
        s.text = r.in;
        // The height has to be set before the call, since a relative height code multiplies it.
        s.height = r.height;
        cAcad::RewriteMText(s);
        EXPECT_EQ(s.text, r.text);
        EXPECT_EQ(s.bold, r.bold);
        EXPECT_EQ(s.italic, r.italic);
        EXPECT_EQ(s.underline, r.underline);
        EXPECT_FLOAT_EQ(s.height, r.outHeight);
        EXPECT_NEAR(s.angle, r.angle, 0.01);
        EXPECT_EQ(s.font, r.font);
    }
}

TEST(AcadTexts, FontSlotOfAMultiLineText)
{
    struct Row {
        const char* text;
        int slotCount; // the control's font slots before the import
        bool added;
    };
    // A named font gets a new slot only in the first row. The last row asks for the same font with
    // 247 slots already in use, and nothing is added.
    const Row rows[] = {{"{\\fTahoma|b1;X}", 0, true},
                        {"{\\fromans.shx;X}", 0, false},
                        {"{\\fArial;X}", 0, false},
                        {"{\\fTahoma;X}", 247, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        AcadWalkFixture f;
        cKeloProp& prop = f.t.in.Prop();
        // Slot 2 is the font a text falls back to when none is added. Charset 161 is set so that a
        // new slot can be seen to take it over.
        prop.FontNumber(2);
        prop.FontCharset(161);
        std::vector<std::string> names;
        std::vector<int32_t> sets;
        int16_t n = prop.GetFonts(names, sets);
        if (r.slotCount) {
            // The lists are one-based, hence one entry more than the count; the last font is found
            // at the index equal to the count.
            names.assign(static_cast<size_t>(r.slotCount) + 1, "F");
            sets.assign(static_cast<size_t>(r.slotCount) + 1, 0);
            ASSERT_TRUE(prop.SetFonts(names, sets));
            // Read back, so that the comparison below starts from what the control really holds.
            n = prop.GetFonts(names, sets);
        }
        FakeAcadEntity e = AcadEnt(28);
        e.text.text = r.text;
        e.text.height = 1;
        f.Model(e);
        const auto& items = f.Run();
        ASSERT_EQ(items.size(), 1u);
        std::vector<std::string> after;
        std::vector<int32_t> afterSets;
        const int16_t m = prop.GetFonts(after, afterSets);
        if (r.added) {
            // Must hold before the lists are indexed with m below. The new slot is the last one,
            // and its name is stored in capitals.
            ASSERT_EQ(m, n + 1);
            EXPECT_EQ(items[0].font, n + 1);
            EXPECT_EQ(after[static_cast<size_t>(m)], "TAHOMA");
            EXPECT_EQ(afterSets[static_cast<size_t>(m)], 161);
        } else {
            EXPECT_EQ(m, n);
            EXPECT_EQ(items[0].font, 2);
        }
    }
}

// The same three kinds of text sit in both blocks. In ATT, with flag 66, only kind 7 is added; in
// PLAIN all three are. With noText even the multi-line text is left out.
TEST(AcadTexts, WhichTextsAreAdded)
{
    for (const bool noText : {false, true}) {
        SCOPED_TRACE(noText ? "no texts" : "texts");
        AcadWalkFixture f;
        f.S().blocks.push_back({"ATT", 66, 2});
        f.S().blocks.push_back({"PLAIN", 0, 3});
        for (const char* block : {"ATT", "PLAIN"})
            for (int16_t kind : {int16_t(7), int16_t(15), int16_t(16)}) {
                FakeAcadEntity e = AcadEnt(kind);
                e.text.text = std::string(block) + std::to_string(kind);
                e.text.height = 1;
                f.S().Add(block, e);
            }
        FakeAcadEntity m = AcadEnt(28);
        m.text.text = "{\\Q0.5236;M}";
        m.text.height = 1;
        f.S().Add("PLAIN", m);
        f.Model(AcadInsertOf("ATT", {0, 0, 0}));
        f.Model(AcadInsertOf("PLAIN", {0, 0, 0}, 3.14159265358979 / 18));
        const auto& items = f.Run("", noText);
        std::vector<std::string> texts;
        for (const AcadItem& i : items)
            texts.push_back(i.text);
        if (noText) {
            EXPECT_TRUE(texts.empty());
            // Leaves before items.back(), which is undefined on an empty vector.
            continue;
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"ATT7", "PLAIN7", "PLAIN15", "PLAIN16", "M"}));
        // 30 degrees of its own and the insert's 10.
        const LibMath::Matrix& r = items.back().m;
        // Element (1, 1) of a rotation is the cosine of its angle, so this shows that both angles
        // were added up and neither was lost.
        EXPECT_NEAR(r(1, 1), std::cos(40 * 3.14159265358979 / 180), 1e-3);
    }
}

TEST(AcadTexts, TextItemScaleAngleFontAndSettings)
{
    AcadWalkFixture f;
    // AddTextItem is called directly below, so an import of the empty model first brings the
    // importer into its working state.
    f.Run(); // an opened import
    RecordingItemsAcad& acad = *f.acad;
    cKeloProp& prop = f.t.in.Prop();
    prop.TextInitHeight(0.3f);
    // Each of these differs from what the calls pass in, so a setting that isn't applied or isn't
    // put back shows up.
    prop.FontBold(0);
    prop.FontItalic(-1);
    prop.FontUnderline(0);
    prop.FontStrikethrough(0);
    prop.FontCharset(161);
    struct Row {
        int16_t font, expectedFont;
        float angle;
    };
    // Fonts 0 and 300 are out of range and become 1, while 5 is kept. Only the row with an angle
    // should get a transform.
    for (const Row& r : {Row{0, 1, 30}, Row{300, 1, 0}, Row{5, 5, 0}}) {
        // Set anew for each row, as the call takes them by reference and changes some: the font is
        // corrected and the charset comes back as -1.
        int16_t font = r.font;
        bool bold = true, italic = false, underline = true, strike = true;
        int32_t charset = 7;
        acad.items.clear();
        EXPECT_EQ(acad.AddTextItem("a\r\nb", 2, 3, 0, 0.2f, r.angle, 5, font, bold, italic, underline, strike, charset),
                  1);
        EXPECT_EQ(font, r.expectedFont);
        EXPECT_EQ(charset, -1);
        ASSERT_EQ(acad.items.size(), 1u);
        const AcadItem& i = acad.items[0];
        EXPECT_EQ(i.text, "a\rb");
        EXPECT_FLOAT_EQ(i.scale, 1);
        EXPECT_EQ(i.font, r.expectedFont);
        // The control holds true as -1. These are the values passed in, seen during the call, with
        // the charset already reset to -1.
        EXPECT_EQ(std::make_tuple(i.bold, i.italic, i.underline, i.strike, i.charset),
                  std::make_tuple(KeloBool(-1), KeloBool(0), KeloBool(-1), KeloBool(-1), -1));
        EXPECT_EQ(i.transform, r.angle != 0 ? 1 : 0);
        if (r.angle != 0) {
            // A rotation about the insertion point leaves that point.
            float x = 2, y = 3;
            LibMath::TransformPointMul(x, y, i.m);
            EXPECT_NEAR(x, 2, 1e-4);
            EXPECT_NEAR(y, 3, 1e-4);
            EXPECT_NEAR(i.m(1, 1), std::cos(30 * 3.14159265358979 / 180), 1e-4);
        }
    }
    acad.textFails = true;
    int16_t font = 1;
    bool bold = true, italic = false, underline = true, strike = true;
    int32_t charset = 0;
    EXPECT_THROW(acad.AddTextItem("x", 0, 0, 0, 1, 0, 5, font, bold, italic, underline, strike, charset), rt::Error);
    // The settings were made once, before the three good calls and the failing one, so this shows
    // that each call put them back, even when the exception passed through.
    EXPECT_EQ(std::make_tuple(prop.FontBold(), prop.FontItalic(), prop.FontUnderline(), prop.FontStrikethrough(),
                              prop.FontCharset()),
              std::make_tuple(KeloBool(0), KeloBool(-1), KeloBool(0), KeloBool(0), 161));
}
