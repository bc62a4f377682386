// The text control's HTML formats: the stylesheet modes, XHTML, the rules
// alone, pictures inside or beside the page, lists and shaded cells as
// elements, and reading pages back with pictures only from the page's own
// folder.
#include "tests/support/FileBytes.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/forms/TextModel.h"
#include "platform/runtime/Runtime.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <tuple>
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

// A font's name comes from the document, whoever wrote it: in the rules of
// a <style> element it must not end the element (and start a script) nor
// break the XHTML page; the name stays readable as the font's.
TEST_F(HtmlTest, AFontNameCannotLeaveTheStylesheet)
{
    const char* const names[] = {"Evil</style><script>alert(1)</script>", "A&B", "Back\\slash", "a<b"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // So is a bullet: here the name's second character.
        WriteFile(Path("font.rtf"), QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 ") + name
                                        + ";}}\\f0{\\pn\\pnlvlblt{\\pntxtb " + name[1] + "}}hello\\par}");
        forms::TextEditor doc;
        doc.Load(Path("font.rtf"), 0, 5, false);
        doc.SetLoadSaveAttribute(9, rt::Variant(int16_t(1)));
        for (const auto& [file, format] : {std::pair{"font.html", 4}, std::pair{"font.xml", 10}}) {
            doc.Save(Path(file), 0, format);
            const QByteArray page = ReadFile(Path(file));
            const qsizetype open = page.indexOf("<style"), close = page.indexOf("</style>");
            ASSERT_GT(open, 0) << file;
            EXPECT_EQ(page.indexOf('<', open + 1), close) << file << page.toStdString();
            EXPECT_EQ(page.indexOf('&', open), page.indexOf('&', close)) << file;
            EXPECT_FALSE(page.contains("<script")) << file;
            if (format == 10) {
                QXmlStreamReader xml(page);
                while (!xml.atEnd()) xml.readNext();
                EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
            }
            forms::TextEditor back;
            back.Load(Path(file), 0, format, false);
            EXPECT_EQ(back.Text().trimmed(), QStringLiteral("hello")) << file;
        }
    }
}

// Blank lines stay blank lines: a browser shows an empty paragraph as
// nothing, so each is written with a line break, and reading the page back
// gives the empty paragraphs again (in HTML and XHTML).
TEST_F(HtmlTest, BlankLinesAreKeptThereAndBack)
{
    ed->SetSelText(QStringLiteral("\r\n\r\n\r\nΤέλος"));
    const QString before = ed->Text();
    ASSERT_TRUE(before.contains(QStringLiteral("\r\n\r\n\r\n"))) << before.toStdString();
    for (auto [name, format, br] : {std::tuple{"blank.html", 4, "<br></p>"}, std::tuple{"blank.xml", 10, "<br /></p>"}}) {
        ed->Save(Path(name), 0, format);
        const QByteArray bytes = ReadFile(Path(name));
        EXPECT_EQ(bytes.count(br), 2) << name << "\n" << bytes.toStdString();
        forms::TextEditor back;
        back.Load(Path(name), 0, format, false);
        EXPECT_EQ(back.Text().toStdString(), before.toStdString()) << name;
    }
}

// A page break written into a page comes back as a page break, in HTML
// and in XHTML.
TEST_F(HtmlTest, PageBreaksAreKeptThereAndBack)
{
    ed->SetSelText(QStringLiteral("\r\n"));
    ed->SetSelText(QStringLiteral("\f"));
    ed->SetSelText(QStringLiteral("Δεύτερη σελίδα"));
    const QString before = ed->Text();
    ASSERT_EQ(before.count(u'\f'), 1) << before.toStdString();
    for (auto [name, format] : {std::pair{"break.html", 4}, std::pair{"break.xml", 10}}) {
        ed->Save(Path(name), 0, format);
        EXPECT_TRUE(ReadFile(Path(name)).contains("page-break-before: always")) << name;
        forms::TextEditor back;
        back.Load(Path(name), 0, format, false);
        EXPECT_EQ(back.Text().toStdString(), before.toStdString()) << name;
    }
}

