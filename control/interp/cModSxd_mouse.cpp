// The mouse phase of a step: the rubber box of a drag, the end of a box
// drag (a selection box, the plot clip window or a zoom), the drag of zoom
// input, and a click that becomes a pick or an input point.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

namespace {

constexpr int16_t MouseZoomUndoKind = 16;

// A pixel position as the view's 16-bit conversion takes it.
int16_t MousePixel(int32_t v)
{
    return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

} // namespace

KeloActionSteps::MouseNext KeloActionInterpreter::MousePhase()
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    KeloActionState& a = sxd.ActionState;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    if (a.dragon == 1) {
        NearDragOn1();
    } else {
        if (a.dragoff == 1) {
            a.BoxEnergty = 0;
            const bool shown = a.oldx1m != -1 && a.oldy1m != -1 && a.oldx2m != -1 && a.oldy2m != -1;
            if (shown) {
                NeedPart(parts_.ModSxd2)
                    .MakeDragSxdBox(sxd.selectw, a.oldx1m, a.oldy1m, a.oldx2m, a.oldy2m, sxd.xminv, sxd.yminv,
                                    sxd.xmaxv, sxd.ymaxv, sxd.Stclr);
                if (a.zoomon != 0 && a.nowin == 1 && a.CancelOn == 0) {
                    BoxDragResult();
                    a.zoomon = 0;
                    a.delcmnd = 1;
                }
            }
            // The corners and the drag's end go also when no box was shown,
            // so that a finished drag is never taken twice.
            a.oldx1m = a.oldy1m = a.oldx2m = a.oldy2m = -1;
            a.dragoff = 0;
        }
        a.stauroson = 1;
    }

    if (a.zoomon != 0) {
        if (a.klikevent == 1) {
            if (a.dragon == 1)
                NeedPart(parts_.ModSxd2)
                    .DragEnd(a.dragon, a.dragoff, a.drgx1m, a.drgy1m, a.drgx2m, a.drgy2m, a.klikx, a.kliky,
                             sxd.selecton, sxd.selectoff, sxd.lineon, a.zoomon);
            else
                DragStart();
            a.klikevent = 0;
        } else {
            a.drgx2m = a.klikx;
            a.drgy2m = a.kliky;
        }
    } else if ((a.eventmouse == 4 || a.eventmouse == 5) && a.nowin == 1) {
        // The engine mouse is the click's position: the polling step keeps
        // it current in every step.
        cModKelo::NearKlik(a.eventmouse, a.klikx, a.kliky, dim.KlMouseX, dim.KlMouseY, sxd.selecton, sxd.selectoff,
                           sxd.lineon, a.lineoff);
        // The click is taken: a step that reads no mouse (a macro line, or
        // any step of a pan, whose polling step returns at once) would
        // otherwise make the same point or pick of it again.
        a.eventmouse = 0;
    }

    if (sxd.selectoff == 1)
        return MouseNext::Pick;
    if (a.lineoff != 1)
        return MouseNext::Nothing;
    if (sxd.lineon == 0 || a.klikx == -1 || a.kliky == -1) {
        a.lineoff = 0;
        return MouseNext::Nothing;
    }
    float vav = 0;
    int16_t xm = MousePixel(a.klikx), ym = MousePixel(a.kliky);
    sxd.SxdMouseXY(xm, ym, a.NewX, a.NewY, vav);
    // The polling step snapped the pointer, but only to a whole pixel: the
    // pixel's world point lies up to half a pixel off the grid, so the
    // point is snapped again under the same conditions as the pointer.
    if (sxd.SnapOn == 1 && sxd.selecton == 0 && a.zoomon == 0 && !(dim.SelectPoints && dim.SelectPointsFree)) {
        int16_t snapped = 0;
        NeedPart(parts_.ModSxd2).StrogSnap(sxd.SnapOn, a.GridMdx, a.GridMdy, a.NewX, a.NewY, snapped);
    }
    if (!(dim.SelectPoints && dim.SelectPointsFree) && sxd.firstsec == 1)
        OrthoSecondPoint(a.NewX, a.NewY);
    if (a.OsnapOn == 0)
        AutoOsnapApply(a.NewX, a.NewY);
    return MouseNext::Point;
}

void KeloActionInterpreter::BoxDragResult()
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    KeloActionState& a = sxd.ActionState;
    float vav = 0;
    float pzX1 = 0, pzY1 = 0, pzX2 = 0, pzY2 = 0;
    int16_t x1 = MousePixel(a.drgx1m), y1 = MousePixel(a.drgy1m);
    int16_t x2 = MousePixel(a.drgx2m), y2 = MousePixel(a.drgy2m);
    sxd.SxdMouseXY(x1, y1, pzX1, pzY1, vav);
    sxd.SxdMouseXY(x2, y2, pzX2, pzY2, vav);
    if (vav != 2)
        return; // a corner outside the view: no result
    LibMath::OrderRectS(pzX1, pzY1, pzX2, pzY2);
    if (sxd.selecton == 3) {
        sxd.selx1m = pzX1;
        sxd.sely1m = pzY1;
        sxd.selx2m = pzX2;
        sxd.sely2m = pzY2;
        sxd.selectoff = 1;
    } else if (a.PlotPending == 1) {
        a.lPlot = 1;
        NeedPart(parts_.Instance).Commands().SetPlotClip(a.lPlot, pzX1, pzY1, pzX2, pzY2);
        sxd.drawchange = 1;
    } else if (LibMath::NearZero4(pzX2 - pzX1) != 0 || LibMath::NearZero4(pzY2 - pzY1) != 0) {
        NeedPart(parts_.Instance).Commands().NoZoomMsg();
    } else {
        ZoomUndoPush();
        sxd.zx1 = pzX1;
        sxd.zy1 = pzY1;
        sxd.zx2 = pzX2;
        sxd.zy2 = pzY2;
        sxd.ZoomRange(sxd.zx1, sxd.zy1, sxd.zx2, sxd.zy2);
        // The interpreter's own push: it also marks the window changed, so
        // that the container hears of the new window (its rulers follow).
        ZoomStackPush();
        sxd.drawchange = 1;
        sxd.refreshz = 2;
        if (a.ZoomBoxOn == 1) {
            // The box becomes the zoom box window's view; the main view
            // keeps its saved parameters.
            a.ZoomBoxX1 = pzX1;
            a.ZoomBoxY1 = pzY1;
            a.ZoomBoxX2 = pzX2;
            a.ZoomBoxY2 = pzY2;
            a.ZoomBoxDrawn = 1;
        }
    }
}

void KeloActionInterpreter::ZoomUndoPush()
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    const KeloActionState& a = sxd.ActionState;
    if (a.ZoomUndoOn == 1 && a.ZoomBoxOn == 0)
        NeedPart(parts_.ModSxd1).SetZoomUndoKind(MouseZoomUndoKind, sxd.zx1, sxd.zy1, sxd.zx2, sxd.zy2);
}
