// The start of a control's engine: its work folder and the lock that marks
// it live, the options folder, the mouse type, the start-up calls of the
// old design and the interpreter's start-up run.
#include "control/commands/cModKelo.h"

#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cMouse.h"
#include "control/construct/PrgRest_options.h"
#include "control/store/prgSxd4_file.h"

void cModKelo::StartKelo()
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cKeloNav& nav = NeedPart(parts_.KeloNav);
    cModLb1* lb1 = parts_.ModLb1;

    if (LibMath::Settings* settings = parts_.Settings)
        settings->mbfMode = false;
    if (lb1)
        lb1->Com.Number = 1000;

    // Every start works in a new folder of its own, held by its lock file
    // until the engine ends. With no folder there is nowhere to put the
    // options or the work files: the engine does not start.
    // The folder comes with its lock already held, which the engine keeps.
    int lockFd = -1;
    const std::string work = prgSxd4::MakeWorkFolder(lockFd);
    if (work.empty())
        return;
    HoldWorkLockFile(lockFd);
    dim.sWorkDir(work);

    const std::string options = dim.sDirOpt();
    if (options.empty() || !LibFileIO::DirExists(options)) {
        dim.sDirOpt(dim.sWorkDir() + "~OPTKELO/");
        const std::string made = dim.sDirOpt();
        if (LibFileIO::DirExists(made))
            PrgRest::ExtractOptionFiles(made);
    }

    float buttons = 3;
    if (cMouse* mouse = parts_.Mouse) {
        mouse->Parent(nav.hwnd());
        buttons = static_cast<float>(mouse->ButtonCount());
    }
    // A count the system reports as none, negative or above 3 is a
    // three-button mouse.
    dim.MouseType = buttons > 3 || buttons <= 0 ? 3 : buttons;

    dim.sKeloFile.clear();
    if (lb1) {
        lb1->Com.TextRows = 25;
        lb1->Com.ScreenMode = 0;
        lb1->Com.CurrentFolder.clear();
        lb1->Com.ScreenKind = rt::Variant(int16_t(2));
        LibGen::GetCurDir(lb1->Com.CurrentFolder);
        lb1->ArxiExe();
        lb1->SetSwapProgram();
        lb1->KillAllTemp();
        lb1->Mouseins();
    }

    int16_t mode = 0;
    {
        nav.fFormOn = true;
        struct Resume {
            cKeloNav& nav;
            ~Resume() { nav.fFormOn = false; }
        } resume{nav};
        nav.Interpreter().KeloAction(mode);
    }
    if (mode == -1 && lb1)
        lb1->TelosExe();
}
