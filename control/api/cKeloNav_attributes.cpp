// Attributes, extra data and shape fills of the drawing API: the extra-data
// text of a handle, the attribute records of items, one attribute of many
// items at once, the fill of a shape and the order of two items.
#include "control/api/cKeloNav.h"
#include "control/api/cKeloNav_support.h"

#include "control/common/KeloInterpreter.h"
#include "control/common/cDirect.h"
#include "control/common/cGeomLib.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cStrStream.h"
#include "control/common/KeloAttributes_t.h"
#include "control/common/StoreLimits.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/view/AnalyzeWalker.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <filesystem>

using namespace kelonav;

// ---- Extra data --------------------------------------------------------------------------------------

std::string cKeloNav::GetHandleExtraData(int32_t lHandle)
{
    return NeedPart(parts_.Handle).oExtraData.GetHandleKey(lHandle);
}

bool cKeloNav::SetHandleExtraData(int32_t lHandle, const std::string& sExtraData)
{
    if (!NeedPart(parts_.Handle).oExtraData.SetHandleKey(lHandle, sExtraData))
        return false;
    NeedPart(parts_.KeloDim).IsChanged = true;
    return true;
}

// ---- Attributes ----------------------------------------------------------------------------------------

bool cKeloNav::GetAttributes(const Handles_t& h, rt::OneBased<KeloAttributes_t>& klAttr)
{
    rt::OneBased<KeloAttributes_t> attributes;
    const bool ok = Interpreter().GetSxdAttributes(h, attributes);
    klAttr = attributes;
    return ok;
}

namespace {

struct AttributeCode {
    int32_t command;
    int16_t lowest, highest, replacement; // the allowed range and the value outside it
};

// Codes 1..9: colour, width, line style, layer, elevation, height, point
// style, font number, text.
constexpr AttributeCode kCodes[10] = {
    {0, 0, 0, 0},
    {Change_Color_c, 0, 255, 0},
    {Change_Width_c, 1, 255, 1},
    {Change_Ltype_c, 0, 255, 0},
    {Change_Layer_c, 0, 255, 0},
    {Change_z_c, 0, 0, 0},
    {Change_h_c, 0, 0, 0},
    {Change_Ptype_c, 0, 255, 0},
    {Change_Font_c, 0, 247, 0},
    {Change_Text_c, 0, 0, 0},
};

// The pen value of the instance that -1 stands for.
int16_t CurrentPenValue(cKeloProp& prop, int16_t code)
{
    switch (code) {
    case 1:
        return prop.ColorPenIndex();
    case 2:
        return prop.WidthPen();
    case 3:
        return prop.LineStyle();
    case 4:
        return prop.LayerPen();
    case 7:
        return prop.PointStyle();
    default:
        return prop.FontNumber();
    }
}

// The value of a change as the engine takes it: a 16-bit integer bounded
// by the code's range, a 4-byte real or a text.
rt::Variant ChangeValue(cKeloProp& prop, int16_t code, const rt::Variant& vVal)
{
    if (code == 5 || code == 6)
        return rt::Variant(static_cast<float>(vVal.toDouble()));
    if (code == 9)
        return rt::Variant(vVal.toText());
    const AttributeCode& c = kCodes[code];
    double v = std::nearbyint(vVal.toDouble());
    if (v == -1)
        v = CurrentPenValue(prop, code);
    // A value that is no number lies in no range and takes the replacement
    // too, rather than reaching the 16-bit conversion.
    if (!(v >= c.lowest && v <= c.highest))
        v = c.replacement;
    return rt::Variant(static_cast<int16_t>(v));
}

} // namespace

