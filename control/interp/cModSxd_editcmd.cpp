// The commands that cut, join or break up the selected records: Extend
// (36), Trim (38), Fillet (37), Break (39), Pedit (55), Explode (54) and
// Explode_Block (113), each its own handler of one table. They set the
// switches; the walk changes the records.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

#include <cmath>

namespace {

using StepEnd = KeloActionSteps::StepEnd;
using EditCmdHandler = StepEnd (KeloActionInterpreter::*)(KeloActionState& a);

struct EditCmdRow {
    int16_t action;
    EditCmdHandler handler;
};

constexpr int16_t EditCmdSelect_c = 4;
constexpr int16_t EditCmdNearest_c = 10;
constexpr int16_t EditCmdSelectAdd_c = 28;
constexpr int16_t EditCmdRedraw_c = 31;
constexpr int16_t EditCmdExtend_c = 36;
constexpr int16_t EditCmdExplodeBlock_c = 113;
constexpr int16_t EditCmdNoFilletMsg = 30;

} // namespace

StepEnd KeloActionInterpreter::TrimEditCommands(int16_t& /*mode*/)
{
    static const EditCmdRow kRows[] = {
        {36, &KeloActionInterpreter::ExtendTrimCommand}, {38, &KeloActionInterpreter::ExtendTrimCommand},
        {37, &KeloActionInterpreter::FilletCommand},     {39, &KeloActionInterpreter::BreakCommand},
        {55, &KeloActionInterpreter::PeditCommand},      {54, &KeloActionInterpreter::ExplodeCommand},
        {113, &KeloActionInterpreter::ExplodeCommand},
    };
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    KeloActionState& a = sxd.ActionState;
    for (const EditCmdRow& row : kRows) {
        if (a.energty != row.action)
            continue;
        // Each works on the selection; Pedit also on a vertex selection.
        const bool vertexPedit = row.handler == &KeloActionInterpreter::PeditCommand && !sxd.VertexSel.empty();
        if (a.SelRecs == 0 && !vertexPedit)
            return StepEnd::Unable;
        return (this->*row.handler)(a);
    }
    return StepEnd::Unable;
}

StepEnd KeloActionInterpreter::ExtendTrimCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    const bool extend = a.energty == EditCmdExtend_c;
    RunningCommandCancel();
    a.selectm.clear();
    a.CmdArmed = 1;
    sxd.extendon = extend ? 1 : 2;
    // The items to change are picked on top of the selection of edges.
    if (sxd.SelectAdd == 0)
        QueueAction(EditCmdSelectAdd_c);
    return QueueAction(EditCmdSelect_c);
}

StepEnd KeloActionInterpreter::FilletCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    RunningCommandCancel();
    a.CmdArmed = 1;
    if (sxd.flcnt == 2) {
        sxd.refrxyz = 2;
        sxd.ShowObjects(0);
        NeedPart(Parts().Instance).Commands().FilletMsg(sxd.extcnt, a.delcmnd);
        CancelRoutine();
    } else {
        StringCancel();
        NeedPart(Parts().ModSxd1).UnableComMsg(a.delcmnd);
    }
    return QueueAction(EditCmdSelect_c);
}

StepEnd KeloActionInterpreter::BreakCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    RunningCommandCancel();
    a.CmdArmed = 1;
    if (sxd.flcnt != 1) {
        StringCancel();
        NeedPart(Parts().ModSxd1).UnableComMsg(a.delcmnd);
        return StepEnd::End;
    }
    // The break points are taken with the Nearest snap.
    sxd.lineon = 2;
    sxd.BreakOn = 1;
    sxd.BreakOff = 0;
    return QueueAction(EditCmdNearest_c);
}

StepEnd KeloActionInterpreter::PeditCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    RunningCommandCancel();
    if (!sxd.VertexSel.empty()) {
        NeedPart(Parts().Instance).Commands().PeditVertexSel(sxd.VertexSel, sxd.VertRec, a.sProperties);
        CommandEnd();
        sxd.drawchange = 2;
        return StepEnd::End;
    }
    // The walk at the end of the step joins the selected records.
    sxd.PeditOn = 1;
    sxd.drawchange = 2;
    a.CmdArmed = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::ExplodeCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    RunningCommandCancel();
    sxd.ExplodeOn[0] = 1;
    sxd.drawchange = 2;
    a.CmdArmed = 1;
    a.ExplodeBlockOn = a.energty == EditCmdExplodeBlock_c ? 1 : 0;
    // The block walk reads its own switch while the explode walk runs.
    sxd.fTextCmd113 = a.ExplodeBlockOn;
    Redraw();
    // The records the explode made get their handles.
    dim.PutHandles = true;
    sxd.ShowObjects(0);
    dim.PutHandles = false;
    sxd.fTextCmd113 = 0;
    QueueFollowUp(a, EditCmdRedraw_c);
    return StepEnd::End;
}

void cModKelo::FilletMsg(int16_t extcnt, int16_t& delcmnd)
{
    if (extcnt != 0) {
        delcmnd = 1;
        return;
    }
    if (cModSxd* sxd = parts_.ModSxd; sxd && sxd->HasLinks())
        sxd->Links().ShowMessage(EditCmdNoFilletMsg);
}
