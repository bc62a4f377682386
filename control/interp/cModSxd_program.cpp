// The commands that change the drawing file or the program's state or start
// an outside program, each its own handler of one table: Shell (69), Load
// (71), LoadMacro (73), Mouse (110), Save_Icon (116), Setup (118), Close
// (120), Save_As (121), EXEC (145), Install (146); and the screen restore
// after an outside program or a file change. A command whose condition
// does not hold answers Unable: the dispatch ends it with the
// unable-command message, as it ends every action no handler takes.
#include "control/interp/KeloActionInterpreter.h"
#include "control/interp/CommandRows.h"

#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgNew1.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

namespace {

using StepEnd = KeloActionSteps::StepEnd;

constexpr int16_t ProgramCancel_c = 1;
constexpr int16_t ProgramSetup_c = 118;
constexpr int16_t ProgramSetupDialog = 1, ProgramInstallDialog = 2;

StepEnd ProgramShell(CommandStep& s)
{
    s.in.CancelRoutine();
    // The shell's own errors are not the drawing's concern.
    (void)prgNew1::OpenCommandShell();
    s.in.ScreenRestore();
    return StepEnd::End;
}

StepEnd ProgramLoad(CommandStep& s)
{
    KeloActionState& a = s.a;
    cModSxd& sxd = s.sxd;
    cModSxd1& sxd1 = NeedPart(s.parts.ModSxd1);
    sxd.ResetScreen();
    s.in.CancelRoutine();
    a.oldnowfile = a.nowfile;
    cKeloNav& nav = NeedPart(s.parts.KeloNav);
    if (!sxd1.SwapSxdDrawFiles(a.nowfile, nav.filename())) {
        // The shown drawing could not be saved and stays: the control names
        // it again, and a drawing never saved is not reloaded empty.
        nav.KeepFilename(a.nowfile);
        a.oldnowfile.clear();
        s.in.ScreenRestore();
        return StepEnd::End;
    }
    s.in.ScreenRestore();
    int16_t ReLoadDone = 0;
    sxd1.CheckNowFile(a.oldnowfile, a.nowfile, a.MustSave, ReLoadDone);
    if (ReLoadDone == 1) {
        // Another drawing: its pen is taken from the properties again.
        a.MustReadPen = 1;
        sxd.RefreshKeloProperties();
    }
    s.in.ZoomToLimits();
    return StepEnd::End;
}

StepEnd ProgramLoadMacro(CommandStep& s)
{
    KeloActionState& a = s.a;
    const cKeloDim& dim = NeedPart(s.parts.KeloDim);
    s.in.CancelRoutine();
    int16_t xm = dim.KlMouseX, ym = dim.KlMouseY;
    float vav = 0;
    s.sxd.SxdMouseXY(xm, ym, a.entryX, a.entryY, vav);
    // The macro player runs this file from the next step on.
    a.MacroFile = dim.sKeloFile + ".mcr";
    a.delcmnd = 1;
    return StepEnd::End;
}

StepEnd ProgramMouse(CommandStep& s)
{
    s.in.CommandEnd();
    s.in.SetMouseType(s.a.iMouseType);
    return StepEnd::End;
}

StepEnd ProgramSaveIcon(CommandStep&) { return StepEnd::End; }

StepEnd ProgramSetupInstall(CommandStep& s)
{
    KeloActionState& a = s.a;
    cModSxd& sxd = s.sxd;
    const bool setup = a.energty == ProgramSetup_c;
    const int16_t Dialog = setup ? ProgramSetupDialog : ProgramInstallDialog;
    s.in.CommandEnd();
    if (NeedPart(s.parts.KeloProp).DialogEnabled() != 0)
        s.in.ExecBox(Dialog);
    sxd.drawchange = 1;
    if (!setup)
        return StepEnd::End;
    const float OldHorind = sxd.horind;
    sxd.RefreshKeloProperties();
    if (sxd.GridOn == 1)
        a.GridRefresh = 1;
    if (sxd.horind != OldHorind)
        sxd.ResetScreen();
    return StepEnd::End;
}

StepEnd ProgramClose(CommandStep& s)
{
    KeloActionState& a = s.a;
    cModSxd& sxd = s.sxd;
    if (sxd.lineon == 0 || a.LineCnt <= 2)
        return StepEnd::Unable;
    a.energty = 0;
    a.NewX = sxd.LineStartX;
    a.NewY = sxd.LineStartY;
    a.newz = sxd.LineStartZ;
    // As a typed point: no crosshair at the pointer.
    a.NoCross = 1;
    a.lineoff = 1;
    a.delcmnd = 1;
    // The closing segment is drawn now; the queued Cancel ends the input.
    s.in.QueueFollowUp(a, ProgramCancel_c);
    s.in.PointStep();
    return StepEnd::End;
}

StepEnd ProgramSaveAs(CommandStep& s)
{
    KeloActionState& a = s.a;
    s.in.CommandEnd();
    a.delcmnd = 1;
    int16_t boxans = 0;
    NeedPart(s.parts.ModSxd1).SaveAsFile(a.viewcl, boxans, a.nowfile);
    return StepEnd::End;
}

StepEnd ProgramExec(CommandStep& s)
{
    // The task comes from the work folder (execfrom 1); the outside tools
    // read it and start the program with an argument list, never through
    // a shell.
    int16_t nokexec = 0;
    s.in.ExecSxdProg(nokexec);
    s.a.delcmnd = 1;
    return StepEnd::End;
}

} // namespace

StepEnd KeloActionInterpreter::ProgramCommands(int16_t& /*mode*/)
{
    static const CommandRow kRows[] = {
        {69, 69, &ProgramShell},
        {71, 71, &ProgramLoad},
        {73, 73, &ProgramLoadMacro},
        {110, 110, &ProgramMouse},
        {116, 116, &ProgramSaveIcon},
        {118, 118, &ProgramSetupInstall},
        {146, 146, &ProgramSetupInstall},
        {120, 120, &ProgramClose},
        {121, 121, &ProgramSaveAs},
        {145, 145, &ProgramExec},
    };
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    CommandStep s{*this, Parts(), sxd.ActionState, sxd};
    return RunCommandRows(kRows, s);
}

void KeloActionInterpreter::ScreenRestore()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    KeloActionState& a = sxd.ActionState;
    cModLb1* lb1 = Parts().ModLb1;
    a.OldComH.clear();
    if (lb1)
        lb1->mousehide();
    sxd.SelectAdd = 1;
    if (lb1)
        lb1->EraseMhnSxd();
    cModSxd1::ComSwapNewFile(sxd.drawchange, a.menuchange, a.Scrollchange);
}

// The setup box and EXEC's program start go to the outside tools of the
// instance; EXEC's task comes from the work folder (execfrom 1), so the
// texts handed over start empty.
void KeloActionInterpreter::ExecBox(int16_t Dialog)
{
    if (cModLb1* lb1 = parts_.ModLb1)
        lb1->ExecBox(Dialog);
}

void KeloActionInterpreter::ExecSxdProg(int16_t& nokexec)
{
    nokexec = 1;
    cModLb1* lb1 = parts_.ModLb1;
    if (!lb1)
        return;
    std::string drive, folder, program, arguments;
    lb1->ExecSxdProg(1, 0, drive, folder, program, arguments, nokexec);
}