bool cKeloNav::SetAttributes(Handles_t& h, int16_t iAttrType, const rt::Variant& vVal)
{
    // An elevation or height the store cannot keep (no number, or past its
    // largest coordinate) would be written as such or dropped by the change
    // command while the change answered True: it is refused before anything.
    if ((iAttrType == 5 || iAttrType == 6) &&
        !CoordinateStorable(static_cast<float>(vVal.toDouble())))
        return false;
    // A step the interpreter has yet to take (an offset's point given just
    // before) makes its items first: they are not the changed ones.
    ActionIfIdle();
    const int32_t before = NeedPart(parts_.Handle).Handle();
    const bool textOrFont = iAttrType == 8 || iAttrType == 9;
    int32_t selectedBefore = 0;
    bool selectAnew = true;
    if (ActionInProgress() == 0) {
        std::vector<int32_t> selected;
        selectedBefore = NeedPart(parts_.ModSxd).GetAllHandles(selected, 1, false);
        bool same = selectedBefore > 0 && h.UBound() == UpperBound(selected);
        for (int32_t i = 1; same && i <= selectedBefore; ++i)
            same = h[i] == selected[static_cast<size_t>(i)];
        selectAnew = !same;
    }
    if (selectAnew || textOrFont) {
        SmallCancel();
        if (!SelectItems(h, 0))
            return false;
    }
    if (iAttrType >= 1 && iAttrType <= 9) {
        cDirect& direct = NeedPart(parts_.Direct);
        direct.Set_DirectChange(ChangeValue(NeedPart(parts_.KeloProp), iAttrType, vVal));
        try {
            Command(kCodes[iAttrType].command);
        } catch (...) {
            direct.Erase_DirectChange();
            throw;
        }
        direct.Erase_DirectChange();
    }
    if (textOrFont) {
        NeedPart(parts_.Direct).m_SelText.clear();
        if (selectedBefore == 0)
            Command(Unselect_c);
    }
    Handles_t made;
    if (NewHandlesSince(before, made))
        h = made;
    return true;
}

// ---- Shape fills ---------------------------------------------------------------------------------------

bool cKeloNav::GetShapeFillData(int32_t hShape, uint8_t& Fill_iType, int32_t& Fill_lHatchIndex,
                                int16_t& Fill_iInForeColor, int16_t& Fill_iInBackColor, std::string& Fill_sPattern,
                                int32_t& Fill_zOrder, int32_t& Fill_lFlags)
{
    rt::OneBased<KeloAttributes_t> attr;
    if (!GetAttributes({hShape}, attr) || attr.empty())
        return false;
    const KeloAttributes_t& a = attr[1];
    if (a.Type_a == Shape_i) {
        Fill_iType = a.Fill_a.iType;
        Fill_lHatchIndex = a.Fill_a.lHatchIndex;
        Fill_iInForeColor = a.Fill_a.iInForeColor;
        Fill_iInBackColor = a.Fill_a.iInBackColor;
        Fill_sPattern = a.Fill_a.sPattern;
        Fill_zOrder = a.Fill_a.zOrder;
        Fill_lFlags = a.Fill_a.lFlags;
        return true;
    }
    Fill_iType = No_f;
    Fill_iInForeColor = a.Color_a;
    Fill_lHatchIndex = 0;
    Fill_iInBackColor = 0;
    Fill_zOrder = 0;
    Fill_lFlags = 0;
    Fill_sPattern.clear();
    return true;
}

bool cKeloNav::SwapHandles(int32_t h1, int32_t h2)
{
    if (h1 == 0 || h2 == 0 || h1 == h2)
        return false;
    cDirect& direct = NeedPart(parts_.Direct);
    direct.SwapHandle1 = h1;
    direct.SwapHandle2 = h2;
    direct.SwapHandleCnt = 0;
    try {
        NeedPart(parts_.ModSxd).Analyze(4);
    } catch (...) {
        direct.SwapHandleCnt = 0;
        throw;
    }
    const bool swapped = direct.SwapHandleCnt != 0;
    direct.SwapHandleCnt = 0;
    return swapped;
}

namespace {

// Whether a picture fill's file can be read: the shape writer would refuse
// the shape otherwise.
bool PictureReadable(const KeloFill_t& fill, int32_t k)
{
    if (!IsPictureFill(fill.iType))
        return true;
    std::string file;
    float extents[6] = {};
    std::error_code ec;
    return PictureFile(fill, file, extents, k) && std::filesystem::is_regular_file(file, ec);
}

// Whether every vertex (from 1) is a number the store keeps: the shape
// writer refuses the shape otherwise.
bool OutlineStorable(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z)
{
    for (const std::vector<float>* list : {&x, &y, &z})
        for (size_t i = 1; i < list->size(); ++i)
            if (!CoordinateStorable((*list)[i]))
                return false;
    return true;
}

} // namespace

