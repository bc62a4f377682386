// The document editor's text control: undo numbers, tables by cell
// positions, frames, lists, pages and their painter, printing, the file
// formats and the refusals of bad files.
#include "tests/support/FileBytes.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/forms/TextPages.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowHandles.h"
#include "platform/print/Printers.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include "tests/support/ErrorOf.h"
#include "tests/support/TestApp.h"

using forms::TextEditor;
using forms::TextStatusBar;

namespace {

// The shared ground of the editor tests: the application object that Qt widgets need, and a
// temporary folder that is new for each test and removed with it, so files of the same name never
// meet.
class TextEditorTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::App(); }
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

using testsupport::ReadFile;
using testsupport::WriteFile;

// The text of each page of a PDF file, by pdftotext (form feeds part the pages).
QStringList PdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Also the way out when pdftotext cannot be started; callers then see no pages.
    if (!p.waitForFinished(60000)) return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    // pdftotext ends every page with a form feed, so the split leaves one empty piece after the
    // last page. A file it cannot open gives no output, and the list comes out empty, which the
    // test of the locked PDF relies on.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    // The -layout option pads with spaces and line ends; folding them to single spaces lets tests
    // compare whole pages by their words.
    for (QString& s : pages) s = s.simplified();
    return pages;
}

// A red picture of 4 by 3 pixels in PNG form, made in memory, so the tests need no picture file of
// their own.
QByteArray SmallPng()
{
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

// Paragraphs of text separated by page breaks.
void Pages(TextEditor& ed, const QStringList& texts)
{
    // The editor takes a form feed in the text as a page break: three texts make three pages.
    ed.SetSelText(texts.join(u'\f'));
}

} // namespace

TEST_F(TextEditorTest, UndoNumbersFollowTheActions)
{
    TextEditor ed;
    // 0 means that there is nothing to undo, or below, nothing to redo.
    EXPECT_EQ(ed.UndoActionNumber(), 0);
    EXPECT_EQ(ed.RedoActionNumber(), 0);
    QTest::keyClicks(&ed, "abc");
    EXPECT_EQ(ed.Text(), "abc");
    // Three key strokes make one typing step, number 1, so a single Undo takes "abc" away whole.
    EXPECT_EQ(ed.UndoActionNumber(), 1);
    ed.Undo();
    EXPECT_EQ(ed.Text(), "");
    EXPECT_EQ(ed.UndoActionNumber(), 0);
    // Typing and text deletion have other numbers on the redo side, 10 for 1 and 11 for 2. The
    // kinds tested further down, such as 19, 20, 21, 28 and 29, keep one number on both sides.
    EXPECT_EQ(ed.RedoActionNumber(), 10);
    ed.Redo();
    QTest::keyClick(&ed, Qt::Key_Backspace);
    EXPECT_EQ(ed.UndoActionNumber(), 2);
    ed.Undo();
    EXPECT_EQ(ed.RedoActionNumber(), 11);
    EXPECT_TRUE(ed.TableInsert(2, 2, -1));
    EXPECT_EQ(ed.UndoActionNumber(), 23);
    // A new action empties the redo list, so the deletion undone just before can no longer be
    // redone.
    EXPECT_EQ(ed.RedoActionNumber(), 0);
}

TEST_F(TextEditorTest, TableCellsRowsAndTableBySelection)
{
    TextEditor ed;
    ed.SetSelText("before");
    ASSERT_TRUE(ed.TableInsert(3, 2, -1));
    // After the insertion the caret stands inside the new table, so this gives its number, counted
    // from 1. Outside a table the answer is 0.
    const int t = ed.TableAtInputPos();
    EXPECT_EQ(t, 1);
    EXPECT_EQ(ed.TableColumns(t), 2);
    EXPECT_EQ(ed.TableRows(t), 3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) {
            // TableCellStart counts characters from 1 and SelStart from 0, hence the -1. The
            // position is asked anew for every cell, because each text put in moves the cells
            // after it.
            ed.SetSelStart(ed.TableCellStart(t, r, c) - 1);
            ed.SetSelText(QStringLiteral("r%1c%2").arg(r).arg(c));
        }
    // Reads a cell from the document model instead of through the selection, so the check does not
    // lean on the positions under test. Rows and columns count from 1 here and from 0 in the
    // model.
    auto cellText = [&](int r, int c) {
        const rtf::Document d = ed.Document();
        for (const rtf::Block& b : d.blocks)
            if (const auto* table = std::get_if<rtf::Table>(&b))
                return table->rows[size_t(r - 1)].cells[size_t(c - 1)].paragraphs[0].Text();
        return QString("no table");
    };
    // The caret's cell selected as the document window does it, then typed over.
    ed.SetSelStart(ed.TableCellStart(t, 2, 2) - 1);
    EXPECT_EQ(ed.TableRowAtInputPos(), 2);
    EXPECT_EQ(ed.TableColAtInputPos(), 2);
    {
        const int r = ed.TableRowAtInputPos(), c = ed.TableColAtInputPos();
        ed.SetSelStart(ed.TableCellStart(t, r, c) - 1);
        // The selection goes one position beyond the cell's length. Typing over it must still
        // replace only this cell's text, which the neighbours and the row count below confirm.
        ed.SetSelLength(ed.TableCellLength(t, r, c) + 1);
        QTest::keyClicks(&ed, "X");
    }
    EXPECT_EQ(cellText(2, 2), "X");
    EXPECT_EQ(cellText(2, 1), "r2c1");
    EXPECT_EQ(cellText(3, 2), "r3c2");
    EXPECT_EQ(ed.TableRows(t), 3);
    // The row.
    {
        const int r = ed.TableRowAtInputPos(), cols = ed.TableColumns(t);
        ed.SetSelStart(ed.TableCellStart(t, r, 1) - 1);
        // SelStart must be set first, as the length is measured from it. The end uses the 1-based
        // cell start, so the selection again goes one position beyond the last cell's length: for
        // a cell starting at s, s + length - (s - 1) is length + 1.
        ed.SetSelLength(ed.TableCellStart(t, r, cols) + ed.TableCellLength(t, r, cols) - ed.SelStart());
        // Deletes the rows the selection touches: one row here, and the whole table in the last
        // block, where the selection runs from its first cell to its last.
        ed.TableDeleteLines();
    }
    EXPECT_EQ(ed.TableRows(t), 2);
    EXPECT_EQ(cellText(1, 1), "r1c1");
    // The former third row has moved up to second place.
    EXPECT_EQ(cellText(2, 1), "r3c1");
    EXPECT_EQ(ed.UndoActionNumber(), 26);
    // The table.
    ed.SetSelStart(ed.TableCellStart(t, 1, 1));
    {
        const int rows = ed.TableRows(t), cols = ed.TableColumns(t);
        ed.SetSelStart(ed.TableCellStart(t, 1, 1) - 1);
        ed.SetSelLength(ed.TableCellStart(t, rows, cols) + ed.TableCellLength(t, rows, cols) - ed.SelStart());
        ed.TableDeleteLines();
    }
    EXPECT_EQ(ed.TableAtInputPos(), 0);
    // A table number that is no longer there gives 0 rows, not an error.
    EXPECT_EQ(ed.TableRows(1), 0);
    EXPECT_TRUE(ed.Text().startsWith("before"));
}

TEST_F(TextEditorTest, FrameLinesSetRemovedAndMixedWidths)
{
    TextEditor ed;
    ed.SetSelText("one\ntwo");
    ed.SetSelStart(0);
    ed.SetFrameStyle(1);
    // The low byte alone is compared, as it holds the lines on the sides.
    EXPECT_EQ(ed.FrameStyle() & 0xFF, 1);
    ed.SetFrameStyle(0);                      // changes nothing
    EXPECT_EQ(ed.FrameStyle() & 0xFF, 1);
    // Clearing needs the value 256, because 0 leaves the lines as they are.
    ed.SetFrameStyle(256);
    EXPECT_EQ(ed.FrameStyle() & 0xFF, 0);
    // 1 and 2 are sides and 64 is the kind of line. The 32 set below takes the 64 off again
    // without touching the sides, so 1 | 2 remains.
    ed.SetFrameStyle(1 | 2 | 64);
    EXPECT_EQ(ed.FrameStyle(), 1 | 2 | 64);
    ed.SetFrameStyle(32);                     // single lines again
    EXPECT_EQ(ed.FrameStyle(), 1 | 2);
    ed.SetFrameLineWidth(20);
    // "one" and its paragraph end take positions 0 to 3, so 5 lies in "two": the second paragraph
    // gets 40 while the first keeps 20.
    ed.SetSelStart(5);
    ed.SetFrameLineWidth(40);
    EXPECT_EQ(ed.FrameLineWidth(), 40);
    ed.SetSelStart(0);
    // A length of -1 selects to the end of the text. With both paragraphs selected their widths
    // differ, and the answer for mixed values is -1.
    ed.SetSelLength(-1);
    EXPECT_EQ(ed.FrameLineWidth(), -1);
    // Set over the whole selection, the distance is the same in both paragraphs, so it reads back
    // as 60 and not as -1.
    ed.SetFrameDistance(60);
    EXPECT_EQ(ed.FrameDistance(), 60);
}

