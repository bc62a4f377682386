// The numbered settings: the table of 141 rows with their numbers, names,
// types and defaults, the set's conversions and rules, its redraws, the
// font rows and the drop mode.
#include "PublicControl.h"

#include "control/common/prgGlobals.h"
#include "control/store/cModSxd2.h"
#include "platform/com/Dispatch.h"
#include "platform/com/FontObject.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/Runtime.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>

namespace {

// The default is kept as text so that one table can serve rows of different types. Text and
// Boolean rows are compared as strings; the numeric ones go through rt::Val and are compared as
// Singles, so 0.2 matches whether the row reads back as a Single or a Double.
struct PropDefault {
    int32_t number;
    const char* name;
    int32_t varType;
    const char* value; // null: the fill record or Empty
};

// varType holds the Variant type codes: 0 Empty, 2 Integer, 3 Long, 4 Single, 6 Currency, 8
// String, 11 Boolean and 36 a record. The numbers run from 1 to 141 without a gap. When a row is
// added, this table, the count of 141 and the checks on 142 as the first number outside the table
// have to change together.
const PropDefault kPropDefaults[] = {
    {1, "SaveOnExit_p", 11, "False"},
    {2, "SelectContinuousOn_p", 11, "False"},
    {3, "PrintExtendsOn_p", 11, "False"},
    {4, "DimTextVerticalToLine_p", 11, "False"},
    {5, "ColorPenIndex_p", 2, "0"},
    {6, "PrintPaperRGBColor_p", 3, "16777215"},
    {7, "WidthPen_p", 2, "1"},
    {8, "LineStyle_p", 2, "0"},
    {9, "PointStyle_p", 2, "0"},
    {10, "DividePointType_p", 2, "1"},
    {11, "PointRadius_p", 4, "0.2"},
    {12, "Elevation3D_p", 4, "0"},
    {13, "Height3D_p", 4, "3.1"},
    {14, "SnapOn_p", 11, "False"},
    {15, "SnapStepX_p", 4, "0"},
    {16, "SnapStepY_p", 4, "0"},
    {17, "GridOn_p", 11, "False"},
    {18, "GridStepX_p", 4, "0"},
    {19, "GridStepY_p", 4, "0"},
    {20, "HatchDistance_p", 4, "0.25"},
    {21, "HatchAngle_p", 4, "0"},
    {22, "HatchInside_p", 11, "True"},
    {23, "HatchBorder_p", 11, "False"},
    {24, "HatchMask_p", 8, ""},
    {25, "MirrorStay_p", 11, "True"},
    {26, "SelectStay_p", 11, "True"},
    {27, "ScaleStay_p", 11, "False"},
    {28, "ScaleEqual_p", 11, "True"},
    {29, "RotateStay_p", 11, "False"},
    {30, "SelectCursorSize_p", 2, "5"},
    {31, "CrossCircleSize_p", 2, "3"},
    {32, "ScreenXFactor_p", 4, "1"},
    {33, "CircleSectors_p", 2, "72"},
    {34, "xMin_p", 4, "-5"},
    {35, "yMin_p", 4, "-5"},
    {36, "zMin_p", 4, "0"},
    {37, "xMax_p", 4, "20"},
    {38, "yMax_p", 4, "20"},
    {39, "zMax_p", 4, "0"},
    {40, "DownLeftFactor_p", 4, "0.25"},
    {41, "UpRightFactor_p", 4, "0.25"},
    {42, "WallWidth_p", 4, "0.2"},
    {43, "CopyInOutWidth_p", 4, "0.2"},
    {44, "FontNumber_p", 2, "1"},
    {45, "TextScale_p", 4, "1"},
    {46, "LineStyleScale_p", 4, "1"},
    {47, "DimScale_p", 4, "1"},
    {48, "DimDist_p", 4, "1"},
    {49, "DimTextAbove_p", 11, "False"},
    {50, "DimTextHorizontal_p", 11, "False"},
    {51, "DimArrowSize_p", 4, "0.2"},
    {52, "DimTickSize_p", 4, "0.1"},
    {53, "DimOutExtLines_p", 4, "0.1"},
    {54, "DimInExtLines_p", 4, "0.2"},
    {55, "DimTextFont_p", 2, "1"},
    {56, "DimTextScale_p", 4, "1"},
    {57, "DimDecimal_p", 2, "2"},
    {58, "DimDefText_p", 8, ""},
    {59, "DimFactor_p", 4, "1"},
    {60, "DimArrowType_p", 2, "0"},
    {61, "AngleDefText_p", 8, ""},
    {62, "AngleFactor_p", 4, "1"},
    {63, "PrintUnit_MM_p", 4, "10"},
    {64, "PrintLandScapeOn_p", 11, "False"},
    {65, "PrintFactorX_p", 4, "1"},
    {66, "PrintFactorY_p", 4, "1"},
    {67, "PrintAllOn_p", 11, "False"},
    {68, "PrintPaperX_MM_p", 4, "210"},
    {69, "PrintPaperY_MM_p", 4, "297"},
    {70, "PrintPaperMarginXY_MM_p", 4, "5"},
    {71, "SelectEnabled_p", 11, "True"},
    {72, "DialogEnabled_p", 11, "True"},
    {73, "LayerPen_p", 2, "0"},
    {74, "Language_p", 3, "1"},
    {75, "FontName_p", 8, "Arial"},
    {76, "FontBold_p", 11, "False"},
    {77, "FontItalic_p", 11, "False"},
    {78, "FontStrikethrough_p", 11, "False"},
    {79, "FontUnderline_p", 11, "False"},
    {80, "FontCharset_p", 2, "161"},
    {81, "FontSize_p", 6, "8"},
    {82, "WinFontsEnabled_p", 11, "True"},
    {83, "FillType_p", 36, nullptr},
    {84, "ShapeZorderOn_p", 11, "True"},
    {85, "SelectRegionOn_p", 11, "True"},
    {86, "SelectInsideShapeOn_p", 11, "False"},
    {87, "RegionMarkWidth_p", 3, "5"},
    {88, "RegionRGBColor_p", 3, "16711680"},
    {89, "RegionBoundingBoxOn_p", 11, "True"},
    {90, "OriginTopLeft_p", 11, "False"},
    {91, "AnimationOn_p", 11, "True"},
    {92, "AnimationInterVal_p", 3, "10"},
    {93, "TilePictureFile_p", 8, ""},
    {94, "PatternsOn_p", 11, "True"},
    {95, "CheckBackColorOn_p", 11, "True"},
    {96, "FixedSizeText_p", 3, "0"},
    {97, "GridLinesOn_p", 11, "True"},
    {98, "CrossHairStyle_p", 3, "0"},
    {99, "SelectCursorHideOn_p", 11, "False"},
    {100, "SelectCursorMousePointer_p", 3, "0"},
    {101, "SelectCursorFile_p", 8, ""},
    {102, "UndoRedoOn_p", 11, "True"},
    {103, "RegionDragDisable_p", 11, "False"},
    {104, "FixedSizePoint_p", 3, "0"},
    {105, "MinTextSize_p", 3, "0"},
    {106, "MinPointSize_p", 3, "0"},
    {107, "CrossHairRGBColor_p", 3, "0"},
    {108, "GridRGBColor_p", 3, "12632256"},
    {109, "ACADVersion_p", 2, "3"},
    {110, "TransparentPicOn_p", 11, "False"},
    {111, "PixelWidth_MM_p", 4, "0"},
    {112, "RoundEndCapOn_p", 11, "True"},
    {113, "OnlyLinesACADExportOn_p", 11, "False"},
    {114, "OnLoadAutoLimitsOn_p", 11, "True"},
    {115, "TextWidthToHeightFactor_p", 4, "0"},
    {116, "TextInitWidth_p", 4, "0.2"},
    {117, "TextInitHeight_p", 4, "0.3"},
    {118, "MouseDrawing_p", 0, nullptr},
    {119, "XMLencoding_p", 8, "UTF-8"},
    {120, "CrossHairOff_p", 11, "False"},
    {121, "ZoomFactor_p", 4, "10"},
    {122, "PltTextQuality_p", 2, "1"},
    {123, "TextAlignWidth_p", 4, "21"},
    {124, "VectorTextExportOn_p", 11, "False"},
    {125, "PltUnit_p", 4, "0.025"},
    {126, "PrintAllBlackOn_p", 11, "False"},
    {127, "SwfVectorTextOn_p", 11, "False"},
    {128, "ACADPaperSpaceOn_p", 11, "False"},
    {129, "OLEDropMode_p", 2, "0"},
    {130, "ShowRealPixelWidth_p", 11, "False"},
    {131, "MagnifyScale_p", 4, "1.5"},
    {132, "MagnifyLensSize_p", 2, "1"},
    {133, "SelectTextDitherOn_p", 11, "False"},
    {134, "CancelArray_p", 11, "False"},
    {135, "PltVectorTextOn_p", 11, "True"},
    {136, "AutoOSnap_p", 3, "0"},
    {137, "AutoOSnapCircleRadiusInPixels_p", 2, "6"},
    {138, "AutoOSnapApproachInPixels_p", 2, "20"},
    {139, "DimUnitFormat_p", 3, "0"},
    {140, "DimFractionalTick_p", 3, "32"},
    {141, "DimAngularUnitFormat_p", 3, "0"},
};

// The values run from -1.25 to 3.25 in steps of 0.5. A Single holds each of them exactly, so the
// array can be compared with == after a round trip.
std::vector<rt::Variant> TenSingles()
{
    std::vector<rt::Variant> v;
    for (int i = 0; i < 10; ++i)
        v.emplace_back(0.5f * static_cast<float>(i) - 1.25f);
    return v;
}

} // namespace

