// The line routine and the circle routine of the engine: segments and
// circles in drawing units clipped to the shown window, mapped to pixels,
// offered to the object snap, captured for the output mode and drawn
// through the raster primitives; the pick test of a segment; the small
// members the painters share.
#include "control/store/cModSxd2.h"

#include "control/common/KeloEngine.h"
#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/render/PrgRest_render.h"
#include "control/store/PrgRest_store.h"
#include "control/store/prgSxd4_store.h"
#include "control/view/cModSxd3.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

[[noreturn]] [[gnu::noinline]] void Overflow()
{
    throw rt::Error(6);
}

// Pixel arithmetic is 32-bit with overflow checking: a result beyond the
// Long range raises error 6 to the caller.
inline int32_t CheckedLong(double v)
{
    if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())) [[unlikely]]
        Overflow();
    return static_cast<int32_t>(v);
}

// Halves go to the even neighbour, as the runtime rounded. Adding and
// taking away 1.5 x 2^52 rounds in the processor's default mode (to
// nearest, halves to even) without a library call; a value too large for
// it is far outside the Long range and fails the check.
inline double RoundHalfEven(double v)
{
    constexpr double shift = 6755399441055744.0;
    return (v + shift) - shift;
}

inline int32_t RoundLong(double v)
{
    return CheckedLong(RoundHalfEven(v));
}

// A sum of two Longs with the same check; in integers, where it is exact as
// it was in double, without the conversions there and back.
inline int32_t CheckedSum(int64_t v)
{
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) [[unlikely]]
        Overflow();
    return static_cast<int32_t>(v);
}

struct Mapping {
    float minx, miny, Xhorind, synt;
    int32_t minscrx, minscry;
    bool topLeft;
    int32_t X(float x) const
    {
        return CheckedSum(int64_t{RoundLong(static_cast<double>(x - minx) * Xhorind)} + minscrx);
    }
    int32_t Y(float y) const
    {
        const double d = static_cast<double>(y - miny) * synt;
        return topLeft ? RoundLong(d + minscry) : CheckedSum(int64_t{minscry} - RoundLong(d));
    }
};

bool TopLeft(const cKeloProp* prop)
{
    return prop && prop->OriginTopLeft() != 0;
}

// The snap store of the instance when automatic object snap is on and the
// crosshair is off.
cAutoOSnap* SnapTarget(cKeloProp* prop, const KeloParts& parts)
{
    if (!prop || prop->AutoOSnap() == 0 || !prop->oAutoOSnap)
        return nullptr;
    const cKeloDim* dim = parts.KeloDim;
    if (dim && dim->CrossHairOn)
        return nullptr;
    return prop->oAutoOSnap.get();
}

} // namespace

