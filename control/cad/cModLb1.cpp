#include "control/cad/cModLb1.h"

#include "control/cad/cXmem.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/cKeloDim.h"
#include "control/common/LibMath.h"
#include "platform/win32/Win32.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Lb1Upper(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// A work folder the engine made for itself: it exists and its path holds
// "/@KL" and ".TMP" in any letter case.
bool Lb1IsTemporaryFolder(const std::string& folder)
{
    const std::string upper = Lb1Upper(folder);
    return upper.find("/@KL") != std::string::npos && upper.find(".TMP") != std::string::npos &&
           LibFileIO::DirExists(folder);
}

// The file that marks a live work folder; no wildcard delete takes it.
bool Lb1IsLockFile(const QString& name) { return name.compare(QStringLiteral("lock.tmp"), Qt::CaseInsensitive) == 0; }

// Deletes the plain files and links of the folder that match the pattern
// (without regard to case); folders and the lock file stay, errors are
// ignored.
void Lb1DeleteMatching(const std::string& folder, const char* pattern)
{
    const QString dir = QString::fromStdString(folder);
    for (const QString& name : win32::ListFiles(dir, QString::fromLatin1(pattern))) {
        if (Lb1IsLockFile(name))
            continue;
        std::error_code ec;
        const fs::path path = fs::path(folder) / name.toStdString();
        if (!fs::is_directory(fs::symlink_status(path, ec)))
            fs::remove(path, ec); // a link goes itself, never what it points to
    }
}

// Removes a folder with its plain files, the lock file included; a folder
// still holding anything else stays.
void Lb1RemoveFolder(const fs::path& folder)
{
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec)))
        return;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (!fs::is_directory(it->symlink_status(e2)))
            fs::remove(it->path(), e2);
    }
    fs::remove(folder, ec); // only when empty now
}

// True when the folder itself (not a link to one) belongs to this account.
// The temporary folder is shared by every account, and a folder of
// another account under the work folders' pattern is none of ours: its
// owner could swap what lies in it for links while the sweep walks it.
bool Lb1OwnFolder(const fs::path& folder)
{
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// True when no one holds the folder's "lock.tmp": it is missing, or its
// file lock can be taken (and is let go again at once).
bool Lb1Orphaned(const fs::path& folder)
{
    const fs::path lock = folder / "lock.tmp";
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(lock, ec)))
        return true;
    const int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false; // cannot tell: the folder stays
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace

cModLb1::cModLb1(const KeloParts& parts) : parts_(parts) {}

int32_t cModLb1::klIndex() { return parts_.klIndex; }

void cModLb1::KillAllBlk(std::string_view pattern)
{
    cKeloDim* dim = parts_.KeloDim;
    if (!dim || dim->sKeloFile.empty() || pattern.empty())
        return;
    LibFileIO::KillFile(pattern);
}

void cModLb1::TelosExe()
{
    if (!calls_)
        return;
    calls_->EngineEnd();
    KillAllTemp();
    cKeloDim* dim = parts_.KeloDim;
    const std::string work = dim ? dim->sWorkDir() : std::string();
    if (work.empty())
        return; // an engine that never had a work folder sweeps no one else's
    if (Lb1IsTemporaryFolder(work)) {
        // The drawing's block folder lies inside the work folder; while it
        // stays, the work folder cannot go.
        Lb1RemoveFolder(fs::path(dim->sKLFDir()));
        Lb1RemoveFolder(fs::path(work) / "~OPTKELO");
        Lb1RemoveFolder(fs::path(work) / "TMP");
        Lb1RemoveFolder(fs::path(LibFileIO::RemoveBackslash(work)));
    }
    DeleteAllTmpDirs();
}

void cModLb1::KillAllTemp()
{
    cKeloDim* dim = parts_.KeloDim;
    if (!dim)
        return;
    const std::string work = dim->sWorkDir();
    if (!work.empty()) {
        // An open record file would keep its name in use.
        if (calls_)
            calls_->CheckForOpenPrintFile();
        if (Lb1IsTemporaryFolder(work)) {
            Lb1RemoveFolder(fs::path(work) / "TMP");
            Lb1DeleteMatching(work, "*");
        } else {
            Lb1DeleteMatching(work, "*.TMP");
            Lb1DeleteMatching(work, "*.TPL");
        }
        Lb1DeleteMatching(work, "~*.TMP");
    }
    // The block folder's scratch blocks go whether or not there is a work folder.
    const std::string lib = dim->sLibDir();
    if (!lib.empty())
        Lb1DeleteMatching(lib, "@*.BLK");
}

void cModLb1::DeleteAllTmpDirs()
{
    const std::string temp = LibGen::GetTempDir();
    if (temp.empty())
        return;
    std::error_code ec;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (!fs::is_directory(it->symlink_status(e2)))
            continue;
        const std::string name = Lb1Upper(it->path().filename().string());
        if (name.size() < 7 || name.compare(0, 3, "@KL") != 0 || name.compare(name.size() - 4, 4, ".TMP") != 0)
            continue;
        if (!Lb1OwnFolder(it->path()))
            continue;
        if (!Lb1Orphaned(it->path()))
            continue;
        Lb1RemoveFolder(it->path() / "TMP");
        Lb1RemoveFolder(it->path() / "~OPTKELO");
        Lb1RemoveFolder(it->path());
    }
}

void cModLb1::ArxiExe()
{
    if (cXmem* xmem = parts_.Xmem)
        xmem->InstallXmem();
}

void cModLb1::SetSwapProgram()
{
    if (Com.CurrentFolder.empty())
        LibGen::GetCurDir(Com.CurrentFolder);
    cKeloDim* dim = parts_.KeloDim;
    SwapProgram = (dim ? dim->sComDir() : std::string()) + "vq_swap.exe";
}
