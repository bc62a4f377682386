// The geometry query members on a control with the real store and walk:
// lengths, areas, extents, ellipse and text geometry, text attributes and
// outlines, picture pixels, the move of a shared vertex, the object-snap
// mode and typed coordinates.
#include "KeloShellAccess.h"
#include "PublicQueries.h"

#include "control/common/KeloFill_t.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/shell/cKelo_events.h"
#include "control/shell/cKelo_host.h"
#include "platform/com/Dispatch.h"

#include <cmath>
#include <limits>


namespace {

// A polyline of segments (x1, y1, x2, y2 each).
int32_t Segments(QueryControl& t, const std::vector<std::array<float, 4>>& s)
{
    // Each segment carries both of its own ends, so a caller can describe joined, reversed or
    // gapped runs. All segments go in as one item, and its handle is returned.
    cKeloNav::Floats x1, y1, z1, x2, y2, z2;
    for (const auto& seg : s) {
        x1.Add(seg[0]);
        y1.Add(seg[1]);
        z1.Add(0);
        x2.Add(seg[2]);
        y2.Add(seg[3]);
        z2.Add(0);
    }
    return t.Nav().Add_BlockLines(x1, y1, z1, x2, y2, z2, 1, 1, 0, 0, t.none);
}

} // namespace

