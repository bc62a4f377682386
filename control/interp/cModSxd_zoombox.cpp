// The zoom box window: a second view of a part of the drawing at another
// zoom while the main view keeps its parameters in the one saved copy. Its
// part in the checks before the dispatch, its redraw, and the interpreter's
// side of the drag box, ortho and the automatic snap.
#include "control/interp/KeloActionInterpreter.h"
#include "control/interp/MainViewBack.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

namespace {

constexpr int16_t ZoomBoxCancel_c = 1;
constexpr int16_t ZoomBoxZoom_c = 2;
constexpr int16_t ZoomBoxRedraw_c = 31;
constexpr int16_t ZoomBoxWindow_c = 112;
constexpr int16_t ZoomBoxRefresh_m = 202;
constexpr int16_t ZoomBoxRePaint_c = 205;
// The window's area in text cells: columns 53 to two before the screen's
// last, rows 3 to 14.
constexpr int32_t ZoomBoxFirstColumn = 53, ZoomBoxFirstRow = 3, ZoomBoxLastRow = 14;

int16_t ZoomBoxPixel(int32_t v)
{
    return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

} // namespace

KeloActionSteps::StepEnd KeloActionInterpreter::ZoomBoxChecks()
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    KeloActionState& a = sxd.ActionState;
    const int16_t e = a.energty;
    if (a.ZoomBoxOn == 1 &&
        (e == ZoomBoxRedraw_c || e == ZoomBoxRefresh_m || e == ZoomBoxRePaint_c || e == ZoomBoxCancel_c)) {
        a.ZoomBoxOn = 0;
        a.ZoomBoxDrawn = 0;
        // What lay under the frame goes back on the text screen.
        PrgRest::PrintTextAt(a.ZoomBoxUnder1 + a.ZoomBoxUnder2, a.ZoomBoxTx1, a.ZoomBoxTy1, 0);
        a.ZoomBoxUnder1.clear();
        a.ZoomBoxUnder2.clear();
        if (e == ZoomBoxCancel_c)
            return StepEnd::End;
        a.delcmnd = 1;
        return StepEnd::AfterStep;
    }
    if (e == ZoomBoxWindow_c && a.ZoomBoxOn == 0) {
        if (!sxd.SelectStr.empty() || a.SelectV == 1) {
            // The selection goes first; the window opens at the next step.
            CommandEnd();
            a.SelectV = 0;
            a.energbuf = LibMath::IntToBin2(ZoomBoxWindow_c);
            return StepEnd::AfterStep;
        }
        // A view the copy cannot keep raises its error here, before the
        // window counts as open.
        NeedPart(parts_.Instance)
            .Commands()
            .PushScreenPar(sxd.zx1, sxd.zy1, sxd.zx2, sxd.zy2, sxd.scrwx, sxd.scrwy, sxd.synt, sxd.wdmaxx,
                           sxd.wdmaxy, sxd.Minx, sxd.Miny, sxd.Maxx, sxd.Maxy, sxd.ZoomDx, sxd.ZoomDy, sxd.xminv,
                           sxd.yminv, sxd.xmaxv, sxd.ymaxv, sxd.minscrx, sxd.minscry);
        a.ZoomBoxOn = 1;
        a.ZoomBoxTx1 = ZoomBoxFirstColumn;
        a.ZoomBoxTy1 = ZoomBoxFirstRow;
        a.ZoomBoxTx2 = a.ScrW - 2;
        a.ZoomBoxTy2 = ZoomBoxLastRow;
        PrgRest::TextWindowBox(a.ZoomBoxTx1, a.ZoomBoxTy1, a.ZoomBoxTx2, a.ZoomBoxTy2, a.ZoomBoxUnder1,
                               a.ZoomBoxUnder2);
        a.energty = ZoomBoxZoom_c;
        a.delcmnd = 1;
        return StepEnd::End;
    }
    if (a.ZoomBoxOn == 1) {
        int16_t okZb = 0;
        cModKelo::CheckZoomBoxKl(a.energty, okZb);
        if (okZb == 0) {
            // The next step closes the window, the one after runs the
            // action in the main view.
            a.energbuf = LibMath::IntToBin2(ZoomBoxRedraw_c) + LibMath::IntToBin2(a.energty);
            return StepEnd::AfterStep;
        }
    }
    return StepEnd::End;
}