TEST_F(TextEditorTest, NumberedListAndNarrowBody)
{
    TextEditor ed;
    ed.SetSelText("x\ny");
    ed.SetSelStart(0);
    ed.SetSelLength(-1);
    // Attribute 1 is the number style, and 5 stands for small letters, as the markers "a." and
    // "b." below show.
    ed.SetNumberAttribute(1, 5);
    ed.SetListType(4);
    EXPECT_EQ(ed.ListType(), 4);
    EXPECT_EQ(ed.UndoActionNumber(), 30);
    const QTextBlock first = ed.document()->begin();
    // The block must belong to a list before its marker is asked for.
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(forms::ListMarker(first), "a.");
    EXPECT_EQ(forms::ListMarker(first.next()), "b.");
    ed.SetListType(0);
    EXPECT_EQ(ed.ListType(), 0);
    // Levels stay 1 to 9, indents at least 0.
    ed.SetNumberAttribute(3, 12);
    EXPECT_EQ(ed.NumberAttribute(3), 9);
    ed.SetNumberAttribute(4, -100);
    EXPECT_EQ(ed.NumberAttribute(4), 0);

    ed.SetPageMarginL(6000);
    ed.SetPageMarginR(6000);
    // The two margins take 12000 twips, more than the page's 11906, which would leave a body of
    // -94. The width stops at 567 instead.
    EXPECT_EQ(ed.BodyRect().width(), 567);
    ed.SetSelText(QString("word ").repeated(200));
    const int pages = ed.CurrentPages();
    // In so narrow a body the 200 words must still wrap into a sensible number of pages: at least
    // one, and fewer than one for each word.
    EXPECT_GE(pages, 1);
    EXPECT_LT(pages, 200);
}

// The bullet character and the first number are drawn before the text:
// the place before the first line differs with them and holds ink.
TEST_F(TextEditorTest, ListBulletsAndFirstNumbersAreDrawn)
{
    // Paints the first page of a two-item list and cuts out the strip where the first item's
    // marker stands. At 1440 twips to the inch, 15 twips are one pixel at 96 dpi, which is why
    // sizes, scale and margins are all divided by 15.
    auto marks = [](const rtf::ListFormat& l) {
        rtf::Document d;
        rtf::CharFormat f;
        f.font = QStringLiteral("Arial");
        rtf::Paragraph p;
        p.format.list = l;
        p.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("item"), f, {}});
        d.blocks = {p, p};
        const forms::TextPages pages(d);
        const rtf::Page& pg = d.page;
        QImage img(pg.width / 15, pg.height / 15, QImage::Format_RGB32);
        QPainter painter(&img);
        painter.scale(1 / 15.0, 1 / 15.0);
        pages.Paint(painter, 1);
        painter.end();
        // From the left margin to where the list's text begins, the first line.
        return img.copy(pg.marginLeft / 15, pg.marginTop / 15, 38, 20);
    };
    // Counts the pixels darker than middle grey, so faint smoothing at the edges of glyphs does
    // not pass for a marker.
    auto ink = [](const QImage& img) {
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
        return dark;
    };
    rtf::ListFormat bullet;
    bullet.kind = rtf::ListFormat::Bullets;
    rtf::ListFormat cross = bullet;
    // Only the bullet character differs from the plain bullet list, so a difference between the
    // two strips must come from it. The lists one and eight differ in the same way by their first
    // number alone.
    cross.bullet = u'X';
    rtf::ListFormat one;
    one.kind = rtf::ListFormat::Numbers;
    rtf::ListFormat eight = one;
    eight.start = 8;
    for (const auto* l : {&bullet, &cross, &one, &eight}) EXPECT_GT(ink(marks(*l)), 4);
    EXPECT_NE(marks(bullet), marks(cross));
    EXPECT_NE(marks(one), marks(eight));
    // Style 3 gives digits, 4 and 5 capital and small letters, 6 and 7 capital and small Roman
    // numerals. After Z the letters double up: 28 is 26 + 2, so "AB". Roman numerals have no zero,
    // so 0 falls back to the digit.
    EXPECT_EQ(forms::ListNumberText(8, 3), "8");
    EXPECT_EQ(forms::ListNumberText(28, 4), "AB");
    EXPECT_EQ(forms::ListNumberText(3, 5), "c");
    EXPECT_EQ(forms::ListNumberText(1994, 6), "MCMXCIV");
    EXPECT_EQ(forms::ListNumberText(9, 7), "ix");
    EXPECT_EQ(forms::ListNumberText(0, 6), "0");
}

TEST_F(TextEditorTest, PagesHeadersPainterAndPrinting)
{
    // The text of the pages can be read back only with this tool, so the test is skipped where it
    // is not installed.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext missing";
    TextEditor ed;
    Pages(ed, {"ONE", "TWO", "THREE"});
    EXPECT_EQ(ed.CurrentPages(), 3);
    // Page 2 at zoom 50 on a 96-dpi image: 11906 twips are 397 pixels.
    const gdi::HDC dc = gdi::CreateImageDC(900, 1200, gdi::RGB(128, 128, 128));
    ed.SetPrintDevice(dc);
    ed.SetPrintZoom(50);
    ed.PrintPage(2);
    const QImage img = gdi::ImageOf(dc);
    int width = 0;
    // Counts along one row the pixels that no longer have the grey the image began with: that is
    // the width the page covers. 11906 / 15 is 793.7 pixels, and half of it, at zoom 50, rounds to
    // 397.
    for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, 300) != qRgb(128, 128, 128)) ++width;
    EXPECT_EQ(width, 397);
    gdi::DeleteDC(dc);

    // Headers: the first-page one on page 1 only.
    ed.SetHeaderFooter(7);
    EXPECT_EQ(ed.HeaderFooter(), 7);
    int activated = 0;
    ed.HeaderFooterActivated = [&](int area) { activated = area; };
    ed.HeaderFooterActivate(2);
    EXPECT_EQ(activated, 2);
    // While an area is active, the text calls work on it and not on the body.
    ed.SetSelText("FIRSTHEAD");
    ed.HeaderFooterActivate(1);
    ed.SetSelText("HEAD");
    ed.HeaderFooterActivate(4);
    ed.SetSelText("FOOT");
    int deactivated = 0;
    ed.HeaderFooterDeactivated = [&](int area) { deactivated = area; };
    // 16 leaves the areas and goes back to the body. The event names the area left, 4, and Text()
    // shows the body again without any header text.
    ed.HeaderFooterActivate(16);
    EXPECT_EQ(deactivated, 4);
    EXPECT_EQ(ed.Text(), "ONE\fTWO\fTHREE");
    const QString pdf = Path("doc.pdf");
    // Format 12 is PDF. The same number for a format is used by Save and Load: 1 is text, 5 is
    // RTF, and 3 is RTF behind a header of the caller's.
    ed.Save(pdf, 0, 12);
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("FIRSTHEAD")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("ONE"));
    EXPECT_TRUE(pages[0].contains("FOOT"));
    // Checked before the plain "HEAD", since "FIRSTHEAD" contains it, and the next line alone
    // could not tell the two headers apart.
    EXPECT_FALSE(pages[1].contains("FIRSTHEAD"));
    EXPECT_TRUE(pages[1].contains("HEAD"));
    EXPECT_TRUE(pages[2].contains("THREE"));

    // Pages 2 to 3 in two copies on the PDF printer: sheets 2, 3, 2, 3.
    print::PdfPrinterSettings s;
    s.Init();
    s.SetPrinterName(print::PdfPrinterName);
    s.SetValue("output", Path("printed.pdf"));
    s.WriteSettings(true);
    ed.SetPrinter(print::PdfPrinterName);
    ed.PrintDoc("doc", 2, 3, 2);
    const QStringList sheets = PdfPages(Path("printed.pdf"));
    ASSERT_EQ(sheets.size(), 4);
    EXPECT_TRUE(sheets[0].contains("TWO"));
    EXPECT_TRUE(sheets[1].contains("THREE"));
    EXPECT_TRUE(sheets[2].contains("TWO"));
    EXPECT_TRUE(sheets[3].contains("THREE"));
}

