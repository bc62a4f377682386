// The view of a set in a picture box: the window and the scale it sets,
// the drawing of a set kind by kind and of one entity highlighted, inserts
// nested and inserting themselves, picking under a 10-pixel box, and the
// extents in whole units.
#include "tests/support/TestApp.h"

#include "control/geometry/GeoPictureBoxForms.h"
#include "control/geometry/cGeometry.h"
#include "platform/forms/PictureBox.h"
#include "platform/runtime/Runtime.h"

#include "GeometryTestRecords.h"
#include "RecordingPictureBox.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The colour counts when a set is drawn with colour -1, which keeps each record's own; any other
// colour given to the drawing replaces it.
GeoLine ViewLine(float x1, float y1, float x2, float y2, int32_t colour = 0)
{
    GeoLine L = cGeometry().MakeLine(x1, y1, x2, y2);
    L.Attr.Color = colour;
    return L;
}

// An insert refers to its block by name, so the name must match a ViewBlock in the same drawing.
// The scale of 1 keeps the block's lengths: a line from 0 to 1 inserted at x 5 is drawn from 5 to
// 6.
GeoInsert ViewInsert(const char* block, float x, float y)
{
    GeoInsert i;
    i.BlockName = QString::fromLatin1(block);
    i.Position.X = x;
    i.Position.Y = y;
    i.ScaleX = i.ScaleY = 1;
    return i;
}

GeoBlock ViewBlock(const char* name)
{
    GeoBlock b;
    b.Name = QString::fromLatin1(name);
    return b;
}

// The colour of every drawing call in order (a text by the colour set
// before it), repeats of one colour in a row counted once.
std::vector<int32_t> ViewColours(const RecordingPictureBox& box)
{
    // Works only from the recorded calls, so it shows the order of drawing and not the order in
    // which the records were filled in.
    std::vector<int32_t> out;
    int32_t fore = 0;
    for (const auto& c : box.calls) {
        int32_t colour = 0;
        // Setting the colour draws nothing, so it is only remembered for the next Print, which
        // carries no colour itself.
        if (c.name == "ForeColor") {
            fore = static_cast<int32_t>(c.args[0]);
            continue;
        }
        // The colour's place depends on what comes before it: two coordinates for PSet and LineTo,
        // four for Line, and centre and radius for Circle.
        if (c.name == "Print")
            colour = fore;
        else if (c.name == "PSet" || c.name == "LineTo")
            colour = static_cast<int32_t>(c.args[2]);
        else if (c.name == "Line")
            colour = static_cast<int32_t>(c.args[4]);
        else if (c.name == "Circle")
            colour = static_cast<int32_t>(c.args[3]);
        else
            continue;
        // A curve drawn in many strokes gives one entry. Two neighbouring records of the same
        // colour would also merge, so the tests give them different ones.
        if (out.empty() || out.back() != colour)
            out.push_back(colour);
    }
    return out;
}

// The end points of the Line calls as the box received them. Y is negated there, since the box
// counts downwards: a line at y 5 appears at -5.
std::vector<std::vector<double>> ViewLinesDrawn(const RecordingPictureBox& box)
{
    std::vector<std::vector<double>> out;
    for (const auto& c : box.calls)
        if (c.name == "Line")
            out.push_back({c.args[0], c.args[1], c.args[2], c.args[3]});
    return out;
}

// A box where 10 pixels are 0.125 units: the pick box reaches 0.0625 each way.
struct ViewPick {
    RecordingPictureBox box;
    GeoDrawing sets{GeoBlock{}};
    // Values no pick in these tests would produce. A miss must leave both the reference and the
    // point below untouched, which the tests check by finding them again.
    GeoEntityRef ref{QStringLiteral("none"), -7};
    GeoPoint at = cGeometry().MakePoint(-100, -100);
    // At 80 pixels to the unit, 10 pixels are 10 / 80 = 0.125 units. The value is exact in binary,
    // so the expected crossings can be compared without a tolerance.
    ViewPick() { box.pixelsPerUnit = 80; }
    // Searches set 0 only. The results stay in ref and at, so a test that needs untouched values
    // makes a new ViewPick for each case.
    bool Pick(float x, float y) { return cGeometry().PickEntity(box, sets, 0, x, y, ref, at); }
};

} // namespace

