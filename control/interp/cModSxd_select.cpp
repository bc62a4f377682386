// The selection commands: Select (4), WinSel (21) and InWinSel (27),
// Unselect (22), Select+ (28), Select- (29) and their toggle (30), Selectv
// (74) and SelectPoints (207); the arming block every command that acts on
// the selection starts with, the end of a vertex selection before objects
// are selected, LastSv (77), MakeSv (78) and Select_All (85). Each command
// is its own handler of one table.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

namespace {

using StepEnd = KeloActionSteps::StepEnd;
using SelectHandler = StepEnd (KeloActionInterpreter::*)(KeloActionState& a);

// One table row: the action numbers from first to last, both included, go to one handler. A single
// command repeats its number, and 28 to 29 share a row.
struct SelectRow {
    int16_t first, last;
    SelectHandler handler;
};

constexpr int16_t SelectSelect_c = 4;
constexpr int16_t SelectErase_c = 23;
constexpr int16_t SelectWinSel_c = 21;
constexpr int16_t SelectInWinSel_c = 27;
constexpr int16_t SelectPlus_c = 28;
constexpr int16_t SelectMinus_c = 29;
constexpr int16_t SelectToggle_c = 30;
constexpr int16_t SelectPoints_c = 207;

// The first row whose range holds energty wins and the search stops there. The number is read
// before the handler runs, so a handler may change energty, as SelectAddCommand does, without a
// second row being taken in the same step.
StepEnd SelectDispatch(KeloActionInterpreter& in, KeloActionState& a, const SelectRow* rows, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (a.energty >= rows[i].first && a.energty <= rows[i].last)
            return (in.*rows[i].handler)(a);
    return StepEnd::Unable;
}

// Passes the whole set of line-input switches to CancelLine in one place, so the selection
// commands cannot hand over different sets.
void SelectCancelLine(cModSxd& sxd)
{
    KeloActionState& a = sxd.ActionState;
    cModSxd1::CancelLine(sxd.lineon, a.lineoff, sxd.firstsec, a.points3On, a.pointOn, a.ArcOn, a.LineCnt);
}

// Points given from now on go into the vertex selection.
void SelectStartVertexInput(cModSxd& sxd)
{
    KeloActionState& a = sxd.ActionState;
    // With firstsec 0 and pointOn 1, PointStep counts the next point as number 1 and calls
    // FirstPointDispatch. When no job flag in its table is set, SelectV sends the point to
    // VertexPickPoint and firstsec goes back to 0, so further points take the same way.
    sxd.lineon = 2;
    a.lineoff = 0;
    sxd.firstsec = 0;
    a.pointOn = 1;
    a.SelectV = 1;
}

// Before objects are selected: a vertex selection ended, then the arming
// block; False when it cancelled an armed command and queued this one.
bool SelectObjectsArmed(KeloActionInterpreter& in, KeloActionState& a)
{
    // Vertex input runs with lineon 2, which is also half of what ArmingBlock takes for a waiting
    // command, so it is ended before that test.
    in.VertexSelectionEnd(a);
    if (!in.ArmingBlock(a))
        return false;
    // ArmingBlock has just set CmdArmed to 1. Left so, it would make a following Unselect answer
    // Unable.
    a.CmdArmed = 0;
    return true;
}

} // namespace

StepEnd KeloActionInterpreter::SelectionCommands(int16_t& /*mode*/)
{
    // Rows that share a handler rely on it to read energty again: WinSelCommand tells 21 from 27
    // that way, and SelectVertexCommand tells 74 from 207.
    static const SelectRow kRows[] = {
        {4, 4, &KeloActionInterpreter::SelectCommand},
        {21, 21, &KeloActionInterpreter::WinSelCommand},
        {27, 27, &KeloActionInterpreter::WinSelCommand},
        {22, 22, &KeloActionInterpreter::UnselectCommand},
        {28, 29, &KeloActionInterpreter::SelectAddCommand},
        {30, 30, &KeloActionInterpreter::SelectToggleCommand},
        {74, 74, &KeloActionInterpreter::SelectVertexCommand},
        {207, 207, &KeloActionInterpreter::SelectVertexCommand},
    };
    return SelectDispatch(*this, NeedPart(Parts().ModSxd).ActionState, kRows, std::size(kRows));
}

