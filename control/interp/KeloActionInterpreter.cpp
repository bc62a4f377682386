/*
 * Forwards the drawing API's requests to the instance's parts and supplies the short phases of a
 * step: the key poll, the common commands, the cancels and the queueing of a follow-up action.
 * KeloAction passes this object into cModSxd, which calls back into these phases while the step
 * runs. The phases share the ActionState held by cModSxd, so a change to energty, KeepSelect or
 * the drag corners in one is seen by the next. Cancels go from CancelOfStep, which first settles
 * the drag or crosshair, to CancelRoutine, which then drops the selection and the running command.
 */
#include "control/interp/KeloActionInterpreter.h"
#include "control/interp/InterpLb1Calls.h"

#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cModEvents.h"
#include "control/instance/KeloInstance.h"
#include "control/interp/LibGen_interp.h"
#include "control/interp/cModSxd1_inputbox.h"
#include "control/store/PrgRest_store.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

#include <memory>

namespace {

constexpr int16_t CommonCancel_c = 1;
constexpr int16_t CommonZoom_c = 2;
constexpr int16_t CommonCancelKeepSelect_c = 208;
constexpr int16_t CommonHideCursor_m = 204;
constexpr int16_t CommonPolylineBackStep_c = 522;
constexpr size_t CommonSegmentBytes = 24; // one segment of the polyline being drawn

} // namespace

KeloActionInterpreter::KeloActionInterpreter(const KeloParts& parts)
    : InterpreterStandIn(parts.klIndex), parts_(parts)
{
    // The parts are held by reference and must outlive the interpreter. The questions are
    // installed again for each interpreter made.
    AttachFormInputBox(parts);
    InstallInterpreterQuestions();
}

void KeloActionInterpreter::KeloAction(int16_t& iActionType)
{
    NeedPart(parts_.ModSxd).KeloAction(iActionType, *this);
}

void KeloActionInterpreter::StartKelo() { NeedPart(parts_.Instance).Commands().StartKelo(); }

KeloActionSteps::KeyNext KeloActionInterpreter::KeyInput()
{
    if (NeedPart(parts_.KeloNav).MouseInRgn() != -1)
        return KeyNext::MousePhase; // the grip takes the mouse
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    // A 0 from the poll leaves the step before a key is looked at, so KeyOfStep runs only after a
    // successful poll.
    if (sxd.sxdkleidi(sxd.ActionState.cs) == 0)
        return KeyNext::Exit;
    return sxd.KeyOfStep();
}

KeloActionSteps::StepEnd KeloActionInterpreter::CommonEnds(int16_t& /*mode*/)
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    KeloActionState& a = sxd.ActionState;
    switch (a.energty) {
    case CommonPolylineBackStep_c:
        // The segment buffer is tested first: with 23 bytes or fewer there is no whole segment to
        // take back, and the step falls to the vertex selection, if one is running.
        if (a.polyStr.size() >= CommonSegmentBytes && a.polyLnOn != 0) {
            sxd.PolylineBackStep();
        } else if (!sxd.VertexSel.empty() && a.SelectV == 1) {
            // During vertex selection only the last chosen vertex goes.
            ShowVertices(-1);
            // The marks are drawn from VertexSel, so they are handled while the last vertex is
            // still in the list.
            UndoLastVertexSel();
        }
        return StepEnd::End;
    case CommonHideCursor_m:
        sxd.CrosshairReset();
        return StepEnd::End;
    case CommonZoom_c:
        // A command past its first point is not cancelled here and can go on after the zoom. A
        // selecton of 1 or 2 is kept as well; only higher values fall to 0.
        ConditionalCancel();
        a.zoomon = 1;
        a.Scrollchange = 1;
        if (sxd.selecton > 2)
            sxd.selecton = 0;
        a.BoxEnergty = 2;
        return StepEnd::End;
    case CommonCancelKeepSelect_c:
        // The mark must be set before the shared cancel, which reads it in CancelRoutine: 208
        // becomes action 1 with KeepSelect -1, so VertexCancel runs in place of StringCancel.
        a.KeepSelect = -1;
        a.energty = CommonCancel_c;
        [[fallthrough]];
    default: // Cancel
        CancelOfStep();
        return StepEnd::End;
    }
}

void KeloActionInterpreter::CancelOfStep()
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    KeloActionState& a = sxd.ActionState;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const bool boxOwned = a.BoxEnergty == 2 || a.BoxEnergty == 21 || a.BoxEnergty == 27;
    // A drag under way takes precedence over the box test. It is ended at the current engine mouse
    // position, so klikx and kliky are refreshed before DragEnd gets them.
    if (a.dragon == 1) {
        a.klikx = dim.KlMouseX;
        a.kliky = dim.KlMouseY;
        NeedPart(parts_.ModSxd2)
            .DragEnd(a.dragon, a.dragoff, a.drgx1m, a.drgy1m, a.drgx2m, a.drgy2m, a.klikx, a.kliky, sxd.selecton,
                     sxd.selectoff, sxd.lineon, a.zoomon);
        sxd.CrosshairReset();
    } else if (!boxOwned || a.nowin != 1) {
        sxd.CrosshairReset();
        if (a.PlotOn == 1)
            NeedPart(parts_.ModEvents).RaiseEventRepaint();
    } else {
        // The window command's box: the crosshair goes as the zoom input
        // drew it.
        a.zoomon = 1;
        // zoomon is raised for this one call and lowered right after, so the cancel does not leave
        // zoom input switched on.
        sxd.CrossHair(a.oldxm, a.oldym, a.stauroson, sxd.selecton);
        a.zoomon = 0;
        sxd.ResetMousePos();
    }
    CancelRoutine();
}

