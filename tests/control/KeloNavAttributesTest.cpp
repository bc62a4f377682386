// Attributes, extra data and shape fills, nodes and closed polygons, and the
// inside and outside outlines of the drawing API, over the real record store
// with a faked interpreter.
#include "ItemsInstance.h"

#include "control/common/cStrStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

// Checks attributes, fills, nodes and outlines of the drawing API by what the faked interpreter
// was told, which handles come back and how many undo entries were pushed. Items get a real record
// through the Add calls, and their geometry and attributes are entered in interp.items under the
// same handle. The type number there decides which path a call takes. Calls that change an item
// erase the old one and return a new handle or list, while refused calls must leave the depth of
// the undo list, or the list of commands, as it was.
bool TookAttributeCommand(const ItemsInstance& t, int16_t command)
{
    return std::find(t.interp.taken.begin(), t.interp.taken.end(), command) != t.interp.taken.end();
}

// The newest entry is read for its side effect on depth; if there is no entry the result is 0,
// whatever depth was set to.
int32_t Depth(ItemsInstance& t)
{
    int32_t depth = 0;
    return t.NewestUndo(&depth).empty() ? 0 : depth;
}

// ---- Attributes ---------------------------------------------------------------------------------

TEST(KeloNavAttributes, PatternFlags)
{
    // Five flags from the top bit of 16 downwards: 32768, 16384, 8192, 4096 and 2048, together
    // 63488. The fourth alone is 4096.
    EXPECT_EQ(cKeloNav::CreatePatternFlags(true, true, true, true, true), 63488);
    EXPECT_EQ(cKeloNav::CreatePatternFlags(true, false, false, false, false), 32768);
    EXPECT_EQ(cKeloNav::CreatePatternFlags(false, false, false, true, false), 4096);
    EXPECT_EQ(cKeloNav::CreatePatternFlags(false, false, false, false, false), 0);
}

