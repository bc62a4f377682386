// The save service: the new content replaces the target whole, or the target
// stays byte for byte and nothing is left beside it.
#include "platform/win32/SaveFile.h"
#include "platform/win32/Win32.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Saves over files in temporary folders and then compares content, mode and folder listing. The
// helpers go through Qt and POSIX directly, not through the service, so they judge it
// independently; an unreadable file gives a marker text that differs from an empty file. The tests
// cover saves from bytes, through a device and through a path, then staged files with an explicit
// commit, links and read-only targets. Save calls return 0 or an error number, which the tests
// compare with errno values.
QByteArray ReadSaved(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed assertion returns from this helper only, and the calling test goes on. Opening with
// WriteOnly empties an existing file, and the content is flushed when f is destroyed.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The mask keeps the permission, set-id and sticky bits and drops the file type. A failed stat
// gives 0, which matches none of the modes expected here.
unsigned ModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Hidden and system entries are included so that a leftover temporary file with a dot name is
// seen. Subfolders are not listed.
QStringList Listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::string Std(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

using testsupport::FileSizeLimit;

} // namespace

TEST(SaveFile, ReplacesTheTargetKeepingItsModeAndLeavesNothingBeside)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("drawing.klo");
    Write(target, "old content");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);

    // The length is given because the content has a zero byte inside: 3 + 1 + 5 = 9 bytes.
    // Anything that treats it as a C string would stop after "new".
    EXPECT_EQ(win32::SaveBytes(Std(target), std::string_view("new\0bytes", 9)), 0);
    EXPECT_EQ(ReadSaved(target), QByteArray("new\0bytes", 9));
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(Listing(dir.path()), QStringList{"drawing.klo"});

    // Each form of the service, on a new file: the mode of any new file.
    struct stat made {};
    // The probe shows which mode the current umask gives a new file, so no fixed value is assumed.
    // It is removed before the folder is listed.
    const QString probe = dir.filePath("probe");
    Write(probe, "");
    ASSERT_EQ(::stat(QFile::encodeName(probe).constData(), &made), 0);
    QFile::remove(probe);
    const std::function<int(const QString&)> forms[] = {
        [](const QString& p) { return win32::SaveBytes(p, QByteArray("abc")); },
        [](const QString& p) {
            return win32::SaveFile(p, [](QIODevice& f) { return f.write("abc") == 3; });
        },
        [](const QString& p) {
            return win32::SaveFile(Std(p), [](const std::string& temp) {
                // A writer may make the file anew by its path.
                QFile::remove(QFile::decodeName(QByteArray::fromStdString(temp)));
                // This is a different file from the one the service made, so a mode set on the
                // first one is lost. The mode check in the loop covers that.
                QFile f(QFile::decodeName(QByteArray::fromStdString(temp)));
                return f.open(QIODevice::WriteOnly) && f.write("abc") == 3;
            });
        },
    };
    int n = 0;
    for (const auto& save : forms) {
        SCOPED_TRACE(n);
        // The trace above shows n before the increment: trace 0 belongs to new1.txt.
        const QString fresh = dir.filePath(QStringLiteral("new%1.txt").arg(++n));
        EXPECT_EQ(save(fresh), 0);
        EXPECT_EQ(ReadSaved(fresh), "abc");
        EXPECT_EQ(ModeOf(fresh), made.st_mode & 07777);
    }
    EXPECT_EQ(Listing(dir.path()), (QStringList{"drawing.klo", "new1.txt", "new2.txt", "new3.txt"}));
}

