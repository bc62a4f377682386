// The settings store: defaults, setter rules, cursor caps and the exchange
// with the engine.
#include "TestInstance.h"

#include "control/common/cAutoOSnap.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives a cKeloProp through accessors that share one name, p.N(value) to set and p.N() to read,
// and checks what the store keeps. That often differs from what was passed, since setters replace
// or wrap values out of range and some change a second property or call the engine.
// ReadKeloProperties and ReadPenProperties fill the caller's variables from the store, and
// WriteKeloProperties carries values the other way. The store's True is -1 while the engine's is
// 1, so several tests pass the wrong one on purpose. In the cursor tests the order of calls
// matters, because the first read switches the size caps on.
constexpr int16_t T = -1; // the runtime's True
constexpr int16_t F = 0;

} // namespace

TEST(cKeloProp, DefaultsAndDefGetters)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    int defs = 0;
    // Written from the store's documented defaults, not from its table.
#define EXPECT_DEFAULT(N, V) EXPECT_EQ(p.N(), static_cast<decltype(p.N())>(V)) << #N
// Checks the getter of an untouched store and the static Def_ getter against one value, cast to
// the property's own type, and counts the property. It expands to several statements, so it cannot
// be the body of an if or a loop without braces.
#define EXPECT_DEF(N, V)                                                                                               \
    EXPECT_DEFAULT(N, V);                                                                                              \
    EXPECT_EQ(cKeloProp::Def_##N(), static_cast<decltype(p.N())>(V)) << "Def_" #N;                                     \
    ++defs
    EXPECT_DEF(LayerPen, 0);
    EXPECT_DEF(ColorPenIndex, 0);
    EXPECT_DEF(WidthPen, 1);
    EXPECT_DEF(LineStyle, 0);
    EXPECT_DEF(PointStyle, 0);
    EXPECT_DEF(DividePointType, 1);
    EXPECT_DEF(Elevation3D, 0);
    EXPECT_DEF(Height3D, 3.1f);
    EXPECT_DEF(FontNumber, 1);
    EXPECT_DEF(TextScale, 1);
    EXPECT_DEF(LineStyleScale, 1);
    EXPECT_DEF(PointRadius, 0.2f);
    // Indexes 256 to 259 lie past the palette's 0..255. GetPalColor resolves them to the current
    // background, grid, selection and cross-hair colours, so these four must stay distinct and
    // outside the table.
    EXPECT_DEF(ColorBackgroundIndex, 256);
    EXPECT_DEF(ColorGridIndex, 257);
    EXPECT_DEF(ColorSelectionIndex, 258);
    EXPECT_DEF(ColorCrossHairIndex, 259);
    EXPECT_DEFAULT(BackColor, 0);
    // 12632256 is 0xC0C0C0, a light grey with equal red, green and blue.
    EXPECT_DEF(GridRGBColor, 12632256);
    EXPECT_DEF(CrossHairRGBColor, 0);
    EXPECT_DEF(PrintPaperRGBColor, 16777215);
    EXPECT_DEF(CheckBackColorOn, T);
    EXPECT_DEF(GridOn, F);
    EXPECT_DEFAULT(GridLinesOn, T);
    EXPECT_DEF(GridStepX, 0);
    EXPECT_DEF(GridStepY, 0);
    EXPECT_DEF(SnapOn, F);
    EXPECT_DEF(SnapStepX, 0);
    EXPECT_DEF(SnapStepY, 0);
    EXPECT_DEF(HatchDistance, 0.25f);
    EXPECT_DEF(HatchAngle, 0);
    EXPECT_DEF(HatchInside, T);
    EXPECT_DEF(HatchBorder, F);
    EXPECT_DEF(HatchMask, "");
    EXPECT_DEF(MirrorStay, T);
    EXPECT_DEF(RotateStay, F);
    EXPECT_DEF(ScaleStay, F);
    EXPECT_DEF(ScaleEqual, T);
    EXPECT_DEF(SelectStay, T);
    EXPECT_DEFAULT(SelectContinuousOn, F);
    EXPECT_DEFAULT(CancelMulti, F);
    EXPECT_DEF(SelectEnabled, T);
    EXPECT_DEF(DialogEnabled, T);
    EXPECT_DEFAULT(UndoRedoOn, T);
    EXPECT_DEF(SaveOnExit, F);
    EXPECT_DEF(WallWidth, 0.2f);
    EXPECT_DEF(CopyInOutWidth, 0.2f);
    EXPECT_DEFAULT(OnLoadAutoLimitsOn, T);
    EXPECT_DEF(SelectCursorSize, 5);
    EXPECT_DEF(CrossCircleSize, 3);
    EXPECT_DEFAULT(CrossHairStyle, 0);
    EXPECT_DEFAULT(CrossHairOff, F);
    EXPECT_DEFAULT(SelectCursorFile, "");
    EXPECT_DEFAULT(SelectCursorMousePointer, 0);
    EXPECT_DEFAULT(SelectCursorHideOn, F);
    EXPECT_DEFAULT(MouseDrawingLen, 0);
    EXPECT_DEF(xMin, -5);
    EXPECT_DEF(yMin, -5);
    EXPECT_DEF(zMin, 0);
    EXPECT_DEF(xMax, 20);
    EXPECT_DEF(yMax, 20);
    EXPECT_DEF(zMax, 0);
    EXPECT_DEF(DownLeftFactor, 0.25f);
    EXPECT_DEF(UpRightFactor, 0.25f);
    EXPECT_DEFAULT(ZoomFactor, 10);
    EXPECT_DEF(ScreenXFactor, 1);
    EXPECT_DEF(CircleSectors, 72);
    EXPECT_DEFAULT(OriginTopLeft, F);
    EXPECT_DEFAULT(ScaleWidth, 0);
    EXPECT_DEFAULT(ScaleHeight, 0);
    EXPECT_DEF(AutoRedraw, T);
    EXPECT_DEFAULT(PixelWidth_MM, 0);
    EXPECT_DEFAULT(ShowRealPixelWidth, F);
    EXPECT_DEFAULT(RoundEndCapOn, T);
    EXPECT_DEF(TilePictureFile, "");
    EXPECT_DEF(PatternsOn, T);
    EXPECT_DEFAULT(TransparentPicOn, F);
    EXPECT_DEF(AnimationOn, T);
    EXPECT_DEF(AnimationInterVal, 10);
    EXPECT_DEF(FontName, "Arial");
    EXPECT_DEF(FontCharset, 161);
    EXPECT_DEF(FontSize, 8);
    EXPECT_DEF(FontBold, F);
    EXPECT_DEF(FontItalic, F);
    EXPECT_DEF(FontStrikethrough, F);
    EXPECT_DEF(FontUnderline, F);
    EXPECT_DEF(WinFontsEnabled, T);
    EXPECT_DEF(FixedSizeText, 0);
    EXPECT_DEF(MinTextSize, 0);
    EXPECT_DEF(FixedSizePoint, 0);
    EXPECT_DEF(MinPointSize, 0);
    EXPECT_DEFAULT(TextAlignWidth, 21);
    EXPECT_DEFAULT(TextWidthToHeightFactor, 0);
    EXPECT_DEFAULT(TextInitWidth, 0.2f);
    EXPECT_DEFAULT(TextInitHeight, 0.3f);
    EXPECT_DEFAULT(SelectTextDitherOn, F);
    EXPECT_DEFAULT(pFastTextOn, F);
    EXPECT_DEF(DimScale, 1);
    EXPECT_DEF(DimDist, 1);
    EXPECT_DEF(DimTextAbove, F);
    EXPECT_DEF(DimTextHorizontal, F);
    EXPECT_DEF(DimTextVerticalToLine, F);
    EXPECT_DEF(DimArrowSize, 0.2f);
    EXPECT_DEF(DimTickSize, 0.1f);
    EXPECT_DEF(DimOutExtLines, 0.1f);
    EXPECT_DEF(DimInExtLines, 0.2f);
    EXPECT_DEF(DimTextFont, 1);
    EXPECT_DEF(DimTextScale, 1);
    EXPECT_DEF(DimDecimal, 2);
    EXPECT_DEF(DimDefText, "");
    EXPECT_DEF(DimFactor, 1);
    EXPECT_DEF(AngleDefText, "");
    EXPECT_DEF(AngleFactor, 1);
    EXPECT_DEF(DimArrowType, 0);
    EXPECT_DEFAULT(DimUnitFormat, 0);
    EXPECT_DEFAULT(DimFractionalTick, 32);
    EXPECT_DEFAULT(DimAngularUnitFormat, 0);
    EXPECT_DEF(PrintUnit_MM, 10);
    EXPECT_DEF(PrintLandScapeOn, F);
    EXPECT_DEF(PrintAllOn, F);
    EXPECT_DEF(PrintExtendsOn, F);
    EXPECT_DEF(PrintFactorX, 1);
    EXPECT_DEF(PrintFactorY, 1);
    EXPECT_DEF(PrintPaperX_MM, 210);
    EXPECT_DEF(PrintPaperY_MM, 297);
    EXPECT_DEF(PrintPaperMarginXY_MM, 5);
    EXPECT_DEFAULT(PrintAllBlackOn, F);
    EXPECT_DEFAULT(ACADVersion, 3);
    EXPECT_DEFAULT(ACADPaperSpaceOn, F);
    EXPECT_DEFAULT(OnlyLinesACADExportOn, F);
    EXPECT_DEFAULT(PltUnit, 0.025f);
    EXPECT_DEFAULT(PltTextQuality, 1);
    EXPECT_DEFAULT(PltVectorTextOn, T);
    EXPECT_DEFAULT(SwfVectorTextOn, F);
    EXPECT_DEFAULT(VectorTextExportOn, F);
    EXPECT_DEFAULT(XMLencoding, "UTF-8");
    EXPECT_DEF(SelectRegionOn, T);
    EXPECT_DEF(RegionDragDisable, F);
    EXPECT_DEF(RegionBoundingBoxOn, T);
    EXPECT_DEF(RegionMarkWidth, 5);
    // Colours keep red in the low byte, so 16711680, which is 0xFF0000, is blue, and pure red is
    // 255.
    EXPECT_DEF(RegionRGBColor, 16711680);
    EXPECT_DEF(SelectInsideShapeOn, F);
    EXPECT_DEF(ShapeZorderOn, T);
    EXPECT_DEFAULT(AutoOSnap, 0);
    EXPECT_DEFAULT(AutoOSnapCircleRadiusInPixels, 6);
    EXPECT_DEFAULT(AutoOSnapApproachInPixels, 20);
    EXPECT_DEFAULT(MagnifyLensSize, 1);
    EXPECT_DEFAULT(MagnifyScale, 1.5f);
    EXPECT_DEFAULT(MagnifyQualityScale, 1);
    EXPECT_DEF(Language, 1);
    EXPECT_DEFAULT(PropertyChange, F);
#undef EXPECT_DEF
#undef EXPECT_DEFAULT
    // Guards the list above: a line added, dropped or moved between the two macros changes the
    // count. A property that gains a Def_ getter needs its EXPECT_DEF line and this number changed
    // together.
    EXPECT_EQ(defs, 104);
    EXPECT_EQ(p.klIndex(), k.index);
    EXPECT_EQ(p.fStyleChanged, F);
    // Every settings store owns an empty candidate store from the start.
    ASSERT_NE(p.oAutoOSnap, nullptr);
    EXPECT_EQ(p.oAutoOSnap->m_MaxOsnapObjects, 0);
    // An empty candidate list still has its element 0, so its size is one more than the maximum of
    // 0.
    EXPECT_EQ(p.oAutoOSnap->GetOSnapObjects().size(), 1u);
    std::vector<int32_t> palette;
    std::vector<std::string> styles, fonts;
    std::vector<int32_t> sets;
    // The palette answers its number of colours, indexes 0..15. Line styles and fonts answer their
    // highest index instead, with slot 0 left out, so 8 there means entries 1..8 in a vector of
    // nine.
    EXPECT_EQ(p.GetPalette(palette), 16);
    EXPECT_EQ(p.GetLineStyles(styles), 8);
    EXPECT_EQ(p.GetFonts(fonts, sets), 8);
}