// A page's letters come back whatever the page was written in: UTF-8 with
// or without its mark, UTF-16 with its mark, and the Windows Greek page of
// older editors (not UTF-8 at all), which was read as replacement marks.
TEST_F(HtmlTest, GreekPagesReadInTheirOwnEncoding)
{
    const QString greek = QStringLiteral("Καλημέρα Άννα, ΐΰ");
    const auto page = [](const QByteArray& head, const QByteArray& text) {
        return "<html><head>" + head + "</head><body><p>" + text + "</p></body></html>";
    };
    QByteArray utf16;
    {
        const QString text = QString::fromUtf8(page("", greek.toUtf8()));
        utf16 = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    const std::pair<const char*, QByteArray> cases[] = {
        {"utf8.html", page("<meta charset=\"utf-8\">", greek.toUtf8())},
        {"bom8.html", "\xEF\xBB\xBF" + page("", greek.toUtf8())},
        {"bom16.html", utf16},
        {"greek.html", page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1253\">",
                            rt::ToAnsi(greek, 1253))},
        {"bare.html", page("", rt::ToAnsi(greek, 1253))},
    };
    for (const auto& [name, bytes] : cases) {
        WriteFile(Path(name), bytes);
        forms::TextEditor back;
        back.Load(Path(name), 0, 4, false);
        EXPECT_EQ(back.Text().trimmed().toStdString(), greek.toStdString()) << name;
    }
}

// A table inside a cell is a table inside the cell's element, before the
// paragraph that follows it.
TEST_F(HtmlTest, TableInACellIsATableInTheCell)
{
    rtf::Document d;
    const auto cell = [](int edge, const char* text) {
        rtf::Cell c;
        c.rightEdge = edge;
        rtf::Paragraph p;
        p.runs.push_back(rtf::Run{rtf::Run::Text, QString::fromLatin1(text)});
        c.paragraphs.push_back(p);
        return c;
    };
    rtf::Table inner;
    inner.rows.push_back(rtf::Row{0, 0, {cell(1000, "inner")}});
    rtf::Cell outer = cell(3000, "after");
    outer.tables.push_back(inner);
    rtf::Table t;
    t.rows.push_back(rtf::Row{0, 0, {outer}});
    d.blocks = {t, rtf::Paragraph{}};
    ed->SetDocument(d);
    Mode(1);
    ed->Save(Path("nested.xml"), 0, 10);
    const QByteArray bytes = ReadFile(Path("nested.xml"));
    const qsizetype td = bytes.indexOf("<td"), nested = bytes.indexOf("<table", td), after = bytes.indexOf("after");
    EXPECT_GT(td, 0);
    EXPECT_GT(nested, td);
    EXPECT_GT(bytes.indexOf("inner", nested), nested);
    EXPECT_GT(after, bytes.indexOf("inner"));
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

// A page thousands of tables deep (which the layout cannot lay out: it
// ran out of stack) comes into the model eight levels deep, the deeper
// tables' paragraphs in the deepest cell in their order.
TEST_F(HtmlTest, TablesNestedPastEightLevelsGoIntoTheDeepestCell)
{
    constexpr int levels = 1000;
    QString html;
    for (int i = 1; i <= levels; ++i) html += QStringLiteral("<table><tr><td><p>%1</p>").arg(i);
    QTextDocument page;
    page.setHtml(html);
    const rtf::Document d = forms::TextModel(rtf::CharFormat{}).ModelOf(&page);
    const rtf::Table* t = nullptr;
    for (const rtf::Block& b : d.blocks)
        if (!t) t = std::get_if<rtf::Table>(&b);
    ASSERT_NE(t, nullptr);
    int depth = 1;
    for (; !t->rows.front().cells.front().tables.empty(); ++depth) t = &t->rows.front().cells.front().tables.front();
    EXPECT_EQ(depth, rtf::kMaxTableLevel);
    // The deepest cell holds its own paragraph and those of every table below it.
    const std::vector<rtf::Paragraph>& deepest = t->rows.front().cells.front().paragraphs;
    QStringList texts;
    for (const rtf::Paragraph& p : deepest)
        for (const rtf::Run& r : p.runs) texts << r.text;
    ASSERT_EQ(texts.size(), levels - rtf::kMaxTableLevel + 1);
    EXPECT_EQ(texts.front(), QString::number(rtf::kMaxTableLevel));
    EXPECT_EQ(texts.back(), QString::number(levels));
}

// A table of a page the editor saved opens with its columns as wide as
// they were, whether the cells' styles sit on them or in the page's head.
TEST_F(HtmlTest, TableColumnsKeepTheirWidths)
{
    rtf::Row row;
    for (const int edge : {2000, 6500}) {
        rtf::Cell cell;
        cell.rightEdge = edge;
        cell.paragraphs.push_back(rtf::Paragraph{});
        cell.paragraphs.back().runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("κελί")});
        row.cells.push_back(cell);
    }
    rtf::Table table;
    table.rows = {row, row};
    rtf::Document d;
    d.blocks = {table, rtf::Paragraph{}};
    ed->SetDocument(d);
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Mode(mode);
        ed->Save(Path("widths.htm"), 0, 4);
        forms::TextEditor back;
        back.Load(Path("widths.htm"), 0, 4, false);
        const rtf::Document read = back.Document();
        ASSERT_FALSE(read.blocks.empty());
        const auto* t = std::get_if<rtf::Table>(&read.blocks.front());
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->rows.size(), 2u);
        for (const rtf::Row& r : t->rows) {
            ASSERT_EQ(r.cells.size(), 2u);
            EXPECT_EQ(r.cells[0].rightEdge, 2000);
            EXPECT_EQ(r.cells[1].rightEdge, 6500);
        }
    }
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

