// The engine's view members: the screen layout, the point and distance
// conversions and the zoom window with its stack. The arithmetic is in
// cModSxd1 (cModSxd1_view.cpp); these hand it the engine's fields.
#include "control/store/cModSxd.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloEngine.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/LibMath.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_store.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

// Without a property part the answer is false, so the conversions still run. The setting is asked
// for at every conversion, so a switched origin counts from the next call on.
bool cModSxd::OriginTopLeft()
{
    const cKeloProp* prop = parts_.KeloProp;
    return prop && prop->OriginTopLeft() != 0;
}

// The result belongs to the last ResetScreen and ZoomRange, because it is worked out from the
// fields those two pass on for calculation.
void cModSxd::SxdLngPoint(float& xp, float& yp, int32_t& xx, int32_t& yy)
{
    cModSxd1::NearSxdLngPoint(xp, yp, xx, yy, Minx, Miny, minscrx, minscry, horind, synt, OriginTopLeft());
}

// Passes the same fields as SxdLngPoint and differs only in the 16-bit results. A change to one
// argument list belongs in both, or the two would place the same point differently.
void cModSxd::SxdIntPoint(float& xp, float& yp, int16_t& xx, int16_t& yy)
{
    cModSxd1::NearSxdIntPoint(xp, yp, xx, yy, Minx, Miny, minscrx, minscry, horind, synt, OriginTopLeft());
}

void cModSxd::SxdMouseXY(int16_t& xm, int16_t& ym, float& x, float& y, float& vav)
{
    // Leaves x, y and vav as the caller set them, so they need a value beforehand.
    if (horind == 0)
        return;
    cModSxd1::Nearsxdmousexy(xm, ym, x, y, vav, xminv, yminv, xmaxv, ymaxv, scrwx, scrwy, Minx, Miny, Maxx, Maxy,
                             ZoomDx, ZoomDy, horind, OriginTopLeft());
}

float cModSxd::DrawUnitsX(int32_t xm)
{
    float x = 0;
    cModSxd1::NearDrawUnitsX(xm, x, horind, scrwx, ZoomDx);
    return x;
}

float cModSxd::DrawUnitsY(int32_t ym)
{
    float y = 0;
    // Unlike the x conversion, this one takes no horind.
    cModSxd1::NearDrawUnitsY(ym, y, scrwy, ZoomDy);
    return y;
}

// Runs before ZoomRange wherever a new window is taken, because the range is made from scrwx and
// scrwy.
void cModSxd::ResetScreen()
{
    KeloInstance::Of(klIndex())
        .Commands()
        .CalcSxdScreen(tx1, ty1, tx2, ty2, horind, xminv, yminv, xmaxv, ymaxv, scrwx, scrwy, minscrx, minscry);
    // The line renderer's pixels of the last ends belong to the old layout
    // (the origin switched, the view resized): they are worked out anew.
    if (cModSxd2* sxd2 = parts_.ModSxd2)
        sxd2->fNewZoom = true;
}

// The corners go in by reference. Callers that pass zx1 to zy2 themselves therefore keep whatever
// MakeZoomRange leaves in them as the stored window.
void cModSxd::ZoomRange(float& x1, float& y1, float& x2, float& y2)
{
    cKeloDim* dim = parts_.KeloDim;
    // MakeZoomRange has to stay the first operand: it must run even without a KeloDim, and only
    // the copy of synt depends on both conditions.
    if (cModSxd1::MakeZoomRange(x1, y1, x2, y2, scrwx, scrwy, synt, wdmaxx, wdmaxy, Minx, Miny, Maxx, Maxy, ZoomDx,
                                ZoomDy, dim && dim->fNotNormalizeZoom) &&
        dim)
        dim->KeloSynt = synt;
    if (cModSxd2* sxd2 = parts_.ModSxd2) {
        sxd2->PassMinScrView(xminv, xmaxv, yminv, ymaxv, Minx, Miny, Maxx, Maxy);
        sxd2->fNewZoom = true;
    }
    // Uses synt, so it has to follow MakeZoomRange.
    Xhorind = horind * synt;
    // Widths given in millimetres depend on the zoom: the surface works its
    // pixel resolution out again (a print sets its own).
    const cKeloProp* prop = parts_.KeloProp;
    // A missing KeloDim counts as not printing.
    if (prop && prop->PixelWidth_MM() != 0 && !(dim && dim->IsPrinting) && parts_.Engine) {
        KeloSurface& surface = SurfaceOf(parts_);
        int32_t dc = surface.hDC();
        surface.SetPixelRes(dc);
    }
}

