// The view commands, each its own handler of one table: All (3), Previous
// (26), 2D (17), 3D (18), Redraw (31), RePaint (205), Refresh_m (202),
// Extends (32), CalcExtends (84), CalcBounds (201), AutoLimits (50), zoom
// undo on and off (51, 52) and the view keys; and the zoom stack that
// Previous walks back.
#include "control/interp/KeloActionInterpreter.h"

#include "control/api/cKeloNav.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/PrgRest_store.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

namespace {

using StepEnd = KeloActionSteps::StepEnd;
using ViewHandler = StepEnd (KeloActionInterpreter::*)(KeloActionState& a);

// One span of command codes, both ends included, and the member function that serves it. A command
// with a single code has first equal to last.
struct ViewRow {
    int16_t first, last;
    ViewHandler handler;
};

constexpr int16_t ViewAll_c = 3;
constexpr int16_t ViewExtends_c = 32;
constexpr int16_t ViewCalcBounds_c = 201;
constexpr int16_t ViewAutoLimits_c = 50;
constexpr int16_t ViewZoomUndoOn_c = 51;
constexpr int16_t ViewExtend_c = 36;
constexpr int16_t ViewTrim_c = 38;

} // namespace

// Looks up the pending code in a.energty and runs the first row whose span holds it. The spans do
// not overlap, so the order of rows carries no meaning; a new row has to keep it that way or the
// earlier one wins. A handler shared by several codes, such as ExtentsCommand for 32, 84 and 201,
// reads a.energty again to tell them apart.
StepEnd KeloActionInterpreter::ViewCommands(int16_t& /*mode*/)
{
    static const ViewRow kRows[] = {
        {3, 3, &KeloActionInterpreter::AllCommand},
        {26, 26, &KeloActionInterpreter::PreviousCommand},
        {17, 17, &KeloActionInterpreter::View2DCommand},
        {18, 18, &KeloActionInterpreter::View3DCommand},
        {31, 31, &KeloActionInterpreter::RedrawCommand},
        {205, 205, &KeloActionInterpreter::RePaintCommand},
        {202, 202, &KeloActionInterpreter::RefreshCommand},
        {32, 32, &KeloActionInterpreter::ExtentsCommand},
        {84, 84, &KeloActionInterpreter::ExtentsCommand},
        {201, 201, &KeloActionInterpreter::ExtentsCommand},
        {50, 50, &KeloActionInterpreter::AutoLimitsCommand},
        {51, 52, &KeloActionInterpreter::ZoomUndoCommand},
        {-118, -72, &KeloActionInterpreter::ViewKeyCommand},
    };
    KeloActionState& a = NeedPart(Parts().ModSxd).ActionState;
    for (const ViewRow& row : kRows)
        if (a.energty >= row.first && a.energty <= row.last)
            return (this->*row.handler)(a);
    // A code outside every span is refused and no state is touched.
    return StepEnd::Unable;
}

// ---- The zoom stack ------------------------------------------------------------------------

void KeloActionInterpreter::ZoomStackReset()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    // Slot 1 is zeroed below along with the window, so a later Previous from index 2 back to 1
    // brings back this same zero window, unless a store has filled slot 1 meanwhile.
    sxd.zx1 = sxd.zy1 = sxd.zx2 = sxd.zy2 = 0;
    sxd.ZoomStackIdx = 1;
    RedrawRequest(true);
    // Positions count from 1, so the vector holds one element more than ZoomStackMax and slot 0
    // stays unused by the stores.
    sxd.ZoomStack.assign(static_cast<size_t>(cModSxd::ZoomStackMax) + 1, {});
    if (dim.fZmAllChange)
        ScrollStepRefresh();
    // Cleared only after the test above has read it; clearing it earlier would skip the scroll
    // refresh.
    dim.fZmAllChange = false;
    dim.ZoomChange = true;
}

// Adds the current window as a new position, so callers set zx1 to zy2 first. From index 2 the
// window lands in slot 3 and the index stays at 3. While the dynamic zoom or the zoom box is on,
// neither index nor stack changes.
void KeloActionInterpreter::ZoomStackPush()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (NeedPart(Parts().KeloDim).ZoomDynamicOn || sxd.ActionState.ZoomBoxOn != 0)
        return;
    // A full stack overwrites its last position.
    if (sxd.ZoomStackIdx < cModSxd::ZoomStackMax)
        ++sxd.ZoomStackIdx;
    ZoomStackStore();
}

// Writes the window over the current position without moving the index. ZoomStackPush uses it
// after stepping forward; ViewKeyCommand calls it directly, so a series of key moves fills one
// slot rather than many.
void KeloActionInterpreter::ZoomStackStore()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (sxd.ActionState.ZoomBoxOn != 0 || sxd.ZoomStackIdx < 1)
        return;
    if (sxd.ZoomStack.size() < static_cast<size_t>(cModSxd::ZoomStackMax) + 1)
        sxd.ZoomStack.resize(static_cast<size_t>(cModSxd::ZoomStackMax) + 1);
    // Element 0 is filler: the window sits in elements 1 to 4 as x1, y1, x2, y2, the order
    // PreviousCommand reads back.
    sxd.ZoomStack[static_cast<size_t>(sxd.ZoomStackIdx)] = {0, sxd.zx1, sxd.zy1, sxd.zx2, sxd.zy2};
    NeedPart(Parts().KeloDim).ZoomChange = true;
}

