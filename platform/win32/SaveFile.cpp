#include "platform/win32/SaveFile.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {
namespace {

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The file a symbolic link names, so that saving through a link replaces
// the file and keeps the link.
std::string Resolved(std::string_view target)
{
    std::string path(target);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    return path;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Six letters or digits; the name is taken with O_EXCL, so a name in use is
// simply tried again.
std::string UniqueEnding()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
        static thread_local unsigned counter = 0;
        const unsigned seed = unsigned(::getpid()) * 2654435761u ^ ++counter * 40503u;
        for (size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string s;
    for (unsigned char r : random)
        s += letters[r % (sizeof letters - 1)];
    return s;
}

// The rename would replace a file the user may not write: a file without
// any write bit is read-only for everyone, root too (as the read-only
// attribute is), else the effective user needs write access to it.
bool MayWrite(const std::string& path, const struct stat& st)
{
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

int ErrnoOr(int fallback)
{
    return errno != 0 ? errno : fallback;
}

} // namespace

ReplacingFile::ReplacingFile(std::string_view target)
{
    if (target.empty()) {
        error_ = ENOENT;
        return;
    }
    target_ = Resolved(target);
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error_ = EISDIR;
        return;
    }
    if (exists && !MayWrite(target_, st)) {
        error_ = EPERM;
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target_ + "." + UniqueEnding();
        // 0666: the kernel takes the file-creation mask off, which gives a
        // new target the mode any new file of the process has.
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temp_ = std::move(name);
            break;
        }
        if (errno != EEXIST) {
            error_ = errno;
            return;
        }
    }
    if (fd_ < 0) {
        error_ = EEXIST;
        return;
    }
    struct stat made {};
    if (exists) {
        mode_ = st.st_mode & 07777;
    } else if (::fstat(fd_, &made) == 0) {
        mode_ = made.st_mode & 07777;
    } else {
        error_ = errno;
        Discard();
        return;
    }
    // No wider than the target while it is written, but writable by its
    // owner for a writer that opens it by its path; Commit gives the mode.
    if (exists && ::fchmod(fd_, mode_ | S_IRUSR | S_IWUSR) != 0) {
        error_ = errno;
        Discard();
    }
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::move(other.temp_)), fd_(other.fd_), mode_(other.mode_),
      error_(other.error_)
{
    other.temp_.clear();
    other.fd_ = -1;
}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        target_ = std::move(other.target_);
        temp_ = std::move(other.temp_);
        fd_ = other.fd_;
        mode_ = other.mode_;
        error_ = other.error_;
        other.temp_.clear();
        other.fd_ = -1;
    }
    return *this;
}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

void ReplacingFile::CloseDescriptor() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void ReplacingFile::Discard() noexcept
{
    CloseDescriptor();
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

int ReplacingFile::Commit(Existing existing)
{
    if (error_ != 0 || temp_.empty())
        return error_ != 0 ? error_ : ENOENT;
    // The writer may have written, or even made anew, the file by its path:
    // the flush and the mode go to whatever file has the name now.
    const int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    if (err == 0 && ::fchmod(fd, mode_) != 0)
        err = errno;
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (fd >= 0)
        ::close(fd);
    // A delayed write error (a full network volume) shows at the close.
    if (fd_ >= 0 && ::close(fd_) != 0 && err == 0)
        err = errno;
    fd_ = -1;
    if (err == 0 && existing == Existing::Replace && ::rename(temp_.c_str(), target_.c_str()) != 0)
        err = errno;
    if (err == 0 && existing == Existing::Keep) {
        // A file system without the no-replace rename takes a hard link,
        // which refuses an existing name as well.
        if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0) {
            err = errno;
            if (err == EINVAL || err == ENOSYS) {
                err = ::link(temp_.c_str(), target_.c_str()) != 0 ? errno : 0;
                if (err == 0)
                    ::unlink(temp_.c_str());
            }
        }
    }
    if (err != 0) {
        error_ = err;
        Discard();
        return err;
    }
    temp_.clear();
    // The rename is on the disk only once the folder is: until then a crash
    // could bring the old file back. The target already holds the new
    // content, so a folder that cannot be flushed is no failure of the save.
    const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

int SaveFile(std::string_view target, const std::function<bool(const std::string& tempPath)>& write)
{
    ReplacingFile file(target);
    if (file.Error() != 0)
        return file.Error();
    errno = 0;
    if (!write(file.TempPath()))
        return ErrnoOr(EIO);
    return file.Commit();
}

int SaveBytes(std::string_view target, std::string_view bytes)
{
    ReplacingFile file(target);
    if (file.Error() != 0)
        return file.Error();
    if (!WriteAll(file.Descriptor(), bytes.data(), bytes.size()))
        return ErrnoOr(EIO);
    return file.Commit();
}

int SaveFile(const QString& target, const std::function<bool(QIODevice& file)>& write)
{
    ReplacingFile file(QFile::encodeName(target).toStdString());
    if (file.Error() != 0)
        return file.Error();
    QFile device;
    if (!device.open(file.Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return EIO;
    errno = 0;
    const bool written = write(device);
    const int err = errno;
    // Whatever Qt still buffers must reach the file before it is flushed.
    const bool flushed = device.flush();
    const int flushErr = errno;
    const bool full = device.error() == QFileDevice::ResourceError;
    device.close();
    if (!written || !flushed) {
        if (err != 0)
            return err;
        return !flushed && flushErr != 0 ? flushErr : full ? ENOSPC : EIO;
    }
    return file.Commit();
}

int SaveBytes(const QString& target, const QByteArray& bytes)
{
    return SaveBytes(QFile::encodeName(target).toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString SaveErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace win32