// InitProperties is a partial reset. The pen and the palette go back to their defaults, while the
// background colour, the scale width and the fast-text switch keep what was set before; moving a
// property from one group to the other changes what a host loses on a reset.
TEST(cKeloProp, InitPropertiesLeavesTheHostsValues)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    p.BackColor(255);
    p.ScaleWidth(40);
    p.pFastTextOn(T);
    p.LayerPen(9);
    p.SetPalColor(1, 7);
    p.InitProperties();
    EXPECT_EQ(p.BackColor(), 255);
    EXPECT_EQ(p.ScaleWidth(), 40);
    EXPECT_EQ(p.pFastTextOn(), T);
    EXPECT_EQ(p.LayerPen(), 0);
    EXPECT_EQ(p.GetPalColor(1), 256); // the default red again, moved off the red background
}

TEST(cKeloProp, SetterRules)
{
    TestInstance k;
    // One row of the table: set the property to in, then expect to read out. Both are doubles so
    // that integer and real properties fit the same table.
    struct Case {
        const char* name;
        std::function<bool(cKeloProp&, double in, double out)> check;
        double in, out;
    };
// V is the property's own type, taken from its getter. Casting both numbers to it makes the
// comparison exact: 0.2 becomes the same float the store holds, where the double 0.2 would never
// equal it. The lambda captures nothing and gets the store and the numbers as arguments.
#define RULE(N, IN, OUT)                                                                                               \
    Case{#N,                                                                                                           \
         [](cKeloProp& p, double in, double out) {                                                                     \
             using V = decltype(p.N());                                                                                \
             p.N(static_cast<V>(in));                                                                                  \
             return p.N() == static_cast<V>(out);                                                                      \
         },                                                                                                            \
         IN, OUT}
    // Three kinds of rule meet here. WidthPen and LineStyle keep the low byte, so 300 gives 300 -
    // 256 = 44, and a width of 256 wraps to 0, which is no width and becomes 1. ColorPenIndex
    // wraps at 16, so 20 gives 4. The others fall back to their default, but what counts as out of
    // range differs: TextScale refuses 0 yet keeps -2, while ZoomFactor, the paper margin and
    // DimFractionalTick accept 0 and refuse negatives.
    const Case cases[] = {
        RULE(WidthPen, 256, 1), RULE(WidthPen, 300, 44), RULE(WidthPen, 0, 1), RULE(WidthPen, -5, 1),
        RULE(LineStyle, 300, 44), RULE(LineStyle, -3, 0), RULE(PointStyle, -1, 0), RULE(DividePointType, -3, 1),
        RULE(ColorPenIndex, 20, 4), RULE(ColorPenIndex, 16, 0), RULE(ColorPenIndex, -2, 0),
        RULE(LayerPen, 256, 0), RULE(LayerPen, -1, 0), RULE(LayerPen, 255, 255), RULE(FontNumber, 256, 1),
        RULE(TextScale, 0, 1), RULE(TextScale, -2, -2), RULE(LineStyleScale, 0, 1), RULE(WallWidth, 0, 0.2),
        RULE(PointRadius, -2, 0.2), RULE(TextInitHeight, 0, 0.3), RULE(HatchDistance, 0, 0.25),
        RULE(PrintPaperY_MM, 0, 297), RULE(PltUnit, -1, 0.025), RULE(MagnifyScale, 0, 1.5),
        RULE(PrintPaperMarginXY_MM, 0, 0), RULE(PrintPaperMarginXY_MM, -1, 5), RULE(ZoomFactor, 0, 0),
        RULE(ZoomFactor, -1, 10), RULE(TextAlignWidth, -1, 21), RULE(PixelWidth_MM, -1, 0),
        RULE(CircleSectors, 400, 72), RULE(CircleSectors, 12, 12), RULE(CrossCircleSize, 33, 3),
        RULE(MagnifyLensSize, 3, 1), RULE(DimArrowType, 3, 0), RULE(PltTextQuality, -2, 1),
        RULE(DimFractionalTick, -1, 32), RULE(DimFractionalTick, 0, 0),
        // the cross-circle size follows half the select cursor, rounded half to even
        RULE(SelectCursorSize, 65, 5),
    };
#undef RULE
    // The rows share one store and run in order. WidthPen holds 44 when the 0 arrives and reads 1
    // afterwards, which shows that a refused value brings the default and not the value held
    // before.
    for (const Case& c : cases) {
        cKeloProp& p = *k.prop;
        EXPECT_TRUE(c.check(p, c.in, c.out)) << c.name << " " << c.in;
    }
    cKeloProp& p = *k.prop;
    // Half of 7 is 3.5 and half of 9 is 4.5, and both go to the even 4. Rounding 2.5 the same way
    // would give 2, but 5 is expected with 3, the pair the store starts with.
    for (auto [select, cross] : {std::pair{5, 3}, {7, 4}, {9, 4}}) {
        p.SelectCursorSize(static_cast<int16_t>(select));
        EXPECT_EQ(p.SelectCursorSize(), select);
        EXPECT_EQ(p.CrossCircleSize(), cross) << select;
    }
}