// Hands out both x values and then both y values, not corner by corner as ZoomRange takes them: a
// window from (0, 0) to (10, 5) comes out as 0, 10, 0, 5.
void cModSxd::GetZoomBounds(float& xMinZoom, float& xMaxZoom, float& yMinZoom, float& yMaxZoom)
{
    xMinZoom = zx1;
    xMaxZoom = zx2;
    yMinZoom = zy1;
    yMaxZoom = zy2;
}

// False means the window was refused and nothing changed. True means it was stored and passed to
// ZoomRange, whose own outcome is not reported.
bool cModSxd::TakeZoomWindow(float xMinZoom, float xMaxZoom, float yMinZoom, float yMaxZoom)
{
    // A NaN is unequal even to itself and so gets past this test; the finite check below is what
    // stops it.
    if (xMinZoom == xMaxZoom || yMinZoom == yMaxZoom)
        return false;
    // A corner that is no number, or infinite, can never be shown: kept, it
    // would stay the stored window (what the scroll keys move and the bounds
    // report) and a row of the stack, long after the zoom range refused it.
    for (const float v : {xMinZoom, xMaxZoom, yMinZoom, yMaxZoom})
        if (!std::isfinite(v))
            return false;
    // Comes after the checks, so that a refused window leaves the layout alone.
    ResetScreen();
    zx1 = xMinZoom;
    zy1 = yMinZoom;
    zx2 = xMaxZoom;
    zy2 = yMaxZoom;
    if (cKeloDim* dim = parts_.KeloDim)
        dim->fZmAllChange = true;
    ZoomRange(zx1, zy1, zx2, zy2);
    return true;
}

// Stores the window and its stack row but draws nothing; SetNewZoomBounds redraws at once and adds
// no row.
void cModSxd::SetZoomBounds(float xMinZoom, float xMaxZoom, float yMinZoom, float yMaxZoom, int16_t printZm)
{
    if (!TakeZoomWindow(xMinZoom, xMaxZoom, yMinZoom, yMaxZoom))
        return;
    const cKeloDim* dim = parts_.KeloDim;
    // The row is taken from the fields after ZoomRange has run, not from the caller's arguments.
    if (!(dim && dim->fNotAddInStack))
        AddToZoomStack(zx1, zy1, zx2, zy2);
    fPrintZm = printZm;
}

void cModSxd::SetNewZoomBounds(float& xMinZoom, float& xMaxZoom, float& yMinZoom, float& yMaxZoom)
{
    if (!TakeZoomWindow(xMinZoom, xMaxZoom, yMinZoom, yMaxZoom))
        return;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    // The record walk tests this flag before refreshz, so it takes pages whole and skips the view
    // window test.
    dim.RePaintOn = true;
    {
        // The repaint and refresh flags must not outlive the redraw, also
        // when it fails.
        struct Redraw {
            cKeloDim& d;
            int16_t& refresh;
            ~Redraw()
            {
                refresh = 0;
                d.RePaintOn = false;
            }
        } redraw{dim, refreshz};
        SurfaceOf(parts_).Cls();
        refreshz = 1;
        Links().ShowObjects();
    }
    // Reached only when the redraw returned normally; an exception leaves the flag as it was.
    dim.ZoomChange = true;
}

