// The shape members: the figures' outlines, vertex counts and shape types,
// the refused fills and curve types, the extended vector anchor, the open
// outline of a polyline shape, the text shape, and picture and metafile
// fills prepared in the work folder.
#include "ShapeControl.h"

#include "control/common/LibMath.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_jobs.h"
#include "platform/com/Dispatch.h"

#include <algorithm>

namespace {

// Vertex lists count from 1, so the search skips slot 0; its filler could otherwise pass for the
// smallest value. The list must hold at least one vertex, since the result is read without a
// check.
float ShapesMin(const std::vector<float>& v) { return *std::min_element(v.begin() + 1, v.end()); }
float ShapesMax(const std::vector<float>& v) { return *std::max_element(v.begin() + 1, v.end()); }

} // namespace

TEST(KeloShapes, EveryFigureStoresItsShapeType)
{
    ShapeControl c;
    const KeloFill_t fill;
    struct Row {
        const char* member;
        int32_t type;
        std::function<int32_t(cKelo::Pen&)> add;
    };
    // These variables are captured by reference and shared by the rows below. The count starts at
    // -1, and the ellipse writes the resolved number back, so the circle and the arc after it
    // receive that number.
    float a = 10, b = 20, r = 5, w = 4, h = 3, x2 = 0, y2 = 10;
    // The arc row starts at (10, 0), ends at (0, 10) and takes (0, 0) as its centre.
    float xs = 10, ys = 0;
    int32_t nVert = -1, six = 6;
    std::string text = "AB";
    float height = 5, angle = 0;
    int16_t font = 1;
    cKelo::ShapeTextStyle style;
    cKelo::Floats px{0, 10, 10}, py{0, 0, 10}, pz{0, 0, 0};
    const std::vector<Row> rows = {
        {"ellipse", Ellipse_s, [&](cKelo::Pen& p) { return c.k.Add_ShapeEllipse(a, b, r, w, {}, fill, nVert, p); }},
        {"circle", Circle_s, [&](cKelo::Pen& p) { return c.k.Add_ShapeCircle(a, b, r, {}, fill, nVert, p); }},
        {"line", Line_s, [&](cKelo::Pen& p) { return c.k.Add_ShapeLine(a, b, r, w, {}, p); }},
        {"point", Point_s, [&](cKelo::Pen& p) { return c.k.Add_ShapePoint(a, b, {}, p); }},
        {"polyline", Polyline_s, [&](cKelo::Pen& p) { return c.k.Add_ShapePolyLine(px, py, pz, {}, p); }},
        {"text", Text_s,
         [&](cKelo::Pen& p) { return c.k.Add_ShapeText(text, a, b, height, {}, angle, font, p, style); }},
        {"arc", Arc_s, [&](cKelo::Pen& p) { return c.k.Add_ShapeArc(xs, ys, x2, y2, x2, ys, {}, fill, nVert, p); }},
        {"polygon", RegularPolygon_s,
         [&](cKelo::Pen& p) { return c.k.Add_ShapeRegularPolygon(a, b, r, six, {}, fill, p); }},
        {"rectangle", Rectangle_s, [&](cKelo::Pen& p) { return c.k.Add_ShapeRectangle(a, b, w, h, {}, fill, p); }},
    };
    for (const Row& row : rows) {
        // A new pen for each row. It comes back with resolved values, so a reused one would no
        // longer ask for the current settings.
        cKelo::Pen pen;
        const int32_t handle = row.add(pen);
        // The returned handle has to be that of the newest item, since the record read next is the
        // last one stored.
        EXPECT_EQ(handle, c.k.LastHandle()) << row.member;
        EXPECT_NE(handle, 0) << row.member;
        const ShapeRecord s = c.Last();
        EXPECT_EQ(s.type, row.type) << row.member;
        // The pen came back resolved: the current one.
        EXPECT_EQ(pen.iClr, c.Prop().ColorPenIndex()) << row.member;
        EXPECT_EQ(pen.iLayer, c.Prop().LayerPen()) << row.member;
    }
}

