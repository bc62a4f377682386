// Erase (23), Undo (24) and Redo (25). None of them edits a record: each
// leaves the selection, the erase switch, the redraw request and the
// transformation state for the walk at the end of the step, which does the
// work and records its own undo entries.
#include "control/interp/KeloActionInterpreter.h"

#include "control/api/cKeloNav.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

#include <cstdlib>

namespace {

using StepEnd = KeloActionSteps::StepEnd;

constexpr int16_t UndoErase_c = 23;
constexpr int16_t UndoUndo_c = 24;
constexpr int16_t UndoRedo_c = 25;
constexpr int16_t UndoSetLayer_c = 63;
constexpr int16_t UndoEmptyMsg_c = 7;
constexpr size_t UndoBlockName_c = 8;

// The bytes an entry of the kind needs after its 2-byte kind; shorter is
// nothing to undo.
size_t UndoKindDataLen(int16_t kind, int16_t blokl)
{
    switch (kind) {
    case 1:
    case 2:
        return blokl == 1 ? UndoBlockName_c : 0;
    case 22:
    case 23:
        return 5;
    case 24:
    case 25:
        return 1;
    case 30:
        return 8;
    default:
        return 0;
    }
}

// The inverse transformation of an entry into the walk's transformation
// state.
void UndoTakeTransform(cModSxd& sxd, const cModSxd1::TransfUndo& t)
{
    sxd.redostr = t.redo;
    sxd.redoon = t.redoFlag;
    sxd.SelectStr = t.selection;
    sxd.drawchange = t.drawingChange;
    sxd.noselected = t.noSelection;
    sxd.rotateon = t.rotateOn;
    sxd.theta = t.angle;
    sxd.RotX = t.cx;
    sxd.RotY = t.cy;
    sxd.mirroron = t.mirrorOn;
    sxd.mirX1 = t.mx1, sxd.mirY1 = t.my1, sxd.mirX2 = t.mx2, sxd.mirY2 = t.my2;
    sxd.scaleon = t.scaleOn;
    // A move carries its displacement in the scale factors.
    if (t.scaleOn != 0 || t.moveOn != 0) {
        sxd.ScaleX = t.sx;
        sxd.ScaleY = t.sy;
    }
    sxd.moveon = t.moveOn;
    sxd.StretchOn = t.stretchOn;
    sxd.TranformOn = t.transformOn;
    sxd.TransArr = t.matrix;
    // The walk moves the ends each record's flag names.
    if (t.stretchOn != 0)
        sxd.UndofsStr = t.stretchFlags;
}

} // namespace

StepEnd KeloActionInterpreter::EraseUndoRedo(int16_t& /*mode*/)
{
    KeloActionState& a = NeedPart(Parts().ModSxd).ActionState;
    if (a.energty == UndoErase_c)
        return EraseCommand(a);
    return UndoRedoCommand(a);
}

void KeloActionInterpreter::ClearRedrawCache()
{
    if (cMemStream* cache = Parts().RedrawMem)
        cache->DeleteAllData();
}