void cModSxd2::NearSxdLine(float& sx1, float& sy1, float& sx2, float& sy2, int16_t& atr, float& minx, float& miny,
                           float& maxx, float& maxy, int32_t& xminv, int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv,
                           int32_t& minscrx, int32_t& minscry, float& Xhorind, float& synt, int32_t& scrwy,
                           float& pointW, int16_t& where, int16_t& inwinsel, int16_t& SelClr, int16_t& SelPoi,
                           int16_t& DrawPax, int16_t& DrawStyle, int16_t& BakRnd, int32_t& iStack)
{
    // The point radius may change while the segment is drawn; it is put back on every exit.
    struct KeepRadius {
        float& r;
        float saved = r;
        ~KeepRadius() { r = saved; }
    } keepRadius{pointW};

    // The surface is found once for the width and the plain line's road.
    int32_t k = 0;
    KeloSurface* surface = nullptr;
    if (fNoWidth != 1) {
        k = klIndex();
        surface = &SurfaceOf(parts_);
    }
    const int16_t w = surface ? DrawFWidth(DrawPax, *surface) : int16_t(1);
    float cx1 = sx1, cy1 = sy1, cx2 = sx2, cy2 = sy2;
    // Most segments of a redraw lie inside the window: nothing to clip.
    int16_t clip = 1;
    if (!(cx1 >= minx && cx1 <= maxx && cx2 >= minx && cx2 <= maxx && cy1 >= miny && cy1 <= maxy &&
          cy2 >= miny && cy2 <= maxy))
        PrgRest::ClipLine(minx, miny, maxx, maxy, cx1, cy1, cx2, cy2, clip);
    const bool visible = clip == 1;

    int32_t px1 = 0, py1 = 0, px2 = 0, py2 = 0;
    int16_t c = atr, fIsSel = 0;
    if (visible) {
        if (!surface)
            k = klIndex();
        cKeloProp* prop = parts_.KeloProp;
        const Mapping map{minx, miny, Xhorind, synt, minscrx, minscry, TopLeft(prop)};
        // Sides of a polyline share their ends: the previous segment's pixels serve again.
        bool have1 = false, have2 = false;
        if (!fNewZoom) {
            auto cached = [this](float x, float y, int32_t& px, int32_t& py) {
                for (const EndPoint& e : EndPointCache)
                    if (x == e.wx && y == e.wy) {
                        px = e.px;
                        py = e.py;
                        return true;
                    }
                return false;
            };
            have1 = cached(cx1, cy1, px1, py1);
            have2 = cached(cx2, cy2, px2, py2);
        }
        if (!have1) {
            px1 = map.X(cx1);
            py1 = map.Y(cy1);
        }
        if (!have2) {
            px2 = cx2 == cx1 ? px1 : map.X(cx2);
            py2 = cy2 == cy1 ? py1 : map.Y(cy2);
        }
        EndPointCache[0] = {cx1, px1, cy1, py1};
        EndPointCache[1] = {cx2, px2, cy2, py2};
        fNewZoom = false;

        if (iStack == 1)
            if (cAutoOSnap* snap = SnapTarget(prop, parts_)) {
                OsnapObject o;
                o.x1 = sx1;
                o.y1 = sy1;
                o.x2 = sx2;
                o.y2 = sy2;
                o.Minx = std::min(sx1, sx2);
                o.Miny = std::min(sy1, sy2);
                o.Maxx = std::max(sx1, sx2);
                o.Maxy = std::max(sy1, sy2);
                o.ObjectType = sx1 == sx2 && sy1 == sy2 ? Point_i : Line_i;
                snap->SetOSnapObject(o);
            }

        if (atr == SelPoi) {
            c = SelClr;
            fIsSel = -1;
        }
        if (DrawStyle == 0 && w == 1 && where == 0) {
            cModSxd3& raster = NeedPart(parts_.ModSxd3);
            raster.KeloLine(surface ? *surface : SurfaceOf(parts_), prop, k, px1, py1, px2, py2, c, fIsSel);
            return;
        }
        if (LtypeCount == 0)
            Draw().GetLtype();
    }

    switch (where) {
    case 1:
        if (visible)
            Draw().PushPlotLine(sx1, sy1, sx2, sy2, w, DrawStyle, c);
        break;
    case 2:
        // The capture of a drag's preview list draws nothing: the list is
        // drawn, moved, at every later step of the drag.
        Draw().PushPreviewLine(sx1, sy1, sx2, sy2);
        return;
    case 3: PushFastLines(sx1, sy1, sx2, sy2, atr, w, DrawStyle); break;
    default: break;
    }
    if (!visible)
        return;

    SxdLineCall call{*this,   sx1,     sy1,     sx2,     sy2,    px1,     py1,      px2,    py2,       w,
                     c,       fIsSel,  atr,     minx,    miny,   maxx,    maxy,     xminv,  yminv,     xmaxv,
                     ymaxv,   minscrx, minscry, Xhorind, synt,   scrwy,   pointW,   where,  inwinsel,  SelClr,
                     SelPoi,  DrawPax, DrawStyle, BakRnd, iStack};
    if (sx1 == sx2 && sy1 == sy2) {
        Draw().PointLine(call);
    } else if (DrawStyle < 1 || LtypeCount < 1 || fIsSel != 0) {
        NearShowLine(w, fIsSel, px1, py1, px2, py2, c, xminv, yminv, xmaxv, ymaxv);
    } else {
        if (DrawStyle > LtypeCount)
            DrawStyle = 1;
        Draw().DashLine(call);
    }
}