TEST(KeloProperties, RowsHaveTheirNumbersNamesTypesAndDefaults)
{
    PublicControl c;
    // The loop below walks the expected rows, so by itself it would not notice a row added to the
    // control's table. The count catches that.
    ASSERT_EQ(KeloProps::Rows().size(), 141u);
    for (const PropDefault& d : kPropDefaults) {
        const KeloProps::Row* row = KeloProps::Find(d.number);
        // This has to be an ASSERT: the next checks dereference row, and the loop must not go on
        // with a null one.
        ASSERT_NE(row, nullptr) << d.number;
        EXPECT_EQ(row->number, d.number);
        EXPECT_STREQ(row->name, d.name);
        const rt::Variant got = c.k.GetKeloProperty(d.number);
        EXPECT_EQ(got.VarType(), d.varType) << d.name;
        // Rows 83 and 118 have no text to compare, so their type is all that is checked here. The
        // fill record's type name and fields are checked after the loop.
        if (!d.value)
            continue;
        // Booleans are compared by their text, \"True\" or \"False\", while the numeric rows are
        // compared after narrowing both sides to float.
        if (d.varType == 8 || d.varType == 11)
            EXPECT_EQ(got.toString().toStdString(), d.value) << d.name;
        else
            EXPECT_EQ(static_cast<float>(got.toDouble()), static_cast<float>(rt::Val(d.value))) << d.name;
    }
    // 0 and 142 are the nearest numbers on either side of the table. Find answers null for them,
    // and the get further down answers Empty instead of raising an error.
    EXPECT_EQ(KeloProps::Find(0), nullptr);
    EXPECT_EQ(KeloProps::Find(142), nullptr);
    const rt::Variant fill = c.k.GetKeloProperty(FillType_p);
    EXPECT_EQ(fill.recordTypeName(), QStringLiteral("KeloFill_t"));
    EXPECT_EQ(fill.recordFieldNames(), (std::vector<QString>{"iType", "lHatchIndex", "iInForeColor", "iInBackColor",
                                                             "sPattern", "zOrder", "lFlags"}));
    EXPECT_TRUE(c.k.GetKeloProperty(0).isEmpty());
    EXPECT_TRUE(c.k.GetKeloProperty(142).isEmpty());
}

