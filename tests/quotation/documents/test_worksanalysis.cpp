// The works analysis: the lines of each work with a breakdown, numbered and
// shaded, under their category and work, with the work's total; the lines
// of the mode's own breakdown only.
#include "tests/quotation/documents/DocumentFixture.h"

namespace {

// One printed table row, put together from its cell items; shade -1 stands for a row without
// shading, as the caption's blank second row and the totals have it.
struct Row {
    QStringList cells;
    long shade = -1;
    bool bold = false;
};

// Both tests' modes share one category and two works, while each test adds its own breakdown
// lines.
class AnalysisTest : public testsupport::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the database is used.
        if (HasFatalFailure()) return;
        Exec("insert into kathgories (aa, Perigrafh) values (900, 'Ηλεκτρικά')");
        // The same keys go into both work tables, so a line of either breakdown finds its work.
        for (const char* works : {"ergasies", "ergasies_proyp"})
            Exec(QStringLiteral("insert into %1 (aa, AA_kathgorias, AA_ypokathgorias, Perigrafh) values "
                                "(901, 900, 0, 'Γραμμές'), (902, 900, 0, 'Πρίζες')").arg(QLatin1String(works)));
    }
    // Lays the analysis out in a document of its own.
    const print::LayoutControl& LayOut(int mode)
    {
        // The returned reference is to the loaded window's control, so a test finishes with one
        // mode's pages before it lays out the next.
        print::LayoutControl& tg = *Load(mode).Tg;
        tg.StartDoc();
        window->LayOutWorksAnalysis();
        tg.EndDoc();
        return tg;
    }
    // The table rows of a page.
    static std::vector<Row> Rows(const print::Page& page)
    {
        std::vector<Row> rows;
        for (const print::Item& it : page.items) {
            if (it.kind != print::Item::Cell) continue;
            // A cell of column 0 opens a row and gives it its shade and boldness; the later cells
            // only add text. The first cell of a page must therefore be of column 0, since
            // rows.back() needs a row to exist.
            if (it.col == 0) rows.push_back({{}, it.shade, it.font.bold});
            rows.back().cells << it.text;
        }
        return rows;
    }
};

} // namespace

TEST_F(AnalysisTest, WithoutLinesOneParagraphAndNoNewPage)
{
    // The line belongs to the job's own breakdown, so in mode 2 there is nothing to print.
    Exec("insert into katametrhsh (aa_ergasias, Perigrafh, Metrhsh, Synolo) values (901, 'α', '1', 1)");
    const print::LayoutControl& tg = LayOut(2);          // the budget's lines only
    ASSERT_EQ(tg.PageCount(), 1);
    EXPECT_EQ(Texts(tg.Pages()[0]), QStringList{QStringLiteral("Δεν υπάρχει ανάλυση για καμία εργασία")});
}

TEST_F(AnalysisTest, EachWorkItsHeadingNumberedShadedLinesAndBoldTotal)
{
    // Stored out of key order, with a line without value.
    Exec("insert into katametrhsh (AA, aa_ergasias, Perigrafh, Metrhsh, Synolo) values "
         "(7, 901, 'γ', '(1+1)*2', 4), (3, 901, 'α', '2*3', 6), (5, 901, 'β', '', null), (9, 902, 'δ', '1,5', 1.5)");
    // This line must stay out of mode 1 and be the sole line of mode 2 further down.
    Exec("insert into katametrhsh_proyp (aa_ergasias, Perigrafh, Metrhsh, Synolo) values (902, 'ε', '8', 8)");
    const print::LayoutControl& tg = LayOut(1);
    ASSERT_EQ(tg.PageCount(), 2);
    // With lines to show, the analysis begins on a new page and leaves the first one empty.
    EXPECT_EQ(Texts(tg.Pages()[0]), QStringList());
    const print::Page& page = tg.Pages()[1];
    EXPECT_EQ(Texts(page), (QStringList{"Ανάλυση των εργασιών", "Ηλεκτρικά", "Γραμμές", "Ηλεκτρικά", "Πρίζες"}));
    EXPECT_EQ(page.items[0].font.size, 14);
    EXPECT_EQ(page.items[0].colour, 255);                // the category colour

    const long header = window->HeaderColour, alt = window->AltRowColour;
    const QStringList captions{"A/A  ", "Περιγραφή", "Μέτρηση", "Σύνολο  "}, empty{"", "", "", ""};
    const std::vector<Row> rows = Rows(page);
    // Keys 3, 5 and 7 give the order α, β, γ, numbered 1 to 3 with the odd rows shaded. The Null
    // value prints as an empty cell and adds nothing: 6 + 4 = 10,00. Numbering and shading start
    // again with the second work.
    const std::vector<Row> expected = {
        {captions, header}, {empty, -1},
        {{"1", "α", "2*3", "6,00"}, alt}, {{"2", "β", "", ""}, -1}, {{"3", "γ", "(1+1)*2", "4,00"}, alt},
        {{"", "", "", "10,00"}, -1, true},
        {captions, header}, {empty, -1},
        {{"1", "δ", "1,5", "1,50"}, alt},
        {{"", "", "", "1,50"}, -1, true}};
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].cells, expected[i].cells) << i;
        EXPECT_EQ(rows[i].shade, expected[i].shade) << i;
        EXPECT_EQ(rows[i].bold, expected[i].bold) << i;
    }
    // The bold totals and coloured headings must not carry over into what is printed next.
    EXPECT_EQ(tg.Font().size, 11);
    EXPECT_FALSE(tg.Font().bold);
    EXPECT_EQ(tg.TextColor(), 0);

    const print::LayoutControl& budget = LayOut(2);
    ASSERT_EQ(budget.PageCount(), 2);
    const std::vector<Row> only = Rows(budget.Pages()[1]);
    // Captions, blank row, one line and the total make four rows, so index 2 is the line.
    ASSERT_EQ(only.size(), 4u);
    EXPECT_EQ(only[2].cells, (QStringList{"1", "ε", "8", "8,00"}));
}

TEST_F(AnalysisTest, AWorksTotalOfSinglesPrintsAsItsDigits)
{
    // 1,5 and 1,175 sum to the Single 2,675, held as 2,67499995...
    Exec("insert into katametrhsh (aa_ergasias, Perigrafh, Metrhsh, Synolo) values "
         "(901, 'α', '1,5', 1.5), (901, 'β', '1,175', 1.175)");
    const print::LayoutControl& tg = LayOut(1);
    ASSERT_EQ(tg.PageCount(), 2);
    const std::vector<Row> rows = Rows(tg.Pages()[1]);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows.back().bold);
    // Rounding the stored value would give 2,67; rounding its decimal digits, 2,675, gives the
    // expected 2,68.
    EXPECT_EQ(rows.back().cells, (QStringList{"", "", "", "2,68"}));
}
