// The item creation members: each runs the frame and hands its item to the
// drawing API layer.
#include "control/api/cKeloNav.h"
#include "control/common/LibFileIO.h"
#include "control/common/cGeomLib.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloPublic.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/prgSxd4_file.h"
#include "platform/runtime/Runtime.h"

#include <QGuiApplication>

namespace {

// The item properties: the strings of an array of strings, else none.
cKeloNav::Props AddProperties(const rt::Variant& v)
{
    // 8192 for an array plus 8 for strings (VT_ARRAY and VT_BSTR). The test is exact: an array of
    // Variants, 8192 + 12 = 8204, gives no properties even if its elements are strings.
    constexpr int32_t StringArray_vt = 8200;
    cKeloNav::Props props;
    if (v.VarType() == StringArray_vt)
        for (const rt::Variant& item : v.arrayItems())
            props.Add(item.toString().toStdString());
    return props;
}

// The new handles for the caller: an array of Longs, slot 0 unused.
rt::Variant AddHandles(const cKeloNav::Handles_t& handles)
{
    // Padded keeps the unused slot in front, so the first handle is element 1 for the caller.
    std::vector<rt::Variant> items;
    for (int32_t h : handles.Padded())
        items.emplace_back(h);
    constexpr int32_t Long_vt = 3;
    return rt::Variant::Array(Long_vt, std::move(items));
}

// The geometry library works on plain vectors that still carry the unused slot 0, so the index of
// a vertex is the same on both sides.
std::vector<float> AddPadded(const cKelo::Floats& a) { return a.Padded(); }

} // namespace

// Gives code outside this file the same reading of the properties argument as the members here.
rt::OneBased<std::string> KeloPublic::ItemProperties(const rt::Variant& v) { return AddProperties(v); }

// The common path of the members that draw with a pen: open the frame, read the properties,
// complete the pen, then let forward call the drawing layer. Forward must capture the same pen by
// reference, because PenDefaults changes it just before; a copy taken earlier would carry the
// values from before the defaults.
int32_t cKelo::PenItem(const char* member, const rt::Variant& vItemProperties, Pen& pen, bool pointItem,
                       const std::function<int32_t(const rt::OneBased<std::string>& props)>& forward)
{
    // Stays 0, meaning no item, unless forward runs and returns a handle.
    int32_t h = 0;
    ItemFrame(member, {}, [&] {
        const cKeloNav::Props props = AddProperties(vItemProperties);
        PenDefaults(pen, pointItem);
        h = forward(props);
    });
    return h;
}

int32_t cKelo::Add_Point(float& x1, float& y1, float& z1, const rt::Variant& vItemProperties, Pen& pen)
{
    // The one member here that passes true for pointItem, which PenDefaults takes into account;
    // the others pass false.
    return PenItem("Add_Point", vItemProperties, pen, true, [&](const cKeloNav::Props& props) {
        return nav_->Add_Point(x1, y1, z1, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer, props);
    });
}

int32_t cKelo::Add_ExternalLines(std::string& sName, const rt::Variant& vItemProperties, Pen& pen)
{
    return PenItem("Add_ExternalLines", vItemProperties, pen, false, [&](const cKeloNav::Props& props) {
        return nav_->Add_ExternalLines(sName, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer, props);
    });
}

int32_t cKelo::Add_Line(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2,
                        const rt::Variant& vItemProperties, Pen& pen)
{
    return PenItem("Add_Line", vItemProperties, pen, false, [&](const cKeloNav::Props& props) {
        return nav_->Add_Line(x1, y1, z1, x2, y2, z2, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer, props);
    });
}

int32_t cKelo::Add_Data(const rt::Variant& vItemProperties)
{
    int32_t h = 0;
    ItemFrame("Add_Data", {}, [&] {
        constexpr int32_t StringArray_vt = 8200;
        // The return leaves only the lambda: h is still 0, and the frame closes in its usual way.
        if (vItemProperties.VarType() != StringArray_vt)
            return; // an item of data needs its properties
        h = nav_->Add_Data(AddProperties(vItemProperties));
    });
    return h;
}