namespace {

// A document with what the files must keep: header and footer areas,
// frames, lists, a table, pictures, the page.
rtf::Document RichDocument()
{
    // The parts are chosen to differ from one another, such as a width of 30 beside 15 or a header
    // distance of 500 beside a footer distance of 400, so a value saved or read in the wrong place
    // breaks the comparison.
    rtf::Document d;
    d.page = rtf::Page{12240, 15840, 1000, 1000, 1000, 1000};
    rtf::CharFormat f;
    f.font = "Arial";
    f.halfPoints = 24;
    auto para = [&](const QString& text) {
        rtf::Paragraph p;
        p.runs.push_back(rtf::Run{rtf::Run::Text, text, f, {}});
        return p;
    };
    rtf::Paragraph framed = para("framed");
    framed.format.frame.left = rtf::Border{rtf::Border::Double, 30, 60};
    framed.format.frame.bottom = rtf::Border{rtf::Border::Single, 15, 60};
    framed.format.tabs.push_back(rtf::TabStop{1440, rtf::TabStop::Bar});
    d.blocks.emplace_back(framed);
    for (const char* item : {"first", "second"}) {
        rtf::Paragraph p = para(item);
        p.format.list = rtf::ListFormat{rtf::ListFormat::Numbers, 5, 2, 1, 360};
        d.blocks.emplace_back(p);
    }
    rtf::Table t;
    for (int r = 0; r < 2; ++r) {
        rtf::Row row;
        row.gap = 108;
        for (int c = 0; c < 3; ++c) {
            rtf::Cell cell;
            // A cell stores the position of its right edge, not its width: the three cells of a
            // row end at 2000, 4000 and 6000.
            cell.rightEdge = 2000 * (c + 1);
            cell.borders.left.style = rtf::Border::Single;
            cell.paragraphs.push_back(para(QStringLiteral("%1%2").arg(r).arg(c)));
            row.cells.push_back(cell);
        }
        t.rows.push_back(row);
    }
    d.blocks.emplace_back(t);
    rtf::Paragraph pic = para("picture ");
    rtf::Run image{rtf::Run::Image, {}, f, {}};
    image.picture->kind = rtf::PictureKind::Png;
    image.picture->data = SmallPng();
    image.picture->width = 4;
    image.picture->height = 3;
    // The goal size is in twips: 4 by 3 pixels at 15 twips each give 60 by 45.
    image.picture->goalWidth = 60;
    image.picture->goalHeight = 45;
    image.picture->distLeft = 100;
    image.picture->distBottom = 200;
    pic.runs.push_back(image);
    d.blocks.emplace_back(pic);
    d.headerFooter[rtf::Header].emplace_back(para("head"));
    d.headerFooter[rtf::FooterFirst].emplace_back(para("first foot"));
    d.headerDistance = 500;
    d.footerDistance = 400;
    // The same picture once more, this time not in the text but standing at a place on page 1.
    rtf::FixedPicture fixed;
    fixed.picture = *image.picture;
    fixed.page = 1;
    fixed.x = 1000;
    fixed.y = 2000;
    d.fixedPictures.push_back(fixed);
    return d;
}

// Load leaves the page it read in attributes 0 to 5: width, height, then the left, top, right and
// bottom margins. This hands them on to the editor, passing over those that are 0, which means the
// file gave none.
void ApplyPageAttributes(TextEditor& ed)
{
    if (ed.LoadSaveAttribute(0).toInt() > 0) ed.SetPageWidth(ed.LoadSaveAttribute(0).toInt());
    if (ed.LoadSaveAttribute(1).toInt() > 0) ed.SetPageHeight(ed.LoadSaveAttribute(1).toInt());
    if (ed.LoadSaveAttribute(2).toInt() > 0) ed.SetPageMarginL(ed.LoadSaveAttribute(2).toInt());
    if (ed.LoadSaveAttribute(3).toInt() > 0) ed.SetPageMarginT(ed.LoadSaveAttribute(3).toInt());
    if (ed.LoadSaveAttribute(4).toInt() > 0) ed.SetPageMarginR(ed.LoadSaveAttribute(4).toInt());
    if (ed.LoadSaveAttribute(5).toInt() > 0) ed.SetPageMarginB(ed.LoadSaveAttribute(5).toInt());
}

// Builds the 30 bytes that stand before the RTF in a TXM file: seven 32-bit numbers with the low
// byte first, so that 1000 is E8 03 00 00, then two zero bytes. 7 * 4 + 2 is the 30 passed to Save
// and Load as the offset.
QByteArray TxmHeader(const TextEditor& ed)
{
    QByteArray h;
    for (int v : {23, ed.PageMarginL(), ed.PageMarginT(), ed.PageMarginR(), ed.PageMarginB(), ed.PageHeight(),
                  ed.PageWidth()})
        for (int i = 0; i < 4; ++i) h.append(char((uint32_t(v) >> (8 * i)) & 0xFF));
    h.append(2, '\0');
    return h;
}

} // namespace

TEST_F(TextEditorTest, RtfAndTxmRoundTripsKeepTheDocument)
{
    TextEditor ed;
    ed.SetDocument(RichDocument());
    // The round trips are compared with what the editor holds after SetDocument, not with
    // RichDocument() itself, so what is tested is the files and not the editor's own way of
    // storing a document.
    const rtf::Document shown = ed.Document();
    EXPECT_EQ(shown.headerFooter.size(), 2u);
    // The areas in use follow from the document: 1 is the header and 8 the first page's footer.
    EXPECT_EQ(ed.HeaderFooter(), 1 | 8);
    EXPECT_EQ(ed.HeaderFooterPosition(1), 500);
    EXPECT_EQ(shown.fixedPictures.size(), 1u);

    const QString rtfPath = Path("doc.rtf");
    ed.Save(rtfPath, 0, 5);
    EXPECT_TRUE(ReadFile(rtfPath).startsWith("{\\rtf1"));
    TextEditor back;
    back.Load(rtfPath, 0, 5, true);
    EXPECT_EQ(back.LoadSaveAttribute(0).toInt(), 12240);
    EXPECT_EQ(back.LoadSaveAttribute(1).toInt(), 15840);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(back.LoadSaveAttribute(i).toInt(), 1000) << i;
    ApplyPageAttributes(back);
    EXPECT_EQ(back.Document(), shown);
    // The comparison of the written text adds little to the one above when all is well, but on a
    // failure it shows where the two differ.
    EXPECT_EQ(rtf::WriteRtf(back.Document()).toStdString(), rtf::WriteRtf(shown).toStdString());

    const QString txm = Path("doc.txm");
    // The header must be in the file before Save: with an offset of 30, Save keeps the first 30
    // bytes and writes the RTF behind them.
    WriteFile(txm, TxmHeader(ed));
    ed.Save(txm, 30, 3);
    const QByteArray bytes = ReadFile(txm);
    EXPECT_EQ(bytes.left(30), TxmHeader(ed));
    EXPECT_TRUE(bytes.mid(30).startsWith("{\\rtf1"));
    TextEditor again;
    again.Load(txm, 30, 3, false);
    ApplyPageAttributes(again);
    EXPECT_EQ(again.Document(), shown);

    // A text file has no page settings.
    WriteFile(Path("plain.txt"), "text");
    // The same editor has just read a TXM file with page settings. All six must go back to 0, or
    // the old page would be taken for this file's.
    again.Load(Path("plain.txt"), 0, 1, true);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(again.LoadSaveAttribute(i).toInt(), 0) << i;
}