TEST(KeloProperties, ANumberOutsideTheTableIsRefusedAndBothMakeTheControlCurrent)
{
    PublicControl one, two;
    // Both states of the change flag are tried, because a refused set must neither raise the flag
    // nor clear it. Starting from 0 alone would miss a set that clears it.
    for (KeloBool change : {KeloBool(0), KeloBool(-1)}) {
        one.Prop().PropertyChange(change);
        // Emptying the recorder here means that a call found below can only come from the two
        // refused sets.
        one.rec.Clear();
        EXPECT_FALSE(one.k.SetKeloProperty(0, rt::Variant(1)));
        EXPECT_FALSE(one.k.SetKeloProperty(142, rt::Variant(1)));
        EXPECT_EQ(one.Prop().PropertyChange(), change);
        EXPECT_TRUE(one.rec.calls.empty());
    }
    // CurrentIndex is shared by the controls, so the calls alternate between two and one: each
    // check then needs a real switch and cannot pass on the value left by the line before. The
    // last step shows that a get switches even when its number is outside the table.
    two.k.SetKeloProperty(WidthPen_p, rt::Variant(2));
    EXPECT_EQ(prgGlobals::CurrentIndex, two.k.klIndex());
    one.k.SetKeloProperty(WidthPen_p, rt::Variant(2));
    EXPECT_EQ(prgGlobals::CurrentIndex, one.k.klIndex());
    two.k.GetKeloProperty(WidthPen_p);
    EXPECT_EQ(prgGlobals::CurrentIndex, two.k.klIndex());
    one.k.GetKeloProperty(0);
    EXPECT_EQ(prgGlobals::CurrentIndex, one.k.klIndex());
}

TEST(KeloProperties, ASetConvertsStoresByTheRuleAndRefreshes)
{
    // readProp is separate from prop because a set of one row can be checked through another, as
    // with the cross-circle size after a cursor size. For FillType_p the reads member is ignored,
    // and the record from before the set is compared instead.
    struct Case {
        const char* what;
        int32_t prop;
        rt::Variant value;
        bool taken;
        int32_t readProp;
        rt::Variant reads;
    };
    // Taken does not mean stored as given. 300 is 256 + 44, so the pen width keeps 44; a width of
    // 0 becomes 1; a cursor size of 100 falls back to 5 and a drop mode of 5 to 0, all with a True
    // result. 40000 is above 32767, the largest Integer, and is refused with the old value kept.
    const Case cases[] = {
        {"a text that is no number", WidthPen_p, rt::Variant("abc"), false, WidthPen_p, rt::Variant(int16_t(3))},
        {"300 keeps the low byte", WidthPen_p, rt::Variant(300), true, WidthPen_p, rt::Variant(int16_t(44))},
        {"0 gives 1", WidthPen_p, rt::Variant(0), true, WidthPen_p, rt::Variant(int16_t(1))},
        {"beyond an Integer", DividePointType_p, rt::Variant(40000), false, DividePointType_p, rt::Variant(int16_t(3))},
        {"no fill record", FillType_p, rt::Variant(5), false, FillType_p, rt::Variant()},
        {"a record of another type", FillType_p,
         rt::Variant::Record("Other_t", {"iType"}, {rt::Variant(int16_t(1))}), false, FillType_p, rt::Variant()},
        {"a cursor size outside 6..64", SelectCursorSize_p, rt::Variant(100), true, SelectCursorSize_p,
         rt::Variant(int16_t(5))},
        {"and the cross-circle size after it", SelectCursorSize_p, rt::Variant(100), true, CrossCircleSize_p,
         rt::Variant(int16_t(3))},
        {"a drop mode outside 0..2", OLEDropMode_p, rt::Variant(5), true, OLEDropMode_p, rt::Variant(int16_t(0))},
        {"drop mode 2", OLEDropMode_p, rt::Variant(2), true, OLEDropMode_p, rt::Variant(int16_t(2))},
        {"a Single as a text in the regional form", PointRadius_p, rt::Variant("0,5"), true, PointRadius_p,
         rt::Variant(0.5f)},
    };
    for (const Case& c : cases) {
        PublicControl p;
        // 3 differs from the default of 1 for both rows, so a refused set that put the default
        // back would be told apart from one that leaves the value alone.
        p.Prop().WidthPen(3);
        p.Prop().DividePointType(3);
        p.Prop().SetFillType(2, 1, 2, 3, "x", 4, 5);
        // The fill is taken as a whole record, so that the comparison after the set covers all
        // seven fields and not just the type.
        const rt::Variant fillBefore = p.k.GetKeloProperty(FillType_p);
        // This clears the recorded calls but not the change flag. The refused cases expect the
        // flag at 0, so the preparation above must not raise it.
        p.rec.Clear();
        EXPECT_EQ(p.k.SetKeloProperty(c.prop, c.value), c.taken) << c.what;
        const rt::Variant read = p.k.GetKeloProperty(c.readProp);
        if (c.readProp == FillType_p)
            EXPECT_EQ(read, fillBefore) << c.what;
        else
            EXPECT_EQ(read, c.reads) << c.what;
        // A set taken refreshes the interpreter, and then marks the change
        // the refresh cleared; a refused one does neither.
        EXPECT_EQ(p.rec.calls, c.taken ? std::vector<std::string>{"Refresh"} : std::vector<std::string>{}) << c.what;
        EXPECT_EQ(p.Prop().PropertyChange(), c.taken ? -1 : 0) << c.what;
    }
}

