// The budget and measurement documents on a small job: sections of the
// job's texts, headings, tables, the totals block, the epilogue's place and
// the unpriced works at the end.
#include "quotation/documents/DocumentTexts.h"
#include "tests/quotation/documents/DocumentsFixture.h"
#include "quotation/db/TavloraState.h"
#include "platform/print/PagePainter.h"
#include "platform/print/Printers.h"
#include <QFile>
#include <QSet>
#include <map>
#include <set>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using namespace DocumentTexts;

// A table row is compared here as one string: its cells joined by bars inside brackets. This is
// the header of the works table with its eight default captions.
const QString BudgetHeader = QStringLiteral("[AA|Εργασία|Μονάδα|Τεμάχια|Τιμή|Εκπτωση|Αξία εκπτ|Σύνολο]");
// Seven bars stand for eight empty cells, the blank row that follows the header row when the
// captions are on.
const QString Empty8 = QStringLiteral("[|||||||]");

// Pads the expected amount with the program's own AmountField, so the tests pin which amount
// stands on a line, while the padding itself comes from the shared function.
QString Amount(const char* a) { return AmountField(QString::fromUtf8(a), 20); }

// Adds a ready job and two helpers for expected rows to the documents fixture. The usual order in
// a test is: fill the job, set parameters, Load a mode, then read Lines() or Body() of what was
// laid out.
class BudgetMeasurementTest : public testsupport::DocumentsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because Params changes the job it prepares. The last value,
        // 2, leaves the epilogue out of the document, which the test of the epilogue's place
        // checks.
        DocumentsTest::SetUp();
        // Only the headings and the tables unless a test asks for more.
        Params(QStringLiteral("epi_kostos_kathgorias = 0, epi_perigrafh_sthlvn = 0, epi_kostos_ergasivn = 0, "
                              "epi_uesh_epilogoy_prin_analysh = 2"));
    }
    // A category with two subcategories with works, one without; a
    // category without quantities.
    void SmallJob()
    {
        Category(1, QStringLiteral("Κ1"));
        Category(2, QStringLiteral("Κ2"));
        Subcategory(10, 1, QStringLiteral("Υ0"));
        Subcategory(11, 1, QStringLiteral("Υ1"));
        Subcategory(12, 1, QStringLiteral("Υ2"));
        Subcategory(21, 2, QStringLiteral("Υ3"));
        // The positions run against the numbers: w2 has position 1 and w1 position 2, so a table
        // that lists w2 first is sorted by position and not by aa.
        AddWork({.aa = 1, .category = 1, .subcategory = 11, .description = QStringLiteral("w1"), .total = 400,
                 .position = 2});
        AddWork({.aa = 2, .category = 1, .subcategory = 11, .description = QStringLiteral("w2"), .total = 200,
                 .position = 1});
        // A total of zero does not make a work unpriced: w3 has a quantity, so it belongs in the
        // tables with 0,00.
        AddWork({.aa = 3, .category = 1, .subcategory = 12, .description = QStringLiteral("w3"), .total = 0});
        // With quantity 0 the work stays out of the tables, and its subcategory Υ0 gets no heading
        // there. It turns up in the list of unpriced works instead.
        AddWork({.aa = 4, .category = 1, .subcategory = 10, .description = QStringLiteral("w4"), .quantity = 0});
        // Also without quantity, but not selected either: this one is expected neither in the
        // tables nor among the unpriced works, so Κ2 is not printed.
        AddWork({.aa = 5, .category = 2, .subcategory = 21, .description = QStringLiteral("w5"), .quantity = 0,
                 .selected = false});
        // Gives w3 a budget quantity that differs from the measured one. The measurement then
        // shows 1,00 and the budget 2,00, which proves that each mode reads its own quantity.
        Exec(QStringLiteral("update ergasies_proyp set posothta = 2 where aa = 3"));
        // Clears the texts, the advance and the discounts, so that the lines hold just headings
        // and tables. Tests that need any of these set them again afterwards.
        Exec(QStringLiteral("update taytothta set Eisagvgh = null, epilogos = null, prokatabolh = 0, "
                            "Pososto_ekptvshs = 0, Pososto_ekptvshs_proyp = 0"));
    }
    // Fills the cells that are the same for the works of SmallJob: unit m, price 10,00 and no
    // discount. Row("1", "w2", "1,00", "200,00") gives "[1|w2|m|1,00|10,00|0,00|0,00|200,00]".
    static QString Row(const char* n, const char* work, const char* quantity, const char* total)
    {
        return QStringLiteral("[%1|%2|m|%3|10,00|0,00|0,00|%4]")
            .arg(QString::fromUtf8(n), QString::fromUtf8(work), QString::fromUtf8(quantity), QString::fromUtf8(total));
    }
    // The document from the introduction's empty text up to the end of the
    // tables, without the unpriced works.
    QStringList Body() const
    {
        QStringList lines = Lines();
        const qsizetype end = lines.indexOf(UnpricedWorksTitle(EditorMode));
        return lines.mid(1, end - 1);
    }
};

} // namespace

