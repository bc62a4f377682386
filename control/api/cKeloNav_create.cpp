// Item creation of the drawing API: each member hands its values to one
// record writer of the store, or drives an engine command, a vertex command
// or an importer and collects the handles it made.
#include "control/api/KeloLinks.h"
#include "control/api/cKeloNav.h"
#include "control/api/cKeloNav_support.h"
#include "control/common/cSVG.h"

#include "control/common/KeloInterpreter.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/cDirect.h"
#include "control/common/cGeomLib.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"
#include "platform/runtime/Runtime.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace kelonav;

namespace {

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The pen of the records to come as four one-character codes: layer,
// colour, width, line style.
std::string PenCodes(int16_t layer, int16_t colour, int16_t width, int16_t style)
{
    std::string s;
    for (const int16_t v : {layer, colour, width, style})
        s += static_cast<char>(static_cast<uint8_t>(v & 0xFF));
    return s;
}

// Restores a flag of the run-time state however the member ends.
struct KeepFlag {
    bool& flag;
    const bool kept = flag;
    ~KeepFlag() { flag = kept; }
};

} // namespace

// ---- Members that forward to one writer ---------------------------------------------------------

int32_t cKeloNav::Add_Point(float x1, float y1, float z1, int16_t iClr, int16_t iWidth, int16_t iPointStyle,
                            int16_t iLayer, const Props& sProperties)
{
    SmallCancel();
    return NeedPart(parts_.ModSxd)
        .Direct_SxdPoint(x1, y1, z1, iClr, iWidth, iPointStyle, iLayer, sProperties.Padded());
}

int32_t cKeloNav::Add_ExternalLines(const std::string& sKey, int16_t iClr, int16_t iWidth, int16_t iStyle,
                                    int16_t iLayer, const Props& sProperties)
{
    SmallCancel();
    return NeedPart(parts_.ModSxd)
        .Direct_SxdExternalItem(sKey, iClr, iWidth, iStyle, iLayer, sProperties.Padded());
}

int32_t cKeloNav::Add_Line(float x1, float y1, float z1, float x2, float y2, float z2, int16_t iClr, int16_t iWidth,
                           int16_t iStyle, int16_t iLayer, const Props& sProperties)
{
    SmallCancel();
    return NeedPart(parts_.ModSxd)
        .Direct_SxdLine(x1, y1, z1, x2, y2, z2, iClr, iWidth, iStyle, iLayer, sProperties.Padded(), false);
}

int32_t cKeloNav::Add_Data(const Props& sProperties)
{
    SmallCancel();
    return NeedPart(parts_.ModSxd).Direct_SxdData(sProperties.Padded());
}

bool cKeloNav::Add_Dim(float x1, float y1, float x2, float y2, float OffsetD, float xDir, float yDir,
                       const Props& sProperties, Handles_t& RetHandles, int16_t iClr, int16_t iWidth, int16_t iStyle,
                       int16_t iLayer)
{
    SmallCancel();
    std::vector<int32_t> made = RetHandles.Padded();
    const bool ok = NeedPart(parts_.ModSxd)
        .Direct_SxdDim(x1, y1, x2, y2, OffsetD, xDir, yDir, iClr, iWidth, iStyle, iLayer, sProperties.Padded(), made);
    RetHandles = Handles_t::FromPadded(made);
    return ok;
}

int32_t cKeloNav::Add_BlockLines(const Floats& x1, const Floats& y1, const Floats& z1, const Floats& x2,
                                 const Floats& y2, const Floats& z2, int16_t iClr, int16_t iWidth, int16_t iStyle,
                                 int16_t iLayer, const Props& sProperties)
{
    SmallCancel();
    return NeedPart(parts_.ModSxd)
        .Direct_SxdBlockLines(x1.Padded(), y1.Padded(), z1.Padded(), x2.Padded(), y2.Padded(), z2.Padded(), iClr,
                              iWidth, iStyle, iLayer, sProperties.Padded());
}

int32_t cKeloNav::Add_PolyLine(const Floats& x1, const Floats& y1, const Floats& z1, int16_t iClr, int16_t iWidth,
                               int16_t iStyle, int16_t iLayer, const Props& sProperties)
{
    SmallCancel();
    return NeedPart(parts_.ModSxd)
        .Direct_SxdPolyLine(x1.Padded(), y1.Padded(), z1.Padded(), iClr, iWidth, iStyle, iLayer, sProperties.Padded());
}

// ---- Ellipses, circles and arcs ---------------------------------------------------------------------