// Reading a row and writing the same Variant back has to work for every type in the table,
// including the fill record and the Empty that MouseDrawing_p gives by default. Setting an
// unchanged value still refreshes once and still marks a change.
TEST(KeloProperties, EveryRowSetToItsOwnValueIsTaken)
{
    PublicControl c;
    for (const KeloProps::Row& row : KeloProps::Rows()) {
        const rt::Variant v = c.k.GetKeloProperty(row.number);
        c.rec.Clear();
        // One control serves all the rows, and the set of the row before left the flag at -1.
        // Without this reset the check at the end of the loop would pass even if the present row
        // did not raise it.
        c.Prop().PropertyChange(0);
        EXPECT_TRUE(c.k.SetKeloProperty(row.number, v)) << row.name;
        EXPECT_EQ(c.k.GetKeloProperty(row.number), v) << row.name;
        EXPECT_EQ(c.rec.calls, std::vector<std::string>{"Refresh"}) << row.name;
        EXPECT_EQ(c.Prop().PropertyChange(), -1) << row.name;
    }
}

TEST(KeloProperties, TheCursorSizeKeepsToTheSurfaceOnceTheSettingsWereRead)
{
    // 30 is inside the 6..64 range, yet it reads back as 10, half of the 20 the control is built
    // with. The set still answers True, and Resize has to run before it for the surface to count.
    PublicControl c(20, 100);
    c.k.Shell().Resize();
    ASSERT_TRUE(c.k.SetKeloProperty(SelectCursorSize_p, rt::Variant(30)));
    EXPECT_EQ(c.k.GetKeloProperty(SelectCursorSize_p).toLong(), 10);
}

TEST(KeloProperties, MouseDrawingKeepsAnArrayOfSingles)
{
    PublicControl c;
    // The 4 is the element type, Single. The array reads back as type 8196, which is the array
    // flag 8192 plus 4.
    const rt::Variant array = rt::Variant::Array(4, TenSingles());
    ASSERT_TRUE(c.k.SetKeloProperty(MouseDrawing_p, array));
    // The length is the last index counted from 0, so ten elements give 9.
    EXPECT_EQ(c.Prop().MouseDrawingLen(), 9);
    const rt::Variant back = c.k.GetKeloProperty(MouseDrawing_p);
    EXPECT_EQ(back.VarType(), 8196);
    EXPECT_EQ(back, array);
}

TEST(KeloProperties, SideStepsOfTheCursorFileThePixelWidthAndTheDropMode)
{
    PublicControl c;
    c.Open();
    // The flag is raised by hand, with no cursor really loaded, so that the check below can see
    // the set of a new file clear it.
    c.k.Shell().fCursorLoaded = true;
    ASSERT_TRUE(c.k.SetKeloProperty(SelectCursorFile_p, rt::Variant("hand.cur")));
    EXPECT_FALSE(c.k.Shell().fCursorLoaded);
    EXPECT_EQ(c.Prop().SelectCursorFile(), "hand.cur");

    // The pixel resolution is computed again for the surface's own DC.
    c.Prop().ShowRealPixelWidth(-1);
    // With the resolution put to 0 first, a value above 0 after the set can only have been
    // computed by the set.
    c.k.Nav()->PixelResolution(0);
    ASSERT_TRUE(c.k.SetKeloProperty(PixelWidth_MM_p, rt::Variant(0.25f)));
    const float res = c.k.Nav()->PixelResolution();
    EXPECT_GT(res, 0.0f);
    // Zeroed again so that the direct computation for the control's own DC starts from the same
    // state. The two results must be equal, which shows which surface the set measured.
    c.k.Nav()->PixelResolution(0);
    gdi::HDC dc = c.k.hDC();
    c.k.Nav()->SetPixelRes(dc);
    EXPECT_EQ(c.k.Nav()->PixelResolution(), res);

    QMimeData mime;
    mime.setText(QStringLiteral("x"));
    // Sends the drag-enter event straight to the control, so no real drag is needed, and returns
    // whether the control accepted it. The event holds just a pointer to mime, which therefore has
    // to outlive it.
    const auto enter = [&] {
        QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&c.k, &e);
        return e.isAccepted();
    };
    // Mode 5 is taken but stored as 0, so the drag is turned away. Mode 2 then reaches the widget
    // as well as the store, and the same drag is accepted.
    ASSERT_TRUE(c.k.SetKeloProperty(OLEDropMode_p, rt::Variant(5)));
    EXPECT_FALSE(enter());
    ASSERT_TRUE(c.k.SetKeloProperty(OLEDropMode_p, rt::Variant(2)));
    EXPECT_EQ(c.k.OLEDropMode(), 2);
    EXPECT_TRUE(enter());
}