TEST(cKeloProp, GridSnapMaskAndOwnSetters)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    p.GridStepY(2);
    // Switching the grid on with exactly True turns a step of 0 into 1 and leaves a step already
    // set, here the 2, alone.
    p.GridOn(T);
    EXPECT_EQ(p.GridStepX(), 1);
    EXPECT_EQ(p.GridStepY(), 2);
    p.GridStepX(0); // stays 0 afterwards
    EXPECT_EQ(p.GridStepX(), 0);
    p.GridOn(1); // not exactly True: the steps stay
    EXPECT_EQ(p.GridStepX(), 0);
    p.SnapOn(T);
    EXPECT_EQ(p.SnapStepX(), 1);

    p.BackColor(16777215);
    EXPECT_EQ(p.GridMaskPen(), 9);
    p.BackColor(0);
    // On the black background the mask pen reads 15 whatever was just passed, so the 3 must not
    // show up.
    p.GridMaskPen(3);
    EXPECT_EQ(p.GridMaskPen(), 15);

    p.OriginTopLeft(T);
    // The second, equal value must not reach the engine: the screen is reset when the setting
    // changes, not on each call.
    p.OriginTopLeft(T);
    EXPECT_EQ(k.engine.resetScreens, 1);
    p.Language(30);
    // The reload names the instance by its index, so that only the instance whose language changed
    // is reloaded.
    EXPECT_EQ(k.engine.reloads, std::vector<int32_t>{k.index});

    // The length is the highest index, not the element count: ten values occupy 0..9 and give 9.
    p.MouseDrawing(std::vector<double>(10, 0.0));
    EXPECT_EQ(p.MouseDrawingLen(), 9);
    // A Variant that holds a plain number instead of an array is ignored, and the length of the
    // last array stays.
    p.MouseDrawing(rt::Variant(3));
    EXPECT_EQ(p.MouseDrawingLen(), 9);
}