// Both queries run on every row. A figure without an area, or a handle without an item, answers 0
// rather than an error, so those cases sit in the same table as the real figures.
TEST(KeloQueries, PerimetersAndAreas)
{
    QueryControl t;
    // Radius 5 gives 2 * pi * 5 = 31.41593 for the length and 25 * pi = 78.53982 for the area.
    const int32_t circle = t.Nav().Add_Circle(0, 0, 0, 5, 1, 1, 0, 0, t.none);
    // Semi-axes 2 and 1, so the area is pi * 2 * 1 = 6.2831855.
    const int32_t ellipse = t.Nav().Add_Ellipse(0, 0, 0, 2, 1, 1, 1, 0, 0, t.none);
    const int32_t rectangle = Segments(t, {{0, 0, 4, 0}, {4, 0, 4, 3}, {4, 3, 0, 3}, {0, 3, 0, 0}});
    // The second segment runs from (4, 3) to (4, 0), so its start does not meet the first one's
    // end at (4, 0). The lengths still add up to 4 + 3 + 4 + 3 = 14, but the area needs segments
    // that follow each other end to start and comes out as 0.
    const int32_t reversed = Segments(t, {{0, 0, 4, 0}, {4, 3, 4, 0}, {4, 3, 0, 3}, {0, 3, 0, 0}});
    // Two sides of a triangle. The area closes the outline from (4, 3) back to (0, 0) and gives 4
    // * 3 / 2 = 6, while the perimeter leaves that closing edge out: 4 + 3 = 7, not 12.
    const int32_t corner = Segments(t, {{0, 0, 4, 0}, {4, 0, 4, 3}});
    // The first segment ends at (4, 0) and the second starts at (4, 1). The gap adds nothing to
    // the length, 4 + 2 + 4 = 10, and it makes the area 0.
    const int32_t open = Segments(t, {{0, 0, 4, 0}, {4, 1, 4, 3}, {4, 3, 0, 3}});
    const int32_t line = t.Line(0, 0, 3, 4);
    // Areas beyond the Single range are the query's overflow: 0.
    const int32_t wideCircle = t.Nav().Add_Circle(0, 0, 0, 1e20f, 1, 1, 0, 0, t.none);
    // The length 4e20 still fits a Single, but the area would be 1e40, beyond the Single limit of
    // about 3.4e38.
    const int32_t wideSquare = Segments(t, {{0, 0, 1e20f, 0}, {1e20f, 0, 1e20f, 1e20f}, {1e20f, 1e20f, 0, 1e20f},
                                            {0, 1e20f, 0, 0}});
    struct Case {
        const char* item;
        int32_t h;
        float perimeter, area;
    };
    const Case cases[] = {
        {"circle", circle, 31.41593f, 78.53982f},
        {"ellipse", ellipse, 9.688448f, 6.2831855f},
        {"rectangle", rectangle, 14, 12},
        {"one segment reversed", reversed, 14, 0},
        {"closed by the member", corner, 7, 6},
        {"segments that do not join", open, 10, 0},
        {"line", line, 5, 0},
        {"circle of radius 1e20", wideCircle, 6.2831855e20f, 0},
        {"square of side 1e20", wideSquare, 4e20f, 0},
        {"no item", 999, 0, 0},
        {"handle 0", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The expected values are rounded decimals, so the comparison allows a few units in the
        // last place.
        EXPECT_FLOAT_EQ(t.k.GetPerimeter(c.h), c.perimeter) << c.item;
        EXPECT_FLOAT_EQ(t.k.GetArea(c.h), c.area) << c.item;
    }
}

TEST(KeloQueries, BorderStartsAtTheFirstCountedItem)
{
    QueryControl t;
    std::string key = "EXT";
    const int32_t ext = t.Nav().Add_ExternalLines(key, 1, 1, 0, 0, t.none);
    ASSERT_NE(ext, 0);
    const int32_t line = t.Line(2, 3, 5, 1);
    // Handle lists count from 1 and slot 0 is filler. The external item stands before the line, so
    // a border that took its starting box from the first handle regardless of kind would go wrong
    // here.
    cKelo::LongArr h{0, ext, line};
    // The presets are wider than the line's box. A query that merged its result into the caller's
    // values would hand back -100 and 100.
    float b[6] = {-100, -100, -100, 100, 100, 100};
    ASSERT_TRUE(t.k.GetBorder(h, b[0], b[1], b[2], b[3], b[4], b[5]));
    // The lows come first, then the highs. The line runs from (2, 3) to (5, 1), so the low y comes
    // from its second end and the high y from its first.
    EXPECT_EQ(std::vector<float>(b, b + 6), (std::vector<float>{2, 1, 0, 5, 3, 0}));

    // No counted item: the caller's values stay.
    cKelo::LongArr only{0, ext};
    float c[6] = {-100, -100, -100, 100, 100, 100};
    // True here does not mean that a box was written. A caller has to preset the values to notice
    // that nothing was counted.
    EXPECT_TRUE(t.k.GetBorder(only, c[0], c[1], c[2], c[3], c[4], c[5]));
    EXPECT_EQ(std::vector<float>(c, c + 6), (std::vector<float>{-100, -100, -100, 100, 100, 100}));
    // With the filler slot alone there is no handle at all, and that is refused.
    cKelo::LongArr empty{0};
    EXPECT_FALSE(t.k.GetBorder(empty, c[0], c[1], c[2], c[3], c[4], c[5]));
}

// The anchor of an extended vector fill is no vertex of the outline: the
// shape's geometry and its border leave it out.
TEST(KeloQueries, AnExtendedVectorFillsGeometryLeavesItsAnchorOut)
{
    QueryControl t;
    const LibMath::Settings& s = t.In().Settings();
    KeloFill_t fill;
    fill.iType = ExVector_f;
    // The pattern begins with the anchor as two 4-byte Singles, x = 3.5 and y = -20. That y lies
    // well below the square, so a border that included the anchor would start at -20 instead of 0.
    fill.sPattern = LibMath::SingleToBin4(s, 3.5f) + LibMath::SingleToBin4(s, -20.0f) + std::string(36, '\0');
    cKelo::Floats x{0, 10, 10, 0}, y{0, 0, 10, 10}, z{0, 0, 0, 0};
    cKelo::Pen pen;
    const int32_t h = t.k.Add_Shape(x, y, z, {}, fill, pen);
    ASSERT_NE(h, 0);
    // Four corners of x, y and z make 12 numbers; the anchor as a fifth vertex would make 15.
    EXPECT_EQ(t.Geometry(h).size(), 12u);
    cKelo::LongArr handles{0, h};
    float b[6] = {};
    ASSERT_TRUE(t.k.GetBorder(handles, b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_EQ(std::vector<float>(b, b + 6), std::vector<float>({0, 0, 0, 10, 10, 0}));
}

TEST(KeloQueries, EllipseAndTextGeometry)
{
    QueryControl t;
    const int32_t circle = t.Nav().Add_Circle(1, 2, 0, 5, 1, 1, 0, 0, t.none);
    // The angle starts at 9 because the expected answer is 0: an output that was never written
    // would otherwise pass.
    float cx = 0, cy = 0, a = 0, b = 0, angle = 9;
    ASSERT_TRUE(t.k.GetEllipseGeometry(circle, cx, cy, a, b, angle));
    EXPECT_FLOAT_EQ(cx, 1);
    EXPECT_FLOAT_EQ(cy, 2);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_FLOAT_EQ(b, 5);
    EXPECT_FLOAT_EQ(angle, 0);
    const int32_t line = t.Line(0, 0, 1, 1);
    // A line is no ellipse. The five sevens show that a refused query writes none of its outputs,
    // not even some of them.
    float untouched[5] = {7, 7, 7, 7, 7};
    EXPECT_FALSE(t.k.GetEllipseGeometry(line, untouched[0], untouched[1], untouched[2], untouched[3], untouched[4]));
    EXPECT_EQ(std::vector<float>(untouched, untouched + 5), std::vector<float>(5, 7));

    int32_t lines = 0;
    float x = 7, y = 7, w = 7, h = 7, ang = 7;
    EXPECT_FALSE(t.k.GetTextGeometry(line, x, y, w, h, ang, lines));
    // The line count is the exception to that rule: it started at 0 and is set to 1 even when the
    // item is no text, while the position keeps its 7.
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(x, 7);

    const int32_t text = t.Text("A\rB", 3, 4);
    const std::string stored = t.k.GetText(text);
    ASSERT_TRUE(t.k.GetTextGeometry(text, x, y, w, h, ang, lines));
    // The expected count is taken from the text as stored, one more than its carriage returns, so
    // the check does not depend on how the store treats the break.
    EXPECT_EQ(lines, 1 + std::count(stored.begin(), stored.end(), '\r'));
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 4);
    EXPECT_GT(h, 0);
}

TEST(KeloQueries, TextAttributesComeFromTheFontTable)
{
    QueryControl t;
    const int32_t text = t.Text("Attr");
    // The text must use font slot 0, or the changes to the current font below would not show in
    // its attributes.
    ASSERT_EQ(t.k.GetTextFontNumber(text), 0);
    // Slot 0 of the table is the current font.
    t.c.Prop().FontName("Slot Font");
    t.c.Prop().FontCharset(204);
    std::string font;
    // The flags start as true, so the false found for bold further down must have been written by
    // the query.
    bool bold = true, italic = true, underline = true, strike = true;
    int32_t charSet = 0;
    // The text itself is the return value, and the font's data come back through the arguments.
    EXPECT_EQ(t.k.GetTextAttributes(text, font, bold, italic, underline, strike, charSet), t.k.GetText(text));
    EXPECT_EQ(font, "Slot Font");
    EXPECT_EQ(charSet, 204);
    EXPECT_FALSE(bold);

    font = "kept";
    // For an item that is no text the answer is an empty string and the caller's font name stays.
    EXPECT_EQ(t.k.GetTextAttributes(t.Line(0, 0, 1, 1), font, bold, italic, underline, strike, charSet), "");
    EXPECT_EQ(font, "kept");
}

TEST(KeloQueries, TextVectors)
{
    QueryControl t;
    // The single 5 in each array is a marker: while a call is refused, the arrays must keep both
    // their size and this value.
    cKelo::SingleArr x1{5}, y1{5}, x2{5}, y2{5};
    // Two refusals: a scale of 0 and an empty text.
    EXPECT_EQ(t.k.GetTextVectors("Ab", "", 0, false, false, x1, y1, x2, y2), 0);
    EXPECT_EQ(t.k.GetTextVectors("", "", 1, false, false, x1, y1, x2, y2), 0);
    EXPECT_EQ(x1, cKelo::SingleArr{5});
    // A scale with no height the outline maker can take (its size is a Long
    // of ten-thousandths): 0, not the empty segments of a text of no size.
    for (const float scale : {std::numeric_limits<float>::infinity(), 1e9f}) {
        SCOPED_TRACE(scale);
        // 1e9 in ten-thousandths is 1e13, far above the Long limit of 2147483647, and infinity has
        // no Long value at all.
        EXPECT_EQ(t.k.GetTextVectors("Ab", "", scale, false, false, x1, y1, x2, y2), 0);
        EXPECT_EQ(x1, cKelo::SingleArr{5});
    }
    const int32_t n = t.k.GetTextVectors("Ab", "", 1, false, false, x1, y1, x2, y2);
    EXPECT_GT(n, 0);
    // The n segments lie in slots 1 to n, with slot 0 as filler, so the array is one longer than
    // the count.
    EXPECT_EQ(x1.size(), static_cast<size_t>(n) + 1);
}

TEST(KeloQueries, MoveNodeMovesOnlyMatchingVerticesInOneUndoStep)
{
    QueryControl t;
    const int32_t a = t.Line(0, 0, 5, 5), b = t.Line(5, 5, 9, 0);
    t.Line(5.001f, 5, 1, 1); // near, not at, the point
    // Each write-back gives the item a new record.
    t.q.onRewrite = [&](const cKeloNav::Handles_t&, const cKeloNav::DataLists&) {
        t.In().Handles().NewHandle();
        return true;
    };
    // Redraw is switched on beforehand so that the check after the move can tell whether the
    // member put it back.
    t.k.Shell().AutoRedraw(true);
    EXPECT_TRUE(t.k.MoveNode(5, 5, 0, 6, 7, 0));
    const auto& rewritten = t.q.rewrites;
    // Three lines were drawn but two are rewritten: with no breadth given, a start at x = 5.001
    // does not match 5.
    ASSERT_EQ(rewritten.size(), 2u);
    EXPECT_EQ(rewritten[0].first, a);
    // Slot 0 is filler, followed by x, y, z of both ends. Here the second end (5, 5) became (6, 7)
    // and the first end is unchanged.
    EXPECT_EQ(rewritten[0].second, (std::vector<float>{0, 0, 0, 0, 6, 7, 0}));
    EXPECT_EQ(rewritten[1].first, b);
    EXPECT_EQ(rewritten[1].second, (std::vector<float>{0, 6, 7, 0, 9, 0, 0}));
    // The first change opens the undo step, the next ones join it.
    EXPECT_EQ(t.q.rewriteJoins, (std::vector<int16_t>{0, -1}));
    // Joining the undo step is a setting of the control. Left on, it would pull the user's next
    // unrelated change into this step.
    EXPECT_FALSE(t.k.Shell().ContinueUndo());
    EXPECT_TRUE(t.k.Shell().AutoRedraw());

    // Within a breadth the near vertex follows too (on a drawing of its
    // own: the fake write-back makes no records for the handle exchange).
    QueryControl u;
    u.Line(0, 0, 5, 5);
    u.Line(5, 5, 9, 0);
    const int32_t near = u.Line(5.001f, 5, 1, 1);
    u.q.onRewrite = [&](const cKeloNav::Handles_t&, const cKeloNav::DataLists&) {
        u.In().Handles().NewHandle();
        return true;
    };
    // The breadth 0.01 takes in the vertex that lies 0.001 away.
    EXPECT_TRUE(u.k.MoveNode(5, 5, 0, 6, 7, 0, 0.01f));
    ASSERT_EQ(u.q.rewrites.size(), 3u);
    EXPECT_EQ(u.q.rewrites[2].first, near);
    // The near vertex lands exactly on (6, 7). Moving it by the difference would have kept its
    // offset and given x = 6.001.
    EXPECT_EQ(u.q.rewrites[2].second, (std::vector<float>{0, 6, 7, 0, 1, 1, 0}));
}

TEST(KeloQueries, MoveNodeMovesATextAtThePointAndPutsTheSettingsBackOnFailure)
{
    QueryControl t;
    t.Text("T", 5, 5);
    t.Line(5, 5, 9, 0);
    t.q.onRewrite = [&](const cKeloNav::Handles_t&, const cKeloNav::DataLists&) {
        t.In().Handles().NewHandle();
        return true;
    };
    EXPECT_TRUE(t.k.MoveNode(5, 5, 0, 6, 7, 0));
    // The difference is 6 - 5 = 1 and 7 - 5 = 2. The text goes through a move and not through a
    // write-back, so the line's is the one entry in the join list below.
    EXPECT_EQ(t.q.moves, (std::vector<std::string>{"1 2"})) << "the text moved by the difference";
    // The text's move opened the step: the line's change joins it.
    EXPECT_EQ(t.q.rewriteJoins, (std::vector<int16_t>{-1}));
    EXPECT_FALSE(t.k.Shell().ContinueUndo());

    // A write-back failing half way still puts both settings back.
    t.q.onRewrite = [&](const cKeloNav::Handles_t&, const cKeloNav::DataLists&) -> bool { throw rt::Error(5); };
    // Redraw is off this time, the opposite of the test before: the member must restore the value
    // it found, not simply switch redraw on.
    t.k.Shell().AutoRedraw(false);
    // (9, 0) is the line's far end, so a match is found and the write-back does run. Its exception
    // must not reach the caller; it turns into the answer false.
    EXPECT_FALSE(t.k.MoveNode(9, 0, 0, 1, 1, 0));
    EXPECT_FALSE(t.k.Shell().AutoRedraw());
    EXPECT_FALSE(t.k.Shell().ContinueUndo());
    EXPECT_FALSE(t.k.MoveNode(50, 50, 0, 1, 1, 0)) << "nothing at the point";
}

TEST(KeloQueries, SetCoordinateOnlyWhileAPointIsAwaited)
{
    struct Case {
        const char* waiting;
        int16_t lineon, pointOn;
        bool taken;
    };
    const Case cases[] = {{"nothing", 0, 0, false}, {"a line", 1, 0, true}, {"a point", 0, 1, true}};
    for (const Case& c : cases) {
        // A new control for each case, so the fields read below start at 0 and a refused call can
        // be seen to leave them there.
        QueryControl t;
        t.q.status.lineon = c.lineon;
        t.q.status.pointOn = c.pointOn;
        EXPECT_EQ(t.k.SetCoordinate(1, 2, 3), c.taken) << c.waiting;
        const cDirect& d = t.In().Direct();
        // The flag marks the typed point as present. It has to agree with the return value, as the
        // coordinates alone cannot tell a typed (0, 0, 0) from none.
        EXPECT_EQ(d.SetCoordinate, c.taken) << c.waiting;
        EXPECT_EQ(d.Direct_X, c.taken ? 1 : 0) << c.waiting;
        EXPECT_EQ(d.Direct_Y, c.taken ? 2 : 0) << c.waiting;
        EXPECT_EQ(d.Direct_Z, c.taken ? 3 : 0) << c.waiting;
    }
}

TEST(KeloQueries, ObjectSnapModeIsTheInterpreters)
{
    QueryControl t;
    t.q.osnap = Node_o;
    EXPECT_EQ(t.k.GetOSnapStatus(), 8);
    // The same mode has to come out of the public member, the host interface and the dispatch
    // table.
    EXPECT_EQ(KeloShellAccess::Host(t.k).GetOSnapStatus(), 8);
    std::vector<rt::Variant> none;
    rt::Variant r;
    ASSERT_TRUE(t.k.Invoke(0x60030427, none, r).Ok());
    EXPECT_EQ(r.toLong(), 8);
    t.k.Nav()->Enabled(0);
    // The interpreter still holds its mode; a disabled control answers 0 in its place.
    EXPECT_EQ(t.k.GetOSnapStatus(), 0);
}

TEST(KeloQueries, PicturePixelsTravelAsColumnsOfRows)
{
    // A 2 x 1 picture as the painter captures it, row after row with row 0
    // and column 0 empty.
    const rt::Variant v = KeloPublic::PixelColumns(2, 1, {0, 0, 0, 0, 0x0000FF, 0x00FF00});
    const std::vector<rt::Variant>& columns = v.arrayItems();
    // The source holds (2 + 1) * (1 + 1) = 6 values. They come back as 3 columns of 2 rows, filler
    // included, so a pixel is addressed by column first.
    ASSERT_EQ(columns.size(), 3u);
    for (const rt::Variant& column : columns)
        ASSERT_EQ(column.arrayItems().size(), 2u);
    // Row 1, column 2 of the source is value 1 * 3 + 2 = 5, the last in the list.
    EXPECT_EQ(columns[2].arrayItems()[1].toLong(), 0x00FF00) << "pixel (1, 0)";
    EXPECT_EQ(columns[1].arrayItems()[1].toLong(), 0x0000FF) << "pixel (0, 0)";
    EXPECT_EQ(columns[0].arrayItems()[1].toLong(), 0);
}

TEST(KeloQueries, PicturePixelsWithoutACaptureLeaveTheOutputsAndEmptyTheSlot)
{
    QueryControl t;
    const int32_t line = t.Line(0, 0, 1, 1);
    int32_t w = 9, h = 9;
    cKelo::LongArr pixels{4};
    // The item is a line, so there is no picture to capture; size and pixel array must stay as the
    // caller set them.
    EXPECT_FALSE(t.k.GetShapePicturePixels(line, w, h, pixels));
    EXPECT_EQ(w, 9);
    EXPECT_EQ(h, 9);
    EXPECT_EQ(pixels, cKelo::LongArr{4});
    // The slot for the captured bitmap must be empty after a failed call too, so that a later
    // reader does not pick up a stale handle.
    EXPECT_EQ(t.c.Dim().BitmapHandle, 0);
    EXPECT_FALSE(t.k.GetShapePicturePixels(0, w, h, pixels));
}

TEST(KeloQueries, EveryMemberIsInTheTable)
{
    QueryControl t;
    // Callers may bind to these numbers directly, so a member must keep its number even if the
    // table is reordered.
    const std::pair<const char*, int32_t> members[] = {
        {"GetAttributes", 0x60030336},     {"GetShapezOrder", 0x60030337},    {"ChangeShapezOrder", 0x60030338},
        {"GetShapeText", 0x60030339},      {"ChangeShapeText", 0x6003033A},   {"ChangeColor", 0x6003033B},
        {"ChangeWidth", 0x6003033C},       {"ChangeLineStyle", 0x6003033D},   {"ChangePointStyle", 0x6003033E},
        {"ChangeLayer", 0x6003033F},       {"GetTextFontNumber", 0x60030340}, {"GetText", 0x60030341},
        {"ChangeFontNumber", 0x60030342},  {"ChangeText", 0x60030343},        {"ChangeElevation3D", 0x60030344},
        {"ChangeHeight3D", 0x60030345},    {"GetAllNodes", 0x60030346},       {"GetShapeFill", 0x6003040E},
        {"ChangeShapeFill", 0x6003040F},   {"ChangeProperties", 0x60030410},  {"GetPerimeter", 0x600303a7},
        {"GetArea", 0x600303a8},           {"GetTextAttributes", 0x600303a9}, {"GetBorder", 0x600303ac},
        {"GetEllipseGeometry", 0x60030422}, {"GetTextGeometry", 0x60030423},  {"MoveNode", 0x60030426},
        {"GetOSnapStatus", 0x60030427},    {"SetCoordinate", 0x60030428},     {"GetTextVectors", 0x6003042a},
        {"GetShapePicturePixels", 0x6003042d},
    };
    for (const auto& [name, id] : members) {
        int32_t found = 0;
        EXPECT_TRUE(t.k.Dispatch().GetIDOfName(name, found).Ok()) << name;
        EXPECT_EQ(found, id) << name;
    }
    // A refused member answers its neutral result through the table too.
    t.k.Nav()->Enabled(0);
    std::vector<rt::Variant> args{rt::Variant(1)};
    rt::Variant r;
    // A refusal is no dispatch error: the call itself succeeds and the result is 0.
    ASSERT_TRUE(t.k.Invoke(0x600303a7, args, r).Ok());
    EXPECT_EQ(r.toSingle(), 0);
}