void KeloActionInterpreter::CancelRoutine()
{
    KeloActionState& a = NeedPart(parts_.ModSxd).ActionState;
    // Any nonzero KeepSelect counts, and it is cleared at the end, so it holds for one cancel
    // only.
    if (a.KeepSelect != 0)
        VertexCancel();
    else
        StringCancel();
    RunningCommandCancel();
    a.KeepSelect = 0;
}

void KeloActionInterpreter::InterruptBoxDrag()
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    cModSxd2& sxd2 = NeedPart(parts_.ModSxd2);
    KeloActionState& a = sxd.ActionState;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    // The rubber box is erased with the values it was drawn with.
    const bool shown = a.oldx1m != -1 && a.oldy1m != -1 && a.oldx2m != -1 && a.oldy2m != -1;
    // One corner value of -1 is enough to mean that no box was drawn. The erase comes before
    // DragEnd and the reset below, while the old corners are still known.
    if (shown)
        sxd2.MakeDragSxdBox(sxd.selectw, a.oldx1m, a.oldy1m, a.oldx2m, a.oldy2m, sxd.xminv, sxd.yminv, sxd.xmaxv,
                            sxd.ymaxv, sxd.Stclr);
    a.klikx = dim.KlMouseX;
    a.kliky = dim.KlMouseY;
    sxd2.DragEnd(a.dragon, a.dragoff, a.drgx1m, a.drgy1m, a.drgx2m, a.drgy2m, a.klikx, a.kliky, sxd.selecton,
                 sxd.selectoff, sxd.lineon, a.zoomon);
    sxd.CrosshairReset();
    RunningCommandCancel();
    // With every corner back at -1, a second interruption finds no box to erase.
    a.oldx1m = a.oldy1m = a.oldx2m = a.oldy2m = -1;
    a.drgx1m = a.drgy1m = a.drgx2m = a.drgy2m = -1;
    // The interrupted box gives no result; left set, its end would be taken
    // by the next mouse phase, which would take the box from the command
    // that interrupted it (a Zoom picked again), so that the next command
    // would not end that one's drag and its box would stay on the screen.
    a.dragoff = 0;
}

void KeloActionInterpreter::ConditionalCancel()
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    const KeloActionState& a = sxd.ActionState;
    // Only a command that waits for its first point with its selection
    // prepared is cancelled.
    if (sxd.lineon >= 2 && sxd.firstsec == 0 && a.CmdArmed == 1 && a.SelectV == 0)
        RunningCommandCancel();
}

void KeloActionInterpreter::ResetCrosshair() { NeedPart(parts_.ModSxd).CrosshairReset(); }

void KeloActionInterpreter::TypedText() { NeedPart(parts_.ModSxd).TypedTextOfStep(*this); }

void KeloActionInterpreter::ClearCommandLine() { NeedPart(parts_.ModSxd).CommandLineClear(); }

void KeloActionInterpreter::GetStartSxd()
{
    NeedPart(parts_.Instance).Commands().GetStartSxd();
    // ModLb1 may be absent; the start then goes through without the mouse call.
    if (cModLb1* lb1 = parts_.ModLb1)
        lb1->mouseput();
}

void KeloActionInterpreter::LoadCommandTable() { NeedPart(parts_.ModSxd).ReadCommandTable(); }

void KeloActionInterpreter::Mouseins()
{
    if (cModLb1* lb1 = parts_.ModLb1)
        lb1->Mouseins();
}

bool KeloActionInterpreter::SeeForCancel()
{
    int16_t CancOn = 0;
    // CancOn starts at 0 and only an answer of exactly 1 counts as a cancel.
    NeedPart(parts_.ModSxd1).SeeForCancel(CancOn);
    return CancOn == 1;
}

KeloActionSteps::StepEnd KeloActionInterpreter::QueueAction(int16_t action)
{
    KeloActionState& a = NeedPart(parts_.ModSxd).ActionState;
    // The action takes effect twice: energty changes at once for the rest of this step, and the
    // queue entry goes behind those already waiting, so their order is kept.
    a.energty = action;
    a.energbuf += LibMath::IntToBin2(action);
    return StepEnd::End;
}

void KeloActionInterpreter::SetMouseType(float mouseType) { PrgRest::SetMouseType(mouseType, parts_.klIndex); }

void InstallInterpreterLibrary()
{
    // One call sets both makers, so a thread that can make interpreters has the tool calls
    // installed too.
    KeloInterpreter::Make() = [](const KeloParts& parts) -> std::unique_ptr<KeloInterpreter> {
        return std::make_unique<KeloActionInterpreter>(parts);
    };
    InstallInterpLb1Calls();
}

void KeloActionInterpreter::SetBlockName(const std::string& name)
{
    NeedPart(parts_.Instance).Commands().SetBlockName(name);
}
