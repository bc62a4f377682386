// Boxes and regular polygons (and so circles), the sink of one outline side
// for both outline generators, and the rubber-band box of the box command.
#include "control/store/cModSxd2.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/instance/KeloInstance.h"
#include "control/store/PrgRest_store.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

// Turns two points, or a centre with a radius and a number of sides, into outline segments that
// are drawn, tested for selection or written as records, as ekind and atr direct. The polygon loop
// carries each end point over as the next start. Clipped, 3D and selection sides pass through
// PolygonDrawOrSelect, which reports back through atr. Both r and atr are references, so the
// caller sees the radius computed here and a final atr of -2.
void cModSxd2::MakeShowPolygon(int16_t BoxOn, int16_t ekind, float fx, float fy, float nX, float nY, float& r,
                               float nber, int16_t& atr, const Props& sProperties, const std::string& /*sKey*/)
{
    cModKelo& kelo = KeloInstance::Of(klIndex()).Commands();
    if (BoxOn != 0) {
        const float x1 = std::min(fx, nX), x2 = std::max(fx, nX), y1 = std::min(fy, nY), y2 = std::max(fy, nY);
        kelo.ShowSaveParallilogrammo(ekind, x1, y1, x1, y2, x2, y2, x2, y1, atr, sProperties);
        return;
    }
    // Uses r as passed in, before the drag distance below can replace it. EllpseArea takes the
    // area for 3 and the circumference for 4: r = 2 gives about 12.57 either way, r = 3 gives
    // 28.27 and 18.85.
    if (MakeVertOn == 3)
        EllpseArea = static_cast<float>(double(r) * r * 3.14159265358979);
    else if (MakeVertOn == 4)
        EllpseArea = static_cast<float>(double(r) * 6.28318530717958);
    if (nber < 2)
        return;
    if (ekind == 0 && ElClipOn == 0)
        r = static_cast<float>(std::hypot(double(nX) - fx, double(nY) - fy));
    if (r == 0)
        return;
    PainterCalls& p = Painter();
    // One circle of the circle routine where it can be (the surface is
    // asked last: a polygon written into a record needs none).
    if (atr >= 0 && MakeVertOn == 0 && DivEll == 0 && D3On == 0 && ElClipOn != 0 && !p.NoApiCircle()) {
        int16_t where = 0, SelClr = 0, SelPoi = 0, DrawPax = 0, DrawStyle = 0, BakRnd = 0;
        p.GetCurrentGraphClretc(where, SelClr, SelPoi, DrawPax, DrawStyle, BakRnd);
        if (where == 0 && DrawStyle == 0) {
            p.SxdCircle(fx, fy, r, atr);
            if (atr != BakRnd)
                return; // erasing goes on with the polygon in the background colour
        }
    }
    // With nber = 6 the step is 60 degrees and the sixth side ends at 360, closing the outline. A
    // fractional nber does not close: 2.5 gives steps of 144 and two sides, ending at 288.
    const float step = 360 / nber;
    const auto count = static_cast<int32_t>(rt::RoundHalfEven(nber));
    float a = 0, x0 = 0, y0 = 0;
    LibMath::PolarPoint(fx, fy, r, 0, x0, y0);
    cModSxd1& s1 = NeedPart(parts_.ModSxd1);
    for (int32_t i = 1; i <= count; ++i) {
        a += step;
        float x1 = 0, y1 = 0;
        LibMath::PolarPoint(fx, fy, r, a, x1, y1);
        if (ekind == 0) {
            if (MakeVertOn != 0)
                kelo.AddInVertexSel(MakeVertOn, NewVrt, VRec, x0, y0, x1, y1);
            if (DivEll == 1) {
                s1.NewDrawLine(0, x0, y0, 0, x0, y0, 0, sProperties, false);
                NeedPart(parts_.ModSxd).MainExplodeStr();
                p.SxdLine(x0, y0, x0, y0, atr);
            } else if (atr >= 0 && D3On == 0 && ElClipOn != 0) {
                p.SxdLine(x0, y0, x1, y1, atr);
            } else {
                // Copies, because the callee takes its ends by reference and x1, y1 must stay the
                // true vertex from which the next side starts.
                float ax = x0, ay = y0, bx = x1, by = y1;
                PolygonDrawOrSelect(ax, ay, bx, by, atr);
            }
            if (atr == -2)
                break;
        } else if (ekind == 1) {
            s1.WriteLinesPoints(x0, y0, 0, x1, y1, 0);
        }
        x0 = x1;
        y0 = y1;
    }
}

void cModSxd2::PolygonDrawOrSelect(float& xx1, float& yy1, float& xx2, float& yy2, int16_t& atr)
{
    PainterCalls& p = Painter();
    // Without clipping the side is drawn whatever atr holds, so neither selection nor 3D output is
    // reached.
    if (ElClipOn == 0) {
        p.SxdLine(xx1, yy1, xx2, yy2, atr);
        return;
    }
    int16_t result = 0;
    PrgRest::ClipLine(ElClipX1, ElClipY1, ElClipX2, ElClipY2, xx1, yy1, xx2, yy2, result);
    if (result == 2)
        return;
    if (atr >= 0) {
        p.SxdLine(xx1, yy1, xx2, yy2, atr);
        if (D3On == 1) {
            // The first visible side is sent with 1 and later ones with 2; sides dropped by the
            // clip do not advance it.
            PolyOn3D = PolyOn3D != 0 ? 2 : 1;
            p.Write3Dxyz(PolyOn3D, xx1, yy1, 0, xx2, yy2, 0, D3Z1, D3Z2, D3Plane, atr, CurPax, CurStyl);
        }
    } else if (atr == -1) {
        p.SxdSelectLine(xx1, yy1, xx2, yy2, atr);
        // The -2 travels back through the reference and ends the side loop in MakeShowPolygon.
        if (p.GiveSelect() == 0)
            atr = -2;
    }
}

// Dragging from (0, 0) to (10, 5) draws only the sides x = 0 and y = 0.
void cModSxd2::ShowRectWithCross(float fx, float fy, float nX, float nY, int16_t atr)
{
    const float x1 = std::min(fx, nX), x2 = std::max(fx, nX), y1 = std::min(fy, nY), y2 = std::max(fy, nY);
    PainterCalls& p = Painter();
    // The two sides through the cursor are the cross-hair's.
    if (x1 != nX)
        p.SxdLine(x1, y1, x1, y2, atr);
    if (y2 != nY)
        p.SxdLine(x1, y2, x2, y2, atr);
    if (x2 != nX)
        p.SxdLine(x2, y2, x2, y1, atr);
    if (y1 != nY)
        p.SxdLine(x2, y1, x1, y1, atr);
}
