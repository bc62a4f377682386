// The one saved copy of a view's parameters, which the zoom box window
// keeps the main view in while it shows its own, and the commands that may
// run inside that window.
#include "control/commands/cModKelo.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <array>

namespace {

// A pixel value as the copy keeps it: 16 bits, or the runtime's overflow.
int16_t ScreenParPixel(int32_t v)
{
    if (v < -32768 || v > 32767)
        throw rt::Error(6);
    return static_cast<int16_t>(v);
}

constexpr int32_t ScreenParVirtualSide = 32000;

// The actions that make sense inside the zoom box window: point input, the
// object snaps, zoom, the grid and ortho switches, and the shapes drawn
// with them. Sorted.
constexpr std::array<int16_t, 33> kScreenParZoomBoxActions = {
    1,  2,  5,  6,  7,  8,  9,  10,  11,  12,  42,  43,  44,  48,  49,  56, 58,
    59, 63, 64, 66, 72, 87, 88, 89, 103, 105, 106, 108, 111, 116, 131, 144};
static_assert(std::is_sorted(kScreenParZoomBoxActions.begin(), kScreenParZoomBoxActions.end()));

constexpr int16_t ScreenParZoomWindow_c = 112;
constexpr int16_t ScreenParZoom_c = 2;

} // namespace

void cModKelo::PushScreenPar(float& zx1, float& zy1, float& zx2, float& zy2, int32_t& scrwx, int32_t& scrwy,
                             float& synt, float& wdmaxx, float& wdmaxy, float& Minx, float& Miny, float& Maxx,
                             float& Maxy, float& ZoomDx, float& ZoomDy, int32_t& xminv, int32_t& yminv,
                             int32_t& xmaxv, int32_t& ymaxv, int32_t& minscrx, int32_t& minscry)
{
    // Every pixel value is checked before the copy changes.
    ScreenPar p;
    p.scrwx = ScreenParPixel(scrwx);
    p.scrwy = ScreenParPixel(scrwy);
    p.xminv = ScreenParPixel(xminv);
    p.yminv = ScreenParPixel(yminv);
    p.xmaxv = ScreenParPixel(xmaxv);
    p.ymaxv = ScreenParPixel(ymaxv);
    p.minscrx = ScreenParPixel(minscrx);
    p.minscry = ScreenParPixel(minscry);
    p.zx1 = zx1, p.zy1 = zy1, p.zx2 = zx2, p.zy2 = zy2;
    p.synt = synt;
    p.wdmaxx = wdmaxx, p.wdmaxy = wdmaxy;
    p.Minx = Minx, p.Miny = Miny, p.Maxx = Maxx, p.Maxy = Maxy;
    p.ZoomDx = ZoomDx, p.ZoomDy = ZoomDy;
    SavedScreenPar = p;
}

void cModKelo::PopScreenPar(float& zx1, float& zy1, float& zx2, float& zy2, int32_t& scrwx, int32_t& scrwy,
                            float& synt, float& wdmaxx, float& wdmaxy, float& Minx, float& Miny, float& Maxx,
                            float& Maxy, float& ZoomDx, float& ZoomDy, int32_t& xminv, int32_t& yminv, int32_t& xmaxv,
                            int32_t& ymaxv, int32_t& minscrx, int32_t& minscry)
{
    const ScreenPar& p = SavedScreenPar;
    zx1 = p.zx1, zy1 = p.zy1, zx2 = p.zx2, zy2 = p.zy2;
    scrwx = p.scrwx, scrwy = p.scrwy;
    synt = p.synt;
    wdmaxx = p.wdmaxx, wdmaxy = p.wdmaxy;
    Minx = p.Minx, Miny = p.Miny, Maxx = p.Maxx, Maxy = p.Maxy;
    ZoomDx = p.ZoomDx, ZoomDy = p.ZoomDy;
    xminv = p.xminv, yminv = p.yminv, xmaxv = p.xmaxv, ymaxv = p.ymaxv;
    minscrx = p.minscrx, minscry = p.minscry;
}

void cModKelo::SetMTFScreenPar(float& /*zx1*/, float& /*zy1*/, float& /*zx2*/, float& /*zy2*/, int32_t& scrwx,
                               int32_t& scrwy, float& /*synt*/, float& /*wdmaxx*/, float& /*wdmaxy*/, float& /*Minx*/,
                               float& /*Miny*/, float& /*Maxx*/, float& /*Maxy*/, float& /*ZoomDx*/,
                               float& /*ZoomDy*/, int32_t& xminv, int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv,
                               int32_t& minscrx, int32_t& minscry)
{
    scrwx = scrwy = ScreenParVirtualSide;
    minscrx = 0;
    minscry = ScreenParVirtualSide;
    xminv = yminv = 0;
    xmaxv = ymaxv = ScreenParVirtualSide;
}

void cModKelo::CheckZoomBoxKl(int16_t& energty, int16_t& okZb)
{
    if (energty == ScreenParZoomWindow_c)
        energty = ScreenParZoom_c;
    okZb = std::binary_search(kScreenParZoomBoxActions.begin(), kScreenParZoomBoxActions.end(), energty) ? 1 : 0;
}