TEST(BudgetMeasurementTexts, SectionsOfTheJobTexts)
{
    // Three rules in four rows: the markers are found in any letter case, a section runs from its
    // marker to the next one or to the end, and a text that lacks the marker of a section is
    // returned whole for it. The offer's part is what stands before the first marker.
    const struct { const char* text; const char* offer; const char* measurement; const char* budget; } cases[] = {
        {"A***Epimetrhsh***B***Proypologismos***C", "A", "B", "C"},
        {"A***proypologismos***C", "A", "A***proypologismos***C", "C"},
        {"a***epimetrhsh***b", "a", "b", "a***epimetrhsh***b"},
        {"χωρίς", "χωρίς", "χωρίς", "χωρίς"}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(OfferSection(text), QString::fromUtf8(c.offer)) << c.text;
        EXPECT_EQ(MeasurementSection(text), QString::fromUtf8(c.measurement)) << c.text;
        EXPECT_EQ(BudgetSection(text), QString::fromUtf8(c.budget)) << c.text;
    }
}

TEST(BudgetMeasurementTexts, TotalsBlock)
{
    // Puts "B:" before bold lines, so one comparison covers wording, order and weight together.
    const auto texts = [](const std::vector<TotalsLine>& lines) {
        QStringList out;
        for (const TotalsLine& l : lines) out << (l.bold ? QStringLiteral("B:") : QString()) + l.text;
        return out;
    };
    // In the measurement the value is already net of the discount. The first line therefore adds
    // it back, 600 + 50 = 650, and the remainder is 600 - 300 = 300.
    Totals m{.editorMode = 1, .value = 600, .discount = 50, .advance = 300};
    EXPECT_EQ(texts(TotalsBlock(m)),
              QStringList({"Τό έργο συνολικά κοστίζει        : " + Amount("650,00"),
                           "Στο έργο γίνεται έκπτωση ποσού   : " + Amount("50,00"),
                           "Μετά την έκπτωση το έργο κοστίζει: " + Amount("600,00"), "",
                           "Προκαταβολή για το έργο          : " + Amount("300,00"),
                           "B:Υπόλοιπο                         : " + Amount("300,00") + " ΕΥΡΩ"}));
    // The budget starts from the undiscounted value and takes the job's agreed total: 600 - 60 =
    // 540, and less the advance 540 - 300 = 240.
    Totals b{.editorMode = 2, .value = 600, .jobPercent = 10, .jobTotal = 540, .jobDiscount = 60, .advance = 300};
    EXPECT_EQ(texts(TotalsBlock(b)),
              QStringList({"Προϋπολογισμός του έργου         : " + Amount("600,00"), "",
                           "=                                : " + Amount("540,00"), "Μετά από έκπτωση 10,00%(60,00)",
                           "Προκαταβολή για το έργο          : " + Amount("300,00"),
                           "B:Προϋπολογισμός                   : " + Amount("240,00") + " ΕΥΡΩ"}));
    // An amount with thousands separators that is too long for its field of 20 must push past it
    // and not be cut, since a shortened figure would read as another amount.
    Totals big{.editorMode = 1, .value = 1e15f};
    const QString first = TotalsBlock(big).front().text;
    // The label takes 33 characters and the colon with its blank two more, so the amount begins at
    // index 35.
    EXPECT_EQ(first.mid(35), rt::Format(1e15f, Money()));    // more than 20 characters, whole
    EXPECT_GT(first.size() - 35, 20);
    // The blank line between the groups carries no label and is passed over. In the others the
    // colon must stand at index 33, or the amounts would not line up under each other in the
    // fixed-pitch font.
    for (const TotalsLine& l : TotalsBlock(m)) {
        if (l.text.isEmpty()) continue;
        EXPECT_EQ(l.text.indexOf(QStringLiteral(": ")), 33) << l.text.toStdString();    // labels of 35
    }
}