// The index moves before the write, so from 0 the first window lands in row 1. With a ZoomStackMax
// of 5, index 4 goes to 5 and then stays there. The walk's screen refresh tests records against
// the view only when the index is not 1 or ZoomBox is 1.
void cModSxd::AddToZoomStack(float mzx1, float mzy1, float mzx2, float mzy2)
{
    // A full stack overwrites its top row; older rows are never shifted.
    ZoomStackIdx = static_cast<int16_t>(ZoomStackIdx + 1 > ZoomStackMax ? ZoomStackMax : ZoomStackIdx + 1);
    // One row more than ZoomStackMax, because that index is itself used.
    if (ZoomStack.size() < static_cast<size_t>(ZoomStackMax) + 1)
        ZoomStack.resize(static_cast<size_t>(ZoomStackMax) + 1);
    ZoomStack[static_cast<size_t>(ZoomStackIdx)] = {0, mzx1, mzy1, mzx2, mzy2};
    if (cKeloDim* dim = parts_.KeloDim)
        dim->fZmAllChange = true;
}

void cModSxd::GetBounds(float& bdminx1, float& bdmaxx1, float& bdminy1, float& bdmaxy1, float& bdminz1,
                        float& bdmaxz1)
{
    bdminx1 = dminx;
    bdmaxx1 = dmaxx;
    bdminy1 = dminy;
    bdmaxy1 = dmaxy;
    bdminz1 = dminz;
    bdmaxz1 = dmaxz;
}

void cModSxd::SetBounds(float bdminx1, float bdmaxx1, float bdminy1, float bdmaxy1, float bdminz1, float bdmaxz1)
{
    // Only x and y are tested, so a flat drawing with equal z bounds is accepted. A refusal keeps
    // all six old values.
    if (bdmaxx1 == bdminx1 || bdmaxy1 == bdminy1)
        return;
    dminx = bdminx1;
    dmaxx = bdmaxx1;
    dminy = bdminy1;
    dmaxy = bdmaxy1;
    dminz = bdminz1;
    dmaxz = bdmaxz1;
}

void cModSxd::GetKeloBounds(float& bdminx1, float& bdmaxx1, float& bdminy1, float& bdmaxy1, float& bdminz1,
                            float& bdmaxz1)
{
    bdminx1 = wdminx;
    bdmaxx1 = wdmaxx;
    bdminy1 = wdminy;
    bdmaxy1 = wdmaxy;
    bdminz1 = wdminz;
    bdmaxz1 = wdmaxz;
}

void cModSxd::SetKeloBounds(float bdminx1, float bdmaxx1, float bdminy1, float bdmaxy1, float bdminz1,
                            float bdmaxz1)
{
    if (bdmaxx1 == bdminx1 || bdmaxy1 == bdminy1)
        return;
    ResetScreen();
    wdminx = bdminx1;
    wdmaxx = bdmaxx1;
    wdminy = bdminy1;
    wdmaxy = bdmaxy1;
    wdminz = bdminz1;
    wdmaxz = bdmaxz1;
    if (cKeloDim* dim = parts_.KeloDim)
        dim->fZmAllChange = true;
    // The window is the same, but wdmaxx and wdmaxy enter the range calculation, so it has to be
    // made again.
    ZoomRange(zx1, zy1, zx2, zy2);
}

void cModSxd::SxdWindowSize()
{
    // The arguments run maximum before minimum on each axis, the reverse of the bounds members
    // here.
    NeedPart(parts_.ModSxd1)
        .NearSxdwindowsize(wdmaxx, wdminx, wdmaxy, wdminy, wdmaxz, wdminz, dmaxx, dminx, dmaxy, dminy, dmaxz, dminz);
}

void cModSxd::SetPrintBounds(float xMinZoom, float xMaxZoom, float yMinZoom, float yMaxZoom)
{
    PrintMinX = xMinZoom;
    PrintMinY = yMinZoom;
    PrintMaxX = xMaxZoom;
    PrintMaxY = yMaxZoom;
}

// Stores the corners unsorted; the walk's window selection orders them itself.
void cModSxd::SetSelmxy(float slx1m, float sly1m, float slx2m, float sly2m)
{
    selx1m = slx1m;
    sely1m = sly1m;
    selx2m = slx2m;
    sely2m = sly2m;
}

