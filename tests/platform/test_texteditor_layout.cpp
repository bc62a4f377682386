// The text control's pages: the page view with its sheets, headers and
// footers; tables inside cells and sections of their own page size, laid
// out, printed and saved; pictures fixed on the page; the styles dialog
// while a header is edited.
#include "tests/support/FileBytes.h"
#include "tests/support/TestApp.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TextPages.h"
#include "platform/forms/WindowHandles.h"
#include "platform/gdi/Gdi.h"
#include "platform/print/Layout.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/texteditor/TextStyleDialog.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextFrame>
#include <QTextTable>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using forms::TextEditor;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::App(); }
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

rtf::Paragraph LayoutText(const QString& text)
{
    rtf::Paragraph p;
    rtf::CharFormat f;
    f.font = QStringLiteral("Arial");
    p.runs.push_back(rtf::Run{rtf::Run::Text, text, f, {}});
    return p;
}

bool IsDesk(QRgb c) { return c == qRgb(128, 128, 128); }
bool IsDark(QRgb c) { return qGray(c) < 110 && !IsDesk(c); }
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

// Pixels of a kind in the rows y0 to y1 between the columns x0 and x1.
int Count(const QImage& img, int x0, int x1, int y0, int y1, bool (*kind)(QRgb))
{
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, img.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, img.width()); ++x)
            if (kind(img.pixel(x, y))) ++n;
    return n;
}

// The bounding box of the pixels of a kind.
QRect Box(const QImage& img, bool (*kind)(QRgb))
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (kind(img.pixel(x, y))) r = r.united(QRect(x, y, 1, 1));
    return r;
}

// A letter of two pages: a header and a footer, a page break.
void TwoPageLetter(TextEditor& ed)
{
    rtf::Document d;
    d.headerFooter[rtf::Header].emplace_back(LayoutText(QStringLiteral("ΚΕΦΑΛΙΔΑ ΤΗΣ ΕΠΙΣΤΟΛΗΣ")));
    d.headerFooter[rtf::Footer].emplace_back(LayoutText(QStringLiteral("ΥΠΟΣΕΛΙΔΟ ΤΗΣ ΕΠΙΣΤΟΛΗΣ")));
    ed.SetDocument(d);
    ed.SetSelText(QStringLiteral("Αγαπητέ κύριε,\r\nσας στέλνουμε την προσφορά."));
    ed.SetSelText(QStringLiteral("\f"));     // the page-break command
    ed.SetSelText(QStringLiteral("Με εκτίμηση"));
}

TEST_F(TextLayoutTest, PageViewShowsTheSheetsWithHeadersAndFootersNormalViewOneStrip)
{
    TextEditor ed;
    ed.resize(520, 1260);
    TwoPageLetter(ed);
    ed.SetZoomFactor(50);
    ed.SetViewMode(1);
    ASSERT_EQ(ed.ViewPages(), 2);
    const QImage img = ed.viewport()->grab().toImage();
    const double z = 0.5 / 15;              // pixels per twip
    // Down a column inside the sheets: two sheets, grey around them.
    const QRect first = ed.ViewPageRect(1), second = ed.ViewPageRect(2);
    EXPECT_EQ(first.size(), QSize(397, 561));
    EXPECT_EQ(second.size(), first.size());
    EXPECT_GT(second.top(), first.bottom() + 1);
    int sheets = 0;
    bool inSheet = false;
    for (int y = 0; y < img.height(); ++y) {
        const bool white = img.pixel(first.left() + 20, y) == qRgb(255, 255, 255);
        sheets += white && !inSheet;
        inSheet = white;
    }
    EXPECT_EQ(sheets, 2);
    EXPECT_TRUE(IsDesk(img.pixel(first.left() + 20, first.bottom() + 4)));
    for (const QRect& sheet : {first, second}) {
        SCOPED_TRACE(sheet.top());
        // The header between its distance and the top margin, the footer
        // above its distance from the bottom, on each page.
        EXPECT_GT(Count(img, sheet.left() + 2, sheet.right() - 2, sheet.top() + int(700 * z), sheet.top() + int(1440 * z), IsDark), 20);
        EXPECT_GT(Count(img, sheet.left() + 2, sheet.right() - 2, sheet.bottom() - int(1440 * z), sheet.bottom() - int(700 * z), IsDark), 20);
        // Nothing in the side margins.
        EXPECT_EQ(Count(img, sheet.left() + 2, sheet.left() + int(1700 * z), sheet.top() + 2, sheet.bottom() - 2, IsDark), 0);
    }
    // The page break sends the closing to the top of page 2's text.
    const int bodyTop2 = second.top() + int(1440 * z);
    EXPECT_GT(Count(img, second.left() + 2, second.right() - 2, bodyTop2, bodyTop2 + 20, IsDark), 20);
    EXPECT_EQ(Count(img, first.left() + 2, first.right() - 2, first.top() + int(1440 * z) + 40, first.bottom() - int(1440 * z), IsDark), 0);

    // Normal view: one strip, no sheets, no desk.
    ed.SetViewMode(0);
    EXPECT_EQ(ed.ViewPages(), 0);
    const QImage strip = ed.viewport()->grab().toImage();
    EXPECT_EQ(Count(strip, 0, strip.width(), 80, strip.height(), IsDesk), 0);
    EXPECT_GT(Count(strip, 0, strip.width(), 0, 60, IsDark), 20);

    // The mode goes with the document; one that says nothing keeps the view's.
    for (const int mode : {2, 1, 0}) {
        SCOPED_TRACE(mode);
        ed.SetViewMode(mode);
        ed.Save(Path("letter.rtf"), 0, 5);
        TextEditor again;
        again.SetViewMode(mode == 0 ? 1 : 0);
        again.Load(Path("letter.rtf"), 0, 5, false);
        EXPECT_EQ(again.ViewMode(), mode);
    }
    testsupport::WriteFile(Path("plain.rtf"), "{\\rtf1\\ansi\\viewkind4\\uc1 \\pard x\\par}");
    TextEditor kept;
    kept.SetViewMode(2);
    kept.Load(Path("plain.rtf"), 0, 5, false);
    EXPECT_EQ(kept.ViewMode(), 2);
}