// The pictures and the stylesheet beside a page are found from it whatever
// the page's name holds: a "#" or "?" would end the reference, a colon would
// make it a scheme, a "%20" would be read as a blank.
TEST_F(HtmlTest, FilesBesideAPageAreFoundWhateverItsName)
{
    WriteFile(Path("red.png"), Png(Qt::red));
    ed->ObjectInsertAsChar(0, rt::Variant(Path("red.png")), -1, 100, 100, 0, 0);
    ed->SetImageSaveMode(0);
    const char* names[] = {"Προσφορά #12", "τι?", "Σχέδιο: Α", "a%20b", "100% έτοιμο", "απλό όνομα"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString base = QString::fromUtf8(name);
        ed->SetLoadSaveAttribute(9, rt::Variant(3));
        ed->SetLoadSaveAttribute(8, rt::Variant(base + QStringLiteral(".css")));
        const QString page = dir.filePath(base + QStringLiteral(".htm"));
        ed->Save(page, 0, 4);
        ASSERT_TRUE(QFile::exists(dir.filePath(base + QStringLiteral("_1.png"))));
        ASSERT_TRUE(QFile::exists(dir.filePath(base + QStringLiteral(".css"))));
        // As a browser resolves them against the page.
        const QString html = QString::fromUtf8(ReadFile(page));
        const QUrl at = QUrl::fromLocalFile(page);
        for (const char* attribute : {"src=\"", "href=\""}) {
            const qsizetype from = html.indexOf(QLatin1String(attribute)) + qsizetype(std::strlen(attribute));
            const QString reference = html.mid(from, html.indexOf(u'"', from) - from).replace(QLatin1String("&amp;"), QLatin1String("&"));
            EXPECT_TRUE(QFile::exists(at.resolved(QUrl(reference)).toLocalFile())) << reference.toStdString();
        }
        forms::TextEditor back;
        back.Load(page, 0, 4, false);
        const rtf::Document read = back.Document();
        ASSERT_FALSE(read.blocks.empty());
        const auto& runs = std::get<rtf::Paragraph>(read.blocks.front()).runs;
        EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [](const rtf::Run& r) { return r.kind == rtf::Run::Image; }));
    }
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