TEST(KeloPropertiesRedraw, RowsThatRedrawCompareAsTheirMarkSays)
{
    struct Step {
        int32_t prop;
        rt::Variant value;
        long redraws; // commands 31 after the step, counted from the start
    };
    // before runs once the session is open and writes to the store or shell directly, so it adds
    // nothing to the redraw count. It may be null when a case needs no preparation.
    struct Case {
        const char* what;
        std::function<void(PublicControl&)> before;
        std::vector<Step> steps;
    };
    // The rows differ in what they compare. Switching the grid on redraws once and not again for
    // the same value. RoundEndCapOn_p ignores a change to False but redraws on True. A grid colour
    // of 0 gives no redraw although it differs from the default 12632256, while 255 gives one if
    // the grid is on.
    const Case cases[] = {
        {"grid on from off, then again",
         [](PublicControl& p) {
             p.Prop().GridStepX(0);
             p.Prop().GridStepY(0);
             p.Prop().GridOn(0);
         },
         {{GridOn_p, rt::Variant(true), 1}, {GridOn_p, rt::Variant(true), 1}}},
        {"round caps: False never, True always",
         [](PublicControl& p) { p.Prop().RoundEndCapOn(-1); },
         {{RoundEndCapOn_p, rt::Variant(false), 0}, {RoundEndCapOn_p, rt::Variant(true), 1}}},
        {"grid colour with the grid on",
         [](PublicControl& p) { p.Prop().GridOn(-1); },
         {{GridRGBColor_p, rt::Variant(0), 0}, {GridRGBColor_p, rt::Variant(255), 1}}},
        {"grid colour with the grid off",
         [](PublicControl& p) { p.Prop().GridOn(0); },
         {{GridRGBColor_p, rt::Variant(255), 0}}},
        {"a disabled control", [](PublicControl& p) { p.k.Shell().Enabled(false); },
         {{RoundEndCapOn_p, rt::Variant(true), 0}, {GridStepX_p, rt::Variant(7.0f), 0}}},
        {"a row that does not redraw", nullptr, {{WidthPen_p, rt::Variant(5), 0}}},
    };
    for (const Case& c : cases) {
        PublicControl p;
        p.Open();
        if (c.before)
            c.before(p);
        // The recorder is not cleared between steps, which is why redraws is a running total: an
        // expected 1 after an earlier 1 means that the second step added none.
        for (const Step& s : c.steps) {
            // The set must be taken even where no redraw is expected, as on the disabled control.
            // Acceptance and redrawing are separate results.
            ASSERT_TRUE(p.k.SetKeloProperty(s.prop, s.value)) << c.what;
            EXPECT_EQ(p.rec.Redraws(), s.redraws) << c.what << " " << s.prop;
        }
    }
    // The grid's steps of 0 become 1 when it goes on.
    PublicControl p;
    p.Open();
    p.Prop().GridStepX(0);
    p.Prop().GridStepY(0);
    ASSERT_TRUE(p.k.SetKeloProperty(GridOn_p, rt::Variant(true)));
    EXPECT_EQ(p.Prop().GridStepX(), 1.0f);
    EXPECT_EQ(p.Prop().GridStepY(), 1.0f);
    // Without a session: no redraw.
    PublicControl closed;
    ASSERT_TRUE(closed.k.SetKeloProperty(RoundEndCapOn_p, rt::Variant(true)));
    EXPECT_EQ(closed.rec.Redraws(), 0);
}

TEST(KeloPropertiesRedraw, TheLensClosesBeforeTheRedrawAndFollowsItsRows)
{
    PublicControl c;
    c.Open();
    c.k.Shell().OpenMagnifier();
    ASSERT_TRUE(c.Dim().MagnifyOn);
    // The same pointer is used again after the lens has closed, so closing must leave the
    // PicControl alive.
    PicControl* lens = c.Lens();
    ASSERT_NE(lens, nullptr);
    ASSERT_TRUE(c.k.SetKeloProperty(MagnifyScale_p, rt::Variant(3)));
    EXPECT_EQ(lens->Magnification(), 3.0f);
    ASSERT_TRUE(c.k.SetKeloProperty(MagnifyScale_p, rt::Variant(2.5f)));
    // Halves to even: 2, which the lens shows as 1.5 times.
    EXPECT_EQ(lens->Magnify(), 2);
    EXPECT_EQ(lens->Magnification(), 1.5f);
    // Lens size 2 is also applied at once to the open lens, whose zoom picture becomes 160 by 160.
    ASSERT_TRUE(c.k.SetKeloProperty(MagnifyLensSize_p, rt::Variant(2)));
    EXPECT_EQ(lens->LenzSize(), 2);
    EXPECT_EQ(lens->picZoom->size(), QSize(160, 160));
    // None of the magnifier sets so far may cause a redraw. A redraw closes the lens, as the next
    // part shows, so the lens could not stay open while its own rows are changed.
    EXPECT_EQ(c.rec.Redraws(), 0);

    c.rec.Clear();
    // The recorder is given the address of the live flag for this one set, and the pointer is
    // taken back right after the checks.
    c.rec.lens = &c.Dim().MagnifyOn;
    ASSERT_TRUE(c.k.SetKeloProperty(RoundEndCapOn_p, rt::Variant(true)));
    EXPECT_FALSE(c.Dim().MagnifyOn);
    // The order counts: the interpreter is refreshed first and the redraw command follows.
    EXPECT_EQ(c.rec.calls, (std::vector<std::string>{"Refresh", "Command 31"}));
    c.rec.lens = nullptr;

    // The lens closed: only the store.
    ASSERT_TRUE(c.k.SetKeloProperty(MagnifyScale_p, rt::Variant(4)));
    EXPECT_EQ(c.Prop().MagnifyScale(), 4.0f);
    EXPECT_EQ(lens->Magnify(), 2);
}

