// The commands around the drawing file and its blocks: Copy (33) with the
// paste of the control's own clipboard, Save (34), Save_Load (70), Exit
// (35), Block (40), Insert (41) and Insert_Klo (117), each its own handler
// of one table; the block insertion at the point, and the small routines
// they share.
#include "control/interp/KeloActionInterpreter.h"

#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/BlockNames.h"
#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/PrgRest.h"
#include "control/common/cDirect.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/common/StoreLimits.h"

#include <QByteArray>

#include <cmath>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace {

using StepEnd = KeloActionSteps::StepEnd;
using PointEnd = KeloActionInterpreter::PointEnd;
using FileCmdHandler = StepEnd (KeloActionInterpreter::*)(KeloActionState& a, int16_t& mode);

struct FileCmdRow {
    int16_t action;
    FileCmdHandler handler;
};

constexpr int16_t FileCmdSaveLoad_c = 70;
constexpr int16_t FileCmdAutoLimits_c = 50;
constexpr int16_t FileCmdBlock_c = 40;
constexpr int16_t FileCmdInsert_c = 41;
constexpr int16_t FileCmdInsertKlo_c = 117;
// The title of a drawing path: its name without folder and extension.
std::string FileCmdTitle(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// The block name of a drawing inserted without one: its title and "@",
// cut to 8 letters (a title of 8 or more keeps no "@").
std::string FileCmdDrawingBlockName(const std::string& path)
{
    return BlockNames::Cut(FileCmdTitle(path) + "@");
}

// Whether the records of the clipboard block being pasted, moved by the
// paste's displacement, stay within the coordinates the store keeps. The
// paste writes its records before it moves them, so this is settled first:
// a paste that cannot be placed writes nothing. The records (chunks of
// length-prefixed record bodies) are framed as a page and measured.
bool FileCmdPasteStorable(cModSxd& sxd, const QByteArray& block, float dx, float dy)
{
    const std::string_view items(block.constData(), static_cast<size_t>(block.size()));
    std::string page;
    prgSxd4::EachCopyRecord(items, [&page](std::string_view body) {
        std::string record = LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(body.size() + 4)));
        record += '[';
        record += body;
        record += ']';
        // Only a record whose frame and kind hold is measured (a damaged
        // one is not written either).
        bool whole = false;
        if (prgSxd4::CheckRunRecords(record, whole) == record.size())
            page += record;
    });
    if (page.empty())
        return true; // nothing is written
    std::vector<uint8_t> records((page.size() / 2 + 4) * 2, 0);
    std::memcpy(records.data(), page.data(), page.size());
    const std::span<uint8_t> walked = std::span<uint8_t>(records).first(page.size() + 2);
    LibMemory::ResetDrawPos(walked, 0, '[');
    LibMemory::ResetDrawPos(walked, 1, 1);
    LibMath::Matrix identity(3, 3);
    LibMath::MatIdentity(identity);
    float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    if (!sxd.Links().GetMemoryBorder(records, identity, x0, y0, z0, x1, y1, z1))
        return true;
    for (const double v : {double(x0) + dx, double(x1) + dx, double(y0) + dy, double(y1) + dy})
        if (!CoordinateStorable(v))
            return false;
    return true;
}

} // namespace

StepEnd KeloActionInterpreter::FileBlockCommands(int16_t& mode)
{
    static const FileCmdRow kRows[] = {
        {33, &KeloActionInterpreter::CopyCommand},   {34, &KeloActionInterpreter::SaveCommand},
        {70, &KeloActionInterpreter::SaveCommand},   {35, &KeloActionInterpreter::ExitCommand},
        {40, &KeloActionInterpreter::BlockCommand},  {41, &KeloActionInterpreter::BlockCommand},
        {117, &KeloActionInterpreter::BlockCommand},
    };
    KeloActionState& a = NeedPart(Parts().ModSxd).ActionState;
    for (const FileCmdRow& row : kRows)
        if (a.energty == row.action)
            return (this->*row.handler)(a, mode);
    return StepEnd::Unable;
}

