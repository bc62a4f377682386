// Drawing sessions: opening on a named or a temporary drawing, switching,
// ending, and the working folders.
#include "control/shell/KeloShell.h"

#include "control/commands/cModKelo.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/prgSxd4_file.h"
#include "platform/runtime/Runtime.h"

#include <QString>

namespace {

// A name "with a backslash" is one with a folder part: either separator.
bool HasFolder(const std::string& name)
{
    return name.find_first_of("/\\") != std::string::npos;
}

std::string Upper(const std::string& s)
{
    return QString::fromStdString(s).toUpper().toStdString();
}

} // namespace

void KeloShell::EndTemporary()
{
    KeloInstance* in = host_.Instance();
    if (!in)
        return;
    in->Dim().IsChanged = false;
    in->Commands().CloseTempLockFile();
    in->Commands().KillTempFileDirectory();
    in->Dim().FileIsTemporary = false;
}

bool KeloShell::StartKelo(const std::string& sFileName)
{
    // Each step that fails is reported and the next one runs.
    auto step = [&](auto&& f) {
        try {
            f();
        } catch (const rt::Error& e) {
            host_.ShowError(e.Description().toStdString(), "StartKelo function");
        }
    };
    step([&] { host_.SetIndex(); });
    KeloInstance* in = host_.Instance();
    if (!in)
        return false;
    step([&] {
        if (fSessionOn && in->Dim().MagnifyOn)
            host_.CloseMagnifier();
    });
    std::string name;
    if (!sFileName.empty() && HasFolder(sFileName)) {
        if (prgSxd4::FileFolderMissing(sFileName))
            return false;
        name = sFileName;
    } else {
        // A new temporary drawing; a name without a folder is ignored. No
        // folder could be made: nothing is opened. A temporary drawing open
        // now ends first: its folder would be forgotten and never removed.
        // The folder comes with its lock already held, which the drawing
        // keeps: a lock taken anew would leave the folder unheld meanwhile.
        int lockFd = -1;
        const std::string folder = prgSxd4::MakeWorkFolder(lockFd);
        if (folder.empty())
            return false;
        if (fSessionOn && in->Dim().FileIsTemporary)
            step([&] { EndTemporary(); });
        in->Commands().HoldTempLockFile(folder, lockFd);
        step([&] { in->Dim().sDataDir(folder); });
        name = "TEMP";
    }
    step([&] {
        host_.SetIndex();
        filename(name);
    });
    return fSessionOn;
}

std::string KeloShell::filename()
{
    const std::string name = host_.NavFilename();
    if (name.empty())
        return {};
    return prgSxd4::StripKloExtension(name) + ".KLO";
}

void KeloShell::filename(const std::string& sFileName)
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in || in->klIndex() == 0)
        return;
    if (!sFileName.empty() && HasFolder(sFileName) && prgSxd4::FileFolderMissing(sFileName))
        return;
    cKeloDim& dim = in->Dim();
    const std::string full = prgSxd4::MakeFullDrawingPath(sFileName, in->klIndex());
    // Temporary is only the folder this control made for a temporary
    // drawing, judged on the name now opened: a named drawing ends a
    // temporary one first and is never temporary itself, so that ending the
    // control never drops its changes.
    const std::string& made = in->Commands().TempLockFolder();
    const bool temporary = !full.empty() && !made.empty() && prgSxd4::GetFilePath(full) == made;
    if (temporary) {
        dim.FileIsTemporary = true;
    } else {
        if (dim.FileIsTemporary && fSessionOn)
            EndTemporary();
        dim.FileIsTemporary = false;
    }
    const std::string current = host_.NavFilename();
    if (Upper(full) == Upper(current))
        return;
    if (!current.empty() && fSessionOn) {
        host_.MarkNewBounds();
        host_.UpdateScrollBars();
    }
    host_.NavFilename(full);
    if (fSessionOn)
        return;

    // The first drawing opens the session: the engine starts with the timer
    // held, so that no tick runs a step on a half-started engine.
    const bool bitmap = dim.DrawingBMPOn;
    if (bitmap) {
        host_.SetPointer(11, KeloShellHost::Cursor::Hourglass);
        dim.Loading = true;
    }
    fSessionOn = true;
    host_.SetIndex();
    struct Release {
        cKeloDim& dim;
        KeloShellHost& host;
        bool bitmap;
        ~Release()
        {
            if (bitmap) {
                host.SetPointer(0, KeloShellHost::Cursor::Default);
                dim.Loading = false;
            }
            dim.StopTimerOn = false;
        }
    } release{dim, host_, bitmap};
    host_.ClearScreen();
    host_.TimerEnabled(false);
    dim.StopTimerOn = true;
    host_.StartEngine();
    host_.TimerEnabled(true);
    host_.fFormOn(false);
}

void KeloShell::EndKelo()
{
    host_.SetIndex();
    host_.TimerEnabled(false);
    KeloInstance* in = host_.Instance();
    if (fSessionOn && in) {
        if (in->Dim().MagnifyOn)
            host_.CloseMagnifier();
        host_.AbortPrinting();
        host_.DispatchCommand(35); // Exit_c
        if (in->Dim().FileIsTemporary) {
            // The data folder stays named; the flag goes with the folder.
            EndTemporary();
        }
    }
    host_.NavFilename(std::string());
    fSessionOn = false;
    fMouseWasOver = false;
    host_.ResetScrollState();
    host_.UpdateScrollBars();
}

void KeloShell::DirsSet(const std::string& sDirOpt, const std::string& sDirData, const std::string& sDirLib,
                        const std::string& sDirCom)
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in)
        return;
    cKeloDim& dim = in->Dim();
    if (!sDirOpt.empty())
        dim.sDirOpt(sDirOpt);
    if (!sDirData.empty())
        dim.sDataDir(sDirData);
    if (!sDirLib.empty())
        dim.sLibDir(sDirLib);
    if (!sDirCom.empty())
        dim.sComDir(sDirCom);
}

void KeloShell::DirsGet(std::string& sDirOpt, std::string& sDirData, std::string& sDirLib, std::string& sDirCom)
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in)
        return;
    cKeloDim& dim = in->Dim();
    sDirOpt = dim.sDirOpt();
    sDirData = dim.sDataDir();
    sDirLib = dim.sLibDir();
    sDirCom = dim.sComDir();
}

bool KeloShell::PauseKelo()
{
    return host_.fFormOn();
}

void KeloShell::PauseKelo(bool on)
{
    host_.SetIndex();
    host_.fFormOn(on);
}

bool KeloShell::ContinueUndo()
{
    return host_.ContinueUndo();
}

void KeloShell::ContinueUndo(bool on)
{
    host_.SetIndex();
    host_.ContinueUndo(on);
}
