// The works table of a subcategory, its cost lines, the memo paragraph and
// the list of works left without a quantity, as text and as laid out.
#include "quotation/documents/DocumentTexts.h"
#include "tests/quotation/documents/DocumentsFixture.h"
#include "quotation/db/TavloraState.h"

namespace {

using namespace DocumentTexts;
using testsupport::Outline;

// Memo columns hold RTF source, so a test's plain text is wrapped in RTF first. The source is
// turned into a string byte by byte, one character for each byte.
QString RtfMemo(const QString& text)
{
    return QString::fromLatin1(rtf::WriteRtf(rtf::FromPlainText(text, rtf::CharFormat())));
}

// Drives the window's print methods one at a time: Ready prepares a started document, the test
// calls a method, and Outline or AsRtf shows what was laid out.
class WorksTableTest : public testsupport::DocumentsTest {
protected:
    // Two subcategories of one category, with two works and one work.
    void TwoTables()
    {
        Category(1, QStringLiteral("Φωτισμός"));
        Subcategory(11, 1, QStringLiteral("Φωτιστικά"));
        Subcategory(12, 1, QStringLiteral("Διακόπτες"));
        // The sums the tests expect come from these works: 900 + 30 = 930 in subcategory 11 and 70
        // in subcategory 12, with a discount of 100 on the first work alone. Fields not given take
        // the defaults seen in the expected rows, such as unit m, quantity 1 and price 10.
        AddWork({.aa = 1, .category = 1, .subcategory = 11, .description = QStringLiteral("Σποτ"),
                 .unit = QStringLiteral("Τεμ."), .quantity = 1234, .price = 2, .percent = 10, .discount = 100,
                 .total = 900});
        AddWork({.aa = 2, .category = 1, .subcategory = 11, .description = QStringLiteral("Ταινία"),
                 .quantity = 3, .total = 30});
        AddWork({.aa = 3, .category = 1, .subcategory = 12, .description = QStringLiteral("Διακόπτης"),
                 .total = 70});
    }
    // The window without a document of its own, with one started, and the
    // budget's table format as that document sets it.
    Ektypvsh& Ready(int mode)
    {
        // 7 is none of the modes 0 to 2 and so lays out nothing while loading. The mode under test
        // is set afterwards, before a print method is called.
        Load(7);
        EditorMode = int16_t(mode);
        window->Tg->StartDoc();
        window->TableFormat = WorksTableFormat({12, 90, 12, 15, 15, 15, 13, 18});
        window->TableHeader = QStringLiteral("AA|Εργασία|Μονάδα|Τεμάχια|Τιμή|Εκπτωση|Αξία εκπτ|Σύνολο");
        // The captions are kept both joined and split, and the two must agree, so the list is cut
        // from the same string.
        window->TableCaptions = window->TableHeader.split(QLatin1Char('|'));
        return *window;
    }
    // Every table of the subcategories of category 1, as the budget lays them out.
    void AllTables(Ektypvsh& w)
    {
        // PrintWorksTable is called without arguments and works from the window's two recordsets:
        // the current subcategory and the works that belong to it. Both have to be in place before
        // each call.
        w.SubcategoriesRs = w.DocDb->OpenRecordset(QStringLiteral("select * from ypokathgoria order by aa"),
                                                   dao::dbOpenSnapshot);
        for (; !w.SubcategoriesRs->IsEOF(); w.SubcategoriesRs->MoveNext()) {
            // The works are read from ergasies_proyp whatever mode Ready was given, so the mode 1
            // test prints these rows too.
            w.WorksRs = w.DocDb->OpenRecordset(QStringLiteral("select * from ergasies_proyp where "
                                                              "aa_ypokathgorias=? order by aa"),
                                               dao::dbOpenSnapshot, {(*w.SubcategoriesRs)[0]});
            w.PrintWorksTable();
        }
    }
};

} // namespace