TEST(cKeloProp, OnlyThePenSettersMarkTheStyle)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    // These setters mark the style on every call, not only on a change: WidthPen, FontNumber and
    // TextScale get the 1 they already hold and must still set the flag.
    const std::vector<std::pair<const char*, std::function<void()>>> pen = {
        {"LayerPen", [&] { p.LayerPen(1); }},       {"ColorPenIndex", [&] { p.ColorPenIndex(1); }},
        {"WidthPen", [&] { p.WidthPen(1); }},       {"LineStyle", [&] { p.LineStyle(1); }},
        {"PointStyle", [&] { p.PointStyle(1); }},   {"Elevation3D", [&] { p.Elevation3D(1); }},
        {"Height3D", [&] { p.Height3D(1); }},       {"FontNumber", [&] { p.FontNumber(1); }},
        {"TextScale", [&] { p.TextScale(1); }},
    };
    // Near neighbours of the pen settings that must leave the flag alone, although each gets a
    // value that differs from its default.
    const std::vector<std::pair<const char*, std::function<void()>>> others = {
        {"LineStyleScale", [&] { p.LineStyleScale(2); }},
        {"PointRadius", [&] { p.PointRadius(2); }},
        {"DividePointType", [&] { p.DividePointType(2); }},
        {"DimTextFont", [&] { p.DimTextFont(2); }},
    };
    for (const auto& [name, set] : pen) {
        // Cleared before each call, or the mark left by one setter would hide that the next one
        // sets none.
        p.fStyleChanged = F;
        set();
        EXPECT_EQ(p.fStyleChanged, T) << name;
    }
    for (const auto& [name, set] : others) {
        p.fStyleChanged = F;
        set();
        EXPECT_EQ(p.fStyleChanged, F) << name;
    }
}