// Zooming to a box is one zoom: the window is taken whole, so neither a mix
// of the old and the new window is pushed for Previous nor does such a mix
// widen the drawing area. Setting the area or the drawing's extents takes
// their six values whole too.
TEST(KeloPropertiesZoom, SetBoundsZoomIsOneZoomOfTheWholeBox)
{
    PublicControl c;
    c.Open();
    KeloShell& shell = c.k.Shell();
    cModSxd& store = c.k.Instance()->Store();
    // The order is the three minima x, y, z and then the three maxima.
    float area[6] = {-25, -25, 0, 175, 125, 0};
    ASSERT_TRUE(shell.SetBoundsKelo(area[0], area[1], area[2], area[3], area[4], area[5]));
    // Reading back into the same array replaces the requested values with what the control took.
    // The loop below compares against these, so a widened maximum does not count as a change made
    // by a zoom.
    ASSERT_TRUE(shell.GetBoundsKelo(area[0], area[1], area[2], area[3], area[4], area[5]));
    // The area is taken whole also on a control that has none yet (the
    // view's proportions may widen it).
    EXPECT_EQ((std::array<float, 3>{area[0], area[1], area[2]}), (std::array<float, 3>{-25, -25, 0}));
    // The maxima are given just a lower bound because of that widening, while the minima must
    // match exactly.
    EXPECT_GE(area[3], 175);
    EXPECT_GE(area[4], 125);
    // Unlike the area, the drawing's extents are not adjusted to the view, so all six are compared
    // for equality.
    float extents[6] = {-10, -5, 0, 150, 100, 0};
    ASSERT_TRUE(shell.SetBoundsDrawing(extents[0], extents[1], extents[2], extents[3], extents[4], extents[5]));
    float now[6];
    ASSERT_TRUE(shell.GetBoundsDrawing(now[0], now[1], now[2], now[3], now[4], now[5]));
    EXPECT_EQ((std::array<float, 6>{now[0], now[1], now[2], now[3], now[4], now[5]}),
              (std::array<float, 6>{-10, -5, 0, 150, 100, 0}));
    // The boxes all lie inside the area, so a zoom to one of them has no reason to widen it. Since
    // they do not touch one another, an edge left over from the window before would show up in the
    // checks.
    const struct {
        float x1, y1, x2, y2;
    } boxes[] = {{10, 10, 30, 30}, {40, 20, 60, 40}, {-5, -5, 5, 5}};
    for (const auto& b : boxes) {
        const int16_t pushed = store.ZoomStackIdx;
        // These are working copies: the boxes are const, and the original numbers are needed again
        // for the checks after the zoom.
        float x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2;
        ASSERT_TRUE(shell.SetBoundsZoom(x1, y1, x2, y2));
        float now[6];
        ASSERT_TRUE(shell.GetBoundsKelo(now[0], now[1], now[2], now[3], now[4], now[5]));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(now[i], area[i]) << "area member " << i << " after " << b.x1;
        // Exactly one entry may be added. A zoom that moved the edges one after another would push
        // the windows in between, and Previous would then stop at them.
        EXPECT_EQ(store.ZoomStackIdx, pushed + 1) << b.x1;
        float z[4];
        ASSERT_TRUE(shell.GetBoundsZoom(z[0], z[1], z[2], z[3]));
        // The top entry must be the window now in force. Its edges sit at indexes 1 to 4, in the
        // order x1, y1, x2, y2.
        const auto& top = store.ZoomStack[static_cast<size_t>(store.ZoomStackIdx)];
        EXPECT_EQ((std::array<float, 4>{top[1], top[2], top[3], top[4]}), (std::array<float, 4>{z[0], z[1], z[2], z[3]}));
        // The window may be larger than the box, so the checks ask that it contains the box and
        // not that it equals it.
        EXPECT_LE(z[0], b.x1);
        EXPECT_GE(z[2], b.x2);
        EXPECT_LE(z[1], b.y1);
        EXPECT_GE(z[3], b.y2);
    }
}