void SxdLineCall::Piece(float x1, float y1, float x2, float y2)
{
    const int16_t style = DrawStyle, mode = where;
    struct Restore {
        int16_t &style, &mode;
        int16_t savedStyle, savedMode;
        ~Restore()
        {
            style = savedStyle;
            mode = savedMode;
        }
    } restore{DrawStyle, where, style, mode};
    DrawStyle = 0;
    where = 0;
    int32_t depth = iStack + 1;
    sxd2.NearSxdLine(x1, y1, x2, y2, atr, minx, miny, maxx, maxy, xminv, yminv, xmaxv, ymaxv, minscrx, minscry,
                     Xhorind, synt, scrwy, pointW, where, inwinsel, SelClr, SelPoi, DrawPax, DrawStyle, BakRnd,
                     depth);
}

void cModSxd2::NearShowLine(int16_t Paxos, int16_t fIsSel, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            int16_t Lxrv, int32_t /*xminv*/, int32_t /*yminv*/, int32_t /*xmaxv*/,
                            int32_t /*ymaxv*/)
{
    KeloSurface& surface = SurfaceOf(parts_);
    cModSxd3& raster = NeedPart(parts_.ModSxd3);
    const int32_t width = surface.pWidth();
    struct KeepWidth {
        KeloSurface& s;
        int32_t w;
        ~KeepWidth()
        {
            if (s.pWidth() != w)
                s.pWidth(w);
        }
    } keep{surface, width};
    if (width != 1)
        surface.pWidth(1);
    if (Paxos == 1 || fNoWidth == 1)
        raster.KeloLine(x1, y1, x2, y2, Lxrv, fIsSel);
    else
        raster.KeloWidthLine(x1, y1, x2, y2, Lxrv, Paxos, fIsSel);
}

int16_t cModSxd2::DrawFWidth(int16_t myW)
{
    if (fNoWidth == 1)
        return 1;
    return DrawFWidth(myW, SurfaceOf(parts_));
}

int16_t cModSxd2::DrawFWidth(int16_t myW, KeloSurface& surface)
{
    const float res = surface.PixelResolution();
    int32_t w = myW;
    if (res != 0)
        w = RoundLong(static_cast<double>(myW) * res);
    return static_cast<int16_t>(std::clamp<int32_t>(w, 1, 32767));
}

void cModSxd2::NearSxdCircle(float& sx1, float& sy1, float& r, int16_t& atr, float& minx, float& miny, float& maxx,
                             float& maxy, int32_t& /*xminv*/, int32_t& /*yminv*/, int32_t& /*xmaxv*/,
                             int32_t& /*ymaxv*/, int32_t& minscrx, int32_t& minscry, float& Xhorind, float& synt,
                             int32_t& /*scrwy*/, float& /*pointW*/, int16_t& /*where*/, int16_t& /*inwinsel*/,
                             int16_t& SelClr, int16_t& SelPoi, int16_t& DrawPax, int16_t& /*DrawStyle*/,
                             int16_t& /*BakRnd*/, int32_t& /*iStack*/)
{
    const float cx = sx1, cy = sy1;
    if (cx - r > maxx || cy - r > maxy || cx + r < minx || cy + r < miny)
        return;
    // A window wholly inside the circle shows none of its outline.
    const int32_t k = klIndex();
    if (PrgRest::PointWithinRadius(minx, miny, cx, cy, r, k) && PrgRest::PointWithinRadius(maxx, maxy, cx, cy, r, k) &&
        PrgRest::PointWithinRadius(minx, maxy, cx, cy, r, k) && PrgRest::PointWithinRadius(maxx, miny, cx, cy, r, k))
        return;
    const int16_t w = DrawFWidth(DrawPax);
    cKeloProp* prop = parts_.KeloProp;
    const Mapping map{minx, miny, Xhorind, synt, minscrx, minscry, TopLeft(prop)};
    const int32_t px = map.X(cx), py = map.Y(cy);
    int32_t rp = prgSxd4::DistToPixelsX(r, k);
    int16_t c = atr, fIsSel = 0;
    if (atr == SelPoi) {
        c = SelClr;
        fIsSel = -1;
    }
    if (cAutoOSnap* snap = SnapTarget(prop, parts_)) {
        OsnapObject o;
        o.x1 = cx;
        o.y1 = cy;
        o.aR = o.bR = r;
        o.Minx = cx - r;
        o.Miny = cy - r;
        o.Maxx = cx + r;
        o.Maxy = cy + r;
        o.ObjectType = Ellipse_i;
        snap->SetOSnapObject(o);
    }
    cModSxd3& raster = NeedPart(parts_.ModSxd3);
    raster.KeloNoFilledCircle(px, py, rp, c, fIsSel);
    // Wide outlines are rings around the radius: +1, -1, +2, -2, ... (a
    // ring beyond the Long range, of a circle seen from very close by, is
    // not drawn)
    for (int32_t f = 2; f <= w; ++f) {
        const int64_t ring = int64_t{rp} + (f % 2 == 0 ? f - 1 : -(f - 1));
        if (ring <= 0 || ring > std::numeric_limits<int32_t>::max())
            break;
        rp = static_cast<int32_t>(ring);
        raster.KeloNoFilledCircle(px, py, rp, c, fIsSel);
    }
}

