// The text control's HTML formats: the stylesheet modes, XHTML, the rules
// alone, pictures inside or beside the page, and reading pages back with
// pictures only from the page's own folder.
#include "tests/support/FileBytes.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/runtime/Runtime.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <memory>
#include "tests/support/TestApp.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

QByteArray Png(QColor colour)
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

class HtmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::App();
        ed = std::make_unique<forms::TextEditor>();
        ed->SetSelText(QStringLiteral("Καλημέρα <κόσμε> & \"φίλοι\""));
        ed->SetSelStart(0);
        ed->SetSelLength(8);
        ed->SetForeColor(0x0000FF);
        ed->SetSelStart(ed->Text().size());
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    void Mode(int mode, const QString& name = QString())
    {
        ed->SetLoadSaveAttribute(9, rt::Variant(int16_t(mode)));
        ed->SetLoadSaveAttribute(8, rt::Variant(name));
    }
    QTemporaryDir dir;
    std::unique_ptr<forms::TextEditor> ed;
};

TEST_F(HtmlTest, StylesheetModes)
{
    Mode(0);
    ed->Save(Path("a.html"), 0, 4);
    const QByteArray zero = ReadFile(Path("a.html"));
    EXPECT_TRUE(zero.startsWith("<!DOCTYPE html>"));
    EXPECT_FALSE(zero.contains("<style"));
    EXPECT_FALSE(zero.contains("<link"));
    EXPECT_TRUE(zero.contains("style=\"font-family: 'Arial'; font-size: 12pt; color: #ff0000\">Καλημέρα</span>"))
        << zero.toStdString();
    EXPECT_TRUE(zero.contains("&lt;κόσμε&gt; &amp; &quot;φίλοι&quot;")) << zero.toStdString();
    EXPECT_FALSE(QFile::exists(Path("a.css")));

    Mode(1);
    ed->Save(Path("a.html"), 0, 4);
    const QByteArray one = ReadFile(Path("a.html"));
    EXPECT_TRUE(one.contains("<style type=\"text/css\">\n.p1 {")) << one.toStdString();
    EXPECT_TRUE(one.contains("class=\"s2\""));
    EXPECT_FALSE(one.contains(" style=\""));

    // 2 keeps an existing file byte for byte, 3 rewrites it; the name is
    // taken without its folders.
    WriteFile(Path("mine.css"), "/* kept */\n");
    Mode(2, "../elsewhere/mine.css");
    ed->Save(Path("a.html"), 0, 4);
    EXPECT_EQ(ReadFile(Path("mine.css")), "/* kept */\n");
    EXPECT_TRUE(ReadFile(Path("a.html")).contains("<link rel=\"stylesheet\" type=\"text/css\" href=\"mine.css\">"));
    Mode(3, "mine.css");
    ed->Save(Path("a.html"), 0, 4);
    const QByteArray rules = ReadFile(Path("mine.css"));
    EXPECT_TRUE(rules.startsWith(".p1 {")) << rules.toStdString();
    // Without a name: the document's name + ".css"; 2 writes it when missing.
    Mode(2);
    ed->Save(Path("b.html"), 0, 4);
    EXPECT_EQ(ReadFile(Path("b.css")), rules);

    // 11: the rules alone.
    ed->Save(Path("c.css"), 0, 11);
    EXPECT_EQ(ReadFile(Path("c.css")), rules);
}

TEST_F(HtmlTest, XhtmlIsWellFormedXml)
{
    ed->SetSelText(QStringLiteral("\fpage two"));
    Mode(1);
    ed->Save(Path("x.xml"), 0, 10);
    const QByteArray bytes = ReadFile(Path("x.xml"));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QXmlStreamReader xml(bytes);
    int elements = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) ++elements;
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(elements, 5);
    EXPECT_TRUE(bytes.contains("<br style=\"page-break-before: always\" />")) << bytes.toStdString();
}

TEST_F(HtmlTest, PicturesInsideOrBeside)
{
    WriteFile(Path("red.png"), Png(Qt::red));
    ed->ObjectInsertAsChar(0, rt::Variant(Path("red.png")), -1, 100, 100, 0, 0);
    ed->Save(Path("in.html"), 0, 4);
    EXPECT_TRUE(ReadFile(Path("in.html")).contains("<img src=\"data:image/png;base64,"));

    ed->SetImageSaveMode(0);
    ed->SetImageExportFormat(2);
    ed->Save(Path("out.html"), 0, 4);
    EXPECT_TRUE(ReadFile(Path("out.html")).contains("<img src=\"out_1.jpg\""));
    EXPECT_TRUE(ReadFile(Path("out_1.jpg")).startsWith("\xFF\xD8"));
}

TEST_F(HtmlTest, ReadingTakesPicturesOnlyFromItsFolder)
{
    QDir(dir.path()).mkdir("page");
    WriteFile(Path("outside.png"), Png(Qt::blue));
    WriteFile(Path("page/in.png"), Png(Qt::green));
    WriteFile(Path("page/p.html"),
              "<html><body><p>Before <img src=\"http://127.0.0.1:9/x.png\"> <img src=\"../outside.png\"> "
              "<img src=\"" + Path("outside.png").toUtf8() + "\"> <img src=\"in.png\"> after</p></body></html>");
    ed->Load(Path("page/p.html"), 0, 4, false);
    const QString text = ed->Text();
    EXPECT_TRUE(text.startsWith("Before")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("after"));
    // Only the picture of its own folder came in.
    ed->Save(Path("page/check.html"), 0, 4);
    EXPECT_EQ(ReadFile(Path("page/check.html")).count("<img "), 1);

    // A page written and read back keeps its text.
    ed->Save(Path("page/again.xml"), 0, 10);
    forms::TextEditor back;
    back.Load(Path("page/again.xml"), 0, 10, false);
    EXPECT_EQ(back.Text(), text);
    back.Save(Path("page/back.html"), 0, 4);
    EXPECT_EQ(ReadFile(Path("page/back.html")).count("<img src=\"data:image/png;base64,"), 1);
}

} // namespace