int32_t cKelo::Add_Rectangle(float& x0, float& y0, float& nWidth, float& nHeight, const rt::Variant& vItemProperties,
                             Pen& pen)
{
    int32_t h = 0;
    // Add_PolyLine, called below, opens a frame with the default options, so this outer one goes
    // without the bracket.
    ItemFrame("Add_Rectangle", {.bracket = false}, [&] {
        // Runs here and once more inside Add_PolyLine, on the same pen both times.
        PenDefaults(pen, false);
        std::vector<float> x, y, z;
        int16_t ok = 0;
        instance_->Geom().RectanglePoints(x0, y0, nWidth, nHeight, x, y, z, ok);
        // Without an outline the handle stays 0, and x[1] below is not read from an unfilled
        // vector.
        if (ok == 0)
            return;
        // The library's outline names each corner once, as a shape takes it;
        // a polyline is open, so the first corner again draws the last side.
        x.push_back(x[1]);
        // The corners occupy slots 1 to 4, so the copy of the first lands in slot 5 and the
        // polyline gets five points. The three vectors must grow together to stay the same length.
        y.push_back(y[1]);
        z.push_back(z[1]);
        Floats fx = Floats::FromPadded(x), fy = Floats::FromPadded(y), fz = Floats::FromPadded(z);
        // The polyline member runs its whole frame again.
        h = Add_PolyLine(fx, fy, fz, vItemProperties, pen);
    });
    return h;
}

bool cKelo::Add_Dim(float& x1, float& y1, float& x2, float& y2, float& OffsetD, float& xDir, float& yDir,
                    rt::Variant& vRetHandles, const rt::Variant& vItemProperties, Pen& pen)
{
    bool ok = false;
    ItemFrame("Add_Dim", {}, [&] {
        const cKeloNav::Props props = AddProperties(vItemProperties);
        PenDefaults(pen, false);
        // Held only while nav_->Add_Dim runs. Both ways out, the normal one and the exception,
        // have to clear it, or the shell would stay in that state after this call.
        shell_->HoldNewUserItemsOn = true;
        cKeloNav::Handles_t made;
        try {
            ok = nav_->Add_Dim(x1, y1, x2, y2, OffsetD, xDir, yDir, props, made, pen.iClr, pen.iWidth, pen.iStyle,
                               pen.iLayer);
        } catch (...) {
            shell_->HoldNewUserItemsOn = false;
            throw;
        }
        shell_->HoldNewUserItemsOn = false;
        // On failure the caller's vRetHandles is left as it was.
        if (ok)
            vRetHandles = AddHandles(made);
    });
    return ok;
}

int32_t cKelo::Add_BlockLines(Floats& x1, Floats& y1, Floats& z1, Floats& x2, Floats& y2, Floats& z2,
                              const rt::Variant& vItemProperties, Pen& pen)
{
    return PenItem("Add_BlockLines", vItemProperties, pen, false, [&](const cKeloNav::Props& props) {
        return nav_->Add_BlockLines(x1, y1, z1, x2, y2, z2, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer, props);
    });
}

int32_t cKelo::Add_Block(std::string& sBlockName, float& x1, float& y1, float& z1, const rt::Variant& vItemProperties,
                         float& sScale, float& sAngle)
{
    int32_t h = 0;
    ItemFrame("Add_Block", {}, [&] {
        const cKeloNav::Props props = AddProperties(vItemProperties);
        // The scale is a reference, so a caller who passed 0 or a negative number reads back 1.
        if (sScale <= 0)
            sScale = 1;
        // The first argument is a drawing file and the second a block name. Here only the block
        // name is given; Add_KLO does the reverse.
        h = nav_->Add_KeloBlock(std::string(), sBlockName, x1, y1, z1, props, sScale, sAngle);
    });
    return h;
}

int32_t cKelo::Add_KLO(std::string& sKeloFile, float& x1, float& y1, float& z1, const rt::Variant& vItemProperties,
                       float& sScale, float& sAngle)
{
    int32_t h = 0;
    ItemFrame("Add_KLO", {}, [&] {
        const cKeloNav::Props props = AddProperties(vItemProperties);
        if (sScale <= 0)
            sScale = 1;
        // The name completed: a bare name goes into the data folder, with
        // the drawing extension when it has none; the caller reads it back.
        // Drawing files are found whatever the case of their names, as the
        // store finds them ("plan.klo" for "plan").
        std::string name = sKeloFile;
        // A name that already finds a file is kept as given. Only otherwise is it completed to a
        // full path, for which klIndex_ is passed along.
        if (!LibFileIO::FileExists(prgSxd4::FindFileNoCase(name)))
            name = prgSxd4::MakeFullDrawingPath(name, klIndex_);
        // Checked again after the path was completed. For "plan" with no such file the name ends
        // in "plan.KLO", which FindFileNoCase can match to "plan.klo"; a name that already
        // contains ".klo" in either case is not extended twice.
        if (!LibFileIO::FileExists(prgSxd4::FindFileNoCase(name)) &&
            rt::UCase(QString::fromStdString(name)).indexOf(".KLO") < 0)
            name += ".KLO";
        // Set before the file is checked, so the caller sees the completed name even when nothing
        // is added.
        sKeloFile = name;
        // Looked up once more because the name may have gained its extension. The drawing layer
        // gets this spelling, while the caller keeps the completed name.
        const std::string found = prgSxd4::FindFileNoCase(name);
        if (!LibFileIO::FileExists(found) || prgSxd4::IsDrawingFile(found) == 0)
            return;
        h = nav_->Add_KeloBlock(found, std::string(), x1, y1, z1, props, sScale, sAngle);
    });
    return h;
}

