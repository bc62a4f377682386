// The settings store of one drawing-control instance: every option a host
// or user sets (pen, colours, grid and snap, hatching, edit behaviour,
// cursor, view, text, dimensions, printing, export, regions, automatic
// snap, magnifier, language), the palette, the layer names, the font slots
// and the line-style table, the two drawing-file payloads "\LINESTYLES" and
// "\PROPERTIES", and the exchange with the engine's working variables.
//
// One store per instance, reached through its parts (KeloParts::KeloProp).
// Booleans are the runtime's 16-bit values
// (True -1, False 0) because some rules test for "exactly True". Texts are
// UTF-8; the payloads carry them in the instance's code page.
#pragma once

#include "control/common/KeloParts.h"

#include "control/common/KeloFill_t.h"

#include "platform/runtime/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class cAutoOSnap;
namespace xml {
class Document;
}

using KeloBool = int16_t; // True -1, False 0

// The properties: type, name, default, whether InitProperties assigns it
// (INIT) and it also has a Def_ getter (DEF) or it is left alone (KEEP),
// whether its setter marks the pen as changed (PEN), the setter's rule, and
// which accessors are written by hand (OWNSET, OWNGET, OWNBOTH) rather than
// made from the table (PLAIN).
// clang-format off
#define KELO_PROPERTIES(X) \
    /* Pen of new items */ \
    X(int16_t, LayerPen, 0, DEF, PEN, Outside(0, 255, 0), PLAIN) \
    X(int16_t, ColorPenIndex, 0, DEF, PEN, Own(), OWNSET) \
    X(int16_t, WidthPen, 1, DEF, PEN, Mod256(1, 1), PLAIN) \
    X(int16_t, LineStyle, 0, DEF, PEN, Mod256(0, 0), PLAIN) \
    X(int16_t, PointStyle, 0, DEF, PEN, Mod256(0, 0), PLAIN) \
    X(int16_t, DividePointType, 1, DEF, NOPEN, Mod256(0, 1), PLAIN) \
    X(float, Elevation3D, 0.0f, DEF, PEN, Keep(), PLAIN) \
    X(float, Height3D, 3.1f, DEF, PEN, Keep(), PLAIN) \
    X(int16_t, FontNumber, 1, DEF, PEN, Outside(0, 255, 1), PLAIN) \
    X(float, TextScale, 1.0f, DEF, PEN, ExactlyZero(1.0f), PLAIN) \
    X(float, LineStyleScale, 1.0f, DEF, NOPEN, ExactlyZero(1.0f), PLAIN) \
    X(float, PointRadius, 0.2f, DEF, NOPEN, ZeroOrLess(0.2f), PLAIN) \
    /* Colours */ \
    X(int16_t, ColorBackgroundIndex, 256, DEF, NOPEN, Keep(), PLAIN) \
    X(int16_t, ColorGridIndex, 257, DEF, NOPEN, Keep(), PLAIN) \
    X(int16_t, ColorSelectionIndex, 258, DEF, NOPEN, Keep(), PLAIN) \
    X(int16_t, ColorCrossHairIndex, 259, DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, BackColor, 0, KEEP, NOPEN, Keep(), PLAIN) \
    X(int32_t, GridRGBColor, 12632256, DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, CrossHairRGBColor, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, PrintPaperRGBColor, 16777215, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, CheckBackColorOn, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, GridMaskPen, 0, KEEP, NOPEN, Keep(), OWNGET) \
    /* Grid and snap */ \
    X(KeloBool, GridOn, 0, DEF, NOPEN, Own(), OWNSET) \
    X(KeloBool, GridLinesOn, -1, INIT, NOPEN, Keep(), PLAIN) \
    X(float, GridStepX, 0.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, GridStepY, 0.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, SnapOn, 0, DEF, NOPEN, Own(), OWNSET) \
    X(float, SnapStepX, 0.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, SnapStepY, 0.0f, DEF, NOPEN, Keep(), PLAIN) \
    /* Hatching of new hatches */ \
    X(float, HatchDistance, 0.25f, DEF, NOPEN, ZeroOrLess(0.25f), PLAIN) \
    X(float, HatchAngle, 0.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, HatchInside, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, HatchBorder, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(std::string, HatchMask, "", DEF, NOPEN, Keep(), PLAIN) \
    /* Edit behaviour */ \
    X(KeloBool, MirrorStay, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, RotateStay, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, ScaleStay, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, ScaleEqual, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, SelectStay, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, SelectContinuousOn, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(KeloBool, CancelMulti, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(KeloBool, SelectEnabled, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, DialogEnabled, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, UndoRedoOn, -1, INIT, NOPEN, Keep(), PLAIN) \
    X(KeloBool, SaveOnExit, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(float, WallWidth, 0.2f, DEF, NOPEN, ExactlyZero(0.2f), PLAIN) \
    X(float, CopyInOutWidth, 0.2f, DEF, NOPEN, ExactlyZero(0.2f), PLAIN) \
    X(KeloBool, OnLoadAutoLimitsOn, -1, INIT, NOPEN, Keep(), PLAIN) \
    /* Cursor */ \
    X(int16_t, SelectCursorSize, 5, DEF, NOPEN, Own(), OWNBOTH) \
    X(int16_t, CrossCircleSize, 3, DEF, NOPEN, Own(), OWNSET) \
    X(int32_t, CrossHairStyle, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(KeloBool, CrossHairOff, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(std::string, SelectCursorFile, "", INIT, NOPEN, Keep(), PLAIN) \
    X(int32_t, SelectCursorMousePointer, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(KeloBool, SelectCursorHideOn, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(int32_t, MouseDrawingLen, 0, KEEP, NOPEN, Keep(), PLAIN) \
    /* View */ \
    X(float, xMin, -5.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, yMin, -5.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, zMin, 0.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, xMax, 20.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, yMax, 20.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, zMax, 0.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, DownLeftFactor, 0.25f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, UpRightFactor, 0.25f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, ZoomFactor, 10.0f, INIT, NOPEN, Negative(10.0f), PLAIN) \
    X(float, ScreenXFactor, 1.0f, DEF, NOPEN, ZeroOrLess(1.0f), PLAIN) \
    X(int16_t, CircleSectors, 72, DEF, NOPEN, Outside(12, 360, 72), OWNGET) \
    X(KeloBool, OriginTopLeft, 0, INIT, NOPEN, Own(), OWNSET) \
    X(int32_t, ScaleWidth, 0, KEEP, NOPEN, Keep(), PLAIN) \
    X(int32_t, ScaleHeight, 0, KEEP, NOPEN, Keep(), PLAIN) \
    X(KeloBool, AutoRedraw, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(float, PixelWidth_MM, 0.0f, INIT, NOPEN, Own(), OWNSET) \
    X(KeloBool, ShowRealPixelWidth, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(KeloBool, RoundEndCapOn, -1, INIT, NOPEN, Keep(), PLAIN) \
    X(std::string, TilePictureFile, "", DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, PatternsOn, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, TransparentPicOn, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(KeloBool, AnimationOn, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, AnimationInterVal, 10, DEF, NOPEN, Keep(), PLAIN) \
    /* Text and points */ \
    X(std::string, FontName, "Arial", DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, FontCharset, 161, DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, FontSize, 8, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, FontBold, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, FontItalic, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, FontStrikethrough, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, FontUnderline, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, WinFontsEnabled, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, FixedSizeText, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, MinTextSize, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, FixedSizePoint, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, MinPointSize, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(float, TextAlignWidth, 21.0f, INIT, NOPEN, Negative(21.0f), PLAIN) \
    X(float, TextWidthToHeightFactor, 0.0f, INIT, NOPEN, Negative(0.0f), PLAIN) \
    X(float, TextInitWidth, 0.2f, INIT, NOPEN, ZeroOrLess(0.2f), PLAIN) \
    X(float, TextInitHeight, 0.3f, INIT, NOPEN, ZeroOrLess(0.3f), PLAIN) \
    X(KeloBool, SelectTextDitherOn, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(KeloBool, pFastTextOn, 0, KEEP, NOPEN, Keep(), PLAIN) \
    /* Dimensions */ \
    X(float, DimScale, 1.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, DimDist, 1.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, DimTextAbove, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, DimTextHorizontal, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, DimTextVerticalToLine, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(float, DimArrowSize, 0.2f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, DimTickSize, 0.1f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, DimOutExtLines, 0.1f, DEF, NOPEN, Keep(), PLAIN) \
    X(float, DimInExtLines, 0.2f, DEF, NOPEN, Keep(), PLAIN) \
    X(int16_t, DimTextFont, 1, DEF, NOPEN, Keep(), PLAIN) \
    X(float, DimTextScale, 1.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(int16_t, DimDecimal, 2, DEF, NOPEN, Keep(), PLAIN) \
    X(std::string, DimDefText, "", DEF, NOPEN, Keep(), PLAIN) \
    X(float, DimFactor, 1.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(std::string, AngleDefText, "", DEF, NOPEN, Keep(), PLAIN) \
    X(float, AngleFactor, 1.0f, DEF, NOPEN, Keep(), PLAIN) \
    X(int16_t, DimArrowType, 0, DEF, NOPEN, Outside(0, 2, 0), PLAIN) \
    X(int32_t, DimUnitFormat, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(int32_t, DimFractionalTick, 32, INIT, NOPEN, Negative(32), PLAIN) \
    X(int32_t, DimAngularUnitFormat, 0, INIT, NOPEN, Keep(), PLAIN) \
    /* Printing */ \
    X(float, PrintUnit_MM, 10.0f, DEF, NOPEN, ZeroOrLess(10.0f), PLAIN) \
    X(KeloBool, PrintLandScapeOn, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, PrintAllOn, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, PrintExtendsOn, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(float, PrintFactorX, 1.0f, DEF, NOPEN, ZeroOrLess(1.0f), PLAIN) \
    X(float, PrintFactorY, 1.0f, DEF, NOPEN, ZeroOrLess(1.0f), PLAIN) \
    X(float, PrintPaperX_MM, 210.0f, DEF, NOPEN, ZeroOrLess(210.0f), PLAIN) \
    X(float, PrintPaperY_MM, 297.0f, DEF, NOPEN, ZeroOrLess(297.0f), PLAIN) \
    X(float, PrintPaperMarginXY_MM, 5.0f, DEF, NOPEN, Negative(5.0f), PLAIN) \
    X(KeloBool, PrintAllBlackOn, 0, INIT, NOPEN, Keep(), PLAIN) \
    /* Export */ \
    X(int16_t, ACADVersion, 3, INIT, NOPEN, Keep(), PLAIN) \
    X(KeloBool, ACADPaperSpaceOn, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(KeloBool, OnlyLinesACADExportOn, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(float, PltUnit, 0.025f, INIT, NOPEN, ZeroOrLess(0.025f), PLAIN) \
    X(int16_t, PltTextQuality, 1, INIT, NOPEN, Outside(-1, 2, 1), PLAIN) \
    X(KeloBool, PltVectorTextOn, -1, INIT, NOPEN, Keep(), PLAIN) \
    X(KeloBool, SwfVectorTextOn, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(KeloBool, VectorTextExportOn, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(std::string, XMLencoding, "UTF-8", INIT, NOPEN, Keep(), PLAIN) \
    /* Selection regions and shapes */ \
    X(KeloBool, SelectRegionOn, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, RegionDragDisable, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, RegionBoundingBoxOn, -1, DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, RegionMarkWidth, 5, DEF, NOPEN, Keep(), PLAIN) \
    X(int32_t, RegionRGBColor, 16711680, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, SelectInsideShapeOn, 0, DEF, NOPEN, Keep(), PLAIN) \
    X(KeloBool, ShapeZorderOn, -1, DEF, NOPEN, Keep(), PLAIN) \
    /* Automatic object snap and magnifier */ \
    X(int32_t, AutoOSnap, 0, INIT, NOPEN, Keep(), PLAIN) \
    X(int16_t, AutoOSnapCircleRadiusInPixels, 6, INIT, NOPEN, Keep(), PLAIN) \
    X(int16_t, AutoOSnapApproachInPixels, 20, INIT, NOPEN, Keep(), PLAIN) \
    X(int16_t, MagnifyLensSize, 1, INIT, NOPEN, Outside(0, 2, 1), PLAIN) \
    X(float, MagnifyScale, 1.5f, INIT, NOPEN, ZeroOrLess(1.5f), PLAIN) \
    X(float, MagnifyQualityScale, 1.0f, INIT, NOPEN, ZeroOrLess(1.0f), PLAIN) \
    /* Language and instance */ \
    X(int32_t, Language, 1, DEF, NOPEN, Own(), OWNSET) \
    X(KeloBool, PropertyChange, 0, KEEP, NOPEN, Keep(), PLAIN)
// clang-format on

#define KELO_GET_PLAIN(T, N) T N() const { return N##_; }
#define KELO_GET_OWNSET(T, N) T N() const { return N##_; }
#define KELO_GET_OWNGET(T, N) T N();
#define KELO_GET_OWNBOTH(T, N) T N();
#define KELO_DEFGET_DEF(T, N) static T Def_##N();
#define KELO_DEFGET_INIT(T, N)
#define KELO_DEFGET_KEEP(T, N)
#define KELO_DECLARE_PROPERTY(T, N, D, I, P, R, A) KELO_GET_##A(T, N) void N(T v); KELO_DEFGET_##I(T, N)
#define KELO_PROPERTY_FIELD(T, N, D, I, P, R, A) T N##_ = D;

class cKeloProp {
public:
    // A two-dimensional Single array as the host passes it: rows lower1 ..
    // upper1, each with the values lower2 .. upper2, stored row by row.
    struct SingleMatrix {
        int32_t lower1 = 1, upper1 = 0, lower2 = 1, upper2 = 0;
        std::vector<float> values;
        int32_t Rows() const { return upper1 >= lower1 ? upper1 - lower1 + 1 : 0; }
        int32_t Columns() const { return upper2 >= lower2 ? upper2 - lower2 + 1 : 0; }
        // The value at (row, column) in the array's own bounds; error 9 outside.
        float At(int32_t row, int32_t column) const;
    };
    // A value of MouseDrawing: an array of coordinates (one or two
    // dimensions) or any other value.
    using MouseDrawingValue = std::variant<rt::Variant, std::vector<double>, SingleMatrix>;

    // The instance's store of object-snap candidates, made with the store.
    std::shared_ptr<cAutoOSnap> oAutoOSnap;
    // Set by the pen setters; the command interpreter clears it.
    KeloBool fStyleChanged = 0;

    // Takes the current instance number, assigns the defaults and makes the
    // instance's object-snap store.
    explicit cKeloProp(const KeloParts& parts);
    ~cKeloProp();
    cKeloProp(const cKeloProp&) = delete;
    cKeloProp& operator=(const cKeloProp&) = delete;

    KELO_PROPERTIES(KELO_DECLARE_PROPERTY)

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }
    const std::shared_ptr<xml::Document>& XMLDoc() const { return XMLDoc_; }
    void XMLDoc(std::shared_ptr<xml::Document> doc) { XMLDoc_ = std::move(doc); }
    const MouseDrawingValue& MouseDrawing() const { return MouseDrawing_; }
    // An array (not empty) also sets MouseDrawingLen to the upper bound of
    // its first dimension.
    void MouseDrawing(const MouseDrawingValue& value);

    // The current fill type of new shapes; iHatchOn carries the fill type
    // (KeloFillType) and is kept as a byte: a type outside 0..255 raises
    // error 6 and nothing is stored.
    void SetFillType(int16_t iHatchOn, int16_t iFillColor, int16_t iBackColor, int32_t lHatchIndex,
                     std::string_view vsPattern, int32_t vzOrder, int32_t vlFlags);
    void GetFillType(int16_t& iHatchOn, int16_t& iFillColor, int16_t& iBackColor, int32_t& lHatchIndex,
                     std::string& vsPattern, int32_t& vzOrder, int32_t& vlFlags) const;
    void GetDefFillType(KeloBool& vHatchOn, int16_t& iFillColor, int16_t& iBackColor, int32_t& lHatchIndex,
                        std::string& vsPattern, int32_t& vzOrder, int32_t& vlFlags) const;

    KeloBool GetPropertyChange();
    // Cursor caps against the surface size; nothing before the engine's
    // first read of the settings.
    void CheckCrossCircleSize();
    void CheckSelectCursorSize();
    void InitProperties();

    // ---- Palette: indexes 0..u, pseudo indexes 256..259 and -1 -----------
    void InitPalette();
    int16_t GetPalette(std::vector<int32_t>& ClrPalette0);
    // An array 0..14 or beyond 0..255 loads the default palette: False.
    bool SetPalette(const std::vector<int32_t>& ClrPalette0);
    bool SetPalColor(int16_t index0, int32_t clr);
    int32_t GetPalColor(int16_t index0);
    // The prepared colour (as GetPalColor gave it at the last PrepareColors);
    // while printing or outside the palette, GetPalColor.
    int32_t GetPalColorHdc(int16_t index0);
    bool PrepareColors();
    int16_t NearestPaletteIndexColor(int32_t RGBColor);

    // ---- Layers 0..255: names here, states in the engine ----------------
    void InitLayers();
    int16_t GetLayers(std::vector<std::string>& sLayers, std::vector<int16_t>& iStatusLayers);
    // Names must be 0..255; statuses 0..255, or none (all 0). A status
    // outside 0..7 becomes 0, in the caller's array too.
    bool SetLayers(std::vector<std::string>& sLayers, std::vector<int16_t>& iStatusLayers);
    int16_t GetLayerStatus(int16_t layer);
    std::string GetLayerName(int16_t layer);
    bool HasNonPrintableLayer();

    // ---- Font slots 1..n: an empty name or a set of -1 stands for the ----
    // ---- store's FontName / FontCharset ----------------------------------
    void InitFonts();
    int16_t GetFonts(std::vector<std::string>& sFonts, std::vector<int32_t>& lFontsSet);
    bool SetFonts(const std::vector<std::string>& sFonts, const std::vector<int32_t>& lFontsSet);
    void GetFontName(int16_t Index, std::string& sFontName, int32_t& lFontSet);
    // Slot Index (1..n) names a face of its own (its name is not empty):
    // exported texts and style tables name it apart from the store's face.
    bool FontSlotHasFace(int16_t Index);
    void SetFontName(int16_t Index, std::string_view sFontNm, int32_t lFontSet);

    // ---- Line styles 1..n: "NAME, dash, dash, ..." -----------------------
    void InitLineStyles();
    int16_t GetLineStyleNames(std::vector<std::string>& sLineStyleNames);
    int16_t LineStyleIndexByName(std::string_view sLineStyleName);
    bool SetLineStyle(int16_t Index, std::string_view sLineStyle);
    std::string GetLineStyle(int16_t Index);
    bool SetLineStyles(const std::vector<std::string>& sLineStyles);
    int16_t GetLineStyles(std::vector<std::string>& sLineStyles);
    // Builds the engine's line-style tables and hands them over.
    void RefreshLineStylesData();

    // ---- Drawing-file payloads at the current position of file iFr -------
    bool SaveLineStyles(int16_t iFr);
    bool LoadLineStyles(int16_t iFr);
    bool SaveProperties(int16_t iFr);
    bool LoadProperties(int16_t iFr);
    // Whether SaveLineStyles can write the table (no text longer than
    // 32,767 bytes): the drawing-file writer asks before the marker.
    bool CheckSaveLineStyles();
    // The payloads as bytes. A save checks everything first and writes
    // nothing when it cannot write all; a load checks the whole payload
    // before it changes anything.
    bool SaveLineStylesPayload(std::string& payload);
    bool LoadLineStylesPayload(std::string_view bytes, size_t& used);
    std::string SavePropertiesPayload() const;
    bool LoadPropertiesPayload(std::string_view bytes, size_t& used);

    // ---- Exchange with the engine's working variables ---------------------
    // Booleans cross as 1 (exactly True) or 0, and back as True only for 1.
    void ReadPenProperties(int16_t& GrClr, int16_t& GrPax, int16_t& GrStyle, float& GrSthZ1, float& GrSthZ2,
                           int16_t& GrTxtSt, float& GrtxtScl, float& LtypeScl, int16_t& GrPtype);
    void ReadKeloProperties(int16_t& Stclr, int16_t& SelClr, int16_t& BakRnd, int16_t& GrClr, int16_t& viewcl,
                            int16_t& GridClr, int16_t& GrPax, int16_t& GrStyle, float& GrSthZ1, float& GrSthZ2,
                            int16_t& iSnapOn, float& GridMdx, float& GridMdy, int16_t& iGridOn, float& GridDX,
                            float& GridDY, float& Hdist, float& Htheta, int16_t& Hin, int16_t& Hbrd,
                            std::string& HMask, int16_t& DSclEqu, int16_t& DivGrStyle, float& horind,
                            int16_t& selectw, int16_t& ZoomUndoOn, int16_t& FastTextOn, float& ArcPoints,
                            float& Arrdst, float& CpWall, float& kWallWidth, int16_t& GrTxtSt, float& GrtxtScl,
                            float& LtypeScl, int16_t& GrPtype, float& SlPointW, int16_t& SelStay,
                            int16_t& IconExpain);
    void WriteKeloProperties(int16_t iSnapOn, float GridMdx, float GridMdy, int16_t iGridOn, float GridDX,
                             float GridDY, float Hdist, float Htheta, int16_t Hin, int16_t Hbrd,
                             std::string_view HMask, int16_t DSclEqu, float Arrdst, float CpWall, float kWallWidth);

private:
    void EnsurePalette();
    void EnsureLayers();
    void EnsureFonts();
    void EnsureLineStyles();
    // The background the palette works against: the paper while printing.
    int32_t Background(bool& printing);
    int32_t Adjust(int32_t c, bool on, int32_t background, bool printing) const;
    int16_t Cap(int16_t size) const;

    KELO_PROPERTIES(KELO_PROPERTY_FIELD)
    const KeloParts& parts_;
    std::shared_ptr<xml::Document> XMLDoc_;
    MouseDrawingValue MouseDrawing_;
    bool fPropertiesRead_ = false;
    KeloFill_t fill_;
    KeloFill_t defFill_;

    int16_t paletteUBound_ = 0; // 0: not loaded
    std::vector<int32_t> palette_;
    std::vector<int32_t> prepared_;
    int16_t layersUBound_ = 0;
    std::vector<std::string> layerNames_;
    int16_t fontCount_ = 0;
    std::vector<std::string> fontNames_; // 1..n
    std::vector<int32_t> fontSets_;
    int16_t lineStyleCount_ = 0;
    std::vector<std::string> lineStyles_; // 1..n
};
