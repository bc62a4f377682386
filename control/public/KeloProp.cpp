// The numbered settings as one table: per row its number, name, type, the
// get and let on the settings store or on the control, and whether a set
// may redraw; the XML property file's elements as a second table.
#include "control/public/KeloProp.h"

#include "control/common/KeloFill_t.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/cKelo.h"
#include "platform/com/FontObject.h"
#include "platform/runtime/Runtime.h"

#include <array>

namespace KeloProps {
namespace {

// Every access to the settings store in this table goes through here, so a control without an
// instance fails the same way for each such row. The store is asked for afresh in each get and
// let, and no row holds on to the reference.
cKeloProp& PropStore(cKelo& k)
{
    // Without this test the next line would go through a null instance; the caller gets error 91
    // instead.
    if (!k.Instance())
        throw rt::Error(91);
    return k.Instance()->Prop();
}

// A setting of the store as a Variant of its row's type and back; the
// value handed in is already of that type.
constexpr Type PropTypeBOOL = Type::Boolean;
// The suffix of these names is the T argument of the store row macro, which pastes it onto
// PropType, PropOut and PropIn. BOOL, for example, picks PropTypeBOOL, PropOutBOOL and PropInBOOL.
// A new suffix needs all three, or the rows using it do not compile.
constexpr Type PropTypeINT = Type::Integer;
constexpr Type PropTypeLONG = Type::Long;
constexpr Type PropTypeSINGLE = Type::Single;
constexpr Type PropTypeTEXT = Type::String;
// Any nonzero value in the store counts as True, not only the -1 that PropInBOOL writes.
rt::Variant PropOutBOOL(int16_t v) { return rt::Variant(v != 0); }
// True goes into the store as -1 and False as 0. A setting that held 1 therefore reads as True and
// holds -1 once that True is set again.
int16_t PropInBOOL(const rt::Variant& v) { return v.toBool() ? int16_t(-1) : int16_t(0); }
rt::Variant PropOutINT(int16_t v) { return rt::Variant(v); }
int16_t PropInINT(const rt::Variant& v) { return v.toInt(); }
rt::Variant PropOutLONG(int32_t v) { return rt::Variant(v); }
int32_t PropInLONG(const rt::Variant& v) { return v.toLong(); }
rt::Variant PropOutSINGLE(float v) { return rt::Variant(v); }
float PropInSINGLE(const rt::Variant& v) { return v.toSingle(); }
// Texts are UTF-8 in the store and UTF-16 in the Variant, so both directions must use the
// std::string conversions of QString as a pair.
rt::Variant PropOutTEXT(const std::string& v) { return rt::Variant(QString::fromStdString(v)); }
std::string PropInTEXT(const rt::Variant& v) { return v.toString().toStdString(); }

// The font rows: the control's font object read (and copied into the
// store), the control's font property set; the store's copy for the file.
rt::Variant FontGetName(cKelo& k)
{
    // The live font is the source and the store only follows it, so this get also writes. The font
    // is read before the store is asked for, and a control without an instance still ends in error
    // 91, because the copy cannot be made.
    const std::string name = k.font()->Name;
    PropStore(k).FontName(name);
    return rt::Variant(QString::fromStdString(name));
}
// The four switches of the font: the object's field read, the store's copy set.
template <bool com::FontObject::*Field, void (cKeloProp::*Copy)(KeloBool)> rt::Variant FontGetSwitch(cKelo& k)
{
    // Field and Copy are member pointers fixed at compile time, so each switch gets its own plain
    // function with the signature of a Getter. The two arguments must name the same switch, or one
    // switch's state would land in another's copy.
    const bool on = (*k.font()).*Field;
    (PropStore(k).*Copy)(on ? -1 : 0);
    return rt::Variant(on);
}
// These constants carry the names the font row macro builds from FontGet and the field. That lets
// an instance of the template stand in a row just as a hand-written function such as FontGetName
// does.
constexpr Getter FontGetBold = &FontGetSwitch<&com::FontObject::Bold, &cKeloProp::FontBold>;
constexpr Getter FontGetItalic = &FontGetSwitch<&com::FontObject::Italic, &cKeloProp::FontItalic>;
constexpr Getter FontGetStrikethrough = &FontGetSwitch<&com::FontObject::Strikethrough, &cKeloProp::FontStrikethrough>;
constexpr Getter FontGetUnderline = &FontGetSwitch<&com::FontObject::Underline, &cKeloProp::FontUnderline>;
rt::Variant FontGetCharset(cKelo& k)
{
    // The character set leaves as an Integer here but is taken in as a Long by FontLetCharset,
    // which is why the font rows carry separate types for get and set.
    const int16_t set = k.font()->Charset;
    PropStore(k).FontCharset(set);
    return rt::Variant(set);
}
// The size unrounded, as a Currency; the store keeps it rounded to a Long.
rt::Variant FontGetSize(cKelo& k)
{
    // With a font of 8.25 points the caller receives 8.25 as a Currency, while the store's copy
    // becomes 8. The two can differ, so the store's copy is no substitute for this value.
    const double size = k.font()->Size();
    PropStore(k).FontSize(rt::CLng(size));
    return rt::Variant::FromCurrency(size);
}
// The lets hand the value to the control's own font properties and do not touch the store here.
// The store's copy is refreshed by the matching get, or written directly by the FontStoreLet
// functions.
void FontLetName(cKelo& k, const rt::Variant& v) { k.FontName(v.toString().toStdString()); }
void FontLetBold(cKelo& k, const rt::Variant& v) { k.FontBold(v.toBool()); }
void FontLetItalic(cKelo& k, const rt::Variant& v) { k.FontItalic(v.toBool()); }
void FontLetStrikethrough(cKelo& k, const rt::Variant& v) { k.FontStrikethrough(v.toBool()); }
void FontLetUnderline(cKelo& k, const rt::Variant& v) { k.FontUnderline(v.toBool()); }
void FontLetCharset(cKelo& k, const rt::Variant& v) { k.FontCharset(v.toLong()); }
// The size is taken as a Long, so a size read as 8.25 and set again through this row arrives as 8.
void FontLetSize(cKelo& k, const rt::Variant& v) { k.FontSize(v.toLong()); }
// Each font row has two types, the one its get returns and the one its let expects. They agree for
// the name and the four switches. Charset is Integer out and Long in, Size is Currency out and
// Long in.
constexpr Type FontGetTypeName = Type::String, FontSetTypeName = Type::String;
constexpr Type FontGetTypeBold = Type::Boolean, FontSetTypeBold = Type::Boolean;
constexpr Type FontGetTypeItalic = Type::Boolean, FontSetTypeItalic = Type::Boolean;
constexpr Type FontGetTypeStrikethrough = Type::Boolean, FontSetTypeStrikethrough = Type::Boolean;
constexpr Type FontGetTypeUnderline = Type::Boolean, FontSetTypeUnderline = Type::Boolean;
constexpr Type FontGetTypeCharset = Type::Integer, FontSetTypeCharset = Type::Long;
constexpr Type FontGetTypeSize = Type::Currency, FontSetTypeSize = Type::Long;

// MouseDrawing: an array of Singles is kept as the store's coordinates
// (indexes from 0); any other value as it is.
rt::Variant MouseGet(cKelo& k)
{
    // The store holds one of several alternatives, and the kind held decides the shape of the
    // answer. The reference is only read here, and what is returned is built from it.
    const cKeloProp::MouseDrawingValue& value = PropStore(k).MouseDrawing();
    // A value that MouseLet kept whole comes back as it was, with no conversion to Singles.
    if (const auto* v = std::get_if<rt::Variant>(&value))
        return *v;
    // Both other forms end as one flat array of Singles. Coordinates held as doubles are narrowed
    // one by one, and a matrix gives its values in the order they are stored, without its row
    // structure. An empty list gives an empty array, not an empty Variant.
    std::vector<rt::Variant> items;
    if (const auto* coords = std::get_if<std::vector<double>>(&value))
        for (double c : *coords)
            items.emplace_back(static_cast<float>(c));
    else if (const auto* rows = std::get_if<cKeloProp::SingleMatrix>(&value))
        for (float c : rows->values)
            items.emplace_back(c);
    // The same element type number is tested in MouseLet. The two must agree, or an array handed
    // out here would not be recognised as coordinates when it is set again.
    constexpr int32_t Single_vt = 4;
    return rt::Variant::Array(Single_vt, std::move(items));
}
void MouseLet(cKelo& k, const rt::Variant& v)
{
    constexpr int32_t Single_vt = 4;
    // The type is tested first, so the element type is asked only of an array. The match is exact:
    // an array of Doubles, or of Variants that hold Singles, is not unpacked and takes the path at
    // the end of the function.
    if (v.type() == rt::Variant::Type::Array && v.arrayElementType() == Single_vt) {
        // The Singles are widened to double, which is exact, so MouseGet narrows them back to the
        // same values. An array with no items is stored as an empty list of coordinates.
        std::vector<double> coords;
        for (const rt::Variant& item : v.arrayItems())
            coords.push_back(item.toSingle());
        PropStore(k).MouseDrawing(cKeloProp::MouseDrawingValue(std::move(coords)));
        return;
    }
    // Everything else is stored as the Variant itself, and the first test in MouseGet finds it
    // again.
    PropStore(k).MouseDrawing(cKeloProp::MouseDrawingValue(v));
}

rt::Variant FillGet(cKelo& k)
{
    KeloFill_t f;
    // The store hands the type back through an int16_t, while the record's field is a byte that
    // such a reference cannot bind to, hence the separate variable. It must be copied into the
    // record before FillRecord runs, because the type decides how the pattern is decoded.
    int16_t type = 0;
    PropStore(k).GetFillType(type, f.iInForeColor, f.iInBackColor, f.lHatchIndex, f.sPattern, f.zOrder, f.lFlags);
    f.iType = static_cast<uint8_t>(type); // the store keeps a byte
    return FillRecord(f);
}
void FillLet(cKelo& k, const rt::Variant& v)
{
    // The whole record is checked and converted before the store is touched. A record of another
    // type or a fill type outside a byte raises its error here and leaves the stored fill as it
    // was.
    const KeloFill_t f = FillOf(v);
    PropStore(k).SetFillType(f.iType, f.iInForeColor, f.iInBackColor, f.lHatchIndex, f.sPattern, f.zOrder,
                             f.lFlags);
}

// The drop mode is read from and set on the control itself, not through PropStore.
rt::Variant DropGet(cKelo& k) { return rt::Variant(k.OLEDropMode()); }
void DropLet(cKelo& k, const rt::Variant& v) { k.OLEDropMode(v.toInt()); }

// clang-format off
#define KELO_STORE_ROW_AS(N, NAME, FIELD, T, RD)                                                               \
    Row{KeloProp(N), #NAME, PropType##T, PropType##T,                                                          \
        [](cKelo& k) { return PropOut##T(PropStore(k).FIELD()); },                                             \
        [](cKelo& k, const rt::Variant& v) { PropStore(k).FIELD(PropIn##T(v)); }, Redraw::RD}
// The common case, where the row's name is the store member's name with _p added: SaveOnExit gives
// the name SaveOnExit_p and calls SaveOnExit on the store. A row whose two names differ has to use
// the longer macro, as number 134 does with CancelArray_p and CancelMulti.
#define KELO_STORE_ROW(N, FIELD, T, RD) KELO_STORE_ROW_AS(N, FIELD##_p, FIELD, T, RD)
// A font row has two functions more than the others, which read and write the store's copy without
// going to the font object. Their get converts to the type of the set, so Charset and Size come
// out as Long on that path. FontGet stands without an ampersand because some of those names are
// functions and others are constants that already hold a pointer; the address of a constant would
// have the wrong type.
#define KELO_FONT_ROW(N, FIELD, RD)                                                                            \
    Row{KeloProp(N), "Font" #FIELD "_p", FontGetType##FIELD, FontSetType##FIELD, FontGet##FIELD, &FontLet##FIELD,     \
        Redraw::RD, [](cKelo& k) { return ConvertTo(FontSetType##FIELD, FontStoreGet##FIELD(PropStore(k))); },  \
        [](cKelo& k, const rt::Variant& v) { FontStoreLet##FIELD(PropStore(k), v); }}
// The type is Record in both directions; FillGet builds the record and FillLet takes it apart
// again.
#define KELO_FILL_ROW(N, RD) Row{KeloProp(N), "FillType_p", Type::Record, Type::Record, &FillGet, &FillLet, Redraw::RD}
// Type Variant means that ConvertTo passes the value through untouched, so MouseLet sees the
// caller's array with its element type intact.
#define KELO_MOUSE_ROW(N, RD)                                                                                  \
    Row{KeloProp(N), "MouseDrawing_p", Type::Variant, Type::Variant, &MouseGet, &MouseLet, Redraw::RD}
#define KELO_DROP_ROW(N, RD)                                                                                   \
    Row{KeloProp(N), "OLEDropMode_p", Type::Integer, Type::Integer, &DropGet, &DropLet, Redraw::RD}
// clang-format on

// The store's font copies.
rt::Variant FontStoreGetName(cKeloProp& p) { return rt::Variant(QString::fromStdString(p.FontName())); }
// The store keeps the switches as numbers, so they are compared with 0 to give a real Boolean; the
// matching lets write -1 or 0 through PropInBOOL.
rt::Variant FontStoreGetBold(cKeloProp& p) { return rt::Variant(p.FontBold() != 0); }
rt::Variant FontStoreGetItalic(cKeloProp& p) { return rt::Variant(p.FontItalic() != 0); }
rt::Variant FontStoreGetStrikethrough(cKeloProp& p) { return rt::Variant(p.FontStrikethrough() != 0); }
rt::Variant FontStoreGetUnderline(cKeloProp& p) { return rt::Variant(p.FontUnderline() != 0); }
// The type of this Variant follows from what the store returns. The font row converts it to Long,
// so callers of the row do not depend on it.
rt::Variant FontStoreGetCharset(cKeloProp& p) { return rt::Variant(p.FontCharset()); }
rt::Variant FontStoreGetSize(cKeloProp& p) { return rt::Variant(p.FontSize()); }
// The FontStoreLet functions change the copy alone and leave the live font as it is. A later
// FontGet of the same field overwrites the copy with the font's value, so whoever needs the change
// to last must set the font as well.
void FontStoreLetName(cKeloProp& p, const rt::Variant& v) { p.FontName(v.toString().toStdString()); }
void FontStoreLetBold(cKeloProp& p, const rt::Variant& v) { p.FontBold(PropInBOOL(v)); }
void FontStoreLetItalic(cKeloProp& p, const rt::Variant& v) { p.FontItalic(PropInBOOL(v)); }
void FontStoreLetStrikethrough(cKeloProp& p, const rt::Variant& v) { p.FontStrikethrough(PropInBOOL(v)); }
void FontStoreLetUnderline(cKeloProp& p, const rt::Variant& v) { p.FontUnderline(PropInBOOL(v)); }
void FontStoreLetCharset(cKeloProp& p, const rt::Variant& v) { p.FontCharset(v.toLong()); }
void FontStoreLetSize(cKeloProp& p, const rt::Variant& v) { p.FontSize(v.toLong()); }

// A row's place is part of its meaning: number n must stand at index n - 1, since Find computes
// the index and does not search. A row inserted, removed or moved in the middle would make every
// later number reach the wrong setting. New settings go at the end, together with the array's
// size, because too few rows for that size would compile and leave blank ones.
const std::array<Row, 141> PropRows{{
    KELO_STORE_ROW(1, SaveOnExit, BOOL, None),
    KELO_STORE_ROW(2, SelectContinuousOn, BOOL, None),
    KELO_STORE_ROW(3, PrintExtendsOn, BOOL, None),
    KELO_STORE_ROW(4, DimTextVerticalToLine, BOOL, None),
    KELO_STORE_ROW(5, ColorPenIndex, INT, None),
    KELO_STORE_ROW(6, PrintPaperRGBColor, LONG, None),
    KELO_STORE_ROW(7, WidthPen, INT, None),
    KELO_STORE_ROW(8, LineStyle, INT, None),
    KELO_STORE_ROW(9, PointStyle, INT, None),
    KELO_STORE_ROW(10, DividePointType, INT, None),
    KELO_STORE_ROW(11, PointRadius, SINGLE, None),
    KELO_STORE_ROW(12, Elevation3D, SINGLE, None),
    KELO_STORE_ROW(13, Height3D, SINGLE, None),
    KELO_STORE_ROW(14, SnapOn, BOOL, None),
    KELO_STORE_ROW(15, SnapStepX, SINGLE, None),
    KELO_STORE_ROW(16, SnapStepY, SINGLE, None),
    KELO_STORE_ROW(17, GridOn, BOOL, R),
    KELO_STORE_ROW(18, GridStepX, SINGLE, R),
    KELO_STORE_ROW(19, GridStepY, SINGLE, R),
    KELO_STORE_ROW(20, HatchDistance, SINGLE, None),
    KELO_STORE_ROW(21, HatchAngle, SINGLE, None),
    KELO_STORE_ROW(22, HatchInside, BOOL, None),
    KELO_STORE_ROW(23, HatchBorder, BOOL, None),
    KELO_STORE_ROW(24, HatchMask, TEXT, None),
    KELO_STORE_ROW(25, MirrorStay, BOOL, None),
    KELO_STORE_ROW(26, SelectStay, BOOL, None),
    KELO_STORE_ROW(27, ScaleStay, BOOL, None),
    KELO_STORE_ROW(28, ScaleEqual, BOOL, None),
    KELO_STORE_ROW(29, RotateStay, BOOL, None),
    KELO_STORE_ROW(30, SelectCursorSize, INT, None),
    KELO_STORE_ROW(31, CrossCircleSize, INT, None),
    KELO_STORE_ROW(32, ScreenXFactor, SINGLE, None),
    KELO_STORE_ROW(33, CircleSectors, INT, None),
    KELO_STORE_ROW(34, xMin, SINGLE, None),
    KELO_STORE_ROW(35, yMin, SINGLE, None),
    KELO_STORE_ROW(36, zMin, SINGLE, None),
    KELO_STORE_ROW(37, xMax, SINGLE, None),
    KELO_STORE_ROW(38, yMax, SINGLE, None),
    KELO_STORE_ROW(39, zMax, SINGLE, None),
    KELO_STORE_ROW(40, DownLeftFactor, SINGLE, None),
    KELO_STORE_ROW(41, UpRightFactor, SINGLE, None),
    KELO_STORE_ROW(42, WallWidth, SINGLE, None),
    KELO_STORE_ROW(43, CopyInOutWidth, SINGLE, None),
    KELO_STORE_ROW(44, FontNumber, INT, None),
    KELO_STORE_ROW(45, TextScale, SINGLE, None),
    KELO_STORE_ROW(46, LineStyleScale, SINGLE, None),
    KELO_STORE_ROW(47, DimScale, SINGLE, None),
    KELO_STORE_ROW(48, DimDist, SINGLE, None),
    KELO_STORE_ROW(49, DimTextAbove, BOOL, None),
    KELO_STORE_ROW(50, DimTextHorizontal, BOOL, None),
    KELO_STORE_ROW(51, DimArrowSize, SINGLE, None),
    KELO_STORE_ROW(52, DimTickSize, SINGLE, None),
    KELO_STORE_ROW(53, DimOutExtLines, SINGLE, None),
    KELO_STORE_ROW(54, DimInExtLines, SINGLE, None),
    KELO_STORE_ROW(55, DimTextFont, INT, None),
    KELO_STORE_ROW(56, DimTextScale, SINGLE, None),
    KELO_STORE_ROW(57, DimDecimal, INT, None),
    KELO_STORE_ROW(58, DimDefText, TEXT, None),
    KELO_STORE_ROW(59, DimFactor, SINGLE, None),
    KELO_STORE_ROW(60, DimArrowType, INT, None),
    KELO_STORE_ROW(61, AngleDefText, TEXT, None),
    KELO_STORE_ROW(62, AngleFactor, SINGLE, None),
    KELO_STORE_ROW(63, PrintUnit_MM, SINGLE, None),
    KELO_STORE_ROW(64, PrintLandScapeOn, BOOL, None),
    KELO_STORE_ROW(65, PrintFactorX, SINGLE, None),
    KELO_STORE_ROW(66, PrintFactorY, SINGLE, None),
    KELO_STORE_ROW(67, PrintAllOn, BOOL, None),
    KELO_STORE_ROW(68, PrintPaperX_MM, SINGLE, None),
    KELO_STORE_ROW(69, PrintPaperY_MM, SINGLE, None),
    KELO_STORE_ROW(70, PrintPaperMarginXY_MM, SINGLE, None),
    KELO_STORE_ROW(71, SelectEnabled, BOOL, None),
    KELO_STORE_ROW(72, DialogEnabled, BOOL, None),
    KELO_STORE_ROW(73, LayerPen, INT, None),
    KELO_STORE_ROW(74, Language, LONG, None),
    KELO_FONT_ROW(75, Name, None),
    KELO_FONT_ROW(76, Bold, None),
    KELO_FONT_ROW(77, Italic, None),
    KELO_FONT_ROW(78, Strikethrough, None),
    KELO_FONT_ROW(79, Underline, None),
    KELO_FONT_ROW(80, Charset, None),
    KELO_FONT_ROW(81, Size, None),
    KELO_STORE_ROW(82, WinFontsEnabled, BOOL, None),
    KELO_FILL_ROW(83, None),
    KELO_STORE_ROW(84, ShapeZorderOn, BOOL, None),
    KELO_STORE_ROW(85, SelectRegionOn, BOOL, None),
    KELO_STORE_ROW(86, SelectInsideShapeOn, BOOL, None),
    KELO_STORE_ROW(87, RegionMarkWidth, LONG, None),
    KELO_STORE_ROW(88, RegionRGBColor, LONG, None),
    KELO_STORE_ROW(89, RegionBoundingBoxOn, BOOL, None),
    KELO_STORE_ROW(90, OriginTopLeft, BOOL, None),
    KELO_STORE_ROW(91, AnimationOn, BOOL, None),
    KELO_STORE_ROW(92, AnimationInterVal, LONG, None),
    KELO_STORE_ROW(93, TilePictureFile, TEXT, R),
    KELO_STORE_ROW(94, PatternsOn, BOOL, None),
    KELO_STORE_ROW(95, CheckBackColorOn, BOOL, None),
    KELO_STORE_ROW(96, FixedSizeText, LONG, R),
    KELO_STORE_ROW(97, GridLinesOn, BOOL, R),
    KELO_STORE_ROW(98, CrossHairStyle, LONG, None),
    KELO_STORE_ROW(99, SelectCursorHideOn, BOOL, None),
    KELO_STORE_ROW(100, SelectCursorMousePointer, LONG, None),
    KELO_STORE_ROW(101, SelectCursorFile, TEXT, None),
    KELO_STORE_ROW(102, UndoRedoOn, BOOL, None),
    KELO_STORE_ROW(103, RegionDragDisable, BOOL, None),
    KELO_STORE_ROW(104, FixedSizePoint, LONG, R),
    KELO_STORE_ROW(105, MinTextSize, LONG, R),
    KELO_STORE_ROW(106, MinPointSize, LONG, R),
    KELO_STORE_ROW(107, CrossHairRGBColor, LONG, None),
    KELO_STORE_ROW(108, GridRGBColor, LONG, RStar),
    KELO_STORE_ROW(109, ACADVersion, INT, None),
    KELO_STORE_ROW(110, TransparentPicOn, BOOL, None),
    KELO_STORE_ROW(111, PixelWidth_MM, SINGLE, RStar),
    KELO_STORE_ROW(112, RoundEndCapOn, BOOL, RStar),
    KELO_STORE_ROW(113, OnlyLinesACADExportOn, BOOL, None),
    KELO_STORE_ROW(114, OnLoadAutoLimitsOn, BOOL, None),
    KELO_STORE_ROW(115, TextWidthToHeightFactor, SINGLE, RStar),
    KELO_STORE_ROW(116, TextInitWidth, SINGLE, RStar),
    KELO_STORE_ROW(117, TextInitHeight, SINGLE, RStar),
    KELO_MOUSE_ROW(118, None),
    KELO_STORE_ROW(119, XMLencoding, TEXT, None),
    KELO_STORE_ROW(120, CrossHairOff, BOOL, None),
    KELO_STORE_ROW(121, ZoomFactor, SINGLE, None),
    KELO_STORE_ROW(122, PltTextQuality, INT, None),
    KELO_STORE_ROW(123, TextAlignWidth, SINGLE, None),
    KELO_STORE_ROW(124, VectorTextExportOn, BOOL, None),
    KELO_STORE_ROW(125, PltUnit, SINGLE, None),
    KELO_STORE_ROW(126, PrintAllBlackOn, BOOL, None),
    KELO_STORE_ROW(127, SwfVectorTextOn, BOOL, None),
    KELO_STORE_ROW(128, ACADPaperSpaceOn, BOOL, None),
    KELO_DROP_ROW(129, None),
    KELO_STORE_ROW(130, ShowRealPixelWidth, BOOL, RStar),
    KELO_STORE_ROW(131, MagnifyScale, SINGLE, None),
    KELO_STORE_ROW(132, MagnifyLensSize, INT, None),
    KELO_STORE_ROW(133, SelectTextDitherOn, BOOL, None),
    KELO_STORE_ROW_AS(134, CancelArray_p, CancelMulti, BOOL, None),
    KELO_STORE_ROW(135, PltVectorTextOn, BOOL, None),
    KELO_STORE_ROW(136, AutoOSnap, LONG, RStar),
    KELO_STORE_ROW(137, AutoOSnapCircleRadiusInPixels, INT, None),
    KELO_STORE_ROW(138, AutoOSnapApproachInPixels, INT, None),
    KELO_STORE_ROW(139, DimUnitFormat, LONG, None),
    KELO_STORE_ROW(140, DimFractionalTick, LONG, None),
    KELO_STORE_ROW(141, DimAngularUnitFormat, LONG, None)
}};

#undef KELO_STORE_ROW_AS
#undef KELO_STORE_ROW
#undef KELO_FONT_ROW
#undef KELO_FILL_ROW
#undef KELO_MOUSE_ROW
#undef KELO_DROP_ROW

// The order here is its own and not that of the numbers: DimTextVerticalToLine_p is number 4 but
// stands after DimDist_p. An element must therefore be tied to its row by its number, not by its
// position. CancelArray_p and PltVectorTextOn_p have rows but no element. FontCharset_p and
// FontSize_p carry Long, the type of the rows' set and of their store access, not the type of the
// get. Most are read ByType; the fill, the mouse drawing, TextAlignWidth_p and the last three have
// readings of their own.
const std::array<Element, 139> PropElements{{
    {SaveOnExit_p, Type::Boolean, Reading::ByType},
    {SelectContinuousOn_p, Type::Boolean, Reading::ByType},
    {ColorPenIndex_p, Type::Integer, Reading::ByType},
    {PrintPaperRGBColor_p, Type::Long, Reading::ByType},
    {WidthPen_p, Type::Integer, Reading::ByType},
    {LineStyle_p, Type::Integer, Reading::ByType},
    {PointStyle_p, Type::Integer, Reading::ByType},
    {DividePointType_p, Type::Integer, Reading::ByType},
    {PointRadius_p, Type::Single, Reading::ByType},
    {Elevation3D_p, Type::Single, Reading::ByType},
    {Height3D_p, Type::Single, Reading::ByType},
    {SnapOn_p, Type::Boolean, Reading::ByType},
    {SnapStepX_p, Type::Single, Reading::ByType},
    {SnapStepY_p, Type::Single, Reading::ByType},
    {GridOn_p, Type::Boolean, Reading::ByType},
    {GridStepX_p, Type::Single, Reading::ByType},
    {GridStepY_p, Type::Single, Reading::ByType},
    {HatchDistance_p, Type::Single, Reading::ByType},
    {HatchAngle_p, Type::Single, Reading::ByType},
    {HatchInside_p, Type::Boolean, Reading::ByType},
    {HatchBorder_p, Type::Boolean, Reading::ByType},
    {HatchMask_p, Type::String, Reading::ByType},
    {MirrorStay_p, Type::Boolean, Reading::ByType},
    {SelectStay_p, Type::Boolean, Reading::ByType},
    {ScaleStay_p, Type::Boolean, Reading::ByType},
    {ScaleEqual_p, Type::Boolean, Reading::ByType},
    {RotateStay_p, Type::Boolean, Reading::ByType},
    {SelectCursorSize_p, Type::Integer, Reading::ByType},
    {CrossCircleSize_p, Type::Integer, Reading::ByType},
    {ScreenXFactor_p, Type::Single, Reading::ByType},
    {CircleSectors_p, Type::Integer, Reading::ByType},
    {xMin_p, Type::Single, Reading::ByType},
    {yMin_p, Type::Single, Reading::ByType},
    {zMin_p, Type::Single, Reading::ByType},
    {xMax_p, Type::Single, Reading::ByType},
    {yMax_p, Type::Single, Reading::ByType},
    {zMax_p, Type::Single, Reading::ByType},
    {DownLeftFactor_p, Type::Single, Reading::ByType},
    {UpRightFactor_p, Type::Single, Reading::ByType},
    {WallWidth_p, Type::Single, Reading::ByType},
    {CopyInOutWidth_p, Type::Single, Reading::ByType},
    {FontNumber_p, Type::Integer, Reading::ByType},
    {TextScale_p, Type::Single, Reading::ByType},
    {LineStyleScale_p, Type::Single, Reading::ByType},
    {DimScale_p, Type::Single, Reading::ByType},
    {DimDist_p, Type::Single, Reading::ByType},
    {DimTextVerticalToLine_p, Type::Boolean, Reading::ByType},
    {DimTextAbove_p, Type::Boolean, Reading::ByType},
    {DimTextHorizontal_p, Type::Boolean, Reading::ByType},
    {DimArrowSize_p, Type::Single, Reading::ByType},
    {DimTickSize_p, Type::Single, Reading::ByType},
    {DimOutExtLines_p, Type::Single, Reading::ByType},
    {DimInExtLines_p, Type::Single, Reading::ByType},
    {DimTextFont_p, Type::Integer, Reading::ByType},
    {DimTextScale_p, Type::Single, Reading::ByType},
    {DimDecimal_p, Type::Integer, Reading::ByType},
    {DimDefText_p, Type::String, Reading::ByType},
    {DimFactor_p, Type::Single, Reading::ByType},
    {DimArrowType_p, Type::Integer, Reading::ByType},
    {AngleDefText_p, Type::String, Reading::ByType},
    {AngleFactor_p, Type::Single, Reading::ByType},
    {PrintUnit_MM_p, Type::Single, Reading::ByType},
    {PrintLandScapeOn_p, Type::Boolean, Reading::ByType},
    {PrintFactorX_p, Type::Single, Reading::ByType},
    {PrintFactorY_p, Type::Single, Reading::ByType},
    {PrintAllOn_p, Type::Boolean, Reading::ByType},
    {PrintExtendsOn_p, Type::Boolean, Reading::ByType},
    {PrintPaperX_MM_p, Type::Single, Reading::ByType},
    {PrintPaperY_MM_p, Type::Single, Reading::ByType},
    {PrintPaperMarginXY_MM_p, Type::Single, Reading::ByType},
    {SelectEnabled_p, Type::Boolean, Reading::ByType},
    {DialogEnabled_p, Type::Boolean, Reading::ByType},
    {LayerPen_p, Type::Integer, Reading::ByType},
    {Language_p, Type::Long, Reading::ByType},
    {FontName_p, Type::String, Reading::ByType},
    {FontBold_p, Type::Boolean, Reading::ByType},
    {FontItalic_p, Type::Boolean, Reading::ByType},
    {FontStrikethrough_p, Type::Boolean, Reading::ByType},
    {FontUnderline_p, Type::Boolean, Reading::ByType},
    {FontCharset_p, Type::Long, Reading::ByType},
    {FontSize_p, Type::Long, Reading::ByType},
    {WinFontsEnabled_p, Type::Boolean, Reading::ByType},
    {FillType_p, Type::Record, Reading::FillAttributes},
    {ShapeZorderOn_p, Type::Boolean, Reading::ByType},
    {SelectRegionOn_p, Type::Boolean, Reading::ByType},
    {SelectInsideShapeOn_p, Type::Boolean, Reading::ByType},
    {RegionMarkWidth_p, Type::Long, Reading::ByType},
    {RegionRGBColor_p, Type::Long, Reading::ByType},
    {RegionBoundingBoxOn_p, Type::Boolean, Reading::ByType},
    {AnimationOn_p, Type::Boolean, Reading::ByType},
    {AnimationInterVal_p, Type::Long, Reading::ByType},
    {TilePictureFile_p, Type::String, Reading::ByType},
    {PatternsOn_p, Type::Boolean, Reading::ByType},
    {CheckBackColorOn_p, Type::Boolean, Reading::ByType},
    {FixedSizeText_p, Type::Long, Reading::ByType},
    {GridLinesOn_p, Type::Boolean, Reading::ByType},
    {CrossHairStyle_p, Type::Long, Reading::ByType},
    {SelectCursorHideOn_p, Type::Boolean, Reading::ByType},
    {SelectCursorMousePointer_p, Type::Long, Reading::ByType},
    {SelectCursorFile_p, Type::String, Reading::ByType},
    {UndoRedoOn_p, Type::Boolean, Reading::ByType},
    {RegionDragDisable_p, Type::Boolean, Reading::ByType},
    {FixedSizePoint_p, Type::Long, Reading::ByType},
    {MinTextSize_p, Type::Long, Reading::ByType},
    {MinPointSize_p, Type::Long, Reading::ByType},
    {CrossHairRGBColor_p, Type::Long, Reading::ByType},
    {GridRGBColor_p, Type::Long, Reading::ByType},
    {ACADVersion_p, Type::Integer, Reading::ByType},
    {OriginTopLeft_p, Type::Boolean, Reading::ByType},
    {TransparentPicOn_p, Type::Boolean, Reading::ByType},
    {PixelWidth_MM_p, Type::Single, Reading::ByType},
    {RoundEndCapOn_p, Type::Boolean, Reading::ByType},
    {OnlyLinesACADExportOn_p, Type::Boolean, Reading::ByType},
    {OnLoadAutoLimitsOn_p, Type::Boolean, Reading::ByType},
    {TextWidthToHeightFactor_p, Type::Single, Reading::ByType},
    {TextInitWidth_p, Type::Single, Reading::ByType},
    {TextInitHeight_p, Type::Single, Reading::ByType},
    {MouseDrawing_p, Type::Variant, Reading::Unconverted},
    {XMLencoding_p, Type::String, Reading::ByType},
    {CrossHairOff_p, Type::Boolean, Reading::ByType},
    {ZoomFactor_p, Type::Single, Reading::ByType},
    {PltTextQuality_p, Type::Integer, Reading::ByType},
    {TextAlignWidth_p, Type::Single, Reading::Regional},
    {VectorTextExportOn_p, Type::Boolean, Reading::ByType},
    {PltUnit_p, Type::Single, Reading::ByType},
    {PrintAllBlackOn_p, Type::Boolean, Reading::ByType},
    {SwfVectorTextOn_p, Type::Boolean, Reading::ByType},
    {ACADPaperSpaceOn_p, Type::Boolean, Reading::ByType},
    {OLEDropMode_p, Type::Integer, Reading::ByType},
    {ShowRealPixelWidth_p, Type::Boolean, Reading::ByType},
    {MagnifyScale_p, Type::Single, Reading::ByType},
    {MagnifyLensSize_p, Type::Integer, Reading::ByType},
    {SelectTextDitherOn_p, Type::Boolean, Reading::ByType},
    {AutoOSnap_p, Type::Long, Reading::ByType},
    {AutoOSnapCircleRadiusInPixels_p, Type::Integer, Reading::ByType},
    {AutoOSnapApproachInPixels_p, Type::Integer, Reading::ByType},
    {DimUnitFormat_p, Type::Long, Reading::FullStopRounded},
    {DimFractionalTick_p, Type::Long, Reading::FullStopRounded},
    {DimAngularUnitFormat_p, Type::Long, Reading::FullStopRounded}
}};

} // namespace

// The span looks straight into the constant table, which lives as long as the program, so callers
// may keep it and the row pointers from Find.
std::span<const Row> Rows() { return PropRows; }

// Turns a setting's number into its row by arithmetic alone. An unknown number is an ordinary
// outcome reported as null, not an error, so the caller must test the result before using it.
const Row* Find(int32_t number)
{
    // Numbers start at 1, so 0, negative numbers and 142 are refused with the present 141 rows.
    // The upper bound follows the table's size and needs no change when rows are added.
    if (number < 1 || number > static_cast<int32_t>(PropRows.size()))
        return nullptr;
    // Number 75, for example, reads index 74, the font name's row.
    return &PropRows[static_cast<size_t>(number - 1)];
}

// As with Rows, this is a view of the constant table and copies nothing.
std::span<const Element> Elements() { return PropElements; }

// Brings a value to one of the table's types, so that a let can rely on the type it receives. The
// simple types lean on the Variant's own conversions, and whatever those raise passes on to the
// caller.
rt::Variant ConvertTo(Type type, const rt::Variant& value)
{
    // A Record is taken apart and built anew, so only a valid fill record gets through and the
    // result has the standard field order. Variant is the one case without conversion. There is no
    // default label, which lets a compiler warn when a type is added but not handled.
    switch (type) {
    case Type::Boolean: return rt::Variant(value.toBool());
    case Type::Integer: return rt::Variant(value.toInt());
    case Type::Long: return rt::Variant(value.toLong());
    case Type::Single: return rt::Variant(value.toSingle());
    case Type::String: return rt::Variant(value.toString());
    case Type::Currency: return rt::Variant::FromCurrency(value.toDouble());
    case Type::Record: return FillRecord(FillOf(value));
    case Type::Variant: return value;
    }
    // Reached only by a Type value that is none of the cases above; it is refused with the same
    // error 13 that FillOf uses for a wrong record.
    throw rt::Error(13);
}

// The counterpart of FillOf: what is built here can be read back there.
rt::Variant FillRecord(const KeloFill_t& fill)
{
    // Names and values are paired by position, so a field added or moved in one list must be added
    // or moved in the other. The order differs from that of the store's calls, where the colours
    // come before the hatch index. The fill type is widened from a byte to an Integer, the type in
    // which FillOf reads it.
    return rt::Variant::Record(
        QStringLiteral("KeloFill_t"),
        {"iType", "lHatchIndex", "iInForeColor", "iInBackColor", "sPattern", "zOrder", "lFlags"},
        {rt::Variant(int16_t(fill.iType)), rt::Variant(fill.lHatchIndex), rt::Variant(fill.iInForeColor),
         rt::Variant(fill.iInBackColor), FillPatternValue(fill.sPattern, fill.iType), rt::Variant(fill.zOrder),
         rt::Variant(fill.lFlags)});
}

namespace {

// The one place that decides how a pattern string is encoded. Both directions ask it, so a pattern
// is decoded by the same rule that encoded it; a further fill type with real text in its pattern
// belongs here.
bool FillNamesPictures(uint8_t fillType)
{
    return fillType == BMP_f || fillType == WMF_f;
}

} // namespace

// Encodes a pattern for the store in a way that depends on the fill type. The character U+00E9
// becomes the two bytes C3 A9 of UTF-8 for BMP_f and WMF_f, and the single byte E9 for any other
// type.
std::string FillPatternOf(const rt::Variant& pattern, uint8_t fillType)
{
    const QString text = pattern.toString();
    if (FillNamesPictures(fillType))
        return text.toStdString();
    // Here the string serves as a row of bytes, one per character. Only characters up to U+00FF
    // have a Latin-1 byte, so only those come back unchanged.
    const QByteArray bytes = text.toLatin1();
    // The length is passed explicitly because a pattern may contain zero bytes; built from the
    // pointer alone, the string would end at the first of them.
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Undoes FillPatternOf, provided that it is given the same fill type. With the other kind of type
// the bytes would be read in the wrong encoding and the text would change.
rt::Variant FillPatternValue(const std::string& pattern, uint8_t fillType)
{
    if (FillNamesPictures(fillType))
        return rt::Variant(QString::fromStdString(pattern));
    // Each byte becomes exactly one character, from 0 to 255, and the explicit size carries zero
    // bytes along here too.
    return rt::Variant(QString::fromLatin1(pattern.data(), static_cast<qsizetype>(pattern.size())));
}

// Reads a fill record into the structure, or raises an error and returns nothing, so a caller
// never gets a half-filled one. The fields are fetched by name, which makes their order in the
// record irrelevant.
KeloFill_t FillOf(const rt::Variant& record)
{
    // The kind is tested first, so the type name is asked only of a record. The name is compared
    // without regard to case; anything else is refused with error 13.
    if (record.type() != rt::Variant::Type::Record ||
        record.recordTypeName().compare(QStringLiteral("KeloFill_t"), Qt::CaseInsensitive) != 0)
        throw rt::Error(13);
    KeloFill_t f;
    const int16_t type = record.recordField(QStringLiteral("iType")).toInt();
    // The structure keeps the type in one byte. Without this check the cast below would wrap, and
    // 300 would silently become fill type 44; instead -1 and 300 both raise error 6.
    if (type < 0 || type > 255)
        throw rt::Error(6);
    f.iType = static_cast<uint8_t>(type);
    f.lHatchIndex = record.recordField(QStringLiteral("lHatchIndex")).toLong();
    f.iInForeColor = record.recordField(QStringLiteral("iInForeColor")).toInt();
    f.iInBackColor = record.recordField(QStringLiteral("iInBackColor")).toInt();
    // This must come after iType is set, since the fill type chooses the encoding of the pattern.
    // Read earlier, the pattern would be encoded by the type of a fresh structure.
    f.sPattern = FillPatternOf(record.recordField(QStringLiteral("sPattern")), f.iType);
    f.zOrder = record.recordField(QStringLiteral("zOrder")).toLong();
    f.lFlags = record.recordField(QStringLiteral("lFlags")).toLong();
    return f;
}

} // namespace KeloProps