// A bullet list, a list numbered from 3 and a shaded cell, through the
// control, in the page as its elements: the lists as <ul> and <ol start>
// with their markers, the shading as the cell's background; the XHTML
// valid against its own document type.
rtf::Paragraph ListItem(const QString& text, rtf::ListFormat::Kind kind, int start = 1, char16_t bullet = 0x2022)
{
    rtf::Paragraph p;
    p.format.list.kind = kind;
    p.format.list.start = start;
    p.format.list.bullet = bullet;
    p.runs.push_back(rtf::Run{rtf::Run::Text, text});
    return p;
}

// The elements of an XHTML page with their attributes, as a reader finds them.
struct HtmlElement {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;                               // its text up to the next element
};

std::vector<HtmlElement> XhtmlElements(const QByteArray& bytes, QString& error)
{
    std::vector<HtmlElement> out;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) out.push_back({xml.name().toString(), xml.attributes(), {}});
        else if (token == QXmlStreamReader::Characters && !out.empty()) out.back().text += xml.text();
    }
    error = xml.hasError() ? xml.errorString() : QString();
    return out;
}

TEST_F(HtmlTest, ListsAndShadedCellsAsElements)
{
    rtf::Document d;
    d.blocks.push_back(ListItem(QStringLiteral("ένα"), rtf::ListFormat::Bullets));
    d.blocks.push_back(ListItem(QStringLiteral("δύο"), rtf::ListFormat::Bullets));
    d.blocks.push_back(ListItem(QStringLiteral("τρίτο"), rtf::ListFormat::Numbers, 3));
    d.blocks.push_back(ListItem(QStringLiteral("τέταρτο"), rtf::ListFormat::Numbers, 3));
    d.blocks.push_back(ListItem(QStringLiteral("αστέρι"), rtf::ListFormat::Bullets, 1, u'★'));
    rtf::Row row;
    for (const bool shaded : {true, false}) {
        rtf::Cell cell;
        cell.rightEdge = shaded ? 2000 : 4000;
        if (shaded) cell.shading = rtf::Color{0xC0, 0xE0, 0xFF};
        cell.paragraphs.push_back(ListItem(shaded ? QStringLiteral("σκιά") : QStringLiteral("λευκό"), rtf::ListFormat::None));
        row.cells.push_back(cell);
    }
    rtf::Table table;
    table.rows = {row};
    d.blocks.push_back(table);
    d.blocks.push_back(rtf::Paragraph());
    ed->SetDocument(d);

    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Mode(mode);
        ed->Save(Path("lists.xhtml"), 0, 10);
        const QByteArray bytes = ReadFile(Path("lists.xhtml"));
        QString error;
        const std::vector<HtmlElement> elements = XhtmlElements(bytes, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The style of an element, by attribute or by its class's rule.
        const auto style = [&](const HtmlElement& e) {
            if (mode == 0) return e.attributes.value(QStringLiteral("style")).toString();
            const QString rule = QStringLiteral(".%1 { ").arg(e.attributes.value(QStringLiteral("class")));
            const qsizetype at = bytes.indexOf(rule.toUtf8());
            return at < 0 ? QString() : QString::fromUtf8(bytes.mid(at, bytes.indexOf('}', at) - at));
        };
        std::vector<const HtmlElement*> lists, items, cells;
        for (const HtmlElement& e : elements) {
            if (e.name == QLatin1String("ul") || e.name == QLatin1String("ol")) lists.push_back(&e);
            if (e.name == QLatin1String("li")) items.push_back(&e);
            if (e.name == QLatin1String("td")) cells.push_back(&e);
        }
        ASSERT_EQ(lists.size(), 3u) << bytes.toStdString();
        EXPECT_EQ(lists[0]->name, QStringLiteral("ul"));
        EXPECT_TRUE(style(*lists[0]).contains(QStringLiteral("list-style-type: disc"))) << bytes.toStdString();
        EXPECT_EQ(lists[1]->name, QStringLiteral("ol"));
        EXPECT_EQ(lists[1]->attributes.value(QStringLiteral("start")), QStringLiteral("3"));
        EXPECT_TRUE(style(*lists[1]).contains(QStringLiteral("list-style-type: decimal")));
        EXPECT_EQ(lists[2]->name, QStringLiteral("ul"));
        EXPECT_TRUE(style(*lists[2]).contains(QStringLiteral("list-style-type: \"★ \"")));
        EXPECT_EQ(items.size(), 5u);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_TRUE(style(*cells[0]).contains(QStringLiteral("background-color: #c0e0ff"))) << bytes.toStdString();
        EXPECT_FALSE(style(*cells[1]).contains(QStringLiteral("background-color")));

        if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) GTEST_SKIP() << "xmllint missing";
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--nonet"), QStringLiteral("--noout"),
                                               Path("lists.xhtml")});
        ASSERT_TRUE(lint.waitForFinished(60000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }
    // The HTML page carries the same.
    Mode(0);
    ed->Save(Path("lists.html"), 0, 4);
    const QByteArray html = ReadFile(Path("lists.html"));
    EXPECT_TRUE(html.contains("<ol start=\"3\" style=\"list-style-type: decimal\">")) << html.toStdString();
    EXPECT_TRUE(html.contains("background-color: #c0e0ff"));
}

} // namespace

