// The store's helper members around files: drawing-file names, block files
// and the block folder, switching drawings, Save As and small command steps.
#include "control/store/cModSxd1.h"

#include "control/cad/cModLb1.h"
#include "control/common/BlockNames.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/prgGlobals.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_file.h"

#include <cstdio>
#include <fstream>

namespace {

std::string UpperAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A block name that names a file in the folder and nothing else: "*" and
// "?" would make the path a pattern that the file layer matches against
// every block of the folder.
bool PlainFileName(std::string_view name)
{
    if (name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || static_cast<unsigned char>(c) < 32 ||
            c == 127)
            return false;
    return true;
}

} // namespace

// ---- Drawing-file names ------------------------------------------------------------------

void cModSxd1::GiveMeFile(std::string_view sxdfl, std::string& savefile)
{
    if (sxdfl.empty())
        return;
    std::string name(sxdfl);
    std::replace(name.begin(), name.end(), '\\', '/');
    savefile = prgSxd4::StripKloExtension(prgSxd4::GetDrawingFolder(sxdfl, klIndex()) + name) + ".KLO";
}

// ---- Block files and folders ----------------------------------------------------------------

void cModSxd1::BlockDir(std::string& DirBlock)
{
    DirBlock.clear();
    cKeloDim* dim = parts_.KeloDim;
    if (!dim || dim->sKeloFile.empty() || dim->sWorkDir().empty())
        return;
    DirBlock = dim->sKLFDir();
    if (!LibFileIO::DirExists(DirBlock))
        LibFileIO::MakeDir(DirBlock);
}

std::string cModSxd1::sBlockDir(std::string_view fileName)
{
    cKeloDim* dim = parts_.KeloDim;
    if (fileName.empty() || !dim || dim->sWorkDir().empty())
        return {};
    return dim->sKLFDir();
}

void cModSxd1::MakeBlockDirectory()
{
    std::string dir;
    BlockDir(dir);
}

void cModSxd1::DeleteAllInKLFDir()
{
    cKeloDim* dim = parts_.KeloDim;
    if (!dim || dim->sWorkDir().empty())
        return; // never a folder relative to wherever the process stands
    if (LibFileIO::DirExists(dim->sKLFDir()))
        LibFileIO::KillFile(dim->sKLFDir() + "*");
}

void cModSxd1::GiveMeBlock(std::string_view name, std::string& Bfl)
{
    Bfl.clear();
    // The name may come from an insert record's field, the undo entry or
    // the kill list, in the drawing's code page: the file is named by the
    // text.
    const std::string fl = BlockNames::Text(parts_.Conversion(), name);
    if (fl.empty() || !PlainFileName(fl))
        return;
    std::string dir;
    if (blockLib_ == 1) {
        cKeloDim* dim = parts_.KeloDim;
        dir = dim ? dim->sLibDir() : std::string();
        if (!dir.empty() && !LibFileIO::DirExists(dir))
            LibFileIO::MakeDir(dir);
    } else {
        BlockDir(dir);
    }
    Bfl = prgSxd4::FindFileNoCase(dir + fl + ".BLK");
}

void cModSxd1::KillNoKlBlkFiles()
{
    cKeloDim* dim = parts_.KeloDim;
    if (!dim || dim->sKeloFile.empty() || dim->sWorkDir().empty())
        return;
    cMemStream* blocks = parts_.BlocksMem;
    cModLb1 lb1(parts_);
    const std::string dir = dim->sKLFDir();
    lb1.KillAllBlk(dir + "*.BBL"); // leftovers of an interrupted clean-up
    const std::string list = dim->sWorkDir() + "~block.tmp";
    int32_t kept = 0;
    if (LibFileIO::FileExists(list)) {
        std::ifstream in(list, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // The file's own extension: the folders before it (the
            // temporary folder's) and the block's name may hold ".BLK" too.
            const size_t p = UpperAscii(line).rfind(".BLK");
            if (line.empty() || p == std::string::npos)
                continue;
            const std::string keptName = line.substr(0, p + 1) + "BBL";
            if (!LibFileIO::FileExists(keptName))
                std::rename(prgSxd4::FindFileNoCase(line).c_str(), keptName.c_str());
            if (blocks) {
                if (kept == 0)
                    blocks->DisableAllByStartId("[BLK]");
                blocks->SetEnabledData(prgSxd4::BlockStreamKey(line), true);
            }
            ++kept;
        }
    }
    lb1.KillAllBlk(dir + "*.BLK");
    if (kept > 0 && LibFileIO::DirExists(dir))
        LibFileIO::RenameExtInDir(dir, "BBL", "BLK");
    LibFileIO::RemoveDir(LibFileIO::RemoveBackslash(dir));
    if (!LibFileIO::DirExists(dir) && blocks)
        blocks->DisableAllByStartId("[BLK]");
    LibFileIO::KillFile(list);
}

