// The selection region on the screen: its nine grip marks, drawn in an
// inverting mode straight onto the control's DC (so each drawing is undone
// by drawing it again), the grip under the mouse and its pointer, one drag
// step of a grip inside the optional bounding box, and the box itself.
// Filed beside them: a temporary line on the screen, Save As under a name,
// and the points of a point selection.
#include "control/api/cKeloNav.h"
#include "control/api/cKeloNav_support.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMouse.h"
#include "control/common/prgGlobals.h"
#include "control/render/cKlMarkRegion.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_file.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int32_t Save_As_c = 121;


float Mid(float a, float b) { return static_cast<float>((double(a) + b) / 2); }

std::string TrimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

void cKeloNav::RefreshSelectRegion(int16_t& DoRefr)
{
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    if (!prop.SelectRegionOn())
        return;
    DeleteOldMarkRegion();
    if (DoRefr == 0 && ActionInProgress() != 0)
        return;
    if (isSelected() == 0)
        return;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    float x1 = dim.xMinSel, y1 = dim.yMinSel, x2 = dim.xMaxSel, y2 = dim.yMaxSel;
    if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0)
        return;
    int32_t px1 = 0, py1 = 0, px2 = 0, py2 = 0;
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    sxd.SxdLngPoint(x1, y1, px1, py1);
    sxd.SxdLngPoint(x2, y2, px2, py2);
    // The screen's top is the region's top edge only when y points down.
    if (!prop.OriginTopLeft())
        std::swap(py1, py2);
    cKlMarkRegion* grips = parts_.KlMarkRegion;
    if (!grips)
        return;
    grips->InitRegions(hDC_, prop.RegionMarkWidth(), prop.RegionRGBColor(), BackColor_, prop.RegionBoundingBoxOn());
    grips->SetBoundingRegion(px1, py1, px2, py2);
    grips->Draw();
}

// Called once the screen has been painted over. The grips lie on the
// window's overlay, which painting the surface leaves as it is, so they are
// taken off it before they are forgotten; only a resize, which drops the
// overlay, forgets them without drawing (the control's resize).
void cKeloNav::DeleteNowMarkRegion() { DeleteOldMarkRegion(); }

void cKeloNav::DeleteOldMarkRegion()
{
    if (!NeedPart(parts_.KeloProp).SelectRegionOn())
        return;
    if (cKlMarkRegion* grips = parts_.KlMarkRegion) {
        grips->Draw();
        grips->KillRegions();
    }
}

int16_t cKeloNav::MouseInRgn()
{
    cKlMarkRegion* grips = parts_.KlMarkRegion;
    if (!grips || ActionInProgress() != 0 || NeedPart(parts_.KeloProp).RegionDragDisable())
        return -1;
    cMouse& m = NeedPart(parts_.Mouse);
    m.Parent(hwnd_);
    return grips->ClickMark(m.ClientX(), m.ClientY());
}

int32_t cKeloNav::MouseRgnPointer(int16_t& iRgn)
{
    if (!parts_.KlMarkRegion)
        return 0;
    return cKlMarkRegion::MouseRgnPointer(iRgn);
}