TEST(KeloShapes, RoundFiguresTakeTheCircleSectorsAndWriteThemBack)
{
    ShapeControl c;
    // The expected counts below rely on this setting, so the test stops here if it differs.
    ASSERT_EQ(c.Prop().CircleSectors(), 72);
    const KeloFill_t fill;
    float xc = 0, yc = 0, r = 10, b = 5;
    cKelo::Pen pen;
    // The circle cannot be drawn with 2 vertices and falls back to the circle sectors. The caller
    // learns the count used through the same variable.
    int32_t nVert = 2;
    ASSERT_NE(c.k.Add_ShapeCircle(xc, yc, r, {}, fill, nVert, pen), 0);
    EXPECT_EQ(nVert, 72);
    EXPECT_EQ(c.Last().n, 72);

    // The ellipse hands 2 on as it is: the geometry library refuses it.
    nVert = 2;
    const int32_t before = c.k.LastHandle();
    EXPECT_EQ(c.k.Add_ShapeEllipse(xc, yc, r, b, {}, fill, nVert, pen), 0);
    EXPECT_EQ(nVert, 2);
    // A refused figure must not use up a handle.
    EXPECT_EQ(c.k.LastHandle(), before);
    // Unlike 2, a count of -1 asks the ellipse for the circle sectors, 72.
    nVert = -1;
    ASSERT_NE(c.k.Add_ShapeEllipse(xc, yc, r, b, {}, fill, nVert, pen), 0);
    EXPECT_EQ(nVert, 72);
    EXPECT_EQ(c.Last().n, 72);
    // The second half-axis is 5, so the highest vertex lies at y = 5 around the centre (0, 0).
    EXPECT_NEAR(ShapesMax(c.Last().y), 5, 1e-4);

    // The polygon's count is its number of corners, a matter of shape and not of smoothness. So 2
    // is refused instead of being replaced, and 5 gives exactly five vertices.
    nVert = 2;
    EXPECT_EQ(c.k.Add_ShapeRegularPolygon(xc, yc, r, nVert, {}, fill, pen), 0);
    nVert = 5;
    ASSERT_NE(c.k.Add_ShapeRegularPolygon(xc, yc, r, nVert, {}, fill, pen), 0);
    EXPECT_EQ(c.Last().n, 5);

    // The arc goes counter-clockwise from the start: from (10, 0) to
    // (0, -10) over the top, three quarters of the circle.
    float x1 = 10, y1 = 0, x2 = 0, y2 = -10;
    // For the arc 0 also means the circle sectors.
    nVert = 0;
    ASSERT_NE(c.k.Add_ShapeArc(x1, y1, x2, y2, xc, yc, {}, fill, nVert, pen), 0);
    EXPECT_EQ(nVert, 72);
    const ShapeRecord arc = c.Last();
    // The short way from (10, 0) to (0, -10) would stay at y <= 0 and x >= 0. Reaching y = 10 and
    // x = -10 proves the long way round. The tolerance allows for a vertex beside the extreme:
    // steps of about 3.75 degrees miss the top by less than 0.006.
    EXPECT_NEAR(ShapesMax(arc.y), 10, 0.05);
    EXPECT_NEAR(ShapesMin(arc.x), -10, 0.05);
}