// The centred page view has the same grey desk on both sides of the sheet.
TEST_F(TextLayoutTest, TheCentredSheetLiesOnOneDesk)
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("background: rgb(192, 192, 192)"));
    TextEditor ed(&window);
    ed.resize(1000, 500);
    ed.SetSelText(QStringLiteral("Αγαπητέ κύριε,"));
    ed.SetViewMode(2);
    const QImage img = ed.grab().toImage();
    const QRect sheet = ed.ViewPageRect(1).translated(ed.viewport()->pos());
    ASSERT_GT(sheet.left(), 20);
    ASSERT_LT(sheet.right(), img.width() - 40);
    const int y = sheet.top() + 50;
    EXPECT_TRUE(IsDesk(img.pixel(sheet.left() - 10, y))) << std::hex << img.pixel(sheet.left() - 10, y);
    EXPECT_TRUE(IsDesk(img.pixel(sheet.right() + 10, y))) << std::hex << img.pixel(sheet.right() + 10, y);
}

// Typing in page view goes on to the next sheet, and a page break typed
// begins one; undo takes the break back.
TEST_F(TextLayoutTest, PageViewBreaksPagesWhileTyping)
{
    TextEditor ed;
    ed.resize(500, 700);
    ed.SetViewMode(1);
    ed.SetSelText(QStringLiteral("γραμμή\r\n").repeated(20));
    EXPECT_EQ(ed.ViewPages(), 1);
    ed.SetSelText(QStringLiteral("\f"));
    EXPECT_EQ(ed.ViewPages(), 2);
    EXPECT_EQ(ed.UndoActionNumber(), 1);
    ed.Undo();
    EXPECT_EQ(ed.ViewPages(), 1);
    ed.Redo();
    EXPECT_EQ(ed.ViewPages(), 2);
    ed.SetSelText(QStringLiteral("γραμμή\r\n").repeated(60));
    EXPECT_EQ(ed.ViewPages(), 3);
    EXPECT_EQ(ed.ViewPages(), ed.CurrentPages());
    EXPECT_TRUE(ed.viewport()->rect().intersects(ed.cursorRect()));
}

rtf::Document NestedAndSections()
{
    rtf::Document d;
    d.codePage = 1253;
    d.viewMode = 1;
    d.blocks.emplace_back(LayoutText(QStringLiteral("Αρχή")));
    rtf::Table inner;
    rtf::Row innerRow;
    innerRow.gap = 60;
    for (const auto& [edge, text] : {std::pair{1500, QStringLiteral("βαθιά")}, std::pair{3000, QStringLiteral("δίπλα")}}) {
        rtf::Cell c;
        c.rightEdge = edge;
        c.paragraphs.push_back(LayoutText(text));
        innerRow.cells.push_back(c);
    }
    inner.rows = {innerRow, innerRow};
    inner.before = 1;
    rtf::Row row;
    row.gap = 108;
    rtf::Cell outer;
    outer.rightEdge = 4500;
    outer.paragraphs = {LayoutText(QStringLiteral("πριν")), LayoutText(QStringLiteral("μετά"))};
    outer.tables.push_back(inner);
    rtf::Cell right;
    right.rightEdge = 9000;
    right.paragraphs = {LayoutText(QStringLiteral("δεξιά"))};
    row.cells = {outer, right};
    rtf::Table t;
    t.rows = {row};
    d.blocks.emplace_back(t);
    d.blocks.emplace_back(LayoutText(QStringLiteral("Τέλος της πρώτης ενότητας")));
    d.blocks.emplace_back(LayoutText(QStringLiteral("Οριζόντια σελίδα")));
    d.blocks.emplace_back(LayoutText(QStringLiteral("Τέλος")));
    rtf::Page landscape;
    landscape.width = 16837;
    landscape.height = 11906;
    landscape.marginLeft = landscape.marginRight = landscape.marginTop = landscape.marginBottom = 1000;
    d.sections.push_back(rtf::Section{3, landscape});
    d.page.marginLeft = d.page.marginRight = d.page.marginTop = d.page.marginBottom = 1440;   // the control's page
    return d;
}