int32_t cKelo::Add_PolyLine(Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties, Pen& pen)
{
    return PenItem("Add_PolyLine", vItemProperties, pen, false, [&](const cKeloNav::Props& props) {
        return nav_->Add_PolyLine(x1, y1, z1, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer, props);
    });
}

// Serves the five curve members, which differ only in the member name given to the frame and in
// the curve type, 506 to 510 in the order they stand below.
int32_t cKelo::AddCurveItem(const char* member, Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties,
                            Pen& pen, int32_t curveType)
{
    return PenItem(member, vItemProperties, pen, false, [&](const cKeloNav::Props& props) {
        return nav_->Add_Curve(x1, y1, z1, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer, props, curveType);
    });
}

int32_t cKelo::Add_CSpline1(Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties, Pen& pen)
{
    return AddCurveItem("Add_CSpline1", x1, y1, z1, vItemProperties, pen, 506);
}
int32_t cKelo::Add_CSpline2(Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties, Pen& pen)
{
    return AddCurveItem("Add_CSpline2", x1, y1, z1, vItemProperties, pen, 507);
}
int32_t cKelo::Add_OBSpline(Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties, Pen& pen)
{
    return AddCurveItem("Add_OBSpline", x1, y1, z1, vItemProperties, pen, 508);
}
int32_t cKelo::Add_Bezier(Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties, Pen& pen)
{
    return AddCurveItem("Add_Bezier", x1, y1, z1, vItemProperties, pen, 509);
}
int32_t cKelo::Add_CBSpline(Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties, Pen& pen)
{
    return AddCurveItem("Add_CBSpline", x1, y1, z1, vItemProperties, pen, 510);
}

int32_t cKelo::Add_Arc(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2, float& xc, float& yc,
                       float& zC, const rt::Variant& vItemProperties, Pen& pen)
{
    return PenItem("Add_Arc", vItemProperties, pen, false, [&](const cKeloNav::Props& props) {
        return nav_->Add_Arc(x1, y1, z1, x2, y2, z2, xc, yc, zC, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer, props);
    });
}

int32_t cKelo::Add_Circle(float& xc1, float& yc1, float& zc1, float& r, const rt::Variant& vItemProperties, Pen& pen)
{
    return PenItem("Add_Circle", vItemProperties, pen, false, [&](const cKeloNav::Props& props) {
        return nav_->Add_Circle(xc1, yc1, zc1, r, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer, props);
    });
}

int32_t cKelo::Add_Ellipse(float& xc1, float& yc1, float& zc1, float& aR, float& bR,
                           const rt::Variant& vItemProperties, Pen& pen)
{
    // Equal semi-axes: a circle, before any step of the ellipse's own.
    if (aR == bR)
        return Add_Circle(xc1, yc1, zc1, aR, vItemProperties, pen);
    // Reached only with different semi-axes. The comparison is exact, so 5 and 5.001 still make an
    // ellipse, while 5 and 5 went to Add_Circle and ran under that member's name.
    return PenItem("Add_Ellipse", vItemProperties, pen, false, [&](const cKeloNav::Props& props) {
        return nav_->Add_Ellipse(xc1, yc1, zc1, aR, bR, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer, props);
    });
}

// The shared body of the DXF, DWG and SVG imports. The layers pointer picks the reader: null means
// SVG, for which iType and the three fNo flags are ignored.
bool cKelo::AddImport(const char* member, int16_t iType, std::string& file, std::string* layers, float& X, float& Y,
                      float& z, const rt::Variant& vItemProperties, bool fNoText, bool fNoBlock, bool fNoDimension,
                      rt::Variant& vRetHandles)
{
    SetIndex();
    // Tested by hand because the frame below runs with guard and instanceCheck off. It comes
    // before the hold is set, so this return has nothing to undo.
    if (!shell_->fSessionOn || !shell_->Enabled() || !LibFileIO::FileExists(file))
        return false;
    bool ok = false;
    // Set around the whole frame, not just around the drawing call as in Add_Dim.
    shell_->HoldNewUserItemsOn = true;
    ItemFrame(member, {.guard = false, .instanceCheck = false}, [&] {
        const cKeloNav::Props props = AddProperties(vItemProperties);
        cKeloNav::Handles_t made;
        if (layers) {
            // The hourglass for the whole import, the pointer put back after.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            // Qt keeps override cursors on a stack, so the one set above needs exactly one restore
            // on either way out; without the catch, an exception would leave the hourglass
            // showing.
            try {
                // iType tells the two formats apart for the same reader: 0 from Add_DXF, 1 from
                // Add_DWG.
                ok = nav_->Add_DXF(file, *layers, X, Y, z, props, fNoText, fNoBlock, fNoDimension, iType, made);
            } catch (...) {
                QGuiApplication::restoreOverrideCursor();
                throw;
            }
            QGuiApplication::restoreOverrideCursor();
        } else {
            ok = nav_->Add_SVG(file, X, Y, z, props, made);
        }
        // A failed import leaves the caller's vRetHandles untouched.
        if (ok)
            vRetHandles = AddHandles(made);
    });
    shell_->HoldNewUserItemsOn = false;
    return ok;
}