// A vertex count no shape can hold is refused at once, however large: no
// outline of that many points is made first.
TEST(KeloShapes, RoundFiguresRefuseMoreVerticesThanAShapeHolds)
{
    ShapeControl c;
    const KeloFill_t fill;
    float xc = 0, yc = 0, r = 10, b = 5, x1 = 10, y1 = 0, x2 = 0, y2 = -10;
    // The lambdas capture this variable by reference, so the loop sets the count for whichever
    // figure it calls next.
    int32_t nVert = 0;
    const std::vector<std::pair<const char*, std::function<int32_t(cKelo::Pen&)>>> rows = {
        {"ellipse", [&](cKelo::Pen& p) { return c.k.Add_ShapeEllipse(xc, yc, r, b, {}, fill, nVert, p); }},
        {"circle", [&](cKelo::Pen& p) { return c.k.Add_ShapeCircle(xc, yc, r, {}, fill, nVert, p); }},
        {"arc", [&](cKelo::Pen& p) { return c.k.Add_ShapeArc(x1, y1, x2, y2, xc, yc, {}, fill, nVert, p); }},
        {"polygon", [&](cKelo::Pen& p) { return c.k.Add_ShapeRegularPolygon(xc, yc, r, nVert, {}, fill, p); }},
    };
    // Besides a count a little over what a shape holds, the list has 2147483647, the largest Long,
    // where adding even one closing vertex before the check would overflow.
    for (const auto& [member, add] : rows)
        for (int32_t count : {3851, 1000000000, 2147483647}) {
            nVert = count;
            cKelo::Pen pen;
            const int32_t before = c.k.LastHandle();
            EXPECT_EQ(add(pen), 0) << member << " " << count;
            EXPECT_EQ(c.k.LastHandle(), before) << member << " " << count;
            // The count is neither corrected nor replaced by 72: a refused call leaves the
            // caller's number alone.
            EXPECT_EQ(nVert, count) << member;
        }
    // A count a shape holds is still made.
    nVert = 1000;
    cKelo::Pen pen;
    ASSERT_NE(c.k.Add_ShapeRegularPolygon(xc, yc, r, nVert, {}, fill, pen), 0);
    EXPECT_EQ(c.Last().n, 1000);
}

TEST(KeloShapes, ShapeRefusesThePictureKindsAndUnknownCurves)
{
    ShapeControl c;
    cKelo::Floats x{0, 10, 10, 0}, y{0, 0, 10, 10}, z{0, 0, 0, 0};
    struct Row {
        uint8_t type;
        int16_t curve;
        bool made;
    };
    // The two image kinds are refused whatever the curve, and a solid fill is refused for the
    // curves 6 and -1. The row with curve 0 must stay last, as the checks after the loop read the
    // shape it made.
    for (const Row& row : {Row{ImageBMP_f, 0, false}, Row{ImageWMF_f, 0, false}, Row{Text_f, 0, true},
                           Row{Solid_f, 6, false}, Row{Solid_f, -1, false}, Row{Solid_f, 0, true}}) {
        KeloFill_t fill;
        fill.iType = row.type;
        cKelo::Pen pen;
        // Taken anew for each row, because the rows that succeed move the last handle on.
        const int32_t before = c.k.LastHandle();
        const int32_t h = c.k.Add_Shape(x, y, z, {}, fill, pen, row.curve);
        // Result and handle counter must agree: 0 with no new item, or a handle with one.
        EXPECT_EQ(h != 0, row.made) << int(row.type) << " " << row.curve;
        EXPECT_EQ(c.k.LastHandle() != before, row.made) << int(row.type) << " " << row.curve;
    }
    // The last one kept its four corners, shape type 0.
    EXPECT_EQ(c.Last().n, 4);
    EXPECT_EQ(c.Last().type, Any_s);
}