// The painted part of page n of the control printed at zoom 50 on an image.
QSize PrintedSize(TextEditor& ed, int page)
{
    const gdi::HDC dc = gdi::CreateImageDC(900, 900, gdi::RGB(128, 128, 128));
    ed.SetPrintDevice(dc);
    ed.SetPrintZoom(50);
    ed.PrintPage(page);
    const QImage img = gdi::ImageOf(dc);
    gdi::DeleteDC(dc);
    return Box(img, [](QRgb c) { return !IsDesk(c); }).size();
}

TEST_F(TextLayoutTest, TableInACellAndSectionsOfTheirOwnPageReadLayOutAndWriteBack)
{
    const rtf::Document d = NestedAndSections();
    const QByteArray bytes = rtf::WriteRtf(d);
    testsupport::WriteFile(Path("nested.rtf"), bytes);
    TextEditor ed;
    ed.Load(Path("nested.rtf"), 0, 5, false);
    EXPECT_EQ(ed.Document().blocks, d.blocks);
    EXPECT_EQ(ed.Document().sections, d.sections);
    EXPECT_EQ(ed.Document(), d);

    // Shown: the table in the cell is a table of the outer table's cell.
    QTextTable* outer = nullptr;
    for (QTextFrame* f : ed.document()->rootFrame()->childFrames())
        if ((outer = qobject_cast<QTextTable*>(f))) break;
    ASSERT_NE(outer, nullptr);
    int innerTables = 0;
    for (QTextFrame::iterator it = outer->cellAt(0, 0).begin(); !it.atEnd(); ++it)
        innerTables += qobject_cast<QTextTable*>(it.currentFrame()) != nullptr;
    EXPECT_EQ(innerTables, 1);

    // Laid out: the second section on a page of its own, landscape; the
    // preview and the printer draw each page at its own size.
    EXPECT_EQ(ed.CurrentPages(), 2);
    EXPECT_EQ(ed.PageSizeOf(1), QSize(11906, 16837));
    EXPECT_EQ(ed.PageSizeOf(2), QSize(16837, 11906));
    const QSize portrait = PrintedSize(ed, 1), landscape = PrintedSize(ed, 2);
    EXPECT_NEAR(portrait.width(), 397, 1);
    EXPECT_NEAR(portrait.height(), 561, 1);
    EXPECT_NEAR(landscape.width(), 561, 1);
    EXPECT_NEAR(landscape.height(), 397, 1);
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        // The PDF's sheets: A4 upright, then A4 across.
        ed.Save(Path("nested.pdf"), 0, 12);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"),
                                               Path("nested.pdf")});
        ASSERT_TRUE(info.waitForFinished(60000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Page +1 size: +59[56](\\.\\d+)? x 84[12](\\.\\d+)? ")))) << out.toStdString();
        EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Page +2 size: +84[12](\\.\\d+)? x 59[56](\\.\\d+)? ")))) << out.toStdString();
    }
    const forms::TextPages pages(ed.Document());
    EXPECT_TRUE(pages.PageText(1).contains(QStringLiteral("βαθιά")));
    EXPECT_TRUE(pages.PageText(2).startsWith(QStringLiteral("Οριζόντια")));

    // Written back unchanged, in RTF and in the program's own format.
    ed.Save(Path("again.rtf"), 0, 5);
    EXPECT_EQ(testsupport::ReadFile(Path("again.rtf")), bytes);
    ed.Save(Path("again.txm"), 16, 3);
    TextEditor reopened;
    reopened.Load(Path("again.txm"), 16, 3, false);
    EXPECT_EQ(reopened.Document(), d);
    EXPECT_EQ(testsupport::ReadFile(Path("again.txm")).mid(16), bytes);
}

