// The commands that move or copy the selection: Transform_m (203), Rotate
// (13), Mirror (14), Scale (15), Move (16), Stretch (57), Array (60) with its
// next copy (62) and Offset (61), each its own handler of one table, and the
// arming of a selection command's first step; the Array and Offset number
// dialogs. The points and the work on the records are the two-point edit's.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd1.h"

#include <cmath>

namespace {

using StepEnd = KeloActionSteps::StepEnd;
using TransformHandler = StepEnd (KeloActionInterpreter::*)(KeloActionState& a);

struct TransformRow {
    int16_t action;
    TransformHandler handler;
    // Runs only with something selected.
    bool needsSelection;
};

constexpr int16_t TransformCopy_c = 33;
constexpr int16_t TransformNextCopy_c = 62;
constexpr int16_t TransformCreatedRange = 18;
constexpr size_t TransformAddressLength = 3;
constexpr int16_t TransformSelect_c = 4;

// An Array's count as the dialog's 16-bit field takes it; one it cannot
// hold starts the field at its default.
int16_t TransformDialogCount(float count)
{
    const float r = std::nearbyint(count);
    return std::isfinite(r) && r >= -32768.0f && r <= 32767.0f ? static_cast<int16_t>(r) : int16_t(0);
}

} // namespace

StepEnd KeloActionInterpreter::TransformCommands(int16_t& /*mode*/)
{
    static const TransformRow kRows[] = {
        {203, &KeloActionInterpreter::TransformMatrixCommand, true},
        {13, &KeloActionInterpreter::RotateCommand, true},
        {14, &KeloActionInterpreter::MirrorCommand, true},
        {15, &KeloActionInterpreter::ScaleCommand, true},
        {16, &KeloActionInterpreter::MoveCommand, true},
        {57, &KeloActionInterpreter::StretchCommand, true},
        {60, &KeloActionInterpreter::ArrayCommand, true},
        {62, &KeloActionInterpreter::NextCopyCommand, false},
        {61, &KeloActionInterpreter::OffsetCommand, false},
    };
    KeloActionState& a = NeedPart(Parts().ModSxd).ActionState;
    for (const TransformRow& row : kRows) {
        if (a.energty != row.action)
            continue;
        if (row.needsSelection && a.SelRecs == 0)
            return StepEnd::Unable;
        return (this->*row.handler)(a);
    }
    return StepEnd::Unable;
}