TEST(KeloShapes, ABezierShapeIsTheOutlineOfItsVertexCommand)
{
    ShapeControl c;
    // The curve is worked out by a command in this server, so it has to be loaded before either
    // the direct call or Add_Shape.
    ASSERT_TRUE(com::LoadServer(KLVERTEX_PATH).Ok());
    // All z values are 5, so that the zeros checked in the stored shape are clearly not just the
    // input passed through.
    cKelo::Floats x{0, 10, 20, 30}, y{0, 20, 20, 0}, z{5, 5, 5, 5};
    std::vector<float> cx, cy, cz;
    // The test runs the same command itself and uses its result as the reference, so no curve
    // points are written down here.
    ASSERT_TRUE(prgSxd4::RunCurveCommand(Bezier_pt, x.Padded(), y.Padded(), cx, cy, cz, c.k.klIndex()));
    ASSERT_GT(cx.size(), 5u);
    KeloFill_t fill;
    cKelo::Pen pen;
    ASSERT_NE(c.k.Add_Shape(x, y, z, {}, fill, pen, Bezier_pt), 0);
    const ShapeRecord s = c.Last();
    // The closing point, equal to the first, is not stored twice.
    ASSERT_GE(s.n, static_cast<int32_t>(cx.size()) - 2);
    for (int32_t i = 1; i <= s.n; ++i) {
        // Both lists count from 1, so the same index names the same vertex.
        EXPECT_FLOAT_EQ(s.x[i], cx[i]) << i;
        EXPECT_FLOAT_EQ(s.y[i], cy[i]) << i;
        EXPECT_EQ(s.z[i], 0) << i;
    }
}

TEST(KeloShapes, AnExtendedVectorFillAddsItsAnchorAsAVertex)
{
    ShapeControl c;
    const LibMath::Settings& s = c.k.Instance()->Settings();
    KeloFill_t fill;
    fill.iType = ExVector_f;
    // The first 8 bytes are the anchor, x = 3.5 and then y = -2, each packed as a 4-byte Single.
    fill.sPattern = LibMath::SingleToBin4(s, 3.5f) + LibMath::SingleToBin4(s, -2.0f) + std::string(36, '\0');
    cKelo::Floats x{0, 10, 10, 0}, y{0, 0, 10, 10}, z{0, 0, 0, 0};
    cKelo::Pen pen;
    ASSERT_NE(c.k.Add_Shape(x, y, z, {}, fill, pen), 0);
    const ShapeRecord r = c.Last();
    // Four corners and the anchor, which always comes last: code that wants the outline of such a
    // shape has to leave the final vertex out.
    ASSERT_EQ(r.n, 5);
    EXPECT_FLOAT_EQ(r.x[5], 3.5f);
    EXPECT_FLOAT_EQ(r.y[5], -2.0f);
    // A pattern too short for the anchor makes nothing.
    fill.sPattern = "abc";
    EXPECT_EQ(c.k.Add_Shape(x, y, z, {}, fill, pen), 0);
}

TEST(KeloShapes, PolylineShapesAreOpenAndLinesKeepOnlyTheirOrder)
{
    ShapeControl c;
    cKelo::Floats x{0, 10, 20}, y{0, 10, 0}, z{0, 0, 0};
    cKelo::Pen pen;
    ASSERT_NE(c.k.Add_ShapePolyLine(x, y, z, {}, pen, 7), 0);
    // This flag is what keeps the outline open; the three vertices are stored as given, with no
    // fourth one to close them.
    EXPECT_EQ(c.Last().fill.lFlags, fPolylineOn);
    EXPECT_EQ(c.Last().fill.zOrder, 7);
    EXPECT_EQ(c.Last().n, 3);
    float x1 = 0, y1 = 0, x2 = 5, y2 = 5;
    // A line has two ends and nothing to fill, so of the fill data just the drawing order reaches
    // the record; type and flags stay 0.
    ASSERT_NE(c.k.Add_ShapeLine(x1, y1, x2, y2, {}, pen, 3), 0);
    const ShapeRecord line = c.Last();
    EXPECT_EQ(line.fill.zOrder, 3);
    EXPECT_EQ(line.fill.lFlags, 0);
    EXPECT_EQ(line.fill.iType, 0);
    // The point's style is the point style, resolved.
    c.Prop().PointStyle(3);
    // A pen left at its defaults asks for the current settings, and for a point the style is then
    // the point style set above.
    cKelo::Pen point;
    ASSERT_NE(c.k.Add_ShapePoint(x1, y1, {}, point), 0);
    EXPECT_EQ(point.iStyle, 3);
    EXPECT_EQ(c.Last().n, 1);
}

