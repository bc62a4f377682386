// The print-layout engine: lengths, tables, pictures, pages, rich-text
// export, PDF output and grids, checked on the laid-out pages.
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PictureBox.h"
#include "platform/print/Layout.h"
#include "platform/print/LayoutControl.h"
#include "platform/print/PagePainter.h"
#include "platform/print/Printers.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestApp.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

using print::Item;

namespace {

std::vector<Item> ItemsOf(const print::Page& page, Item::Kind kind)
{
    std::vector<Item> out;
    for (const Item& it : page.items)
        if (it.kind == kind) out.push_back(it);
    return out;
}

QStringList TextsOf(const print::Page& page)
{
    QStringList out;
    for (const Item& it : page.items)
        if (it.kind != Item::Picture && !it.text.isEmpty()) out << it.text;
    return out;
}

} // namespace

TEST(PrintLengths, TextsAndUnits)
{
    const struct { const char* text; double twips; } cases[] = {
        {"2.5cm", 1417.3}, {"2,5cm", 1417.3}, {".5cm", 283.5}, {"1CM", 566.9},
        {"20 mm", 1133.9}, {"300twip", 300}, {"120", 120}, {"-0.3cm", -170.1}};
    for (const auto& c : cases)
        EXPECT_NEAR(print::ParseLength(QString::fromUtf8(c.text)), c.twips, 0.05) << c.text;
}

TEST(PrintLengths, RefusedValuesKeepTheOldOnes)
{
    print::Layout doc;
    doc.SetMarginLeft("2cm");
    for (const char* bad : {"2.5in", "abc", "", "cm", "-1cm"}) {
        EXPECT_EQ(testsupport::ErrorOf([&] { doc.SetMarginLeft(bad); }), 380) << bad;
        EXPECT_NEAR(doc.MarginLeft(), 1133.9, 0.05);
    }
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.SetPaperSize(0); }), 380);
    EXPECT_EQ(doc.PaperSize(), 9);
    EXPECT_EQ(doc.PageWidth(), 11906);
    doc.StartDoc();
    doc.SetTableBorder(0);
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.AddTable("10mm|-5mm", "a|b", "c|d"); }), 380);
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.SetTableBorder(3); }), 380);
    EXPECT_EQ(doc.TableBorder(), 0);
    EXPECT_TRUE(ItemsOf(doc.Pages()[0], Item::Cell).empty());
}

// A printer DC makes its PDF with O_EXCL in a new folder of its user's
// alone: links planted at the names it took before (the process id and a
// count) stay as they were, nothing is written through them, and the
// folder goes with the job.
TEST(PrintOutput, APrinterDCWritesOnlyIntoAFileOfItsOwn)
{
    testsupport::App();
    QTemporaryDir tmp, elsewhere;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const qint64 pid = QCoreApplication::applicationPid();
    for (int n = 0; n < 8; ++n)
        ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("victim%1").arg(n)),
                                tmp.filePath(QStringLiteral("tavlora-print-%1-%2.pdf").arg(pid).arg(n))));
    const gdi::HDC dc = print::CreatePrinterDC(print::PdfPrinterName);
    ASSERT_NE(dc, gdi::HDC(0));
    const QString file = print::PrinterDCFile(dc);
    const QFileInfo info(file);
    EXPECT_EQ(QFileInfo(info.absolutePath()).absolutePath(), QFileInfo(tmp.path()).absoluteFilePath());
    // Owner and user read, write and search; nothing for the group and others.
    EXPECT_EQ(int(QFile::permissions(info.absolutePath())) & 0x7777, 0x7700);
    EXPECT_EQ(int(QFile::permissions(file)) & 0x7777, 0x6600);
    EXPECT_TRUE(info.isFile() && !info.isSymLink());
    EXPECT_TRUE(print::DeletePrinterDC(dc));
    EXPECT_FALSE(QFileInfo::exists(info.absolutePath()));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    for (int n = 0; n < 8; ++n) {
        const QFileInfo link(tmp.filePath(QStringLiteral("tavlora-print-%1-%2.pdf").arg(pid).arg(n)));
        EXPECT_TRUE(link.isSymLink()) << n;
        EXPECT_EQ(link.symLinkTarget(), elsewhere.filePath(QStringLiteral("victim%1").arg(n))) << n;
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(), 8);
    if (oldTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

TEST(PrintLayout, TableColumnsFromTheLeftMarginScaledToThePrintableWidth)
{
    testsupport::App();
    print::Layout doc;
    doc.SetMarginLeft("2cm");
    doc.StartDoc();
    doc.AddTable(">12mm|90mm|12mm|>15mm|>15mm|>15mm|>13mm|>18mm", "AA|Εργασία|Μον|Τεμ|Τιμή|Εκπτ|Αξία|Σύνολο",
                 "1|a;b|τεμ|2|3|4|5|6");
    // 190 mm on the 164.6 mm between the margins: every column in proportion.
    const double printable = doc.PageWidth() - doc.MarginLeft() - doc.MarginRight();
    const double given[] = {680, 5102, 680, 850, 850, 850, 737, 1020};
    const double scale = printable / 10769;
    std::vector<Item> cells = ItemsOf(doc.Pages()[0], Item::Cell);
    ASSERT_EQ(cells.size(), 16u);
    double x = doc.MarginLeft();
    for (int c = 0; c < 8; ++c) {
        const Item& body = cells[size_t(8 + c)];
        EXPECT_NEAR(body.rect.left(), x, 0.01) << c;
        EXPECT_EQ(body.rect.width(), std::floor(given[c] * scale)) << c;
        EXPECT_EQ(cells[size_t(c)].rect.width(), body.rect.width()) << c;
        EXPECT_EQ(body.align, (c == 0 || c >= 3) ? print::Align::Right : print::Align::Left) << c;
        EXPECT_TRUE(body.frame);
        EXPECT_EQ(body.row, 1);
        x += body.rect.width();
    }
    EXPECT_LE(x, doc.PageWidth() - doc.MarginRight());
    EXPECT_GT(x, doc.PageWidth() - doc.MarginRight() - 8);
    EXPECT_EQ(cells[9].text, QStringLiteral("a;b"));
    EXPECT_GT(cells[8].rect.top(), cells[0].rect.top());
    const rtf::Row& row = std::get<rtf::Table>(doc.AsRtf().blocks.back()).rows.back();
    EXPECT_EQ(row.cells.back().rightEdge, int(x - doc.MarginLeft()));

    // A table that fits keeps its widths (the offer's 137 mm).
    doc.AddTable(">12mm|75mm|12mm|>20mm|>18mm", "ΑΑ|Περιγραφή|Μονάδα|Τιμή|Εκπτωση", "1|x|m|2|3");
    cells = ItemsOf(doc.Pages()[0], Item::Cell);
    ASSERT_EQ(cells.size(), 26u);
    const double kept[] = {680, 4252, 680, 1134, 1020};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(cells[size_t(21 + c)].rect.width(), kept[c]) << c;
}

TEST(PrintLayout, CentredCentimetreColumnsAndTheDocumentsOwnCellRoom)
{
    testsupport::App();
    print::Layout doc;
    doc.StartDoc();
    EXPECT_EQ(doc.CellPaddingX(), 60);
    EXPECT_EQ(doc.CellPaddingY(), 30);
    doc.SetCellPaddingY(".05cm");
    doc.SetCellPaddingX(".05cm");
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.SetCellPaddingX(-1); }), 380);
    EXPECT_NEAR(doc.CellPaddingX(), 28.35, 0.01);
    doc.AddTable("1.8cm|^ 3.5cm|^3.5cm", "a|b|c", "1|2|3");
    const std::vector<Item> cells = ItemsOf(doc.Pages()[0], Item::Cell);
    ASSERT_EQ(cells.size(), 6u);
    const double widths[] = {1.8, 3.5, 3.5};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(cells[size_t(3 + c)].rect.width(), widths[c] * print::TwipsPerCm, 0.5) << c;
        EXPECT_EQ(cells[size_t(3 + c)].align, c == 0 ? print::Align::Left : print::Align::Center) << c;
        EXPECT_NEAR(cells[size_t(c)].padding.x(), 28.35, 0.01);
        EXPECT_NEAR(cells[size_t(c)].padding.y(), 28.35, 0.01);
    }
    // The row is as high as its text and the room above and below.
    const QFontMetricsF fm(print::QtFont(cells[3].font));
    EXPECT_NEAR(cells[3].rect.height(), fm.lineSpacing() + 2 * 28.35, 0.01);
    // The rich-text copy keeps the room beside the cells' texts, so that a
    // reader wraps them in the printed width.
    for (const rtf::Row& r : std::get<rtf::Table>(doc.AsRtf().blocks.back()).rows) EXPECT_EQ(r.gap, 28);
}

TEST(PrintLayout, CellTextsBreakBetweenWordsOnly)
{
    testsupport::App();
    const QFont font = print::QtFont({QStringLiteral("Arial"), 11, false, false});
    const double word = print::WidestWord(QStringLiteral("2.716,03"), font);
    const struct { const char* text; double room; QStringList lines; } cases[] = {
        {"2.716,03", 300, {"2.716,03"}},                      // a number stays whole, also too wide
        {"Αξία εκπτ", 500, {"Αξία", "εκπτ"}},
        {"Αξία εκπτ", 2000, {"Αξία εκπτ"}},
        {"1 2.716,03 m", word + 10, {"1", "2.716,03", "m"}},
        {"a\nb c", 2000, {"a", "b c"}},
        {"  left", 2000, {"  left"}},
        {"a b", 0, {"a b"}},                                    // no room: line breaks only
        {"", 100, {""}}};
    for (const auto& c : cases)
        EXPECT_EQ(print::CellLines(QString::fromUtf8(c.text), font, c.room), c.lines) << c.text;
    EXPECT_EQ(print::WidestWord(QStringLiteral("2.716,03 a"), font), word);
    EXPECT_GT(word, print::WidestWord(QStringLiteral("55,47"), font));
}