TEST_F(TextLayoutTest, PictureFixedOnThePagePrintsThereAndKeepsItsPlace)
{
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(Path("red.png"));
    TextEditor ed;
    ed.SetSelText(QStringLiteral("Αρχή\r\nΤέλος"));
    ed.SetSelStart(0);
    // 5 cm from the left edge, 8 cm from the top of page 1.
    ed.ObjectInsertFixed(0, rt::Variant(Path("red.png")), 2835, 4536, 100, 100, 0, 0, 3, 3, 0, 0, 0, 0);
    const auto printedAt = [](TextEditor& e) {
        const gdi::HDC dc = gdi::CreateImageDC(800, 1130, gdi::RGB(255, 255, 255));
        e.SetPrintDevice(dc);
        e.SetPrintZoom(100);
        e.PrintPage(1);
        const QRect r = Box(gdi::ImageOf(dc), IsRed);
        gdi::DeleteDC(dc);
        return r;
    };
    EXPECT_EQ(printedAt(ed), QRect(189, 302, 40, 40));
    ASSERT_EQ(ed.Document().fixedPictures.size(), 1u);
    EXPECT_EQ(ed.Document().fixedPictures[0].anchor, 0);
    // Its anchor goes with its paragraph as paragraphs come before it.
    ed.SetSelText(QStringLiteral("Πρώτη\r\nΔεύτερη\r\n"));
    EXPECT_EQ(ed.Document().fixedPictures[0].anchor, 2);
    ed.Undo();
    EXPECT_EQ(ed.Document().fixedPictures[0].anchor, 0);
    for (const auto& [name, offset, format] : {std::tuple{"fixed.rtf", 0, 5}, std::tuple{"fixed.txm", 16, 3}}) {
        SCOPED_TRACE(name);
        ed.Save(Path(name), offset, format);
        const QByteArray bytes = testsupport::ReadFile(Path(name));
        // A shape placed from the page's corner, in the paragraph it is kept with.
        const qsizetype shape = bytes.indexOf("\\shpleft2835\\shptop4536");
        EXPECT_GT(shape, 0);
        EXPECT_LT(shape, bytes.indexOf("\\'d4\\'dd\\'eb\\'ef\\'f2"));
        TextEditor again;
        again.Load(Path(name), offset, format, false);
        const rtf::Document d = again.Document();
        ASSERT_EQ(d.fixedPictures.size(), 1u);
        EXPECT_EQ(d.fixedPictures[0].x, 2835);
        EXPECT_EQ(d.fixedPictures[0].y, 4536);
        EXPECT_EQ(d.fixedPictures[0].page, 1);
        EXPECT_EQ(d.fixedPictures[0].anchor, 0);
        EXPECT_EQ(printedAt(again), QRect(189, 302, 40, 40));
        // The page view shows it there as well.
        again.resize(900, 1200);
        again.SetViewMode(1);
        const QImage view = again.viewport()->grab().toImage();
        EXPECT_EQ(Box(view, IsRed), QRect(again.ViewPageRect(1).topLeft() + QPoint(189, 302), QSize(40, 40)));
    }
}

// A document as the print-layout engine writes it: a large title, a blank
// line and a line in a smaller size, a table with a shaded header, an empty
// row and a shaded row, then on a new page a blank line and a last line.
namespace {
void WritePrintedSample(const QString& path)
{
    print::Layout doc;
    doc.StartDoc();
    doc.SetFontName(QStringLiteral("Arial"));
    doc.SetFontSize(16);
    doc.SetTableBorder(7);
    doc.Paragraph(QStringLiteral("Τίτλος"));
    doc.SetFontSize(10);
    doc.Paragraph(QString());
    doc.Paragraph(QStringLiteral("Κείμενο"));
    doc.AddTable("10mm|20mm", "ΑΑ|Περιγραφή", "|", 0xC0FFC0, 0, false);
    doc.AddTable("10mm|20mm", "ΑΑ|Περιγραφή", "1|a", 0, 0xFFC0C0, true);
    doc.NewPage();
    doc.Paragraph(QString());
    doc.Paragraph(QStringLiteral("Τέλος"));
    doc.EndDoc();
    doc.SaveRtf(path);
}

QTextTable* FirstTable(const QTextDocument& d)
{
    for (QTextFrame* f : d.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(f)) return table;
    return nullptr;
}
} // namespace

// The rich-text copy of a printed document opens in the editor shaded as
// printed: the shaded rows shaded, the others clear.
TEST_F(TextLayoutTest, APrintedDocumentsRichTextCopyOpensShadedAsPrinted)
{
    WritePrintedSample(Path("printed.rtf"));
    TextEditor ed;
    ed.Load(Path("printed.rtf"), 0, 5, false);
    QTextTable* table = FirstTable(*ed.document());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 3);
    for (int col = 0; col < 2; ++col) {
        EXPECT_EQ(table->cellAt(0, col).format().background().color(), QColor(0xC0, 0xFF, 0xC0)) << col;
        EXPECT_EQ(table->cellAt(1, col).format().background().style(), Qt::NoBrush) << col;
        EXPECT_EQ(table->cellAt(2, col).format().background().color(), QColor(0xC0, 0xC0, 0xFF)) << col;
    }
    // The room beside the cells' texts is the printed one.
    EXPECT_EQ(table->format().cellPadding() * forms::kTwipsPerUnit, 60);
}