TEST(KeloShapes, TextShapeSpansItsLinesWithTheCurrentFont)
{
    ShapeControl c;
    // The expected y values hold for an origin that is not at the top left, so the setting is
    // fixed first.
    c.Prop().OriginTopLeft(0);
    const int32_t charset = c.Prop().FontCharset();
    // Two lines of height 5 at y = 0. The first stands on the insertion point, from 0 up to 5, and
    // the second hangs below it, down to -5.
    std::string text = "AB\r\nCDE";
    float x = 0, y = 0, height = 5, angle = 0;
    int16_t font = 3;
    cKelo::Pen pen;
    cKelo::ShapeTextStyle style;
    // Bold is the one style set, so that the weight read back can be told from a default.
    style.fBold = true;
    ASSERT_NE(c.k.Add_ShapeText(text, x, y, height, {}, angle, font, pen, style), 0);
    EXPECT_EQ(text, "AB\r\nCDE"); // the caller's text is not changed
    // The style left its character set open; the member filled in the current one and returned it
    // to the caller.
    EXPECT_EQ(style.lCharSet, charset);
    const ShapeRecord s = c.Last();
    // A text shape is stored as the four corners of its box, and the text itself travels in the
    // fill pattern.
    ASSERT_EQ(s.n, 4);
    EXPECT_EQ(s.type, Text_s);
    EXPECT_EQ(s.fill.iType, Text_f);
    EXPECT_EQ(s.fill.lFlags, fBorderOff); // the border is off unless asked for
    EXPECT_FLOAT_EQ(ShapesMin(s.y), -5);
    EXPECT_FLOAT_EQ(ShapesMax(s.y), 5);
    EXPECT_FLOAT_EQ(ShapesMin(s.x), 0);
    // The width depends on the font installed, so the test asks no more than that there is one.
    EXPECT_GT(ShapesMax(s.x), 0);

    std::string back, fontName;
    int32_t set = 0, weight = 0;
    int16_t italic = 0, underline = 0, strike = 0;
    // The pattern is unpacked again to see what was stored. The routine answers -1, the Basic
    // value for True, when it could read it.
    ASSERT_EQ(c.k.Instance()->Store2().GetPatternStringTextData(s.fill.sPattern, back, fontName, set, weight, italic,
                                                                underline, strike),
              -1);
    // The line break is stored as a single carriage return, although the caller's own string keeps
    // both characters.
    EXPECT_EQ(back, "AB\rCDE");
    EXPECT_EQ(fontName, c.Prop().FontName());
    EXPECT_EQ(set, charset);
    EXPECT_EQ(weight, 800);

    // Turned by the angle about (X, Y): the top left corner (0, 5) goes to
    // (-5, 0).
    std::string one = "A";
    // A quarter turn takes (x, y) to (-y, x). One line of height 5 therefore covers x from -5 to
    // 0, and its width now runs upwards from y = 0.
    float quarter = 90;
    ASSERT_NE(c.k.Add_ShapeText(one, x, y, height, {}, quarter, font, pen, style), 0);
    EXPECT_NEAR(ShapesMin(c.Last().x), -5, 1e-4);
    EXPECT_NEAR(ShapesMin(c.Last().y), 0, 1e-4);
    // The angle stays in degrees in the caller's variable; the member must not leave a converted
    // value there.
    EXPECT_EQ(quarter, 90);

    // With the border asked for, no flag; an empty text makes nothing.
    style.fBorder = true;
    ASSERT_NE(c.k.Add_ShapeText(text, x, y, height, {}, angle, font, pen, style), 0);
    EXPECT_EQ(c.Last().fill.lFlags, 0);
    const int32_t before = c.k.LastHandle();
    EXPECT_EQ(c.k.Add_ShapeText(std::string(), x, y, height, {}, angle, font, pen, style), 0);
    EXPECT_EQ(c.k.LastHandle(), before);
}