// Every cell of the pages inside the printable width, every line of its
// text inside the cell's room in the cell's own font.
static void ExpectCellsInside(const print::Layout& doc)
{
    for (const print::Page& page : doc.Pages())
        for (const Item& c : ItemsOf(page, Item::Cell)) {
            EXPECT_GE(c.rect.left(), doc.MarginLeft() - 0.01);
            EXPECT_LE(c.rect.right(), page.width - doc.MarginRight() + 0.01) << c.text.toStdString();
            const QFont font = print::QtFont(c.font);
            for (const QString& line : print::CellLines(c.text, font, c.rect.width() - 120))
                EXPECT_LE(QFontMetricsF(font).horizontalAdvance(line), c.rect.width() - 120) << line.toStdString();
        }
}

TEST(PrintLayout, AWordWiderThanItsCellIsSetSmallerNotSplit)
{
    testsupport::App();
    print::Layout doc;
    doc.SetMarginLeft("2.5cm");
    doc.StartDoc();
    doc.SetFontName("arial greek");
    doc.SetFontSize(11);
    doc.AddTable(">12mm|90mm|12mm|>15mm|>15mm|>15mm|>13mm|>18mm",
                 "AA|Εργασία|Μονάδα|Τεμάχια|Τιμή|Εκπτωση|Αξία εκπτ|Σύνολο", "||||||||");
    doc.AddTable(">12mm|90mm|12mm|>15mm|>15mm|>15mm|>13mm|>18mm", "",
                 "1|Γραμμή τροφοδοσίας|m|12,50|217,28|0,00|0,00|2.716,03", 0, 0, true);
    doc.AddTable(">12mm|90mm|12mm|>15mm|>15mm|>15mm|>13mm|>18mm", "", "2|Πρίζα|Τεμ.|3|18,49|0,00|0,00|55,47", 0, 0,
                 true);
    ExpectCellsInside(doc);
    std::map<QString, Item> byText;
    for (const Item& c : ItemsOf(doc.Pages()[0], Item::Cell)) byText[c.text] = c;
    for (const char* whole : {"Μονάδα", "Σύνολο", "2.716,03", "55,47", "Εκπτωση"}) {
        const Item& c = byText[QString::fromUtf8(whole)];
        EXPECT_EQ(print::CellLines(c.text, print::QtFont(c.font), c.rect.width() - 120), QStringList{whole}) << whole;
    }
    // One size for the body, the largest at which every cell fits, so that
    // a column's figures never differ; one for the header likewise.
    const double smaller = byText["2.716,03"].font.size;
    EXPECT_LT(smaller, 11);
    EXPECT_EQ(smaller * 2, std::floor(smaller * 2));          // in half points
    for (const char* body : {"55,47", "1", "Γραμμή τροφοδοσίας", "217,28", "18,49", "3"})
        EXPECT_EQ(byText[QString::fromUtf8(body)].font.size, smaller) << body;
    const double header = byText["Μονάδα"].font.size;
    EXPECT_LT(header, 11);
    EXPECT_EQ(header * 2, std::floor(header * 2));
    for (const char* caption : {"AA", "Εργασία", "Τεμάχια", "Εκπτωση", "Αξία εκπτ", "Σύνολο"})
        EXPECT_EQ(byText[QString::fromUtf8(caption)].font.size, header) << caption;

    // The rich text carries the same widths and sizes.
    const auto& rows = std::get<rtf::Table>(doc.AsRtf().blocks.back()).rows;
    ASSERT_EQ(rows.size(), 4u);
    const double printable = doc.PageWidth() - doc.MarginLeft() - doc.MarginRight();
    for (const rtf::Row& r : rows) EXPECT_LE(r.cells.back().rightEdge, printable);
    EXPECT_EQ(rows[2].cells[7].paragraphs.front().runs.front().format.halfPoints, int(smaller * 2));
    EXPECT_EQ(rows[3].cells[7].paragraphs.front().runs.front().format.halfPoints, int(smaller * 2));
    EXPECT_EQ(rows[0].cells[2].paragraphs.front().runs.front().format.halfPoints, int(header * 2));
}

// A word no blank can break (a memo typed without spaces, a long surname)
// shrinks its row's table only down to a readable size; below that the word
// is broken inside its own cell, and nothing of it is lost. A number shrinks
// alone rather than split, and never takes its neighbours down with it.
TEST(PrintLayout, AnOverlongWordIsBrokenInItsCellNotShrunkUnreadable)
{
    testsupport::App();
    const QString memo = QString(120, QLatin1Char('x'));
    const QString greek = QString::fromUtf8("ΗΛΕΚΤΡΟΛΟΓΙΚΗΕΓΚΑΤΑΣΤΑΣΗ");          // 24 letters
    const QString number = QStringLiteral("123456789012345678901234567890");
    const struct { const char* format; QString wide; bool broken; bool alone; } cases[] = {
        {">8mm|30mm|60mm", memo, true, false},
        {">8mm|22mm|60mm", greek, true, false},
        {">8mm|22mm|60mm", QString::fromUtf8("Κωνσταντινίδης"), false, false},
        {">8mm|>10mm|60mm", number, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wide.toStdString());
        print::Layout doc;
        doc.StartDoc();
        doc.SetFontName("arial");
        doc.SetFontSize(11);
        doc.AddTable(c.format, "AA|Όνομα|Σημειώσεις", "||");
        doc.AddTable(c.format, "", "1|" + c.wide + "|εργασία στο κτίριο", 0, 0, true);
        doc.AddTable(c.format, "", "2|Νίκος|πίνακας", 0, 0, true);
        ExpectCellsInside(doc);
        std::map<QString, Item> byText;
        for (const Item& it : ItemsOf(doc.Pages()[0], Item::Cell)) byText[it.text] = it;
        const double ordinary = byText[QStringLiteral("Νίκος")].font.size;
        EXPECT_GE(ordinary, 6);
        for (const char* body : {"1", "2", "εργασία στο κτίριο", "πίνακας"})
            EXPECT_EQ(byText[QString::fromUtf8(body)].font.size, ordinary) << body;
        const auto wide = std::find_if(byText.begin(), byText.end(), [&](const auto& kv) {
            return QString(kv.first).remove(QLatin1Char('\n')) == c.wide;
        });
        ASSERT_NE(wide, byText.end());
        const Item& cell = wide->second;
        const QStringList lines = print::CellLines(cell.text, print::QtFont(cell.font), cell.rect.width() - 120);
        EXPECT_EQ(lines.join(QString()), c.wide);
        EXPECT_EQ(lines.size() > 1, c.broken);
        if (c.alone) {
            EXPECT_LT(cell.font.size, ordinary);
        } else {
            EXPECT_EQ(cell.font.size, ordinary);
        }
        // The one-size look for a word that fits a little smaller.
        if (!c.broken && !c.alone) {
            EXPECT_LT(ordinary, 11);
        }
    }
}

TEST(PrintLayout, GridAndRichTextTablesAreScaledToo)
{
    testsupport::App();
    forms::FlexGrid grid;
    grid.SetCols(2);
    grid.SetRows(1);
    grid.SetFormatString("Περιγραφή|>Ποσό");
    grid.SetColWidth(0, 9000);
    grid.SetColWidth(1, 3000);
    grid.AddItem(QStringLiteral("Υλικό\t1.234.567,89"));
    print::Layout doc;
    doc.StartDoc();
    doc.RenderGrid(grid);
    doc.RichText("{\\rtf1\\ansi \\trowd\\cellx6000\\cellx12000\\intbl A\\cell B\\cell\\row}");
    doc.EndDoc();
    const double printable = doc.PageWidth() - doc.MarginLeft() - doc.MarginRight();
    const std::vector<Item> cells = ItemsOf(doc.Pages()[0], Item::Cell);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0].rect.width(), std::floor(9000 * printable / 12000));
    EXPECT_EQ(cells[4].rect.width(), std::floor(6000 * printable / 12000));
    ExpectCellsInside(doc);
    for (const rtf::Block& b : doc.AsRtf().blocks) {
        if (const auto* t = std::get_if<rtf::Table>(&b)) {
            for (const rtf::Row& r : t->rows) EXPECT_LE(r.cells.back().rightEdge, printable);
        }
    }
}