StepEnd KeloActionInterpreter::SelectionArming(int16_t& /*mode*/)
{
    static const SelectRow kRows[] = {
        {77, 77, &KeloActionInterpreter::LastSvCommand},
        {78, 78, &KeloActionInterpreter::MakeSvCommand},
        {85, 85, &KeloActionInterpreter::SelectAllCommand},
    };
    return SelectDispatch(*this, NeedPart(Parts().ModSxd).ActionState, kRows, std::size(kRows));
}

// True means the caller may go on, with CmdArmed at 1 and the selection mode off. False means the
// caller must stop at once, because its own command has been queued to run again.
bool KeloActionInterpreter::ArmingBlock(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    // Two states count as still waiting: an armed command with lineon 2, and a nonzero extendon.
    // Select (4) is let through in the second case, but not in the first.
    if ((a.CmdArmed == 1 && sxd.lineon == 2) || (sxd.extendon != 0 && a.energty != SelectSelect_c)) {
        // An armed command still waits for its input: it goes, and this
        // one starts afresh when the queue reaches it.
        const int16_t savedFirstSec = sxd.firstsec;
        RunningCommandCancel();
        a.delcmnd = 1;
        a.CmdArmed = 0;
        QueueFollowUp(a, a.energty);
        // firstsec was saved before the cancel because it tells whether a point had already been
        // taken. Only then is a redraw asked for; value 2 does not clear the surface in Redraw, as
        // 1 does.
        if (savedFirstSec != 0)
            sxd.drawchange = 2;
        return false;
    }
    a.CmdArmed = 1;
    sxd.selecton = 0;
    // The four commands left out keep lineon as it was, which lets SelectCommand still see a
    // running line. For the others lineon 2 and CmdArmed 1 form the waiting state tested above: a
    // second such command straight after the first gets False and is queued.
    if (a.energty != SelectSelect_c && a.energty != SelectErase_c && a.energty != SelectWinSel_c &&
        a.energty != SelectInWinSel_c) {
        sxd.lineon = 2;
        a.lineoff = 0;
        sxd.firstsec = 0;
    }
    return true;
}

void KeloActionInterpreter::VertexSelectionEnd(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (a.SelectV != 1)
        return;
    NeedPart(Parts().Instance)
        .Commands()
        .NearCheckVertSel(sxd.VertexSel, a.LVSel, sxd.VertRec, sxd.BakRnd, a.SelectV, sxd.lineon, a.lineoff,
                          sxd.firstsec, a.points3On, a.pointOn, a.ArcOn, a.LineCnt, a.sProperties);
}

void KeloActionInterpreter::CommandNameBlock(KeloActionState& a)
{
    a.entermsg.clear();
    NeedPart(Parts().ModSxd).getdspentolimsg(a.energty, a.entermsg);
}

