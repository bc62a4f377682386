// Password-protected PDF: the text control's PDF with an open password, a
// permissions password and permission bits, checked with qpdf.
#include "tests/support/FileBytes.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/print/PdfEncryption.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include "tests/support/TestApp.h"

namespace {

// The code stays -1 unless qpdf ran to its end, so a run that gave no result cannot match the exit
// codes 0, 2 or 3 that the tests compare for equality.
struct QpdfRun {
    int code = -1;
    QString out;
};

// Blocks until qpdf ends and joins its standard output with its error output, so callers search
// one text whichever stream a message went to.
QpdfRun Qpdf(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("qpdf"), args);
    // False after 60 seconds, and also when the process could not start; both give the default
    // result, code -1 and no text.
    if (!p.waitForFinished(60000)) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

using testsupport::ReadFile;

// Each test gets a fixture of its own, so the folder starts empty and no attribute set on one
// test's editor reaches another's.
class PdfEncryptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::App();
        // The skip returns from SetUp and keeps the test body from running, so the editor, still
        // null here, is not dereferenced.
        if (QStandardPaths::findExecutable("qpdf").isEmpty()) GTEST_SKIP() << "qpdf missing";
        editor = std::make_unique<forms::TextEditor>();
        editor->SetSelText(QStringLiteral("Secret text"));
    }
    // Sets all three attributes on every call, so a loop over one editor carries nothing over from
    // the round before. Each call writes the same out.pdf, so a returned path shows only the
    // latest save.
    QString Save(const QString& open, const QString& permissions, int bits)
    {
        ed().SetLoadSaveAttribute(12, rt::Variant(open));
        ed().SetLoadSaveAttribute(11, rt::Variant(permissions));
        ed().SetLoadSaveAttribute(10, rt::Variant(int16_t(bits)));
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        ed().Save(path, 0, 12);
        return path;
    }
    QTemporaryDir dir;
    // A pointer, so that the editor is made in SetUp after App() and not together with the
    // fixture.
    std::unique_ptr<forms::TextEditor> editor;
    forms::TextEditor& ed() { return *editor; }
};

TEST_F(PdfEncryptionTest, OpenPasswordIsNeededToOpen)
{
    const QString path = Save("a", "", 0);
    EXPECT_TRUE(ReadFile(path).startsWith("%PDF"));
    // With this option qpdf exits with 0 when a password is needed, 2 when the file is not
    // encrypted and 3 when it opens without one.
    EXPECT_EQ(Qpdf({"--requires-password", path}).code, 0);
    EXPECT_NE(Qpdf({"--check", "--password=b", path}).code, 0);
    const QpdfRun ok = Qpdf({"--show-encryption", "--password=a", path});
    EXPECT_EQ(ok.code, 0) << ok.out.toStdString();
    EXPECT_TRUE(ok.out.contains("R = 6")) << ok.out.toStdString();
    // Without a permissions password everything is allowed.
    EXPECT_TRUE(ok.out.contains("extract for any purpose: allowed")) << ok.out.toStdString();
    EXPECT_TRUE(ok.out.contains("modify other: allowed"));
}

TEST_F(PdfEncryptionTest, PermissionsPasswordGuardsThePermissions)
{
    // 68 is 64 + 4. It holds none of the bits 1, 8, 16 and 32, which the mapping test below ties
    // to annotations, assembly and extraction, so those rights are refused here.
    const QString path = Save("", "o", 68);
    EXPECT_EQ(Qpdf({"--requires-password", path}).code, 3);   // encrypted, opens without one
    // No password is given, so qpdf reports the rights of an ordinary reader.
    const QpdfRun r = Qpdf({"--show-encryption", path});
    const std::string out = r.out.toStdString();
    EXPECT_TRUE(r.out.contains("print high resolution: allowed")) << out;
    EXPECT_TRUE(r.out.contains("extract for accessibility: allowed")) << out;
    EXPECT_TRUE(r.out.contains("extract for any purpose: not allowed")) << out;
    EXPECT_TRUE(r.out.contains("modify other: not allowed")) << out;
    EXPECT_TRUE(r.out.contains("modify document assembly: not allowed")) << out;
    EXPECT_TRUE(r.out.contains("modify annotations: not allowed")) << out;
    const QpdfRun owner = Qpdf({"--show-encryption", "--password=o", path});
    EXPECT_TRUE(owner.out.contains("Supplied password is owner password")) << owner.out.toStdString();
}