TEST(PrintLayout, TableCellsShadesBordersAndAppend)
{
    testsupport::App();
    print::Layout doc;
    doc.StartDoc();
    doc.SetTableBorder(0);
    doc.AddTable("10mm|0mm|20mm", QStringList{"h1", "h2", "h3"}, QStringList{"a|b", "hidden", "c"}, 255, 0);
    doc.AddTable("10mm|0mm|20mm", "x", "1|2|3", 0, 16777215, true);
    doc.SetTableBorder(7);
    doc.AddTable("10mm", "", "z", 0, 0, false);
    const std::vector<Item> cells = ItemsOf(doc.Pages()[0], Item::Cell);
    ASSERT_EQ(cells.size(), 10u);                         // header, body, appended body, one more table
    EXPECT_EQ(cells[0].shade, 255);
    EXPECT_EQ(cells[3].shade, -1);
    EXPECT_EQ(cells[3].text, QStringLiteral("a|b"));     // a list of cells keeps "|"
    EXPECT_TRUE(cells[4].text.isEmpty());                // width 0 shows no text
    EXPECT_EQ(cells[6].text, QStringLiteral("1"));
    EXPECT_EQ(cells[6].row, 2);                           // appended: the same table goes on
    EXPECT_EQ(cells[6].table, cells[0].table);
    EXPECT_EQ(cells[8].shade, 16777215);
    for (size_t i = 0; i < 9; ++i) EXPECT_FALSE(cells[i].frame) << i;
    EXPECT_TRUE(cells[9].frame);
    EXPECT_NE(cells[9].table, cells[0].table);

    // An appended row given only a header shade carries it; a new table's
    // body never takes its header's shade.
    doc.AddTable("10mm", "", "total", 4210752, 0, true);
    doc.AddTable("10mm", "h", "b", 4210752, 0, false);
    const std::vector<Item> more = ItemsOf(doc.Pages()[0], Item::Cell);
    ASSERT_EQ(more.size(), 13u);
    EXPECT_EQ(more[10].shade, 4210752);
    EXPECT_EQ(more[11].shade, 4210752);
    EXPECT_EQ(more[12].shade, -1);
}

// A small printed document: a title, a blank line, a table whose header is
// shaded, with an empty row, a shaded row and a plain one, and a blank line
// on a new page.
namespace {
void LayShadedSample(print::Layout& doc)
{
    doc.StartDoc();
    doc.SetFontName(QStringLiteral("Arial greek"));
    doc.SetFontSize(10);
    doc.SetTableBorder(7);
    doc.Paragraph(QStringLiteral("Τίτλος"));
    doc.Paragraph(QString());
    doc.AddTable("10mm|20mm", "ΑΑ|Περιγραφή", "|", 0xC0FFC0, 0, false);
    doc.AddTable("10mm|20mm", "ΑΑ|Περιγραφή", "1|a", 0, 0xFFC0C0, true);
    doc.AddTable("10mm|20mm", "ΑΑ|Περιγραφή", "2|b", 0, 0, true);
    doc.NewPage();
    doc.Paragraph(QString());
    doc.EndDoc();
}
} // namespace

// The rich-text copy is shaded as printed: a shaded cell carries its shade,
// an unshaded one none.
TEST(PrintLayout, RtfCopyCarriesTheCellShades)
{
    testsupport::App();
    print::Layout doc;
    LayShadedSample(doc);
    const rtf::Document back = rtf::ReadRtf(rtf::WriteRtf(doc.AsRtf()));
    ASSERT_EQ(back.blocks.size(), 4u);
    const auto& rows = std::get<rtf::Table>(back.blocks[2]).rows;
    ASSERT_EQ(rows.size(), 4u);
    struct Case {
        size_t row;
        std::optional<rtf::Color> shade;
    };
    for (const Case& c : {Case{0, rtf::Color{0xC0, 0xFF, 0xC0}}, Case{1, std::nullopt},
                          Case{2, rtf::Color{0xC0, 0xC0, 0xFF}}, Case{3, std::nullopt}})
        for (const rtf::Cell& cell : rows[c.row].cells) EXPECT_EQ(cell.shading, c.shade) << c.row;
}

// In the rich-text copy a blank line, also one after a page break (with
// the break), and an empty cell keep the font and size they were printed
// in, not the reader's default.
TEST(PrintLayout, RtfCopyKeepsTheFormatOfBlankLines)
{
    testsupport::App();
    print::Layout doc;
    LayShadedSample(doc);
    const rtf::Document back = rtf::ReadRtf(rtf::WriteRtf(doc.AsRtf()));
    ASSERT_EQ(back.blocks.size(), 4u);
    const auto& rows = std::get<rtf::Table>(back.blocks[2]).rows;
    ASSERT_EQ(rows.size(), 4u);
    std::vector<const rtf::Paragraph*> blanks = {&std::get<rtf::Paragraph>(back.blocks[1]),
                                                 &std::get<rtf::Paragraph>(back.blocks[3])};
    for (const rtf::Cell& cell : rows[1].cells) blanks.push_back(&cell.paragraphs.at(0));
    for (size_t i = 0; i < blanks.size(); ++i) {
        const rtf::Paragraph& p = *blanks[i];
        ASSERT_FALSE(p.runs.empty()) << i;
        EXPECT_EQ(p.Text().remove(QChar('\f')), QString()) << i;
        for (const rtf::Run& r : p.runs) {
            EXPECT_EQ(QString(r.format.font), QStringLiteral("Arial greek")) << i;
            EXPECT_EQ(r.format.halfPoints, 20) << i;
        }
    }
    EXPECT_EQ(std::get<rtf::Paragraph>(back.blocks[3]).runs.front().kind, rtf::Run::PageBreak);
}

