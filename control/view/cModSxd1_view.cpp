// The view arithmetic of the engine: world to screen and back, distances,
// the zoom range and the scroll, pan and dynamic-zoom steps. The engine
// hands its fields by reference.
#include "control/store/cModSxd1.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/LibMath.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/view/cModSxd3.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Halves go to the even neighbour, as the runtime rounded; a value that
// does not fit a Long leaves the output as it was.
void StoreLong(double v, int32_t& out)
{
    const double r = std::nearbyint(v);
    if (r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())
        out = static_cast<int32_t>(r);
}

// The 16-bit range is kept symmetric: -32767, not -32768.
int16_t ClampInt(float v)
{
    if (v > 32767.0f)
        v = 32767.0f;
    else if (v < -32767.0f)
        v = -32767.0f;
    return static_cast<int16_t>(std::nearbyint(v));
}

void Order(float& a, float& b)
{
    if (a > b)
        std::swap(a, b);
}

} // namespace

void cModSxd1::NearSxdLngPoint(float& xp, float& yp, int32_t& xx, int32_t& yy, float& minx, float& miny,
                               int32_t& minscrx, int32_t& minscry, float& horind, float& synt, bool originTopLeft)
{
    const double x = ((static_cast<double>(xp) - minx) * synt) * horind + minscrx;
    const double dy = (static_cast<double>(yp) - miny) * synt;
    const double y = originTopLeft ? minscry + dy : minscry - dy;
    StoreLong(x, xx);
    StoreLong(y, yy);
}

void cModSxd1::NearSxdIntPoint(float& xp, float& yp, int16_t& xx, int16_t& yy, float& minx, float& miny,
                               int32_t& minscrx, int32_t& minscry, float& horind, float& synt, bool originTopLeft)
{
    // Single precision at every step, as the 16-bit path always computed.
    const float a = (xp - minx) * synt;
    const float x = a * horind + static_cast<float>(minscrx);
    const float b = (yp - miny) * synt;
    const float y = originTopLeft ? static_cast<float>(minscry) + b : static_cast<float>(minscry) - b;
    xx = ClampInt(x);
    yy = ClampInt(y);
}

void cModSxd1::Nearsxdmousexy(int16_t& xm, int16_t& ym, float& x, float& y, float& vav, int32_t& xminv,
                              int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv, int32_t& scrwx, int32_t& scrwy,
                              float& minx, float& miny, float& /*maxx*/, float& /*maxy*/, float& ZoomDx,
                              float& ZoomDy, float& horind, bool originTopLeft)
{
    if (xm < xminv || xm > xmaxv || ym < yminv || ym > ymaxv)
        return;
    if (horind == 0)
        horind = 1;
    vav += 1;
    // An empty view box gives the window's corner rather than a division by 0.
    x = scrwx ? static_cast<float>(((xm - xminv) / static_cast<double>(horind)) * ZoomDx / scrwx + minx) : minx;
    const int32_t d = originTopLeft ? ym - yminv : ymaxv - ym;
    y = scrwy ? static_cast<float>(miny + static_cast<double>(ZoomDy) * d / scrwy) : miny;
}

void cModSxd1::NearDrawUnitsX(int32_t& xm, float& x, float& horind, int32_t& scrwx, float& ZoomDx)
{
    if (horind == 0)
        horind = 1;
    if (scrwx == 0) {
        x = 0;
        return;
    }
    const double m = (std::fabs(static_cast<double>(xm)) / horind) * ZoomDx / scrwx;
    x = static_cast<float>(xm < 0 ? -m : m);
}

void cModSxd1::NearDrawUnitsY(int32_t& ym, float& y, int32_t& scrwy, float& ZoomDy)
{
    if (scrwy == 0) {
        y = 0;
        return;
    }
    const double m = std::fabs(static_cast<double>(ym)) * ZoomDy / scrwy;
    y = static_cast<float>(ym < 0 ? -m : m);
}