int32_t cKeloNav::Add_Ellipse(float xc1, float yc1, float zc1, float aR, float bR, int16_t iClr, int16_t iWidth,
                              int16_t iStyle, int16_t iLayer, const Props& sProperties)
{
    // The semi-axes are the distances along x and y, also when they are
    // equal: equal radii r give a circle of radius r (through the circle
    // construction they would come out r times the square root of 2).
    float cx = 0, cy = 0, a = 0, b = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cModSxd1::MakeEllipse(0, xc1, yc1, xc1 + aR, yc1 + bR, cx, cy, a, b, x1, y1, x2, y2);
    if (a == 0 && b == 0)
        return 0;
    SmallCancel();
    return NeedPart(parts_.ModSxd)
        .Direct_SxdEllipse(std::min(x1, x2), std::min(y1, y2), zc1, std::max(x1, x2), std::max(y1, y2), zc1, cx, cy,
                           0, a, b, 0, iClr, iWidth, iStyle, iLayer, sProperties.Padded());
}

int32_t cKeloNav::Add_Circle(float xc1, float yc1, float zc1, float r, int16_t iClr, int16_t iWidth, int16_t iStyle,
                             int16_t iLayer, const Props& sProperties)
{
    SmallCancel();
    return Add_Ellipse(xc1, yc1, zc1, r, r, iClr, iWidth, iStyle, iLayer, sProperties);
}

int32_t cKeloNav::Add_Arc(float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc, float zC,
                          int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer, const Props& sProperties)
{
    float r = 0;
    NeedPart(parts_.GeomLib).Distance(x1, y1, xc, yc, r);
    if (r == 0)
        return 0;
    float a1 = 0, a2 = 0;
    cModSxd1::FindRealAngle(x1, y1, xc, yc, a1);
    cModSxd1::FindRealAngle(x2, y2, xc, yc, a2);
    if (a1 == a2)
        return Add_Circle(xc, yc, zC, r, iClr, iWidth, iStyle, iLayer, sProperties);
    // The arc runs counter-clockwise from the start to the end point.
    const float am = a2 > a1 ? a1 + (a2 - a1) / 2 : a2 + (a1 - a2) / 2 + 180;
    const float xm = LibMath::CosDeg(am) * r + xc;
    const float ym = LibMath::SinDeg(am) * r + yc;
    SmallCancel();
    return NeedPart(parts_.ModSxd)
        .Direct_SxdArc(x1, y1, z1, x2, y2, z2, xc, yc, zC, xm, ym, 0, iClr, iWidth, iStyle, iLayer,
                       sProperties.Padded());
}

void KeloLinks::MakeArc3Points(int16_t mode, float xc, float yc, float radius, float x1, float y1, float x2,
                               float y2, float xr, float yr, float zr, int16_t resolution, int16_t colour,
                               int16_t width, int16_t style, int16_t /*layer*/, std::string& segments)
{
    float points = resolution;
    int16_t okadd1 = mode;
    NeedPart(nav_.Parts().ModSxd1)
        .MakeArc3Points(xc, yc, zr, radius, x1, y1, x2, y2, xr, yr, points, segments, okadd1, colour, {}, width,
                        style);
}

// ---- Texts and shapes ---------------------------------------------------------------------------------

int32_t cKeloNav::Add_Text(const std::string& sText, float X, float Y, float z, float scalX, float scalY,
                           int16_t iTrns, const LibMath::Matrix& transform, int16_t TStyle, int16_t iClr,
                           int16_t iWidth, int16_t iStyle, int16_t iLayer, const Props& sProperties)
{
    std::string text = sText;
    text.erase(text.find_last_not_of(' ') == std::string::npos ? 0 : text.find_last_not_of(' ') + 1);
    if (text.empty() || text == "\r")
        return 0;
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    // The stroke fonts are in the DOS Greek code page. A host hands its
    // text over as UTF-8 (an older one as Windows Greek bytes): its letters
    // go to the Windows Greek page first, so that each becomes its DOS
    // letter rather than each of its UTF-8 bytes a letter of its own.
    constexpr int32_t Greek = 30;
    if (prop.Language() == Greek && prop.WinFontsEnabled() == 0) {
        const LibMath::Settings greekPage{1032, false};
        text = LibMath::StrConvLCID(greekPage, LibMath::RecordText(greekPage, text), 128);
        LibGen::WinToDosGreek(text);
    }
    if (text.back() != '\r')
        text += '\r';
    SmallCancel();
    return NeedPart(parts_.ModSxd)
        .Direct_SxdText(text, X, Y, z, scalX, scalY, iTrns, transform, TStyle, iClr, iWidth, iStyle, iLayer,
                        sProperties.Padded());
}