TEST(KeloNavAttributes, ChangeValuesAreBounded)
{
    // The value is what the caller passes, and handed is what the engine finds waiting while the
    // command runs, after the API has brought it into range.
    struct Case {
        int16_t code;
        rt::Variant value;
        int16_t command;
        double handed;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // For codes 1 and 2, -1 means the current pen, 7 and 3 here. Out of range, a colour becomes 0
    // and a width 1: 300 gives 0, a width of 0 gives 1. For code 8, 247 passes but 250 gives 0.
    // Code 5 hands 2.5 on unchanged.
    const Case cases[] = {
        {1, rt::Variant(-1), 96, 7},   {1, rt::Variant(300), 96, 0},  {1, rt::Variant(12), 96, 12},
        {2, rt::Variant(0), 97, 1},    {2, rt::Variant(-1), 97, 3},   {8, rt::Variant(250), 119, 0},
        {8, rt::Variant(247), 119, 247}, {4, rt::Variant(256), 95, 0}, {5, rt::Variant(2.5), 100, 2.5},
        // no number is out of every range
        {2, rt::Variant(nan), 97, 1},  {1, rt::Variant(nan), 96, 0},  {8, rt::Variant(-nan), 119, 0},
        {2, rt::Variant(-1e300), 97, 1},
    };
    for (const Case& c : cases) {
        ItemsInstance t;
        // Two different values, neither of them a fallback, so a result of 7 or 3 can come from
        // the current pen alone.
        t.in.Prop().ColorPenIndex(7);
        t.in.Prop().WidthPen(3);
        cKeloNav::Handles_t h{t.nav.Add_Line(0, 0, 0, 1, 1, 0, 1, 1, 0, 0, t.noProps)};
        // -99 is not expected in any case, so it would show that the command never came or found
        // no value waiting.
        double handed = -99;
        t.interp.during = [&](int16_t command) {
            rt::Variant v;
            if (command == c.command && t.in.Direct().Get_DirectChange(v))
                handed = v.toDouble();
        };
        EXPECT_TRUE(t.nav.SetAttributes(h, c.code, c.value));
        EXPECT_DOUBLE_EQ(handed, c.handed) << c.code;
        // The value waits just for the one command; if it stayed, a later command could pick it
        // up.
        EXPECT_FALSE(t.in.Direct().Has_DirectChange());
    }
}

TEST(KeloNavAttributes, TheSameSelectionIsKeptAndTheNewHandlesComeBack)
{
    ItemsInstance t;
    const int32_t a = t.nav.Add_Line(0, 0, 0, 1, 1, 0, 1, 1, 0, 0, t.noProps);
    const int32_t b = t.nav.Add_Line(0, 0, 0, 2, 1, 0, 1, 1, 0, 0, t.noProps);
    cKeloNav::Handles_t h{a, b};
    // Selects the same list beforehand. SetAttributes then has no need to cancel and select again,
    // which is why 96 is the only command it sends.
    ASSERT_TRUE(t.nav.SelectItems(h, 0));
    t.interp.taken.clear();
    t.interp.during = [&](int16_t command) {
        // The engine replaces a changed item by a new one; the two handles made here are those
        // replacements, and the caller's list must follow them.
        if (command == 96) {
            t.in.Handles().NewHandle();
            t.in.Handles().NewHandle();
        }
    };
    EXPECT_TRUE(t.nav.SetAttributes(h, 1, rt::Variant(4)));
    EXPECT_EQ(t.interp.taken, (std::vector<int16_t>{96}));
    EXPECT_EQ(h, (cKeloNav::Handles_t{b + 1, b + 2}));
}

TEST(KeloNavAttributes, TextOnUnselectedItemsLeavesNoneSelected)
{
    ItemsInstance t;
    cKeloNav::Handles_t h{t.nav.Add_Line(0, 0, 0, 1, 1, 0, 1, 1, 0, 0, t.noProps)};
    // Text left from an earlier selection. It must be empty after the call, holding neither "old"
    // nor "new".
    t.in.Direct().m_SelText = "old";
    t.interp.taken.clear();
    EXPECT_TRUE(t.nav.SetAttributes(h, 9, rt::Variant("new")));
    ASSERT_GE(t.interp.taken.size(), 2u);
    EXPECT_TRUE(TookAttributeCommand(t, 91));
    // Command 22 comes after the text command 91 and drops the selection the call made; the colour
    // change below ends with 96 and has no such step.
    EXPECT_EQ(t.interp.taken.back(), 22);
    EXPECT_TRUE(t.in.Direct().m_SelText.empty());

    // A colour change leaves the items selected.
    t.in.Store().EraseSelStr();
    t.interp.taken.clear();
    EXPECT_TRUE(t.nav.SetAttributes(h, 1, rt::Variant(2)));
    EXPECT_EQ(t.interp.taken.back(), 96);
}

TEST(KeloNavAttributes, FillOfANonShape)
{
    ItemsInstance t;
    const int32_t h = t.nav.Add_Line(0, 0, 0, 1, 1, 0, 5, 1, 0, 0, t.noProps);
    FakeItem line{2, {0, 0, 0, 0, 1, 1, 0}, {""}, {}};
    line.attr.Color_a = 5;
    t.interp.items[h] = line;
    // Each output starts with a value the call should not give, so one that is left unset shows.
    uint8_t type = 9;
    int32_t hatch = 9, z = 9, flags = 9;
    int16_t fore = 9, back = 9;
    std::string pattern = "x";
    EXPECT_TRUE(t.nav.GetShapeFillData(h, type, hatch, fore, back, pattern, z, flags));
    EXPECT_EQ(type, 2);
    // An item that is no shape has no fill colour, so its own colour is given as the foreground;
    // the other fields are 0 or empty.
    EXPECT_EQ(fore, 5);
    EXPECT_EQ(hatch + back + z + flags, 0);
    EXPECT_TRUE(pattern.empty());
    EXPECT_FALSE(t.nav.GetShapeFillData(h + 1, type, hatch, fore, back, pattern, z, flags));
}

TEST(KeloNavAttributes, SwapRefusesEqualOrMissingHandles)
{
    ItemsInstance t;
    t.nav.Add_Line(0, 0, 0, 1, 1, 0, 1, 1, 0, 0, t.noProps);
    const int32_t depth = Depth(t);
    // Equal handles and a zero on either side are refused before anything is recorded, so the undo
    // list keeps its depth.
    EXPECT_FALSE(t.nav.SwapHandles(1, 1));
    EXPECT_FALSE(t.nav.SwapHandles(0, 1));
    EXPECT_FALSE(t.nav.SwapHandles(1, 0));
    EXPECT_EQ(Depth(t), depth);
}

TEST(KeloNavAttributes, ShapeFillOfAnEllipseIsOneUndoStep)
{
    ItemsInstance t;
    const int32_t h = t.nav.Add_Ellipse(0, 0, 0, 10, 5, 3, 1, 0, 0, t.noProps);
    ASSERT_NE(h, 0);
    // Type 5 keeps the corners of its box and not centre and radii: centre 0,0 with radii 10 and 5
    // is the box from -10,-5 to 10,5.
    FakeItem ellipse{5, {0, -10, -5, 0, 10, 5, 0}, {""}, {}};
    ellipse.attr.Color_a = 3;
    t.interp.items[h] = ellipse;
    t.in.Handles().oKeys.PushData(h, "KEY");
    t.interp.during = [&](int16_t command) {
        if (command == 23) // the erase of the old item pushes its own entry
            t.in.Store1().PutNowUndoString(4, "erase");
    };
    const int32_t depth = Depth(t);
    const int32_t made = t.nav.ChangeShapeFillData(h, Solid_f, 0, 2, 0, "", 0, 0, 1, 1);
    EXPECT_EQ(made, h + 1);
    EXPECT_TRUE(TookAttributeCommand(t, 23));
    // One entry for the erase and one for the new item.
    EXPECT_EQ(Depth(t), depth + 2);
    // -3 in two bytes, low byte first: a create marked as the continuation of the entry before, so
    // that one undo takes back the new item and the erase together.
    EXPECT_EQ(t.NewestUndo().substr(0, 2), std::string("\xFD\xFF", 2)) << "joined to the erase";
    EXPECT_EQ(t.in.Handles().oKeys.GetHandleKey(made), "KEY");
}

TEST(KeloNavAttributes, ShapeFillThatCannotBeMadeLeavesTheItem)
{
    ItemsInstance t;
    const int32_t text = t.nav.Add_Line(0, 0, 0, 1, 1, 0, 1, 1, 0, 0, t.noProps);
    // A text, type 6, cannot take a shape fill; the type 7 item below can, and fails for the
    // missing picture file.
    t.interp.items[text] = {6, {0, 0, 0, 0, 1, 1, 0}, {""}, {}};
    const int32_t shape = t.nav.Add_Line(0, 0, 0, 2, 2, 0, 1, 1, 0, 0, t.noProps);
    t.interp.items[shape] = {7, {0, 0, 0, 0, 2, 0, 0, 2, 2, 0}, {""}, {}};
    t.interp.taken.clear();
    EXPECT_EQ(t.nav.ChangeShapeFillData(text, Solid_f, 0, 2, 0, "", 0, 0, 1, 1), 0);
    // A picture fill of a missing file is refused before the delete.
    EXPECT_EQ(t.nav.ChangeShapeFillData(shape, WMF_f, 0, 2, 0, t.dir.filePath("none.wmf").toStdString(), 0, 0, 1, 1),
              0);
    // Command 23 erases the old item. Nothing could replace it after a refusal, so it must not
    // have been sent.
    EXPECT_FALSE(TookAttributeCommand(t, 23));
}

TEST(KeloNavAttributes, ShapeFillWhoseScaledOutlineCannotBeStoredLeavesTheItem)
{
    // The outline is scaled for the new shape; an outline the store cannot
    // keep is refused before the old item is erased, not after.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The last two are finite. An outline 2 wide scaled by 1e38 is 2e38 wide, which still fits a
    // float, so a test of the scaled points for NaN and infinity alone would let it pass.
    const float scales[][2] = {{nan, 1}, {1, inf}, {1e38f, 1}, {1, -1e30f}};
    for (const auto& scale : scales) {
        ItemsInstance t;
        const int32_t shape = t.nav.Add_Line(0, 0, 0, 2, 2, 0, 1, 1, 0, 0, t.noProps);
        t.interp.items[shape] = {7, {0, 0, 0, 0, 2, 0, 0, 2, 2, 0}, {""}, {}};
        t.interp.taken.clear();
        EXPECT_EQ(t.nav.ChangeShapeFillData(shape, Solid_f, 0, 2, 0, "", 0, 0, scale[0], scale[1]), 0)
            << scale[0] << " " << scale[1];
        EXPECT_FALSE(TookAttributeCommand(t, 23)) << scale[0] << " " << scale[1];
    }
}

TEST(KeloNavAttributes, ExtraDataNeedsARow)
{
    ItemsInstance t;
    // Cleared first, so that the check after the refused call shows the drawing was not marked as
    // changed.
    t.in.Dim().IsChanged = false;
    EXPECT_FALSE(t.nav.SetHandleExtraData(12, "data"));
    EXPECT_FALSE(t.in.Dim().IsChanged);
    EXPECT_EQ(t.nav.GetHandleExtraData(12), "");
}

// ---- Nodes and closed polygons --------------------------------------------------------------------

TEST(KeloNavNodes, AllNodesAreDistinctCoordinates)
{
    ItemsInstance t;
    // Filled beforehand: on an empty drawing the call returns false and must also empty both
    // lists.
    cKeloNav::Floats x{1}, y{1};
    EXPECT_FALSE(t.nav.GetAllNodes(x, y));
    EXPECT_TRUE(x.empty());
    EXPECT_TRUE(y.empty());

    const int32_t line = t.nav.Add_Line(0, 0, 0, 10, 5, 0, 1, 1, 0, 0, t.noProps);
    const int32_t point = t.nav.Add_Point(10, 7, 0, 1, 1, 0, 0, t.noProps);
    t.interp.items[line] = {2, {0, 0, 0, 0, 10, 5, 0}, {""}, {}};
    t.interp.items[point] = {1, {0, 10, 7, 0}, {""}, {}};
    EXPECT_TRUE(t.nav.GetAllNodes(x, y));
    // The two axes are gathered separately, each value once: x 0, 10, 10 gives two entries and y
    // 0, 5, 7 gives three. So x[i] and y[i] are not a point, and the lists may differ in length.
    EXPECT_EQ(x, (cKeloNav::Floats{0, 10}));
    EXPECT_EQ(y, (cKeloNav::Floats{0, 5, 7}));

    // A text gives its first two points only.
    t.interp.items[point] = {6, {0, 10, 7, 0, 11, 8, 0, 50, 50, 0}, {""}, {}};
    EXPECT_TRUE(t.nav.GetAllNodes(x, y));
    // 10 and 11 come from the first two points; 50, from the third, must be missing.
    EXPECT_EQ(x, (cKeloNav::Floats{0, 10, 11}));
}

// A drawing with more distinct coordinates than a 16-bit count holds
// still gives them all.
TEST(KeloNavNodes, MoreThan32767DistinctCoordinatesAreAllGiven)
{
    ItemsInstance t;
    const int32_t line = t.nav.Add_Line(0, 0, 0, 10, 5, 0, 1, 1, 0, 0, t.noProps);
    constexpr int kVertices = 40000;
    std::vector<float> data{0};
    // Begins with the filler element, after which each vertex adds x, y and z.
    for (int i = 0; i < kVertices; ++i)
        data.insert(data.end(), {static_cast<float>(i), 7, 0});
    t.interp.items[line] = {3, data, {""}, {}};
    cKeloNav::Floats x, y;
    ASSERT_TRUE(t.nav.GetAllNodes(x, y));
    // Each x from 0 to 39999 occurs once, so the upper bound is 40000, beyond the 32767 a signed
    // 16-bit number can reach; y is 7 throughout and leaves one entry.
    ASSERT_EQ(x.UBound(), kVertices);
    EXPECT_EQ(x[1], 0);
    EXPECT_EQ(x[kVertices], kVertices - 1);
    EXPECT_EQ(y, (cKeloNav::Floats{7}));
}

TEST(KeloNavNodes, ClosedPolygons)
{
    ItemsInstance t;
    // An empty request returns false and leaves this 99 in place, unlike a request without a match
    // at the end, which empties the list.
    cKeloNav::Handles_t out{99};
    EXPECT_FALSE(t.nav.GetClosedPolygons({}, out));
    EXPECT_EQ(out, (cKeloNav::Handles_t{99}));
    t.interp.items[1] = {3, {0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0}, {""}, {}};   // open, connected
    t.interp.items[2] = {3, {0, 0, 0, 0, 1, 0, 0, 5, 5, 0, 1, 1, 0}, {""}, {}};   // broken
    t.interp.items[3] = {2, {0, 0, 0, 0, 1, 0, 0}, {""}, {}};                     // line
    t.interp.items[4] = {5, {0, 0, 0, 0, 1, 1, 0}, {""}, {}};                     // circle
    t.interp.items[5] = {7, {0, 0, 0, 0, 1, 0, 0, 1, 1, 0}, {""}, {}};            // shape
    // Points go in pairs, one pair for each segment: (0,0)-(0,1), (0,1)-(1,1), (1,1)-(0,0), a
    // closed triangle.
    t.interp.items[6] = {3, {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0}, {""}, {}};
    EXPECT_TRUE(t.nav.GetClosedPolygons({1, 2, 3, 4, 5, 6}, out));
    // Item 1 is taken although its last end does not meet its first point: it is enough that each
    // segment starts where the one before ended. Item 2 jumps from 1,0 to 5,5 and is left out.
    EXPECT_EQ(out, (cKeloNav::Handles_t{1, 6}));
    EXPECT_FALSE(t.nav.GetClosedPolygons({3, 4}, out));
    EXPECT_TRUE(out.empty());
}

// ---- Inside and outside outlines ------------------------------------------------------------------

// A source item of the given type and geometry with colour 3 and layer 2.
int32_t Source(ItemsInstance& t, int32_t type, std::vector<float> data)
{
    // The line drawn here serves to get a handle and a record; what the outline code sees as type
    // and geometry is the item entered below.
    const int32_t h = t.nav.Add_Line(0, 0, 0, 1, 1, 0, 1, 1, 0, 0, t.noProps);
    FakeItem item{type, std::move(data), {""}, {}};
    item.attr.Color_a = 3;
    item.attr.Layer_a = 2;
    item.attr.Width_a = 1;
    t.interp.items[h] = item;
    return h;
}

TEST(KeloNavOutlines, CirclesAndEllipses)
{
    struct Case {
        std::vector<float> box;
        int32_t method;
        float distance;
        float a, b; // 0: nothing made
    };
    // Method 1 goes inwards and 2 outwards, and the distance is applied to both radii: 10 - 2 = 8,
    // 10 + 2 = 12, and 10 by 5 widened by 1 is 11 by 6. Nothing is made once a radius is no longer
    // above 0, as with 2 - 3 = -1 or 5 - 5 = 0.
    const Case cases[] = {
        {{0, -10, -10, 0, 10, 10, 0}, 1, 2, 8, 8},
        {{0, -10, -10, 0, 10, 10, 0}, 2, 2, 12, 12},
        {{0, -10, -5, 0, 10, 5, 0}, 2, 1, 11, 6},
        {{0, -10, -5, 0, 10, 5, 0}, 1, 1, 9, 4},
        {{0, -2, -2, 0, 2, 2, 0}, 1, 3, 0, 0},
        {{0, -10, -5, 0, 10, 5, 0}, 1, 5, 0, 0},
    };
    for (const Case& c : cases) {
        ItemsInstance t;
        const int32_t h = Source(t, 5, c.box);
        const int32_t depth = Depth(t);
        // Cleared after the source is made, so the list holds just what the outline call draws.
        t.links.ellipses.clear();
        const bool made = t.nav.CreateInOutLinePolygon({h}, c.method, c.distance);
        if (c.a == 0) {
            EXPECT_FALSE(made);
            EXPECT_TRUE(t.links.ellipses.empty());
            EXPECT_EQ(Depth(t), depth);
            continue;
        }
        EXPECT_TRUE(made);
        ASSERT_EQ(t.links.ellipses.size(), 1u);
        EXPECT_FLOAT_EQ(t.links.ellipses[0].xr, c.a);
        EXPECT_FLOAT_EQ(t.links.ellipses[0].yr, c.b);
        EXPECT_EQ(Depth(t), depth + 1);
        // 18 in two bytes, low byte first: outlines have an undo kind of their own and not the 3
        // of a plain create.
        EXPECT_EQ(t.NewestUndo().substr(0, 2), std::string("\x12\x00", 2));
        EXPECT_FALSE(t.in.Dim().UndoPause);
    }
}

TEST(KeloNavOutlines, SquareOfSegmentsOneReversedIsOnePolylineAndOneUndo)
{
    ItemsInstance t;
    // (0,0)-(10,0), (10,10)-(10,0) reversed, (10,10)-(0,10), (0,10)-(0,0).
    const int32_t square = Source(t, 3, {0, 0, 0, 0, 10, 0, 0, 10, 10, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0,
                                         0, 10, 0, 0, 0, 0});
    const int32_t circle = Source(t, 5, {0, -10, -10, 0, 10, 10, 0});
    // Its second segment starts at 5,5 and not at 1,0, where the first one ended, so no outline
    // can be run through it.
    const int32_t broken = Source(t, 3, {0, 0, 0, 0, 1, 0, 0, 5, 5, 0, 6, 6, 0});
    const int32_t before = t.LastHandle();
    const int32_t depth = Depth(t);
    EXPECT_TRUE(t.nav.CreateInOutLinePolygon({square, circle, broken}, 2, 1));
    // One polyline for the square and one circle; the broken item adds nothing and does not make
    // the call fail. Both new items share a single undo entry.
    EXPECT_EQ(t.LastHandle(), before + 2);
    EXPECT_TRUE(t.interp.vertex.empty());
    EXPECT_EQ(Depth(t), depth + 1);
    EXPECT_TRUE(t.in.Store().GetExplodeStr().empty());
}

TEST(KeloNavOutlines, OutlinesTheEngineCannotOffsetGoToTheVertexLibrary)
{
    ItemsInstance t;
    // A single segment encloses no area, so the engine has no side to offset towards and the item
    // is passed on.
    const int32_t h = Source(t, 3, {0, 0, 0, 0, 10, 0, 0});
    EXPECT_TRUE(t.nav.CreateInOutLinePolygon({h}, 1, 0.5f));
    ASSERT_EQ(t.interp.vertex.size(), 1u);
    const auto& v = t.interp.vertex[0];
    EXPECT_EQ(v.energty, 501);
    // The method as one character, then the distance as text with a space in place of the sign and
    // no zero before the point: 0.5 becomes " .5".
    EXPECT_EQ(v.info, std::string("\x01") + " .5");
    EXPECT_EQ(v.rec, 8);
    // Four 32-bit floats, low byte first: 0, 0, 10, 0, that is the points (0,0) and (10,0) without
    // their z. 10 is stored as 00 00 20 41, and the record length of 8 is one such pair.
    EXPECT_EQ(v.sel, std::string("\0\0\0\0\0\0\0\0\0\0\x20\x41\0\0\0\0", 16));
}

TEST(KeloNavOutlines, ItemsWithoutOutlineMakeNothing)
{
    ItemsInstance t;
    const int32_t line = Source(t, 2, {0, 0, 0, 0, 1, 1, 0});
    const int32_t text = Source(t, 6, {0, 0, 0, 0, 1, 1, 0});
    const int32_t point = Source(t, 1, {0, 0, 0, 0});
    const int32_t before = t.LastHandle();
    const int32_t depth = Depth(t);
    EXPECT_FALSE(t.nav.CreateInOutLinePolygon({line, text, point}, 1, 1));
    EXPECT_FALSE(t.nav.CreateInOutLinePolygon({}, 1, 1));
    // Taken after the sources were made, so equal values prove that neither call added an item,
    // and the depth below that neither pushed an undo entry.
    EXPECT_EQ(t.LastHandle(), before);
    EXPECT_EQ(Depth(t), depth);
}

} // namespace