TEST(KeloPropertiesRedraw, TheLensZoomsTheViewToItsRectangleAndFollowsAResize)
{
    PublicControl c;
    c.Open();
    float zx1 = 0, zy1 = 0, zx2 = 100, zy2 = 80;
    ASSERT_TRUE(c.k.Shell().SetBoundsZoom(zx1, zy1, zx2, zy2));
    c.k.Shell().OpenMagnifier();
    PicControl* lens = c.Lens();
    ASSERT_NE(lens, nullptr);
    ASSERT_TRUE(lens->LensVisible());
    // A double click on the lens zooms the view to the rectangle under it
    // (read from the store: a public member would close the lens).
    const float x1 = c.k.Nav()->xMinZoom(), x2 = c.k.Nav()->xMaxZoom();
    // A window without width would make the comparison with half of it below meaningless.
    ASSERT_GT(x2 - x1, 0);
    // A mouse event carries both a local and a global position, so the point inside the zoom
    // picture is mapped to the screen to keep the two consistent.
    const QPointF on = lens->picZoom->mapToGlobal(QPointF(2, 2));
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), on, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(lens->picZoom, &twice);
    // The new window must be narrower than half the old one, so a mere shift of the view would not
    // pass. The lens stays open through this zoom.
    EXPECT_LT(c.k.Nav()->xMaxZoom() - c.k.Nav()->xMinZoom(), (x2 - x1) / 2);
    EXPECT_TRUE(c.Dim().MagnifyOn);
    // A resize draws the element again at the control's new size.
    c.k.show(); // a hidden widget hears of its resize only when shown
    // The new size differs from the present one in both directions, so the resize is a real one
    // and a lens that kept its old size would be found out.
    const QSize size = c.k.size() - QSize(30, 20);
    c.k.resize(size);
    QCoreApplication::processEvents();
    // The lens has to be the same object after the resize, adjusted and drawn again and not
    // replaced. The checks below go on using the old pointer.
    ASSERT_EQ(c.Lens(), lens);
    EXPECT_EQ(lens->size(), size);
    EXPECT_EQ(lens->Picture().size(), size);
}

TEST(KeloPropertiesRedraw, DisablingTheRegionDragAbandonsADrag)
{
    PublicControl c;
    c.Open();
    // A drag goes on after True and ends after False. The number 0 behaves like False, which shows
    // that the value is converted before it is judged.
    const std::pair<rt::Variant, bool> cases[] = {{rt::Variant(true), true}, {rt::Variant(false), false},
                                                   {rt::Variant(0), false}};
    for (const auto& [value, stillDragging] : cases) {
        // Raised anew for each case, since the case before may have ended the drag.
        c.k.Shell().fDragOn = true;
        ASSERT_TRUE(c.k.SetKeloProperty(RegionDragDisable_p, value));
        EXPECT_EQ(c.k.Shell().fDragOn, stillDragging) << value.toString().toStdString();
    }
    // Without a session the drag flag is left alone.
    PublicControl closed;
    closed.k.Shell().fDragOn = true;
    ASSERT_TRUE(closed.k.SetKeloProperty(RegionDragDisable_p, rt::Variant(false)));
    EXPECT_TRUE(closed.k.Shell().fDragOn);
}

TEST(KeloPropertiesFont, SizesCharsetAndNameGoThroughTheFontObject)
{
    PublicControl c;
    // 12 is set first because the default is already 8: without it, the 8 expected next could
    // simply be the old value. 8.5 becomes 8 since halves go to the even number. The second 12
    // serves the same purpose for the size of 0, which gives 8.
    ASSERT_TRUE(c.k.SetKeloProperty(FontSize_p, rt::Variant(12)));
    ASSERT_TRUE(c.k.SetKeloProperty(FontSize_p, rt::Variant(8.5)));
    EXPECT_EQ(c.k.font()->Size(), 8.0);
    EXPECT_EQ(c.Prop().FontSize(), 8);
    ASSERT_TRUE(c.k.SetKeloProperty(FontSize_p, rt::Variant(12)));
    ASSERT_TRUE(c.k.SetKeloProperty(FontSize_p, rt::Variant(0)));
    EXPECT_EQ(c.k.font()->Size(), 8.0);
    EXPECT_EQ(c.Prop().FontSize(), 8);

    // The size is changed on the font object, behind the store's back. The get returns the
    // object's exact 8.25 as Currency and brings the store's copy up to date, where it is the
    // whole number 8.
    c.k.font()->Size(8.25);
    const rt::Variant size = c.k.GetKeloProperty(FontSize_p);
    EXPECT_EQ(size.VarType(), 6);
    EXPECT_EQ(size.toDouble(), 8.25);
    EXPECT_EQ(c.Prop().FontSize(), 8);

    // Given as a Long but read back as an Integer, the row's own type.
    ASSERT_TRUE(c.k.SetKeloProperty(FontCharset_p, rt::Variant(int32_t(177))));
    const rt::Variant set = c.k.GetKeloProperty(FontCharset_p);
    EXPECT_EQ(set.VarType(), 2);
    EXPECT_EQ(set.toLong(), 177);

    // As with the size, the font object is the source: reading the row also carries the new name
    // into the store.
    c.k.font()->Name = "Courier New";
    EXPECT_EQ(c.k.GetKeloProperty(FontName_p).toString(), QStringLiteral("Courier New"));
    EXPECT_EQ(c.Prop().FontName(), "Courier New");
}