int16_t cKeloNav::DragRgn(int16_t DragPoint, int32_t& DragX, int32_t& DragY, int16_t& fNewMousePos)
{
    fNewMousePos = 0;
    if (!parts_.KlMarkRegion)
        return 0;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    const float w0 = dim.xMaxSel - dim.xMinSel, h0 = dim.yMaxSel - dim.yMinSel;
    float dx = sxd.DrawUnitsX(DragX), dy = sxd.DrawUnitsY(DragY);
    // The grips are numbered by their place on the screen: with y pointing
    // down the top edge is the region's minimum.
    int16_t grip = DragPoint;
    if (prop.OriginTopLeft()) {
        static constexpr int16_t kSwap[9] = {3, 2, 1, 0, 6, 5, 4, 7, 8};
        if (grip >= 0 && grip <= 8)
            grip = kSwap[grip];
    }
    const bool box = dim.RegionHasBorders;
    const float bx1 = std::min(dim.xMinSelB, dim.xMaxSelB), bx2 = std::max(dim.xMinSelB, dim.xMaxSelB);
    const float by1 = std::min(dim.yMinSelB, dim.yMaxSelB), by2 = std::max(dim.yMinSelB, dim.yMaxSelB);
    bool moveMouse = false;
    float tx = 0, ty = 0; // where the mouse is to go
    auto clampSide = [&](float v, float lo, float hi) {
        if (box && v < lo)
            return moveMouse = true, lo;
        if (box && v > hi)
            return moveMouse = true, hi;
        return v;
    };
    switch (grip) {
    case 0: case 1: case 2: case 3: {
        float& ex = (grip == 0 || grip == 3) ? dim.xMinSel : dim.xMaxSel;
        float& ey = (grip == 0 || grip == 1) ? dim.yMaxSel : dim.yMinSel;
        float x = ex + dx, y = ey + dy;
        if (box && LibMath::ClampPtS(x, y, dim.xMinSelB, dim.yMinSelB, dim.xMaxSelB, dim.yMaxSelB))
            moveMouse = true;
        ex = x;
        ey = y;
        tx = x, ty = y;
        break;
    }
    case 4: case 6: {
        float& e = grip == 4 ? dim.yMaxSel : dim.yMinSel;
        e = clampSide(e + dy, by1, by2);
        tx = Mid(dim.xMinSel, dim.xMaxSel), ty = e;
        break;
    }
    case 5: case 7: {
        float& e = grip == 5 ? dim.xMaxSel : dim.xMinSel;
        e = clampSide(e + dx, bx1, bx2);
        tx = e, ty = Mid(dim.yMinSel, dim.yMaxSel);
        break;
    }
    case 8: {
        float x = dim.xMinSel + dx, y = dim.yMinSel + dy;
        if (box && LibMath::ClampPtS(x, y, dim.xMinSelB, dim.yMinSelB, dim.xMaxSelB, dim.yMaxSelB)) {
            moveMouse = true;
            dx = x - dim.xMinSel;
            dy = y - dim.yMinSel;
        }
        dim.xMinSel = x;
        dim.yMinSel = y;
        float x2 = dim.xMaxSel + dx, y2 = dim.yMaxSel + dy;
        if (box && LibMath::ClampPtS(x2, y2, dim.xMinSelB, dim.yMinSelB, dim.xMaxSelB, dim.yMaxSelB)) {
            moveMouse = true;
            // The region keeps its size against the box's far edges.
            dim.xMinSel = x2 - w0;
            dim.yMinSel = y2 - h0;
        }
        dim.xMaxSel = x2;
        dim.yMaxSel = y2;
        tx = Mid(dim.xMinSel, dim.xMaxSel), ty = Mid(dim.yMinSel, dim.yMaxSel);
        break;
    }
    default:
        return 0;
    }
    if (moveMouse) {
        int32_t px = 0, py = 0;
        SingleToLong(tx, ty, px, py);
        fNewMousePos = -1;
        dim.PauseMouseMove = true;
        struct Resume {
            cKeloDim& d;
            ~Resume() { d.PauseMouseMove = false; }
        } resume{dim};
        cMouse& m = NeedPart(parts_.Mouse);
        m.Parent(hwnd_);
        m.mouseput(px, py);
    }
    int16_t refresh = 0;
    RefreshSelectRegion(refresh);
    return -1;
}

int16_t cKeloNav::SetSelectRegionBoundingBox(float xMin, float yMin, float xMax, float yMax)
{
    if (!NeedPart(parts_.KeloProp).SelectRegionOn() || isSelected() == 0)
        return 0;
    LibMath::OrderRectS(xMin, yMin, xMax, yMax);
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    dim.xMinSelB = xMin;
    dim.yMinSelB = yMin;
    dim.xMaxSelB = xMax;
    dim.yMaxSelB = yMax;
    if (LibMath::SamePoint4(xMin, yMin, xMax, yMax) != 0) {
        dim.RegionHasBorders = false;
    } else {
        dim.RegionHasBorders = true;
        int16_t refresh = -1;
        RefreshSelectRegion(refresh);
    }
    return -1;
}