TEST(DocumentTexts, RowsQuantitiesAndFormats)
{
    // Only the exact unit "Τεμ." drops the decimals. A small first letter, a missing full stop or
    // a trailing space is enough to bring back the two decimals.
    const struct { const char* unit; const char* quantity; } cases[] = {
        {"Τεμ.", "1.234"}, {"τεμ.", "1.234,00"}, {"Τεμ", "1.234,00"}, {"Τεμ. ", "1.234,00"}, {"m", "1.234,00"}};
    for (const auto& c : cases)
        EXPECT_EQ(QuantityText(rt::Variant(1234.0f), QString::fromUtf8(c.unit)), QString::fromUtf8(c.quantity)) << c.unit;
    EXPECT_EQ(WorksRowCells(3, {QStringLiteral("Σποτ"), QStringLiteral("m"), rt::Variant(2.5f), rt::Variant(1000.0f),
                               rt::Variant(10.0f), rt::Variant(250.0f), rt::Variant(2250.0f)}).join(u'|'),
              QStringLiteral("3|Σποτ|m|2,50|1.000,00|10,00|250,00|2.250,00"));
    // Stored Singles print as they were typed: 2,675 is held as 2,67499995...
    EXPECT_EQ(WorksRowCells(4, {QStringLiteral("Καλώδιο"), QStringLiteral("m"), rt::Variant(2.0f), rt::Variant(2.675f),
                               rt::Variant(0.0f), rt::Variant(0.0f), rt::Variant(5.35f)}).join(u'|'),
              QStringLiteral("4|Καλώδιο|m|2,00|2,68|0,00|0,00|5,35"));
    // A width of 0 still gets its entry, so the format keeps eight columns and the later widths
    // stay with their captions.
    EXPECT_EQ(WorksTableFormat({12, 90, 12, 15, 15, 0, 13, 18}),
              QStringLiteral(">12mm|90mm|12mm|>15mm|>15mm|>0mm|>13mm|>18mm"));
    EXPECT_EQ(UnpricedWorksTitle(1), QStringLiteral(" Εργασίες που είχαν επιλεγεί στη ταβλορά αλλά δεν έχουν "
                                                    "συμπεριληφθεί  στην επιμέτρηση"));
    EXPECT_EQ(UnpricedWorksTitle(2), QStringLiteral(" Εργασίες που είχαν επιλεγεί στη ταβλορά αλλά δεν έχουν "
                                                    "συμπεριληφθεί στο προϋπολογισμό"));
}

TEST(DocumentTexts, CostLinesKeepLongAmountsWhole)
{
    // Without a discount, the discount and percentage lines are left out.
    EXPECT_EQ(CostLines(1, 900, 0, true),
              QStringList({" ", "Αξία εργασίών          :       900,00", " "}));
    // The percentage is the discount's share of the price before discount: 100 / (900 + 100) =
    // 10%.
    EXPECT_EQ(CostLines(2, 900, 100, true),
              QStringList({" ", "Προϋπολογισμός εργασιών:       900,00", "Αξία έκπτωσης          :       100,00",
                           "Έκπτωση στη κατηγορία  :        10,00%", " "}));
    EXPECT_EQ(CostLines(2, 900, 100, false).size(), 3);
    // The amount field is 12 characters wide, but 12.345.678,90 needs 13. It is printed whole and
    // pushes the line out by one instead of losing a digit.
    EXPECT_EQ(CostLines(1, 12345678.9, 0, true).at(1), QStringLiteral("Αξία εργασίών          : 12.345.678,90"));
    // Blanks around the text are trimmed before padding: the four characters of 5,00 get eight
    // spaces in front.
    EXPECT_EQ(AmountField(QStringLiteral(" 5,00 "), 12), QStringLiteral("        5,00"));
}

// In the totals block, mid(35) drops the label and leaves the amount field of 20. The percentage
// is held to the same rule: 0,145 as a Single lies just below its digits, yet must print as 0,15
// and not 0,14.
TEST(DocumentTexts, SumsAndTotalsOfSinglesPrintAsTheirDigits)
{
    // The tables' sums and the job's totals are Singles, shown as the rows
    // show theirs: 2,675 is held as 2,67499995..., 1,005 as 1,00499999...
    const struct { QString printed; QString expected; } cases[] = {
        {CostLines(1, 2.675f, 0, true).at(1), QStringLiteral("Αξία εργασίών          : ") + AmountField(QStringLiteral("2,68"), 12)},
        {CostLines(2, 10, 1.005f, true).at(2), QStringLiteral("Αξία έκπτωσης          : ") + AmountField(QStringLiteral("1,01"), 12)},
        {TotalsBlock({.editorMode = 1, .value = 2.675f}).front().text.mid(35), AmountField(QStringLiteral("2,68"), 20)},
        {TotalsBlock({.editorMode = 2, .value = 1, .jobPercent = 0.145f, .jobTotal = 1, .jobDiscount = 1.005f})
             .at(3).text,
         QStringLiteral("Μετά από έκπτωση 0,15%(1,01)")},
        {OfferRowCells(1, QStringLiteral("Σποτ"), QStringLiteral("m"), rt::Variant(1.0f), rt::Variant(2.675f))
             .join(u'|'),
         QStringLiteral("1|Σποτ|m|1,00|2,68")}};
    for (const auto& c : cases) EXPECT_EQ(c.printed, c.expected);
}