StepEnd KeloActionInterpreter::CopyCommand(KeloActionState& a, int16_t& /*mode*/)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    if (dim.CopyKELO == 2) {
        if (!FileCmdPasteStorable(sxd, dim.CopyKELOClipboard.toBytes(), sxd.x1dist, sxd.y1dist)) {
            dim.fError = true; // the API's action reports the refusal
            return StepEnd::End;
        }
        // The paste of the control's own clipboard: its records written and
        // selected, given handles, then moved by the displacement already set.
        if (NeedPart(Parts().Instance).Commands().PasteKELOClip(sxd) != -1)
            return StepEnd::End;
        sxd.Handles.assign(1, 0); // the walk adds one row for each pasted record
        dim.NewHandles = true;
        sxd.ShowObjects(0);
        dim.NewHandles = false;
        NeedPart(Parts().Handle).SetNewHandles(sxd.Handles, dim.AutoAction);
        const bool paused = dim.UndoPause;
        dim.UndoPause = true;
        a.StayOn = 0;
        sxd.moveon = 1;
        ApplyEdit(a);
        dim.UndoPause = paused;
        return StepEnd::End;
    }
    if (a.SelRecs == 0)
        return StepEnd::Unable;
    if (!ArmingBlock(a))
        return StepEnd::End;
    if (dim.AutoAction && dim.SetProperty) {
        // A property job of the program: the items written again in place.
        if (a.SelAll == 0) {
            sxd.CrosshairReset();
            ExecuteOverSelection(a, false);
        }
        dim.AutoAction = false;
        CancelRoutine();
    } else if (sxd.MultiOn != 0) {
        // The next copy of an Array: its place is known, no point is asked.
        sxd.lineon = 2;
        a.lineoff = 0;
        sxd.firstsec = 0;
        a.CmdArmed = 1;
        cModSxd1::MultiFirstNewXY(a.FirstX, a.FirstY, a.NewX, a.NewY, a.MultiBx, a.MultiBy, a.MultiCx, a.MultiCy,
                                  a.MultiDx, a.MultiDy);
        sxd.firstsec = 1;
        PointStep();
    } else if (dim.AutoAction) {
        sxd.CrosshairReset();
        // Copies the store could not keep are not made; the API's action
        // reports the refusal.
        if (ResultsStorable(a, false))
            ExecuteOverSelection(a, false);
        else
            dim.fError = true;
        dim.AutoAction = false;
        CancelRoutine();
    }
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::SaveCommand(KeloActionState& a, int16_t& /*mode*/)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    NeedPart(Parts().Instance)
        .Commands()
        .CalcSxdScreen(tx1, ty1, tx2, ty2, sxd.horind, sxd.xminv, sxd.yminv, sxd.xmaxv, sxd.ymaxv, sxd.scrwx,
                       sxd.scrwy, sxd.minscrx, sxd.minscry);
    CommandEnd();
    sxd.SAVEsxdFile(a.nowfile, a.okSv);
    a.delcmnd = 1;
    if (a.energty != FileCmdSaveLoad_c)
        return StepEnd::End;
    if (a.okSv != 1) {
        // Reloading now would replace the drawing in memory by a file
        // that lacks its changes: the drawing stays as it is.
        cModSxd1::TellNotSaved(Parts().KeloProp, a.nowfile, "Save_Load", cModSxd1::NotSavedThen::FileKept);
        return StepEnd::End;
    }
    sxd.CloseSxdFiles(0);
    sxd.OpenSxdFiles();
    sxd.LOADsxdFile(dim.sKeloFile);
    ScreenRestore();
    ZoomToLimits();
    sxd.drawchange = 1;
    // The reloaded drawing is shown whole.
    QueueFollowUp(a, FileCmdAutoLimits_c);
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::ExitCommand(KeloActionState& a, int16_t& mode)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    mode = -1;
    CancelRoutine();
    if (!a.nowfile.empty() && dim.IsChanged) {
        const cKeloProp* prop = Parts().KeloProp;
        bool save = prop && prop->SaveOnExit() != 0;
        if (!save) {
            // Changes are not dropped without asking.
            float answer = 0;
            // The question box puts the question mark behind the text.
            LibGen::AskYesNo("Να αποθηκευτούν οι αλλαγές στο " + a.nowfile, answer);
            save = answer == 1;
        }
        if (save) {
            int16_t ok = 0;
            sxd.SAVEsxdFile(a.nowfile, ok);
            if (ok == 1) {
                dim.IsChanged = false;
            } else {
                // The session ends all the same: the user is told that the
                // file keeps what it held before, not left to find out.
                cModSxd1::TellNotSaved(prop, a.nowfile, "Exit", cModSxd1::NotSavedThen::FileKept);
            }
        } else {
            dim.IsChanged = false;
        }
    }
    a.nowfile.clear();
    a.sxdmnf.clear();
    a.energbuf.clear();
    a.Lay.clear();
    std::string butfil, pullfil;
    cModKelo::NearEraseStrings(a.endsxd, a.entolmsg, a.selectm, a.cmndline, a.gselect, butfil, a.polyStr, a.AllSp,
                               a.blockname, pullfil);
    a.sxdk = rt::OneBased<std::string>();
    std::string none;
    PrgRest::GetMessageText(-1, none, Parts());
    ZoomStackReset();
    dim.sKeloFile.clear();
    if (cKeloNav* nav = Parts().KeloNav)
        nav->ClearScreen();
    return StepEnd::AfterStep;
}