void cModSxd1::RenBBLFiles()
{
    cKeloDim* dim = parts_.KeloDim;
    if (!dim || dim->sKeloFile.empty() || dim->sWorkDir().empty())
        return;
    const std::string dir = LibFileIO::AddBackslash(LibFileIO::RemoveBackslash(dim->sKLFDir()));
    if (LibFileIO::DirExists(dir))
        LibFileIO::RenameExtInDir(dir, "BBL", "BLK");
}

// ---- Switching drawings --------------------------------------------------------------------

bool cModSxd1::SwapSxdDrawFiles(std::string& nowfile, const std::string& requested)
{
    cKeloDim* dim = parts_.KeloDim;
    cKeloProp* prop = parts_.KeloProp;
    cModSxd* sxd = parts_.ModSxd;
    cModLb1 lb1(parts_);
    lb1.mousehide();
    if (dim)
        dim->sKeloFile = requested;
    if (nowfile.empty() && requested.empty()) {
        lb1.TelosExe();
        return true;
    }
    if (requested == nowfile)
        return true;
    if (!nowfile.empty() && sxd) {
        if (dim && dim->IsChanged) {
            bool save = prop && prop->SaveOnExit() != 0;
            if (!save) {
                // Changes are not dropped without asking.
                float answer = 0;
                LibGen::AskYesNo("Να αποθηκευτούν οι αλλαγές στο " + nowfile, answer);
                save = answer == 1;
            }
            int16_t ok = 0;
            if (save && !sxd->SAVEsxdFile(nowfile, ok)) {
                // Closing now would drop the changes the user meant to
                // keep: the drawing stays as it is, under its own name.
                dim->sKeloFile = nowfile;
                TellNotSaved(prop, nowfile, "SwapSxdDrawFiles", NotSavedThen::StaysOpen);
                return false;
            }
        }
        if (dim)
            dim->IsChanged = false;
        sxd->CloseSxdFiles(0);
    }
    if (requested.empty()) {
        lb1.TelosExe();
        return true;
    }
    if (sxd) {
        sxd->OpenSxdFiles();
        sxd->LOADsxdFile(requested);
    }
    nowfile = requested;
    return true;
}

void cModSxd1::CheckNowFile(std::string& oldnowfile, const std::string& nowfile, int16_t& MustSave,
                            int16_t& MustReSet)
{
    MustReSet = nowfile != oldnowfile ? 1 : 0;
    std::string path;
    GiveMeFile(nowfile, path);
    if (path.empty() || !LibFileIO::FileExists(prgSxd4::FindFileNoCase(path))) {
        MustSave = 1; // a drawing that was never saved
        if (nowfile == oldnowfile)
            if (cModSxd* sxd = parts_.ModSxd) {
                sxd->CloseSxdFiles(0);
                sxd->OpenSxdFiles();
                sxd->LOADsxdFile(nowfile);
            }
    }
    oldnowfile.clear();
}

