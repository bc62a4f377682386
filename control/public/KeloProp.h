// The control's numbered settings: the enumeration KeloProp (1..141) and
// the one table of its rows, through which GetKeloProperty and
// SetKeloProperty read and write them; and the table of the elements of the
// XML property file (139 of the rows, in file order, with the rule by which
// each element's text is read back).
#pragma once

#include "platform/runtime/Variant.h"

#include <cstdint>
#include <span>
#include <string>

class cKelo;
struct KeloFill_t;

enum KeloProp : int32_t {
    SaveOnExit_p = 1,
    SelectContinuousOn_p = 2,
    PrintExtendsOn_p = 3,
    DimTextVerticalToLine_p = 4,
    ColorPenIndex_p = 5,
    PrintPaperRGBColor_p = 6,
    WidthPen_p = 7,
    LineStyle_p = 8,
    PointStyle_p = 9,
    DividePointType_p = 10,
    PointRadius_p = 11,
    Elevation3D_p = 12,
    Height3D_p = 13,
    SnapOn_p = 14,
    SnapStepX_p = 15,
    SnapStepY_p = 16,
    GridOn_p = 17,
    GridStepX_p = 18,
    GridStepY_p = 19,
    HatchDistance_p = 20,
    HatchAngle_p = 21,
    HatchInside_p = 22,
    HatchBorder_p = 23,
    HatchMask_p = 24,
    MirrorStay_p = 25,
    SelectStay_p = 26,
    ScaleStay_p = 27,
    ScaleEqual_p = 28,
    RotateStay_p = 29,
    SelectCursorSize_p = 30,
    CrossCircleSize_p = 31,
    ScreenXFactor_p = 32,
    CircleSectors_p = 33,
    xMin_p = 34,
    yMin_p = 35,
    zMin_p = 36,
    xMax_p = 37,
    yMax_p = 38,
    zMax_p = 39,
    DownLeftFactor_p = 40,
    UpRightFactor_p = 41,
    WallWidth_p = 42,
    CopyInOutWidth_p = 43,
    FontNumber_p = 44,
    TextScale_p = 45,
    LineStyleScale_p = 46,
    DimScale_p = 47,
    DimDist_p = 48,
    DimTextAbove_p = 49,
    DimTextHorizontal_p = 50,
    DimArrowSize_p = 51,
    DimTickSize_p = 52,
    DimOutExtLines_p = 53,
    DimInExtLines_p = 54,
    DimTextFont_p = 55,
    DimTextScale_p = 56,
    DimDecimal_p = 57,
    DimDefText_p = 58,
    DimFactor_p = 59,
    DimArrowType_p = 60,
    AngleDefText_p = 61,
    AngleFactor_p = 62,
    PrintUnit_MM_p = 63,
    PrintLandScapeOn_p = 64,
    PrintFactorX_p = 65,
    PrintFactorY_p = 66,
    PrintAllOn_p = 67,
    PrintPaperX_MM_p = 68,
    PrintPaperY_MM_p = 69,
    PrintPaperMarginXY_MM_p = 70,
    SelectEnabled_p = 71,
    DialogEnabled_p = 72,
    LayerPen_p = 73,
    Language_p = 74,
    FontName_p = 75,
    FontBold_p = 76,
    FontItalic_p = 77,
    FontStrikethrough_p = 78,
    FontUnderline_p = 79,
    FontCharset_p = 80,
    FontSize_p = 81,
    WinFontsEnabled_p = 82,
    FillType_p = 83,
    ShapeZorderOn_p = 84,
    SelectRegionOn_p = 85,
    SelectInsideShapeOn_p = 86,
    RegionMarkWidth_p = 87,
    RegionRGBColor_p = 88,
    RegionBoundingBoxOn_p = 89,
    OriginTopLeft_p = 90,
    AnimationOn_p = 91,
    AnimationInterVal_p = 92,
    TilePictureFile_p = 93,
    PatternsOn_p = 94,
    CheckBackColorOn_p = 95,
    FixedSizeText_p = 96,
    GridLinesOn_p = 97,
    CrossHairStyle_p = 98,
    SelectCursorHideOn_p = 99,
    SelectCursorMousePointer_p = 100,
    SelectCursorFile_p = 101,
    UndoRedoOn_p = 102,
    RegionDragDisable_p = 103,
    FixedSizePoint_p = 104,
    MinTextSize_p = 105,
    MinPointSize_p = 106,
    CrossHairRGBColor_p = 107,
    GridRGBColor_p = 108,
    ACADVersion_p = 109,
    TransparentPicOn_p = 110,
    PixelWidth_MM_p = 111,
    RoundEndCapOn_p = 112,
    OnlyLinesACADExportOn_p = 113,
    OnLoadAutoLimitsOn_p = 114,
    TextWidthToHeightFactor_p = 115,
    TextInitWidth_p = 116,
    TextInitHeight_p = 117,
    MouseDrawing_p = 118,
    XMLencoding_p = 119,
    CrossHairOff_p = 120,
    ZoomFactor_p = 121,
    PltTextQuality_p = 122,
    TextAlignWidth_p = 123,
    VectorTextExportOn_p = 124,
    PltUnit_p = 125,
    PrintAllBlackOn_p = 126,
    SwfVectorTextOn_p = 127,
    ACADPaperSpaceOn_p = 128,
    OLEDropMode_p = 129,
    ShowRealPixelWidth_p = 130,
    MagnifyScale_p = 131,
    MagnifyLensSize_p = 132,
    SelectTextDitherOn_p = 133,
    CancelArray_p = 134,
    PltVectorTextOn_p = 135,
    AutoOSnap_p = 136,
    AutoOSnapCircleRadiusInPixels_p = 137,
    AutoOSnapApproachInPixels_p = 138,
    DimUnitFormat_p = 139,
    DimFractionalTick_p = 140,
    DimAngularUnitFormat_p = 141,
};