TEST_F(BudgetMeasurementTest, ColumnsOfTheWorksTable)
{
    // Mode 7 belongs to none of the documents. The load still reads the print parameters, and that
    // is what the column functions need.
    Ektypvsh& w = Load(7);
    TableColumns c = WorksTableColumns(*w.PrintParams);
    // One entry per column with its width; the sign > sets the column to the right. The widths add
    // up to 190 mm, which matters for the fitting test further down.
    EXPECT_EQ(c.format, QStringLiteral(">12mm|90mm|12mm|>15mm|>15mm|>15mm|>13mm|>18mm"));
    EXPECT_EQ(c.header, QStringLiteral("AA|Εργασία|Μονάδα|Τεμάχια|Τιμή|Εκπτωση|Αξία εκπτ|Σύνολο"));
    c = OfferTableColumns(*w.PrintParams);
    // The offer's five columns add up to 137 mm.
    EXPECT_EQ(c.format, QStringLiteral(">12mm|75mm|12mm|>20mm|>18mm"));
    EXPECT_EQ(c.header, QStringLiteral("ΑΑ|Περιγραφή|Μονάδα|Τιμή|Εκπτωση"));

    // The first switch hides the discount column of the works table, the second the price column
    // of the offer.
    Params(QStringLiteral("Sepim_ekptvsh = 0, spros_timh = 0"));
    // Loads again so that the window works with the changed parameters.
    Ektypvsh& hidden = Load(7);
    c = WorksTableColumns(*hidden.PrintParams);
    // A hidden column keeps its place with width 0 and its caption stays in the header. The number
    // of columns does not change, so the code that fills cells by position still hits the right
    // ones.
    EXPECT_EQ(c.format, QStringLiteral(">12mm|90mm|12mm|>15mm|>15mm|>0mm|>13mm|>18mm"));
    EXPECT_EQ(c.header, QStringLiteral("AA|Εργασία|Μονάδα|Τεμάχια|Τιμή|Εκπτωση|Αξία εκπτ|Σύνολο"));
    EXPECT_EQ(OfferTableColumns(*hidden.PrintParams).format, QStringLiteral(">12mm|75mm|12mm|>0mm|>18mm"));
}

// A caption renamed in the page setup may hold a "|": it stays one caption
// over its own column, and the captions after it stay over theirs.
TEST_F(BudgetMeasurementTest, ACaptionWithABarStaysOverItsColumn)
{
    Category(1, QStringLiteral("Ηλεκτρικά"));
    Subcategory(11, 1, QStringLiteral("Γραμμές"));
    AddWork({.aa = 1, .category = 1, .subcategory = 11, .description = QStringLiteral("Γραμμή"), .quantity = 2,
             .total = 20});
    Exec(QStringLiteral("update taytothta set Eisagvgh = null, epilogos = null"));
    // The offer takes its settings from the fields that begin with pro_, the measurement and the
    // budget from those with ep. Both captions are changed so that one set of data serves the
    // three modes.
    Params(QStringLiteral("epi_perigrafh_sthlvn = 1, pro_perigrafh_sthlvn = 1, ep_label_timh = 'Τιμή|ΦΠΑ', "
                          "pro_label_timh = 'Τιμή|ΦΠΑ'"));
    // The row text is joined with bars too, so the renamed caption looks like two cells here. The
    // offer has five columns but six pieces, the works table eight columns and nine pieces; a
    // caption that was split would push the later ones along or drop the last.
    const struct {
        int mode;
        const char* header;
    } cases[] = {
        {0, "[ΑΑ|Περιγραφή|Μονάδα|Τιμή|ΦΠΑ|Εκπτωση]"},
        {1, "[AA|Εργασία|Μονάδα|Τεμάχια|Τιμή|ΦΠΑ|Εκπτωση|Αξία εκπτ|Σύνολο]"},
        {2, "[AA|Εργασία|Μονάδα|Τεμάχια|Τιμή|ΦΠΑ|Εκπτωση|Αξία εκπτ|Σύνολο]"},
    };
    for (const auto& c : cases) {
        Load(c.mode);
        // Looks for the complete row, so the captions behind the renamed one are checked along
        // with it.
        EXPECT_TRUE(Lines().contains(QString::fromUtf8(c.header))) << c.mode << Lines().join("\n").toStdString();
    }
}

