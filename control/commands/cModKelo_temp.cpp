// The lock file and the removal of a temporary drawing's folder.
#include "control/commands/cModKelo.h"

#include "control/common/cKeloDim.h"
#include "control/common/LibMath.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

cModKelo::~cModKelo()
{
    CloseTempLockFile();
    CloseWorkLockFile();
}

namespace {

void TempLockRelease(int& fd)
{
    if (fd < 0)
        return;
    ::flock(fd, LOCK_UN);
    ::close(fd);
    fd = -1;
}

} // namespace

void cModKelo::OpenTempLockFile()
{
    CloseTempLockFile();
    cKeloDim* dim = parts_.KeloDim;
    lockFolder_ = dim ? dim->sDataDir() : std::string();
    if (lockFolder_.empty())
        return;
    // The new file is made and locked under a name of its own and then
    // takes the old one's place in one step: removing the old one first
    // would leave a moment with no lock.tmp, in which the sweep of orphaned
    // folders takes the folder for abandoned, and a sweep's test lock on
    // the new name could make the lock fail.
    std::string made = lockFolder_ + "lock.tmp.XXXXXX";
    const int fd = ::mkostemp(made.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(made.c_str(), (lockFolder_ + "lock.tmp").c_str()) != 0) {
        ::unlink(made.c_str());
        ::close(fd);
        return;
    }
    lockFd_ = fd;
}

void cModKelo::HoldTempLockFile(const std::string& folder, int fd)
{
    CloseTempLockFile();
    lockFolder_ = folder;
    lockFd_ = fd;
}

void cModKelo::CloseTempLockFile() { TempLockRelease(lockFd_); }

void cModKelo::HoldWorkLockFile(int fd)
{
    CloseWorkLockFile();
    workLockFd_ = fd;
}

void cModKelo::CloseWorkLockFile() { TempLockRelease(workLockFd_); }

int16_t cModKelo::KillTempFileDirectory()
{
    if (lockFolder_.empty())
        return 0;
    std::string upper = lockFolder_;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::error_code ec;
    const fs::path folder(lockFolder_);
    if (upper.find(".TMP") != std::string::npos && upper.find("@KL") != std::string::npos &&
        fs::is_directory(fs::symlink_status(folder, ec))) {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::file_status st = it->symlink_status(ec);
            if (!ec && (fs::is_regular_file(st) || fs::is_symlink(st)))
                fs::remove(it->path(), ec); // a link goes itself, never what it points to
        }
        fs::remove(folder, ec); // only when empty now
    }
    return fs::exists(fs::symlink_status(folder, ec)) ? 0 : -1;
}