StepEnd KeloActionInterpreter::BlockCommand(KeloActionState& a, int16_t& /*mode*/)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModSxd1& sxd1 = NeedPart(Parts().ModSxd1);
    cModKelo& kelo = NeedPart(Parts().Instance).Commands();
    cDirect& direct = NeedPart(Parts().Direct);
    if (a.energty == FileCmdBlock_c) {
        if (a.SelRecs == 0)
            return StepEnd::Unable;
        a.CmdArmed = 1;
        // The handle walk lets the step's lock go when it ends: the step
        // keeps it.
        cKeloDim& dim = NeedPart(Parts().KeloDim);
        const bool locked = dim.fExitAction;
        sxd.GetAllHandles(sxd.Handles, 1, false);
        dim.fExitAction = locked;
    }
    RunningCommandCancel();
    a.BlLib = 1;
    sxd1.SetBlockLib(a.BlLib);
    int16_t boxans = 0;
    a.sKloFile.clear();
    float scale = 1, angle = 0;
    std::vector<std::string> props = a.sProperties;
    const bool given = a.energty == FileCmdInsertKlo_c && direct.Has_KloInData();
    if (given) {
        direct.Get_KloInData(a.sKloFile, a.blockname, a.FirstX, a.FirstY, a.FirstZ, scale, angle, props);
        boxans = 1;
        if (!LibFileIO::FileExists(a.sKloFile)) {
            if (!a.blockname.empty())
                a.energty = FileCmdInsert_c; // the stored block is inserted as Insert does
            else
                boxans = 0;
        } else if (a.blockname.empty()) {
            a.blockname = FileCmdDrawingBlockName(a.sKloFile);
        }
    } else {
        kelo.BlockDialogBox(a.viewcl, boxans, a.blockname);
    }
    while (!a.blockname.empty() && boxans == 1) {
        if (a.blockname == "?") {
            if (a.energty == FileCmdBlock_c) {
                a.blockname.clear();
                LibGen::Beep();
            } else {
                sxd1.FilerFile(boxans, a.blockname, "BLK");
                kelo.ScrollOff();
                ScreenRestore();
            }
            continue;
        }
        a.problem = 0;
        if (a.energty == FileCmdInsertKlo_c) {
            a.BlLib = 2;
            a.energty = FileCmdInsert_c;
        }
        a.newblk = a.energty == FileCmdBlock_c ? 1 : 0;
        kelo.InsertBlockMeth(sxd.BFKill, a.blockname, a.sKloFile, a.problem, a.newblk, a.BlLib);
        if (a.problem != 0) {
            sxd.Links().ShowMessage(a.problem);
            CommandEnd();
            return StepEnd::End;
        }
        if (given) {
            LibMath::Matrix matrix(3, 3);
            LibMath::MatIdentity(matrix);
            const int16_t iTrns = prgSxd4::MakeRotationScaleMatrix(angle, scale, matrix, Parts().klIndex) ? 1 : 0;
            InsertBlockAt(a, iTrns, matrix, props);
            return StepEnd::End;
        }
        sxd.StartPointInput();
        sxd.BlockOn = 1;
        if (a.PresetOn == -1) {
            // A preset point is used once.
            a.FirstX = a.PresetX;
            a.FirstY = a.PresetY;
            a.PresetOn = 0;
            BlockInsertPoint(a);
        }
        return StepEnd::End;
    }
    CommandEnd();
    return StepEnd::End;
}