// Cells a page joins across columns or rows keep the columns of the cells
// around them: a joined cell reaches to the end of its last column, and a
// row that a cell from above reaches into keeps that column's place empty,
// so that the next cells stay under their own columns.
TEST_F(HtmlTest, JoinedCellsKeepTheOtherCellsInTheirColumns)
{
    WriteFile(Path("joined.html"),
              "<html><body><table><tr><td width=100>A</td><td width=200>B</td><td width=300>C</td></tr>"
              "<tr><td colspan=2>AB</td><td>c</td></tr>"
              "<tr><td rowspan=2 bgcolor=#ff0000>R</td><td colspan=2>xy</td></tr>"
              "<tr><td>z</td><td>w</td></tr></table></body></html>");
    ed->Load(Path("joined.html"), 0, 4, false);
    const rtf::Document d = ed->Document();
    ASSERT_FALSE(d.blocks.empty());
    const auto* t = std::get_if<rtf::Table>(&d.blocks.front());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rows.size(), 4u);
    const std::vector<std::pair<QString, int>> rows[] = {
        {{"A", 1500}, {"B", 4500}, {"C", 9000}},
        {{"AB", 4500}, {"c", 9000}},
        {{"R", 1500}, {"xy", 9000}},
        {{"", 1500}, {"z", 4500}, {"w", 9000}},
    };
    for (size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const rtf::Row& row = t->rows[r];
        ASSERT_EQ(row.cells.size(), rows[r].size());
        for (size_t c = 0; c < row.cells.size(); ++c) {
            ASSERT_FALSE(row.cells[c].paragraphs.empty());
            EXPECT_EQ(row.cells[c].paragraphs.front().Text(), rows[r][c].first) << c;
            EXPECT_EQ(row.cells[c].rightEdge, rows[r][c].second) << c;
        }
    }
    // The cell joined down is one background over both rows, with no line
    // between them.
    EXPECT_EQ(t->rows[3].cells[0].shading, (rtf::Color{255, 0, 0}));
    EXPECT_EQ(t->rows[3].cells[0].shading, t->rows[2].cells[0].shading);
    EXPECT_EQ(t->rows[3].cells[0].borders.top.style, rtf::Border::None);
    // Written and read again, the table stays as it was.
    ed->Save(Path("joined.rtf"), 0, 5);
    forms::TextEditor back;
    back.Load(Path("joined.rtf"), 0, 5, false);
    ASSERT_FALSE(back.Document().blocks.empty());
    EXPECT_EQ(back.Document().blocks.front(), d.blocks.front());
}