TEST(PrintLayout, HeaderPartsKeepTheirBarsAndBreakLinesAtACarriageReturn)
{
    testsupport::App();
    print::Layout doc;
    doc.StartDoc();
    doc.SetHeaderParts({QString(), QStringLiteral("Κάρτα \rΑ|Β"), QStringLiteral("δεξιά")});
    EXPECT_EQ(doc.Header(), QStringLiteral("|Κάρτα \rΑ|Β|δεξιά"));
    doc.EndDoc();
    std::vector<Item> texts = ItemsOf(doc.Pages()[0], Item::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Κάρτα "));
    EXPECT_EQ(texts[1].text, QStringLiteral("Α|Β"));
    EXPECT_EQ(texts[0].align, print::Align::Center);
    EXPECT_GT(texts[1].rect.top(), texts[0].rect.top());
    EXPECT_EQ(texts[2].align, print::Align::Right);

    doc.StartDoc();
    doc.SetHeader(QStringLiteral("|x\r\ny"));
    doc.EndDoc();
    texts = ItemsOf(doc.Pages()[0], Item::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, QStringLiteral("y"));
}

TEST(PrintLayout, RowsAreNeverSplitAndPagesGetTheirFooter)
{
    testsupport::App();
    print::Layout doc;
    int starts = 0;
    doc.StartPageEvent = [&] { ++starts; doc.SetFooter(QStringLiteral("Σελίδα %d ")); };
    doc.EndPageEvent = [&] { doc.SetFooter(QStringLiteral("Σελίδα %d")); };
    doc.StartDoc();
    for (int i = 0; i < 80; ++i) doc.AddTable("30mm|30mm", QString(), QStringLiteral("%1|row").arg(i), 0, 0, i > 0);
    doc.EndDoc();
    ASSERT_GE(doc.PageCount(), 2);
    EXPECT_EQ(starts, doc.PageCount());
    for (int p = 0; p < doc.PageCount(); ++p) {
        const print::Page& page = doc.Pages()[size_t(p)];
        EXPECT_TRUE(TextsOf(page).contains(QStringLiteral("Σελίδα %1").arg(p + 1))) << p;
        for (const Item& c : ItemsOf(page, Item::Cell)) {
            EXPECT_GE(c.rect.top(), doc.MarginTop() - 0.01);
            EXPECT_LE(c.rect.bottom(), page.height - doc.MarginBottom() + 0.01);
        }
    }
    EXPECT_EQ(ItemsOf(doc.Pages()[1], Item::Cell).front().rect.top(), doc.MarginTop());

    // The rich-text copy has the same foot on every page: the text centred
    // in the header-and-footer font, the page number a field of its own.
    const rtf::Document back = rtf::ReadRtf(rtf::WriteRtf(doc.AsRtf()));
    ASSERT_EQ(back.headerFooter.count(rtf::Footer), 1u);
    const std::vector<rtf::Block>& foot = back.headerFooter.at(rtf::Footer);
    ASSERT_EQ(foot.size(), 1u);
    const rtf::Paragraph& p = std::get<rtf::Paragraph>(foot[0]);
    EXPECT_EQ(p.format.align, rtf::Align::Center);
    ASSERT_EQ(p.runs.size(), 2u);
    EXPECT_EQ(p.runs[0].text, QStringLiteral("Σελίδα "));
    EXPECT_EQ(p.runs[1].kind, rtf::Run::PageNumber);
    for (const rtf::Run& r : p.runs) {
        EXPECT_EQ(QString(r.format.font), doc.HdrFontName());
        EXPECT_EQ(r.format.halfPoints, 18);
    }
    print::Layout plain;                                              // no page-number text, no foot
    plain.StartDoc();
    plain.Paragraph(QStringLiteral("x"));
    plain.EndDoc();
    EXPECT_TRUE(plain.AsRtf().headerFooter.empty());
}

// A row higher than a whole page is the one row that is split: each page
// takes as many of its lines as it holds, below the table's header, and no
// line is lost off the paper's foot; the other cells print on its first part.
TEST(PrintLayout, ARowHigherThanAPageGoesOnOverThePagesItNeeds)
{
    testsupport::App();
    print::Layout doc;
    doc.StartDoc();
    QStringList words;
    for (int i = 0; i < 400; ++i) words << QStringLiteral("λέξη%1").arg(i);
    doc.AddTable("10mm|60mm|>20mm", QStringLiteral("ΑΑ|Περιγραφή|Σύνολο"), QStringLiteral("||"), 65235, 0);
    doc.AddTable("10mm|60mm|>20mm", QString(), QStringLiteral("1|") + words.join(' ') + QStringLiteral("|12,50"), 0, 0,
                 true);
    doc.AddTable("10mm|60mm|>20mm", QString(), QStringLiteral("2|μετά|1,00"), 0, 0, true);
    doc.EndDoc();
    ASSERT_GE(doc.PageCount(), 2);
    QStringList printed, firstCells, lastCells;
    for (int p = 0; p < doc.PageCount(); ++p) {
        const print::Page& page = doc.Pages()[size_t(p)];
        const std::vector<Item> cells = ItemsOf(page, Item::Cell);
        ASSERT_GE(cells.size(), 3u) << p;
        EXPECT_EQ(cells[1].text, QStringLiteral("Περιγραφή")) << p;
        for (const Item& c : cells) {
            EXPECT_GE(c.rect.top(), doc.MarginTop() - 0.01) << p;
            EXPECT_LE(c.rect.bottom(), page.height - doc.MarginBottom() + 0.01) << p;
            if (c.col == 1 && c.row >= 2) {
                // Every line of the part is inside its cell.
                const QStringList lines = print::CellLines(c.text, print::QtFont(c.font), c.rect.width() - 120);
                const QFontMetricsF fm(print::QtFont(c.font));
                EXPECT_LE((lines.size() - 1) * fm.lineSpacing() + fm.height() + 60, c.rect.height() + 0.01) << p;
                if (c.text != QStringLiteral("μετά")) printed << c.text.split(QRegularExpression("\\s+"));
            }
            if (c.col == 0 && c.row >= 2) (p == 0 ? firstCells : lastCells) << c.text;
            if (c.col == 2 && c.row >= 2 && p == 0) firstCells << c.text;
        }
    }
    EXPECT_EQ(printed, words);
    EXPECT_EQ(firstCells, QStringList({"1", "12,50"}));
    EXPECT_TRUE(lastCells.contains(QStringLiteral("2")));
}

// A report's table: one call with the header, then its rows appended. Each
// page the rows run onto starts with the header in its own shade; a table
// begun without a header sets none, and a new table forgets the last one's.
TEST(PrintLayout, AppendedRowsTakeTheHeaderOntoEveryPage)
{
    testsupport::App();
    print::Layout doc;
    doc.StartDoc();
    doc.AddTable("30mm|>30mm", QStringLiteral("Ημερομηνία|Ποσό"), QStringLiteral("|"), 65235, 0);
    for (int i = 0; i < 90; ++i) doc.AddTable("30mm|>30mm", QString(), QStringLiteral("%1|row").arg(i), 0, 0, true);
    doc.NewPage();
    doc.AddTable("30mm|30mm", QString(), QStringLiteral("plain|0"));
    for (int i = 1; i < 90; ++i) doc.AddTable("30mm|30mm", QString(), QStringLiteral("plain|%1").arg(i), 0, 0, true);
    doc.EndDoc();
    int withHeader = 0, next = 0;
    for (const print::Page& page : doc.Pages()) {
        const std::vector<Item> cells = ItemsOf(page, Item::Cell);
        ASSERT_GE(cells.size(), 2u);
        if (cells[0].text == QStringLiteral("Ημερομηνία")) {
            ++withHeader;
            EXPECT_EQ(cells[0].rect.top(), doc.MarginTop());
            EXPECT_EQ(cells[0].shade, 65235);
            EXPECT_EQ(cells[1].text, QStringLiteral("Ποσό"));
            EXPECT_EQ(cells[1].align, print::Align::Right);
            ASSERT_GE(cells.size(), 4u);
            // The rows go on where the page before left them.
            const int first = cells[2].text.isEmpty() ? 4 : 2;
            EXPECT_EQ(cells[size_t(first)].text, QString::number(next)) << withHeader;
            EXPECT_GT(cells[size_t(first)].rect.top(), cells[0].rect.top());
            for (size_t i = size_t(first); i < cells.size(); i += 2) next = cells[i].text.toInt() + 1;
        } else {
            EXPECT_TRUE(cells[0].text.startsWith(QStringLiteral("plain"))) << cells[0].text.toStdString();
            for (const Item& c : cells) EXPECT_NE(c.text, QStringLiteral("Ημερομηνία"));
        }
    }
    EXPECT_GE(withHeader, 2);
    EXPECT_EQ(next, 90);
}

// Rows appended to a report's table after texts that ran onto a new page (a
// category's title, a memo), or after the report's own new page and title,
// still have the header set above them there, below those texts; a table
// without a header gets none.
TEST(PrintLayout, AppendedRowsAfterTextsOnANewPageTakeTheHeaderBelowThem)
{
    testsupport::App();
    const struct {
        const char* name;
        QString header;
        std::function<void(print::Layout&)> between;
    } cases[] = {
        {"texts run over", QStringLiteral("Ημερομηνία|Ποσό"),
         [](print::Layout& d) { for (int i = 0; i < 70; ++i) d.Paragraph(QStringLiteral("γραμμή %1").arg(i)); }},
        {"own new page", QStringLiteral("Ημερομηνία|Ποσό"),
         [](print::Layout& d) { d.NewPage(); d.Paragraph(QStringLiteral("Τίτλος")); }},
        {"no header", QString(),
         [](print::Layout& d) { for (int i = 0; i < 70; ++i) d.Paragraph(QStringLiteral("γραμμή %1").arg(i)); }},
    };
    for (const auto& c : cases) {
        print::Layout doc;
        doc.StartDoc();
        doc.AddTable("30mm|>30mm", c.header, QStringLiteral("|"), 65235, 0);
        for (int i = 0; i < 5; ++i) doc.AddTable("30mm|>30mm", QString(), QStringLiteral("a%1|1").arg(i), 0, 0, true);
        c.between(doc);
        for (int i = 0; i < 3; ++i) doc.AddTable("30mm|>30mm", QString(), QStringLiteral("b%1|2").arg(i), 0, 0, true);
        doc.EndDoc();
        ASSERT_GE(doc.PageCount(), 2) << c.name;
        const print::Page& last = doc.Pages().back();
        const std::vector<Item> texts = ItemsOf(last, Item::Text);
        double below = doc.MarginTop();
        for (const Item& t : texts)
            if (t.text.startsWith(QStringLiteral("γραμμή")) || t.text == QStringLiteral("Τίτλος")) below = t.rect.bottom();
        QStringList shown;
        for (const Item& it : ItemsOf(last, Item::Cell)) {
            EXPECT_GE(it.rect.top(), below - 0.5) << c.name;
            if (it.text == QStringLiteral("Ημερομηνία")) {
                EXPECT_EQ(it.shade, 65235) << c.name;
            }
            if (it.col == 0) shown << it.text;
        }
        const QString expected = c.header.isEmpty() ? QStringLiteral("b0|b1|b2") : QStringLiteral("Ημερομηνία|b0|b1|b2");
        EXPECT_EQ(shown.join(u'|'), expected) << c.name;
    }
}

// A word wider than the lines (a contract's line of underscores to be
// filled in by hand) is broken where the line ends, not run past the margin
// and off the paper; words that fit still break between words.
TEST(PrintLayout, AWordWiderThanTheLineIsBrokenAtTheMargin)
{
    testsupport::App();
    print::Layout doc;
    doc.StartDoc();
    doc.SetFontName(QStringLiteral("courier new greek"));
    doc.SetFontSize(12);
    const QString blank = QString(75, QLatin1Char('_')) + QString(75, QLatin1Char('-'));
    doc.Paragraph(QStringLiteral("Όνομα: ") + blank + QStringLiteral(" τέλος"));
    doc.EndDoc();
    const print::Page& page = doc.Pages().front();
    QString shown;
    QStringList lines;
    for (const Item& it : ItemsOf(page, Item::Text)) {
        // The text as drawn, not only its place, ends inside the margin.
        const double drawn = QFontMetricsF(print::QtFont(it.font)).horizontalAdvance(it.text);
        EXPECT_LE(it.rect.left() + drawn, page.width - doc.MarginRight() + 0.5) << it.text.toStdString();
        shown += it.text;
        lines << it.text;
    }
    EXPECT_EQ(shown.count(QLatin1Char('_')) + shown.count(QLatin1Char('-')), 150);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.front(), QStringLiteral("Όνομα:"));
    EXPECT_TRUE(lines.back().endsWith(QStringLiteral(" τέλος"))) << lines.back().toStdString();
}

// A row appended in columns other than the table before (the next report's
// list after its own page and title) is a table of its own: the earlier
// table's captions are not set above it, nor does its wide text shrink the
// earlier rows. A row in the same columns goes on with the table.
TEST(PrintLayout, AppendedRowInOtherColumnsStartsATableOfItsOwn)
{
    testsupport::App();
    print::Layout doc;
    doc.StartDoc();
    doc.AddTable(">800|4500|2600|>1300", QStringLiteral("A/A|Περιγραφή|Μέτρηση|Σύνολο"), QStringLiteral("|||"), 65235, 0);
    doc.AddTable(">800|4500|2600|>1300", QString(), QStringLiteral("1|a|2*3|6,00"), 0, 0, true);
    doc.NewPage();
    doc.Paragraph(QStringLiteral("Τίτλος"));
    doc.AddTable(">800|3800|800|>700", QString(), QStringLiteral("1|Ρελέ|m|0,00"), 0, 0, true);
    doc.AddTable(">800|3800|800|>700", QString(), QStringLiteral("2|Πρίζα|m|12345678901234567890"), 0, 0, true);
    doc.EndDoc();
    ASSERT_EQ(doc.PageCount(), 2);
    const std::vector<Item> first = ItemsOf(doc.Pages()[0], Item::Cell);
    const std::vector<Item> second = ItemsOf(doc.Pages()[1], Item::Cell);
    ASSERT_EQ(first.size(), 12u);
    ASSERT_EQ(second.size(), 8u);
    for (const Item& it : second) EXPECT_NE(it.text, QStringLiteral("Περιγραφή"));
    EXPECT_EQ(second[0].text, QStringLiteral("1"));
    EXPECT_NE(second[0].table, first[0].table);
    EXPECT_EQ(second[4].table, second[0].table);                // same columns: the same table
    EXPECT_EQ(second[4].row, second[0].row + 1);
    EXPECT_EQ(first[8].font.size, first[0].font.size);          // the earlier rows keep their size
}