TEST_F(BudgetMeasurementTest, HeadingsAndTablesOfTheDefaults)
{
    SmallJob();
    Params(QStringLiteral("epi_perigrafh_sthlvn = 1"));
    Ektypvsh& w = Load(1);
    // By default the category heading is repeated above each of its subcategories, and the
    // numbering starts again at 1 in each table. Υ0 and Κ2 are absent because their works have no
    // quantity.
    EXPECT_EQ(Body(), QStringList({"Κ1", "Υ1", BudgetHeader, Empty8, Row("1", "w2", "1,00", "200,00"),
                                   Row("2", "w1", "1,00", "400,00"), "", "Κ1", "Υ2", BudgetHeader, Empty8,
                                   Row("1", "w3", "1,00", "0,00"), "", ""}));
    // Bold from the category heading to the subcategory heading.
    EXPECT_TRUE(testsupport::ParagraphOf(*w.Tg, QStringLiteral("Κ1"))->runs.front().format.bold);
    EXPECT_TRUE(testsupport::ParagraphOf(*w.Tg, QStringLiteral("Υ1"))->runs.front().format.bold);
    // 2.5 cm / 2.54 * 1440 = 1417.3 twips.
    EXPECT_NEAR(w.Tg->MarginLeft(), 1417.3, 0.1);          // "2.5cm" after the page setup
    EXPECT_NEAR(w.Tg->MarginBottom(), 1417.3, 0.1);
    // An empty log means that no message came up while the document was laid out.
    EXPECT_TRUE(forms::Script::Log().empty());

    // Category headings once instead of repeated, no captions, and no discount. The hidden
    // discount leaves an empty cell in the rows below, seen as two bars side by side.
    Params(QStringLiteral("epi_perigrafh_sthlvn = 0, epi_kat_epanalhch = 0, Sepim_ekptvsh = 0"));
    Ektypvsh& once = Load(2);
    EXPECT_EQ(Body(), QStringList({"Κ1", "Υ1", "[1|w2|m|1,00|10,00||0,00|200,00]", "[2|w1|m|1,00|10,00||0,00|400,00]", "",
                                   "Υ2", "[1|w3|m|2,00|10,00||0,00|0,00]", "", ""}));
    // The bold set at a category heading ends with the subcategory heading after it. Υ2 has no
    // category heading above it here, so it is plain.
    EXPECT_FALSE(testsupport::ParagraphOf(*once.Tg, QStringLiteral("Υ2"))->runs.front().format.bold);

    // Without categories the works form a single table and are numbered through, 1 to 3, still in
    // the order of subcategory and then position.
    Params(QStringLiteral("Xvris_kathgories = 1, Sepim_ekptvsh = 1"));
    Load(1);
    EXPECT_EQ(Body(), QStringList({Row("1", "w2", "1,00", "200,00"), Row("2", "w1", "1,00", "400,00"),
                                   Row("3", "w3", "1,00", "0,00"), ""}));
}

TEST_F(BudgetMeasurementTest, AJobFileInAnotherLetterCaseIsPrintedAsTheEditorOpensIt)
{
    // A data folder brought from a system that ignored letter case: the
    // client book names the job in small letters, the file has capitals.
    // The editor and the price lists find it; so do the documents.
    SmallJob();
    // The database is closed before the file is renamed and opened again under the new name, so
    // the fixture goes on with an open job. CurrentFile deliberately keeps the small letters.
    JobDb->Close();
    const QString upper = CurrentFile.toUpper();
    ASSERT_TRUE(QFile::rename(dir.filePath(CurrentFile), dir.filePath(upper)));
    JobDb = dao::OpenDatabase(dir.filePath(upper));
    for (int mode : {1, 2}) {
        Load(mode);
        EXPECT_TRUE(Lines().contains(Row("1", "w2", "1,00", "200,00"))) << mode;
        EXPECT_TRUE(forms::Script::Log().empty()) << mode;
        // Opening the job must not leave a second, new file under the small-letter name. The check
        // needs a file system that tells letter case apart; on another one the renamed file would
        // answer to both names.
        EXPECT_FALSE(QFile::exists(dir.filePath(CurrentFile)));
    }
}

