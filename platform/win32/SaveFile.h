#pragma once
// The one way a file the user could lose is written: the content goes into a
// new file beside the target, is flushed to the disk, and the new file is
// renamed over the target, and the folder flushed. A failure anywhere
// leaves the target as it was and no new file behind.
//
// The new file gets the target's permissions; a new target gets those of any
// new file of the process (0666 less the file-creation mask, as the kernel
// applies it when the file is created, so the mask itself is never changed).
// A symbolic link as target is followed: the file it names is replaced.
// A target the user may not write (no write bit at all, even for root, or no
// write access for the effective user) is refused with EPERM before
// anything is written, though its folder would allow the rename.
//
// Results are 0 when the target holds the new content, else the errno of the
// first failure (for FileError); a writer that refuses gives EIO unless it
// left errno set. Scratch files in a private work folder are written in
// place instead: nothing of the user's is in them.
#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QIODevice;

namespace win32 {

// A new file beside a target, put in its place by Commit. Not committed, it
// is removed when the object ends (also when an error leaves the scope).
// For saves that must stage several files before any of them replaces its
// target; a single file goes through SaveFile.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string_view target);
    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&& other) noexcept;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // 0 once the new file is there; else why it could not be made.
    int Error() const { return error_; }
    const std::string& Target() const { return target_; }
    const std::string& TempPath() const { return temp_; }
    int Descriptor() const { return fd_; }   // open for writing; -1 after Commit
    // For a file written by its path alone: many staged files need not hold
    // a descriptor each.
    void CloseDescriptor() noexcept;
    // Flushes the new file (which the writer may also have written by its
    // path), renames it over the target and flushes the folder; 0 or errno.
    // With Existing::Keep a file that has meanwhile come under the target's
    // name stays as it is and the result is EEXIST: for copies that must
    // never replace anything.
    enum class Existing { Replace, Keep };
    int Commit(Existing existing = Existing::Replace);
    // Drops the new file; the target stays as it was.
    void Discard() noexcept;

private:
    std::string target_, temp_;
    int fd_ = -1;
    unsigned mode_ = 0;
    int error_ = 0;
};

// The writer gets the new file's path and writes it (it may recreate the file).
int SaveFile(std::string_view target, const std::function<bool(const std::string& tempPath)>& write);
int SaveBytes(std::string_view target, std::string_view bytes);
// The writer gets the new file open for writing.
int SaveFile(const QString& target, const std::function<bool(QIODevice& file)>& write);
int SaveBytes(const QString& target, const QByteArray& bytes);
// The system's text for a result of the above.
QString SaveErrorText(int error);

} // namespace win32