TEST_F(WorksTableTest, TablesWithCategoriesNumberShadeAndSum)
{
    TwoTables();
    // The two memo columns get different texts, so the outline shows which one was read: mode 2
    // must print memo_proyp, "Σημείωση".
    Exec(QStringLiteral("insert into memoYpokathgorias (aa_ypokathgorias, memo, memo_proyp) values (11, ?, ?)"),
         {RtfMemo(QStringLiteral("Προσφορά")), RtfMemo(QStringLiteral("Σημείωση"))});
    Ektypvsh& w = Ready(2);
    w.PrintMemo = 1;
    AllTables(w);
    // The first table's discount share is 100 / (930 + 100) = 9,71%. The second table has no
    // discount, so its cost block shrinks to the value line between two blanks. Each table opens
    // with its own captions and numbers from 1.
    EXPECT_EQ(Outline(*w.Tg),
              QStringList({"[AA|Εργασία|Μονάδα|Τεμάχια|Τιμή|Εκπτωση|Αξία εκπτ|Σύνολο]", "[|||||||]",
                           "[1|Σποτ|Τεμ.|1.234|2,00|10,00|100,00|900,00]", "[2|Ταινία|m|3,00|10,00|0,00|0,00|30,00]",
                           "", "Σημείωση", " ", "Προϋπολογισμός εργασιών:       930,00",
                           "Αξία έκπτωσης          :       100,00", "Έκπτωση στη κατηγορία  :         9,71%", " ",
                           "[AA|Εργασία|Μονάδα|Τεμάχια|Τιμή|Εκπτωση|Αξία εκπτ|Σύνολο]", "[|||||||]",
                           "[1|Διακόπτης|m|1,00|10,00|0,00|0,00|70,00]", "", " ",
                           "Προϋπολογισμός εργασιών:        70,00", " "}));
    // Rows 1, 3 ... of every table are shaded.
    EXPECT_EQ(testsupport::RowShades(*w.Tg), (std::vector<long>{12648384, -1, 12648384}));
    // The document totals add up over both tables: 930 + 70 = 1000, and 100 + 0 = 100.
    EXPECT_FLOAT_EQ(w.DocTotalValue, 1000);
    EXPECT_FLOAT_EQ(w.DocTotalDiscount, 100);
    // The cost lines switch to a fixed-width font, so the text font has to be back once the tables
    // are done.
    EXPECT_EQ(w.Tg->Font().name, QStringLiteral("arial greek"));
    const rtf::Paragraph* memo = testsupport::ParagraphOf(*w.Tg, QStringLiteral("Σημείωση"));
    ASSERT_NE(memo, nullptr);
    // Indents are stored in twips, 1440 to the inch: 5 / 25,4 * 1440 = 283,46, cut to 283.
    EXPECT_EQ(memo->format.firstIndent, 283);                // "5 mm"
    EXPECT_EQ(memo->format.leftIndent, 283);
    EXPECT_EQ(memo->format.rightIndent, 0);
    // The memo's indents must be taken back after it, or the cost lines and the next table would
    // be indented as well.
    EXPECT_EQ(w.Tg->IndentLeft(), 0);
    EXPECT_EQ(w.Tg->IndentFirst(), 0);
    const rtf::Paragraph* costs = testsupport::ParagraphOf(*w.Tg, QStringLiteral("Αξία έκπτωσης          :       100,00"));
    ASSERT_NE(costs, nullptr);
    // Labels and amounts are lined up with spaces, which works only in a font whose characters are
    // equally wide.
    EXPECT_EQ(costs->runs.front().format.font, QStringLiteral("courier new greek"));
}

