// The drag box of a zoom window or a window selection: its start at the
// click, its moving corner, the rubber box that follows the pointer (drawn
// in the not-xor pen, so drawing it again erases it) and its end.
#include "control/store/cModSxd2.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd1.h"
#include "control/view/cModSxd3.h"

namespace {

// The calls kept of the drag routines: the latest ones only.
constexpr size_t kDragCallsKept = 1000;
constexpr int32_t DragUnset = -1;

bool DragInView(int32_t x, int32_t y, int32_t xminv, int32_t yminv, int32_t xmaxv, int32_t ymaxv)
{
    return x >= xminv && x <= xmaxv && y >= yminv && y <= ymaxv;
}

bool DragAllGiven(int32_t a, int32_t b, int32_t c, int32_t d)
{
    return a != DragUnset && b != DragUnset && c != DragUnset && d != DragUnset;
}

} // namespace

void cModSxd2::DragStart(int32_t& xMouse, int32_t& yMouse, int16_t& dragon, int32_t& drgx1m, int32_t& drgy1m,
                         int32_t& drgx2m, int32_t& drgy2m, int32_t klikx, int32_t kliky, int16_t zoomon,
                         int16_t nowin, int32_t /*xminv*/, int32_t /*xmaxv*/, int32_t /*yminv*/, int32_t /*ymaxv*/)
{
    if (dragon != 0) {
        drgx2m = xMouse;
        drgy2m = yMouse;
        return;
    }
    drgx1m = klikx;
    drgy1m = kliky;
    dragon = 1;
    if (nowin == 1 && zoomon != 0) {
        // The old design limited the pointer to the view here; the pointer
        // is the control's, so only the engine mouse is taken.
        const cKeloDim& dim = NeedPart(parts_.KeloDim);
        xMouse = dim.KlMouseX;
        yMouse = dim.KlMouseY;
    }
}

void cModSxd2::DragEnd(int16_t& dragon, int16_t& dragoff, int32_t& drgx1m, int32_t& drgy1m, int32_t& drgx2m,
                       int32_t& drgy2m, int32_t& klikx, int32_t& kliky, int16_t& selecton, int16_t& /*selectoff*/,
                       int16_t& lineon, int16_t& zoomon)
{
    if (DragEndCalls.size() >= kDragCallsKept)
        DragEndCalls.erase(DragEndCalls.begin());
    DragEndCalls.push_back({dragon, dragoff, klikx, kliky});
    if (dragon != 1) {
        drgx1m = drgy1m = drgx2m = drgy2m = DragUnset;
        return;
    }
    if (drgx1m != DragUnset && drgy1m != DragUnset) {
        drgx2m = klikx;
        drgy2m = kliky;
    }
    dragon = 0;
    if (drgx1m == drgx2m || drgy1m == drgy2m) {
        // A click without movement is no box corner.
        if (selecton != 0 || lineon != 0)
            klikx = kliky = DragUnset;
    } else {
        dragoff = 1;
    }
    if (zoomon != 0)
        if (cModLb1* lb1 = parts_.ModLb1)
            lb1->mouserange();
}

void cModSxd2::MakeDragSxdBox(int16_t selectw, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t xminv,
                              int32_t yminv, int32_t xmaxv, int32_t ymaxv, int16_t Stclr)
{
    if (DragBoxCalls.size() >= kDragCallsKept)
        DragBoxCalls.erase(DragBoxCalls.begin());
    DragBoxCalls.push_back({x1, y1, x2, y2});
    // A control being taken down has no raster to draw on any more.
    if (!parts_.KeloProp || !parts_.ModSxd3 || !parts_.Instance || !parts_.ModSxd1 || !parts_.Engine)
        return;
    if (parts_.KeloProp->CrossHairOff() != 0 || !DragAllGiven(x1, y1, x2, y2))
        return;
    if ((x1 == x2 && y1 == y2) || !DragInView(x1, y1, xminv, yminv, xmaxv, ymaxv) ||
        !DragInView(x2, y2, xminv, yminv, xmaxv, ymaxv))
        return;
    cModKelo& kelo = NeedPart(parts_.Instance).Commands();
    kelo.OverwriteDrawMode(1);
    try {
        // Inside the view every corner fits the 16-bit primitives.
        NeedPart(parts_.ModSxd3)
            .graphlinebox(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                          static_cast<int16_t>(y2), Stclr);
        NeedPart(parts_.ModSxd1)
            .XiZoom(selectw, static_cast<int16_t>(x2), static_cast<int16_t>(y2), Stclr, xminv, yminv, xmaxv, ymaxv);
    } catch (...) {
        kelo.OverwriteDrawMode(0);
        throw;
    }
    kelo.OverwriteDrawMode(0);
}

void cModKelo::NearDragOn1(int16_t selectw, int16_t zoomon, int16_t& stauroson, int32_t& oldx1m, int32_t drgx1m,
                           int32_t& oldy1m, int32_t drgy1m, int32_t& oldx2m, int32_t drgx2m, int32_t& oldy2m,
                           int32_t drgy2m, int32_t xminv, int32_t yminv, int32_t xmaxv, int32_t ymaxv, int16_t Stclr)
{
    if (zoomon != 0)
        stauroson = 0; // no crosshair during a zoom drag
    if (oldx1m == drgx1m && oldy1m == drgy1m && oldx2m == drgx2m && oldy2m == drgy2m)
        return;
    cModSxd2& s2 = NeedPart(parts_.ModSxd2);
    s2.MakeDragSxdBox(selectw, oldx1m, oldy1m, oldx2m, oldy2m, xminv, yminv, xmaxv, ymaxv, Stclr);
    if (DragAllGiven(drgx1m, drgy1m, drgx2m, drgy2m)) {
        oldx1m = drgx1m;
        oldy1m = drgy1m;
        oldx2m = drgx2m;
        oldy2m = drgy2m;
        s2.MakeDragSxdBox(selectw, oldx1m, oldy1m, oldx2m, oldy2m, xminv, yminv, xmaxv, ymaxv, Stclr);
    } else {
        // The old box is gone from the screen: it must not be drawn back
        // by the next erase.
        oldx1m = oldy1m = oldx2m = oldy2m = DragUnset;
    }
}