namespace {

// Widens a mix of int16_t and float values into one vector, so that a single comparison covers
// them all. The cast is needed because a braced list refuses the narrowing from an integer
// variable to double.
template <class... A> std::vector<double> Doubles(A... a) { return {static_cast<double>(a)...}; }

// One variable for each argument of ReadKeloProperties, declared in argument order. Nearly all
// start at 0; ZoomUndoOn starts at 7 because the expected answer is 0, and only a different start
// shows that the call wrote it.
struct Exchange {
    int16_t Stclr = 0, SelClr = 0, BakRnd = 0, GrClr = 0, viewcl = 0, GridClr = 0, GrPax = 0, GrStyle = 0;
    float GrSthZ1 = 0, GrSthZ2 = 0;
    int16_t iSnapOn = 0;
    float GridMdx = 0, GridMdy = 0;
    int16_t iGridOn = 0;
    float GridDX = 0, GridDY = 0, Hdist = 0, Htheta = 0;
    int16_t Hin = 0, Hbrd = 0;
    std::string HMask;
    int16_t DSclEqu = 0, DivGrStyle = 0;
    float horind = 0;
    int16_t selectw = 0, ZoomUndoOn = 7, FastTextOn = 0;
    float ArcPoints = 0, Arrdst = 0, CpWall = 0, kWallWidth = 0;
    int16_t GrTxtSt = 0;
    float GrtxtScl = 0, LtypeScl = 0;
    int16_t GrPtype = 0;
    float SlPointW = 0;
    int16_t SelStay = 0, IconExpain = 0;