int16_t cKeloNav::GetSelectRegionBorders(float& xMin, float& yMin, float& xMax, float& yMax)
{
    if (!NeedPart(parts_.KeloProp).SelectRegionOn() || isSelected() == 0)
        return 0;
    const cKeloDim& dim = NeedPart(parts_.KeloDim);
    xMin = dim.xMinSel;
    yMin = dim.yMinSel;
    xMax = dim.xMaxSel;
    yMax = dim.yMaxSel;
    return -1;
}

void cKeloNav::Draw_Line(float x1, float y1, float x2, float y2, int16_t iClr, int16_t iWidth, int16_t iStyle)
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    int16_t layer = 0, colour = 0, width = 0, style = 0, point = 0, pointType = 0, drawWidth = 0, drawStyle = 0;
    float z = 0, h = 0;
    sxd.GetPalette1(layer, colour, width, style, z, h, point, pointType, drawWidth, drawStyle);
    sxd.SetPalette1(layer, colour, width, style, z, h, point, pointType, iWidth, iStyle);
    const bool wasToHdc = dim.WriteTohDC;
    dim.WriteTohDC = true;
    // The pen and the DC flag go back however the drawing ends.
    struct Restore {
        cModSxd& sxd;
        cKeloDim& dim;
        bool wasToHdc;
        int16_t layer, colour, width, style, point, pointType, drawWidth, drawStyle;
        float z, h;
        ~Restore()
        {
            dim.WriteTohDC = wasToHdc;
            sxd.SetPalette1(layer, colour, width, style, z, h, point, pointType, drawWidth, drawStyle);
        }
    } restore{sxd, dim, wasToHdc, layer, colour, width, style, point, pointType, drawWidth, drawStyle, z, h};
    sxd.SxdLineEx(x1, y1, x2, y2, iClr, iWidth, iStyle);
}

void kelonav::RunPendingCommand(cKeloNav& nav, int32_t command)
{
    const cModSxd* sxd = nav.Parts().ModSxd;
    if (!sxd)
        return;
    for (int step = 0; step < 64 && nav.Command() == command; ++step) {
        const bool queued = !sxd->ActionState.energbuf.empty();
        nav.Action();
        if (!queued)
            break; // nothing stood ahead of the command: this step was its own
    }
}

int16_t cKeloNav::FileSaveAs(const std::string& sDir, const std::string& sNewFile)
{
    const std::string dir = TrimRight(sDir);
    const std::string name = TrimRight(prgSxd4::StripKloExtension(TrimRight(sNewFile)));
    if (name.empty())
        return 0;
    if (!dir.empty() && !LibFileIO::DirExists(dir))
        return 0;
    cDirect& direct = NeedPart(parts_.Direct);
    direct.Set_SaveAsFile(dir, name);
    const std::string target = LibFileIO::AddBackslash(dir) + name + ".KLO";
    // The target is not deleted first: the store writes a temporary file
    // and renames it into place, so a failed save keeps the old file, and
    // only the save's own answer tells whether it succeeded.
    direct.SaveAsResult = 0;
    struct Erase {
        cDirect& d;
        ~Erase() { d.Erase_SaveAsFile(); }
    } erase{direct};
    Command(Save_As_c);
    kelonav::RunPendingCommand(*this, Save_As_c);
    return direct.SaveAsResult != 0 && LibFileIO::FileExists(target) ? -1 : 0;
}

// The points of a point picking, kept by the engine.
int32_t cKeloNav::GetSelectedPoints(Floats& x, Floats& y, Floats& z)
{
    return NeedPart(parts_.ModSxd).GetVertexSelectPoints(x, y, z);
}

int32_t cKeloNav::SetSelectedPoints(Floats& x, Floats& y, Floats& /*z*/)
{
    return NeedPart(parts_.ModSxd).SetVertexSelectPoints(x, y);
}