// The blank lines (also one after a page break) and the empty cells of a
// printed document's rich-text copy open in the editor in the printed font
// and size, not the editor's default nor the size of the line before.
TEST_F(TextLayoutTest, APrintedDocumentsBlankLinesOpenInThePrintedSize)
{
    WritePrintedSample(Path("printed.rtf"));
    TextEditor ed;
    ed.Load(Path("printed.rtf"), 0, 5, false);
    const QTextDocument& d = *ed.document();
    QTextTable* table = FirstTable(d);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 3);
    for (int col = 0; col < 2; ++col)
        EXPECT_EQ(table->cellAt(1, col).firstCursorPosition().blockCharFormat().fontPointSize(), 10) << col;
    const QTextBlock blank = d.findBlockByNumber(1);
    ASSERT_TRUE(blank.text().isEmpty());
    EXPECT_EQ(blank.charFormat().fontPointSize(), 10);
    const auto height = [&](const QTextBlock& b) { return d.documentLayout()->blockBoundingRect(b).height(); };
    EXPECT_EQ(height(blank), height(blank.next()));
    const QTextBlock afterBreak = d.findBlock(table->lastPosition() + 1);
    ASSERT_EQ(afterBreak.text(), QStringLiteral("\f"));
    QTextCursor c(afterBreak);
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().fontPointSize(), 10);
    EXPECT_EQ(afterBreak.next().text(), QStringLiteral("Τέλος"));
}

// The page numbers printed at the foot of a document's pages are the foot
// of its rich-text copy in the editor: "Σελίδα " and the page's number.
TEST_F(TextLayoutTest, APrintedDocumentsPageNumbersAreItsFootInTheEditor)
{
    print::Layout doc;
    doc.EndPageEvent = [&] { doc.SetFooter(QStringLiteral("Σελίδα %d")); };
    doc.StartDoc();
    doc.Paragraph(QStringLiteral("Κείμενο"));
    doc.EndDoc();
    doc.SaveRtf(Path("numbered.rtf"));
    TextEditor ed;
    ed.Load(Path("numbered.rtf"), 0, 5, false);
    const rtf::Document d = ed.Document();
    const auto foot = d.headerFooter.find(rtf::Footer);
    ASSERT_NE(foot, d.headerFooter.end());
    ASSERT_EQ(foot->second.size(), 1u);
    const rtf::Paragraph& p = std::get<rtf::Paragraph>(foot->second[0]);
    EXPECT_EQ(p.format.align, rtf::Align::Center);
    ASSERT_EQ(p.runs.size(), 2u);
    EXPECT_EQ(p.runs[0].text, QStringLiteral("Σελίδα "));
    EXPECT_EQ(p.runs[1].kind, rtf::Run::PageNumber);
}

// A paragraph's frame takes room beside its text, as its distance and its
// line need: the text before and after stays clear of the lines, the
// spacing the file gives is what the paragraph reads and what is saved
// again, a changed distance moves the text, and the top line of a framed
// paragraph at the top of a page is printed, above the text area.
TEST_F(TextLayoutTest, AFramesDistanceTakesRoomInTheLayout)
{
    const QByteArray frame = "\\brdrt\\brdrs\\brdrw15\\brsp240\\brdrl\\brdrs\\brdrw15\\brsp240"
                             "\\brdrb\\brdrs\\brdrw15\\brsp240\\brdrr\\brdrs\\brdrw15\\brsp240";
    testsupport::WriteFile(Path("framed.rtf"),
                           "{\\rtf1\\ansi\\ansicpg1253\\deff0{\\fonttbl{\\f0\\fnil\\fcharset161 Arial;}}\r\n\\pard" + frame
                               + " {\\f0\\fs22 Framed}\\par\r\n\\pard {\\f0\\fs22 Plain}\\par\r\n\\pard\\sb120\\sa60" + frame
                               + " {\\f0\\fs22 Framed}\\par\r\n\\pard {\\f0\\fs22 Plain}\\par\r\n}");
    TextEditor ed;
    ed.Load(Path("framed.rtf"), 0, 5, false);
    ed.resize(900, 1200);
    ed.show();
    const QTextDocument& d = *ed.document();
    ASSERT_EQ(d.blockCount(), 4);
    // Twips between the text of block i - 1 and that of block i.
    const auto gap = [&](int i) {
        const auto* layout = d.documentLayout();
        return (layout->blockBoundingRect(d.findBlockByNumber(i)).top()
                - layout->blockBoundingRect(d.findBlockByNumber(i - 1)).bottom()) * forms::kTwipsPerUnit;
    };
    constexpr int room = 240 + 15;                // the distance and the line
    EXPECT_GE(gap(1), room);
    EXPECT_GE(gap(2), 120 + room);
    EXPECT_GE(gap(3), 60 + room);
    ed.SetSelStart(d.findBlockByNumber(2).position());
    EXPECT_EQ(ed.ParagraphFormat().spaceBefore, 120);
    EXPECT_EQ(ed.ParagraphFormat().spaceAfter, 60);
    ed.Save(Path("saved.rtf"), 0, 5);
    const QByteArray saved = testsupport::ReadFile(Path("saved.rtf"));
    EXPECT_TRUE(saved.contains("\\pard\\brdrt\\brdrs\\brdrw15\\brsp240")) << saved.constData();
    EXPECT_TRUE(saved.contains("\\pard\\sb120\\sa60\\brdrt\\brdrs\\brdrw15\\brsp240")) << saved.constData();

    ed.SetFrameDistance(600);
    EXPECT_EQ(ed.ParagraphFormat().spaceBefore, 120);
    EXPECT_GE(gap(2), 120 + 600 + 15);
    EXPECT_LT(gap(2), 120 + 600 + 15 + 30);

    // Page 1 begins with a framed paragraph: its top line stands above the text area.
    const QRect body = forms::TextPages(ed.Document()).BodyRect();
    const gdi::HDC dc = gdi::CreateImageDC(800, 1130, gdi::RGB(255, 255, 255));
    ed.SetPrintDevice(dc);
    ed.SetPrintZoom(100);
    ed.PrintPage(1);
    const QImage page = gdi::ImageOf(dc);
    gdi::DeleteDC(dc);
    const int left = body.left() / 15, top = body.top() / 15;
    const auto drawn = [](QRgb c) { return qGray(c) < 200; };
    EXPECT_GT(Count(page, left + 40, left + 300, top - 20, top - 1, drawn), 200);
}