StepEnd KeloActionInterpreter::EraseCommand(KeloActionState& a)
{
    if (a.SelRecs == 0)
        return StepEnd::Unable;
    ClearRedrawCache();
    if (!ArmingBlock(a))
        return StepEnd::End;
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    a.CmdArmed = 0;
    a.selectm = a.entolmsg;
    sxd.eraseon = 1;
    sxd.RedoErase = false;
    sxd.drawchange = 2;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::UndoRedoCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModSxd1& sxd1 = NeedPart(Parts().ModSxd1);
    cModKelo& kelo = NeedPart(Parts().Instance).Commands();
    const cKeloProp* prop = Parts().KeloProp;
    if (prop && prop->UndoRedoOn() == 0)
        return StepEnd::Unable;
    const bool undo = a.energty == UndoUndo_c;
    ClearRedrawCache();
    // The queued next entry of a group: when the walk of the entry before
    // kept its addresses as the selection (it does while a Block or an
    // Insert waits for its point), they go quietly; a Cancel here would drop
    // the rest of the group (the erase under a block's insert would never
    // come back).
    if (a.FromBuffer == 1 && !a.UndoGroupSel.empty() && sxd.SelectStr == a.UndoGroupSel)
        sxd.EraseSelStr();
    a.UndoGroupSel.clear();
    if (!sxd.SelectStr.empty()) {
        // A selection turns the command into a Cancel; no entry is touched.
        CommandEnd();
        a.energty = 1;
        CommandNameBlock(a);
        return StepEnd::DispatchAgain;
    }
    std::string undostr;
    a.selectm.clear();
    sxd.noselected = 0;
    a.delcmnd = 1;
    // The walk of the step before has recorded its entry; a further entry
    // of the same step comes now or never.
    const bool groupNext = sxd.RedoGroupNext && a.FromBuffer == 1;
    sxd.RedoGroupNext = false;
    if (undo) {
        int16_t energ = 2;
        sxd1.UndoBuffer(energ, undostr);
        if (!undostr.empty() && a.FromBuffer == 0) {
            sxd.CurRedoStr.clear();
            sxd.RedoRest.clear();
            sxd.ContUndo = 0;
            sxd.ContRedo = 0;
        }
    } else if (sxd.ContRedo == -1) {
        // The Redo right after a swap was undone does nothing, once.
        sxd.ContRedo = 0;
        a.energty = 0;
        return StepEnd::DispatchAgain;
    } else if (sxd.ContRedo == 1 || (groupNext && !sxd.CurRedoStr.empty())) {
        // An entry that continues the step: the walk records it as such
        // (ContRedo 2), and the step's next entry waits behind it.
        undostr = sxd.CurRedoStr;
        sxd.ContRedo = 2;
        sxd.CurRedoStr.clear();
        if (!sxd.RedoRest.empty()) {
            sxd.CurRedoStr = std::move(sxd.RedoRest.back());
            sxd.RedoRest.pop_back();
        }
    } else {
        if (sxd.redostr.empty() && sxd.RedoPush != 0)
            kelo.PopRedoStr(sxd.redostr, sxd.RedoPush);
        undostr = sxd.redostr;
    }
    int16_t kind = undostr.size() >= 2 ? LibMath::Bin2ToInt(std::string_view(undostr).substr(0, 2)) : 0;
    int16_t blokl = 0;
    {
        int16_t probe = static_cast<int16_t>(std::abs(kind)), range = 0, none = 0;
        cModSxd1::SeeKindUndo(probe, range, blokl, none);
        if (undostr.size() < 2 || undostr.size() < 2 + UndoKindDataLen(probe, blokl)) {
            // Nothing, or an entry cut short: nothing to undo.
            sxd.Links().ShowMessage(UndoEmptyMsg_c);
            return StepEnd::End;
        }
    }

    a.zoomon = 0;
    sxd.selecton = 0;
    cModSxd1::CancelLine(sxd.lineon, a.lineoff, sxd.firstsec, a.points3On, a.pointOn, a.ArcOn, a.LineCnt);
    sxd.selectoff = 0;
    sxd.mselect = 0;
    a.OsnapOn = 0;
    sxd.RangeSel = 0;
    sxd.intersecon = 0;
    sxd.intersecoff = 0;
    blokl = 0;

    bool queued = false; // the next Undo or Redo of a group waits in the queue
    if (kind < 0) {
        sxd.ContUndo = 1;
        kind = static_cast<int16_t>(-kind);
        QueueFollowUp(a, a.energty);
        queued = true;
    }
    cModSxd1::SeeKindUndo(kind, sxd.RangeSel, blokl, sxd.noselected);
    if (!ApplyUndoEntry(a, undo, kind, blokl, undostr)) {
        sxd.Links().ShowMessage(UndoEmptyMsg_c);
        return StepEnd::End;
    }

    // Only the entry that continued a group is counted; the group's first
    // entry, reached from the queue, leaves the count as it found it.
    if (sxd.ContUndo == 1) {
        const bool swap = sxd.CurRedoStr.size() >= 2 &&
                          std::abs(LibMath::Bin2ToInt(std::string_view(sxd.CurRedoStr).substr(0, 2))) == 30;
        if (swap) {
            sxd.ContRedo = 1;
        } else {
            // Entries are undone newest first and redone oldest first: the
            // redo strings of the entries undone before this one wait
            // behind it. An entry that leaves nothing to redo ends the
            // redo of the step before it.
            if (sxd.redostr.empty())
                sxd.RedoRest.clear();
            else if (!sxd.CurRedoStr.empty())
                sxd.RedoRest.push_back(std::move(sxd.CurRedoStr));
            sxd.CurRedoStr = sxd.redostr;
        }
        ++sxd.ContUndo;
    }
    if (!sxd.CurRedoStr.empty() && !undo && (sxd.ContRedo == 0 || sxd.ContRedo == 2)) {
        QueueFollowUp(a, UndoRedo_c);
        if (sxd.ContRedo == 0)
            sxd.ContRedo = 1;
        sxd.RedoGroupNext = true;
        queued = true;
    }
    if (queued)
        a.UndoGroupSel = sxd.SelectStr;
    kelo.PushRedoStr(sxd.redostr, sxd.RedoPush);
    return StepEnd::End;
}