// The box measures 3000 by 2000. A window of 10 by 5 is fitted by its width, giving a height of 10
// * 2000 / 3000; one of 1 by 10 by its height, giving a width of 10 * 3000 / 2000 = 15. The top is
// the larger Y negated. A window without width or height sets nothing.
TEST(GeometryView, SetViewWindowOrdersTheCornersAndFitsTheLargerExtent)
{
    const cGeometry g;
    const struct {
        const char* what;
        GeoLine window;
        std::vector<std::string> calls;
        float left, top, width, height;
    } cases[] = {
        {"wide, corners reversed", ViewLine(10, 5, 0, 0), {"ScaleLeft", "ScaleTop", "ScaleWidth", "ScaleHeight"},
         0, -5, 10, 2000.f / 3000.f * 10},
        {"square: fitted by its height", ViewLine(0, 0, 4, 4), {"ScaleLeft", "ScaleTop", "ScaleHeight", "ScaleWidth"},
         0, -4, 6, 4},
        {"tall", ViewLine(1, -3, 2, 7), {"ScaleLeft", "ScaleTop", "ScaleHeight", "ScaleWidth"}, 1, -7, 15, 10},
        {"equal x values", ViewLine(3, 0, 3, 5), {}, 7, 8, 9, 10},
        {"equal y values", ViewLine(0, 2, 5, 2), {}, 7, 8, 9, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPictureBox box;
        box.outerWidth = 3000, box.outerHeight = 2000;
        // A scale unlike any the windows produce, so the two empty windows can be seen to leave it
        // alone.
        box.left = 7, box.top = 8, box.width = 9, box.height = 10;
        // A copy, because SetViewWindow puts the corners of the window it is given in order.
        GeoLine window = c.window;
        g.SetViewWindow(window, box);
        EXPECT_LE(window.P1.X, window.P2.X);
        EXPECT_LE(window.P1.Y, window.P2.Y);
        // The order of the calls counts too: the extent that decides the fit is set before the one
        // derived from it.
        EXPECT_EQ(box.Names(), c.calls);
        EXPECT_FLOAT_EQ(box.left, c.left);
        EXPECT_FLOAT_EQ(box.top, c.top);
        EXPECT_FLOAT_EQ(box.width, c.width);
        EXPECT_FLOAT_EQ(box.height, c.height);
    }
    RecordingPictureBox box;
    box.outerWidth = 3000, box.outerHeight = 2000;
    // The loop only checks that the corners are in order; here their exact values are compared, so
    // a window ordered but altered would fail.
    GeoLine reversed = ViewLine(10, 5, 0, 0);
    g.SetViewWindow(reversed, box);
    EXPECT_EQ(std::make_tuple(reversed.P1.X, reversed.P1.Y, reversed.P2.X, reversed.P2.Y),
              std::make_tuple(0.f, 0.f, 10.f, 5.f));
}

// The line's middle is (5, 0) and the scale 6 by 4, so the window runs from 2 to 8 and from -2 to
// 2. Only the scale's left and top move. An index past the last set throws.
TEST(GeometryView, CentreViewOnSetKeepsTheScaleSize)
{
    const cGeometry g;
    GeoDrawing sets{GeoBlock{}};
    sets[0].Lines = {ViewLine(0, 0, 10, 0)};
    RecordingPictureBox box;
    box.outerWidth = 3000, box.outerHeight = 2000;
    box.width = 6, box.height = 4;
    GeoLine window;
    g.CentreViewOnSet(sets, 0, window, box);
    EXPECT_EQ(std::make_tuple(window.P1.X, window.P1.Y, window.P2.X, window.P2.Y),
              std::make_tuple(2.f, -2.f, 8.f, 2.f));
    EXPECT_FLOAT_EQ(box.left, 2);
    EXPECT_FLOAT_EQ(box.top, -2);
    EXPECT_FLOAT_EQ(box.width, 6);
    EXPECT_FLOAT_EQ(box.height, 4);
    EXPECT_THROW(g.CentreViewOnSet(sets, 1, window, box), rt::Error);
}

TEST(GeometryView, DrawEntitySetDrawsKindAfterKind)
{
    const cGeometry g;
    GeoDrawing sets{ViewBlock(""), ViewBlock("B")};
    GeoBlock& set = sets[0];
    set.Points = GeoTestPoints({{1, 1}});
    set.Points[0].Attr.Color = 1;
    set.Faces.resize(1);
    set.Faces[0].V2.X = 1;
    set.Faces[0].V3.Y = 1;
    set.Faces[0].Attr.Color = 8;
    set.Inserts = {ViewInsert("B", 5, 5)};
    set.Texts.resize(1);
    set.Texts[0].Text = QStringLiteral("abc");
    set.Texts[0].Height = 1;
    set.Texts[0].Attr.Color = 7;
    set.PolyLines.resize(1);
    set.PolyLines[0].Points = GeoTestPoints({{0, 0}, {1, 1}, {2, 0}});
    set.PolyLines[0].Attr.Color = 6;
    set.Splines.resize(1);
    set.Splines[0].Points = GeoTestPoints({{0, 0}, {1, 1}, {2, 0}});
    set.Splines[0].Attr.Color = 5;
    set.Ellipses = {GeoTestEllipse54(0, 360, 8)};
    set.Ellipses[0].Attr.Color = 4;
    set.Arcs = {GeoTestArc(0, 0, 1, 0, 90)};
    set.Arcs[0].Attr.Color = 3;
    set.Lines = {ViewLine(0, 0, 1, 0, 2)};
    sets[1].Lines = {ViewLine(0, 0, 1, 0, 9)};
    sets[1].Texts = {set.Texts[0]};
    sets[1].Texts[0].Attr.Color = 10;

    RecordingPictureBox box;
    // Mode 13 with colour -1 draws each record in its own colour. Drawing also writes to the set:
    // the width of the printed text is stored in the record, where picking a text later reads it.
    g.DrawEntitySet(box, sets, 0, 13, -1, 0);
    EXPECT_EQ(ViewColours(box), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The text takes the mode and colour given; its width is the record's
    // printed width afterwards.
    EXPECT_FLOAT_EQ(sets[0].Texts[0].WidthFactor, 3);

    // The inverting pen leaves out the insert's texts, not the set's own.
    RecordingPictureBox inverted;
    // The same set again in mode 6. Colour 10, the text inside the block, is now missing, while 7,
    // the set's own text, is still drawn.
    g.DrawEntitySet(inverted, sets, 0, 6, -1, 0);
    EXPECT_EQ(ViewColours(inverted), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // No drawing call may switch the box to another mode on the way, not even for the insert.
    for (const auto& c : inverted.calls) {
        if (c.name == "DrawMode") {
            EXPECT_EQ(c.args[0], 6);
        }
    }

    // A given colour replaces every record's own.
    RecordingPictureBox red;
    // All strokes now share one colour, so ViewColours reduces the whole drawing to a single
    // entry.
    g.DrawEntitySet(red, sets, 0, 13, 255, 0);
    EXPECT_EQ(ViewColours(red), (std::vector<int32_t>{255}));
}

// Every record is drawn, also past index 32767 of its kind: each point of a
// long list once, at its own place.
TEST(GeometryView, DrawEntitySetDrawsEveryRecordOfALongList)
{
    const cGeometry g;
    GeoDrawing sets{ViewBlock("")};
    // The count lies beyond both 32767 and 65535, so a signed or an unsigned 16-bit index would
    // wrap round. A float holds each of these whole numbers exactly, which allows the exact
    // comparison below.
    for (int i = 0; i < 70000; ++i)
        sets[0].Points.push_back(g.MakePoint(float(i), 0));
    RecordingPictureBox box;
    g.DrawEntitySet(box, sets, 0, 13, -1, 0);
    std::vector<double> xs;
    for (const auto& c : box.calls)
        if (c.name == "PSet")
            xs.push_back(c.args[0]);
    // The count is settled first. The loop then stops at the first wrong point instead of
    // reporting up to 70000 of them.
    ASSERT_EQ(xs.size(), 70000u);
    for (size_t i = 0; i < xs.size(); ++i)
        ASSERT_EQ(xs[i], double(i)) << i;
}

TEST(GeometryView, DrawEntityHighlightedThenItsGrips)
{
    const cGeometry g;
    GeoDrawing sets{ViewBlock(""), ViewBlock("B")};
    // Its own colour, 77, must not appear: the highlight colour replaces it.
    sets[0].Lines = {ViewLine(0, 0, 4, 2, 77)};
    sets[0].Inserts = {ViewInsert("B", 5, 5)};
    sets[1].Lines = {ViewLine(0, 0, 1, 0, 9)};

    RecordingPictureBox box;
    g.DrawEntityHighlighted(box, sets, 0, {QStringLiteral("Line"), 0}, 255);
    std::vector<std::string> seen;
    // Width and mode are set by calls of their own and hold until changed, so they are followed
    // here and written beside each stroke.
    int16_t width = 0, mode = 0;
    for (const auto& c : box.calls) {
        if (c.name == "DrawWidth")
            width = static_cast<int16_t>(c.args[0]);
        else if (c.name == "DrawMode")
            mode = static_cast<int16_t>(c.args[0]);
        else if (c.name == "Line")
            seen.push_back("Line " + std::to_string(int(c.args[4])) + " mode " + std::to_string(mode));
        else if (c.name == "PSet")
            seen.push_back("PSet " + std::to_string(int(c.args[0])) + "," + std::to_string(int(c.args[1])) + " " +
                           std::to_string(int(c.args[2])) + " width " + std::to_string(width) + " mode " +
                           std::to_string(mode));
    }
    // The line comes first and its grips after it, so the grips lie on top. They are points of
    // width 3 at both ends in colour 16776960, which is 0xFFFF00; the end (4, 2) is drawn at (4,
    // -2).
    EXPECT_EQ(seen, (std::vector<std::string>{"Line 255 mode 13", "PSet 0,0 16776960 width 3 mode 13",
                                              "PSet 4,-2 16776960 width 3 mode 13"}));

    RecordingPictureBox insert;
    g.DrawEntityHighlighted(insert, sets, 0, {QStringLiteral("Insert"), 0}, 255);
    // An insert is not drawn first in the given 255 but in 8355839, which is 0x7F7FFF, and not in
    // its line's own colour 9 either.
    EXPECT_EQ(ViewColours(insert).front(), 8355839);
    EXPECT_EQ(ViewLinesDrawn(insert), (std::vector<std::vector<double>>{{5, -5, 6, -5}}));
}

// Offsets of nested inserts add up: 10 + 1 puts B's line from 11 to 12. A block that inserts
// itself would go on without end, so the inner insert is left out and only one line is drawn.
TEST(GeometryView, InsertsNestedAndInsertingThemselves)
{
    const cGeometry g;
    // The set's insert of A at (10, 0); A inserts B at (1, 0); B holds a line.
    GeoDrawing nested{ViewBlock(""), ViewBlock("A"), ViewBlock("B")};
    nested[0].Inserts = {ViewInsert("A", 10, 0)};
    nested[1].Inserts = {ViewInsert("B", 1, 0)};
    nested[2].Lines = {ViewLine(0, 0, 1, 0)};
    RecordingPictureBox box;
    g.DrawEntitySet(box, nested, 0, 13, -1, 0);
    // Negating a Y of 0 gives -0.0, which compares equal to 0.0, so the sign does not affect the
    // result.
    EXPECT_EQ(ViewLinesDrawn(box), (std::vector<std::vector<double>>{{11, -0.0, 12, -0.0}}));

    // A block inserting itself is drawn once, from the set and on its own.
    GeoDrawing itself{ViewBlock(""), ViewBlock("A")};
    itself[0].Inserts = {ViewInsert("A", 0, 0)};
    itself[1].Lines = {ViewLine(0, 0, 1, 0)};
    itself[1].Inserts = {ViewInsert("A", 2, 0)};
    RecordingPictureBox once;
    g.DrawEntitySet(once, itself, 0, 13, -1, 0);
    EXPECT_EQ(ViewLinesDrawn(once).size(), 1u);
    // Starting from DrawInsert must stop the repetition as well, without DrawEntitySet around it.
    RecordingPictureBox alone;
    g.DrawInsert(alone, itself[0].Inserts[0], itself, 13, -1, 0);
    EXPECT_EQ(ViewLinesDrawn(alone).size(), 1u);
}

TEST(GeometryView, PickPointsFirstThenLinesBySides)
{
    ViewPick pick;
    // The line also passes through the box, so the result shows that a point wins over a line. The
    // point returned is the entity's own (1, 1), not the place of the pick at 1.02.
    pick.sets[0].Points = GeoTestPoints({{1, 1}});
    pick.sets[0].Lines = {ViewLine(0, 1, 2, 1)};
    ASSERT_TRUE(pick.Pick(1.02f, 1));
    EXPECT_EQ(std::make_pair(pick.ref.Kind, pick.ref.Index), std::make_pair(QStringLiteral("Point"), int16_t(0)));
    EXPECT_EQ(std::make_pair(pick.at.X, pick.at.Y), std::make_pair(1.f, 1.f));

    // The box reaches 0.0625 each way. Picking at (5, 0.03) puts its left side at 4.9375, where
    // the line at y 0 crosses it. At y 0.07 the box ends at 0.0075, just above the line. The
    // corner case touches the box only at (1.0625, 1.0625).
    const struct {
        const char* what;
        GeoLine line;
        float x, y;
        bool hit;
        float hx, hy;
    } cases[] = {
        {"crossing the left side", ViewLine(0, 0, 10, 0), 5, 0.03f, true, 4.9375f, 0},
        {"starting at the box's corner", ViewLine(1.0625f, 1.0625f, 5, 3), 1, 1, true, 1.0625f, 1.0625f},
        {"passing beside the box", ViewLine(0, 0, 10, 0), 5, 0.07f, false, -100, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ViewPick lines;
        lines.sets[0].Lines = {c.line};
        EXPECT_EQ(lines.Pick(c.x, c.y), c.hit);
        EXPECT_EQ(lines.ref.Kind, c.hit ? QStringLiteral("Line") : QStringLiteral("none"));
        EXPECT_EQ(std::make_pair(lines.at.X, lines.at.Y), std::make_pair(c.hx, c.hy));
    }
}

// A pick names its entity by a 16-bit index: a point past index 32767
// under the box is not picked; its index wrapped round named point 5,
// which lies far away.
TEST(GeometryView, APickNamesNoEntityPastTheLastIndex)
{
    ViewPick pick;
    pick.sets[0].Points.assign(70000, cGeometry().MakePoint(100, 100));
    // 65541 is 65536 + 5, so cut to 16 bits it would name point 5. All other points lie at (100,
    // 100), away from the box.
    pick.sets[0].Points[65541] = cGeometry().MakePoint(1, 1);
    EXPECT_FALSE(pick.Pick(1, 1));
    EXPECT_EQ(pick.ref.Kind, QStringLiteral("none"));
    // 32767 is the largest index a 16-bit reference can hold and must still be found.
    pick.sets[0].Points[32767] = cGeometry().MakePoint(1, 1);
    EXPECT_TRUE(pick.Pick(1, 1));
    EXPECT_EQ(pick.ref.Index, 32767);
}

TEST(GeometryView, PickTextsFacesInsertsAndNothing)
{
    GeoDrawing sets{ViewBlock(""), ViewBlock("B")};
    GeoText text;
    // Set by hand because nothing is drawn here. Picking takes it as the printed width, so the
    // base line runs from x 0 to 5.
    text.WidthFactor = 5;
    text.Height = 1;
    GeoFace face;
    face.V1 = cGeometry().MakePoint(20, 0);
    face.V2 = cGeometry().MakePoint(30, 0);
    face.V3 = cGeometry().MakePoint(20, 10);
    sets[1].Lines = {ViewLine(0, 0, 2, 0)};
    // A text is hit only along its base line: 0.4 above it misses, although the height is 1. Text
    // and face give back their position and first corner. The insert is found through the block's
    // line, placed from (40, 40) to (42, 40), and leaves the point unchanged.
    const struct {
        const char* what;
        float x, y;
        const char* kind;
        float hx, hy;
    } cases[] = {
        {"text on its base line", 3, 0, "Text", 0, 0},
        {"text above its base line", 3, 0.4f, "none", -100, -100},
        {"face by its long edge", 25, 5, "Face", 20, 0},
        {"insert by its placed line: the point stays", 41, 40, "Insert", -100, -100},
        {"nothing there", 60, 60, "none", -100, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ViewPick pick;
        // Every case starts from a fresh copy, so its reference and point still hold their
        // starting values.
        pick.sets = sets;
        pick.sets[0].Texts = {text};
        pick.sets[0].Faces = {face};
        pick.sets[0].Inserts = {ViewInsert("B", 40, 40)};
        EXPECT_EQ(pick.Pick(c.x, c.y), std::string(c.kind) != "none");
        EXPECT_EQ(pick.ref.Kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(pick.ref.Index, std::string(c.kind) != "none" ? 0 : -7);
        EXPECT_EQ(std::make_pair(pick.at.X, pick.at.Y), std::make_pair(c.hx, c.hy));
    }
}

TEST(GeometryView, PickCurvesByTheirCrossings)
{
    // Each place lies on its curve: the end of the arc at 90 degrees, the top of the ellipse, the
    // middle of a spline whose points are in one line, and a spot along the polyline's first
    // segment.
    const struct {
        const char* kind;
        std::function<void(GeoBlock&)> fill;
        float x, y;
    } cases[] = {
        {"Arc", [](GeoBlock& b) { b.Arcs = {GeoTestArc(0, 0, 5, 0, 90)}; }, 0, 5},
        {"Ellipse", [](GeoBlock& b) { b.Ellipses = {GeoTestEllipse54(0, 360, 32)}; }, 0, 4},
        {"Spline",
         [](GeoBlock& b) {
             b.Splines.resize(1);
             b.Splines[0].Points = GeoTestPoints({{0, 0}, {5, 0}, {10, 0}});
         },
         5, 0},
        {"PolyLine",
         [](GeoBlock& b) {
             b.PolyLines.resize(1);
             b.PolyLines[0].Points = GeoTestPoints({{0, 0}, {10, 0}, {10, 10}});
         },
         7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ViewPick pick;
        c.fill(pick.sets[0]);
        ASSERT_TRUE(pick.Pick(c.x, c.y));
        EXPECT_EQ(pick.ref.Kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(pick.at.Attr.Color, 0xFF0000);
        // The point found is where the curve crosses a side of the pick box, not the place picked,
        // so it may be off by half the box, 0.0625, plus rounding.
        EXPECT_NEAR(pick.at.X, c.x, 0.0625 + 1e-4);
        EXPECT_NEAR(pick.at.Y, c.y, 0.0625 + 1e-4);
        // A second box with the same curve, picked 20 units away in both directions, shows that
        // the hit above depends on the place.
        ViewPick away;
        c.fill(away.sets[0]);
        EXPECT_FALSE(away.Pick(c.x + 20, c.y + 20));
    }
}

TEST(GeometryView, DrawEntitySetOnAFormsBox)
{
    // Qt needs its application object before any widget is made, so this must come before the
    // picture box.
    testsupport::App();
    forms::PictureBox picture;
    // A frame would take pixels from the 300 by 200 area, and the positions below count on all of
    // it.
    picture.setFrameShape(QFrame::NoFrame);
    picture.resize(300, 200);
    picture.SetBackColor(0xFFFFFF);
    GeoPictureBoxForms box(picture);
    const cGeometry g;
    GeoDrawing sets{GeoBlock{}};
    sets[0].Lines = {ViewLine(0, 0, 10, 5, 0x0000FF)};
    GeoLine window = ViewLine(0, 0, 10, 5);
    // The width of 10 decides the fit in a 3 to 2 box, so a unit is 30 pixels and the height 10 *
    // 200 / 300 = 6.667. The world's (0, 0) then lies at pixel row 5 * 30 = 150.
    g.SetViewWindow(window, box);
    EXPECT_NEAR(box.ScaleHeight(), 6.667, 1e-3);
    EXPECT_FLOAT_EQ(box.ScaleTop(), -5);
    g.DrawEntitySet(box, sets, 0, 13, -1, 1);
    const QImage image = picture.Image();
    // Looks for the line's colour within 2 pixels of a place, which allows for pen width and
    // rounding. Places on the edge of the image are looked up too, so each pixel is checked
    // against its bounds before it is read.
    auto inkNear = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                    (image.pixel(px, py) & 0xFFFFFF) == 0xFF0000) // red in the image's RGB
                    return true;
            }
        return false;
    };
    // Start, middle and end of the line: (0, 0) is pixel (0, 150), (5, 2.5) is (150, 75), and (10,
    // 5) would be (300, 0), just past the last column, 299.
    EXPECT_TRUE(inkNear(0, 150));
    EXPECT_TRUE(inkNear(150, 75));
    EXPECT_TRUE(inkNear(299, 0));
    // The line's lowest point is at row 150. From 153 on, every pixel must still be the white
    // background.
    for (int y = 153; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
}

TEST(GeometryView, SweepSetExtentsInWholeUnits)
{
    const cGeometry g;
    GeoDrawing sets{GeoBlock{}, GeoBlock{}};
    sets[0].Lines = {ViewLine(0.5f, -2.5f, 9.2f, 3)};
    const std::optional<GeoLine> e = g.SweepSetExtents(sets, 0);
    ASSERT_TRUE(e.has_value());
    // The extents are widened outwards to whole units: 0.5 down to 0, -2.5 down to -3 and 9.2 up
    // to 10, while 3 stays 3.
    EXPECT_EQ(std::make_tuple(e->P1.X, e->P1.Y, e->P2.X, e->P2.Y), std::make_tuple(0.f, -3.f, 10.f, 3.f));
    // A set without entities has no extents. An index past the last set gives the same empty
    // result here, where CentreViewOnSet throws.
    EXPECT_FALSE(g.SweepSetExtents(sets, 1).has_value());
    EXPECT_FALSE(g.SweepSetExtents(sets, 2).has_value());
}