TEST(KeloShapes, ShapeMembersThroughTheDispatchTable)
{
    ShapeControl c;
    // Add_ShapeCircle: xc, yc, r, properties, seven fill fields, nVert, pen.
    std::vector<rt::Variant> args{rt::Variant(1.0f),        rt::Variant(2.0f),       rt::Variant(3.0f),
                                  rt::Variant(),            rt::Variant(int16_t(1)), rt::Variant(int32_t(4)),
                                  rt::Variant(int16_t(2)),  rt::Variant(int16_t(3)), rt::Variant(QString()),
                                  rt::Variant(int32_t(9)),  rt::Variant(int32_t(0)), rt::Variant(int32_t(1)),
                                  rt::Variant(int16_t(-1)), rt::Variant(int16_t(-1))};
    rt::Variant r;
    ASSERT_TRUE(c.k.Dispatch().InvokeByName("Add_ShapeCircle", com::MemberKind::Method, args, r).Ok());
    // The table must reach the same member as a direct call, so the result is compared with the
    // handle of the newest item.
    EXPECT_EQ(r.toLong(), c.k.LastHandle());
    // The count went in as 1, too few for a circle, and comes back as the 72 that were used.
    EXPECT_EQ(args[11].toLong(), 72);
    // The list ends after two of the four pen values. The call is still accepted, and the colour
    // given as -1 comes back resolved.
    EXPECT_EQ(args[12].toInt(), c.Prop().ColorPenIndex());
    const ShapeRecord s = c.Last();
    // Each fill field has a different value, so two arguments exchanged on the way would show up
    // here.
    EXPECT_EQ(s.fill.iType, Pattern_f);
    EXPECT_EQ(s.fill.lHatchIndex, 4);
    EXPECT_EQ(s.fill.iInForeColor, 2);
    EXPECT_EQ(s.fill.iInBackColor, 3);
    EXPECT_EQ(s.fill.zOrder, 9);
    // Add_ShapeText with the character set -1: written back.
    std::vector<rt::Variant> text{rt::Variant(QStringLiteral("X")), rt::Variant(0.0f),        rt::Variant(0.0f),
                                  rt::Variant(2.0f),                rt::Variant(),            rt::Variant(0.0f),
                                  rt::Variant(int16_t(1)),          rt::Variant(int16_t(-1)), rt::Variant(int16_t(-1)),
                                  rt::Variant(int16_t(-1)),         rt::Variant(int16_t(-1)), rt::Variant(false),
                                  rt::Variant(false),               rt::Variant(false),       rt::Variant(false),
                                  rt::Variant(int32_t(-1))};
    ASSERT_TRUE(c.k.Dispatch().InvokeByName("Add_ShapeText", com::MemberKind::Method, text, r).Ok());
    EXPECT_NE(r.toLong(), 0);
    EXPECT_EQ(text[15].toLong(), c.Prop().FontCharset());
    // The style flags were all passed as false, and with no border asked for the shape carries the
    // flag that turns it off.
    EXPECT_EQ(c.Last().fill.lFlags, fBorderOff);
}

TEST(KeloShapes, ShapeMembersRefuseWithoutASession)
{
    // Open is not called on this control, which is what makes the member refuse.
    PublicControl c;
    cKelo::Floats x{0, 10, 10}, y{0, 0, 10}, z{0, 0, 0};
    cKelo::Pen pen;
    EXPECT_EQ(c.k.Add_Shape(x, y, z, {}, KeloFill_t{}, pen), 0);
    // The check for a session has to come before the pen is resolved, or the caller would get
    // changed values from a call that did nothing.
    EXPECT_EQ(pen.iClr, -1); // untouched
}

// ---- Picture and metafile fills ---------------------------------------------------------------------