TEST_F(BudgetMeasurementTest, TotalsAdvanceAndTheIntroduction)
{
    SmallJob();
    // Two works with 25 each make the discount of 50 in the measurement's totals; their totals of
    // 400 and 200 make the 600.
    Exec(QStringLiteral("update ergasies set Ajia_Ekptvshs = 25 where aa < 3"));
    // The budget's discount is kept separately on the job: 10 percent of 600 is 60, leaving 540.
    // Both texts carry section markers, so each document must pick out its own part.
    Exec(QStringLiteral("update taytothta set prokatabolh = 300, Pososto_ekptvshs_proyp = 10, "
                        "synolotavloras_proyp = 540, Ajia_Ekptvshs_proyp = 60, Eisagvgh = ?, epilogos = ?"),
         {QStringLiteral("Π***epimetrhsh***Μ***proypologismos***Β"), QStringLiteral("ε1***epimetrhsh***ε2")});
    // The first switch turns the totals block on. The font size of 14 is set to show where it
    // applies, and the last value puts the epilogue before the analysis.
    Params(QStringLiteral("epi_kostos_ergasivn = 1, ycos_grammatoshras = 14, epi_uesh_epilogoy_prin_analysh = 1"));
    Ektypvsh& m = Load(1);
    QStringList lines = Lines();
    EXPECT_EQ(lines.front(), QStringLiteral("Μ"));
    // 22 half points are 11 points: the measurement's introduction does not follow the size of 14
    // from the parameters, while the budget's further down does, with 28.
    EXPECT_EQ(testsupport::ParagraphOf(*m.Tg, QStringLiteral("Μ"))->runs.front().format.halfPoints, 22);
    qsizetype at = lines.indexOf(QStringLiteral("Τό έργο συνολικά κοστίζει        : ") + Amount("650,00"));
    ASSERT_GT(at, 0);
    // Starts one line early to take in the blank line above the block. The nine lines end with the
    // epilogue, of which the measurement prints the part after its marker, ε2.
    EXPECT_EQ(lines.mid(at - 1, 9),
              QStringList({"", "Τό έργο συνολικά κοστίζει        : " + Amount("650,00"),
                           "Στο έργο γίνεται έκπτωση ποσού   : " + Amount("50,00"),
                           "Μετά την έκπτωση το έργο κοστίζει: " + Amount("600,00"), "",
                           "Προκαταβολή για το έργο          : " + Amount("300,00"),
                           "Υπόλοιπο                         : " + Amount("300,00") + " ΕΥΡΩ", "", "ε2"}));
    // Counted from the first totals line, index 5 is the remainder: two more lines, a blank and
    // the advance come between.
    const rtf::Paragraph* rest = testsupport::ParagraphOf(*m.Tg, lines[at + 5]);
    EXPECT_TRUE(rest->runs.front().format.bold);
    // The labels are padded with blanks, so the amounts form a column on paper only in a
    // fixed-pitch font.
    EXPECT_EQ(rest->runs.front().format.font, QStringLiteral("courier new greek"));

    Ektypvsh& b = Load(2);
    lines = Lines();
    EXPECT_EQ(lines.front(), QStringLiteral("Β"));
    EXPECT_EQ(testsupport::ParagraphOf(*b.Tg, QStringLiteral("Β"))->runs.front().format.halfPoints, 28);
    at = lines.indexOf(QStringLiteral("=                                : ") + Amount("540,00"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines.mid(at, 4), QStringList({"=                                : " + Amount("540,00"),
                                             "Μετά από έκπτωση 10,00%(60,00)",
                                             "Προκαταβολή για το έργο          : " + Amount("300,00"),
                                             "Προϋπολογισμός                   : " + Amount("240,00") + " ΕΥΡΩ"}));

    // The word for the currency stands just in the closing line of the totals, so finding it
    // nowhere shows that the whole block is gone.
    Params(QStringLiteral("epi_kostos_ergasivn = 0"));
    Load(1);
    EXPECT_EQ(Lines().filter(QStringLiteral("ΕΥΡΩ")).size(), 0);
}

TEST_F(BudgetMeasurementTest, EpiloguePlaceAndTheUnpricedWorks)
{
    SmallJob();
    // The epilogue is merged with the job's data after the database was
    // opened again for the document.
    Exec(QStringLiteral("update taytothta set epilogos = 'Επίλογος @ergodoths@', ergodoths = 'Νίκας'"));
    // No work has measurement lines here, so the analysis consists of one sentence. That sentence
    // serves as the landmark for the epilogue's position.
    Params(QStringLiteral("Print_analysh = 1"));
    const QString analysis = QStringLiteral("Δεν υπάρχει ανάλυση για καμία εργασία");
    // The expected place as a sign: with 1 the epilogue stands before the analysis (-1), with 0
    // after it (+1), and with 2 it is not printed (0).
    const struct { int place; int epilogue; } cases[] = {{1, -1}, {0, +1}, {2, 0}};
    for (const auto& c : cases) {
        Params(QStringLiteral("epi_uesh_epilogoy_prin_analysh = %1").arg(c.place));
        Load(1);
        const QStringList lines = Lines();
        // The searched text has the name already filled in, so the placeholder @ergodoths@ must
        // have been replaced by the job's value.
        const qsizetype a = lines.indexOf(analysis), e = lines.indexOf(QStringLiteral("Επίλογος Νίκας"));
        ASSERT_GT(a, 0) << c.place;
        if (c.epilogue == 0) EXPECT_EQ(e, -1);
        else EXPECT_EQ(e < a ? -1 : 1, c.epilogue) << c.place;
    }
    // The list of the unpriced works ends the document, on a page of its own.
    const QStringList lines = Lines();
    // These lines come from the last round of the loop, with the epilogue left out, so nothing but
    // the unpriced works can follow the title.
    const qsizetype title = lines.indexOf(UnpricedWorksTitle(1));
    ASSERT_GT(title, 0);
    // w4 appears under the heading of its subcategory with quantity 0,00 and its stored total. w5,
    // which is not selected, is not listed.
    EXPECT_EQ(lines.mid(title + 1, 4),
              QStringList({"", "Εργασία: Υ0", "", "[1|w4|m|0,00|10,00|0,00|0,00|10,00]"}));
    EXPECT_GE(window->Tg->PageCount(), 2);
}

// Without column captions the unpriced works' rows stand on their own page
// under their heading only: the works analysis laid out before them does not
// lend them its captions.
TEST_F(BudgetMeasurementTest, UnpricedWorksAfterTheAnalysisTakeNoCaptionsOfIt)
{
    SmallJob();
    // One measurement line gives the analysis a real table with captions. Without it the analysis
    // would be a single sentence and there would be no captions to carry over.
    Exec(QStringLiteral("insert into katametrhsh (aa_ergasias, Perigrafh, Metrhsh, Synolo) values (1, 'γραμμή', '2*3', 6)"));
    Params(QStringLiteral("Print_analysh = 1"));
    // Run with and without categories, because the headings above the rows differ while the cells
    // must be the same.
    for (const char* categories : {"Xvris_kathgories = 1", "Xvris_kathgories = 0"}) {
        Params(QString::fromLatin1(categories));
        Load(1);
        // The unpriced works close the document on their own page, so the last page holds their
        // table alone. Headings are not cells and empty cells are skipped, which leaves one row; a
        // carried-over caption would show up as an extra text.
        const print::Page& last = window->Tg->Pages().back();
        QStringList cells;
        for (const print::Item& it : last.items)
            if (it.kind == print::Item::Cell && !it.text.isEmpty()) cells << it.text;
        EXPECT_EQ(cells.join(QLatin1Char('|')), QStringLiteral("1|w4|m|0,00|10,00|0,00|0,00|10,00")) << categories;
    }
}

// The default widths (190 mm) behind the left margin of 2.5 cm would reach
// past the sheet: the tables are scaled to the printable width in the
// pages (preview, printer), in the PDF and in the rich-text copy, and the
// totals and the captions print whole.
TEST_F(BudgetMeasurementTest, TablesOfTheDefaultsStayInsideThePrintableWidth)
{
    Category(1, QStringLiteral("Ηλεκτρικά"));
    Subcategory(11, 1, QStringLiteral("Γραμμές"));
    // The description is too long for its column and has to wrap, while the total must not: 12.5 *
    // 217.2824 = 2716.03.
    AddWork({.aa = 1, .category = 1, .subcategory = 11,
             .description = QStringLiteral("Γραμμή τροφοδοσίας υποπίνακα με καλώδιο ΝΥΜ 5x10 σε σωλήνα"),
             .quantity = 12.5, .price = 217.2824, .total = 2716.03});
    AddWork({.aa = 2, .category = 1, .subcategory = 11, .description = QStringLiteral("Πρίζα σούκο"),
             .unit = QStringLiteral("Τεμ."), .quantity = 3, .price = 18.49, .total = 55.47});
    Exec(QStringLiteral("update taytothta set Eisagvgh = null, epilogos = null"));
    Params(QStringLiteral("epi_perigrafh_sthlvn = 1"));
    // Texts that have to stay on one line: two totals and two captions. A figure broken over two
    // lines could be misread.
    const QStringList whole = {"55,47", "2.716,03", "Μονάδα", "Σύνολο"};
    // This folder hides the fixture's dir inside the test and is deleted with its RTF and PDF
    // files at the end.
    QTemporaryDir dir;
    for (int mode : {1, 2}) {
        const print::Layout& doc = *Load(mode).Tg;
        ASSERT_TRUE(Lines().contains("[1|Γραμμή τροφοδοσίας υποπίνακα με καλώδιο ΝΥΜ 5x10 σε σωλήνα|m|12,50|217,28|"
                                     "0,00|0,00|2.716,03]")) << mode;
        // In twips: 11906 for the paper less 1440 leaves the right edge at 10466. From the left
        // margin of 1417 that is 9049 of room, while 190 mm need about 10772, so the table has to
        // shrink.
        const double right = doc.PageWidth() - doc.MarginRight();
        EXPECT_NEAR(doc.MarginLeft(), 1417.3, 0.1);

        // The page model: every cell between the margins, every line of it
        // inside its room; the totals and the captions one line each.
        QStringList found;
        for (const print::Page& page : doc.Pages())
            for (const print::Item& c : page.items) {
                if (c.kind != print::Item::Cell) continue;
                EXPECT_LE(c.rect.right(), right + 0.01) << mode;
                const QFont font = print::QtFont(c.font);
                // The padding is taken off on both sides, because the text has to fit in what
                // remains of the cell.
                const double room = c.rect.width() - 2 * print::CellPadX;
                const QStringList lines = print::CellLines(c.text, font, room);
                // Measures the wrapped lines too: a word that is wider than its column would stick
                // out even after wrapping.
                for (const QString& line : lines) EXPECT_LE(QFontMetricsF(font).horizontalAdvance(line), room) << mode;
                if (whole.contains(c.text)) {
                    EXPECT_EQ(lines, QStringList{c.text}) << mode;
                    found << c.text;
                }
            }
        // Makes sure that the four texts were met at all; otherwise the check inside the loop
        // could pass by not running.
        for (const QString& w : whole) EXPECT_TRUE(found.contains(w)) << mode << " " << w.toStdString();

        // The rich-text copy: every cell's right edge, from the left margin,
        // within the paper less both margins.
        const QString rtfPath = dir.filePath(QStringLiteral("%1.rtf").arg(mode));
        doc.SaveRtf(rtfPath);
        QFile rtfFile(rtfPath);
        ASSERT_TRUE(rtfFile.open(QIODevice::ReadOnly));
        // Read byte for byte as Latin-1, which is enough for the control words searched below.
        const QString rtf = QString::fromLatin1(rtfFile.readAll());
        // Returns the number behind the first occurrence of a control word, or -1 when there is
        // none, which then fails the comparisons below.
        const auto control = [&rtf](const char* word) {
            const QRegularExpression re(QStringLiteral("\\\\%1(\\d+)").arg(QString::fromLatin1(word)));
            const QRegularExpressionMatch m = re.match(rtf);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        const int paperWidth = control("paperw"), marginLeft = control("margl"), marginRight = control("margr");
        // A4 is 210 mm wide, 11906 twips. The left margin of 1417.3 is written as a whole number,
        // and the right one is 1 inch.
        EXPECT_EQ(paperWidth, 11906);
        EXPECT_EQ(marginLeft, 1417);
        EXPECT_EQ(marginRight, 1440);
        int cells = 0;
        const QRegularExpression cellx(QStringLiteral("\\\\cellx(\\d+)"));
        for (const QRegularExpressionMatch& m : cellx.globalMatch(rtf)) {
            // The number after cellx is the right edge of a cell, so the limit is the width
            // between the margins, 11906 - 1417 - 1440 = 9049.
            EXPECT_LE(m.captured(1).toInt(), paperWidth - marginLeft - marginRight) << mode;
            ++cells;
        }
        EXPECT_EQ(cells, 4 * 8);                                // the header, its empty row, two works

        // The PDF: no word right of the right margin, the totals and the
        // captions whole.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) continue;
        // The PDF checks run where pdftotext is installed; without it the loop goes on to the next
        // mode after the page and RTF checks.
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(mode));
        print::WritePdf(doc.Pages(), pdf, QStringLiteral("Προϋπολογισμός"));
        QProcess p;
        // With -bbox the tool writes HTML with a box around each word, and the dash sends it to
        // standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        QStringList words;
        // Captures the right edge and the text of a word; the other three coordinates are matched
        // but not kept.
        const QRegularExpression word(QStringLiteral("<word xMin=\"[-\\d.]+\" yMin=\"[-\\d.]+\" "
                                                     "xMax=\"([-\\d.]+)\" yMax=\"[-\\d.]+\">([^<]*)</word>"));
        for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
            // The boxes are in points and the layout in twips, 20 to a point: 10466 / 20 = 523.3,
            // with half a point of tolerance.
            EXPECT_LE(m.captured(1).toDouble(), right / 20 + 0.5) << mode << " " << m.captured(2).toStdString();
            words << m.captured(2);
        }
        // Guards against an extraction that yields nothing, in which case the loop above would
        // have checked no word.
        EXPECT_GT(words.size(), 20) << html.left(500).toStdString();
        for (const QString& w : whole) EXPECT_TRUE(words.contains(w)) << mode << " " << w.toStdString();
    }

    // The offer's table (137 mm) fits between its margins and keeps its widths.
    const print::Layout& offer = *Load(0).Tg;
    std::vector<double> widths;
    const print::Item* first = nullptr;
    // Collects the widths of the first row of the first table. Row and table are both compared,
    // since another table has rows with the same numbers.
    for (const print::Item& c : offer.Pages().front().items) {
        if (c.kind != print::Item::Cell) continue;
        if (!first) first = &c;
        if (c.table == first->table && c.row == first->row) widths.push_back(c.rect.width());
    }
    // The millimetres in whole twips: 12 mm is 680, 75 mm 4252, 20 mm 1134 and 18 mm 1020. Exact
    // values show that a table that fits is not scaled at all.
    EXPECT_EQ(widths, (std::vector<double>{680, 4252, 680, 1134, 1020}));
}