TEST_F(TextEditorTest, PlainTextInCodePage1253OrUtf8)
{
    TextEditor ed;
    ed.SetSelText("αβγ");
    ed.Save(Path("a.txt"), 0, 1);
    // Each of the three letters is one byte in code page 1253.
    EXPECT_EQ(ReadFile(Path("a.txt")), QByteArray("\xE1\xE2\xE3"));
    TextEditor other;
    other.SetSelText("ş");
    other.Save(Path("b.txt"), 0, 1);
    // The code page has no such letter, so the file is written as UTF-8 behind a byte-order mark
    // instead of losing it.
    EXPECT_EQ(ReadFile(Path("b.txt")), QByteArray("\xEF\xBB\xBF\xC5\x9F"));
    ed.SetSelText("\nline");
    ed.Save(Path("c.txt"), 0, 1);
    // The line break inside the editor is written to the file as CR LF.
    EXPECT_EQ(ReadFile(Path("c.txt")), QByteArray("\xE1\xE2\xE3\r\nline"));
    // Read back: byte-order mark, valid UTF-8, else code page 1253.
    const std::pair<QByteArray, QString> cases[] = {
        {"\xEF\xBB\xBF\xC5\x9F", "ş"}, {"\xCE\xB1", "α"}, {"\xE1\xE2\xE3", "αβγ"}};
    for (const auto& [file, text] : cases) {
        WriteFile(Path("in.txt"), file);
        TextEditor in;
        in.Load(Path("in.txt"), 0, 1, true);
        EXPECT_EQ(in.Text(), text);
    }
}

// A text file saved as "Unicode" (UTF-16 with its byte-order mark, either
// byte order) opens as its letters, not as the code page's signs.
TEST_F(TextEditorTest, PlainTextInUtf16WithItsMark)
{
    const QString greek = QStringLiteral("Καλημέρα\r\nΆλφα ΐ ς €");
    // Writes the mark and then each character as two bytes, FF FE with the low byte first or FE FF
    // with the high one first. The mark is what tells Load the order.
    const auto utf16 = [&](bool little) {
        QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : greek) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            bytes.append(little ? lo : hi).append(little ? hi : lo);
        }
        return bytes;
    };
    for (const bool little : {true, false}) {
        WriteFile(Path("unicode.txt"), utf16(little));
        TextEditor in;
        in.Load(Path("unicode.txt"), 0, 1, true);
        // The text comes back with its CR LF as well, and without the mark as a first character.
        EXPECT_EQ(in.Text(), greek) << little;
    }
}

TEST_F(TextEditorTest, PdfOfSeventyPages)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext missing";
    TextEditor ed;
    QStringList texts;
    for (int i = 1; i <= 70; ++i) texts << QStringLiteral("Σελίδα %1").arg(i);
    Pages(ed, texts);
    EXPECT_EQ(ed.CurrentPages(), 70);
    ed.Save(Path("long.pdf"), 0, 12);
    EXPECT_TRUE(ReadFile(Path("long.pdf")).startsWith("%PDF-"));
    const QStringList pages = PdfPages(Path("long.pdf"));
    ASSERT_EQ(pages.size(), 70);
    // A whole page is compared, so text that ran over from a neighbouring page would show up here.
    for (int i = 0; i < 70; ++i) EXPECT_EQ(pages[i], QStringLiteral("Σελίδα %1").arg(i + 1)) << pages[i].toStdString();
    // With a password the PDF is written encrypted, never unprotected.
    ed.SetLoadSaveAttribute(12, rt::Variant(QString("secret")));
    EXPECT_EQ(testsupport::ErrorOf([&] { ed.Save(Path("locked.pdf"), 0, 12); }), 0);
    const QByteArray locked = ReadFile(Path("locked.pdf"));
    EXPECT_TRUE(locked.startsWith("%PDF-"));
    EXPECT_TRUE(locked.contains("/Encrypt"));
    EXPECT_TRUE(PdfPages(Path("locked.pdf")).isEmpty());   // unreadable without the password
}

// A table wider than the page is printed smaller to fit the text area,
// every column on the paper and no number split, also in a header; a table
// inside a cell is fitted to its cell, so the outer table keeps its columns
// on the paper too. The document keeps its widths.
TEST_F(TextEditorTest, ATableWiderThanThePagePrintsWhole)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext missing";
    const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 ";
    // Thirty columns of 2000 twips end at 60000, about five times the width of an A4 page.
    QByteArray row = "\\trowd";
    QStringList wide;
    for (int i = 1; i <= 30; ++i) row += "\\cellx" + QByteArray::number(i * 2000);
    for (int i = 0; i < 30; ++i) {
        row += " \\pard\\intbl C" + QByteArray::number(i) + "\\cell";
        wide << QStringLiteral("C%1").arg(i);
    }
    row += "\\row ";
    // The outer cells end at 5000 and 8000. The five inner columns run to 20000, four times the
    // cell they stand in.
    QByteArray nested = "\\trowd\\cellx5000\\cellx8000 ";
    for (int i = 0; i < 5; ++i) nested += "\\pard\\intbl\\itap2 N" + QByteArray::number(i) + "\\nestcell ";
    // In RTF a nested row's properties come after its cells, and \nestrow ends the row. The
    // \nonesttables group is for readers that do not know nested tables.
    nested += "{\\*\\nesttableprops\\trowd\\cellx4000\\cellx8000\\cellx12000\\cellx16000\\cellx20000\\nestrow}"
              "{\\nonesttables\\par}\\pard\\intbl\\itap1 After\\cell \\pard\\intbl Outer\\cell \\row ";
    const std::tuple<const char*, QByteArray, QStringList, const char*> cases[] = {
        {"body", head + "Before\\par " + row + "\\pard After\\par}", wide, "\\cellx60000"},
        {"header", head + "{\\header " + row + "\\pard\\par}Body\\par}", wide, "\\cellx60000"},
        {"nested", head + "Before\\par " + nested + "\\pard End\\par}", {"N0", "N1", "N2", "N3", "N4", "Outer"},
         "\\cellx20000"},
    };
    for (const auto& [name, rtf, words, edge] : cases) {
        WriteFile(Path("wide.rtf"), rtf);
        TextEditor ed;
        ed.Load(Path("wide.rtf"), 0, 5, false);
        ed.Save(Path("wide.pdf"), 0, 12);
        const QStringList pages = PdfPages(Path("wide.pdf"));
        // One page only: fitting must not push columns onto further sheets.
        ASSERT_EQ(pages.size(), 1) << name;
        // Split into words, "C1" has to stand by itself; a search in the whole text would also
        // find it inside "C10".
        const QStringList printed = pages[0].split(u' ', Qt::SkipEmptyParts);
        for (const QString& word : words)
            EXPECT_TRUE(printed.contains(word)) << name << " " << word.toStdString() << ": " << pages[0].toStdString();
        // Written again after printing, the file still has the far edge of 60000 or 20000: the
        // fitting is for the paper and does not reach the document.
        ed.Save(Path("back.rtf"), 0, 5);
        EXPECT_TRUE(ReadFile(Path("back.rtf")).contains(edge)) << name;
    }
}

TEST_F(TextEditorTest, BadFilesAreRefusedAndChangeNothing)
{
    TextEditor ed;
    ed.SetSelText("kept");
    WriteFile(Path("abc.rtf"), "abc");
    EXPECT_EQ(testsupport::ErrorOf([&] { ed.Load(Path("abc.rtf"), 0, 5, true); }), 321);
    // 20 bytes end before the 30 of the header are reached, so there is no body to read.
    WriteFile(Path("short.txm"), QByteArray(20, 'x'));
    EXPECT_EQ(testsupport::ErrorOf([&] { ed.Load(Path("short.txm"), 30, 3, false); }), 321);
    // Here the header is long enough, but what follows it is not RTF, and that gives the same
    // error 321.
    WriteFile(Path("other.txm"), QByteArray(30, '\0') + "binary body of another program");
    EXPECT_EQ(testsupport::ErrorOf([&] { ed.Load(Path("other.txm"), 30, 3, false); }), 321);
    WriteFile(Path("word.doc"), "\xD0\xCF\x11\xE0 binary word");
    // ErrorOf gives only the number, and here the message matters, so the error is caught by hand.
    // Without the failure line the test would pass if nothing were raised.
    try {
        ed.Load(Path("word.doc"), 0, 9, true);
        ADD_FAILURE() << "a binary Word file was read";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Description(), "Η μορφή Microsoft Word (.doc) δεν υποστηρίζεται");
    }
    EXPECT_EQ(testsupport::ErrorOf([&] { ed.Load(Path("missing.rtf"), 0, 5, true); }), 53);
    const QByteArray png = SmallPng();
    // The first half of a PNG still begins like one, so the damage shows only when the picture is
    // decoded; that gives 481.
    WriteFile(Path("cut.png"), png.left(png.size() / 2));
    EXPECT_EQ(testsupport::ErrorOf([&] { ed.ObjectInsertAsChar(0, rt::Variant(Path("cut.png")), -1, 100, 100, 0, 0); }), 481);
    // None of the refused files or the cut picture has touched the text typed at the start.
    EXPECT_EQ(ed.Text(), "kept");
    // A save that cannot be written says so and leaves the old file.
    WriteFile(Path("old.rtf"), "old");
    // The folder does not exist, so the file cannot be made: error 75. HTML, format 4, must give
    // the same.
    EXPECT_EQ(testsupport::ErrorOf([&] { ed.Save(Path("nofolder/x.rtf"), 0, 5); }), 75);
    EXPECT_EQ(ReadFile(Path("old.rtf")), "old");
    EXPECT_EQ(testsupport::ErrorOf([&] { ed.Save(Path("nofolder/x.html"), 0, 4); }), 75);
    // Objects are not supported: message 33, nothing inserted.
    QString message;
    // Setting handled tells the editor that the message has been dealt with here.
    ed.Message = [&](int, const QString& text, int, int, int, int, bool& handled) { message = text; handled = true; };
    ed.ObjectInsertAsChar(1, rt::Variant(0), -1, 100, 100, 0, 0);
    EXPECT_EQ(message, "Η εισαγωγή αντικειμένων δεν υποστηρίζεται.");
    EXPECT_EQ(ed.Text(), "kept");
}

