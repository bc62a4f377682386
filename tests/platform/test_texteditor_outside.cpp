// Letters that travel between the text control and another word
// processor: lists written here read there, and what another word
// processor writes (pictures in shapes, page breaks before, page-number
// fields, lists of its list table) reads here.
#include "tests/support/FileBytes.h"
#include "tests/support/TestApp.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/forms/TextPages.h"

#include <QPainter>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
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

namespace {

QByteArray OutsideLetter()
{
    return testsupport::ReadFile(QStringLiteral(TAV_SOURCE_DIR "/tests/platform/fixtures/outside_letter.rtf"));
}

const rtf::Paragraph* ParagraphWith(const rtf::Document& d, const QString& text)
{
    for (const rtf::Block& b : d.blocks)
        if (const auto* p = std::get_if<rtf::Paragraph>(&b); p && p->Text().contains(text)) return p;
    return nullptr;
}

} // namespace

// A letter as another word processor writes it: a picture in \shppict and
// one in a shape, a page break before a paragraph, page-number fields and
// lists of its list table.
TEST_F(TextEditorOutsideTest, ALetterFromAnotherWordProcessorReadsWhole)
{
    const QByteArray bytes = OutsideLetter();
    ASSERT_FALSE(bytes.isEmpty());
    const rtf::Document d = rtf::ReadRtf(bytes);

    // Lists: the paragraphs are lists, without the other program's "•" and tab.
    struct ListCase {
        const char16_t* text;
        rtf::ListFormat::Kind kind;
    };
    const ListCase lists[] = {{u"Πρώτο σημείο", rtf::ListFormat::Bullets}, {u"Δεύτερο σημείο", rtf::ListFormat::Bullets},
                              {u"Ένα", rtf::ListFormat::Numbers}, {u"Δύο", rtf::ListFormat::Numbers}};
    for (const ListCase& c : lists) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const rtf::Paragraph* p = ParagraphWith(d, text);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Text(), text);
        EXPECT_EQ(p->format.list.kind, c.kind);
        EXPECT_EQ(p->format.list.indent, 360);
        if (c.kind == rtf::ListFormat::Numbers) {
            EXPECT_EQ(p->format.list.style, 3);
            EXPECT_EQ(p->format.list.start, 1);
        }
    }
    EXPECT_EQ(ParagraphWith(d, QStringLiteral("Αγαπητέ"))->format.list.kind, rtf::ListFormat::None);

    // The page break before, and the page-number field kept as a field.
    const rtf::Paragraph* second = ParagraphWith(d, QStringLiteral("Δεύτερη σελίδα"));
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(second->runs.empty());
    EXPECT_EQ(second->runs.front().kind, rtf::Run::PageBreak);
    EXPECT_EQ(second->runs.back().kind, rtf::Run::PageNumber);
    EXPECT_EQ(second->runs.back().text, "2");
    const auto& footer = d.headerFooter.at(rtf::Footer);
    ASSERT_EQ(footer.size(), 1u);
    const auto& footerRuns = std::get<rtf::Paragraph>(footer[0]).runs;
    ASSERT_EQ(footerRuns.size(), 2u);
    EXPECT_EQ(footerRuns[1].kind, rtf::Run::PageNumber);

    // Both pictures, each once: the PNGs, not their metafile stand-ins.
    std::vector<QColor> pictures;
    for (const rtf::Block& b : d.blocks)
        if (const auto* p = std::get_if<rtf::Paragraph>(&b))
            for (const rtf::Run& r : p->runs)
                if (r.kind == rtf::Run::Image) {
                    EXPECT_EQ(r.picture->kind, rtf::PictureKind::Png);
                    pictures.push_back(QImage::fromData(r.picture->data).pixelColor(0, 0));
                }
    EXPECT_EQ(pictures, (std::vector<QColor>{QColor(255, 0, 0), QColor(0, 128, 0)}));

    // Our own writing keeps all of it.
    EXPECT_EQ(rtf::ReadRtf(rtf::WriteRtf(d)), d);
}

// The page-number field prints the number of each page.
TEST_F(TextEditorOutsideTest, APageNumberFieldPrintsEachPagesNumber)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
    TextEditor ed;
    ed.SetDocument(rtf::ReadRtf(OutsideLetter()));
    ASSERT_EQ(ed.CurrentPages(), 2);
    const QString pdf = dir.filePath(QStringLiteral("letter.pdf"));
    ed.Save(pdf, 0, 12);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].simplified().contains(QStringLiteral("Σελίδα 1"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].simplified().contains(QStringLiteral("Σελίδα 2"))) << pages[1].toStdString();
}

// Text typed right after a page number is text of its own, typed by keys
// or put in by the caller: it is saved after the field and printed.
TEST_F(TextEditorOutsideTest, TextTypedAfterAPageNumberIsNoPartOfIt)
{
    for (const bool keys : {true, false}) {
        SCOPED_TRACE(keys);
        TextEditor ed;
        ed.SetDocument(rtf::ReadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
                                    "\\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"));
        ed.SetSelStart(6);
        if (keys) QTest::keyClicks(&ed, QStringLiteral(" of 3"));
        else ed.SetSelText(QStringLiteral(" of 3"));
        const rtf::Document doc = ed.Document();      // a copy: the runs live in it
        const auto& runs = std::get<rtf::Paragraph>(doc.blocks.at(0)).runs;
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[1].kind, rtf::Run::PageNumber);
        EXPECT_EQ(runs[1].text, "1");
        EXPECT_EQ(runs[2].kind, rtf::Run::Text);
        EXPECT_EQ(runs[2].text, " of 3");
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) continue;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        ed.Save(pdf, 0, 12);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Page 1 of 3")));
    }
}