// A table fitted to the page is set in one size for its body and one for
// its header, the largest at which every cell fits: in the PDF every figure
// of the table has one height.
TEST_F(BudgetMeasurementTest, AFittedTableSetsItsBodyAndItsHeaderInOneSizeEach)
{
    Category(1, QStringLiteral("Ηλεκτρικά"));
    Subcategory(11, 1, QStringLiteral("Γραμμές"));
    // The long total, 120 * 217.2824 = 26.073,89, next to short ones: if cells were fitted one by
    // one, this one would come out smaller than its neighbours.
    AddWork({.aa = 1, .category = 1, .subcategory = 11, .description = QStringLiteral("Γραμμή τροφοδοσίας"),
             .quantity = 120, .price = 217.2824, .total = 26073.89});
    AddWork({.aa = 2, .category = 1, .subcategory = 11, .description = QStringLiteral("Πρίζα"),
             .unit = QStringLiteral("Τεμ."), .quantity = 3, .price = 85, .total = 255});
    AddWork({.aa = 3, .category = 1, .subcategory = 11, .description = QStringLiteral("Πίνακας"),
             .unit = QStringLiteral("Τεμ."), .quantity = 1, .price = 1234.56, .total = 1234.56});
    Exec(QStringLiteral("update taytothta set Eisagvgh = null, epilogos = null"));
    // A large font of 14 points makes sure that the table does not fit as it is.
    Params(QStringLiteral("epi_perigrafh_sthlvn = 1, ycos_grammatoshras = 14"));
    const print::Layout& doc = *Load(2).Tg;

    // The page model: one size for the header row, one for the body rows.
    std::map<int, std::set<double>> header, body;
    QSet<QString> figures;
    const QRegularExpression figure(QStringLiteral("^[\\d.]+,\\d\\d$"));
    for (const print::Page& page : doc.Pages())
        for (const print::Item& c : page.items) {
            if (c.kind != print::Item::Cell) continue;
            (c.row == 0 ? header : body)[c.table].insert(c.font.size);
            // Collects the distinct figures of the body to look for in the PDF. The zeros of the
            // discount columns are left out, as they repeat in each row.
            if (c.row > 0 && figure.match(c.text).hasMatch() && c.text != QLatin1String("0,00")) figures.insert(c.text);
        }
    // The three works share a subcategory and so one table. The checks that follow rely on this
    // when they read the first entry of the maps.
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(header.begin()->second.size(), 1u);
    ASSERT_EQ(body.begin()->second.size(), 1u);
    // Below the requested 14 points, so the fitting really took place and the equal sizes are its
    // result.
    EXPECT_LT(*body.begin()->second.begin(), 14.0);        // the table was fitted
    EXPECT_GE(figures.size(), 6);

    // The PDF: every figure of the table as high as every other.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
    // The page model has been checked by now; from here on pdftotext is needed, and without it the
    // test is skipped.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("budget.pdf"));
    print::WritePdf(doc.Pages(), pdf, QStringLiteral("Προϋπολογισμός"));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Captures top, bottom and text of a word; the height is the difference of the first two.
    const QRegularExpression word(QStringLiteral("<word xMin=\"[-\\d.]+\" yMin=\"([-\\d.]+)\" "
                                                 "xMax=\"[-\\d.]+\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    std::map<QString, double> heights;
    for (const QRegularExpressionMatch& m : word.globalMatch(html))
        if (figures.contains(m.captured(3)))
            heights[m.captured(3)] = m.captured(2).toDouble() - m.captured(1).toDouble();
    // A figure that was broken in the PDF would not be found as one word and would be missing
    // here.
    ASSERT_EQ(heights.size(), size_t(figures.size())) << html.left(800).toStdString();
    for (const auto& [text, height] : heights)
        EXPECT_NEAR(height, heights.begin()->second, 0.01) << text.toStdString();
}