bool cModSxd1::MakeZoomRange(float& zx1, float& zy1, float& zx2, float& zy2, int32_t& scrwx, int32_t& scrwy,
                             float& synt, float& wdmaxx, float& wdmaxy, float& minx, float& miny, float& maxx,
                             float& maxy, float& ZoomDx, float& ZoomDy, bool fNotNormalizeZoom)
{
    if (zx1 == zx2 || zy1 == zy2)
        return false;
    Order(zx1, zx2);
    Order(zy1, zy2);
    const float sx = static_cast<float>(scrwx / static_cast<double>(zx2 - zx1));
    const float sy = static_cast<float>(scrwy / static_cast<double>(zy2 - zy1));
    const float scale = sx < sy ? sx : sy;
    // A view box without width or height, or a request wider than a Single
    // holds, gives a scale of 0: the window cannot be stretched by it (the
    // division fails) and the shown window stays as it was.
    if (scale == 0) {
        synt = scale;
        return false;
    }
    // A scale or a stretched window beyond the Singles (a window of a few
    // units near 0 zoomed into, or one of a drawing near their limits
    // fitted to the view's shape) would leave a flat or infinite window
    // that every point and mouse position turns into no number: the shown
    // window and its scale stay as they were.
    const float dy = static_cast<float>(scrwy / static_cast<double>(scale));
    const float dx = static_cast<float>(scrwx / static_cast<double>(scale));
    if (!std::isfinite(scale) || !std::isfinite(zy1 + dy) || !std::isfinite(zx1 + dx) || zy1 + dy == zy1 ||
        zx1 + dx == zx1)
        return false;
    synt = scale;
    ZoomDy = dy;
    zy2 = zy1 + ZoomDy;
    if (!fNotNormalizeZoom && zy2 > wdmaxy)
        wdmaxy = zy2;
    ZoomDx = dx;
    zx2 = zx1 + ZoomDx;
    if (!fNotNormalizeZoom && zx2 > wdmaxx)
        wdmaxx = zx2;
    Order(zx1, zx2);
    Order(zy1, zy2);
    minx = zx1;
    miny = zy1;
    maxx = zx2;
    maxy = zy2;
    return true;
}

void cModSxd1::ZoomXYScroll(int32_t xminv, int32_t yminv, int16_t charw, int32_t charh, float& Xsclorll,
                            float& Ysclorll, float& Ysclorllp, float& Xsclorllp)
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, vav = 0;
    // The pixels are narrowed to Integers first, as the mouse conversion takes them.
    auto narrow = [](int64_t v) {
        return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
    };
    int16_t px = narrow(xminv), py = narrow(yminv);
    sxd.SxdMouseXY(px, py, x0, y0, vav);
    px = narrow(int64_t{xminv} + 2 * int64_t{charw});
    py = narrow(int64_t{yminv} + 2 * int64_t{charh});
    sxd.SxdMouseXY(px, py, x1, y1, vav);
    Xsclorll = x1 - x0;
    Ysclorll = y1 - y0;
    // A character cell of 0 pixels gives steps of 0 (the keys then leave
    // the window as it is) instead of a division by zero.
    if (!charw || !charh) {
        Xsclorll = Ysclorll = Ysclorllp = Xsclorllp = 0;
        return;
    }
    const int32_t w = sxd.HasLinks() ? sxd.Links().ScaleWidth() : 0;
    const int32_t h = sxd.HasLinks() ? sxd.Links().ScaleHeight() : 0;
    Ysclorllp = static_cast<float>((static_cast<double>(h) / charh) * Ysclorll / 2);
    Xsclorllp = static_cast<float>((static_cast<double>(w) / charw) * Xsclorll / 2);
}

