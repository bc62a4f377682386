// Private-profile files with the Windows semantics the programs rely on.
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace win32;

namespace {

// Pins down how private-profile files are read and written, down to the exact bytes on disk. Tests
// place raw bytes with writeAll, call the profile functions, and compare either the value returned
// or the whole file through readAll. Byte comparison matters because encoding, line ends and
// untouched lines are part of what the programs rely on. The fixture gives each test a fresh
// folder, so no file carries over from one test to the next. readAll gives an empty array when the
// file cannot be opened, so a missing file looks like an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failure here returns from the helper only; the test goes on and its later checks fail too.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// googletest builds a new fixture object for each test, so the folder is made before SetUp and
// removed after the test.
class IniTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Only a path: the file does not exist until a test or a profile write creates it.
    QString ini;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = dir.filePath("tavlora.ini");
    }
};

TEST_F(IniTest, CaseInsensitiveSectionsAndKeysGreekToo)
{
    // The text is turned into code page 1253 bytes first, as a file from a Greek Windows would
    // hold them.
    writeAll(ini, rt::ToAnsi(QString::fromUtf8(
        "; σχόλιο\r\n[Variables]\r\nPath=C:\\tavlora\r\n[Ρυθμίσεις]\r\nΌνομα=Γιάννης\r\n"), 1253));
    // The default x differs from every stored value, so a failed lookup cannot pass for a hit.
    EXPECT_EQ(GetPrivateProfileString("variables", "PATH", "x", ini), "C:\\tavlora");
    EXPECT_EQ(GetPrivateProfileString("VARIABLES", "path", "x", ini), "C:\\tavlora");
    // Case folding has to cover accented Greek letters too, in section and key names alike; the
    // value keeps its own case.
    EXPECT_EQ(GetPrivateProfileString(QString::fromUtf8("ΡΥΘΜΊΣΕΙΣ"), QString::fromUtf8("όνομα"), "x", ini),
              QString::fromUtf8("Γιάννης"));
    EXPECT_EQ(GetPrivateProfileString(QString::fromUtf8("ρυθμίσεις"), QString::fromUtf8("ΌΝΟΜΑ"), "x", ini),
              QString::fromUtf8("Γιάννης"));
    // A key of another section is not found.
    EXPECT_EQ(GetPrivateProfileString("Variables", QString::fromUtf8("Όνομα"), "def", ini), "def");
}

TEST_F(IniTest, MissingAndEmptyGiveTheDefault)
{
    writeAll(ini, "[S]\nEmpty=\nBlank=   \nQuoted=\"\"\nK=v\n");
    EXPECT_EQ(GetPrivateProfileString("S", "Missing", "def", ini), "def");
    // An empty value, one of blanks only and an empty pair of quotes all count as missing, so a
    // caller cannot tell them from an absent key.
    EXPECT_EQ(GetPrivateProfileString("S", "Empty", "def", ini), "def");
    EXPECT_EQ(GetPrivateProfileString("S", "Blank", "def", ini), "def");
    EXPECT_EQ(GetPrivateProfileString("S", "Quoted", "def", ini), "def");
    EXPECT_EQ(GetPrivateProfileString("Nope", "K", "def", ini), "def");
    EXPECT_EQ(GetPrivateProfileString("S", "K", "def", dir.filePath("none.ini")), "def");
    EXPECT_EQ(GetPrivateProfileString("S", "Missing", "", ini), "");
    EXPECT_EQ(GetPrivateProfileString("S", "Missing", "d  ", ini), "d");   // trailing blanks of the default go
}

TEST_F(IniTest, ValuesTrimmedAndUnquoted)
{
    writeAll(ini, "[S]\n  A  =  one two  \nB=\"  quoted  \"\nC='single'\nD=\"half\nE=a=b\n");
    EXPECT_EQ(GetPrivateProfileString("S", "A", "", ini), "one two");
    // Blanks are trimmed outside the quotes and kept inside them, so quoting is the way to store
    // outer blanks.
    EXPECT_EQ(GetPrivateProfileString("S", "B", "", ini), "  quoted  ");
    EXPECT_EQ(GetPrivateProfileString("S", "C", "", ini), "single");
    // Quotes go only as a matching pair; a single one stays part of the value.
    EXPECT_EQ(GetPrivateProfileString("S", "D", "", ini), "\"half");
    // The line is split at its first equals sign, so the value may contain more of them.
    EXPECT_EQ(GetPrivateProfileString("S", "E", "", ini), "a=b");
}