bool kelonav::PictureFile(const KeloFill_t& fill, std::string& file, float extents[6], int32_t k)
{
    if (fill.iType == WMF_f || fill.iType == BMP_f) {
        file = fill.sPattern;
        return true;
    }
    return prgSxd4::ReadShapeExtents(fill.sPattern, file, extents, k);
}

int32_t cKeloNav::Add_Shape(const Floats& xV, const Floats& yV, const Floats& zV, KeloFill_t& mShape,
                            const Props& sProperties, int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer,
                            int32_t ShapeType)
{
    if (!ShapeCountFits(xV.UBound(), ShapeType))
        return 0;
    try {
        const int32_t k = klIndex();
        SmallCancel();
        if (IsPictureFill(mShape.iType)) {
            // The drawing carries the picture itself in its section; the
            // shape keeps only the picture's base name.
            const bool metafile = mShape.iType == WMF_f || mShape.iType == ImageWMF_f;
            float extents[6] = {};
            std::string file;
            if (!PictureFile(mShape, file, extents, k))
                return 0;
            std::vector<uint8_t> bytes;
            if (!FileExists(file) || !LibMemory::LoadFileBytes(file, bytes))
                return 0;
            cMemStream& store = NeedPart(metafile ? parts_.WMFMem : parts_.BMPMem);
            const rt::Variant value(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<qsizetype>(bytes.size())));
            // The store keeps a picture under its base name. Another
            // picture of that name (a photo of the same name from another
            // folder, "plan.png" beside "plan.jpg") takes a name of its own:
            // replacing the stored one would change the pictures already
            // placed; the same picture again shares the entry.
            const std::filesystem::path given(file);
            std::string named = file;
            for (int n = 1;; ++n) {
                if (n > 1)
                    named = (given.parent_path() / (given.stem().string() + "_" + std::to_string(n) +
                                                    given.extension().string()))
                                .string();
                const std::string key =
                    metafile ? prgSxd4::MetafileStreamKey(named) : prgSxd4::BitmapStreamKey(named);
                int32_t length = 0;
                rt::Variant held;
                if (!store.ExistData(key, length)) {
                    if (!store.PushData(key, value))
                        return 0;
                    break;
                }
                if (store.PopData(key, held) && held.toBytes() == value.toBytes())
                    break; // the same picture, stored under this name
                if (n == 10000)
                    return 0;
            }
            const std::string base = std::filesystem::path(named).stem().string();
            mShape.sPattern = (mShape.iType == WMF_f || mShape.iType == BMP_f)
                                  ? base
                                  : prgSxd4::AddShapeExtents(base, extents, k);
        }
        return NeedPart(parts_.ModSxd)
            .Direct_SxdShape(xV.Padded(), yV.Padded(), zV.Padded(), iClr, iWidth, iStyle, iLayer,
                             sProperties.Padded(), mShape, ShapeType, true);
    } catch (const rt::Error&) {
        return 0;
    }
}

// ---- Vertex commands, blocks and importers -----------------------------------------------------------

int32_t cKeloNav::Add_Curve(const Floats& x1, const Floats& y1, const Floats& /*z1*/, int16_t iClr, int16_t iWidth,
                            int16_t iStyle, int16_t iLayer, const Props& sProperties, int32_t CurveType)
{
    const int32_t k = klIndex();
    cHandle& handles = NeedPart(parts_.Handle);
    // A step still waiting (an offset's point given just before) makes its
    // items first: a curve the library refuses must not answer their handle.
    ActionIfIdle();
    const int32_t before = handles.Handle();
    SmallCancel();
    const std::string points = prgSxd4::XYArraysToString(x1.Padded(), y1.Padded(), k);
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    dim.sMySets = PenCodes(iLayer, iClr, iWidth, iStyle);
    try {
        Interpreter().VertexEnergeia(CurveType, std::string(), points, 8, iClr,
                                     sProperties);
    } catch (...) {
        dim.sMySets.clear();
        throw;
    }
    dim.sMySets.clear();
    if (handles.Handle() == before)
        return 0;
    const int32_t made = handles.Handle();
    RedrawItems({made}, iClr, 0);
    return made;
}

int32_t cKeloNav::Add_Culbe(const Floats& x1, const Floats& y1, const Floats& z1, int16_t iClr, int16_t iWidth,
                            int16_t iStyle, int16_t iLayer, const Props& sProperties, int32_t CurveType)
{
    return Add_Curve(x1, y1, z1, iClr, iWidth, iStyle, iLayer, sProperties, CurveType);
}