PointEnd KeloActionInterpreter::BlockInsertPoint(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModSxd1& sxd1 = NeedPart(Parts().ModSxd1);
    if (a.newblk == 1) {
        // The selected items go, then their block file is written by the
        // walk's save mode with the point as its base.
        sxd.RotX = a.FirstX;
        sxd.RotY = a.FirstY;
        sxd.eraseon = 1;
        sxd.ShowObjects(0);
        sxd.eraseon = 0;
        a.BlLib = 0;
        sxd1.SetBlockLib(a.BlLib);
        sxd.savefile = a.sKloFile;
        sxd.onlyselect = 3;
        sxd.ShowObjects(0);
        sxd.savefile.clear();
        a.sKloFile.clear();
    }
    a.BlLib = 1;
    sxd1.SetBlockLib(a.BlLib);
    LibMath::Matrix matrix(3, 3);
    LibMath::MatIdentity(matrix);
    return InsertBlockAt(a, 0, matrix, a.sProperties);
}

PointEnd KeloActionInterpreter::InsertBlockAt(KeloActionState& a, int16_t iTrns, const LibMath::Matrix& matrix,
                                              const std::vector<std::string>& props)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    // An existing block is created (undo kind 3); a new one continues the
    // erase of its items (kind -14), so one Undo takes back both.
    const int32_t written =
        sxd.InsertBlock(a.newblk, a.blockname, a.FirstX, a.FirstY, a.FirstZ, iTrns, matrix, props);
    if (a.newblk == 0 && written != 0)
        KeepInsertedBlockFiles(sxd.BFKill, a.blockname);
    if (a.BlLib == 1)
        NeedPart(Parts().Instance).Commands().BlockLibCopyFiles(a.blockname, a.BlLib);
    CommandEnd();
    a.NoCross = 0;
    if (a.newblk == 1) {
        a.newblk = 0;
        // The erase took the block's items off the screen: its insert is
        // drawn in their place now, not only at the next full redraw.
        if (written != 0)
            sxd.RedrawLastObjects(sxd.LastRec);
        return PointEnd::AtOnce;
    }
    a.sLastObjs = sxd.LastRec;
    sxd.RedrawLastObjects(a.sLastObjs);
    a.newblk = 0;
    return PointEnd::Normal;
}

void KeloActionInterpreter::KeepInsertedBlockFiles(std::string& BFKill, const std::string& blockname)
{
    // The files of a block whose Block was undone wait to be deleted (at
    // the next Block, or when the drawing closes). Inserted again, the
    // block is in use: deleting them would leave this insert, and the
    // shared library, without the block.
    std::string field = BlockNames::Field(Parts().Conversion(), blockname);
    if (field.empty())
        return;
    field.resize(BlockNames::Most, ' ');
    for (size_t i = 0; i + BlockNames::Most <= BFKill.size(); i += BlockNames::Most)
        if (BFKill.compare(i, BlockNames::Most, field) == 0) {
            BFKill.erase(i, BlockNames::Most);
            return;
        }
}

void cModKelo::NearEraseStrings(std::string& endsxd, std::string& entolmsg, std::string& selectm,
                                std::string& cmndline, std::string& gselect, std::string& butfil,
                                std::string& polyStr, std::string& AllSp, std::string& blockname,
                                std::string& pullfil)
{
    for (std::string* s : {&endsxd, &entolmsg, &selectm, &cmndline, &gselect, &butfil, &polyStr, &AllSp,
                           &blockname, &pullfil})
        s->clear();
}

void cModKelo::ScrollOff()
{
    if (cModLb1* lb1 = parts_.ModLb1)
        lb1->Mouseins();
    NeedPart(parts_.ModSxd).ReSetClick();
}