int32_t cKeloNav::ChangeShapeFillData(int32_t hShape, uint8_t Fill_iType, int32_t Fill_lHatchIndex,
                                      int16_t Fill_iInForeColor, int16_t Fill_iInBackColor,
                                      const std::string& Fill_sPattern, int32_t Fill_zOrder, int32_t Fill_lFlags,
                                      float sScaleX, float sScaleY)
{
    const int32_t k = klIndex();
    rt::OneBased<int32_t> types;
    PropLists props;
    DataLists data;
    if (!GetProperties({hShape}, types, props, data) || data.empty())
        return 0;
    int16_t clr = 0, width = 0, style = 0, layer = 0;
    int32_t shapeType = 0;
    rt::OneBased<KeloAttributes_t> attr;
    if (GetAttributes({hShape}, attr) && !attr.empty()) {
        clr = attr[1].Color_a;
        width = attr[1].Width_a;
        style = attr[1].Style_a;
        layer = attr[1].Layer_a;
        shapeType = attr[1].ShapeType_a;
    }
    KeloFill_t fill{Fill_iType, Fill_iInForeColor, Fill_iInBackColor, Fill_lHatchIndex, Fill_sPattern, Fill_zOrder,
                    Fill_lFlags};
    const Props properties = props.empty() ? Props() : props[1];

    cGeomLib& geom = NeedPart(parts_.GeomLib);
    std::vector<float> x, y, z;
    const std::vector<float> g = data[1].Padded();
    if (types[1] == Polyline_i || types[1] == Shape_i) {
        if (geom.PointsToArrays(g, x, y, z) != -1)
            return 0;
    } else if (types[1] == Ellipse_i) {
        const float aR = (ValueAt(g, 4) - ValueAt(g, 1)) / 2;
        const float bR = (ValueAt(g, 5) - ValueAt(g, 2)) / 2;
        if (geom.EllipsePoints(ValueAt(g, 1) + aR, ValueAt(g, 2) + bR, aR, bR, 72, x, y, z) != -1)
            return 0;
    } else {
        return 0;
    }
    // The new shape must be possible before the old item goes: the outline
    // must fit a shape and, scaled, hold only coordinates the store keeps,
    // and a picture fill's file must be there.
    if (!ShapeCountFits(UpperBound(x), shapeType))
        return 0;
    if ((sScaleX != 1 || sScaleY != 1) && UpperBound(x) >= 1 && UpperBound(y) >= 1) {
        LibMath::Matrix m(3, 3);
        int16_t built = 0, u = 0;
        int32_t aux = 0;
        geom.ScaleMatrix(sScaleX, sScaleY, x[1], y[1], built, m, aux);
        if (built != 0)
            geom.TransformPointArrays(m, x, y, u);
    }
    if (!OutlineStorable(x, y, z) || !PictureReadable(fill, k))
        return 0;

    cHandle& handles = NeedPart(parts_.Handle);
    std::vector<std::string> keys;
    const bool keysRead = handles.oKeys.GetKeyArrByHandlesArr({0, hShape}, keys) && keys.size() >= 2;
    Handles_t old{hShape};
    if (!DeleteItems(old))
        return 0;
    const int32_t made = Add_Shape(Floats::FromPadded(x), Floats::FromPadded(y), Floats::FromPadded(z), fill,
                                   properties, clr, width, style, layer, shapeType);
    if (made != 0 && !NeedPart(parts_.KeloDim).UndoPause) {
        // The shape's create entry joins the erase before it: one undo
        // step brings the old item back.
        cModSxd1& ring = NeedPart(parts_.ModSxd1);
        std::string entry;
        int16_t pop = 2;
        ring.UndoBuffer(pop, entry);
        if (entry.size() >= 2) {
            entry.replace(0, 2, LibMath::IntToBin2(-3));
            int16_t push = 1;
            ring.UndoBuffer(push, entry);
        }
    }
    if (made != 0 && keysRead)
        handles.oKeys.SetHandleKey(made, keys[1]);
    return made;
}

int32_t cKeloNav::CreatePatternFlags(bool fStretchXOn, bool fStretchYOn, bool fBackgroundOn, bool fBorderOff,
                                     bool fPolylineOn)
{
    return (fStretchXOn ? ::fStretchXOn : 0) | (fStretchYOn ? ::fStretchYOn : 0) |
           (fBackgroundOn ? ::fBackgroundOn : 0) | (fBorderOff ? ::fBorderOff : 0) |
           (fPolylineOn ? ::fPolylineOn : 0);
}