TEST_F(TextEditorTest, ReaderTakesAreasListsAndBarTabsOfOtherWriters)
{
    const QByteArray text =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\headery600\\titlepg"
        "{\\header \\pard hdr\\par}{\\headerf \\pard fhdr\\par}{\\footer \\pard ftr\\par}{\\headerl \\pard left\\par}\r\n"
        "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\fi-360\\li720 item\\par\r\n"
        "\\pard\\tx1440\\tb2880 bar\\par}";
    const rtf::Document d = rtf::ReadRtf(text);
    // The text has four header and footer groups, but \headerl adds no area: only header,
    // first-page header and footer are kept.
    ASSERT_EQ(d.headerFooter.size(), 3u);
    EXPECT_EQ(std::get<rtf::Paragraph>(d.headerFooter.at(rtf::Header).front()).Text(), "hdr");
    EXPECT_EQ(std::get<rtf::Paragraph>(d.headerFooter.at(rtf::HeaderFirst).front()).Text(), "fhdr");
    EXPECT_EQ(std::get<rtf::Paragraph>(d.headerFooter.at(rtf::Footer).front()).Text(), "ftr");
    EXPECT_EQ(d.headerDistance, 600);
    ASSERT_EQ(d.blocks.size(), 2u);
    const auto& item = std::get<rtf::Paragraph>(d.blocks[0]);
    // The "1." in \pntext is for readers without lists. It must not stay in the text, since the
    // list draws its own number.
    EXPECT_EQ(item.Text(), "item");
    EXPECT_EQ(item.format.list.kind, rtf::ListFormat::Numbers);
    EXPECT_EQ(item.format.list.style, 3);
    // Its number hangs by \fi-360 before the text at 720, as ours do: the
    // model's indents are without that hang.
    EXPECT_EQ(item.format.leftIndent, 360);
    EXPECT_EQ(item.format.firstIndent, 0);
    const auto& bar = std::get<rtf::Paragraph>(d.blocks[1]);
    ASSERT_EQ(bar.format.tabs.size(), 2u);
    // \tx makes an ordinary stop at 1440 and \tb a bar at 2880; both go into the same list, in the
    // order read.
    EXPECT_EQ(bar.format.tabs[1], (rtf::TabStop{2880, rtf::TabStop::Bar}));
    // A header cut short keeps what it had, and the body read before it.
    const rtf::Document cut = rtf::ReadRtf("{\\rtf1 body\\par{\\header head");
    EXPECT_EQ(std::get<rtf::Paragraph>(cut.blocks.at(0)).Text(), "body");
    EXPECT_EQ(std::get<rtf::Paragraph>(cut.headerFooter.at(rtf::Header).at(0)).Text(), "head");
}

TEST_F(TextEditorTest, MetafilePicturesArePlayed)
{
    const gdi::HDC rec = gdi::CreateMetaFile();
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(gdi::RGB(0, 0, 255));
    gdi::SelectObject(rec, brush);
    gdi::Rectangle(rec, 0, 0, 100, 100);
    const gdi::HMETAFILE mf = gdi::CloseMetaFile(rec);
    // The brush can go before the metafile is played, because the recording holds its own
    // description of it.
    gdi::DeleteObject(brush);
    // The first call, without a buffer, only gives the size; the second fills the bytes. They are
    // a copy, so the metafile can be deleted right after.
    QByteArray bytes(int(gdi::GetMetaFileBitsEx(mf, 0, nullptr)), '\0');
    gdi::GetMetaFileBitsEx(mf, uint32_t(bytes.size()), reinterpret_cast<uint8_t*>(bytes.data()));
    gdi::DeleteMetaFile(mf);
    rtf::Picture p;
    p.kind = rtf::PictureKind::Wmf;
    p.data = bytes;
    p.width = 100;
    p.height = 100;
    // 1500 twips are 100 pixels at 96 dpi. The rectangle fills the whole 100 by 100 picture, so
    // the middle pixel must have the brush's blue.
    const QImage img = forms::PictureImage(p, 1500, 1500);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), QColor(0, 0, 255));
}