TEST(SaveFile, AFailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QByteArray old("the old file\r\n\x00\xff", 16);
    // Long enough that the new file's longer name is refused.
    const QString longName = QString(250, u'x') + QStringLiteral(".KLO");
    struct Case {
        const char* what;
        QString name;
        std::function<int(const QString&)> save;
        int error;   // 0: any failure
    };
    const QByteArray big(64 * 1024, 'n');
    const Case cases[] = {
        {"full disk, bytes", "a.klo", [&](const QString& p) {
             // A write past the process's file size limit fails with EFBIG, which gives the effect
             // of a full disk: 65536 bytes are offered where 1000 are allowed.
             FileSizeLimit limit(1000);
             return win32::SaveBytes(Std(p), std::string_view(big.constData(), size_t(big.size())));
         }, EFBIG},
        {"full disk, device", "b.pdf", [&](const QString& p) {
             FileSizeLimit limit(1000);
             // The writer only reports that it failed, so the table accepts any error number here.
             return win32::SaveFile(p, [&](QIODevice& f) { return f.write(big) == big.size(); });
         }, 0},
        {"writer refuses after writing", "c.rtf", [](const QString& p) {
             return win32::SaveFile(Std(p), [](const std::string& temp) {
                 QFile f(QFile::decodeName(QByteArray::fromStdString(temp)));
                 f.open(QIODevice::WriteOnly);
                 f.write("half");
                 // Set after the write so that the write cannot change it. The save must return
                 // this value as its own error.
                 errno = ENOSPC;
                 return false;
             });
         }, ENOSPC},
        {"name too long for the new file", longName, [](const QString& p) {
             // The target's name has 254 characters, just within the usual limit of 255, so the
             // old file itself can be created.
             return win32::SaveBytes(p, QByteArray("new"));
         }, ENAMETOOLONG},
        {"writer raises", "d.ini", [](const QString& p) {
             try {
                 // The exception must reach the caller instead of becoming an error number, and
                 // the half-written file must go all the same. The -1 marks that path, since errno
                 // values are positive.
                 win32::SaveFile(p, [](QIODevice& f) -> bool {
                     f.write("half");
                     throw std::runtime_error("stop");
                 });
             } catch (const std::runtime_error&) {
                 return -1;
             }
             return 0;
         }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = dir.filePath(c.name);
        // Each case starts from the old content and removes its target at the end, so the listing
        // should hold exactly one name.
        Write(target, old);
        const int err = c.save(target);
        if (c.error != 0)
            EXPECT_EQ(err, c.error);
        else
            EXPECT_NE(err, 0);
        EXPECT_EQ(ReadSaved(target), old);
        EXPECT_EQ(Listing(dir.path()), QStringList{c.name});
        QFile::remove(target);
    }
}

TEST(SaveFile, StagedFilesReplaceTheirTargetsOnlyWhenCommitted)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.mdb"), put = dir.filePath("put.mdb");
    Write(kept, "old kept");
    Write(put, "old put");
    {
        // Never committed: leaving the block has to discard its staged file and keep the old
        // target.
        win32::ReplacingFile dropped(Std(kept));
        win32::ReplacingFile done(Std(put));
        ASSERT_EQ(dropped.Error(), 0);
        ASSERT_EQ(done.Error(), 0);
        ASSERT_EQ(::write(dropped.Descriptor(), "new", 3), 3);
        ASSERT_EQ(::write(done.Descriptor(), "new", 3), 3);
        // Ownership of the staged file passes to moved. The emptied object is destroyed as well,
        // and that must not disturb put.mdb.
        win32::ReplacingFile moved(std::move(done));
        EXPECT_EQ(moved.Commit(), 0);
        // The two targets and the staged file of dropped; the other staged file has already become
        // put.mdb.
        EXPECT_EQ(Listing(dir.path()).size(), 3);
    }
    EXPECT_EQ(ReadSaved(kept), "old kept");
    EXPECT_EQ(ReadSaved(put), "new");
    EXPECT_EQ(Listing(dir.path()), (QStringList{"kept.mdb", "put.mdb"}));
}