// A character set the font object's 16-bit field cannot hold, in the
// settings store before the font object is made (a set refused half way,
// a settings file, the property bag), leaves the object its own set: the
// object is made all the same and every font member goes on working.
TEST(KeloPropertiesFont, ACharsetTheFontCannotHoldStopsNoOtherFontMember)
{
    struct Case {
        const char* what;
        std::function<void(PublicControl&)> give;
    };
    // Both values miss the 16-bit range of -32768 to 32767, one above and one below. The first
    // comes through the numbered set, which refuses it; the second is written straight into the
    // store.
    const Case cases[] = {
        {"numbered set",
         [](PublicControl& c) { EXPECT_FALSE(c.k.SetKeloProperty(FontCharset_p, rt::Variant(int32_t(70000)))); }},
        {"store copy", [](PublicControl& c) { c.Prop().FontCharset(-40000); }},
    };
    for (const Case& c : cases) {
        PublicControl p;
        // This must run before anything touches a font member, so that the font object is made
        // with the bad character set already in place.
        c.give(p);
        EXPECT_TRUE(p.k.SetKeloProperty(FontName_p, rt::Variant("Courier New"))) << c.what;
        EXPECT_EQ(p.k.GetKeloProperty(FontName_p).toString(), QStringLiteral("Courier New")) << c.what;
        EXPECT_TRUE(p.k.SetKeloProperty(FontBold_p, rt::Variant(true))) << c.what;
        EXPECT_TRUE(p.k.GetKeloProperty(FontBold_p).toBool()) << c.what;
        // A valid character set must still be taken afterwards, so the bad one leaves no lasting
        // block on its own row either.
        EXPECT_TRUE(p.k.SetKeloProperty(FontCharset_p, rt::Variant(int32_t(161)))) << c.what;
        EXPECT_EQ(p.k.GetKeloProperty(FontCharset_p), rt::Variant(int16_t(161))) << c.what;
    }
}

TEST(KeloPropertiesFont, TheNameRedrawsInASessionAndNoticesWithoutOne)
{
    struct Case {
        const char* what;
        std::function<void(cKelo&)> let;
    };
    // Three ways lead to the font name: the numbered row, the dispatch id and the property bag's
    // key. They have to end in the same state, so one set of checks serves them all.
    const Case cases[] = {
        {"numbered", [](cKelo& k) { EXPECT_TRUE(k.SetKeloProperty(FontName_p, rt::Variant("Times"))); }},
        {"dispatch id",
         [](cKelo& k) {
             std::vector<rt::Variant> args{rt::Variant("Times")};
             rt::Variant r;
             EXPECT_TRUE(k.Dispatch().Invoke(0x68030267, com::MemberKind::Let, args, r).Ok());
         }},
        {"bag key", [](cKelo& k) { k.Shell().PenOrFont("FontName", rt::Variant("Times")); }},
    };
    for (const Case& c : cases) {
        PublicControl p;
        p.Open();
        // An entry is put into the fast index so that finding it empty afterwards proves that the
        // name change cleared it.
        p.k.Instance()->Store2().FastIndex().PushData("fast", rt::Variant(""));
        c.let(p.k);
        EXPECT_EQ(p.k.Instance()->Store2().FastIndex().MaxItems(), 0) << c.what;
        EXPECT_EQ(p.rec.Redraws(), 1) << c.what;
        EXPECT_TRUE(p.notices.empty()) << c.what;
        EXPECT_EQ(p.k.font()->Name, "Times") << c.what;
        EXPECT_EQ(p.Prop().FontName(), "Times") << c.what;

        // The same change without a session gives the opposite pair: one notice naming FontName
        // and no redraw. The font object takes the name in both cases.
        PublicControl closed;
        c.let(closed.k);
        EXPECT_EQ(closed.notices, std::vector<std::string>{"FontName"}) << c.what;
        EXPECT_EQ(closed.rec.Redraws(), 0) << c.what;
        EXPECT_EQ(closed.k.font()->Name, "Times") << c.what;
    }
}

TEST(KeloProperties, TheStoreRefusesAFillTypeBeyondAByte)
{
    PublicControl c;
    c.Prop().SetFillType(3, 1, 2, 4, "p", 5, 6);
    const rt::Variant before = c.k.GetKeloProperty(FillType_p);
    // 256 is the first value above a byte. If the type were cut to its low byte, as the pen width
    // is, 300 would quietly become 44; here it must raise error 6, overflow, instead.
    for (int16_t type : {int16_t(256), int16_t(300), int16_t(-1)}) {
        try {
            c.Prop().SetFillType(type, 9, 9, 9, "q", 9, 9);
            // Reaching this line means that nothing was thrown. The failure is recorded without
            // leaving the loop, so the remaining types are still tried.
            ADD_FAILURE() << type;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 6) << type;
        }
        // The other arguments all differ from the stored fill, so equality here shows that the
        // type is checked before any field is written.
        EXPECT_EQ(c.k.GetKeloProperty(FillType_p), before) << type;
    }
    // 255 is the largest type a byte holds and must still be taken.
    c.Prop().SetFillType(255, 9, 9, 9, "q", 9, 9);
    EXPECT_EQ(c.k.GetKeloProperty(FillType_p).recordField(QStringLiteral("iType")).toLong(), 255);
    // Through the numbered set: a record whose type is beyond a byte.
    rt::Variant record = c.k.GetKeloProperty(FillType_p);
    // The type name and field names are copied from a real fill record, and the values follow the
    // field order with iType first. The 300 is then the one thing to refuse. Where the direct call
    // throws, the numbered set answers False and keeps the old record.
    const rt::Variant big = rt::Variant::Record(record.recordTypeName(), record.recordFieldNames(),
                                                {rt::Variant(int16_t(300)), rt::Variant(1), rt::Variant(1),
                                                 rt::Variant(1), rt::Variant(""), rt::Variant(1), rt::Variant(1)});
    EXPECT_FALSE(c.k.SetKeloProperty(FillType_p, big));
    EXPECT_EQ(c.k.GetKeloProperty(FillType_p), record);
}
