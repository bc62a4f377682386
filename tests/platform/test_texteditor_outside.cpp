// Letters that travel between the text control and another word
// processor: lists written here read there, and what another word
// processor writes (pictures in shapes, page breaks before, page-number
// fields, lists of its list table) reads here.
#include "tests/support/FileBytes.h"
#include "tests/support/TestApp.h"
#include "platform/forms/TextEditor.h"
#include "platform/forms/TextPages.h"

#include <QPainter>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using forms::TextEditor;

namespace {

class TextEditorOutsideTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::App(); }
    QTemporaryDir dir;
};

rtf::Paragraph ListItem(const QString& text, rtf::ListFormat::Kind kind)
{
    rtf::Paragraph p;
    p.format.list.kind = kind;
    rtf::CharFormat f;
    f.font = QStringLiteral("Arial");
    p.runs.push_back(rtf::Run{rtf::Run::Text, text, f});
    return p;
}

// The text another word processor makes of an RTF file (LibreOffice,
// headless, converting to plain text); empty when it cannot.
QString OtherProcessorText(const QString& rtfPath, const QString& work)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) return QString();
    QProcess p;
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + work + QStringLiteral("/profile"),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text"),
                      QStringLiteral("--outdir"), work, rtfPath});
    if (!p.waitForFinished(180000)) return QString();
    return QString::fromUtf8(testsupport::ReadFile(work + QLatin1Char('/') + QFileInfo(rtfPath).completeBaseName()
                                                   + QStringLiteral(".txt")));
}

} // namespace

TEST_F(TextEditorOutsideTest, ListsWrittenHereShowInAnotherWordProcessor)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "soffice missing";
    rtf::Document d;
    d.blocks = {ListItem(QStringLiteral("πρώτο"), rtf::ListFormat::Bullets),
                ListItem(QStringLiteral("δεύτερο"), rtf::ListFormat::Bullets), rtf::Paragraph(),
                ListItem(QStringLiteral("ένα"), rtf::ListFormat::Numbers),
                ListItem(QStringLiteral("δύο"), rtf::ListFormat::Numbers)};
    TextEditor ed;
    ed.SetDocument(d);
    const QString path = dir.filePath(QStringLiteral("lists.rtf"));
    ed.Save(path, 0, 5);
    // Our own reader keeps the lists as they were.
    const rtf::Document back = rtf::ReadRtf(testsupport::ReadFile(path));
    ASSERT_EQ(back.blocks.size(), d.blocks.size());
    for (size_t i = 0; i < d.blocks.size(); ++i)
        EXPECT_EQ(std::get<rtf::Paragraph>(back.blocks[i]).format, std::get<rtf::Paragraph>(d.blocks[i]).format) << i;

    const QString text = OtherProcessorText(path, dir.path());
    ASSERT_FALSE(text.isEmpty());
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    lines.removeAll(QString());
    for (QString& l : lines) l.remove(QChar(0xFEFF));
    ASSERT_GE(lines.size(), 4) << text.toStdString();
    // Each item: indented, the bullet or number, then the text.
    const QString expected[][2] = {{QStringLiteral("•"), QStringLiteral("πρώτο")},
                                   {QStringLiteral("•"), QStringLiteral("δεύτερο")},
                                   {QStringLiteral("1."), QStringLiteral("ένα")},
                                   {QStringLiteral("2."), QStringLiteral("δύο")}};
    for (int i = 0; i < 4; ++i) {
        const QString& line = lines[i];
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(line.startsWith(u' ') || line.startsWith(u'\t'));
        const QStringList parts = line.simplified().split(u' ');
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(parts[0], expected[i][0]);
        EXPECT_EQ(parts[1], expected[i][1]);
    }
}
