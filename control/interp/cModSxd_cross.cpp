// The crosshair and what moves with it: the lines through the pointer, the
// pick box, the zoom cursor, the point circle and the rubber band of the
// running input (line, shape, wall, arc, moved selection, vertex path).
// Everything is drawn in the not-xor pen, so the same call a second time
// erases what the first drew; the callers keep the values a figure was
// drawn with for that.
#include "control/store/cModSxd.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/interp/MainViewBack.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_polygons.h"
#include "control/view/cModSxd3.h"

#include <cmath>

namespace {

// The calls kept of the crosshair: the latest ones only.
constexpr size_t kCrossCallsKept = 1000;
constexpr float CrossNearZeroWall = 0.0001f;

bool CrossInView(const cModSxd& s, int32_t x, int32_t y)
{
    return x >= s.xminv && x <= s.xmaxv && y >= s.yminv && y <= s.ymaxv;
}

// A pixel as the view's 16-bit conversions take it.
int16_t CrossPixel(int32_t v)
{
    return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

// The pen of the crosshair's figures back to the copy pen whatever way the
// drawing ends.
struct CrossPenGuard {
    cModKelo& kelo;
    explicit CrossPenGuard(cModKelo& k) : kelo(k) { kelo.OverwriteDrawMode(1); }
    ~CrossPenGuard()
    {
        try {
            kelo.OverwriteDrawMode(0);
        } catch (...) {
        }
    }
    CrossPenGuard(const CrossPenGuard&) = delete;
    CrossPenGuard& operator=(const CrossPenGuard&) = delete;
};

// The vertex-path preview while vertices are being chosen: the path the
// commands draw for a point selection, otherwise the first and the last
// chosen vertex with the pointer, drawn twice so that the second call takes
// away what the first drew.
void CrossVertexPath(cModSxd& s, cModKelo& kelo, const cKeloDim& dim, float wx, float wy)
{
    KeloActionState& a = s.ActionState;
    if (a.SelectV != 1)
        return;
    a.checkclick = 1;
    if (dim.SelectPoints) {
        // The rubber band makes the pointer orthogonal and snapped for
        // itself only: the crosshair stays where the pointer is.
        float px = wx, py = wy;
        kelo.ShowPathVerices(s.VertexSel, s.VertRec, px, py, s.Stclr, s.OrthoOn, s.SnapOn, s.ActionState.GridMdx,
                             s.ActionState.GridMdy);
        return;
    }
    const size_t rec = s.VertRec > 0 ? static_cast<size_t>(s.VertRec) : 8;
    if (s.VertexSel.size() < 2 * rec)
        return;
    const LibMath::Settings& conv = s.Parts().Conversion();
    const std::string path = s.VertexSel.substr(0, rec) + s.VertexSel.substr(s.VertexSel.size() - rec) +
                             LibMath::SingleToBin4(conv, wx) + LibMath::SingleToBin4(conv, wy);
    kelo.ShowVertices(path, s.VertRec, s.Stclr, 0);
    kelo.ShowVertices(path, s.VertRec, s.Stclr, 0);
}

// The angle and scale factors a preview walk takes from the drag: kept
// apart, so that the command's own step starts from its own values.
struct CrossDragValues {
    cModSxd& s;
    const float theta = s.theta, scaleX = s.ScaleX, scaleY = s.ScaleY;
    ~CrossDragValues()
    {
        s.theta = theta;
        s.ScaleX = scaleX;
        s.ScaleY = scaleY;
    }
};

// The selected items drawn displaced from the first point to the pointer;
// the five pick values and the drag's angle and factors come back however
// the walk ends.
void CrossTransformPreview(cModSxd& s, cModSxd1& s1, cModSxd2& s2, float wx, float wy)
{
    KeloActionState& a = s.ActionState;
    const CrossDragValues drag{s};
    int16_t oldmselect = 0, oldselecton = 0, oldonlyselect = 0;
    float oldx1dist = 0, oldy1dist = 0;
    s1.NearStauros2(a.checkclick, s.mselect, s.selecton, s.onlyselect, s.x1dist, s.y1dist, s.transtart, oldmselect,
                    oldselecton, oldonlyselect, oldx1dist, oldy1dist);
    struct Back {
        cModSxd& s;
        int16_t m, sel, only;
        float dx, dy;
        ~Back() { cModKelo::NearStauros4(s.mselect, s.selecton, s.onlyselect, s.x1dist, s.y1dist, m, sel, only, dx, dy); }
    } back{s, oldmselect, oldselecton, oldonlyselect, oldx1dist, oldy1dist};
    cModSxd1::NearStauros3(s.onlyselect, s.RotX, s.RotY, s.x1dist, s.y1dist, a.FirstX, a.FirstY, wx, wy);
    s.ShowObjects(0);
    if (s.StretchOn == 1) {
        float r = 0;
        int16_t atr = s.Stclr;
        s2.MakeShowPolygon(1, 0, a.SelWinX1 + s.x1dist, a.SelWinY1 + s.y1dist, a.SelWinX2 + s.x1dist,
                           a.SelWinY2 + s.y1dist, r, 0, atr, {}, std::string());
    }
}

// The rubber band of the running input at the pointer's world point.
void CrossRubberBand(cModSxd& s, float wx, float wy)
{
    const KeloParts& parts = s.Parts();
    KeloActionState& a = s.ActionState;
    cModSxd1& s1 = NeedPart(parts.ModSxd1);
    cModSxd2& s2 = NeedPart(parts.ModSxd2);
    cModKelo& kelo = NeedPart(parts.Instance).Commands();
    const cKeloDim& dim = NeedPart(parts.KeloDim);
    if (s.lineon == 0) {
        CrossVertexPath(s, kelo, dim, wx, wy);
        return;
    }
    if (s.BreakOn == 0 && s.firstsec == 1 && a.points3On == 0) {
        cModSxd1::OrthoSecondPoint(s.OrthoOn, a.ArcOn, a.FirstX, a.FirstY, wx, wy);
        switch (a.ArcOn) {
        case 1: {
            float cx = 0, cy = 0, aR = 0, bR = 0, e1 = 0, e2 = 0, e3 = 0, e4 = 0;
            cModSxd1::MakeEllipse(a.CentRadOn, a.FirstX, a.FirstY, wx, wy, cx, cy, aR, bR, e1, e2, e3, e4);
            if (aR != 0 && bR != 0) {
                int16_t atr = s.Stclr, pax = s.DrawPax, style = s.DrawStyle;
                s2.ShowUnTransfEllipse(cx, cy, aR, bR, e1, e2, e3, e4, atr, pax, style, 0, {});
            }
            break;
        }
        case 2: {
            float r = 0;
            int16_t atr = s.Stclr;
            s2.MakeShowPolygon(0, 0, a.FirstX, a.FirstY, wx, wy, r, a.nber, atr, {}, std::string());
            break;
        }
        case 3:
            s2.ShowRectWithCross(a.FirstX, a.FirstY, wx, wy, s.Stclr);
            break;
        default:
            if (a.FirstX != wx || a.FirstY != wy)
                s.SxdLine(a.FirstX, a.FirstY, wx, wy, s.Stclr);
            break;
        }
        if (a.ArcOn >= 1 && a.ArcOn <= 3)
            a.checkclick = 1;
        if (!dim.SelectPoints && s.lineon == 2 && s.mirroron == 0 && s.MultiOn == 0 && s.OffsetOn == 0)
            CrossTransformPreview(s, s1, s2, wx, wy);
        return;
    }
    if (s.BreakOn == 0 && a.points3On == 1) {
        if (s.firstsec == 1) {
            cModSxd1::OrthoSecondPoint(s.OrthoOn, a.ArcOn, a.FirstX, a.FirstY, wx, wy);
            if (a.FirstX != wx || a.FirstY != wy)
                s.SxdLine(a.FirstX, a.FirstY, wx, wy, s.Stclr);
        } else if (s.firstsec == 2) {
            a.checkclick = 1;
            if (a.ArcOn != 1)
                return;
            if (a.WallKind == 1 || a.WallKind == 2) {
                const float width = a.WallKind == 1 ? a.kWallWidth
                                                    : prgSxd4::PointLineDistance(a.FirstX, a.FirstY, a.Secndx,
                                                                                 a.Secndy, wx, wy, parts.klIndex);
                if (std::fabs(width) < CrossNearZeroWall)
                    s.SxdLine(a.FirstX, a.FirstY, a.Secndx, a.Secndy, s.Stclr);
                else
                    kelo.ShowWall(0, width, a.FirstX, a.FirstY, a.Secndx, a.Secndy, wx, wy, s.Stclr, {});
            } else {
                float arcPoints = std::floor(a.ArcPoints / 2);
                s1.ShowArc3Points(a.TojoOn, a.polyLnOn, a.FirstX, a.FirstY, a.Secndx, a.Secndy, wx, wy, s.Stclr, 1, 0,
                                  arcPoints, a.ArcCenter, {});
            }
        }
        return;
    }
    CrossVertexPath(s, kelo, dim, wx, wy);
}

} // namespace

void cModSxd::CrossHair(int32_t oldxm, int32_t oldym, int16_t oldstauros, int16_t oldselecton)
{
    if (CrossHairCalls.size() >= kCrossCallsKept)
        CrossHairCalls.erase(CrossHairCalls.begin());
    CrossHairCalls.push_back({oldxm, oldym, oldstauros, oldselecton});
    // A control being taken down has no raster to draw on any more.
    if (!parts_.KeloProp || !parts_.ModSxd3 || !parts_.Instance || !parts_.KeloDim || !parts_.Engine)
        return;
    if (parts_.KeloProp->CrossHairOff() != 0)
        return;
    KeloActionState& a = ActionState;
    NeedPart(parts_.ModSxd3)
        .ExtraCrossHair(CrossPixel(oldxm), CrossPixel(oldym), oldstauros, oldselecton, xminv, yminv, xmaxv, ymaxv,
                        a.Click);
    if (a.ZoomBoxOn != 0 && a.ZoomBoxDrawn != 0 && a.zoomon == 0) {
        if (!CrossInView(*this, oldxm, oldym) || oldstauros != 1)
            return;
        int16_t xm = CrossPixel(oldxm), ym = CrossPixel(oldym);
        float wx = 0, wy = 0, vav = 0;
        SxdMouseXY(xm, ym, wx, wy, vav);
        if (wx >= a.ZoomBoxX1 && wx <= a.ZoomBoxX2 && wy >= a.ZoomBoxY1 && wy <= a.ZoomBoxY2) {
            NeedPart(parts_.KeloDim).SelectIsVisible = false;
            StaurosWindowMouse(oldxm, oldym, oldstauros, oldselecton);
            return;
        }
    }
    StaurosMouse(oldxm, oldym, oldstauros, oldselecton);
}

void cModSxd::StaurosWindowMouse(int32_t xms, int32_t yms, int16_t staur, int16_t selec)
{
    KeloActionState& a = ActionState;
    if (a.ZoomBoxOn == 0 || a.ZoomBoxDrawn == 0)
        return;
    int16_t xm = CrossPixel(xms), ym = CrossPixel(yms);
    float wx = 0, wy = 0, vav = 0;
    SxdMouseXY(xm, ym, wx, wy, vav);
    if (vav == 0)
        return; // outside the view
    cModKelo& kelo = NeedPart(parts_.Instance).Commands();
    // The main view comes back however the drawing ends.
    MainViewBack back{*this, kelo};
    kelo.CalcSxdScreen(tx1, ty1, tx2, ty2, horind, xminv, yminv, xmaxv, ymaxv, scrwx, scrwy, minscrx, minscry);
    float x1 = a.ZoomBoxX1, y1 = a.ZoomBoxY1, x2 = a.ZoomBoxX2, y2 = a.ZoomBoxY2;
    ZoomRange(x1, y1, x2, y2);
    int16_t px = 0, py = 0;
    SxdIntPoint(wx, wy, px, py);
    StaurosMouse(px, py, staur, selec);
}

void cModSxd::StaurosMouse(int32_t xms, int32_t yms, int16_t staur, int16_t selec)
{
    KeloActionState& a = ActionState;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    if (a.mclk == 1 || dim.NoCursorOn || !CrossInView(*this, xms, yms) || staur != 1)
        return;
    CrossPenGuard pen(NeedPart(parts_.Instance).Commands());
    if (selec != 0 && selec != 3 && a.zoomon == 0) {
        dim.SelectIsVisible = true;
        NeedPart(parts_.ModSxd2)
            .SelectStauros(xms, selectw, horind, yms, xminv, yminv, xmaxv, ymaxv, Stclr, mselect, selecton, selx1m,
                           sely1m, selx2m, sely2m);
    } else {
        dim.SelectIsVisible = false;
    }
    if (selec == 2 && a.zoomon == 0)
        return; // pick mode shows the pick box only
    if (!(selec == 0 && dim.SelectForHideOn() && lineon == 0 && !dim.SelectPoints))
        NeedPart(parts_.ModSxd1).NearStauros1(xms, yms, selectw, Stclr, xminv, yminv, xmaxv, ymaxv, a.zoomon, lineon);
    // The preview draws solid and, while a command waits for a point, thin;
    // the pen of new items comes back afterwards.
    struct PenOfNewItems {
        cModSxd& s;
        int16_t style, pax;
        ~PenOfNewItems()
        {
            s.DrawStyle = style;
            s.DrawPax = pax;
        }
    } keep{*this, DrawStyle, DrawPax};
    DrawStyle = 0;
    if (lineon > 1)
        DrawPax = 1;
    int16_t xm = CrossPixel(xms), ym = CrossPixel(yms);
    float wx = 0, wy = 0, vav = 0;
    SxdMouseXY(xm, ym, wx, wy, vav);
    CrossRubberBand(*this, wx, wy);
}

void cModSxd1::NearStauros1(int32_t xms, int32_t yms, int16_t selectw, int16_t Stclr, int32_t xminv, int32_t yminv,
                            int32_t xmaxv, int32_t ymaxv, int16_t zoomon, int16_t lineon)
{
    const cKeloProp& prop = NeedPart(parts_.KeloProp);
    if (prop.AutoRedraw() == 0)
        return;
    cModSxd3& s3 = NeedPart(parts_.ModSxd3);
    s3.KeloLine(xms, yminv, xms, ymaxv, Stclr, 0);
    s3.KeloLine(xminv, yms, xmaxv, yms, Stclr, 0);
    if (zoomon != 0) {
        XiZoom(selectw, CrossPixel(xms), CrossPixel(yms), Stclr, xminv, yminv, xmaxv, ymaxv);
    } else if (lineon != 0) {
        const int32_t r = prop.CrossCircleSize();
        s3.KeloEllipse(xms, yms, r, r, Stclr, 0);
    }
}

void cModSxd1::NearStauros2(int16_t& checkclick, int16_t& mselect, int16_t& selecton, int16_t& onlyselect,
                            float& x1dist, float& y1dist, int16_t transtart, int16_t& oldmselect,
                            int16_t& oldselecton, int16_t& oldonlyselect, float& oldx1dist, float& oldy1dist)
{
    oldmselect = mselect;
    oldselecton = selecton;
    oldonlyselect = onlyselect;
    oldx1dist = x1dist;
    oldy1dist = y1dist;
    checkclick = 1;
    selecton = 0;
    mselect = 0;
    onlyselect = 1;
    if (transtart == 1) {
        // At the transformation's start the selected items are drawn once
        // in the copy pen, under the not-xor previews that follow.
        x1dist = 0;
        y1dist = 0;
        cModKelo& kelo = NeedPart(parts_.Instance).Commands();
        kelo.OverwriteDrawMode(0);
        NeedPart(parts_.ModSxd).ShowObjects(0);
        kelo.OverwriteDrawMode(1);
    }
}

void cModSxd1::NearStauros3(int16_t& onlyselect, float& RotX, float& RotY, float& x1dist, float& y1dist, float FirstX,
                            float FirstY, float wx, float wy)
{
    onlyselect = 1;
    RotX = FirstX;
    RotY = FirstY;
    x1dist = wx - FirstX;
    y1dist = wy - FirstY;
}

void cModKelo::NearStauros4(int16_t& mselect, int16_t& selecton, int16_t& onlyselect, float& x1dist, float& y1dist,
                            int16_t oldmselect, int16_t oldselecton, int16_t oldonlyselect, float oldx1dist,
                            float oldy1dist)
{
    mselect = oldmselect;
    selecton = oldselecton;
    onlyselect = oldonlyselect;
    x1dist = oldx1dist;
    y1dist = oldy1dist;
}

void cModSxd2::SelectStauros(int32_t xms, int16_t selectw, float /*horind*/, int32_t yms, int32_t xminv,
                             int32_t yminv, int32_t xmaxv, int32_t ymaxv, int16_t Stclr, int16_t mselect,
                             int16_t selecton, float& selx1m, float& sely1m, float& selx2m, float& sely2m)
{
    int16_t x1 = CrossPixel(xms - selectw), y1 = CrossPixel(yms - selectw);
    int16_t x2 = CrossPixel(xms + selectw), y2 = CrossPixel(yms + selectw);
    CheckRangePoints(x1, y1, x2, y2, xminv, yminv, xmaxv, ymaxv);
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    if ((dim.OsnapOrIntersecOn() || NeedPart(parts_.KeloProp).SelectCursorHideOn() == 0) && !dim.PanOn &&
        !dim.ZoomDynamicOn)
        NeedPart(parts_.ModSxd3).graphlinebox(x1, y1, x2, y2, Stclr);
    dim.SelectIsVisible = true;
    if (mselect == 1 && selecton != 3) {
        cModSxd& s = NeedPart(parts_.ModSxd);
        float vav = 0;
        s.SxdMouseXY(x1, y1, selx1m, sely1m, vav);
        s.SxdMouseXY(x2, y2, selx2m, sely2m, vav);
        LibMath::OrderRectS(selx1m, sely1m, selx2m, sely2m);
    }
}

void cModSxd1::OrthoSecondPoint(int16_t OrthoOn, int16_t ArcOn, float FirstX, float FirstY, float& NewX, float& NewY)
{
    if (OrthoOn == 0 || ArcOn == 3)
        return;
    const float dx = std::fabs(NewX - FirstX), dy = std::fabs(NewY - FirstY);
    if (dx > dy)
        NewY = FirstY;
    else
        NewX = FirstX; // equal distances go vertical
}

bool cModSxd1::AutoOsnapApply(float& NewX, float& NewY)
{
    const cKeloProp& prop = NeedPart(parts_.KeloProp);
    const cAutoOSnap* snap = prop.oAutoOSnap.get();
    if (prop.AutoOSnap() == 0 || !snap || !snap->AutoOSnapVisible)
        return false;
    NewX = snap->AutoOsnapX;
    NewY = snap->AutoOsnapY;
    return true;
}