TEST_F(WorksTableTest, WithoutCategoriesNumbersAndShadesRunOn)
{
    TwoTables();
    // The parameters are written before Ready loads the window. Without categories the captions go
    // too, and the second setting leaves out the cost lines.
    Params(QStringLiteral("Xvris_kathgories = 1, epi_kostos_kathgorias = 0"));
    Ektypvsh& w = Ready(1);
    // Numbering takes up the value found in RowNo and runs across the table boundary: 5 and 6 in
    // the first table, 7 in the second.
    w.RowNo = 5;
    AllTables(w);
    EXPECT_EQ(Outline(*w.Tg), QStringList({"[5|Σποτ|Τεμ.|1.234|2,00|10,00|100,00|900,00]",
                                           "[6|Ταινία|m|3,00|10,00|0,00|0,00|30,00]",
                                           "[7|Διακόπτης|m|1,00|10,00|0,00|0,00|70,00]"}));
    EXPECT_EQ(testsupport::RowShades(*w.Tg), (std::vector<long>{12648384, -1, 12648384}));

    Params(QStringLiteral("epi_ergasies = 0"));
    Ektypvsh& none = Ready(1);
    AllTables(none);
    EXPECT_TRUE(Outline(*none.Tg).isEmpty());
    // With the works switched off, their values are not added to the document total either.
    EXPECT_FLOAT_EQ(none.DocTotalValue, 0);
}

TEST_F(WorksTableTest, AShortOrBlankMemoIsNotPrinted)
{
    Subcategory(11, 1, QStringLiteral("Φωτιστικά"));
    // The length is judged on the memo's text, not its RTF source, which is long even for "x". One
    // character or only spaces counts as no memo; two characters are enough to print.
    const struct { rt::Variant memo; bool printed; } cases[] = {
        {RtfMemo(QStringLiteral("x")), false}, {rt::Variant(QStringLiteral("   ")), false},
        {rt::Variant::Null(), false}, {RtfMemo(QStringLiteral("xy")), true}};
    Params(QStringLiteral("pa_eso = 2.5"));
    for (const auto& c : cases) {
        // The row is replaced for each case, so the memo under test is the only one stored.
        Exec(QStringLiteral("delete from memoYpokathgorias"));
        Exec(QStringLiteral("insert into memoYpokathgorias (aa_ypokathgorias, memo) values (11, ?)"), {c.memo});
        Ektypvsh& w = Ready(0);
        w.PrintSubcategoryMemo(11);
        EXPECT_EQ(Outline(*w.Tg).size(), c.printed ? 1 : 0) << c.memo.toText().toStdString();
        if (c.printed) {
            // 2,5 mm is 141,7 twips; the fraction is cut, not rounded, hence 141.
            EXPECT_EQ(std::get<rtf::Paragraph>(w.Tg->AsRtf().blocks[0]).format.firstIndent, 141);
        }
        // Checked for the skipped memos too: leaving early must not leave an indent behind.
        EXPECT_EQ(w.Tg->IndentFirst(), 0);
    }
}

TEST_F(WorksTableTest, MemoIndentsThatLeaveNoRoomAreLeftOut)
{
    Subcategory(11, 1, QStringLiteral("Φωτιστικά"));
    Exec(QStringLiteral("insert into memoYpokathgorias (aa_ypokathgorias, memo) values (11, ?)"),
         {RtfMemo(QStringLiteral("Όλα τα υλικά είναι πιστοποιημένα"))});
    // The room between the engine's own margins of 1 inch on A4 is 159,2 mm.
    const struct { const char* indents; int first, left, right; } cases[] = {
        {"pa_eso = 5, pa_aristera = 5, pa_dejia = 0", 283, 283, 0},
        {"pa_eso = 0, pa_aristera = 100, pa_dejia = 50", 0, 5669, 2834},
        {"pa_eso = 300, pa_aristera = 5, pa_dejia = 0", 0, 0, 0},
        {"pa_eso = 0, pa_aristera = 100, pa_dejia = 100", 0, 0, 0},
        {"pa_eso = 5, pa_aristera = 0, pa_dejia = 32767", 0, 0, 0}};
    for (const auto& c : cases) {
        Params(QString::fromUtf8(c.indents));
        Ektypvsh& w = Ready(0);
        w.PrintSubcategoryMemo(11);
        ASSERT_EQ(Outline(*w.Tg), QStringList({"Όλα τα υλικά είναι πιστοποιημένα"})) << c.indents;
        const rtf::ParagraphFormat& f = std::get<rtf::Paragraph>(w.Tg->AsRtf().blocks[0]).format;
        EXPECT_EQ(f.firstIndent, c.first) << c.indents;
        EXPECT_EQ(f.leftIndent, c.left) << c.indents;
        EXPECT_EQ(f.rightIndent, c.right) << c.indents;
        EXPECT_EQ(w.Tg->IndentLeft(), 0);
        // The memo must stay on a single page; an indent wider than the page must not break it
        // into many.
        EXPECT_EQ(w.Tg->Pages().size(), 1u) << c.indents;
    }
}