bool cModSxd2::FastNearsxdselectline(float sx1, float sy1, float sx2, float sy2, int16_t /*atr*/, float& selx1m,
                                     float& sely1m, float& selx2m, float& sely2m, float& selxc, float& selyc,
                                     int16_t& mselect, float& icx1, float& icy1, float& icx2, float& icy2,
                                     int16_t intersecon, int16_t selecton, int16_t inwinsel)
{
    const float bx1 = std::min(selx1m, selx2m), bx2 = std::max(selx1m, selx2m);
    const float by1 = std::min(sely1m, sely2m), by2 = std::max(sely1m, sely2m);
    if (inwinsel != 0) {
        auto inside = [&](float x, float y) { return x >= bx1 && x <= bx2 && y >= by1 && y <= by2; };
        if (!inside(sx1, sy1) || !inside(sx2, sy2))
            return false;
    } else {
        float x1 = sx1, y1 = sy1, x2 = sx2, y2 = sy2;
        int16_t result = 0;
        PrgRest::ClipLine(bx1, by1, bx2, by2, x1, y1, x2, y2, result);
        if (result != 1)
            return false;
    }
    if (intersecon != 0) {
        icx1 = sx1;
        icy1 = sy1;
        icx2 = sx2;
        icy2 = sy2;
    } else if (selecton < 3) {
        // The foot of the perpendicular from the box centre on the
        // segment's line: near an end it may lie past the segment, and the
        // commands that read the pick point take it so.
        const double mx = (static_cast<double>(bx1) + bx2) / 2, my = (static_cast<double>(by1) + by2) / 2;
        const double dx = static_cast<double>(sx2) - sx1, dy = static_cast<double>(sy2) - sy1;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? ((mx - sx1) * dx + (my - sy1) * dy) / len2 : 0.0;
        selxc = static_cast<float>(sx1 + t * dx);
        selyc = static_cast<float>(sy1 + t * dy);
        if (selecton == 1) {
            selx1m = sx1;
            sely1m = sy1;
            selx2m = sx2;
            sely2m = sy2;
        }
    }
    mselect = 0;
    return true;
}

void cModSxd2::CheckRangePoints(int16_t& x1m, int16_t& y1m, int16_t& x2m, int16_t& y2m, int32_t& xminv,
                                int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv)
{
    for (auto [x, y] : {std::pair<int16_t*, int16_t*>{&x1m, &y1m}, {&x2m, &y2m}}) {
        int32_t px = *x, py = *y;
        LibMath::ClampPtL(px, py, xminv, yminv, xmaxv, ymaxv);
        *x = static_cast<int16_t>(px);
        *y = static_cast<int16_t>(py);
    }
}

namespace {

bool FitsEither(int64_t length, float pr1, float pr2)
{
    return !(static_cast<double>(length) > pr1 && static_cast<double>(length) > pr2);
}

} // namespace

void cModSxd2::addInAddStr(cAddString& sObjStr, std::string_view ff, float pr1, float pr2, int16_t& okadd)
{
    okadd = 0;
    if (!FitsEither(static_cast<int64_t>(sObjStr.Length()) + static_cast<int64_t>(ff.size()), pr1, pr2))
        return;
    sObjStr.AddString(ff);
    okadd = 1;
}

void cModSxd2::SetCurLCW(int16_t layer, int16_t /*colour*/, int16_t /*width*/)
{
    CurLCW = "Layer" + LibMath::IntText(layer);
    if (CurLCW.size() < 8)
        CurLCW.append(8 - CurLCW.size(), ' ');
}