int32_t cKeloNav::Add_KeloBlock(const std::string& sKloFile, const std::string& sBlockName, float x1, float y1,
                                float z1, const Props& sProperties, float sScale, float sAngle)
{
    if (sBlockName.empty() && !FileExists(sKloFile))
        return 0;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    // The insert is a command, and a running step takes none: the
    // container's Click comes while the step waits for the button to come
    // up. The insert then runs as soon as that step has ended (StepEnded),
    // and the member has no handle to give yet.
    if (StepRunning()) {
        afterStep_.push_back([this, sKloFile, sBlockName, x1, y1, z1, sProperties, sScale, sAngle] {
            Add_KeloBlock(sKloFile, sBlockName, x1, y1, z1, sProperties, sScale, sAngle);
        });
        return 0;
    }
    cDirect& direct = NeedPart(parts_.Direct);
    int32_t result = 0;
    // A step the interpreter has yet to take (an offset's point given just
    // before) makes its items first: they are not the insert.
    ActionIfIdle();
    {
        KeepFlag autoAction{dim.AutoAction};
        dim.AutoAction = true;
        direct.Set_KloInData(sKloFile, sBlockName, x1, y1, z1, sScale, sAngle, sProperties.Padded());
        cHandle& handles = NeedPart(parts_.Handle);
        const int32_t before = handles.Handle();
        Command(Insert_Klo_c);
        kelonav::RunPendingCommand(*this, Insert_Klo_c);
        if (handles.Handle() != before)
            result = handles.Handle();
        direct.Erase_KloInData();
    }
    dim.AutoAction = false;
    Cancel();
    return result;
}

bool cKeloNav::Add_DXF(const std::string& sDxfFile, const std::string& sDxfLayers, float X, float Y, float z,
                       const Props& sProperties, bool fNoText, bool fNoBlock, bool fNoDimension, int16_t iType,
                       Handles_t& RetHandles)
{
    if (!FileExists(sDxfFile))
        return false;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cDirect& direct = NeedPart(parts_.Direct);
    // A step the interpreter has yet to take (an offset's point given just
    // before) makes its items first: they are not the imported ones.
    ActionIfIdle();
    const int32_t before = NeedPart(parts_.Handle).Handle();
    bool result = false;
    {
        KeepFlag autoAction{dim.AutoAction};
        dim.AutoAction = true;
        direct.Set_DxfInData(sDxfFile, sDxfLayers, X, Y, z, sProperties.Padded(), fNoText, fNoBlock, fNoDimension);
        if (iType == 0) {
            Command(Dxf_In_c);
            kelonav::RunPendingCommand(*this, Dxf_In_c);
        } else if (iType == 1) {
            Command(Dwg_In_c);
            kelonav::RunPendingCommand(*this, Dwg_In_c);
        }
        result = NewHandlesSince(before, RetHandles);
        direct.Erase_DxfInData();
    }
    dim.AutoAction = false;
    Cancel();
    return result;
}

bool cKeloNav::Add_SVG(const std::string& sSVGFile, float X, float Y, float z, const Props& sProperties,
                       Handles_t& RetHandles)
{
    if (!FileExists(sSVGFile))
        return false;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    // A step the interpreter has yet to take (an offset's point given just
    // before) makes its items first: they are not the document's.
    ActionIfIdle();
    const int32_t before = NeedPart(parts_.Handle).Handle();
    bool result = false;
    {
        KeepFlag autoAction{dim.AutoAction};
        KeepFlag undoPause{dim.UndoPause};
        dim.AutoAction = true;
        // The batch becomes one undo entry below, not one per item.
        dim.UndoPause = true;
        oSVG = cSVG::New();
        oSVG->OriginTopLeft(prop.OriginTopLeft() != 0);
        const KeloBool autoRedraw = prop.AutoRedraw();
        prop.AutoRedraw(0);
        bool read = false;
        try {
            oSVG->ImportSVGFile(sSVGFile, X, Y, z, sProperties.Padded(), read);
        } catch (...) {
            prop.AutoRedraw(autoRedraw);
            oSVG.reset();
            throw;
        }
        prop.AutoRedraw(autoRedraw);
        oSVG.reset();
    }
    Handles_t made;
    if (NewHandlesSince(before, made)) {
        RetHandles = made;
        NeedPart(parts_.ModSxd).PushToUndoLastObjects();
        result = true;
    }
    dim.AutoAction = false;
    Cancel();
    return result;
}