TEST(PrintLayout, ParagraphsWrapAndTextStaysOnItsLine)
{
    testsupport::App();
    print::Layout doc;
    doc.StartDoc();
    doc.SetFontName("arial greek");
    doc.SetFontSize(11);
    const double y0 = doc.CurrentY();
    doc.Text("Τίτλος ");
    const double x1 = doc.CurrentX();
    EXPECT_GT(x1, doc.MarginLeft());
    EXPECT_EQ(doc.CurrentY(), y0);
    doc.Paragraph("τέλος");
    EXPECT_GT(doc.CurrentY(), y0);
    const std::vector<Item> texts = ItemsOf(doc.Pages()[0], Item::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].rect.top(), y0);
    EXPECT_NEAR(texts[1].rect.left(), x1, 1);
    doc.Paragraph(QString(200, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("λέξη ")));
    double right = 0;
    int lines = 0;
    for (const Item& t : ItemsOf(doc.Pages()[0], Item::Text)) { right = std::max(right, t.rect.right()); ++lines; }
    EXPECT_GT(lines, 5);
    EXPECT_LE(right, doc.PageWidth() - doc.MarginRight() + 1);
    EXPECT_EQ(print::FontFamily("Arial greek"), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(print::FontFamily("courier new greek"), QStringLiteral("Liberation Mono"));
}

TEST(PrintLayout, PicturesAndTheirSize)
{
    testsupport::App();
    QTemporaryDir dir;
    QImage logo(200, 100, QImage::Format_RGB32);           // 200 x 100 px at 96 dpi: 3000 x 1500 twips
    logo.fill(Qt::red);
    logo.setDotsPerMeterX(3780);
    logo.setDotsPerMeterY(3780);
    ASSERT_TRUE(logo.save(dir.filePath("logo.bmp")));
    QFile bad(dir.filePath("bad.bmp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();

    print::Layout doc;
    doc.SetPicture(print::LoadPicture(dir.filePath("logo.bmp")));
    EXPECT_NEAR(doc.PictureWidth(), 3000, 2);
    EXPECT_NEAR(doc.PictureHeight(), 1500, 2);
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.SetPicture(print::LoadPicture(dir.filePath("bad.bmp"))); }), 481);
    EXPECT_EQ(testsupport::ErrorOf([&] { print::LoadPicture(dir.filePath("none.bmp")); }), 53);
    EXPECT_NEAR(doc.PictureWidth(), 3000, 2);               // the old picture stays
}

// Rich text (a subcategory's memo) keeps its underlined words underlined,
// printed and in the copy, and its plain words plain whatever the font in
// force is.
TEST(PrintLayout, RichTextKeepsItsUnderline)
{
    testsupport::App();
    for (const bool underlined : {false, true}) {
        print::Layout doc;
        doc.StartDoc();
        doc.SetFontUnderline(underlined);
        doc.RichText("{\\rtf1\\ansi\\ansicpg1253 {\\ul \\'f5\\'f0\\'ef} \\'e1\\'f0\\'eb\\'fc\\par}");
        doc.EndDoc();
        const std::vector<Item> texts = ItemsOf(doc.Pages()[0], Item::Text);
        ASSERT_EQ(texts.size(), 2u) << underlined;
        EXPECT_EQ(texts[0].text, QStringLiteral("υπο")) << underlined;
        EXPECT_TRUE(texts[0].font.underline) << underlined;
        EXPECT_FALSE(texts[1].font.underline) << underlined;
        const rtf::Paragraph& p = std::get<rtf::Paragraph>(doc.AsRtf().blocks.at(0));
        ASSERT_EQ(p.runs.size(), 2u) << underlined;
        EXPECT_TRUE(p.runs[0].format.underline) << underlined;
        EXPECT_FALSE(p.runs[1].format.underline) << underlined;
    }
}

TEST(PrintLayout, RtfExportReadsBackInOrder)
{
    testsupport::App();
    QTemporaryDir dir;
    const QString path = dir.filePath("offer.rtf");
    print::Layout doc;
    doc.SetExportFile(path);
    doc.SetExportFormat(4);
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.SetExportFormat(3); }), 380);
    doc.StartDoc();
    doc.Paragraph("Προσφορά εργασιών");
    doc.AddTable("20mm|40mm", "ΑΑ|Περιγραφή", "1|Γραμμή; πρώτη");
    doc.AddTable("20mm|40mm", "ΑΑ|Περιγραφή", "2|δεύτερη", 0, 0, true);
    doc.NewPage();
    doc.RichText("{\\rtf1\\ansi\\ansicpg1253 {\\b Έντονο} κείμενο\\par δεύτερη\\par}");
    doc.EndDoc();
    ASSERT_EQ(doc.PageCount(), 2);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const rtf::Document back = rtf::ReadRtf(f.readAll());
    QStringList seen;
    for (const rtf::Block& b : back.blocks) {
        if (const auto* p = std::get_if<rtf::Paragraph>(&b)) seen << p->Text().remove(QChar('\f'));
        else for (const rtf::Row& r : std::get<rtf::Table>(b).rows)
            for (const rtf::Cell& c : r.cells) seen << c.paragraphs.front().Text();
    }
    EXPECT_EQ(seen, (QStringList{"Προσφορά εργασιών", "ΑΑ", "Περιγραφή", "1", "Γραμμή; πρώτη", "2", "δεύτερη",
                                 "Έντονο κείμενο", "δεύτερη"}));

    print::Layout failing;
    failing.SetExportFile(dir.filePath("no/such/folder/x.rtf"));
    failing.SetExportFormat(4);
    failing.StartDoc();
    failing.Paragraph("x");
    EXPECT_EQ(testsupport::ErrorOf([&] { failing.EndDoc(); }), 75);
    EXPECT_EQ(failing.PageCount(), 1);                     // the document itself is complete
}

TEST(PrintOutput, ThePdfPrinterWritesItsFile)
{
    testsupport::App();
    forms::Script::Begin();
    QTemporaryDir dir;
    print::PdfPrinterSettings s;
    s.Init();
    s.SetPrinterName(print::PdfPrinterName);
    s.SetValue("showsettings", "always");
    // The names proposed are those of a folder of the test's own: one on
    // the desktop would change with what earlier prints left there.
    s.SetValue("output", QDir::toNativeSeparators(dir.path()).replace('/', '\\') + "\\<title>.pdf<basedocname>");
    s.WriteSettings(true);
    EXPECT_TRUE(print::Printers().contains(print::PdfPrinterName));

    print::Layout doc;
    doc.SetFooter("Σελίδα %d");
    doc.StartDoc();
    doc.Paragraph("Tavlora print test");
    doc.EndDoc();
    const QString out = dir.filePath("out.pdf");
    forms::Script::Type(out);
    EXPECT_TRUE(print::PrintPages(doc.Pages(), print::PdfPrinterName, "Προσφορά: 1", 1, 1));
    ASSERT_FALSE(forms::Script::Log().empty());
    EXPECT_TRUE(forms::Script::Log().back().text.endsWith("/Προσφορά_ 1.pdf"));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    f.close();
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        QProcess p;
        p.start("pdftotext", {out, "-"});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains("Tavlora print test")) << text.toStdString();
        EXPECT_TRUE(text.contains("Σελίδα 1")) << text.toStdString();
    }
    // A title padded with blanks names no file that begins with them.
    forms::Script::Type(dir.filePath("out2.pdf"));
    EXPECT_TRUE(print::PrintPages(doc.Pages(), print::PdfPrinterName, "  στον  Tavlora ", 1, 1));
    EXPECT_TRUE(forms::Script::Log().back().text.endsWith("/στον  Tavlora.pdf")) << forms::Script::Log().back().text.toStdString();
    // Cancelled settings: nothing written, not an error.
    forms::Script::Type(QString());
    EXPECT_FALSE(print::PrintPages(doc.Pages(), print::PdfPrinterName, "x", 1, 1));
    EXPECT_EQ(testsupport::ErrorOf([&] { print::PrintPages(doc.Pages(), "no such printer", "x", 1, 1); }), 482);
    forms::Script::End();
}

namespace {

// A home folder of its own for the PDF printer's "<desktop>", with or
// without a desktop folder; the environment goes back afterwards.
class PrintHome {
public:
    explicit PrintHome(bool desktop)
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) saved_.emplace_back(name, qgetenv(name));
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(".config").toUtf8());
        if (desktop) QDir(dir_.path()).mkdir("Desktop");
        print::PdfPrinterSettings s;
        s.Init();
        s.SetPrinterName(print::PdfPrinterName);
        s.WriteSettings(true);
    }
    ~PrintHome()
    {
        for (const auto& [name, value] : saved_)
            if (value.isNull()) qunsetenv(name);
            else qputenv(name, value);
    }
    QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
private:
    QTemporaryDir dir_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

std::vector<print::Page> OneLinePrint(const QString& text)
{
    print::Layout doc;
    doc.StartDoc();
    doc.Paragraph(text);
    doc.EndDoc();
    return doc.Pages();
}