void cModSxd1::SaveAsFile(int16_t viewcl, int16_t& boxans, std::string& nowfile)
{
    cDirect* direct = parts_.Direct;
    cKeloDim* dim = parts_.KeloDim;
    std::string folder, name;
    if (direct)
        direct->Get_SaveAsFile(folder, name);
    const bool requested = !name.empty();
    if (requested) {
        if (!folder.empty()) {
            if (!LibFileIO::DirExists(folder))
                return;
            if (dim)
                dim->sDataDir(folder);
        }
        boxans = 1;
    } else if (SxdCommandCalls* kelo = parts_.ModKelo) {
        kelo->GetFileDialogBox(viewcl, boxans, 0, name);
    }
    if (boxans != 1)
        return;
    if (name.empty()) {
        LibGen::Beep();
        return;
    }
    int16_t answer = -1;
    SxdCommandCalls::CheckFileName(name, answer);
    if (answer == 0)
        return;
    // A bare name goes to the data folder; a name with "/" is a path to a
    // folder of its own. Either way its last part takes no extension, drive
    // or backslash.
    const size_t slash = name.rfind('/');
    if (name.find_first_of("\\:.", slash == std::string::npos ? 0 : slash + 1) != std::string::npos) {
        LibGen::Beep();
        return;
    }
    if (requested)
        nowfile = name;
    int16_t ok = 0;
    if (cModSxd* sxd = parts_.ModSxd)
        sxd->SAVEsxdFile(name, ok);
    // The control's FileSaveAs answers with the save's own result.
    if (direct)
        direct->SaveAsResult = ok;
    // The user who typed the name is told when nothing was written (a
    // folder that is not there): silence would read as a saved drawing.
    if (!requested && ok != 1)
        TellNotSaved(parts_.KeloProp, name, "Save_As", NotSavedThen::Nothing);
}

void cModSxd1::TellNotSaved(const cKeloProp* prop, const std::string& file, const char* title, NotSavedThen then)
{
    const bool greek = prop && prop->Language() == 30;
    const char* what = nullptr;
    switch (then) {
    case NotSavedThen::Nothing:
        what = greek ? ": το σχέδιο δεν αποθηκεύτηκε." : ": the drawing could not be saved.";
        break;
    case NotSavedThen::FileKept:
        what = greek ? ": το σχέδιο δεν αποθηκεύτηκε· το αρχείο μένει όπως ήταν."
                     : ": the drawing could not be saved; the file stays as it was.";
        break;
    case NotSavedThen::StaysOpen:
        what = greek ? ": το σχέδιο δεν αποθηκεύτηκε και μένει ανοιχτό με τις αλλαγές του."
                     : ": the drawing could not be saved; it stays open with its changes.";
        break;
    }
    LibGen::ShowMessage(file + what, title, LibGen::MsgExclamation);
}

void cModSxd1::FilerFile(int16_t& boxans, std::string& blockname, std::string_view ext)
{
    cKeloDim* dim = parts_.KeloDim;
    // The instance's own bridge: its outside tools are attached to it.
    cModLb1 alone(parts_);
    cModLb1& lb1 = parts_.ModLb1 ? *parts_.ModLb1 : alone;
    lb1.mousehide();
    const std::string kept = dim ? dim->sKeloFile : std::string();
    if (dim)
        dim->sKeloFile.clear();
    lb1.ExecFile(ext);
    const std::string chosen = dim ? dim->sKeloFile : std::string();
    boxans = chosen.empty() ? 0 : 1;
    blockname = chosen;
    if (dim)
        dim->sKeloFile = kept;
}

// ---- Small command steps ---------------------------------------------------------------------

void cModSxd1::UnableComMsg(int16_t& delcmnd)
{
    delcmnd = 1;
    if (cModSxd* sxd = parts_.ModSxd)
        sxd->Links().ShowMessage(20);
}

void cModSxd1::ComSwapNewFile(int16_t& drawchange, int16_t& menuchange, int16_t& Scrollchange)
{
    drawchange = 1;
    menuchange = 1;
    Scrollchange = 1;
}

void cModSxd1::OpenSxdPolyline(int16_t& polyLnOn, int16_t& lineon, int16_t& firstsec, float aasxdar, float objpoi,
                               std::vector<uint8_t>& sxdarr, float& BAKaasxdar, float& BAKobjpoi)
{
    polyLnOn = 1;
    lineon = 1;
    firstsec = 0;
    if (cModSxd* sxd = parts_.ModSxd)
        sxd->SaveSxddata(aasxdar, sxdarr);
    BAKobjpoi = objpoi;
    BAKaasxdar = aasxdar;
}