// ---- Handlers ------------------------------------------------------------------------------

StepEnd KeloActionInterpreter::AllCommand(KeloActionState& /*a*/)
{
    const cModSxd& sxd = NeedPart(Parts().ModSxd);
    // At position 1 with unchanged limits there is nothing to return from, so the command is
    // refused.
    if (!NeedPart(Parts().KeloDim).fZmAllChange && sxd.ZoomStackIdx <= 1)
        return StepEnd::Unable;
    ZoomStackReset();
    return StepEnd::End;
}

// Steps the index down and loads the window found there: from 3 it goes to 2 and shows slot 2. The
// entry left behind is not erased, but the next push overwrites it.
StepEnd KeloActionInterpreter::PreviousCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    if (dim.fZmAllChange || sxd.ZoomStackIdx > 1) {
        ConditionalCancel();
        if (sxd.ZoomStackIdx > 1)
            --sxd.ZoomStackIdx;
        if (dim.fZmAllChange && sxd.ZoomStackIdx == 1) {
            // The limits changed: the first window is stale, the limits
            // are computed again instead.
            QueueFollowUp(a, ViewAutoLimits_c);
            return StepEnd::End;
        }
        // Called while zx1 to zy2 still hold the window being left; the assignments below replace
        // it.
        ZoomUndoPush();
        const std::array<float, 5>& w = sxd.ZoomStack.at(static_cast<size_t>(sxd.ZoomStackIdx));
        sxd.zx1 = w[1];
        sxd.zy1 = w[2];
        sxd.zx2 = w[3];
        sxd.zy2 = w[4];
        RedrawRequest(true);
        if (dim.fZmAllChange)
            ScrollStepRefresh();
        dim.fZmAllChange = false;
        dim.ZoomChange = true;
        return StepEnd::End;
    }
    if (sxd.ZoomStackIdx < 1)
        sxd.ZoomStackIdx = 1;
    // With no earlier position, the stack is reset only if the window differs from the limits in
    // at least one coordinate.
    if (sxd.zx1 != sxd.wdminx || sxd.zy1 != sxd.wdminy || sxd.zx2 != sxd.wdmaxx || sxd.zy2 != sxd.wdmaxy)
        ZoomStackReset();
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::View2DCommand(KeloActionState& a)
{
    a.Exec3DOn = 0;
    NeedPart(Parts().ModSxd).drawchange = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::View3DCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    CommandEnd();
    a.Exec3DOn = 1;
    sxd.drawchange = 1;
    NeedPart(Parts().Instance).Commands().Open3DFile();
    // The All block: a zoomed view goes back to All in the same step.
    if (sxd.ZoomStackIdx < 2)
        return StepEnd::End;
    // The next dispatch lands in AllCommand, which accepts because the index is at least 2. At a
    // lower index it could answer Unable, hence the return above.
    a.energty = ViewAll_c;
    return StepEnd::DispatchAgain;
}