void cModSxd::GetSelectBoxData(int32_t& xminv1, int32_t& yminv1, int32_t& xmaxv1, int32_t& ymaxv1, int16_t& stclr1,
                               int16_t& mselect1, int16_t& selectw1, int16_t& selecton1, float& horind1)
{
    xminv1 = xminv;
    yminv1 = yminv;
    xmaxv1 = xmaxv;
    ymaxv1 = ymaxv;
    stclr1 = Stclr;
    mselect1 = mselect;
    selectw1 = selectw;
    selecton1 = selecton;
    horind1 = horind;
}

void cModSxd::GetSelectBoxBounds(float& selx1m1, float& sely1m1, float& selx2m1, float& sely2m1)
{
    selx1m1 = selx1m;
    sely1m1 = sely1m;
    selx2m1 = selx2m;
    sely2m1 = sely2m;
}

void cModSxd::SetSelectBoxBounds(float selx1m1, float sely1m1, float selx2m1, float sely2m1)
{
    // Any two opposite corners will do: (8, 2) and (3, 6) are stored as (3, 2) and (8, 6).
    SetSelmxy(std::min(selx1m1, selx2m1), std::min(sely1m1, sely2m1), std::max(selx1m1, selx2m1),
              std::max(sely1m1, sely2m1));
    if (cModSxd2* sxd2 = parts_.ModSxd2)
        sxd2->passelxym(selx1m, selx2m, sely1m, sely2m, 0);
}

bool cModSxd::GetSelectBounds(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    if (!HasSelectStr())
        return false;
    // Cleared before the walk, so that no bounds of an earlier selection remain.
    SelBndMaxX = SelBndMinX = SelBndMaxY = SelBndMinY = SelBndMaxZ = SelBndMinZ = 0;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    {
        // The job flags must not outlive the walk, also when it fails.
        struct Job {
            cKeloDim& d;
            explicit Job(cKeloDim& dim) : d(dim) { d.fExitAction = d.GetSelectBorder = true; }
            ~Job() { d.GetSelectBorder = d.fExitAction = false; }
        } job(dim);
        Links().ShowObjects();
    }
    // Returns the larger value first, to match the maximum-first ties below: a stored maximum of 2
    // and minimum of 7 give 7 and 2.
    auto ordered = [](float a, float b) { return a < b ? std::make_pair(b, a) : std::make_pair(a, b); };
    std::tie(xMax, xMin) = ordered(SelBndMaxX, SelBndMinX);
    std::tie(yMax, yMin) = ordered(SelBndMaxY, SelBndMinY);
    std::tie(zMax, zMin) = ordered(SelBndMaxZ, SelBndMinZ);
    dim.xMinSel = xMin;
    dim.yMinSel = yMin;
    dim.zMinSel = zMin;
    dim.xMaxSel = xMax;
    dim.yMaxSel = yMax;
    dim.zMaxSel = zMax;
    return true;
}

// Writes the marker and then two three-byte entries, each a page and an offset: page 1 at offset
// 1, and the current last page at objpoi - 1. With page 2 and objpoi 301 the bytes after the
// marker are 01 01 00 02 2C 01 in hexadecimal.
void cModSxd::SetAllSelectStr()
{
    // Offsets are 16-bit, low byte first; above 32767 they are the unsigned
    // reading of a negative Integer, the same two bytes.
    auto two = [](int32_t v) {
        const auto u = static_cast<uint16_t>(v);
        return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    };
    // Page and position are rounded to whole numbers before they are cut into bytes.
    const auto page = static_cast<int32_t>(std::nearbyint(aasxdar));
    const auto position = static_cast<int32_t>(std::nearbyint(objpoi));
    SelectStr = prgSxd4::AllSelectMarker() + '\x01' + two(1) + static_cast<char>(static_cast<uint8_t>(page)) +
                two(position - 1);
}