bool KeloActionInterpreter::ApplyUndoEntry(KeloActionState& a, bool undo, int16_t kind, int16_t blokl,
                                           std::string& undostr)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModSxd1& sxd1 = NeedPart(Parts().ModSxd1);
    cModKelo& kelo = NeedPart(Parts().Instance).Commands();
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    switch (kind) {
    case 1:
    case 2: {
        std::string BFKl;
        cModKelo::NearKind1(a.selectm, a.entolmsg, a.delcmnd, blokl, BFKl, undostr, sxd.SelectStr, a.SelRecs,
                            a.llnff, kind, sxd.eraseon, sxd.drawchange, sxd.redostr);
        kelo.NearKind(kind, sxd.noselected, sxd.redostr, sxd.SelectStr, blokl, sxd.BFKill, BFKl, sxd.ShowBl,
                      sxd.SetBlock, sxd.RangeSel);
        sxd.RedoErase = !undo && kind == 2;
        return true;
    }
    case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
    case 20: case 21: case 26: case 27: {
        cModSxd1::TransfUndo t;
        if (!sxd1.MakeTransfUndo(kind, undostr, t))
            return false;
        UndoTakeTransform(sxd, t);
        // The walk at the end of the step transforms the entry's records
        // only when it is told the kind of the transformation.
        cModSxd1::Nearmatrch(sxd.Matrch, sxd.rotateon, sxd.mirroron, sxd.scaleon, sxd.moveon, sxd.TranformOn);
        return true;
    }
    case 13: {
        int16_t redoFlag = sxd.redoon;
        if (!sxd1.Kind13Undo(undostr, sxd.SelectStr, sxd.oldxyz, sxd.refrxyz, sxd.redostr, sxd.drawchange,
                             redoFlag, a.energty))
            return false;
        sxd.redoon = redoFlag;
        return true;
    }
    case 16:
    case 17: {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!sxd1.Kind1617Undo(undostr, x1, y1, x2, y2))
            return false;
        if (kind == 16)
            sxd.redostr = LibMath::IntToBin2(17) +
                          LibMath::PackSingles4(Parts().Conversion(), sxd.zx1, sxd.zy1, sxd.zx2, sxd.zy2);
        else
            sxd.redostr.clear();
        sxd.zx1 = x1, sxd.zy1 = y1, sxd.zx2 = x2, sxd.zy2 = y2;
        ZoomStackPush(); // marks the window changed for the container, as every push does
        sxd.drawchange = 1;
        sxd.refreshz = 2;
        return true;
    }
    case 22:
    case 23:
        sxd.SelectStr = undostr.substr(2);
        cModKelo::ChangeUndoRedo(kind, sxd.redostr, sxd.SelectStr, sxd.noselected, sxd.redoon, sxd.ChangeOn,
                                 sxd.ChangeW, sxd.drawchange, a.energbuf, Parts().Conversion());
        a.SelRecs = a.llnff > 0 ? static_cast<int16_t>(sxd.SelectStr.size() / static_cast<size_t>(a.llnff)) : 0;
        sxd.RefrTxtArc[0] = 2;
        return true;
    case 24:
    case 25: {
        const int16_t layer = static_cast<unsigned char>(undostr.back());
        sxd.drawchange = 1;
        int16_t PutU = 0;
        const int16_t undoEnergty = kind == 25 ? int16_t(93) : int16_t(94);
        const int16_t redoKind = kind == 25 ? int16_t(24) : int16_t(25);
        if (undo) {
            sxd.redostr = LibMath::IntToBin2(redoKind) + std::string(1, undostr.back());
        } else {
            sxd.redostr.clear();
            sxd.redoon = 1;
            PutU = 1;
        }
        sxd1.UndoThawFreeze(undoEnergty, layer, sxd.LayerOff, PutU);
        if (sxd.LayerNo >= 0 && static_cast<size_t>(sxd.LayerNo) < sxd.LayerOff.size() &&
            sxd.LayerOff[static_cast<size_t>(sxd.LayerNo)] == 1)
            QueueFollowUp(a, UndoSetLayer_c);
        return true;
    }
    case 30: {
        const int32_t h1 = LibMath::Bin4HiFirstToLong(std::string_view(undostr).substr(2, 4));
        const int32_t h2 = LibMath::Bin4HiFirstToLong(std::string_view(undostr).substr(6, 4));
        cKeloNav* nav = Parts().KeloNav;
        if (!nav)
            return true;
        const bool savedPause = dim.UndoPause;
        const int16_t savedContinue = nav->ContinueUndo();
        if (undo)
            dim.UndoPause = true;
        else
            nav->ContinueUndo(-1);
        if (nav->SwapHandles(h2, h1)) {
            if (undo) {
                sxd.EraseRedoStr();
                sxd.ContRedo = -1;
                sxd.CurRedoStr.clear();
                sxd.RedoRest.clear();
                sxd.redostr.clear();
            } else {
                sxd.redoon = 1;
                sxd.CurRedoStr.clear();
                sxd.RedoRest.clear();
            }
            sxd.ContUndo = 0;
        }
        if (undo)
            dim.UndoPause = savedPause;
        else
            nav->ContinueUndo(savedContinue);
        return true;
    }
    default:
        return true;
    }
}

