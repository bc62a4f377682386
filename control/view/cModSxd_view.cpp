// The engine's view members: the screen layout, the point and distance
// conversions and the zoom window with its stack. The arithmetic is in
// cModSxd1 (cModSxd1_view.cpp); these hand it the engine's fields.
#include "control/store/cModSxd.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_store.h"

#include <cmath>

bool cModSxd::OriginTopLeft()
{
    const cKeloProp* prop = prgGlobals::EntryOf(prgGlobals::oKeloProp, klIndex());
    return prop && prop->OriginTopLeft() != 0;
}

void cModSxd::SxdLngPoint(float& xp, float& yp, int32_t& xx, int32_t& yy)
{
    cModSxd1::NearSxdLngPoint(xp, yp, xx, yy, Minx, Miny, minscrx, minscry, horind, synt, OriginTopLeft());
}

void cModSxd::SxdIntPoint(float& xp, float& yp, int16_t& xx, int16_t& yy)
{
    cModSxd1::NearSxdIntPoint(xp, yp, xx, yy, Minx, Miny, minscrx, minscry, horind, synt, OriginTopLeft());
}

void cModSxd::SxdMouseXY(int16_t& xm, int16_t& ym, float& x, float& y, float& vav)
{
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
    cModSxd1::NearDrawUnitsY(ym, y, scrwy, ZoomDy);
    return y;
}

void cModSxd::ResetScreen()
{
    prgSxd4::GetScreenMetrics(tx1, ty1, tx2, ty2, xminv, yminv, xmaxv, ymaxv, klIndex());
    if (horind == 0)
        horind = 1;
    // Halves go to the even neighbour, as the runtime rounded.
    const double w = std::nearbyint(static_cast<double>(xmaxv - xminv) / horind);
    scrwx = std::fabs(w) < 2147483647.0 ? static_cast<int32_t>(w) : 0;
    scrwy = ymaxv - yminv;
    minscrx = xminv;
    minscry = OriginTopLeft() ? yminv : yminv + scrwy;
}

void cModSxd::ZoomRange(float& x1, float& y1, float& x2, float& y2)
{
    cKeloDim* dim = prgGlobals::EntryOf(prgGlobals::oKeloDim, klIndex());
    if (x1 != x2 && y1 != y2) {
        cModSxd1::MakeZoomRange(x1, y1, x2, y2, scrwx, scrwy, synt, wdmaxx, wdmaxy, Minx, Miny, Maxx, Maxy, ZoomDx,
                                ZoomDy, dim && dim->fNotNormalizeZoom);
        if (dim)
            dim->KeloSynt = synt;
    }
    if (cModSxd2* sxd2 = prgGlobals::EntryOf(prgGlobals::oModSxd2, klIndex())) {
        sxd2->PassMinScrView(xminv, xmaxv, yminv, ymaxv, Minx, Miny, Maxx, Maxy);
        sxd2->fNewZoom = true;
    }
    Xhorind = horind * synt;
}

void cModSxd::GetZoomBounds(float& xMinZoom, float& xMaxZoom, float& yMinZoom, float& yMaxZoom)
{
    xMinZoom = zx1;
    xMaxZoom = zx2;
    yMinZoom = zy1;
    yMaxZoom = zy2;
}

void cModSxd::SetZoomBounds(float xMinZoom, float xMaxZoom, float yMinZoom, float yMaxZoom, int16_t printZm)
{
    if (xMinZoom == xMaxZoom || yMinZoom == yMaxZoom)
        return;
    ResetScreen();
    zx1 = xMinZoom;
    zy1 = yMinZoom;
    zx2 = xMaxZoom;
    zy2 = yMaxZoom;
    cKeloDim* dim = prgGlobals::EntryOf(prgGlobals::oKeloDim, klIndex());
    if (dim)
        dim->fZmAllChange = true;
    ZoomRange(zx1, zy1, zx2, zy2);
    if (!(dim && dim->fNotAddInStack))
        AddToZoomStack(zx1, zy1, zx2, zy2);
    fPrintZm = printZm;
}

void cModSxd::AddToZoomStack(float mzx1, float mzy1, float mzx2, float mzy2)
{
    // A full stack overwrites its top row; older rows are never shifted.
    ZoomStackIdx = static_cast<int16_t>(ZoomStackIdx + 1 > ZoomStackMax ? ZoomStackMax : ZoomStackIdx + 1);
    if (ZoomStack.size() < static_cast<size_t>(ZoomStackMax) + 1)
        ZoomStack.resize(static_cast<size_t>(ZoomStackMax) + 1);
    ZoomStack[static_cast<size_t>(ZoomStackIdx)] = {0, mzx1, mzy1, mzx2, mzy2};
    if (cKeloDim* dim = prgGlobals::EntryOf(prgGlobals::oKeloDim, klIndex()))
        dim->fZmAllChange = true;
}