    void Read(cKeloProp& p)
    {
        // The arguments go by position, and long runs of them share a type, so two swapped names
        // would still compile. Only the values compared afterwards would tell.
        p.ReadKeloProperties(Stclr, SelClr, BakRnd, GrClr, viewcl, GridClr, GrPax, GrStyle, GrSthZ1, GrSthZ2, iSnapOn,
                             GridMdx, GridMdy, iGridOn, GridDX, GridDY, Hdist, Htheta, Hin, Hbrd, HMask, DSclEqu,
                             DivGrStyle, horind, selectw, ZoomUndoOn, FastTextOn, ArcPoints, Arrdst, CpWall,
                             kWallWidth, GrTxtSt, GrtxtScl, LtypeScl, GrPtype, SlPointW, SelStay, IconExpain);
    }
};

} // namespace

TEST(cKeloProp, ReadKeloPropertiesHandsTheDefaults)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    p.HatchMask("M");
    p.PropertyChange(T);
    // The exchange object is reused by the later reads in this test, so what they check must be a
    // value that the new call changes or writes again.
    Exchange e;
    e.Read(p);
    const std::vector<double> got = Doubles(e.Stclr,   e.SelClr,   e.BakRnd,    e.GrClr,      e.viewcl,   e.GridClr,
                                     e.GrPax,   e.GrStyle,  e.GrSthZ1,   e.GrSthZ2,    e.iSnapOn,  e.GridMdx,
                                     e.GridMdy, e.iGridOn,  e.GridDX,    e.GridDY,     e.Hdist,    e.Htheta,
                                     e.Hin,     e.Hbrd,     e.DSclEqu,   e.DivGrStyle, e.horind,   e.selectw,
                                     e.ZoomUndoOn, e.FastTextOn, e.ArcPoints, e.Arrdst, e.CpWall, e.kWallWidth,
                                     e.GrTxtSt, e.GrtxtScl, e.LtypeScl,  e.GrPtype,    e.SlPointW, e.SelStay,
                                     e.IconExpain);
    // The order is that of the list above, with the text HMask checked separately. Reals that are
    // not exact in binary need their f: 3.1f widened to double differs from 3.1, while 0.25 is the
    // same in both. Settings that are True in the store, such as HatchInside, appear as 1.
    const std::vector<double> want = {259, 258, 256, 0, 255, 257, 1, 0, 0, 3.1f, 0, 0, 0, 0, 0, 0, 0.25, 0, 1,
                                      0,   1,   1,   1, 5,   0,   0, 72, 1, 0.2f, 0.2f, 1, 1, 1, 0, 0.2f, 1, 1};
    EXPECT_EQ(got, want);
    EXPECT_EQ(e.HMask, "M"); // the 38th
    // The flag was set before the read, so False here means that reading the properties also
    // acknowledges the change.
    EXPECT_EQ(p.GetPropertyChange(), F);

    // Only exactly True crosses as 1; pFastTextOn crosses unconverted.
    p.SnapOn(1);
    p.pFastTextOn(T);
    e.Read(p);
    EXPECT_EQ(e.iSnapOn, 0);
    EXPECT_EQ(e.FastTextOn, -1);
}