StepEnd KeloActionInterpreter::TransformMatrixCommand(KeloActionState& a)
{
    if (!ArmingBlock(a))
        return StepEnd::End;
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    const cKeloDim& dim = NeedPart(Parts().KeloDim);
    a.StayOn = dim.TransformStay ? 1 : 0;
    if (dim.AutoAction) {
        sxd.TranformOn = 1;
        ApplyEdit(a);
    }
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::RotateCommand(KeloActionState& a)
{
    if (!ArmingBlock(a))
        return StepEnd::End;
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.rotateon = 1;
    a.StayOn = NeedPart(Parts().KeloProp).RotateStay() ? 1 : 0;
    if (NeedPart(Parts().KeloDim).AutoAction) {
        ApplyEdit(a);
    } else {
        sxd.RotX = sxd.RotY = sxd.theta = 0;
        sxd.transtart = 1;
    }
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::MirrorCommand(KeloActionState& a)
{
    if (!ArmingBlock(a))
        return StepEnd::End;
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.mirroron = 1;
    sxd.transtart = 0;
    a.StayOn = NeedPart(Parts().KeloProp).MirrorStay() ? 1 : 0;
    if (NeedPart(Parts().KeloDim).AutoAction)
        ApplyEdit(a);
    else
        sxd.mirX1 = sxd.mirY1 = sxd.mirX2 = sxd.mirY2 = 0;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::ScaleCommand(KeloActionState& a)
{
    if (!ArmingBlock(a))
        return StepEnd::End;
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.scaleon = 1;
    a.scaleequ = a.DSclEqu;
    a.StayOn = NeedPart(Parts().KeloProp).ScaleStay() ? 1 : 0;
    if (NeedPart(Parts().KeloDim).AutoAction) {
        ApplyEdit(a);
    } else {
        sxd.ScaleX = sxd.ScaleY = sxd.RotX = sxd.RotY = 0;
        sxd.transtart = 1;
    }
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::MoveCommand(KeloActionState& a)
{
    if (!ArmingBlock(a))
        return StepEnd::End;
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    a.StayOn = 0;
    sxd.moveon = 1;
    if (NeedPart(Parts().KeloDim).AutoAction) {
        ApplyEdit(a);
    } else {
        sxd.ScaleX = sxd.ScaleY = 0;
        sxd.transtart = 1;
    }
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::StretchCommand(KeloActionState& a)
{
    if (!ArmingBlock(a))
        return StepEnd::End;
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.ScaleX = sxd.ScaleY = 0;
    sxd.moveon = 1;
    sxd.transtart = 1;
    sxd.StretchOn = 1;
    // The ends that move are those inside the window the records were
    // picked with (or the one the program set).
    sxd.selx1 = a.SelWinX1;
    sxd.sely1 = a.SelWinY1;
    sxd.selx2 = a.SelWinX2;
    sxd.sely2 = a.SelWinY2;
    // One flag for each selected record.
    sxd.UndofsStr.assign(static_cast<size_t>(a.SelRecs), '\0');
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::ArrayCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    RunningCommandCancel();
    const bool accepted = ArrayDialog(a.MultiMx, a.MultiMy);
    // No column or no row is no array either, whatever the other count:
    // the copies would otherwise go down a single column the user did not
    // ask for, or (placed by the program) none be made while the array
    // stayed running with its selection.
    if (accepted && a.MultiMx >= 1 && a.MultiMy >= 1 && a.MultiMx + a.MultiMy > 2) {
        sxd.lineon = 2;
        a.CmdArmed = 1;
        a.ArrayStr.clear();
        sxd.MultiOn = TransformCopy_c;
        a.MultiCx = a.MultiCy = 1;
        NeedPart(Parts().ModSxd1).PushSelectStr(sxd.SelectStr, a.CopySelStr);
        if (a.CopySelStr.empty())
            CommandEnd();
        return StepEnd::End;
    }
    // One position only, or none, is no array: the selection goes, nothing
    // is copied.
    cModSxd1::CancelMulti(sxd.MultiOn, a.CopySelStr, a.ArrayStr, a.MultiCx, a.MultiCy, a.MultiMx, a.MultiMy,
                          a.MultiBx, a.MultiBy, a.MultiDx, a.MultiDy);
    StringCancel();
    a.delcmnd = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::NextCopyCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModSxd1& sxd1 = NeedPart(Parts().ModSxd1);
    if (sxd.MultiOn == 0)
        return StepEnd::Unable;
    // The copies are placed here, one a step: the host's repeat of the same
    // array, asked for when its points were given, would copy every
    // position again, so that request is withdrawn.
    NeedPart(Parts().Direct).MultiOn = false;
    cModSxd1::MultiCount(sxd.MultiOn, a.MultiCx, a.MultiCy, a.MultiMx, a.MultiMy);
    if (sxd.MultiOn != 0) {
        // Every copy starts from the same selection: it is taken back and
        // parked again at once.
        sxd1.PopSelectStr(a.CopySelStr, sxd.SelectStr);
        sxd1.PushSelectStr(sxd.SelectStr, a.CopySelStr);
        if (!sxd.SelectStr.empty() && !a.CopySelStr.empty()) {
            a.SelRecs = static_cast<int16_t>(sxd.SelectStr.size() / TransformAddressLength);
            QueueFollowUp(a, sxd.MultiOn);
            QueueFollowUp(a, TransformNextCopy_c);
        } else {
            CommandEnd();
        }
        return StepEnd::End;
    }
    // The last copy is placed: all of them are one undo entry.
    a.ukind = TransformCreatedRange;
    sxd1.PutUndoString(a.ukind, a.ArrayStr, sxd.ContRedo);
    a.ArrayStr.clear();
    CancelRoutine();
    sxd.ResetMousePos();
    a.stauroson = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::OffsetCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (a.SelRecs == 0 && a.DimOn != 2)
        return StepEnd::Unable;
    if (a.DimOn != 2) {
        if (a.FromBuffer == 0 && a.DimOn == 1)
            a.DimOn = 0;
        if (!ArmingBlock(a))
            return StepEnd::End;
    }
    sxd.OffsetD = 1;
    const bool accepted = DistanceDialog(sxd.OffsetD) && sxd.OffsetD != 0;
    if (!accepted) {
        CommandEnd();
        return StepEnd::End;
    }
    // The side point is the next point given.
    sxd.OffsetOn = 1;
    sxd.StartPointInput();
    return StepEnd::End;
}

bool KeloActionInterpreter::ArrayDialog(float& MultiMx, float& MultiMy)
{
    int16_t mx = TransformDialogCount(MultiMx), my = TransformDialogCount(MultiMy);
    int16_t boxans = 0;
    NeedPart(Parts().Instance)
        .Commands()
        .ArrayDialogBox(NeedPart(Parts().ModSxd).ActionState.viewcl, boxans, mx, my);
    if (boxans != 1)
        return false;
    MultiMx = mx;
    MultiMy = my;
    return true;
}

bool KeloActionInterpreter::DistanceDialog(float& distance)
{
    int16_t boxans = 0;
    NeedPart(Parts().Instance)
        .Commands()
        .DimDialogBox(NeedPart(Parts().ModSxd).ActionState.viewcl, boxans, distance);
    return boxans == 1;
}