bool cKelo::Add_DXF(std::string& sDxfFile, std::string& sDxfLayers, float& X, float& Y, float& z,
                    const rt::Variant& vItemProperties, bool fNoText, bool fNoBlock, bool fNoDimension,
                    rt::Variant& vRetHandles)
{
    return AddImport("Add_DXF", 0, sDxfFile, &sDxfLayers, X, Y, z, vItemProperties, fNoText, fNoBlock, fNoDimension,
                     vRetHandles);
}

bool cKelo::Add_DWG(std::string& sDWGFile, std::string& sDWGLayers, float& X, float& Y, float& z,
                    const rt::Variant& vItemProperties, bool fNoText, bool fNoBlock, bool fNoDimension,
                    rt::Variant& vRetHandles)
{
    return AddImport("Add_DWG", 1, sDWGFile, &sDWGLayers, X, Y, z, vItemProperties, fNoText, fNoBlock, fNoDimension,
                     vRetHandles);
}

bool cKelo::Add_SVG(std::string& sSVGFile, float& X, float& Y, float& z, const rt::Variant& vItemProperties,
                    rt::Variant& vRetHandles)
{
    // The null pointer selects the SVG branch, so the 0 and the three false values only fill their
    // places.
    return AddImport("Add_SVG", 0, sSVGFile, nullptr, X, Y, z, vItemProperties, false, false, false, vRetHandles);
}

int32_t cKelo::Add_LinearHatch(Floats& xV, Floats& yV, Floats& zV, float& Distance, float& Angle, bool fOutside,
                               bool fBorder, std::string& Mask, const rt::Variant& vItemProperties, Pen& pen)
{
    SetIndex();
    // Written as !(Distance > 0) so that NaN is refused along with 0 and negative spacings;
    // Distance <= 0 would let NaN through.
    if (!shell_->fSessionOn || !shell_->Enabled() || !(Distance > 0))
        return 0;
    const cKeloNav::Props props = AddProperties(vItemProperties);
    // The mask may consist of the digits 1 and 0 only: "1101" passes, while "1102" makes nothing.
    if (Mask.find_first_not_of("10") != std::string::npos)
        return 0;
    std::vector<float> x1, y1, z1, x2, y2, z2;
    int32_t n = 0;
    // The lines are computed before the frame opens, so a boundary that yields none returns
    // without a frame and with the pen unchanged. The outside flag is turned round on the way,
    // true becoming 0, while the border flag keeps its sense. Heights are not passed in.
    instance_->Geom().LinearHatchLines(AddPadded(xV), AddPadded(yV), Distance, Angle, fOutside ? 0 : 1,
                                       fBorder ? 1 : 0, Mask, x1, y1, z1, x2, y2, z2, n);
    // Every line lies at the height of the boundary's first vertex; a
    // boundary without one makes nothing.
    if (n <= 0 || zV.UBound() < 1)
        return 0;
    const float z = zV[1];
    // Replaces the heights that came from the library. The vectors keep their length, so they
    // still match x1 to y2.
    std::fill(z1.begin(), z1.end(), z);
    std::fill(z2.begin(), z2.end(), z);
    int32_t h = 0;
    ItemFrame("Add_LinearHatch", {.guard = false, .instanceCheck = false}, [&] {
        PenDefaults(pen, false);
        // The whole hatch becomes one item of block lines, so a single handle stands for all n
        // lines. The pen fields are read after PenDefaults has completed them.
        h = nav_->Add_BlockLines(Floats::FromPadded(x1), Floats::FromPadded(y1), Floats::FromPadded(z1),
                                 Floats::FromPadded(x2), Floats::FromPadded(y2), Floats::FromPadded(z2), pen.iClr,
                                 pen.iWidth, pen.iStyle, pen.iLayer, props);
    });
    return h;
}