TEST_F(WorksTableTest, UnpricedWorksStartANewPageNumberedFromOne)
{
    TwoTables();
    // Selected and without a quantity, so this is the one work the list should show.
    AddWork({.aa = 4, .category = 1, .subcategory = 12, .description = QStringLiteral("Πρίζα"), .quantity = 0,
             .total = 0});
    // Also without a quantity, but not selected, so it must be left out.
    AddWork({.aa = 5, .category = 1, .subcategory = 12, .description = QStringLiteral("Όχι"), .quantity = 0,
             .total = 0, .selected = false});
    Ektypvsh& w = Ready(1);
    w.Tg->Paragraph(QStringLiteral("πριν"));
    // A leftover row number, which the list must not continue: its row is expected as 1.
    w.RowNo = 9;
    w.PrintUnpricedWorks();
    EXPECT_EQ(w.Tg->PageCount(), 2);
    // The list brings its own column format and captions in place of the ones Ready set.
    EXPECT_EQ(w.TableFormat, QStringLiteral(">800|3800|800|>700|>1000|>1000|>1000|>1200"));
    // Subcategory 11 has quantities for all its works and so gets no heading. The cost line is
    // printed even though the sum is 0,00.
    EXPECT_EQ(Outline(*w.Tg), QStringList({"πριν", UnpricedWorksTitle(1), "", "Εργασία: Διακόπτες", "",
                                           "[A/A |Εργασία|Μον.  |Τεμ |Τιμή  |% εκπ|Α.έπκτ|Σύνολο  ]", "[|||||||]",
                                           "[1|Πρίζα|m|0,00|10,00|0,00|0,00|0,00]", "", " ",
                                           "Αξία εργασίών          :         0,00", " "}));
    const rtf::Paragraph* title = testsupport::ParagraphOf(*w.Tg, UnpricedWorksTitle(1));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->runs.back().format.bold);
}

TEST_F(WorksTableTest, SharePercentKeepsTheSum)
{
    Ektypvsh& w = Load(7);
    // The share is 10 / (90 + 10) = 10%, and the sum of 100 it was divided by stays in
    // TableSums[2].
    EXPECT_EQ(w.SharePercent(90, 10), QStringLiteral("10"));
    EXPECT_FLOAT_EQ(w.TableSums[2], 100);
    // A sum of zero gives "0" and is never divided by.
    EXPECT_EQ(w.SharePercent(0, 0), QStringLiteral("0"));
}

// A "|" typed into a work's description or unit stays in its cell in every
// document: the amounts keep their columns.
TEST_F(WorksTableTest, ABarInADescriptionKeepsEveryAmountInItsColumn)
{
    Category(1, QStringLiteral("Φωτισμός"));
    Subcategory(11, 1, QStringLiteral("Φωτιστικά"));
    AddWork({.aa = 1, .category = 1, .subcategory = 11, .description = QStringLiteral("Πρίζα | σούκο"),
             .unit = QStringLiteral("τ|μ"), .quantity = 2, .price = 12.5, .percent = 10, .discount = 2.5,
             .total = 22.5});
    // Mode 0 prints five columns, without quantity, discount value and total; the other two modes
    // print all eight.
    const struct { int mode; QStringList cells; } cases[] = {
        {0, {"1", "Πρίζα | σούκο", "τ|μ", "12,50", "10,00"}},
        {1, {"1", "Πρίζα | σούκο", "τ|μ", "2,00", "12,50", "10,00", "2,50", "22,50"}},
        {2, {"1", "Πρίζα | σούκο", "τ|μ", "2,00", "12,50", "10,00", "2,50", "22,50"}}};
    for (const auto& c : cases) {
        Load(c.mode);
        // The cells are read from the exported tables one by one. Outline joins cells with the
        // same "|" and could not tell a shifted column from a typed bar.
        QList<QStringList> rows;
        for (const rtf::Block& block : window->Tg->AsRtf().blocks)
            if (const auto* table = std::get_if<rtf::Table>(&block))
                for (const rtf::Row& row : table->rows) {
                    QStringList cells;
                    for (const rtf::Cell& cell : row.cells) cells << cell.paragraphs.front().Text();
                    // The work's row is picked out by its description in the second cell; the size
                    // check comes first because a table may have rows of a single cell.
                    if (cells.size() > 1 && cells[1].contains(QStringLiteral("Πρίζα"))) rows << cells;
                }
        ASSERT_EQ(rows.size(), 1) << c.mode;
        EXPECT_EQ(rows.front(), c.cells) << c.mode;
    }
}