QByteArray PrintedBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PrintOutput, ThePdfPrinterNeverReplacesAnEarlierPrint)
{
    testsupport::App();
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop" : "no desktop");
        const PrintHome home(desktop);
        const QString folder = home.Path(desktop ? "Desktop/" : "");
        ASSERT_TRUE(print::PrintPages(OneLinePrint("first"), print::PdfPrinterName, "Letter", 1, 1));
        const QByteArray first = PrintedBytes(folder + "Letter.pdf");
        ASSERT_TRUE(first.startsWith("%PDF-"));
        EXPECT_EQ(print::PdfWrittenPath(), folder + "Letter.pdf");
        ASSERT_TRUE(print::PrintPages(OneLinePrint("second"), print::PdfPrinterName, "Letter", 1, 1));
        ASSERT_TRUE(print::PrintPages(OneLinePrint("third"), print::PdfPrinterName, "Letter", 1, 1));
        EXPECT_EQ(PrintedBytes(folder + "Letter.pdf"), first);
        EXPECT_TRUE(PrintedBytes(folder + "Letter (2).pdf").startsWith("%PDF-"));
        EXPECT_TRUE(PrintedBytes(folder + "Letter (3).pdf").startsWith("%PDF-"));
        EXPECT_EQ(print::PdfWrittenPath(), folder + "Letter (3).pdf");
    }
}

TEST(PrintOutput, PrintsWithoutATitleAreNamedAfterTheirWindowsAndTold)
{
    testsupport::App();
    const PrintHome home(false);
    const QStringList printers{print::PdfPrinterName};
    print::SetPrintersForTests(&printers);
    forms::Script::Begin();
    for (const QString caption : {"Αίτηση ΔΕΗ", "Υπεύθυνη δήλωση"}) {
        QWidget window;
        window.setWindowTitle(caption);
        auto* tg = new print::LayoutControl(&window);
        tg->StartDoc();
        tg->Paragraph(caption);
        tg->EndDoc();
        tg->SetDevice(print::PdfPrinterName);
        forms::Script::ClearLog();
        tg->PrintDoc(11);
        const QString path = home.Path(caption + ".pdf");
        EXPECT_TRUE(PrintedBytes(path).startsWith("%PDF-")) << path.toStdString();
        ASSERT_EQ(forms::Script::Log().size(), 1u);
        EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Message);
        EXPECT_TRUE(forms::Script::Log()[0].text.contains(path)) << forms::Script::Log()[0].text.toStdString();
    }
    forms::Script::End();
    print::SetPrintersForTests(nullptr);
}

// The preview's page keys: the page taken to shows from its top, whatever
// part of the page before was in view.
TEST(PrintPreview, PageKeysShowTheOtherPageFromItsTop)
{
    testsupport::App();
    QWidget window;
    window.resize(400, 300);
    auto* tg = new print::LayoutControl(&window);
    tg->resize(400, 300);
    tg->StartDoc();
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) tg->NewPage();
        tg->Paragraph(QStringLiteral("Σελίδα κειμένου %1").arg(page));
    }
    tg->EndDoc();
    window.show();
    QScrollBar* bar = tg->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Past the last page the page on view, and the part of it in view, stay.
    const struct { Qt::Key key; int page; bool top; } steps[] = {
        {Qt::Key_PageDown, 2, true}, {Qt::Key_PageDown, 3, true}, {Qt::Key_PageDown, 3, false},
        {Qt::Key_PageUp, 2, true}, {Qt::Key_PageUp, 1, true}};
    for (const auto& s : steps) {
        bar->setValue(bar->maximum());                       // read down to the page's foot
        QTest::keyClick(tg, s.key);
        EXPECT_EQ(tg->PreviewPage(), s.page);
        EXPECT_EQ(bar->value(), s.top ? 0 : bar->maximum()) << s.page;
    }
}

// A picture much finer than the screen (a floor plan's snapshot) is shown
// in the preview with every thin line it holds, those along its edges too,
// not only with the lines a plain resample happens to keep.
TEST(PrintPreview, ThinLinesOfAFinePictureShowOnThePreviewsPage)
{
    testsupport::App();
    QImage plan(3000, 2200, QImage::Format_RGB32);
    plan.fill(Qt::white);
    // Walls ten pixels wide, about a third of a screen pixel here.
    const int across[] = {0, 1234, 2990};
    const int down[] = {0, 1111, 2190};
    QPainter walls(&plan);
    for (int x : across) walls.fillRect(x, 0, 10, plan.height(), Qt::black);
    for (int y : down) walls.fillRect(0, y, plan.width(), 10, Qt::black);
    walls.end();
    QWidget window;
    window.resize(900, 1200);
    auto* tg = new print::LayoutControl(&window);
    tg->resize(900, 1200);
    tg->StartDoc();
    const double left = 400, top = 200, width = 1654, height = 1213;     // twips: about 29 x 21 mm
    tg->DrawPicture(plan, left, top, width, height);
    tg->EndDoc();
    window.show();
    QWidget* view = tg->widget();
    ASSERT_NE(view, nullptr);
    const QImage shown = view->grab().toImage();
    const double dots = double(view->logicalDpiX()) / 1440.0;
    const QRect page(int(left * dots), int(top * dots), int(std::ceil(width * dots)), int(std::ceil(height * dots)));
    // The darkest pixel of a column or row of the picture's place on the page.
    const auto column = [&](int x) {
        int darkest = 255;
        for (int y = page.top() + 3; y < page.bottom() - 3; ++y) darkest = std::min(darkest, qGray(shown.pixel(x, y)));
        return darkest;
    };
    const auto row = [&](int y) {
        int darkest = 255;
        for (int x = page.left() + 3; x < page.right() - 3; ++x) darkest = std::min(darkest, qGray(shown.pixel(x, y)));
        return darkest;
    };
    for (int x : across) {
        const int at = page.left() + int(x * double(page.width()) / plan.width());
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx) darkest = std::min(darkest, column(at + dx));
        EXPECT_LT(darkest, 230) << "the line down at " << x;
    }
    for (int y : down) {
        const int at = page.top() + int(y * double(page.height()) / plan.height());
        int darkest = 255;
        for (int dy = -1; dy <= 1; ++dy) darkest = std::min(darkest, row(at + dy));
        EXPECT_LT(darkest, 230) << "the line across at " << y;
    }
}

TEST(PrintLayout, GridAsShownWithItsHeaderOnEveryPage)
{
    testsupport::App();
    forms::FlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(1);
    grid.SetFormatString("Κωδ|Περιγραφή|>Ποσό");
    grid.SetColHidden(0, true);
    grid.SetColWidth(1, 3000);
    grid.SetColWidth(2, 1200);
    grid.SetColAlignment(2, forms::flexAlignRightCenter);
    for (int i = 0; i < 120; ++i) grid.AddItem(QStringLiteral("%1\tΥλικό %1\t%2").arg(i).arg(i * 2));
    grid.SetCellBackColor(1, 1, 255);
    grid.SetCellFontBold(2, 2, true);

    print::Layout doc;
    doc.SetOrientation(1);
    doc.StartDoc();
    doc.RenderGrid(grid);
    doc.EndDoc();
    ASSERT_GE(doc.PageCount(), 2);
    for (const print::Page& page : doc.Pages()) {
        const std::vector<Item> cells = ItemsOf(page, Item::Cell);
        ASSERT_GE(cells.size(), 2u);
        EXPECT_EQ(cells[0].text, QStringLiteral("Περιγραφή"));     // the hidden column is left out
        EXPECT_EQ(cells[1].text, QStringLiteral("Ποσό"));
        EXPECT_EQ(cells[0].rect.width(), 3000);
    }
    const std::vector<Item> first = ItemsOf(doc.Pages()[0], Item::Cell);
    EXPECT_EQ(first[2].text, QStringLiteral("Υλικό 0"));
    EXPECT_EQ(first[2].shade, 255);
    EXPECT_EQ(first[3].align, print::Align::Right);
    EXPECT_TRUE(first[5].font.bold);
}

// The official forms' paragraphs: the first line where CurrentX put it, the
// text's own line breaks starting lines, every further line at the margin.
TEST(PrintLayout, ParagraphFromCurrentXBreaksAndWrapsToTheLeftMargin)
{
    testsupport::App();
    print::Layout doc;
    doc.SetMarginLeft("1.5cm");
    doc.StartDoc();
    doc.SetFontName("courier new");
    doc.SetFontSize(12);
    doc.SetCurrentX("1.5cm");
    doc.SetCurrentY("16.4cm");
    doc.Paragraph(QStringLiteral("πρώτη\r\nδεύτερη\rτρίτη\n") + QString(60, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("λέξη ")));
    std::vector<Item> texts = ItemsOf(doc.Pages()[0], Item::Text);
    ASSERT_GT(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, QStringLiteral("πρώτη"));
    EXPECT_EQ(texts[1].text, QStringLiteral("δεύτερη"));
    EXPECT_EQ(texts[2].text, QStringLiteral("τρίτη"));
    EXPECT_NEAR(texts[0].rect.top(), 9297.6, 0.1);
    for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_GT(texts[i].rect.top(), texts[i - 1].rect.top()) << i;
        EXPECT_NEAR(texts[i].rect.left(), doc.MarginLeft(), 0.5) << i;
        EXPECT_LE(texts[i].rect.right(), doc.PageWidth() - doc.MarginRight() + 1) << i;
    }

    // Set further in, only the first line starts there.
    const size_t before = texts.size();
    doc.SetCurrentX("8cm");
    doc.Paragraph(QString(30, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("λέξη ")));
    texts = ItemsOf(doc.Pages()[0], Item::Text);
    ASSERT_GT(texts.size(), before + 1);
    EXPECT_NEAR(texts[before].rect.left(), 4535.4, 0.5);
    EXPECT_NEAR(texts.back().rect.left(), doc.MarginLeft(), 0.5);
    // A paragraph without CurrentX starts at the margin again.
    doc.Paragraph("τέλος");
    EXPECT_NEAR(ItemsOf(doc.Pages()[0], Item::Text).back().rect.left(), doc.MarginLeft(), 0.5);
}

