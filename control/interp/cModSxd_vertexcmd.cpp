// The vertex commands on the interpreter's side (501 to 600): the
// parameter each asks for, the vertex selection they work on (picked by
// hand, or made from the one selected record), the pen Centroid draws
// with, the hand-over to the vertex library and how each command ends.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/prgNew1.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

namespace {

constexpr int16_t VertexCmdCopyIn = 501;
constexpr int16_t VertexCmdCopyOut = 502;
constexpr int16_t VertexCmdCentroid = 504;
constexpr int16_t VertexCmdHatch = 511;
constexpr int16_t VertexCmdRoof = 515;
constexpr int16_t VertexCmdTaxis = 516;
constexpr int16_t VertexCmdBreak = 517;

} // namespace

KeloActionSteps::StepEnd KeloActionInterpreter::VertexCommands(int16_t& /*mode*/)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModSxd1& sxd1 = NeedPart(Parts().ModSxd1);
    cModKelo& kelo = NeedPart(Parts().Instance).Commands();
    KeloActionState& a = sxd.ActionState;
    const int16_t command = a.energty;
    a.VertInfo.clear();

    // The parameter: a distance for the copies, the hatch file for Hatch.
    int16_t boxans = 1;
    if (command == VertexCmdCopyIn || command == VertexCmdCopyOut) {
        kelo.DimDialogBox(a.viewcl, boxans, a.CpWall);
        if (boxans != 0)
            a.VertInfo = std::string(1, command == VertexCmdCopyIn ? '\1' : '\2') +
                         prgNew1::VarToText(rt::Variant(a.CpWall));
    } else if (command == VertexCmdHatch) {
        kelo.HatchDialogBox(a.viewcl, boxans, a.Hdist, a.Htheta, a.Hin, a.Hbrd, a.HMask);
        if (boxans != 0)
            kelo.MakeHatchAsciiFile(a.Hdist, a.Htheta, a.Hin, a.Hbrd, a.VertInfo, a.HMask);
    }
    if (boxans == 0) {
        CommandEnd();
        a.delcmnd = 1;
        return StepEnd::End;
    }

    // The vertex selection: the one picked by hand, else one made from the
    // selected record (Taxis and P_Break collect its path as segments and
    // need exactly one record).
    const bool ordered = command == VertexCmdTaxis || command == VertexCmdBreak;
    if (sxd.VertexSel.empty()) {
        if (ordered) {
            if (a.SelRecs != 1) {
                sxd1.UnableComMsg(a.delcmnd);
                CancelRoutine();
                return StepEnd::End;
            }
            sxd.PTaxiNomisi = 1;
        }
        MakeVertexSelection();
        sxd.PTaxiNomisi = 0;
        if (sxd.VertexSel.empty()) {
            CommandEnd();
            a.VertInfo.clear();
            sxd1.UnableComMsg(a.delcmnd);
            return StepEnd::End;
        }
        a.TmpVertSel = 1;
    }

    const bool centroid = command == VertexCmdCentroid;
    if (centroid) {
        a.SavePtype = a.GrPtype;
        a.GrPtype = a.DivGrStyle;
        a.SaveDrawStyle = sxd.DrawStyle;
        sxd.DrawStyle = a.DivGrStyle;
    }
    int16_t handed = command;
    try {
        kelo.VertexEnergeia(handed, a.VertInfo, sxd.VertexSel, sxd.VertRec, a.GrClr, a.sProperties);
    } catch (...) {
        if (centroid) {
            a.GrPtype = a.SavePtype;
            sxd.DrawStyle = a.SaveDrawStyle;
        }
        throw;
    }
    if (centroid) {
        a.GrPtype = a.SavePtype;
        sxd.DrawStyle = a.SaveDrawStyle;
    }
    a.VertInfo.clear();
    a.delcmnd = 1;

    if (ordered)
        sxd.VertexSel.clear();
    if (command == VertexCmdHatch) {
        ExplodeRangeUndoPush(command);
        VertexSelectionRelease(a);
    }
    if (command == VertexCmdRoof || command >= VertexCmdBreak)
        NewRecordsUndoRedraw(a);
    if (ordered)
        CommandEnd();
    if (a.TmpVertSel == 1) {
        a.TmpVertSel = 0;
        sxd.VertexSel.clear();
    }
    return StepEnd::End;
}