TEST_F(TextEditorTest, EventsBarsColoursAndClipboard)
{
    // Shift+Insert below pastes: an empty clipboard, whatever ran before.
    QGuiApplication::clipboard()->clear();
    TextEditor ed;
    int changes = 0;
    ed.Change = [&] { ++changes; };
    std::vector<std::pair<int, int>> keys;
    // Insert alone, key code 45 without shift, switches between inserting and overtyping, and it
    // is this handler that does it. Shift+Insert is a paste and must leave the mode as it is, so
    // the shift state has to arrive correctly.
    ed.KeyDown = [&](int code, int shift) {
        keys.emplace_back(code, shift);
        if (code == 45 && shift == 0) ed.SetInsertionMode(!ed.InsertionMode());
    };
    TextStatusBar* status = new forms::TextStatusBar;
    forms::TextButtonBar* buttons = new forms::TextButtonBar;
    forms::TextRuler* ruler = new forms::TextRuler;
    ed.SetStatusBarHandle(forms::WindowHandle(status));
    ed.SetButtonBarHandle(forms::WindowHandle(buttons));
    ed.SetRulerHandle(forms::WindowHandle(ruler));
    QTest::keyClicks(&ed, "abc");
    EXPECT_GT(changes, 0);
    // Three letters are typed, and the column counts from 1, so the caret stands in column 4.
    EXPECT_EQ(status->Text(), "Γραμμή 1  Στήλη 4");
    QTest::keyClick(&ed, Qt::Key_Insert);
    EXPECT_FALSE(ed.InsertionMode());
    QTest::keyClick(&ed, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_FALSE(ed.InsertionMode());
    EXPECT_EQ(keys.back(), std::make_pair(45, 1));
    // Back to inserting, so that overtyping does not affect the steps below.
    ed.SetInsertionMode(true);

    // Colours: one colour, or -1 for several.
    ed.SetSelStart(0);
    ed.SetSelLength(1);
    ed.SetForeColor(0x0000FF);
    // Only the first letter is coloured so far. The second gets another colour, and the whole
    // selection then has no single one to report.
    EXPECT_EQ(ed.ForeColor(), 0x0000FF);
    ed.SetSelStart(1);
    ed.SetSelLength(1);
    ed.SetForeColor(0xFF0000);
    ed.SetSelStart(0);
    ed.SetSelLength(-1);
    EXPECT_EQ(ed.ForeColor(), -1);
    EXPECT_EQ(ed.UndoActionNumber(), 3);
    buttons->Press("bold");
    EXPECT_TRUE(ed.Document().blocks.size() == 1
                && std::get<rtf::Paragraph>(ed.Document().blocks[0]).runs.front().format.bold);

    // Clipboard: copy, then paste at the end.
    EXPECT_TRUE(ed.CanCopy());
    // Clip takes 1 for cut, 2 for copy, 3 for paste and 4 for delete.
    ed.Clip(2);
    // Setting the caret also drops the selection, so the paste adds to "abc" instead of replacing
    // it.
    ed.SetSelStart(3);
    EXPECT_TRUE(ed.CanPaste());
    ed.Clip(3);
    EXPECT_EQ(ed.Text(), "abcabc");
    ed.SetSelStart(0);
    ed.SetSelLength(3);
    ed.Clip(4);
    EXPECT_EQ(ed.Text(), "abc");
    EXPECT_EQ(ed.UndoActionNumber(), 2);

    // The style dialog is a modal form of its own; closed unchanged, it
    // changes nothing and raises no message.
    QString message;
    ed.Message = [&](int, const QString& text, int, int, int, int, bool& handled) { message = text; handled = true; };
    // Between Begin and End the dialogs are run by the script and noted in its log, so the modal
    // form does not wait for a user.
    forms::Script::Begin();
    const rtf::Document before = ed.Document();
    ed.StyleDialog();
    // back() needs at least one entry, hence the assertion.
    ASSERT_FALSE(forms::Script::Log().empty());
    EXPECT_EQ(forms::Script::Log().back().kind, forms::Prompt::Modal);
    forms::Script::End();
    EXPECT_EQ(ed.Document(), before);
    EXPECT_EQ(message, "");
    // The bars were made without a parent, so no one else deletes them.
    delete status;
    delete buttons;
    delete ruler;
}

// Bold, italic, underline and the alignments, from the button bar or the
// keyboard, are undone under the name of what they change, not as typing.
TEST_F(TextEditorTest, TheBarsAndKeysFormatAsUndoSteps)
{
    forms::TextButtonBar buttons;
    const std::pair<const char*, int> presses[] = {{"bold", 28},  {"italic", 28}, {"underline", 28},
                                                   {"center", 29}, {"right", 29}, {"justify", 29}};
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_B, 28}, {Qt::Key_I, 28}, {Qt::Key_U, 28}};
    // Takes a fresh editor each time, types, selects all and lets act format it. The step must
    // then carry the number expected, 28 for the letters' format and 29 for the alignment; undoing
    // it must uncover the typing, 1, and offer the same number for redo.
    auto check = [&](const auto& act, int kind) {
        TextEditor ed;
        ed.SetButtonBarHandle(forms::WindowHandle(&buttons));
        QTest::keyClicks(&ed, "abc");
        ed.SetSelStart(0);
        ed.SetSelLength(-1);
        act(ed);
        EXPECT_EQ(ed.UndoActionNumber(), kind);
        ed.Undo();
        EXPECT_EQ(ed.UndoActionNumber(), 1);
        EXPECT_EQ(ed.RedoActionNumber(), kind);
    };
    for (const auto& [name, kind] : presses) {
        SCOPED_TRACE(name);
        check([&, n = name](TextEditor&) { buttons.Press(QString::fromLatin1(n)); }, kind);
    }
    for (const auto& [key, kind] : keys) {
        SCOPED_TRACE(int(key));
        check([k = key](TextEditor& ed) { QTest::keyClick(&ed, k, Qt::ControlModifier); }, kind);
    }
}

// One status bar and one button bar serve several editors, as a frame's do
// for its document windows: they follow the editor that takes the focus,
// and an editor that goes away leaves them idle, not pointing at nothing.
TEST_F(TextEditorTest, SharedBarsServeTheFocusedEditorAndOutliveTheOthers)
{
    // The bars are declared before the editors and so outlive them. The second editor is on the
    // heap so that it can be destroyed in the middle of the test.
    TextStatusBar status;
    forms::TextButtonBar buttons;
    TextEditor first;
    auto second = std::make_unique<TextEditor>();
    for (TextEditor* ed : {&first, second.get()}) {
        ed->SetStatusBarHandle(forms::WindowHandle(&status));
        ed->SetButtonBarHandle(forms::WindowHandle(&buttons));
        ed->SetSelText("abc");
        ed->SetSelStart(0);
        ed->SetSelLength(-1);
    }
    // Sends the focus event directly, so the test needs no active window on the screen.
    const auto focus = [](TextEditor& ed) {
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(&ed, &in);
    };
    const auto bold = [](const TextEditor& ed) {
        return std::get<rtf::Paragraph>(ed.Document().blocks.at(0)).runs.front().format.bold;
    };
    focus(first);
    buttons.Press("bold");
    EXPECT_TRUE(bold(first));
    EXPECT_FALSE(bold(*second));
    focus(*second);
    second->SetSelStart(1);
    EXPECT_EQ(status.Text(), "Γραμμή 1  Στήλη 2");

    second.reset();
    // The first editor still has the bars' handles, but a moved caret does not win them back; only
    // the focus does. The status therefore stays empty.
    first.SetSelStart(3);
    EXPECT_EQ(status.Text(), "");
    first.SetSelStart(0);
    first.SetSelLength(-1);
    buttons.Press("bold");                         // serves no editor: nothing happens
    // The first editor's text is selected and bold, so a press that reached it would have taken
    // the bold off, as the last press below does.
    EXPECT_TRUE(bold(first));
    focus(first);
    // The selection set while the bars were idle runs to the end of "abc", so the caret is in
    // column 4.
    EXPECT_EQ(status.Text(), "Γραμμή 1  Στήλη 4");
    buttons.Press("bold");
    EXPECT_FALSE(bold(first));
}

TEST_F(TextEditorTest, FindReplaceAndFontDialogThroughScriptedPrompts)
{
    TextEditor ed;
    ed.SetSelText("one two one");
    forms::Script::Begin();
    // The answers are queued before the dialog opens and used in order: first the text to find,
    // then its replacement.
    forms::Script::Type("one");
    forms::Script::Type("three");
    ed.FindReplace(2);
    EXPECT_EQ(ed.Text(), "three two three");
    // Both replacements together are one step, number 34.
    EXPECT_EQ(ed.UndoActionNumber(), 34);
    forms::Script::Type("two");
    ed.FindReplace(1);
    // The word found is left selected, and this selection is what the font dialog then formats.
    EXPECT_EQ(ed.SelText(), "two");
    forms::Script::Type("Courier New;14;bold");
    ed.FontDialog();
    const rtf::Document d = ed.Document();
    // Formatting the middle word splits the paragraph into three runs, "three ", "two" and "
    // three", so it is at index 1.
    const rtf::Run& r = std::get<rtf::Paragraph>(d.blocks[0]).runs[1];
    EXPECT_EQ(r.text, "two");
    // Sizes are kept in half points, so the 14 typed in becomes 28.
    EXPECT_EQ(r.format.halfPoints, 28);
    EXPECT_TRUE(r.format.bold);
    EXPECT_EQ(ed.UndoActionNumber(), 28);
    forms::Script::End();
}

TEST_F(TextEditorTest, TableRowsColumnsAndSplit)
{
    TextEditor ed;
    ASSERT_TRUE(ed.TableInsert(2, 2, -1));
    // The caret is inside the new table, where another table cannot be put.
    EXPECT_FALSE(ed.TableCanInsert());
    EXPECT_TRUE(ed.TableCanInsertColumn());
    // 2 puts the new part after the caret's column or row, 1 before it. In TableInsertLines the
    // second number is how many rows: 2 + 2 gives 4.
    ed.TableInsertColumn(2);
    EXPECT_EQ(ed.TableColumns(1), 3);
    EXPECT_EQ(ed.UndoActionNumber(), 25);
    ed.TableInsertLines(2, 2);
    EXPECT_EQ(ed.TableRows(1), 4);
    EXPECT_EQ(ed.UndoActionNumber(), 27);
    ed.TableDeleteColumn();
    EXPECT_EQ(ed.TableColumns(1), 2);
    EXPECT_EQ(ed.UndoActionNumber(), 24);
    ed.SetSelStart(ed.TableCellStart(1, 3, 1) - 1);
    EXPECT_TRUE(ed.TableCanSplit());
    ed.TableSplit(1);                         // rows 3 and 4 become a table of their own
    EXPECT_EQ(ed.TableRows(1), 2);
    EXPECT_EQ(ed.TableRows(2), 2);
    // The split is a single step: one Undo joins the tables again, and table 2 has no rows any
    // more.
    ed.Undo();
    EXPECT_EQ(ed.TableRows(1), 4);
    EXPECT_EQ(ed.TableRows(2), 0);
}