TEST(KeloShapeFills, TwoPicturesBecomeOneBundleOfConvertedMetafiles)
{
    ShapeControl c;
    // Different sizes, so the box of each metafile in the bundle shows which picture it came from
    // and that the order was kept.
    const std::string a = c.Png(QStringLiteral("a.png"), 3, 2), b = c.Png(QStringLiteral("b.png"), 5, 4);
    KeloFill_t fill;
    fill.iType = BMP_f;
    // Names are separated by a comma. The blanks at the end do not belong to the second name and
    // must be ignored when the file is looked up.
    fill.sPattern = a + "," + b + "  ";
    cKelo::Floats x{0, 10, 10, 0}, y{0, 0, 10, 10}, z{0, 0, 0, 0};
    cKelo::Pen pen;
    ASSERT_NE(c.k.Add_Shape(x, y, z, {}, fill, pen), 0);
    // The bundle is named after its pictures: the base names a and b, joined by an underscore.
    const std::vector<QByteArray> files = ShapeBundle(c.Kept("a_b.AAF", false));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(ShapeIsPlaceable(files[0]));
    // The placeable header's box holds the size plus one.
    EXPECT_EQ(ShapeWmfBox(files[0]), std::make_pair(4, 3));
    // The second picture is 5 x 4, so its box is 6 x 5.
    EXPECT_EQ(ShapeWmfBox(files[1]), std::make_pair(6, 5));
    EXPECT_EQ(c.TmpEntries(), -1); // nothing left, the folder gone

    // One missing name of the two: nothing, and nothing left either.
    fill.sPattern = a + "," + c.File(QStringLiteral("missing.png"));
    const int32_t before = c.k.LastHandle();
    EXPECT_EQ(c.k.Add_Shape(x, y, z, {}, fill, pen), 0);
    EXPECT_EQ(c.k.LastHandle(), before);
    EXPECT_EQ(c.TmpEntries(), -1);
    // A picture that cannot be read after one that was converted.
    fill.sPattern = a + "," + c.Write(QStringLiteral("bad.png"), "not a picture");
    // By now the first picture has a converted file in the temporary folder. The failure has to
    // remove that file as well as the folder.
    EXPECT_EQ(c.k.Add_Shape(x, y, z, {}, fill, pen), 0);
    EXPECT_EQ(c.TmpEntries(), -1);
}

TEST(KeloShapeFills, MetafilesOfTheCallerStayAndTheirBundleGoes)
{
    ShapeControl c;
    // The bytes after the start are mere filler. They would not survive a conversion, so equal
    // content later on proves that the file was taken over as it is.
    const QByteArray wmf = QByteArray::fromHex("D7CDC69A") + QByteArray(40, 'w');
    const std::string one = c.Write(QStringLiteral("one.wmf"), wmf), two = c.Write(QStringLiteral("two.wmf"), wmf);
    KeloFill_t fill;
    fill.iType = WMF_f;
    fill.sPattern = one;
    cKelo::Floats x{0, 10, 10, 0}, y{0, 0, 10, 10}, z{0, 0, 0, 0};
    cKelo::Pen pen;
    ASSERT_NE(c.k.Add_Shape(x, y, z, {}, fill, pen), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(one)));
    // A single metafile keeps its own name and content; no bundle is built around it.
    EXPECT_EQ(c.Kept("one.wmf", true), wmf);
    fill.sPattern = one + "," + two;
    ASSERT_NE(c.k.Add_Shape(x, y, z, {}, fill, pen), 0);
    // Two files do become a bundle, with their contents unchanged and in the order of the list.
    EXPECT_EQ(ShapeBundle(c.Kept("one_two.AAF", true)), (std::vector<QByteArray>{wmf, wmf}));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(two)));
    // The bundle is a temporary file and must be gone, while the caller's two metafiles, which
    // were read in place, remain.
    EXPECT_EQ(c.TmpEntries(), -1);
}