TEST(cKeloProp, CursorCapsApplyAfterTheFirstRead)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    // The smaller side decides the cap: half of 20 is 10, while half of the height would allow 50.
    p.ScaleWidth(20);
    p.ScaleHeight(100);
    p.SelectCursorSize(30);
    p.CheckSelectCursorSize();
    EXPECT_EQ(p.SelectCursorSize(), 30); // no cap before the engine has read
    Exchange e;
    // This read still hands over the uncapped 30, but it arms the cap, so the next read gives 10.
    e.Read(p);
    EXPECT_EQ(e.selectw, 30);
    e.Read(p);
    EXPECT_EQ(e.selectw, 10);
    // The cross circle is capped when CircleSectors is read.
    p.ScaleWidth(100);
    // The width is raised to 100 first, so that 20 is within the cap of 50 when it is set.
    // Shrinking the width afterwards does not touch the stored size.
    p.CrossCircleSize(20);
    p.ScaleWidth(20);
    EXPECT_EQ(p.CrossCircleSize(), 20);
    // Called for its side effect, not its value: this getter lowers the cross circle to half of
    // 20. Dropping the call as unused would leave the size at 20.
    p.CircleSectors();
    EXPECT_EQ(p.CrossCircleSize(), 10);
    for (int width : {3, 2}) { // 1.5 rounds to 2; 1 is raised to 2
        p.ScaleWidth(width);
        // With the caps armed, the setter applies them at once, with no read in between, and the
        // cross circle ends at 2 as well.
        p.SelectCursorSize(30);
        EXPECT_EQ(p.SelectCursorSize(), 2) << width;
        EXPECT_EQ(p.CrossCircleSize(), 2) << width;
    }
}

TEST(cKeloProp, WriteKeloPropertiesTakesTheEnginesValues)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    // Snap starts on, so that the False expected below can only come from the engine's -1.
    p.SnapOn(T);
    // Grid switched on by the engine with steps 0: the steps become 1, never 0.
    p.WriteKeloProperties(-1, 0, 0, 1, 0, 0, 0, 45, 1, 0, "X", 0, 3, 0, 0);
    EXPECT_EQ(p.SnapOn(), F); // only 1 means on
    EXPECT_EQ(p.GridOn(), T);
    EXPECT_EQ(p.GridStepX(), 1);
    EXPECT_EQ(p.GridStepY(), 1);
    // The engine's values obey the same rules as the setters: a distance of 0 becomes 0.25, and
    // the two widths of 0 further down become 0.2.
    EXPECT_EQ(p.HatchDistance(), 0.25f);
    EXPECT_EQ(p.HatchAngle(), 45);
    EXPECT_EQ(p.HatchInside(), T);
    EXPECT_EQ(p.HatchBorder(), F);
    EXPECT_EQ(p.HatchMask(), "X");
    EXPECT_EQ(p.ScaleEqual(), F);
    EXPECT_EQ(p.DimDist(), 3);
    EXPECT_EQ(p.CopyInOutWidth(), 0.2f);
    EXPECT_EQ(p.WallWidth(), 0.2f);

    // The reverse case, with snap on and grid off. The steps 4 and 7 show which argument lands
    // where, and that the grid steps are taken even while the grid is off.
    p.WriteKeloProperties(1, 4, 5, 0, 6, 7, 1, 0, 0, 1, "", 1, 1, 1, 1);
    EXPECT_EQ(p.SnapOn(), T);
    EXPECT_EQ(p.SnapStepX(), 4);
    EXPECT_EQ(p.GridOn(), F);
    EXPECT_EQ(p.GridStepY(), 7);

    int16_t c, w, s, f, pt;
    float z1, z2, ts, ls;
    // Neither write above carries pen values, so the pen still reads as in a new store: an
    // elevation of 0, a height of 3.1 and font 1, with width and both scales at 1.
    p.ReadPenProperties(c, w, s, z1, z2, f, ts, ls, pt);
    EXPECT_EQ(std::vector<double>({double(c), double(w), double(s), z1, z2, double(f), ts, ls, double(pt)}),
              std::vector<double>({0, 1, 0, 0, 3.1f, 1, 1, 1, 0}));
}
