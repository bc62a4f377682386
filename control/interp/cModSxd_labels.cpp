// The label, layer and property commands and the circle and wall starts,
// each its own handler of one table: File_Label (114), Block_Label (115),
// Thaw (93), Freeze (94), the property changes Change_Layer to Change_h
// (95 to 101), Circle (103), Circle2p (111), Wall (108) and Wall3p (206).
#include "control/interp/KeloActionInterpreter.h"
#include "control/interp/CommandRows.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

namespace {

using StepEnd = KeloActionSteps::StepEnd;

constexpr int16_t LabelsFreeze_c = 94;
constexpr int16_t LabelsSet_c = 63;
constexpr int16_t LabelsCircle_c = 103;
constexpr int16_t LabelsBlockInsertKind = 4;

StepEnd LabelsFileLabel(CommandStep& s)
{
    const int16_t knf = 1;
    cKeloDim& dim = NeedPart(s.parts.KeloDim);
    NeedPart(s.parts.Instance).Commands().ChangeBlockLabel(s.a.viewcl, knf, dim.sKeloFile, s.sxd.sTitle);
    s.a.delcmnd = 1;
    s.in.CommandEnd();
    // The label is written with the drawing's header when it is saved.
    dim.IsChanged = true;
    return StepEnd::End;
}

StepEnd LabelsBlockLabel(CommandStep& s)
{
    cModSxd& sxd = s.sxd;
    if (s.a.SelRecs != 1 || NeedPart(s.parts.KeloDim).KindSelected != LabelsBlockInsertKind || sxd.blkfile.empty())
        return StepEnd::Unable;
    const int16_t knf = 2;
    std::string FLabel;
    NeedPart(s.parts.Instance).Commands().ChangeBlockLabel(s.a.viewcl, knf, sxd.blkfile, FLabel);
    sxd.blkfile.clear();
    s.a.delcmnd = 1;
    s.in.CommandEnd();
    return StepEnd::End;
}

StepEnd LabelsThawFreeze(CommandStep& s)
{
    cModSxd& sxd = s.sxd;
    s.in.CommandEnd();
    sxd.drawchange = 1;
    int16_t PutU = 1;
    NeedPart(s.parts.ModSxd1).UndoThawFreeze(s.a.energty, sxd.LayerNo, sxd.LayerOff, PutU);
    // The current layer frozen: the user chooses another one.
    const auto layer = static_cast<size_t>(sxd.LayerNo);
    if (sxd.LayerNo >= 0 && layer < sxd.LayerOff.size() && sxd.LayerOff[layer] == 1)
        s.in.QueueFollowUp(s.a, LabelsSet_c);
    return StepEnd::End;
}

StepEnd LabelsPropertyChange(CommandStep& s)
{
    cModSxd& sxd = s.sxd;
    if (sxd.SelectStr.empty())
        return StepEnd::Unable;
    s.in.RunningCommandCancel();
    int16_t boxans = 0, Changen = 0;
    NeedPart(s.parts.Instance)
        .Commands()
        .ChangeDialogBox(sxd.BakRnd, s.a.viewcl, boxans, s.a.energty, Changen, sxd.ChangeW, sxd.ChPstyle);
    if (boxans == 1) {
        // The next redraw writes the value into the selected records.
        sxd.ChangeOn = Changen;
        sxd.drawchange = 2;
    } else {
        s.in.RunningCommandCancel();
    }
    return StepEnd::End;
}

StepEnd LabelsCircle(CommandStep& s)
{
    KeloActionState& a = s.a;
    s.in.CancelRoutine();
    s.in.StartLineInput(a);
    a.ArcOn = 1;
    a.points3On = 0;
    a.CentRadOn = a.energty == LabelsCircle_c ? 1 : 2; // centre and radius, or diameter
    return StepEnd::End;
}

// The wall's line input: the third point follows the two of its side.
void LabelsWallInput(CommandStep& s, int16_t WallKind)
{
    KeloActionState& a = s.a;
    s.in.StartLineInput(a);
    a.ArcOn = 1;
    a.WallKind = WallKind;
    a.CentRadOn = 0;
    a.points3On = 1;
}

StepEnd LabelsWall(CommandStep& s)
{
    KeloActionState& a = s.a;
    s.in.CancelRoutine();
    int16_t boxans = 0;
    NeedPart(s.parts.Instance).Commands().DimDialogBox(a.viewcl, boxans, a.kWallWidth);
    if (boxans != 1) {
        s.in.CommandEnd();
        a.delcmnd = 1;
        return StepEnd::End;
    }
    LabelsWallInput(s, 1);
    return StepEnd::End;
}

StepEnd LabelsWall3p(CommandStep& s)
{
    s.in.CancelRoutine();
    LabelsWallInput(s, 2);
    return StepEnd::End;
}

} // namespace

StepEnd KeloActionInterpreter::LabelLayerCommands(int16_t& /*mode*/)
{
    static const CommandRow kRows[] = {
        {114, 114, &LabelsFileLabel},
        {115, 115, &LabelsBlockLabel},
        {93, LabelsFreeze_c, &LabelsThawFreeze},
        {95, 101, &LabelsPropertyChange},
        {103, 103, &LabelsCircle},
        {111, 111, &LabelsCircle},
        {108, 108, &LabelsWall},
        {206, 206, &LabelsWall3p},
    };
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    CommandStep s{*this, Parts(), sxd.ActionState, sxd};
    return RunCommandRows(kRows, s);
}