StepEnd KeloActionInterpreter::SelectCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (a.SelAll != 0)
        return StepEnd::Unable;
    // The answer is End and not Unable, since the command is queued again and no message is due.
    if (!SelectObjectsArmed(*this, a))
        return StepEnd::End;
    // ArmingBlock does not touch lineon for Select, so a nonzero value here is a line or polyline
    // still being drawn. It is finished before the pick mode starts.
    if (sxd.lineon != 0) {
        SelectCancelLine(sxd);
        PolylineFinish();
    }
    // Must follow the arming block, which sets selecton to 0. Value 2 is the pick mode, 3 in
    // WinSelCommand the window mode.
    sxd.selecton = 2;
    sxd.selectoff = 0;
    a.selectm = a.entolmsg;
    sxd.intersecon = sxd.intersecoff = 0;
    SelectCancelLine(sxd);
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::WinSelCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (a.SelAll != 0)
        return StepEnd::Unable;
    if (!SelectObjectsArmed(*this, a))
        return StepEnd::End;
    a.oldcmnd = a.energty;
    // The pick box at the pointer goes while the pick mode still draws it:
    // in window mode the same call would draw the crosshair lines instead.
    ResetCrosshair();
    a.zoomon = 2;
    sxd.selecton = 3;
    SelectCancelLine(sxd);
    sxd.selectoff = 0;
    a.selectm = a.entolmsg;
    sxd.intersecon = sxd.intersecoff = 0;
    a.OsnapOn = 0;
    // Set on both paths, so a WinSel (21) after an InWinSel (27) does not inherit its 1.
    sxd.inwinsel = a.energty == SelectInWinSel_c ? 1 : 0;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::UnselectCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    // Picked objects, the current vertex selection and the one kept for LastSv each count as
    // something to unselect.
    const bool selected = !sxd.SelectStr.empty() || !a.LVSel.empty() || !sxd.VertexSel.empty();
    if (!selected || a.CmdArmed != 0)
        return StepEnd::Unable;
    ResetCrosshair();
    a.zoomon = 0;
    sxd.selecton = 0;
    SelectCancelLine(sxd);
    sxd.selectoff = 0;
    a.selectm = a.entolmsg;
    sxd.intersecon = sxd.intersecoff = 0;
    // The vertices are shown once more while VertexSel still holds them; the clear comes after.
    if (!sxd.VertexSel.empty() && a.SelectV == 1) {
        ShowVertices(0);
        a.SelectV = 0;
    }
    // The kept vertex selection goes too, so a LastSv straight after this answers Unable.
    a.LVSel.clear();
    sxd.VertexSel.clear();
    a.OsnapOn = 0;
    // Set before the object test, so that a redraw follows even when only vertices were selected.
    sxd.drawchange = 2;
    if (!sxd.SelectStr.empty())
        NeedPart(Parts().ModSxd1).CancelSelectStr(sxd.SelectStr, sxd.drawchange, sxd.flcnt, sxd.refreshz);
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::SelectAddCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (a.energty == SelectMinus_c && sxd.extendon != 0)
        return StepEnd::Unable; // Extend and Trim pick their own objects
    // 28 gives 1 and 29 gives 0. The command then leaves energty at 30, the toggle's number.
    sxd.SelectAdd = a.energty == SelectPlus_c ? 1 : 0;
    a.delcmnd = 1;
    a.energty = SelectToggle_c;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::SelectToggleCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.SelectAdd = sxd.SelectAdd == 1 ? 0 : 1;
    // The toggle takes the number of the state it has reached, so that CommandNameBlock fetches
    // that command's text: with SelectAdd at 1 it becomes 0 and energty 29.
    a.energty = sxd.SelectAdd == 1 ? SelectPlus_c : SelectMinus_c;
    CommandNameBlock(a);
    a.delcmnd = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::SelectVertexCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    const bool points = a.energty == SelectPoints_c;
    if (points)
        a.KeepSelect = -1;
    // KeepSelect is already set when the cancel runs, whereas SelectV and SelectPoints are set
    // after it, so the cancel cannot reset them.
    CancelRoutine();
    sxd.StartPointInput();
    a.SelectV = 1;
    if (points)
        NeedPart(Parts().KeloDim).SelectPoints = true;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::LastSvCommand(KeloActionState& a)
{
    if (a.LVSel.empty())
        return StepEnd::Unable;
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    CommandEnd();
    SelectStartVertexInput(sxd);
    // The kept selection is moved, not copied: LVSel is emptied, and a second LastSv is Unable
    // until something fills it again. CommandEnd runs first so that it cannot undo the input
    // switches.
    sxd.VertexSel = a.LVSel;
    a.LVSel.clear();
    ShowVertices(-1);
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::MakeSvCommand(KeloActionState& a)
{
    if (a.SelRecs != 1)
        return StepEnd::Unable;
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    MakeVertexSelection();
    // VertexSel tells whether any vertex was made. If so, further points add to it; if not, the
    // command ends here.
    if (!sxd.VertexSel.empty())
        SelectStartVertexInput(sxd);
    else
        CommandEnd();
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::SelectAllCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (sxd.LastRec.empty())
        return StepEnd::Unable;
    CommandEnd();
    // The walk counts what it selects afresh.
    int32_t selectcnt = 0;
    // The count lives only in this call and is dropped on return.
    cModKelo::NearEnerg85(sxd.SelectAll, sxd.drawchange, selectcnt, sxd.SelectStr, a.AllSp, sxd.aasxdar, sxd.objpoi,
                          a.llnff, a.SelRecs);
    return StepEnd::End;
}