namespace {

// A green picture of that many pixels at 96 dots an inch (3780 a metre).
QImage GreenSheet96(int width, int height)
{
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Qt::green);
    sheet.setDotsPerMeterX(3780);
    sheet.setDotsPerMeterY(3780);
    return sheet;
}

// The pictures of the document's first page are of these sizes in twips.
void ExpectPictureSizes(const print::Layout& doc, const std::vector<QSizeF>& sizes)
{
    const std::vector<Item> pictures = ItemsOf(doc.Pages()[0], Item::Picture);
    ASSERT_EQ(pictures.size(), sizes.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_NEAR(pictures[i].rect.width(), sizes[i].width(), 0.1) << i;
        EXPECT_NEAR(pictures[i].rect.height(), sizes[i].height(), 0.1) << i;
    }
}

} // namespace

// A picture given no size (a new job's sheets ask for 0 mm) is drawn at its
// own size, and given one side only keeps its proportions.
TEST(PrintLayout, APictureOfSizeZeroTakesItsOwn)
{
    testsupport::App();
    const QImage sheet = GreenSheet96(300, 150);
    const double own = 300 * 1440 / (3780 * 0.0254);       // twips across at its resolution
    struct Case {
        print::Length w, h;
        QSizeF twips;
    };
    const Case cases[] = {{"0mm", "0mm", {own, own / 2}}, {0, 0, {own, own / 2}}, {1000, 0, {1000, 500}},
                          {0, "1000twip", {2000, 1000}},      {600, 700, {600, 700}}};
    print::Layout doc;
    doc.StartDoc();
    std::vector<QSizeF> sizes;
    for (const Case& c : cases) {
        doc.DrawPicture(sheet, 0, 0, c.w, c.h);
        sizes.push_back(c.twips);
    }
    doc.EndDoc();
    ExpectPictureSizes(doc, sizes);
}

// A picture of size 0 larger than the room from its place to the margins
// (a large drawing's snapshot) is drawn as large as fits there, in its own
// proportions; with the page edge on, as large as fits on the paper. One
// that fits keeps its own size.
TEST(PrintLayout, APictureOfSizeZeroStaysOnThePage)
{
    testsupport::App();
    const QImage sheet = GreenSheet96(2000, 1000);      // 30,000 by 15,000 twips
    const double ownW = 2000 * 1440 / (3780 * 0.0254), ownH = ownW / 2;
    print::Layout doc;
    doc.StartDoc();
    const double pageW = doc.PageWidth(), pageH = doc.PageHeight(), margin = doc.MarginRight();
    const struct {
        bool edge;
        double x, y;
        QSizeF twips;
    } cases[] = {
        {false, 400, 200, {pageW - margin - 400, (pageW - margin - 400) / 2}},
        {true, 400, 200, {pageW - 400, (pageW - 400) / 2}},
        {false, 400, pageH - margin - 1000, {2000, 1000}},      // the room below is the smaller
        {false, -ownW, 0, {ownW, ownH}},                         // room enough on the right: its own size
    };
    std::vector<QSizeF> sizes;
    for (const auto& c : cases) {
        doc.SetPageEdge(c.edge);
        doc.DrawPicture(sheet, c.x, c.y, 0, 0);
        sizes.push_back(c.twips);
    }
    doc.EndDoc();
    ExpectPictureSizes(doc, sizes);
}

TEST(PrintLayout, PictureModeLinesUnderlineAndPhysicalPage)
{
    testsupport::App();
    QImage sheet(30, 40, QImage::Format_RGB32);
    sheet.fill(Qt::green);
    print::Layout doc;
    doc.StartDoc();
    doc.SetPhysicalPage(true);
    EXPECT_TRUE(doc.PageEdge());
    doc.DrawPicture(sheet, "-0.3cm", "-0.5cm", 11904, 16836, 10, false);
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.DrawPicture(sheet, 0, 0, 10, 10, 3, false); }), 380);
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.DrawPicture(sheet, 0, 0, 10, 10, 10, true); }), 380);
    doc.SetPhysicalPage(false);
    doc.SetPenWidth(20);
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.SetPenWidth(-1); }), 380);
    doc.DrawLine("1cm", "2cm", "5cm", "2cm");
    doc.SetFontUnderline(true);
    doc.Text("υπογραμμισμένο");
    doc.EndDoc();

    const print::Page& page = doc.Pages()[0];
    const std::vector<Item> pictures = ItemsOf(page, Item::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rect, QRectF(-1440 * 0.3 / 2.54, -1440 * 0.5 / 2.54, 11904, 16836));
    EXPECT_TRUE(pictures[0].physical);
    const std::vector<Item> lines = ItemsOf(page, Item::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].line.x1(), 566.9, 0.1);
    EXPECT_NEAR(lines[0].line.y2(), 1133.9, 0.1);
    EXPECT_NEAR(lines[0].line.x2(), 2834.6, 0.1);
    EXPECT_EQ(lines[0].penWidth, 20);
    EXPECT_FALSE(lines[0].physical);
    EXPECT_TRUE(ItemsOf(page, Item::Text)[0].font.underline);
    EXPECT_TRUE(print::QtFont(ItemsOf(page, Item::Text)[0].font).underline());

    // The page draws: the picture stretched over the whole sheet, the line black.
    QImage out(int(page.width / 20), int(page.height / 20), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    print::ScaleToTwips(p, 72, 72);
    print::PaintPage(p, page);
    p.end();
    EXPECT_EQ(out.pixel(2, 2), qRgb(0, 255, 0));
    EXPECT_EQ(out.pixel(out.width() - 30, out.height() - 30), qRgb(0, 255, 0));
    bool black = false;
    for (int y = 54; y < 60; ++y) black = black || out.pixel(85, y) == qRgb(0, 0, 0);
    EXPECT_TRUE(black);
}

TEST(PrintLayout, PicturesLoadByContentAndAFailedLoadEmptiesThePictureBox)
{
    testsupport::App();
    QTemporaryDir dir;
    QImage bmp(20, 10, QImage::Format_RGB32);
    bmp.fill(Qt::blue);
    ASSERT_TRUE(bmp.save(dir.filePath("form.jpg"), "BMP"));              // a bitmap under a JPEG name
    EXPECT_EQ(print::LoadPicture(dir.filePath("form.jpg")).pixel(5, 5), qRgb(0, 0, 255));

    forms::PictureBox box;
    print::LoadPicture(box, dir.filePath("form.jpg"));
    EXPECT_EQ(box.Picture().size(), QSize(20, 10));
    EXPECT_EQ(testsupport::ErrorOf([&] { print::LoadPicture(box, dir.filePath("none.jpg")); }), 53);
    EXPECT_TRUE(box.Picture().isNull());                                 // never the picture before
}

TEST(PrintLayout, FinishedPagesAreDrawnOverAndNewPageAfterTheEndAddsNone)
{
    testsupport::App();
    print::Layout doc;
    doc.StartDoc();
    doc.DrawLine(0, 0, 100, 0);
    doc.NewPage();
    doc.DrawLine(0, 0, 200, 0);
    doc.EndDoc();
    doc.SetCurrentY(1234);
    doc.NewPage();
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.CurrentY(), 1234);
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.StartOverlay(3); }), 380);
    doc.StartOverlay(1);
    EXPECT_TRUE(doc.InOverlay());
    doc.NewPage();
    doc.DrawLine(0, 0, 300, 0);
    doc.EndOverlay();
    EXPECT_FALSE(doc.InOverlay());
    ASSERT_EQ(doc.PageCount(), 2);
    ASSERT_EQ(doc.Pages()[0].items.size(), 2u);
    EXPECT_EQ(doc.Pages()[0].items[1].line, QLineF(0, 0, 300, 0));
    EXPECT_EQ(doc.Pages()[1].items.size(), 1u);
    // Output outside an overlay still needs a running document.
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.DrawLine(0, 0, 1, 1); }), 5);
}

namespace {

const Item* CellAt(const print::Page& page, int row, int col)
{
    for (const Item& it : page.items)
        if (it.kind == Item::Cell && it.row == row && it.col == col) return &it;
    return nullptr;
}

} // namespace

