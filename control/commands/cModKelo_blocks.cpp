// The block library of the commands: a block copied from the shared library
// into the drawing's own block folder, the block file an insert or a new
// block uses (a whole drawing made a block on the way), and the removal of
// a block's files.
#include "control/commands/cModKelo.h"

#include "control/common/BlockNames.h"
#include "control/common/LibFileIO.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"

#include <QString>

#include <fstream>
#include <string>

namespace {

// The companion of a block file: its extension "BLK" replaced by "~lk"
// (the block without its section part).
std::string BlocksCompanion(const std::string& blockFile)
{
    return blockFile.size() < 3 ? std::string() : blockFile.substr(0, blockFile.size() - 3) + "~lk";
}

std::string BlocksUpper(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }

// A drawing is told by its file's own name: a folder on the way (an old
// project folder "plans.klo") makes no other file a drawing.
bool BlocksIsDrawingPath(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return BlocksUpper(name).find(".KLO") != std::string::npos;
}

} // namespace

void cModKelo::BlockLibCopyFiles(const std::string& blockname, int16_t BlockLib)
{
    if (BlockLib == 0 || blockname.empty())
        return;
    cModSxd1& s1 = NeedPart(parts_.ModSxd1);
    std::string source, target;
    s1.GiveMeBlock(blockname, source);
    s1.SetBlockLib(0);
    s1.GiveMeBlock(blockname, target);
    s1.SetBlockLib(1);
    if (source.empty() || target.empty())
        return;
    const std::string companion = BlocksCompanion(source);
    const std::string from = LibFileIO::FileExists(companion) ? companion : source;
    LibFileIO::CopyFileIfNeeded(from, target);
    LibFileIO::KillFile(companion);
}

void cModKelo::InsertBlockMeth(std::string& BFKill, std::string& blockname, std::string& savefile, int16_t& problem,
                               int16_t newblk, int16_t& BlockLib)
{
    cModSxd1& s1 = NeedPart(parts_.ModSxd1);
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const int32_t h = NeedPart(parts_.Handle).Handle();
    blockname = BlocksUpper(blockname);
    std::string probe;
    s1.GiveMeBlock(blockname, probe);
    if (probe.empty()) {
        // A name that is no plain file name would reach outside the block
        // folders: it is refused before any file is touched.
        problem = 10;
        return;
    }
    if (BlockNames::Field(parts_.Conversion(), blockname).empty()) {
        // The insert keeps the name in eight bytes of the drawing's code
        // page; a name they cannot hold (Greek letters under a Latin code
        // page) would make its block file, erase the items and then find
        // no insert to write: it is refused before anything changes.
        problem = 10;
        return;
    }
    if (BlockLib == 2) {
        BlockLib = 1;
        const bool givenDrawing = LibFileIO::FileExists(savefile) && BlocksIsDrawingPath(savefile);
        std::string p;
        if (LibFileIO::FileExists(savefile))
            p = savefile;
        else
            s1.GiveMeFile(blockname, p);
        if (p.empty() || !LibFileIO::FileExists(p)) {
            problem = 10;
            return;
        }
        s1.GiveMeBlock(blockname, savefile);
        if ((!LibFileIO::FileExists(savefile) || givenDrawing) && BlocksIsDrawingPath(p)) {
            const std::string folder = dim.sKLFDir();
            if (LibFileIO::FileExists(folder + "0~*.BLK")) {
                problem = 58;
                return;
            }
            GetExternalData(p, h, -1);
            if (!CopyAndConvertToBlockFile(p, savefile, true) || !LibFileIO::FileExists(savefile)) {
                problem = 58;
                return;
            }
            if (LibFileIO::FileExists(folder + "*.BLK") || givenDrawing)
                BlocksToLibrary(folder);
        }
        s1.GiveMeBlock(blockname, savefile);
        problem = 0;
    } else {
        s1.GiveMeBlock(blockname, savefile);
        problem = 0;
        if (newblk == 0) {
            const std::string companion = BlocksCompanion(savefile);
            LibFileIO::KillFile(companion);
            if (GetExternalData(savefile, h, -1) == -1 && CopyAndConvertToBlockFile(savefile, companion, true) &&
                LibFileIO::FileExists(companion))
                savefile = companion;
        }
    }
    if (!BFKill.empty() && newblk == 1) {
        std::string name = BFKill.substr(0, 8);
        KillBlockFiles(name);
        BFKill.clear();
    }
    if (newblk == 1 && LibFileIO::FileExists(savefile))
        problem = 9;
    else if (newblk == 0 && !LibFileIO::FileExists(savefile))
        problem = 10;
}

void cModKelo::BlocksToLibrary(const std::string& folder)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const std::string list = dim.sWorkDir() + "dirblk.tmp";
    try {
        LibFileIO::ListFilesToText(folder + "*.BLK", list);
    } catch (const LibFileIO::FileError&) {
        LibFileIO::KillFile(list);
        return;
    }
    const std::string library = dim.sLibDir();
    std::ifstream in(list, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The file's own extension, its last four bytes: a block's name may
        // hold ".BLK" too, and upper-casing the whole name may change its
        // length.
        if (line.size() < 4 || BlocksUpper(line.substr(line.size() - 4)) != ".BLK" || library.empty())
            continue;
        const std::string name = line.substr(0, line.size() - 4);
        const std::string target = prgSxd4::FindFileNoCase(library + name + ".BLK");
        if (!LibFileIO::FileExists(target))
            LibFileIO::CopyFileIfNeeded(folder + line, target);
    }
    in.close();
    LibFileIO::KillFile(list);
}

void cModKelo::KillBlockFiles(std::string& fl)
{
    while (!fl.empty() && fl.back() == ' ')
        fl.pop_back();
    if (fl.empty())
        return;
    cModSxd1& s1 = NeedPart(parts_.ModSxd1);
    const size_t numbered = fl.find("~0");
    std::string path;
    if (numbered != std::string::npos && numbered + 2 == fl.size()) {
        // Every numbered variant of the name: the path of the name itself
        // with its final 0 made the pattern's "*".
        s1.GiveMeBlock(fl, path);
        if (path.size() > 4)
            LibFileIO::KillFile(path.replace(path.size() - 5, 1, "*"));
    } else if (numbered == std::string::npos) {
        s1.GiveMeBlock(fl, path);
        LibFileIO::KillFile(path);
        s1.SetBlockLib(1);
        s1.GiveMeBlock(fl, path);
        LibFileIO::KillFile(path);
        s1.SetBlockLib(0);
    } else {
        s1.GiveMeBlock(fl, path);
        LibFileIO::KillFile(path);
    }
}