// While a header is edited the styles dialog works on the document's one
// style sheet: what it changes there the body's paragraphs follow.
TEST_F(TextLayoutTest, StylesDialogInAHeaderWorksOnTheOneStyleSheet)
{
    forms::Script::Begin();
    TextEditor ed;
    ed.SetSelText(QStringLiteral("Τίτλος"));
    std::vector<rtf::Style> styles = TextEditor::DefaultStyles();
    ed.SetStyles(styles, 1);                  // the body's paragraph is a "Heading 1"
    ed.SetHeaderFooter(1);
    ed.HeaderFooterActivate(1);
    ed.SetSelText(QStringLiteral("Κεφαλίδα"));
    forms::Script::OnModal([](QWidget* w) {
        auto* d = dynamic_cast<forms::TextStyleDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->lstStyles->ListCount(), 4);
        d->lstStyles->ClickItem(1);
        d->cboSize->SetText("20");
        d->cmdApply->click();                 // Heading 1 at 20 pt, given to the header's paragraph
    });
    ed.StyleDialog();
    forms::Script::End();
    EXPECT_EQ(ed.UndoActionNumber(), 18);
    EXPECT_EQ(ed.ParagraphStyle(), 1);
    styles[1].format.halfPoints = 40;
    EXPECT_EQ(ed.Styles(), styles);
    EXPECT_EQ(ed.Document().styles, styles);
    ed.HeaderFooterActivate(16);
    EXPECT_EQ(ed.Styles(), styles);
    const rtf::Document d = rtf::ReadRtf(rtf::WriteRtf(ed.Document()));
    EXPECT_EQ(d.styles, styles);
    const rtf::Paragraph& body = std::get<rtf::Paragraph>(d.blocks.at(0));
    EXPECT_EQ(body.format.style, 1);
    EXPECT_EQ(body.runs.at(0).format.halfPoints, 40);
    const rtf::Paragraph& header = std::get<rtf::Paragraph>(d.headerFooter.at(rtf::Header).at(0));
    EXPECT_EQ(header.format.style, 1);
    EXPECT_EQ(header.runs.at(0).format.halfPoints, 40);
}

} // namespace

namespace {

// The ruler's scale lies over the sheet: its white stretch between the
// margins begins where the sheet's left margin is, in the centred page
// view (the sheet moved in by half the room beside it) as in the page view.
TEST_F(TextLayoutTest, TheRulerLiesOverTheSheet)
{
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* ruler = new forms::TextRuler(&host);
        ruler->setFixedHeight(25);
        auto* ed = new TextEditor(&host);
        layout->addWidget(ruler);
        layout->addWidget(ed);
        ed->SetRulerHandle(forms::WindowHandle(ruler));
        ed->SetViewMode(mode);
        ed->SetPageMarginL(1134);
        host.resize(1200, 500);
        host.show();
        QCoreApplication::processEvents();
        const QImage scale = ruler->grab().toImage();
        int white = -1;
        for (int x = 0; x < scale.width() && white < 0; ++x)
            if (scale.pixel(x, scale.height() / 2) == qRgb(255, 255, 255)) white = x;
        const int sheet = ruler->mapFrom(&host, ed->viewport()->mapTo(&host, ed->ViewPageRect(1).topLeft())).x();
        EXPECT_NEAR(white, sheet + 1134 / 15.0, 1.5);
        if (mode == 2) {
            EXPECT_GT(sheet, 100);
        }
    }
}

} // namespace