TEST_F(PdfEncryptionTest, PermissionBitsMapOntoTheRights)
{
    // Each row pairs a right its bits grant with one they must leave refused, so a bit that opens
    // too much fails as well: 128 allows printing at low resolution but not at high.
    const struct {
        int bits;
        const char* allowed;
        const char* refused;
    } cases[] = {
        {128, "print low resolution: allowed", "print high resolution: not allowed"},
        {0, "modify other: not allowed", "print low resolution: not allowed"},
        {8, "modify document assembly: allowed", "modify other: not allowed"},
        {2, "modify forms: allowed", "modify annotations: not allowed"},
        {1, "modify annotations: allowed", "extract for any purpose: not allowed"},
        {16 + 32, "extract for any purpose: allowed", "print low resolution: not allowed"},
    };
    for (const auto& c : cases) {
        // The open password is empty so that qpdf reads the file without one; the permissions
        // password must be set, since without it the bits restrict nothing.
        const QpdfRun r = Qpdf({"--show-encryption", Save("", "owner", c.bits)});
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(c.allowed))) << c.bits << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(c.refused))) << c.bits << r.out.toStdString();
    }
}

TEST_F(PdfEncryptionTest, WithoutPasswordsThePdfIsPlain)
{
    // The bits alone, with both passwords empty, must not cause encryption.
    const QString path = Save("", "", 68);
    EXPECT_EQ(Qpdf({"--requires-password", path}).code, 2);   // not encrypted
    // An encrypted PDF names its encryption dictionary in the trailer, which is itself never
    // encrypted, so a search of the raw bytes is enough.
    EXPECT_FALSE(ReadFile(path).contains("/Encrypt"));
}

TEST_F(PdfEncryptionTest, FailedEncryptionWritesNothing)
{
    EXPECT_THROW(print::EncryptPdf("not a pdf", {"a", "", 0}), rt::Error);
    // A document that cannot be written leaves the folder as it was.
    const QString path = dir.filePath(QStringLiteral("missing/out.pdf"));
    ed().SetLoadSaveAttribute(12, rt::Variant("a"));
    EXPECT_THROW(ed().Save(path, 0, 12), rt::Error);
    EXPECT_FALSE(QFile::exists(path));
    // Nothing was saved earlier in this test, so any entry here would be a leftover of the failed
    // save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_F(PdfEncryptionTest, MissingModuleIsToldAndWritesNothing)
{
    // The PDF library is a module loaded on the first encryption; without
    // it the save is refused with a message, and the plain PDF is not left
    // behind in its place.
    print::SetPdfModuleForTests(dir.filePath(QStringLiteral("libtavlora_pdf.so")));
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    ed().SetLoadSaveAttribute(12, rt::Variant("a"));
    // Caught by hand because the error's number and text are checked, not only its type.
    try {
        ed().Save(path, 0, 12);
        ADD_FAILURE() << "saved without the module";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 48);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("libtavlora_pdf.so"))) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Το PDF δεν κρυπτογραφήθηκε"))) << e.Description().toStdString();
    }
    print::SetPdfModuleForTests({});
    // Must come before the save below, which writes this same path.
    EXPECT_FALSE(QFile::exists(path));
    // Found again where the build made it.
    EXPECT_TRUE(ReadFile(Save("a", "", 0)).startsWith("%PDF"));
}

} // namespace
