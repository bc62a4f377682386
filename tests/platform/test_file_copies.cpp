// Copies that report their failures: the file-system object's error
// numbers (a full disk among them), work folders, renames, a database file
// copied whole while another connection writes, and the first item of a
// delimited line.
#include "platform/dao/Dao.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "tests/support/ErrorOf.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so a match
// against bytes that are really there also proves the file exists.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using testsupport::ErrorOf;

TEST(FileCopies, ErrorsAreTheFileSystemObjectsNumbers)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("a.bin");
    // The length is passed because the first byte is zero: taken as a C string the literal would
    // end at once and the array would be empty.
    win32::WriteFileOrRaise(src, QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(Read(src), QByteArray("\x00\x01\xff", 3));

    win32::CopyFileOrRaise(src, dir.filePath("b.bin"));
    EXPECT_EQ(Read(dir.filePath("b.bin")), Read(src));

    struct Case {
        const char* what;
        std::function<void()> call;
        int number;
    };
    // The lambdas hold dir and src by reference and run only in the loop below, so both must
    // outlive the table. On Linux /dev/full opens normally but refuses each write with ENOSPC,
    // which gives a full disk without filling one. The last two rows throw FileError directly to
    // check how an errno becomes a number: EDQUOT shares the full-disk number, EACCES gives 70.
    const Case cases[] = {
        {"missing file", [&] { win32::CopyFileOrRaise(dir.filePath("none"), dir.filePath("c")); }, 53},
        {"missing folder", [&] { win32::CopyFileOrRaise(src, dir.filePath("no/c")); }, 76},
        {"a folder as source", [&] { win32::CopyFileOrRaise(dir.path(), dir.filePath("c")); }, 53},
        {"full disk", [&] { win32::CopyFileOrRaise(src, QStringLiteral("/dev/full")); }, win32::errDiskFull},
        {"full disk, written", [&] { win32::WriteFileOrRaise(QStringLiteral("/dev/full"), "x"); }, win32::errDiskFull},
        {"temp folder in no folder", [&] { win32::CreateTempFolder(dir.filePath("no"), ".t-"); }, 76},
        {"rename of nothing", [&] { win32::RenameOrRaise(dir.filePath("none"), dir.filePath("x")); }, 53},
        {"move of nothing to a temp name",
         [&] { win32::MoveToTempFolderName(dir.filePath("none"), dir.path(), "@T", ".tmp"); }, 53},
        {"quota", [&] { throw win32::FileError(EDQUOT, src); }, win32::errDiskFull},
        {"no permission", [&] { throw win32::FileError(EACCES, src); }, 70},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.call), c.number) << c.what;
    // The constant does not fit a positive 32-bit int, so the cast makes it negative: -2147024784.
    // Comparisons must use the signed value.
    EXPECT_EQ(win32::errDiskFull, int(0x80070070));
}

TEST(FileCopies, TempFoldersArePrivateAndRenameIntoPlace)
{
    QTemporaryDir dir;
    // Two calls with the same parent and prefix must give two different folders.
    const QString a = win32::CreateTempFolder(dir.path(), QStringLiteral(".work-"));
    const QString b = win32::CreateTempFolder(dir.path(), QStringLiteral(".work-"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QLatin1String(".work-")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &st), 0);
    // The mask drops the file-type bits that st_mode also carries, leaving the permissions: 0700
    // is full access for the owner and none for others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    win32::WriteFileOrRaise(a + QStringLiteral("/f"), "f");
    win32::RenameOrRaise(a, dir.filePath("done"));
    EXPECT_EQ(Read(dir.filePath("done/f")), QByteArray("f"));
    // A folder with files is never replaced by a rename.
    win32::WriteFileOrRaise(b + QStringLiteral("/g"), "g");
    // The target already holds f, so the rename must fail; which number it gives is left open. The
    // folder b has to survive this with g inside, since the move below starts from it.
    EXPECT_NE(ErrorOf([&] { win32::RenameOrRaise(b, dir.filePath("done")); }), 0);
    EXPECT_EQ(Read(dir.filePath("done/f")), QByteArray("f"));

    // Moved to a new name of the temp-folder form, files and all.
    const QString moved = win32::MoveToTempFolderName(b, dir.path(), QStringLiteral("@T"), QStringLiteral(".tmp"));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(QFileInfo(moved).absolutePath(), dir.path());
    // The anchors make contains() match the whole name: the prefix, one or more upper-case hex
    // digits, then the suffix, as in @T1A2F.tmp.
    EXPECT_TRUE(QFileInfo(moved).fileName().contains(QRegularExpression("^@T[0-9A-F]+\\.tmp$"))) << moved.toStdString();
    EXPECT_EQ(Read(moved + QStringLiteral("/g")), QByteArray("g"));
    ASSERT_EQ(::stat(QFile::encodeName(moved).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(FileCopies, DatabaseCopyIsTheCommittedFileAndReleasesItsLock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("job.mdb");
    {
        dao::DatabasePtr db = dao::CreateDatabase(path);
        db->Execute(QStringLiteral("create table t (a long)"));
        db->Execute(QStringLiteral("insert into t (a) values (1)"));
        db->Close();
    }
    // Another connection is half-way through a change: written, not committed.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &writer), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first change, so the
    // copy below runs while another connection holds it.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; CREATE TABLE half (x); INSERT INTO half VALUES (2);", nullptr, nullptr,
                           nullptr), SQLITE_OK);
    const QString copy = dir.filePath("copy.mdb");
    dao::CopyDatabaseFile(path, copy);
    // The copy is the committed file, byte for byte.
    EXPECT_EQ(Read(copy), Read(path));
    {
        dao::DatabasePtr db = dao::OpenDatabase(copy, false, true);
        dao::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("select count(*) from t"), dao::dbOpenSnapshot);
        // The one row inserted before the first connection closed.
        EXPECT_EQ((*rs)[0].toLong(), 1);
        EXPECT_FALSE(db->TableExists(QStringLiteral("half")));
    }
    // The copy's lock is gone: the writer commits.
    EXPECT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(writer);

    EXPECT_EQ(ErrorOf([&] { dao::CopyDatabaseFile(dir.filePath("none.mdb"), copy); }), dao::errFileNotFound);
    // The source is good here, so the error can only come from writing the target.
    EXPECT_EQ(ErrorOf([&] { dao::CopyDatabaseFile(path, QStringLiteral("/dev/full")); }), win32::errDiskFull);
}

TEST(RuntimeInput, FirstItemOfADelimitedLine)
{
    // An unquoted item ends at a comma or line end and loses its outer blanks, while "&_&" is
    // ordinary text. Quotes protect a comma and are removed, so "a, b" , c gives a, b; a quote
    // left open runs to the end of the line. An empty line gives an empty item.
    const struct {
        const char* line;
        const char* item;
    } cases[] = {
        {"12 &_& ΑΛΦΑ ΑΕ &_& 094000000\r\n", "12 &_& ΑΛΦΑ ΑΕ &_& 094000000"},
        {"  12 &_& Α, Β\r\n", "12 &_& Α"},
        {"\"a, b\" , c", "a, b"},
        {"\"open", "open"},
        {"one  \r\ntwo", "one"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::FirstInputItem(QString::fromUtf8(c.line)), QString::fromUtf8(c.item)) << c.line;
}

} // namespace