namespace {

// A two-row table with its grid, each cell holding a letter.
rtf::Table GridTable()
{
    rtf::Row row;
    row.gap = 108;
    for (const int edge : {3000, 6000}) {
        rtf::Cell c;
        c.rightEdge = edge;
        c.borders.left.style = c.borders.top.style = c.borders.right.style = c.borders.bottom.style = rtf::Border::Single;
        c.paragraphs.push_back(LayoutText(QStringLiteral("Α")));
        row.cells.push_back(c);
    }
    rtf::Table t;
    t.rows = {row, row};
    return t;
}

// The top of the body's first table in the layout, in layout units.
double TableTop(const QTextDocument* doc)
{
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        if (qobject_cast<QTextTable*>(f)) return doc->documentLayout()->frameBoundingRect(f).top();
    return -1;
}

// The printed first page, one pixel for 15 twips.
QImage PrintedPage(const rtf::Document& d)
{
    const forms::TextPages pages(d);
    QImage img(d.page.width / 15, d.page.height / 15, QImage::Format_RGB32);
    QPainter painter(&img);
    painter.scale(1 / 15.0, 1 / 15.0);
    pages.Paint(painter, 1);
    painter.end();
    return img;
}

// The first pixel row of a table's top line: a long dark run.
int GridTop(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y) {
        int run = 0;
        for (int x = 0; x < img.width(); ++x) {
            run = IsDark(img.pixel(x, y)) ? run + 1 : 0;
            if (run > 150) return y;
        }
    }
    return -1;
}

// A blank line just before a table keeps its room: the table is laid out
// below it in the window and on the printed page, a bullet on it stays
// above the table's first row, and the text is saved as it was read.
TEST_F(TextLayoutTest, ABlankLineBeforeATableKeepsItsRoomShownAndPrinted)
{
    for (const bool bullet : {false, true}) {
        SCOPED_TRACE(bullet);
        rtf::Paragraph blank;
        if (bullet) blank.format.list.kind = rtf::ListFormat::Bullets;
        rtf::Document with, without;
        for (rtf::Document* d : {&with, &without}) {
            d->codePage = 1253;
            d->viewMode = 1;
            d->page.marginLeft = d->page.marginRight = 1440;   // the control's page
        }
        with.blocks = {LayoutText(QStringLiteral("Πριν")), blank, GridTable(), LayoutText(QStringLiteral("Μετά"))};
        without.blocks = {LayoutText(QStringLiteral("Πριν")), GridTable(), LayoutText(QStringLiteral("Μετά"))};
        const QByteArray bytes = rtf::WriteRtf(with);
        testsupport::WriteFile(Path("blank.rtf"), bytes);
        testsupport::WriteFile(Path("none.rtf"), rtf::WriteRtf(without));
        TextEditor ed, plain;
        ed.Load(Path("blank.rtf"), 0, 5, false);
        plain.Load(Path("none.rtf"), 0, 5, false);

        // Shown: the blank line lies above the table, a line lower than
        // the table of the text without it.
        const QTextBlock line = ed.document()->firstBlock().next();
        ASSERT_TRUE(line.text().isEmpty());
        EXPECT_LE(ed.document()->documentLayout()->blockBoundingRect(line).bottom(), TableTop(ed.document()) + 0.5);
        EXPECT_GT(TableTop(ed.document()) - TableTop(plain.document()), 10);

        // Printed likewise; the bullet stands in the blank line's room.
        const QImage printed = PrintedPage(ed.Document()), other = PrintedPage(plain.Document());
        const int top = GridTop(printed), otherTop = GridTop(other);
        ASSERT_GT(otherTop, 0);
        EXPECT_GT(top - otherTop, 10);
        EXPECT_EQ(Count(printed, 0, printed.width(), otherTop + 2, top - 2, IsDark) > 0, bullet);

        // Saved as read.
        ed.Save(Path("again.rtf"), 0, 5);
        EXPECT_EQ(testsupport::ReadFile(Path("again.rtf")), bytes);

        // The table's first row taken out: the blank line keeps its format.
        ed.SetSelStart(ed.TableCellStart(1, 1, 1) - 1);
        ed.TableDeleteLines();
        const rtf::Document edited = ed.Document();
        ASSERT_EQ(edited.blocks.size(), 4u);
        EXPECT_EQ(std::get<rtf::Paragraph>(edited.blocks[1]).format, blank.format);
        EXPECT_EQ(std::get<rtf::Table>(edited.blocks[2]).rows.size(), 1u);
    }
}