void cModSxd1::NewZoomZxy(int16_t energty, float& Xsclorll, float& Ysclorll, float& Ysclorllp, float& Xsclorllp,
                          float& zx1, float& zx2, float& zy1, float& zy2, float& wdminx, float& wdmaxx, float& wdminy,
                          float& wdmaxy, int16_t& fSetFirstZoom)
{
    fSetFirstZoom = 0;
    const cKeloDim* dim = parts_.KeloDim;
    switch (energty) {
    case -72: zy1 -= Ysclorll; zy2 -= Ysclorll; break;
    case -80: zy1 += Ysclorll; zy2 += Ysclorll; break;
    case -75: zx1 -= Xsclorll; zx2 -= Xsclorll; break;
    case -77: zx1 += Xsclorll; zx2 += Xsclorll; break;
    case -73: {
        const float old = zy2;
        zy1 = old;
        zy2 = old - Ysclorllp;
        break;
    }
    case -81: {
        const float old = zy1;
        zy2 = old;
        zy1 = old + Ysclorllp;
        break;
    }
    case -115: {
        const float old = zx1;
        zx2 = old;
        zx1 = old - Xsclorllp;
        break;
    }
    case -116: {
        const float old = zx2;
        zx1 = old;
        zx2 = old + Xsclorllp;
        break;
    }
    case -117:
        if (!dim || !dim->PanOn)
            return;
        zx1 += dim->PanX;
        zx2 += dim->PanX;
        zy1 += dim->PanY;
        zy2 += dim->PanY;
        for (float v : {zx1, zx2}) {
            wdminx = std::min(wdminx, v);
            wdmaxx = std::max(wdmaxx, v);
        }
        for (float v : {zy1, zy2}) {
            wdminy = std::min(wdminy, v);
            wdmaxy = std::max(wdmaxy, v);
        }
        NeedPart(parts_.ModSxd).AddToZoomStack(zx1, zy1, zx2, zy2);
        break;
    case -118: {
        if (!dim || !dim->ZoomDynamicOn)
            return;
        const float d = dim->PanX > dim->PanY ? dim->PanX : dim->PanY;
        zx1 -= d;
        zx2 += d;
        zy1 -= d;
        zy2 += d;
        Order(zx1, zx2);
        Order(zy1, zy2);
        NeedPart(parts_.ModSxd).AddToZoomStack(zx1, zy1, zx2, zy2);
        break;
    }
    default:
        break;
    }
}

void cModSxd1::NearSxdwindowsize(float& wdmaxx, float& wdminx, float& wdmaxy, float& wdminy, float& wdmaxz,
                                 float& wdminz, float& dmaxx, float& dminx, float& dmaxy, float& dminy, float& dmaxz,
                                 float& dminz)
{
    const cKeloProp& prop = NeedPart(parts_.KeloProp);
    const float xMin = prop.xMin(), xMax = prop.xMax(), yMin = prop.yMin(), yMax = prop.yMax();
    dminz = dmaxz = wdminz = wdmaxz = 0;
    if (dminx == 0 && dmaxx == 0 && dminy == 0 && dmaxy == 0) {
        wdminx = dminx = xMin;
        wdmaxx = dmaxx = xMax;
        wdminy = dminy = yMin;
        wdmaxy = dmaxy = yMax;
        return;
    }
    if (dminx == dmaxx) {
        dminx = xMin;
        dmaxx = xMax;
    }
    if (dminy == dmaxy) {
        dminy = yMin;
        dmaxy = yMax;
    }
    const float dx = dmaxx - dminx, dy = dmaxy - dminy;
    wdminx = dminx - prop.DownLeftFactor() * dx;
    wdmaxx = dmaxx + prop.UpRightFactor() * dx;
    wdminy = dminy - prop.DownLeftFactor() * dy;
    wdmaxy = dmaxy + prop.UpRightFactor() * dy;
    // A very long and thin area is made less extreme.
    const float m = (wdmaxx - wdminx) - (xMax - xMin);
    const float l = (wdmaxy - wdminy) - (yMax - yMin);
    if (l != 0 && m / l > 100) {
        wdminy += m / 2;
        wdmaxy -= m / 2;
    }
    if (m != 0 && l / m > 100) {
        wdminx += l / 2;
        wdmaxx -= l / 2;
    }
}

