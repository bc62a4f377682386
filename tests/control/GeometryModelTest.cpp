// The geometry class's own model: block and layer lookups, swaps, the pen
// of a picture box, the arc cosine and the line builders.
#include "RecordingPictureBox.h"

#include "control/geometry/cGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

GeoBlock ModelBlock(const char* name)
{
    GeoBlock b;
    b.Name = QString::fromUtf8(name);
    return b;
}

GeoLayer ModelLayer(const char* name)
{
    GeoLayer l;
    l.Name = QString::fromUtf8(name);
    return l;
}

// Compares each of the ten fields that GeoLayer is tested on here with its zero or empty value, so
// one stray pen or flag value makes it false. The line builder test asks it about a line and about
// both of its end points.
bool ModelAttrZero(const GeoLayer& a)
{
    return a.Mark == 0 && a.Name.isEmpty() && a.Color == 0 && a.DrawWidth == 0 && a.DrawStyle == 0 &&
           a.DrawMode == 0 && a.FontName.isEmpty() && a.Frozen == 0 && a.Locked == 0 && a.Off == 0;
}

} // namespace

TEST(GeometryModel, BlocksAndLayersAreFoundByTheirExactNameFirstFirst)
{
    const cGeometry g;
    // DOOR stands at 1 and 3, so the answer 1 shows that the first match wins. The block with the
    // empty name at 0 shows that an empty insert name is looked up like any other and does not
    // count as missing.
    const GeoDrawing drawing = {ModelBlock(""), ModelBlock("DOOR"), ModelBlock("WINDOW"), ModelBlock("DOOR")};
    GeoInsert insert;
    const std::pair<const char*, int16_t> blocks[] = {{"DOOR", 1}, {"WINDOW", 2}, {"", 0}, {"door", -1}, {"LAMP", -1}};
    for (const auto& [name, index] : blocks) {
        insert.BlockName = QString::fromUtf8(name);
        EXPECT_EQ(g.FindBlock(drawing, insert), index) << name;
    }
    // The insert still names LAMP from the last row. An empty drawing gives the same -1 as a name
    // that is not there.
    EXPECT_EQ(g.FindBlock({}, insert), -1);

    EXPECT_EQ(g.FindLayer({}, "0"), -1);
    const std::vector<GeoLayer> layers = {ModelLayer("0"), ModelLayer("ΤΟΙΧΟΙ"), ModelLayer("0")};
    EXPECT_EQ(g.FindLayer(layers, "0"), 0);
    EXPECT_EQ(g.FindLayer(layers, QString::fromUtf8("ΤΟΙΧΟΙ")), 1);
    // The lower-case spelling must miss, so the comparison is case-sensitive for Greek letters as
    // it is for "door" above.
    EXPECT_EQ(g.FindLayer(layers, QString::fromUtf8("τοιχοι")), -1);
}

TEST(GeometryModel, SwapsExchangeWholeRecords)
{
    const cGeometry g;
    GeoEntityRef a{"Line", 3}, b{"Arc", 7};
    g.SwapEntityRefs(a, b);
    EXPECT_EQ(a.Kind, "Arc");
    EXPECT_EQ(a.Index, 7);
    EXPECT_EQ(b.Kind, "Line");
    EXPECT_EQ(b.Index, 3);

    // Colour is set just in p and the name just in q. After the swap p's colour must be 0 again,
    // which fails if the coordinates are exchanged but Attr is merged or left behind.
    GeoPoint p, q;
    p.X = 1, p.Y = 2, p.Attr.Color = 0xFF;
    q.X = 3, q.Y = 4, q.Attr.Name = "A";
    g.SwapPoints(p, q);
    EXPECT_EQ(p.X, 3);
    EXPECT_EQ(p.Y, 4);
    EXPECT_EQ(p.Attr.Name, "A");
    EXPECT_EQ(p.Attr.Color, 0);
    EXPECT_EQ(q.X, 1);
    EXPECT_EQ(q.Attr.Color, 0xFF);
}

TEST(GeometryModel, ApplyPenSetsModeColourWidthAndStyleInThatOrder)
{
    const cGeometry g;
    RecordingPictureBox box;
    GeoLayer pen;
    pen.DrawMode = 7;
    pen.Color = 0x123456;
    pen.DrawWidth = 3;
    pen.DrawStyle = 2;
    // Mark has no counterpart on the picture box. The exact list of four recorded names below
    // would show an extra call made for it.
    pen.Mark = -99;
    g.ApplyPen(box, pen);
    EXPECT_EQ(box.Names(), (std::vector<std::string>{"DrawMode", "ForeColor", "DrawWidth", "DrawStyle"}));
    EXPECT_EQ(box.drawMode, 7);
    EXPECT_EQ(box.foreColor, 0x123456);
    EXPECT_EQ(box.drawWidth, 3);
    EXPECT_EQ(box.drawStyle, 2);
}

TEST(GeometryModel, ArcCosIsExactAtTheEndsAndNotANumberOutside)
{
    const cGeometry g;
    const std::pair<float, double> cases[] = {{0.0f, 1.5707963267948966},
                                              {0.5f, 1.0471975511965979},
                                              {-0.5f, 2.0943951023931957},
                                              {1.0f, 0.0},
                                              {-1.0f, std::numbers::pi}};
    // 0.5 and -0.5 are exact as floats, so the double results can be held to 1e-12. A result
    // rounded to float would miss pi/3 = 1.0471975511965979 by far more than that.
    for (const auto& [x, want] : cases)
        EXPECT_NEAR(g.ArcCos(x), want, 1e-12) << x;
    // The ends are compared without tolerance, since 0 and pi must come out exactly.
    EXPECT_EQ(g.ArcCos(1.0f), 0.0);
    EXPECT_EQ(g.ArcCos(-1.0f), std::numbers::pi);
    // NaN is unequal even to itself, so EXPECT_EQ cannot test for it and std::isnan is needed.
    EXPECT_TRUE(std::isnan(g.ArcCos(1.5f)));
    EXPECT_TRUE(std::isnan(g.ArcCos(-2.0f)));
}

TEST(GeometryModel, LineBuildersLeaveEveryAttrZero)
{
    const cGeometry g;
    // Both builders take x1, y1, x2, y2 in the same order and must agree, so one loop body checks
    // them with four different values that would expose a swapped argument.
    for (const GeoLine& L : {g.MakeLineFromXY(1, 2, 3, 4), g.MakeLine(1, 2, 3, 4)}) {
        EXPECT_EQ(L.P1.X, 1);
        EXPECT_EQ(L.P1.Y, 2);
        EXPECT_EQ(L.P2.X, 3);
        EXPECT_EQ(L.P2.Y, 4);
        EXPECT_TRUE(ModelAttrZero(L.Attr));
        EXPECT_TRUE(ModelAttrZero(L.P1.Attr));
        EXPECT_TRUE(ModelAttrZero(L.P2.Attr));
    }
}