// Rows and columns put into a table take the lines of their neighbours and
// a width of their own, and a deleted column takes its width along, so that
// the table is saved, and opened again, as it shows. The table starts with
// two columns of 4513 twips, every cell lined on its four sides.
TEST_F(TextEditorTest, AddedRowsAndColumnsAreSavedAsTheyShow)
{
    const auto at = [](int row, int column) {
        // The returned function is kept in the table of cases and runs after at has ended, so it
        // holds copies of row and column.
        return [row, column](TextEditor& ed) { ed.SetSelStart(ed.TableCellStart(1, row, column) - 1); };
    };
    // These are right edges, not widths. Each column is 4513 wide, so two end at 4513 and 9026,
    // and a third goes on to 4513 * 3 = 13539 instead of squeezing the others.
    const std::vector<int> two{4513, 9026}, three{4513, 9026, 13539}, one{4513};
    struct Case {
        const char* what;
        std::function<void(TextEditor&)> caret, change;
        size_t rows;
        std::vector<int> edges;
    };
    // Every case starts from a new 2 by 2 table: caret picks the cell, change does the work, and
    // rows and edges are what must be found afterwards. With the first column deleted, the second
    // moves left and ends at 4513.
    const Case cases[] = {
        {"Tab in the last cell", at(2, 2), [](TextEditor& ed) { QTest::keyClick(&ed, Qt::Key_Tab); }, 3, two},
        {"a row below the last", at(2, 2), [](TextEditor& ed) { ed.TableInsertLines(2, 1); }, 3, two},
        {"two rows below the first", at(1, 1), [](TextEditor& ed) { ed.TableInsertLines(2, 2); }, 4, two},
        {"a row above the first", at(1, 2), [](TextEditor& ed) { ed.TableInsertLines(1, 1); }, 3, two},
        {"a column right of the last", at(1, 2), [](TextEditor& ed) { ed.TableInsertColumn(2); }, 2, three},
        {"a column left of the second", at(2, 2), [](TextEditor& ed) { ed.TableInsertColumn(1); }, 2, three},
        {"a column left of the first", at(1, 1), [](TextEditor& ed) { ed.TableInsertColumn(1); }, 2, three},
        {"the first column deleted", at(1, 1), [](TextEditor& ed) { ed.TableDeleteColumn(); }, 2, one},
    };
    const rtf::Border line{rtf::Border::Single, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextEditor ed;
        ASSERT_TRUE(ed.TableInsert(2, 2, -1));
        c.caret(ed);
        c.change(ed);
        // Checked after writing and reading, so a line or width that the editor only shows but
        // does not save is caught.
        const rtf::Document d = rtf::ReadRtf(rtf::WriteRtf(ed.Document()));
        const rtf::Table* t = nullptr;
        for (const rtf::Block& b : d.blocks)
            if (!t) t = std::get_if<rtf::Table>(&b);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->rows.size(), c.rows);
        for (const rtf::Row& row : t->rows) {
            std::vector<int> edges;
            for (const rtf::Cell& cell : row.cells) {
                edges.push_back(cell.rightEdge);
                EXPECT_EQ(cell.borders.left, line);
                EXPECT_EQ(cell.borders.top, line);
                EXPECT_EQ(cell.borders.right, line);
                EXPECT_EQ(cell.borders.bottom, line);
            }
            // Each row is compared by itself, so a new row with other edges than its neighbours
            // fails.
            EXPECT_EQ(edges, c.edges);
        }
    }
}

TEST_F(TextEditorTest, PicturesAtTheCaretAndFixedOnTheirPage)
{
    TextEditor ed;
    WriteFile(Path("red.png"), SmallPng());
    ed.SetSelText("ab");
    ed.SetSelStart(1);
    ed.ObjectInsertAsChar(0, rt::Variant(Path("red.png")), -1, 100, 100, 0, 0);
    EXPECT_EQ(ed.UndoActionNumber(), 19);
    // The picture takes one position, so after "a" it is selected with start 1 and length 1.
    ed.SetSelStart(1);
    ed.SetSelLength(1);
    EXPECT_EQ(ed.ImageSelected(), 1);
    EXPECT_EQ(ed.ImageDistancesSettable(), 1);
    // Sides 1 to 4 are left, top, right and bottom; 1 and 4 reach the file as distLeft and
    // distBottom.
    ed.SetImageDistance(1, 120);
    ed.SetImageDistance(4, 240);
    EXPECT_EQ(ed.ImageDistance(1), 120);
    EXPECT_EQ(ed.ImageDistance(4), 240);
    ed.SetSelStart(0);
    EXPECT_EQ(ed.ImageSelected(), 0);
    // The height is counted on through the pages: one page height plus 1000 lies on page 2, 1000
    // from its top, as the saved picture shows.
    ed.ObjectInsertFixed(0, rt::Variant(Path("red.png")), 1000, ed.PageHeight() + 1000, 100, 100, 0, 0, 3, 3, 0, 0,
                         0, 0);
    const rtf::Document d = rtf::ReadRtf(rtf::WriteRtf(ed.Document()));
    const auto& runs = std::get<rtf::Paragraph>(d.blocks.at(0)).runs;
    // The picture parts the text into three runs: "a", the picture and "b".
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].kind, rtf::Run::Image);
    EXPECT_EQ(runs[1].picture->distLeft, 120);
    EXPECT_EQ(runs[1].picture->distBottom, 240);
    ASSERT_EQ(d.fixedPictures.size(), 1u);
    EXPECT_EQ(d.fixedPictures[0].page, 2);
    EXPECT_EQ(d.fixedPictures[0].x, 1000);
    EXPECT_EQ(d.fixedPictures[0].y, 1000);
}

TEST_F(TextEditorTest, EveryCutOfAWrittenDocumentReadsOrIsRefused)
{
    const QByteArray whole = rtf::WriteRtf(RichDocument());
    // Cuts the file at every seventh length, from nothing upwards. Each piece either reads, and
    // can then be written again, or is refused with 321; any other error fails the test.
    for (qsizetype n = 0; n <= whole.size(); n += 7) {
        try {
            const rtf::Document d = rtf::ReadRtf(whole.left(n));
            (void)rtf::WriteRtf(d);
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 321);
        }
    }
    // Reading, writing and reading once more changes nothing further.
    EXPECT_EQ(rtf::ReadRtf(whole), rtf::ReadRtf(rtf::WriteRtf(rtf::ReadRtf(whole))));
}

TEST_F(TextEditorTest, FrameLinesAreDrawnOnScreen)
{
    TextEditor ed;
    ed.resize(400, 200);
    ed.SetSelText("          framed");      // the glyphs stand clear of the left edge
    // No distance between line and text, so the left line is looked for close to the edge.
    ed.SetFrameDistance(0);
    auto darkAtLeft = [&] {
        // Takes a picture of what the editor shows and looks for a dark pixel among the first 12
        // at height 10.
        const QImage img = ed.viewport()->grab().toImage();
        for (int x = 0; x < 12; ++x)
            if (qGray(img.pixel(x, 10)) < 64) return true;
        return false;
    };
    // Must be false before the frame is set; otherwise a dark pixel found afterwards would prove
    // nothing about the line.
    EXPECT_FALSE(darkAtLeft());
    ed.SetFrameStyle(1);
    EXPECT_TRUE(darkAtLeft());
}

// The picture dialog's four sides are one step (21) that undo takes back
// whole; a second picture's change is a step of its own.
TEST_F(TextEditorTest, PictureAttributesUndoInOneStep)
{
    TextEditor ed;
    WriteFile(Path("red.png"), SmallPng());
    ed.SetSelText("ab");
    ed.SetSelStart(1);
    ed.ObjectInsertAsChar(0, rt::Variant(Path("red.png")), -1, 100, 100, 0, 0);
    ed.SetSelStart(1);
    ed.SetSelLength(1);
    // Four calls, one for each side, that must join into one step instead of four.
    for (const auto& [side, twips] : {std::pair{1, 120}, {2, 60}, {3, 0}, {4, 240}}) ed.SetImageDistance(side, twips);
    EXPECT_EQ(ed.UndoActionNumber(), 21);
    ed.Undo();
    EXPECT_EQ(ed.UndoActionNumber(), 19);
    EXPECT_EQ(ed.RedoActionNumber(), 21);
    // The distances are those of the selected picture, so it is selected again after every Undo
    // and Redo.
    ed.SetSelStart(1);
    ed.SetSelLength(1);
    for (int side = 1; side <= 4; ++side) EXPECT_EQ(ed.ImageDistance(side), 0) << side;
    ed.Redo();
    ed.SetSelStart(1);
    ed.SetSelLength(1);
    EXPECT_EQ(ed.ImageDistance(1), 120);
    EXPECT_EQ(ed.ImageDistance(2), 60);
    EXPECT_EQ(ed.ImageDistance(4), 240);
    const auto runs = std::get<rtf::Paragraph>(rtf::ReadRtf(rtf::WriteRtf(ed.Document())).blocks.at(0)).runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].picture->distTop, 60);
    ed.SetImageDistance(2, 60);                   // no change: no step
    EXPECT_EQ(ed.RedoActionNumber(), 0);
    // After the undo and redo a new change no longer joins the old step: Undo goes back from 90 to
    // 60 and not to 0.
    ed.SetImageDistance(2, 90);
    ed.Undo();
    ed.SetSelStart(1);
    ed.SetSelLength(1);
    EXPECT_EQ(ed.ImageDistance(2), 60);
}