void cModSxd1::CheckIfWandExt(int16_t energty, float& wdmaxx, float& wdminx, float& wdmaxy, float& wdminy,
                              float& /*wdmaxz*/, float& /*wdminz*/, float& dmaxx, float& dminx, float& dmaxy,
                              float& dminy, float& /*dmaxz*/, float& /*dminz*/)
{
    const bool areaIsExtents = wdminx == dminx && wdmaxx == dmaxx && wdminy == dminy && wdmaxy == dmaxy;
    const bool noExtents = dminx == 0 && dmaxx == 0 && dminy == 0 && dmaxy == 0;
    if (energty == 84 || energty == 201 || areaIsExtents || noExtents)
        NeedPart(parts_.ModSxd).FindSxdMaxMinXYZ();
}

void cModSxd1::SetNewblockrange(std::vector<float>& xyz1, float& dminx1, float& dminy1, float& dmaxx1,
                                float& dmaxy1, float e, int16_t& NewBlRange)
{
    NewBlRange = 2;
    if (dmaxx1 != e && dminx1 != -e && dmaxy1 != e && dminy1 != -e && xyz1.size() > 5) {
        xyz1[1] = dminx1;
        xyz1[2] = dminy1;
        xyz1[4] = dmaxx1;
        xyz1[5] = dmaxy1;
    }
}

void cModSxd1::XiZoom(int16_t /*selectw*/, int16_t xms, int16_t yms, int16_t stclr, int32_t xminv, int32_t yminv,
                      int32_t xmaxv, int32_t ymaxv)
{
    const int32_t c = NeedPart(parts_.KeloProp).CrossCircleSize();
    // The corners are 16-bit values: one beyond raises the overflow error.
    auto corner = [](int32_t v) {
        if (v < -32768 || v > 32767)
            throw rt::Error(6);
        return v;
    };
    const int32_t left = corner(xms - c), right = corner(xms + c), top = corner(yms - c), bottom = corner(yms + c);
    auto inView = [&](int32_t x, int32_t y) { return x >= xminv && x <= xmaxv && y >= yminv && y <= ymaxv; };
    cModSxd3& raster = NeedPart(parts_.ModSxd3);
    auto diagonal = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        if (!inView(x1, y1)) {
            x1 = xms;
            y1 = yms;
        }
        if (!inView(x2, y2)) {
            x2 = xms;
            y2 = yms;
        }
        raster.KeloLine(x1, y1, x2, y2, stclr, 0);
    };
    diagonal(left, top, right, bottom);
    diagonal(left, bottom, right, top);
}

void cModSxd1::EnimerosiXYZ(std::span<uint8_t> page, int16_t ena, int16_t tria, int16_t tesera, int16_t pente,
                            int16_t eji, int16_t epta, int16_t okto, int16_t ennea, const float* xyz1,
                            const float* xyzC, const float* xyzR, const float* xyzE1, const float* xyzE2,
                            const float* xyzE3, const float* xyzE4, const float* xyzE5, int16_t IsArc,
                            int16_t IsText)
{
    cModSxd2& sxd2 = NeedPart(parts_.ModSxd2);
    // Offsets are page positions held in 16-bit Integers: read as unsigned.
    auto at = [](int16_t offset) { return static_cast<uint16_t>(offset); };
    sxd2.putsxdXYZpoints2(page, at(ena), xyz1);
    if (IsArc != 1)
        return;
    sxd2.putsxdXYZpoints(page, at(tria), xyzC);
    sxd2.putsxdXYZpoints(page, at(tesera), xyzR);
    sxd2.putsxdXYZpoints(page, at(pente), xyzE1);
    sxd2.putsxdXYZpoints(page, at(eji), xyzE2);
    if (IsText != 1)
        return;
    sxd2.putsxdXYZpoints(page, at(epta), xyzE3);
    sxd2.putsxdXYZpoints(page, at(okto), xyzE4);
    sxd2.putsxdXYZpoints(page, at(ennea), xyzE5);
}