StepEnd KeloActionInterpreter::RedrawCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cKeloNav& nav = NeedPart(Parts().KeloNav);
    gdi::HDC dc = nav.hDC();
    nav.SetPixelRes(dc);
    if (sxd.extendon != 0) {
        // Extend or Trim starts again after the redraw.
        a.oldenergty = sxd.extendon == 2 ? ViewTrim_c : ViewExtend_c;
        RunningCommandCancel();
        QueueFollowUp(a, a.oldenergty);
    } else if (a.CmdArmed == 1 && sxd.lineon == 2 && sxd.firstsec == 0) {
        RunningCommandCancel();
        QueueFollowUp(a, a.oldenergty);
    }
    sxd.refreshz = 1;
    a.delcmnd = 1;
    sxd.drawchange = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::RePaintCommand(KeloActionState& a)
{
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (a.nowin == 1)
        ResetCrosshair();
    // Unlike Redraw, which leaves a request in drawchange, the drawing happens right here, so the
    // flag is raised just around these calls.
    dim.RePaintOn = true;
    ClearSurface();
    if (sxd.GridOn == 1)
        a.GridRefresh = 1;
    sxd.ShowObjects(0);
    dim.RePaintOn = false;
    a.energty = 0;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::RefreshCommand(KeloActionState& /*a*/)
{
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    ResetCrosshair();
    dim.RePaintOn = true;
    NeedPart(Parts().ModSxd).ShowObjects(0);
    dim.RePaintOn = false;
    ResetCrosshair();
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::ExtentsCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    const bool windowIsExtents = sxd.zx1 == sxd.dminx && sxd.zy1 == sxd.dminy && sxd.zx2 == sxd.dmaxx &&
                                 sxd.zy2 == sxd.dmaxy;
    // Both axes must be empty. A flat drawing with dminy equal to dmaxy but dminx below dmaxx
    // still counts as having extents.
    const bool noExtents = sxd.dminx >= sxd.dmaxx && sxd.dminy >= sxd.dmaxy;
    // Extends trusts the stored extents while the window differs from them, so a first 32 zooms at
    // once and a second one, finding the window already there, measures again. Codes 84 and 201
    // measure each time.
    if (a.energty != ViewExtends_c || windowIsExtents || noExtents) {
        // The extents walk draws nothing: the window it may normalise is
        // the shown one again afterwards.
        const float x1 = sxd.zx1, y1 = sxd.zy1, x2 = sxd.zx2, y2 = sxd.zy2;
        NeedPart(Parts().ModSxd1)
            .CheckIfWandExt(a.energty, sxd.wdmaxx, sxd.wdminx, sxd.wdmaxy, sxd.wdminy, sxd.wdmaxz, sxd.wdminz,
                            sxd.dmaxx, sxd.dminx, sxd.dmaxy, sxd.dminy, sxd.dmaxz, sxd.dminz);
        sxd.zx1 = x1, sxd.zy1 = y1, sxd.zx2 = x2, sxd.zy2 = y2;
    }
    // CalcBounds stops at the measured values; the other two codes also make them the window and
    // push it as a new position.
    if (a.energty != ViewCalcBounds_c) {
        ZoomUndoPush();
        sxd.zx1 = sxd.dminx;
        sxd.zy1 = sxd.dminy;
        sxd.zx2 = sxd.dmaxx;
        sxd.zy2 = sxd.dmaxy;
        ZoomStackPush();
        RedrawRequest(true);
    }
    if (a.energty == ViewExtends_c && dim.fZmAllChange) {
        ScrollStepRefresh();
        dim.fZmAllChange = false;
    }
    a.delcmnd = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::AutoLimitsCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    // The limits are worked out before ZoomToLimits uses them. PreviousCommand queues this command
    // when it arrives at position 1 with changed limits.
    sxd.FindSxdMaxMinXYZ();
    sxd.SxdWindowSize();
    ZoomUndoPush();
    ZoomToLimits();
    RedrawRequest(true);
    a.delcmnd = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::ZoomUndoCommand(KeloActionState& a)
{
    // The table lets only 51 and 52 in, so anything but 51 means off.
    a.ZoomUndoOn = a.energty == ViewZoomUndoOn_c ? 1 : 0;
    a.delcmnd = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::ViewKeyCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModSxd1& sxd1 = NeedPart(Parts().ModSxd1);
    const cKeloDim& dim = NeedPart(Parts().KeloDim);
    // Without a valid stack position the keys work only during a pan or a dynamic zoom.
    if (sxd.ZoomStackIdx < 1 && !dim.PanOn && !dim.ZoomDynamicOn)
        return StepEnd::Unable;
    ConditionalCancel();
    sxd1.ZoomXYScroll(sxd.xminv, sxd.yminv, a.charw, a.charh, sxd.Xsclorll, sxd.Ysclorll, sxd.Ysclorllp,
                      sxd.Xsclorllp);
    int16_t leftLimits = 0;
    sxd1.NewZoomZxy(a.energty, sxd.Xsclorll, sxd.Ysclorll, sxd.Ysclorllp, sxd.Xsclorllp, sxd.zx1, sxd.zx2, sxd.zy1,
                    sxd.zy2, sxd.wdminx, sxd.wdmaxx, sxd.wdminy, sxd.wdmaxy, leftLimits);
    if (leftLimits != 0)
        ZoomToLimits();
    // The window becomes the view; the limits stay as they were.
    const float lx1 = sxd.wdminx, ly1 = sxd.wdminy, lx2 = sxd.wdmaxx, ly2 = sxd.wdmaxy;
    sxd.ZoomRange(sxd.zx1, sxd.zy1, sxd.zx2, sxd.zy2);
    sxd.wdminx = lx1;
    sxd.wdminy = ly1;
    sxd.wdmaxx = lx2;
    sxd.wdmaxy = ly2;
    // The limits must be restored before this call, since the box is held against them and not
    // against the window ZoomRange was just given.
    PrgRest::KeepBoxInLimits(sxd.zx1, sxd.zy1, sxd.zx2, sxd.zy2, sxd.wdminx, sxd.wdmaxx, sxd.wdminy, sxd.wdmaxy);
    if (!dim.ZoomDynamicOn || leftLimits != 0) {
        ZoomStackStore();
    } else {
        ZoomStackPush();
        // The push waits while the dynamic zoom runs, but the window did
        // change: the container hears of it, so its rulers follow.
        NeedPart(Parts().KeloDim).ZoomChange = true;
    }
    RedrawRequest(true);
    return StepEnd::End;
}