namespace KeloProps {

// The Variant type of a row: what the get returns and what the set
// converts to (the two font rows 80 and 81 read as another type than they
// are set as).
enum class Type { Boolean, Integer, Long, Single, String, Currency, Record, Variant };
// Whether a set may redraw: R compares the value passed with the setting
// read before the store, RStar with Empty.
enum class Redraw { None, R, RStar };

using Getter = rt::Variant (*)(cKelo& control);
// Takes a value already converted to the row's set type.
using Letter = void (*)(cKelo& control, const rt::Variant& value);

struct Row {
    KeloProp number;
    const char* name; // "SaveOnExit_p"
    Type type;
    Type setType;
    Getter get;
    Letter let;
    Redraw redraw;
    // The settings store's own copy where the numbered access goes to the
    // font object (rows 75 to 81): the XML property file reads and writes it.
    Getter storeGet = nullptr;
    Letter storeLet = nullptr;
};

// The 141 rows in number order.
std::span<const Row> Rows();
// The row of a number; null outside 1..141.
const Row* Find(int32_t number);

// How an element's text is read back: by the rule of its type, by the
// regional conversion of a real, by the full-stop parse rounded to a whole
// number, handed over as it is, or (the fill) from its seven attributes.
enum class Reading { ByType, Regional, FullStopRounded, Unconverted, FillAttributes };
struct Element {
    KeloProp prop;
    Type type;
    Reading reading;
};
// The 139 elements in file order.
std::span<const Element> Elements();

// A value converted to a type by the runtime's conversions (error 13 for
// one that cannot convert, 6 for one out of range); a record must be a
// KeloFill_t record.
rt::Variant ConvertTo(Type type, const rt::Variant& value);

// The fill record and back (error 13 for anything but a KeloFill_t record).
rt::Variant FillRecord(const KeloFill_t& fill);
KeloFill_t FillOf(const rt::Variant& record);

// A fill's pattern as the members take and give it. The picture fills name
// their pictures: a text. Every other pattern (bit rows, hatch, vector,
// symbol and text patterns, image shapes) is a binary string, one character
// a byte, as the members that make patterns give it; as text its bytes
// would not reach the shape as they were made.
std::string FillPatternOf(const rt::Variant& pattern, uint8_t fillType);
rt::Variant FillPatternValue(const std::string& pattern, uint8_t fillType);

} // namespace KeloProps
