// The file kinds of import and export without a window: the extension,
// the dispatch of each extension, the layers of imported kinds, the line-end
// fix of a file and the replacement in a text.
#include "editor/FileKinds.h"
#include "tests/support/ProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace ruzadutest {
namespace {

namespace FK = ruzadu::FileKinds;

TEST(RuzaduFileKinds, TheExtensionAndItsImportAndExportRoutines)
{
    // The extension is what follows the last dot, without trailing blanks and in the case it was
    // typed. Folder separators play no part, so "dir.x/name" gives "x/name", which the import
    // table below maps to no kind.
    const std::pair<const char*, const char*> exts[] = {
        {"a.dxf", "dxf"}, {"a.b.Dxf  ", "Dxf"}, {"", ""}, {"name", ""}, {"dir.x/name", "x/name"}};
    for (const auto& [name, ext] : exts) EXPECT_EQ(FK::FParseExt(QString::fromLatin1(name)), QString::fromLatin1(ext)) << name;

    struct Import {
        const char* ext;
        FK::Import kind;
        int layer;
    };
    // The case of the extension does not matter. A layer of -1 means that the kind has no layer of
    // its own, which holds for klo, dxf and dwg as well as for unknown extensions.
    const Import imports[] = {{"klo", FK::Import::Klo, -1},     {"Dxf", FK::Import::Dxf, -1},
                              {"DWG", FK::Import::Dwg, -1},     {"shp", FK::Import::Shp, 251},
                              {"Plt", FK::Import::Plt, 253},    {"pcx", FK::Import::Pcx, 254},
                              {"wmf", FK::Import::Picture, 255}, {"BMP", FK::Import::Picture, 255},
                              {"jpg", FK::Import::Picture, 255}, {"Gif", FK::Import::Picture, 255},
                              {"ico", FK::Import::Picture, 255}, {"rTf", FK::Import::Rtf, 252},
                              {"TXT", FK::Import::None, -1},     {"x/name", FK::Import::None, -1},
                              {"", FK::Import::None, -1}};
    for (const Import& c : imports) {
        EXPECT_EQ(FK::ImportKind(QString::fromLatin1(c.ext)), c.kind) << c.ext;
        EXPECT_EQ(FK::ImportLayer(c.kind), c.layer) << c.ext;
    }
    // The export kinds are matched without regard to case too, and an unknown or empty extension
    // gives None.
    const std::pair<const char*, FK::Export> exports[] = {
        {"dxf", FK::Export::Dxf}, {"DWG", FK::Export::Dwg}, {"Wmf", FK::Export::Wmf}, {"bmp", FK::Export::Bmp},
        {"svg", FK::Export::Svg}, {"PIC", FK::Export::Pic}, {"plt", FK::Export::Plt}, {"jpg", FK::Export::Jpg},
        {"pdf", FK::Export::Pdf}, {"xml", FK::Export::Xml}, {"RTF", FK::Export::Rtf}, {"txt", FK::Export::None},
        {"", FK::Export::None}};
    for (const auto& [ext, kind] : exports) EXPECT_EQ(FK::ExportKind(QString::fromLatin1(ext)), kind) << ext;
}

class RuzaduConvertTest : public testsupport::ProgramFolderTest {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The method returns void because ASSERT_TRUE leaves the function with a plain return. The
    // file is closed when f goes out of scope, so its bytes are on disk before Convert reads them.
    void Write(const char* name, const QByteArray& bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray Read(const char* name) const
    {
        QFile f(Path(name));
        // The marker tells a file that does not exist from one that is there but empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
};

TEST_F(RuzaduConvertTest, LineEndsBecomeCrLfUnlessOneIsThere)
{
    struct Case {
        QByteArray in;
        bool result;
        QByteArray out;                    // "(none)": no file written
    };
    // One CR LF anywhere is enough for the text to be copied unchanged, lone line feeds included.
    // With only line feeds each one becomes CR LF, also two in a row. A text without any line end
    // gives false and no target file.
    const Case cases[] = {{"a\nb\r\nc\n", true, "a\nb\r\nc\n"},
                          {"abc", false, "(none)"},
                          {"a\nb\n\nc", true, "a\r\nb\r\n\r\nc"},
                          {"", false, "(none)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        // The output of the previous case has to go, or "(none)" could never be seen after a case
        // that wrote a file.
        QFile::remove(Path("out.txt"));
        Write("in.txt", c.in);
        EXPECT_EQ(FK::Convert(Path("in.txt"), Path("out.txt")), c.result);
        EXPECT_EQ(Read("out.txt"), c.out);
    }
    // An older target is replaced.
    Write("out.txt", "older and longer text");
    // The old target is longer than the four bytes of the new text, so a target that was not cut
    // to length would show a remainder.
    Write("in.txt", "x\ny");
    EXPECT_TRUE(FK::Convert(Path("in.txt"), Path("out.txt")));
    EXPECT_EQ(Read("out.txt"), QByteArray("x\r\ny"));
    EXPECT_FALSE(FK::Convert(Path("missing.txt"), Path("out2.txt")));
    EXPECT_EQ(Read("out2.txt"), QByteArray("(none)"));
}

TEST_F(RuzaduConvertTest, AFileConvertedOntoItselfKeepsItsText)
{
    // Source and target are one file, so its text has to be read completely before the target is
    // emptied for writing.
    const std::pair<QByteArray, QByteArray> cases[] = {{"a\r\nb\n", "a\r\nb\n"}, {"a\nb", "a\r\nb"}};
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        Write("same.txt", in);
        // The second path names the same file in another spelling, so comparing the two strings
        // would not reveal that they are equal.
        EXPECT_TRUE(FK::Convert(Path("same.txt"), dir.path() + QStringLiteral("/./same.txt")));
        EXPECT_EQ(Read("same.txt"), out);
    }
}

TEST(RuzaduFileKinds, ReplacementEndsAndReplacesEveryOccurrence)
{
    struct Case {
        const char* k;
        const char* apo;
        const char* se;
        const char* result;
    };
    // Inserted text is not searched again: "ab" replaced by "abab" would otherwise never end, and
    // "aaa" with "a" to "aa" gives six letters. An empty search text changes nothing, an empty
    // replacement deletes, and case counts, so "Abab" loses only its second pair.
    const Case cases[] = {{"abab", "ab", "x", "xx"},          {"ab ab", "ab", "abab", "abab abab"},
                          {"abab", "", "x", "abab"},          {"", "ab", "x", ""},
                          {"abcabc", "ab", "xy", "xycxyc"},   {"aXbX", "X", "", "ab"},
                          {"Abab", "ab", "cd", "Abcd"},       {"aaa", "a", "aa", "aaaaaa"}};
    for (const Case& c : cases) {
        // Replacement works on the string in place, so each case needs a copy of its own.
        QString k = QString::fromLatin1(c.k);
        FK::Replacement(k, QString::fromLatin1(c.apo), QString::fromLatin1(c.se));
        EXPECT_EQ(k, QString::fromLatin1(c.result)) << c.k << " " << c.apo << " " << c.se;
    }
}

} // namespace
} // namespace ruzadutest