KeloActionSteps::StepEnd KeloActionInterpreter::ZoomBoxWindow(int16_t& mode)
{
    NeedPart(parts_.ModSxd).ActionState.energty = ZoomBoxZoom_c;
    return CommonEnds(mode);
}

void KeloActionInterpreter::ZoomBoxRedraw()
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    KeloActionState& a = s.ActionState;
    if (a.ZoomBoxDrawn != 1)
        return;
    cModKelo& kelo = NeedPart(parts_.Instance).Commands();
    // The main view gets its parameters back however the drawing ends.
    MainViewBack back{s, kelo};
    s.zx1 = a.ZoomBoxX1;
    s.zy1 = a.ZoomBoxY1;
    s.zx2 = a.ZoomBoxX2;
    s.zy2 = a.ZoomBoxY2;
    // The layout takes copies: the window keeps its area.
    int32_t tx1 = a.ZoomBoxTx1, ty1 = a.ZoomBoxTy1, tx2 = a.ZoomBoxTx2, ty2 = a.ZoomBoxTy2;
    kelo.CalcSxdScreen(tx1, ty1, tx2, ty2, s.horind, s.xminv, s.yminv, s.xmaxv, s.ymaxv, s.scrwx, s.scrwy, s.minscrx,
                       s.minscry);
    s.ZoomRange(s.zx1, s.zy1, s.zx2, s.zy2);
    if (!a.sLastObjs.empty())
        s.RedrawLastObjects(a.sLastObjs);
    s.refreshz = 0;
    s.drawchange = 0;
}

void KeloActionInterpreter::NearDragOn1()
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    KeloActionState& a = s.ActionState;
    NeedPart(parts_.Instance)
        .Commands()
        .NearDragOn1(s.selectw, a.zoomon, a.stauroson, a.oldx1m, a.drgx1m, a.oldy1m, a.drgy1m, a.oldx2m, a.drgx2m,
                     a.oldy2m, a.drgy2m, s.xminv, s.yminv, s.xmaxv, s.ymaxv, s.Stclr);
}

void KeloActionInterpreter::DragStart()
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    KeloActionState& a = s.ActionState;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    int32_t x = dim.KlMouseX, y = dim.KlMouseY;
    NeedPart(parts_.ModSxd2)
        .DragStart(x, y, a.dragon, a.drgx1m, a.drgy1m, a.drgx2m, a.drgy2m, a.klikx, a.kliky, a.zoomon, a.nowin,
                   s.xminv, s.xmaxv, s.yminv, s.ymaxv);
    dim.KlMouseX = ZoomBoxPixel(x);
    dim.KlMouseY = ZoomBoxPixel(y);
}

void KeloActionInterpreter::OrthoSecondPoint(float& x, float& y)
{
    RecordPoint("OrthoSecondPoint", x, y);
    const cModSxd& s = NeedPart(parts_.ModSxd);
    cModSxd1::OrthoSecondPoint(s.OrthoOn, s.ActionState.ArcOn, s.ActionState.FirstX, s.ActionState.FirstY, x, y);
}

bool KeloActionInterpreter::AutoOsnapApply(float& x, float& y)
{
    RecordPoint("AutoOsnapApply", x, y);
    return NeedPart(parts_.ModSxd1).AutoOsnapApply(x, y);
}

MainViewBack::~MainViewBack()
{
    kelo.PopScreenPar(s.zx1, s.zy1, s.zx2, s.zy2, s.scrwx, s.scrwy, s.synt, s.wdmaxx, s.wdmaxy, s.Minx, s.Miny, s.Maxx,
                      s.Maxy, s.ZoomDx, s.ZoomDy, s.xminv, s.yminv, s.xmaxv, s.ymaxv, s.minscrx, s.minscry);
    try {
        s.ZoomRange(s.zx1, s.zy1, s.zx2, s.zy2);
    } catch (...) {
    }
}