TEST_F(IniTest, AtMost254Characters)
{
    const QString longValue(300, u'x');
    ASSERT_TRUE(WritePrivateProfileString("S", "Long", longValue, ini));
    // Of the 300 characters the first 254 come back and 46 are cut without any error.
    EXPECT_EQ(GetPrivateProfileString("S", "Long", "", ini), QString(254, u'x'));
    // The limit applies to the default as well as to stored values.
    EXPECT_EQ(GetPrivateProfileString("S", "Missing", QString(300, u'd'), ini), QString(254, u'd'));
}

TEST_F(IniTest, GreekValueStoredIn1253ByteExact)
{
    // No file exists yet: the write has to create it, with the section line first and CRLF line
    // ends.
    ASSERT_TRUE(WritePrivateProfileString(QString::fromUtf8("Εκτύπωση"), QString::fromUtf8("Τίτλος"),
                                          QString::fromUtf8("Άλφα ωμέγα"), ini));
    // Each Greek letter takes one byte in 1253, so the value of nine letters and a blank is ten
    // bytes long. UTF-8 would need two bytes for each letter.
    EXPECT_EQ(readAll(ini), QByteArray("[\xC5\xEA\xF4\xFD\xF0\xF9\xF3\xE7]\r\n"
                                       "\xD4\xDF\xF4\xEB\xEF\xF2=\xA2\xEB\xF6\xE1 \xF9\xEC\xDD\xE3\xE1\r\n"));
    EXPECT_EQ(GetPrivateProfileString(QString::fromUtf8("εκτύπωση"), QString::fromUtf8("τίτλος"), "", ini),
              QString::fromUtf8("Άλφα ωμέγα"));
}

TEST_F(IniTest, WritesKeepOtherLines)
{
    // A byte 1253 leaves undefined (0xAA) and a comment must survive untouched.
    const QByteArray before =
        "; comment \xAA\r\n"
        "[First]\r\n"
        "key1 = old\r\n"
        "other=1\r\n"
        "\r\n"
        "[Second]\r\n"
        "x=y";
    writeAll(ini, before);
    // The lookup ignores case, and the names keep the spelling in the file: [First] and key1 stay
    // although FIRST and KEY1 were passed. The blanks around the equals sign are lost, as the line
    // is written anew.
    ASSERT_TRUE(WritePrivateProfileString("FIRST", "KEY1", "new", ini));
    EXPECT_EQ(readAll(ini), QByteArray("; comment \xAA\r\n[First]\r\nkey1=new\r\nother=1\r\n\r\n[Second]\r\nx=y"));
    // A new key goes after the last filled line of its section, ahead of the blank line that
    // separates it from the next.
    ASSERT_TRUE(WritePrivateProfileString("first", "added", "2", ini));
    EXPECT_EQ(readAll(ini),
              QByteArray("; comment \xAA\r\n[First]\r\nkey1=new\r\nother=1\r\nadded=2\r\n\r\n[Second]\r\nx=y"));
    // The last line, x=y, had no line end; it must get one first, or the new key would run into
    // it.
    ASSERT_TRUE(WritePrivateProfileString("Second", "z", "", ini));
    EXPECT_EQ(readAll(ini), QByteArray("; comment \xAA\r\n[First]\r\nkey1=new\r\nother=1\r\nadded=2\r\n\r\n"
                                       "[Second]\r\nx=y\r\nz=\r\n"));
    // An unknown section is appended at the end of the file, without a blank line before it.
    ASSERT_TRUE(WritePrivateProfileString("Third", "k", "v", ini));
    EXPECT_EQ(readAll(ini), QByteArray("; comment \xAA\r\n[First]\r\nkey1=new\r\nother=1\r\nadded=2\r\n\r\n"
                                       "[Second]\r\nx=y\r\nz=\r\n[Third]\r\nk=v\r\n"));
    EXPECT_EQ(GetPrivateProfileString("third", "K", "", ini), "v");
    // The key written with an empty value is in the file, yet reading it gives the default.
    EXPECT_EQ(GetPrivateProfileString("Second", "z", "def", ini), "def");
}

TEST_F(IniTest, UnixLineEndsStayUnix)
{
    writeAll(ini, "[A]\nk=1\n");
    // The new lines take the LF the file already uses; CRLF is for a file that has no lines yet.
    ASSERT_TRUE(WritePrivateProfileString("B", "k", "2", ini));
    EXPECT_EQ(readAll(ini), QByteArray("[A]\nk=1\n[B]\nk=2\n"));
}