TEST(KeloShapeFills, EachKindOfPictureIsConvertedUnderItsTemporaryName)
{
    ShapeControl c;
    // A picture fill may also name a clip or a metafile. Those are taken over byte for byte,
    // whereas the PNG is turned into a metafile.
    const QByteArray riff = QByteArray("RIFF") + QByteArray(20, 'r');
    const QByteArray wmf = QByteArray::fromHex("D7CDC69A") + QByteArray(30, 'm');
    // The kept name shows the rule: a tilde, the base name and TMP as extension. A dot inside the
    // base name becomes an underscore, so my.logo.png gives ~my_logo.TMP.
    struct Row {
        std::string file;
        std::string kept; // the converted file's name
        QByteArray same;  // empty: a metafile made of the picture
    };
    const std::vector<Row> rows = {
        {c.Write(QStringLiteral("clip.avi"), riff), "~clip.TMP", riff},
        {c.Write(QStringLiteral("plan.wmf"), wmf), "~plan.TMP", wmf},
        {c.Png(QStringLiteral("my.logo.png"), 7, 3), "~my_logo.TMP", {}},
    };
    cKelo::Floats x{0, 10, 10, 0}, y{0, 0, 10, 10}, z{0, 0, 0, 0};
    for (const Row& row : rows) {
        KeloFill_t fill;
        fill.iType = BMP_f;
        fill.sPattern = row.file;
        cKelo::Pen pen;
        ASSERT_NE(c.k.Add_Shape(x, y, z, {}, fill, pen), 0) << row.kept;
        const QByteArray kept = c.Kept(row.kept, false);
        // Rows with expected bytes are compared exactly. For the converted picture the bytes are
        // not known in advance, so its header and size are checked instead.
        if (!row.same.isEmpty()) {
            EXPECT_EQ(kept, row.same) << row.kept;
        } else {
            EXPECT_TRUE(ShapeIsPlaceable(kept)) << row.kept;
            EXPECT_EQ(ShapeWmfBox(kept), std::make_pair(8, 4)); // 7 x 3, the header's box one more
        }
        // The temporary copy is removed, never the caller's file.
        EXPECT_TRUE(QFile::exists(QString::fromStdString(row.file))) << row.kept;
        EXPECT_EQ(c.TmpEntries(), -1) << row.kept;
    }
}

// The round figures take their whole list: the layer, the last argument,
// is used and comes back resolved.
TEST(KeloShapes, RoundFiguresTakeTheLayerAsTheirLastArgument)
{
    ShapeControl c;
    // The figures differ just in their leading coordinates: 4 for the ellipse, 3 for the circle
    // and 6 for the arc. The rest of the argument list is the same and is built in the loop.
    struct Row {
        const char* member;
        std::vector<float> coordinates;
    };
    const std::vector<Row> rows = {
        {"Add_ShapeEllipse", {10, 0, 5, 3}},
        {"Add_ShapeCircle", {10, 0, 5}},
        {"Add_ShapeArc", {10, 0, 0, 10, 0, 0}},
    };
    for (const Row& row : rows) {
        std::vector<rt::Variant> args;
        for (float v : row.coordinates)
            args.emplace_back(v);
        args.emplace_back(); // properties
        // The seven fill fields; the fifth, index 4, is the pattern and has to be a string, the
        // others are numbers.
        for (int32_t i = 0; i < 7; ++i)
            args.emplace_back(i == 4 ? rt::Variant(QString()) : rt::Variant(int32_t(0)));
        args.emplace_back(int32_t(-1)); // nVert
        // Colour, width, style and layer, each asking for the current setting.
        for (int32_t i = 0; i < 4; ++i)
            args.emplace_back(int16_t(-1));
        rt::Variant r;
        ASSERT_TRUE(c.k.Dispatch().InvokeByName(row.member, com::MemberKind::Method, args, r).Ok()) << row.member;
        EXPECT_NE(r.toLong(), 0) << row.member;
        // If the list were read one place short, the layer would still be -1 here.
        EXPECT_EQ(args.back().toInt(), c.Prop().LayerPen()) << row.member;
        // Counted from the end, because the lists differ in length. For the circle there are 3 + 1
        // + 7 + 1 + 4 = 16 arguments, so the vertex count is at index 11, just before the four pen
        // values.
        EXPECT_EQ(args[args.size() - 5].toLong(), c.Prop().CircleSectors()) << row.member;
    }
}