// A copy that must replace nothing: a file that came under the name while
// the copy was staged stays, and the staged file goes.
TEST(SaveFile, AKeepingCommitLeavesAFileThatAppearedMeanwhile)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath("fresh.mdb"), taken = dir.filePath("taken.mdb");
    win32::ReplacingFile first(Std(fresh));
    win32::ReplacingFile second(Std(taken));
    ASSERT_EQ(first.Error(), 0);
    ASSERT_EQ(second.Error(), 0);
    ASSERT_EQ(::write(first.Descriptor(), "copy", 4), 4);
    ASSERT_EQ(::write(second.Descriptor(), "copy", 4), 4);
    // Appears after staging, so looking for the target when the object is built would miss it. The
    // commit itself has to notice.
    Write(taken, "theirs");
    EXPECT_EQ(first.Commit(win32::ReplacingFile::Existing::Keep), 0);
    EXPECT_EQ(second.Commit(win32::ReplacingFile::Existing::Keep), EEXIST);
    EXPECT_EQ(ReadSaved(fresh), "copy");
    EXPECT_EQ(ReadSaved(taken), "theirs");
    // Both objects are still alive here, so it is the refused commit that removes the staged file,
    // not the destructor.
    EXPECT_EQ(Listing(dir.path()), (QStringList{"fresh.mdb", "taken.mdb"}));
}

TEST(SaveFile, ALinkKeepsPointingAtTheSavedFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("real");
    const QString file = dir.filePath("real/file.ini"), link = dir.filePath("link.ini");
    Write(file, "old");
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_EQ(win32::SaveBytes(link, QByteArray("new")), 0);
    // Renaming the new file onto the link's own path would turn the link into a plain file and
    // leave real/file.ini old. This check and the next one catch both effects.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadSaved(file), "new");
    // A folder cannot be replaced by a file, and the error number says so.
    EXPECT_EQ(win32::SaveBytes(dir.path(), QByteArray("x")), EISDIR);
}

// A file the user made read-only stays as it is, whichever writer saves over
// it, though its folder is writable; a file without any write bit is
// read-only for root too. The refusal is the runtime's "Path/File access error".
TEST(SaveFile, EveryWriterRefusesATargetTheUserMayNotWrite)
{
    struct Writer {
        const char* what;
        std::function<bool(const QString& target, const QString& folder)> save;
    };
    const Writer writers[] = {
        {"SaveBytes", [](const QString& t, const QString&) { return win32::SaveBytes(t, QByteArray("new")) == 0; }},
        {"WritePrivateProfileString",
         [](const QString& t, const QString&) {
             return win32::WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"), t);
         }},
        {"CopyFile with overwrite",
         [](const QString& t, const QString& folder) {
             const QString from = folder + QStringLiteral("/source");
             QFile f(from);
             if (!f.open(QIODevice::WriteOnly) || f.write("copied") != 6)
                 return false;
             // Closing flushes the six bytes; without it the copy could find an empty source.
             f.close();
             const bool copied = win32::CopyFile(from, t, true);
             // Removed before the caller lists the folder, where only the target may remain.
             QFile::remove(from);
             return copied;
         }},
    };
    for (const Writer& w : writers) {
        // A new folder for each writer keeps one writer's result from affecting the next.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("kept.ini"));
        Write(target, "[A]\r\nk=old\r\n");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
        EXPECT_FALSE(w.save(target, dir.path())) << w.what;
        EXPECT_EQ(ReadSaved(target), QByteArray("[A]\r\nk=old\r\n")) << w.what;
        EXPECT_EQ(ModeOf(target), 0444u) << w.what;
        EXPECT_EQ(Listing(dir.path()), QStringList{QStringLiteral("kept.ini")}) << w.what;
    }
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("kept"));
    Write(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    const int err = win32::SaveBytes(target, QByteArray("new"));
    EXPECT_EQ(err, EPERM);
    // The error number and path become the runtime error, and EPERM must come out as 75.
    EXPECT_EQ(testsupport::ErrorOf([&] { throw win32::FileError(err, target); }), 75);
    // Writable again, the same save goes through.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    // Only the mode has changed, so this shows that the refusal came from the missing write bits.
    EXPECT_EQ(win32::SaveBytes(target, QByteArray("new")), 0);
    EXPECT_EQ(ReadSaved(target), QByteArray("new"));
}