TEST_F(IniTest, AnyLineEndEndsALine)
{
    struct Case { const char* bytes; const char* key; const char* expected; };
    // CR, LF and CRLF each end a line, also mixed within one file. In the last row nothing but a
    // stray CR follows the equals sign, so the value is empty and the default is returned.
    const Case cases[] = {
        {"[S]\r\nk=1\r\nm=2\r", "m", "2"},      // a last line ended by CR alone
        {"[S]\rk=1\rm=2\r", "k", "1"},            // CR alone throughout
        {"[S]\rk=1\rm=2", "m", "2"},
        {"[S]\nk=1\r\rm=2\n", "m", "2"},         // mixed ends, an empty line between
        {"[S]\r\nk=1 \t\r\r\n", "k", "1"},      // trailing blanks, tabs and CR go
        {"[S]\r\nk=\r\r\n", "k", "def"},
    };
    for (const Case& c : cases) {
        writeAll(ini, c.bytes);
        EXPECT_EQ(GetPrivateProfileString("S", c.key, "def", ini), c.expected) << c.bytes;
    }
    // A write keeps the file's own line end.
    writeAll(ini, "[S]\rk=1\r");
    ASSERT_TRUE(WritePrivateProfileString("S", "m", "2", ini));
    EXPECT_EQ(readAll(ini), QByteArray("[S]\rk=1\rm=2\r"));
    EXPECT_EQ(GetPrivateProfileString("S", "m", "def", ini), "2");
}

TEST_F(IniTest, FileWithAByteOrderMarkKeepsItsEncoding)
{
    // An editor may save the file as UTF-8 or UTF-16 with a mark in front; the
    // first section stays readable and a write neither repeats it nor mixes
    // in bytes of another encoding.
    const QString name = QString::fromUtf8("Γιώργος");
    // The UTF-16 bytes contain zeros, so their length must be given: 2 for the mark, 8 for the
    // section line and 8 for the key line make 18. The first 14 of them, up to and including the
    // equals sign, stay the same after the write.
    const struct { const char* section; const char* key; const char* old; QByteArray file; QByteArray afterWrite; } cases[] = {
        {"tavlora", "username", "abc", QByteArray("\xEF\xBB\xBF[Tavlora]\r\nUserName=abc\r\n"),
         QByteArray("\xEF\xBB\xBF[Tavlora]\r\nUserName=") + name.toUtf8() + "\r\n"},
        {"t", "u", "a", QByteArray("\xFF\xFE[\0T\0]\0\n\0U\0=\0a\0\n\0", 18),
         QByteArray("\xFF\xFE[\0T\0]\0\n\0U\0=\0", 14)
             + QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2) + QByteArray("\n\0", 2)},
    };
    for (const auto& c : cases) {
        writeAll(ini, c.file);
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "def", ini), c.old) << c.section;
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, name, ini));
        EXPECT_EQ(readAll(ini), c.afterWrite) << c.section;
        // Reading back shows that the written name is decoded in the file's own encoding, not as
        // 1253.
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "def", ini), name) << c.section;
    }
}

TEST_F(IniTest, FileFoundWithoutRegardToCase)
{
    const QString upper = dir.filePath("TAVLORA.INI");
    writeAll(upper, "[S]\nk=v\n");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", dir.filePath("tavlora.ini")), "v");
    // The write must find the existing file under its other spelling and change that one.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "w", dir.filePath("Tavlora.ini")));
    EXPECT_EQ(readAll(upper), QByteArray("[S]\nk=w\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath("Tavlora.ini")) && !QFile::exists(upper));
    // One name in the folder shows that neither a second file nor a visible temporary one was
    // left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"TAVLORA.INI"});
}

TEST_F(IniTest, FailedWriteReportsAndKeepsTheFile)
{
    // Missing folders are not created for the caller; the write just reports false.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", dir.filePath("no/such/folder/x.ini")));
    // A folder holding the file's name makes the write fail even though its parent can be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", dir.filePath("folder.ini")));
    // An empty section or key name is refused, as it could not be looked up again.
    EXPECT_FALSE(WritePrivateProfileString("", "k", "v", ini));
    EXPECT_FALSE(WritePrivateProfileString("S", "", "v", ini));
    // A line break in a value cannot make a line of its own.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "a\r\n[Evil]\r\nx=1", ini));
    // The value is cut at its first line break, so only a is stored, and the call still reports
    // success.
    EXPECT_EQ(readAll(ini), QByteArray("[S]\r\nk=a\r\n"));
}

} // namespace