// Deleting pictures alone is one step (20) however it is done; with text
// beside them it stays a text deletion (2).
TEST_F(TextEditorTest, DeletingAPictureIsOneStepOfItsOwn)
{
    WriteFile(Path("red.png"), SmallPng());
    enum How { ClipDelete, Cut, DeleteKey, Backspace, WithText };
    for (const How how : {ClipDelete, Cut, DeleteKey, Backspace, WithText}) {
        SCOPED_TRACE(int(how));
        TextEditor ed;
        ed.SetSelText("ab");
        ed.SetSelStart(1);
        ed.ObjectInsertAsChar(0, rt::Variant(Path("red.png")), -1, 100, 100, 0, 0);
        // In "a", picture, "b" the picture lies between positions 1 and 2. Backspace starts behind
        // it at 2 and Delete before it at 1, both without a selection; WithText selects from 0 to
        // 2, the "a" and the picture.
        ed.SetSelStart(how == Backspace ? 2 : how == WithText ? 0 : 1);
        ed.SetSelLength(how == WithText ? 2 : how == DeleteKey || how == Backspace ? 0 : 1);
        if (how == ClipDelete || how == WithText) ed.Clip(4);
        else if (how == Cut) ed.Clip(1);
        else QTest::keyClick(&ed, how == DeleteKey ? Qt::Key_Delete : Qt::Key_Backspace);
        // Text() leaves pictures out, so it reads "ab" with or without the picture. The undo
        // number and the runs below show that it really went and came back.
        EXPECT_EQ(ed.Text(), how == WithText ? QStringLiteral("b") : QStringLiteral("ab"));
        EXPECT_EQ(ed.UndoActionNumber(), how == WithText ? 2 : 20);
        ed.Undo();
        EXPECT_EQ(ed.UndoActionNumber(), 19);
        // The deletion with text has the redo number of a text deletion, 11, while a picture's
        // step is 20 on both sides.
        EXPECT_EQ(ed.RedoActionNumber(), how == WithText ? 11 : 20);
        const auto runs = std::get<rtf::Paragraph>(ed.Document().blocks.at(0)).runs;
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[1].kind, rtf::Run::Image);
    }
}

// A picture fixed on the page is an undo step of its own: undone it leaves
// the page, redone it comes back where it stood; the typing before it
// stays a step of its own.
TEST_F(TextEditorTest, AFixedPictureIsOneStepOfItsOwn)
{
    WriteFile(Path("red.png"), SmallPng());
    TextEditor ed;
    ed.SetSelText("ab");
    ed.ObjectInsertFixed(0, rt::Variant(Path("red.png")), 1000, 2000, 100, 100, 0, 0, 3, 3, 0, 0, 0, 0);
    ASSERT_EQ(ed.Document().fixedPictures.size(), 1u);
    EXPECT_EQ(ed.UndoActionNumber(), 19);
    ed.Undo();
    EXPECT_TRUE(ed.Document().fixedPictures.empty());
    // The picture went alone: had its insertion been joined to the typing, this Undo would have
    // taken "ab" too.
    EXPECT_EQ(ed.Text(), "ab");
    EXPECT_EQ(ed.UndoActionNumber(), 1);
    EXPECT_EQ(ed.RedoActionNumber(), 19);
    ed.Redo();
    const rtf::Document d = ed.Document();
    ASSERT_EQ(d.fixedPictures.size(), 1u);
    EXPECT_EQ(d.fixedPictures[0].x, 1000);
    EXPECT_EQ(d.fixedPictures[0].y, 2000);
    // Two steps back: first the picture goes, then the typing.
    ed.Undo();
    ed.Undo();
    EXPECT_EQ(ed.Text(), "");
    EXPECT_TRUE(ed.Document().fixedPictures.empty());
}

// The document has one style sheet: a header edited shows it, the changes
// made there reach the body's paragraphs and the saved document.
TEST_F(TextEditorTest, HeaderAndBodyShareOneStyleSheet)
{
    TextEditor ed;
    ed.SetSelText("Τίτλος");
    std::vector<rtf::Style> styles = TextEditor::DefaultStyles();
    // The second argument is the style given to the paragraph at the caret; the -1 further down
    // changes the sheet and no paragraph.
    ed.SetStyles(styles, 1);                              // the body's paragraph is a "Heading 1"
    ed.SetHeaderFooter(1);
    ed.HeaderFooterActivate(1);
    EXPECT_EQ(ed.Styles(), styles);
    styles[1].format.halfPoints = 40;
    rtf::Style signature;
    signature.number = 4;
    signature.name = QStringLiteral("Υπογραφή");
    signature.format = styles[0].format;
    signature.format.italic = true;
    styles.push_back(signature);
    // Set while the header is the area being edited; the rest of the test follows this sheet to
    // the footer, the body and the file.
    ed.SetStyles(styles, -1);
    EXPECT_EQ(ed.Document().styles, styles);              // saved while the header is shown
    ed.HeaderFooterActivate(4);                           // straight on to the footer
    EXPECT_EQ(ed.Styles(), styles);
    ed.HeaderFooterActivate(16);
    EXPECT_EQ(ed.Styles(), styles);
    const rtf::Document d = rtf::ReadRtf(rtf::WriteRtf(ed.Document()));
    EXPECT_EQ(d.styles, styles);
    // The body's title was never touched after its style was set, yet its run must now have the 40
    // half points given to the style from within the header.
    const rtf::Paragraph& title = std::get<rtf::Paragraph>(d.blocks.at(0));
    EXPECT_EQ(title.format.style, 1);
    ASSERT_FALSE(title.runs.empty());
    EXPECT_EQ(title.runs[0].format.halfPoints, 40);
}

// A document holding only a picture fixed on its page is no empty one: a
// file inserted into it goes in at the caret and the picture stays.
TEST_F(TextEditorTest, AFileInsertedBesideAFixedPictureKeepsIt)
{
    WriteFile(Path("red.png"), SmallPng());
    // The bytes are "Γειά" in code page 1253. They are not valid UTF-8, as C3 cannot be followed
    // by E5, so Load falls back to the code page. The RTF file holds the same bytes as escapes.
    WriteFile(Path("letter.txt"), "\xc3\xe5\xe9\xdc");
    WriteFile(Path("letter.rtf"), "{\\rtf1\\ansi\\ansicpg1253 \\'c3\\'e5\\'e9\\'dc\\par}");
    for (const char* file : {"letter.txt", "letter.rtf"}) {
        SCOPED_TRACE(file);
        TextEditor ed;
        ed.ObjectInsertFixed(0, rt::Variant(Path("red.png")), 1000, 2000, 100, 100, 0, 0, 3, 3, 0, 0, 0, 0);
        ed.Load(Path(file), 0, QString(file).endsWith(".rtf") ? 5 : 1, true);
        const rtf::Document d = ed.Document();
        // Only the beginning is compared, as the RTF file also brings a paragraph end.
        EXPECT_TRUE(rtf::PlainText(d).startsWith(QStringLiteral("Γειά")));
        ASSERT_EQ(d.fixedPictures.size(), 1u);
        EXPECT_EQ(d.fixedPictures[0].x, 1000);
        EXPECT_EQ(d.fixedPictures[0].y, 2000);
        // The insertion is one step: undone, the picture stands alone again.
        ed.Undo();
        EXPECT_EQ(ed.Text(), QString());
        // The picture was there before the file, so undoing the insertion must not take it along.
        EXPECT_EQ(ed.Document().fixedPictures.size(), 1u);
    }
}