// A table put in on an empty line leaves that line above it, shown and
// saved once, as the table is edited after: its first row taken out, the
// insertion undone and done again.
TEST_F(TextLayoutTest, ATableInsertedOnAnEmptyLineLeavesTheLineAboveIt)
{
    TextEditor plain;
    plain.SetSelText(QStringLiteral("Πριν"));
    ASSERT_TRUE(plain.TableInsert(2, 2, -1));
    plain.resize(800, 600);
    plain.show();
    const auto firstRowOut = [](TextEditor& ed) {
        ed.SetSelStart(ed.TableCellStart(1, 1, 1) - 1);
        ed.TableDeleteLines();
    };
    const auto again = [](TextEditor& ed) {
        ed.Undo();
        ed.Redo();
    };
    const std::pair<const char*, std::function<void(TextEditor&)>> cases[] = {
        {"put in", [](TextEditor&) {}}, {"first row out", firstRowOut}, {"undone and again", again}};
    for (const auto& [what, edit] : cases) {
        SCOPED_TRACE(what);
        TextEditor ed;
        ed.SetSelText(QStringLiteral("Πριν\r\n"));
        ASSERT_TRUE(ed.TableInsert(2, 2, -1));
        edit(ed);
        ed.resize(800, 600);
        ed.show();
        QCoreApplication::processEvents();
        EXPECT_GT(TableTop(ed.document()) - TableTop(plain.document()), 10);
        const rtf::Document d = ed.Document();
        ASSERT_EQ(d.blocks.size(), 4u);
        EXPECT_TRUE(std::holds_alternative<rtf::Table>(d.blocks[2]));
        ed.Save(Path("typed.rtf"), 0, 5);
        EXPECT_EQ(testsupport::ReadFile(Path("typed.rtf")).count("\\pard \\par\r\n\\trowd"), 1);
    }
}

// A document is laid out once when it is opened, not again after each of
// its paragraphs and cells: a long table opens as a short one does.
TEST_F(TextLayoutTest, AnOpenedDocumentIsLaidOutOnce)
{
    rtf::Table table;
    for (int r = 0; r < 60; ++r) {
        rtf::Row row;
        for (int col = 1; col <= 2; ++col) {
            rtf::Cell cell;
            cell.rightEdge = 2000 * col;
            cell.paragraphs = {LayoutText(QStringLiteral("Καλώδιο %1").arg(r))};
            row.cells.push_back(cell);
        }
        table.rows.push_back(row);
    }
    rtf::Document d;
    d.blocks = {LayoutText(QStringLiteral("Προσφορά")), table, LayoutText(QStringLiteral("Τέλος"))};
    TextEditor ed;
    ed.resize(800, 600);
    ed.show();
    QCoreApplication::processEvents();
    int passes = 0;
    QObject::connect(ed.document()->documentLayout(), &QAbstractTextDocumentLayout::update, [&passes] { ++passes; });
    ed.SetDocument(d);
    EXPECT_LE(passes, 10);          // a few, however many rows
    EXPECT_EQ(ed.Document().blocks, d.blocks);
}

// The pages are laid out once for as long as the document stays as it was:
// the preview asks for the count, a page's size and the page itself at every
// paint, and prints page by page. Any change, in the text or around it, lays
// them out again.
TEST_F(TextLayoutTest, ThePagesAreLaidOutOnceWhileTheDocumentStaysAsItWas)
{
    const std::pair<const char*, std::function<void(TextEditor&)>> changes[] = {
        {"typed", [](TextEditor& ed) { ed.SetSelText(QStringLiteral("\fΤρίτη")); }},
        {"undone", [](TextEditor& ed) { ed.Undo(); }},
        {"page height", [](TextEditor& ed) { ed.SetPageHeight(8000); }},
        {"margin", [](TextEditor& ed) { ed.SetPageMarginT(3000); }},
        {"header distance", [](TextEditor& ed) { ed.SetHeaderFooterPosition(1, 2000); }},
        {"header area", [](TextEditor& ed) { ed.SetHeaderFooter(1); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        TextEditor ed;
        ed.SetSelText(QStringLiteral("Πρώτη\fΔεύτερη"));
        const std::shared_ptr<const forms::TextPages> first = ed.Pages();
        ASSERT_EQ(first->PageCount(), 2);
        EXPECT_EQ(ed.CurrentPages(), 2);
        EXPECT_EQ(ed.PageSizeOf(2), QSize(11906, 16837));
        EXPECT_EQ(ed.Pages().get(), first.get());
        const rtf::Document before = ed.Document();
        change(ed);
        ASSERT_NE(ed.Document(), before);
        const std::shared_ptr<const forms::TextPages> again = ed.Pages();
        EXPECT_NE(again.get(), first.get());
        // What is asked for afterwards is the document as it is now.
        const forms::TextPages fresh(ed.Document());
        EXPECT_EQ(ed.CurrentPages(), fresh.PageCount());
        EXPECT_EQ(ed.PageSizeOf(1).height(), fresh.PageOf(1).height);
        EXPECT_EQ(ed.BodyRect(), fresh.BodyRect());
        EXPECT_EQ(ed.Pages().get(), again.get());
    }
}

} // namespace