TEST(PrintLayout, DefinedTableMergesAlignsTurnsAndKeepsEachRowsFont)
{
    testsupport::App();
    print::Layout doc;
    doc.SetMarginLeft(1000);
    doc.StartDoc();
    doc.SetCurrentY(2000);
    doc.StartTable();
    doc.SetFontSize(10);
    doc.AddTable("300|1000|1000", "", "|head|1 234");
    for (int n = 1; n <= 3; ++n) doc.AddTable("300|1000|1000", "", QStringLiteral("|%1|").arg(n));
    EXPECT_TRUE(ItemsOf(doc.Pages()[0], Item::Cell).empty());   // nothing before EndTable
    doc.SetFontName("courier new greek");
    doc.SetFontSize(8);
    doc.AddTable("300|1000|1000", "", "(4)|a note across two columns");
    doc.SetTableCell(print::Layout::tcFontName, 1, 1, 4, 3, "arial");
    doc.SetTableCell(print::Layout::tcRowSpan, 1, 1, 4);
    doc.SetTableCell(print::Layout::tcColSpan, 5, 2, 2);
    doc.SetTableCell(print::Layout::tcVertical, 1, 1, true);
    doc.SetTableCell(print::Layout::tcText, 1, 1, "TITLE");
    doc.SetTableCell(print::Layout::tcAlign, 2, 2, 4, 3, 5);
    doc.SetTableCell(print::Layout::tcAlign, 1, 2, 3);
    doc.SetTableCell(print::Layout::tcRowHeight, 2, 1, 4, 3, ".5cm");
    EXPECT_EQ(doc.TableCell(print::Layout::tcRowSpan, 1, 1).toDouble(), 4);
    EXPECT_EQ(doc.TableCell(print::Layout::tcAlign, 3, 3).toDouble(), 5);
    EXPECT_EQ(doc.TableCell(print::Layout::tcFontName, 5, 2).toText(), QStringLiteral("courier new greek"));
    // Refused: a cell outside the rows, an unknown alignment; neither changes a cell.
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.SetTableCell(print::Layout::tcText, 6, 1, "x"); }), 381);
    EXPECT_EQ(testsupport::ErrorOf([&] { doc.SetTableCell(print::Layout::tcAlign, 2, 2, 3, 3, 4); }), 380);
    EXPECT_EQ(doc.TableCell(print::Layout::tcAlign, 2, 2).toDouble(), 5);
    doc.EndTable();
    EXPECT_FALSE(doc.DefiningTable());

    const print::Page& page = doc.Pages()[0];
    const Item* title = CellAt(page, 0, 0);
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->vertical);
    EXPECT_TRUE(title->middle);
    EXPECT_EQ(title->text, QStringLiteral("TITLE"));
    EXPECT_DOUBLE_EQ(title->rect.left(), 1000);
    EXPECT_DOUBLE_EQ(title->rect.top(), 2000);
    for (int r = 1; r <= 3; ++r) EXPECT_FALSE(CellAt(page, r, 0)) << r;   // under the merged title
    const double half = 1440 / 2.54 / 2;
    for (int r = 1; r <= 3; ++r) EXPECT_NEAR(CellAt(page, r, 1)->rect.height(), half, 0.01) << r;
    EXPECT_NEAR(title->rect.bottom(), CellAt(page, 3, 1)->rect.bottom(), 0.01);
    EXPECT_EQ(CellAt(page, 1, 2)->align, print::Align::Center);
    EXPECT_EQ(CellAt(page, 0, 1)->align, print::Align::Left);
    EXPECT_EQ(CellAt(page, 0, 2)->text, QStringLiteral("1 234"));
    // Rows 1 to 4 in Arial at the size they were added with; the note keeps its font.
    EXPECT_EQ(CellAt(page, 1, 1)->font.name, QStringLiteral("arial"));
    EXPECT_EQ(CellAt(page, 1, 1)->font.size, 10);
    const Item* note = CellAt(page, 4, 1);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->font.name, QStringLiteral("courier new greek"));
    EXPECT_EQ(note->font.size, 8);
    EXPECT_DOUBLE_EQ(note->rect.width(), 2000);           // two columns
    EXPECT_FALSE(CellAt(page, 4, 2));
    // The title's upright text fits the narrow cell: set smaller, whole.
    const QFontMetricsF fm(print::QtFont(title->font));
    EXPECT_LE(fm.lineSpacing(), title->rect.width() - 2 * title->padding.x());
    EXPECT_LE(fm.horizontalAdvance(title->text), title->rect.height());
    EXPECT_DOUBLE_EQ(doc.CurrentY(), note->rect.bottom());

    // Painted: the upright title leaves ink inside its cell only.
    QImage image(12000 / 10, 8000 / 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    print::ScaleToTwips(p, 144, 144);
    print::PaintPage(p, page);
    p.end();
    // Ink inside the frame runs up the cell: taller than it is wide.
    const QRect inside = QRectF(title->rect.topLeft() / 10, title->rect.bottomRight() / 10).toRect().adjusted(3, 3, -3, -3);
    int top = inside.bottom(), bottom = inside.top(), left = inside.right(), right = inside.left();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(top, bottom);
    EXPECT_GT(bottom - top, 3 * (right - left));
}

TEST(PrintLayout, DefinedTableScaledToThePaperAndMovedWholeToTheNextPage)
{
    testsupport::App();
    print::Layout doc;
    doc.StartDoc();
    doc.SetCurrentY(doc.PageHeight() - doc.MarginBottom() - 400);
    doc.StartTable();
    for (int n = 1; n <= 3; ++n) doc.AddTable("6000|6000", "", QStringLiteral("%1|12345678").arg(n));
    doc.SetTableCell(print::Layout::tcRowSpan, 1, 1, 3);
    doc.EndTable();
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_TRUE(ItemsOf(doc.Pages()[0], Item::Cell).empty());
    const auto cells = ItemsOf(doc.Pages()[1], Item::Cell);
    ASSERT_EQ(cells.size(), 4u);
    const double printable = doc.PageWidth() - doc.MarginLeft() - doc.MarginRight();
    EXPECT_LE(cells[0].rect.width() + cells[1].rect.width(), printable);
    EXPECT_DOUBLE_EQ(cells[0].rect.top(), doc.MarginTop());
    // A text that needs more room than the row's height set gets it.
    print::Layout tall;
    tall.StartDoc();
    tall.StartTable();
    tall.AddTable("800", "", "one two three four five six");
    tall.SetTableCell(print::Layout::tcRowHeight, 1, 1, 100);
    tall.EndTable();
    const auto one = ItemsOf(tall.Pages()[0], Item::Cell);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_GT(one[0].rect.height(), 400);
}

namespace {

// The one-line paragraphs a page of the default layout holds.
int LinesOnAPage()
{
    print::Layout probe;
    probe.StartDoc();
    int n = 0;
    while (probe.PageCount() == 1) {
        probe.Paragraph(QStringLiteral("γραμμή"));
        ++n;
    }
    return n - 1;
}

} // namespace

// Blank lines that run past the foot begin the next page; a new page asked
// for right after them starts no further one, so a text that fills its last
// page leaves no blank sheet behind it. A new page asked for on a page that
// holds something, or twice in a row, still gives its page.
TEST(PrintLayout, ANewPageAfterBlankLinesPastTheFootAddsNoBlankPage)
{
    testsupport::App();
    const int full = LinesOnAPage();
    ASSERT_GT(full, 10);
    const struct {
        const char* name;
        int lines;       // text lines before the blank lines
        int blanks;      // blank lines before the new page
        bool twice;      // a second new page right after the first
        int pages;       // pages of the document, the title's page last
    } cases[] = {
        {"fills the page", full, 1, false, 2},
        {"fills all but a line", full - 1, 2, false, 2},
        {"blank lines fit", full - 3, 2, false, 2},
        {"text runs on", full + 1, 1, false, 3},
        {"two new pages", full, 1, true, 3},
    };
    for (const auto& c : cases) {
        print::Layout doc;
        doc.StartDoc();
        for (int i = 0; i < c.lines; ++i) doc.Paragraph(QStringLiteral("γραμμή %1").arg(i + 1));
        for (int i = 0; i < c.blanks; ++i) doc.Paragraph(QString());
        doc.NewPage();
        if (c.twice) doc.NewPage();
        doc.Paragraph(QStringLiteral("Τίτλος"));
        doc.EndDoc();
        ASSERT_EQ(doc.PageCount(), c.pages) << c.name;
        const print::Page& last = doc.Pages().back();
        const std::vector<Item> texts = ItemsOf(last, Item::Text);
        ASSERT_FALSE(texts.empty()) << c.name;
        EXPECT_EQ(texts.front().text, QStringLiteral("Τίτλος")) << c.name;
        EXPECT_EQ(texts.front().rect.top(), doc.MarginTop()) << c.name;   // at the page's top
        if (!c.twice) {
            for (int p = 0; p + 1 < doc.PageCount(); ++p) {
                EXPECT_FALSE(ItemsOf(doc.Pages()[size_t(p)], Item::Text).empty()) << c.name << " page " << p + 1;
            }
        }
        // The rich-text copy keeps the asked-for break before the title.
        int breaks = 0;
        for (const rtf::Block& block : doc.AsRtf().blocks)
            if (const auto* p = std::get_if<rtf::Paragraph>(&block))
                for (const rtf::Run& r : p->runs) breaks += r.kind == rtf::Run::PageBreak;
        if (!c.twice) {
            EXPECT_EQ(breaks, 1) << c.name;
        }
    }
}

// A document that ends with blank lines run past the foot of its last page
// (a text ending with its own line breaks) ends there: the page they began
// holds nothing and is no sheet of it. A new page asked for at the end is one.
TEST(PrintLayout, BlankLinesPastTheFootAtTheEndAddNoBlankSheet)
{
    testsupport::App();
    const int full = LinesOnAPage();
    ASSERT_GT(full, 10);
    const struct {
        const char* name;
        int lines;       // text lines
        int blanks;      // blank lines after them
        bool newPage;    // a new page asked for at the end
        int pages;
    } cases[] = {
        {"fills the page", full, 1, false, 1},
        {"fills the page, blank lines on", full, 3, false, 1},
        {"fills all but a line", full - 1, 2, false, 1},
        {"text runs on", full + 1, 1, false, 2},
        {"a new page asked for", full - 3, 0, true, 2},
    };
    for (const auto& c : cases) {
        print::Layout doc;
        doc.StartDoc();
        for (int i = 0; i < c.lines; ++i) doc.Paragraph(QStringLiteral("γραμμή %1").arg(i + 1));
        for (int i = 0; i < c.blanks; ++i) doc.Paragraph(QString());
        if (c.newPage) doc.NewPage();
        doc.EndDoc();
        EXPECT_EQ(doc.PageCount(), c.pages) << c.name;
        EXPECT_FALSE(ItemsOf(doc.Pages().front(), Item::Text).empty()) << c.name;
    }
}
