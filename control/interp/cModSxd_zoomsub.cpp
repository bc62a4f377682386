// The zoom and redraw subroutines the view, file and import commands share:
// the zoom to the drawing's limits, the scroll-step refresh and the redraw
// request (the zoom-undo push is the drag-zoom path's).
#include "control/interp/KeloActionInterpreter.h"

#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

void KeloActionInterpreter::ZoomToLimits()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.ZoomStackIdx = 1;
    sxd.refreshz = 1;
    // The zoom stack starts empty: Previous finds nothing earlier.
    sxd.ZoomStack.assign(cModSxd::ZoomStackMax + 1, {});
    LibMath::CopyRect4(sxd.zx1, sxd.zy1, sxd.zx2, sxd.zy2, sxd.wdminx, sxd.wdminy, sxd.wdmaxx, sxd.wdmaxy);
    sxd.ZoomRange(sxd.zx1, sxd.zy1, sxd.zx2, sxd.zy2);
    NeedPart(Parts().KeloDim).ZoomChange = true;
    ScrollStepRefresh();
}

void KeloActionInterpreter::ScrollStepRefresh()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    KeloActionState& a = sxd.ActionState;
    NeedPart(Parts().ModSxd1)
        .ZoomXYScroll(sxd.xminv, sxd.yminv, a.charw, a.charh, sxd.Xsclorll, sxd.Ysclorll, sxd.Ysclorllp,
                      sxd.Xsclorllp);
    NeedPart(Parts().KeloDim).fScrollchange = true;
    a.Scrollchange = 0;
}

void KeloActionInterpreter::RedrawRequest(bool scroll)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (scroll)
        sxd.ActionState.Scrollchange = 1;
    sxd.drawchange = 1;
    sxd.refreshz = 1;
}
