// The quotation editor's arithmetic and database work without the form: the
// after-edit of a measurement or budget row, the write-backs, the category
// and job totals, the extra discount and profit, and the copy of the budget.
#include "quotation/jobs/CopyBudgetToMeasurement.h"
#include "quotation/jobs/QuotationRows.h"
#include "quotation/jobs/QuotationTotals.h"
#include "tests/quotation/jobs/QuotationFixture.h"

namespace {

using QuotationRows::AfterEdit;

// Feeds AfterEdit the raw text of the three cells and compares both the texts it hands back and
// its three refusal flags. The discount is quantity times price times percentage over 100, and the
// total is what remains: 3 x 12,50 = 37,50, 10 % of it is 3,75, leaving 33,75. Quantity, price and
// percentage come back with two decimals, while discount and total keep the decimals they have.
TEST(QuotationRowsTest, AfterEditComputesTheRowAsTheCellsShowIt)
{
    // The first line holds the typed texts, the second the expected texts and the last the
    // expected refusals. The order matters because the cases are filled by position.
    struct Case {
        const char *q, *p, *pct;
        const char *quantity, *price, *percent, *discount, *total;
        bool badQuantity, badPrice, badPercent;
    };
    // A refused price or percentage comes back as "0,0", but an erased price and a refused
    // quantity as "0,00". In the last two cases each figure fits a Single by itself: 1E20 x 1E20 =
    // 1E40 exceeds about 3,4E38, so the quantity goes, and 1E18 x 1E29 / 100 = 1E45 does too, so
    // only the percentage goes and the total stays 1E+18.
    const Case cases[] = {
        {"3", "12,50", "10", "3,00", "12,50", "10,00", "3,75", "33,75", false, false, false},
        {"3", "19,99", "7,5", "3,00", "19,99", "7,50", "4,49775", "55,47225", false, false, false},
        {"2,5", "1.234,56", "12", "2,50", "1.234,56", "12,00", "370,368", "2716,032", false, false, false},
        // An erased price is 0 without a message; two commas are refused.
        {"3", "", "10", "3,00", "0,00", "10,00", "0", "0", false, false, false},
        {"3", ",,", "10", "3,00", "0,0", "10,00", "0", "0", false, true, false},
        {",,", "5", ",,", "0,00", "5,00", "0,0", "0", "0", true, false, true},
        // A quantity no Single holds (a breakdown's sum) is refused as a bad one.
        {"99999999999999999999999999999999999999999", "1", "0", "0,00", "1,00", "0,00", "0", "0", true, false, false},
        // A product no Single holds refuses the quantity, a discount none
        // holds the percentage: the row never shows or stores what no
        // figure is.
        {"100000000000000000000", "100000000000000000000", "10", "0,00", "100.000.000.000.000.000.000,00", "10,00", "0",
         "0", true, false, false},
        {"1000000000", "1000000000", "100000000000000000000000000000", "1.000.000.000,00", "1.000.000.000,00", "0,0",
         "0", "1E+18", false, false, true},
    };
    for (const Case& c : cases) {
        const QuotationRows::RowEdit e = AfterEdit(QString::fromUtf8(c.q), QString::fromUtf8(c.p), QString::fromUtf8(c.pct));
        EXPECT_EQ(e.quantity, QString::fromUtf8(c.quantity)) << c.q << " " << c.p;
        EXPECT_EQ(e.price, QString::fromUtf8(c.price)) << c.p;
        EXPECT_EQ(e.percent, QString::fromUtf8(c.percent)) << c.pct;
        EXPECT_EQ(e.discountValue, QString::fromUtf8(c.discount)) << c.p;
        EXPECT_EQ(e.total, QString::fromUtf8(c.total)) << c.p;
        EXPECT_EQ(e.badQuantity, c.badQuantity) << c.q;
        EXPECT_EQ(e.badPrice, c.badPrice) << c.p;
        EXPECT_EQ(e.badPercent, c.badPercent) << c.pct;
    }
}

TEST(QuotationRowsTest, FlagsAndQuantityFormats)
{
    // Both spellings of a stored Yes count, the word in either case and the numbers 1 and -1.
    // Empty text and unknown words read as No instead of raising an error.
    for (const char* on : {"True", "true", "1", "-1"}) EXPECT_TRUE(QuotationRows::ReadFlag(QString::fromUtf8(on))) << on;
    for (const char* off : {"False", "0", "", "abc"}) EXPECT_FALSE(QuotationRows::ReadFlag(QString::fromUtf8(off))) << off;
    // The unit is matched exactly. A small first letter or a trailing full stop is enough to lose
    // the two decimals.
    EXPECT_EQ(QuotationRows::QuantityFormat(QStringLiteral("Μετρ")), QStringLiteral("###,##0.00"));
    for (const char* unit : {"μετρ", "Μετρ.", "τεμ"})
        EXPECT_EQ(QuotationRows::QuantityFormat(QString::fromUtf8(unit)), QStringLiteral("##0")) << unit;
    // The comma is the decimal sign and the dot groups thousands, so "1.234,56" is one number.
    for (const char* single : {"12,5", "1.234,56", "0", "-3"})
        EXPECT_TRUE(QuotationRows::IsSingle(QString::fromUtf8(single))) << single;
    // Empty text is no Single here, although AfterEdit takes an erased price as 0 without flagging
    // it. A caller that wants empty to mean 0 has to handle it before asking.
    for (const char* none : {"", ",,", "abc", "99999999999999999999999999999999999999999"})
        EXPECT_FALSE(QuotationRows::IsSingle(QString::fromUtf8(none))) << none;
}

class QuotationDbTest : public QuotationFixture {};

// The offer and the measurement write different fields. This test pins the offer's side: price,
// discount percentage, chosen flag and shown flag go to the work and to its budget twin alike.
TEST_F(QuotationDbTest, OfferWriteBackTouchesOnlyItsFourFieldsInBothTables)
{
    // The fields the offer must leave alone, read from both tables before the write and compared
    // again at the end. "union all" keeps the rows that are equal in the two tables, so a change
    // in either one shows.
    const QString before = Rows(QStringLiteral("select aa, Posothta, Ajia_Ekptvshs, Synolo, Perigrafh from ergasies "
                                               "union all select aa, Posothta, Ajia_Ekptvshs, Synolo, Perigrafh "
                                               "from ergasies_proyp"));
    // Each row is the work's key, price, discount percentage, chosen flag and shown flag. The
    // flags arrive as cell text, so "1" has to be stored as True.
    QuotationRows::WriteBackOffer(*db, {{10, QStringLiteral("15,5"), QStringLiteral("12,50"), QStringLiteral("1"),
                                         QStringLiteral("False")},
                                        // Empty cells (listed Nulls) keep what is stored.
                                        {11, QString(), QString(), QString(), QString()}});
    for (const char* table : {"ergasies", "ergasies_proyp"}) {
        EXPECT_EQ(Rows(QStringLiteral("select Timh, Pososto_Ekptvshs, Einai_Epilegmenh, Na_emfanizetai from %1 "
                                      "where aa in (10, 11) order by aa").arg(QLatin1String(table))),
                  QStringLiteral("15,5|12,5|True|False\n1234,56|12|False|True\n")) << table;
    }
    EXPECT_EQ(Rows(QStringLiteral("select aa, Posothta, Ajia_Ekptvshs, Synolo, Perigrafh from ergasies union all "
                                  "select aa, Posothta, Ajia_Ekptvshs, Synolo, Perigrafh from ergasies_proyp")),
              before);
}

// WriteBack returns the sums of the rows it was given, while the stored rows show which cells were
// skipped, zeroed or turned into the chosen flag.
TEST_F(QuotationDbTest, MeasurementWriteBackStoresSinglesAndMarksBothTables)
{
    // The 1 selects the measurement. Each row is key, quantity, price, percentage, discount and
    // total, as text in the form the cells show it.
    const QuotationRows::Sums s = QuotationRows::WriteBack(
        *db, 1, {{10, QStringLiteral("3,00"), QStringLiteral("19,99"), QStringLiteral("7,50"),
                  QStringLiteral("4,49775"), QStringLiteral("55,47225")},
                 // A listed Null quantity and discount % stay; the rest store 0.
                 {12, QString(), QString(), QString(), QString(), QString()},
                 // A work whose budget twin is missing is written where it exists.
                 {13, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"),
                  QStringLiteral("2")}});
    // 55,47225 + 0 + 2 = 57,47225: the empty row adds nothing, and the work without a budget twin
    // still counts.
    EXPECT_FLOAT_EQ(s.total, 57.47225f);
    EXPECT_FLOAT_EQ(s.discount, 4.49775f);
    // Read through a recordset because the text Rows returns can't tell a Single from a Double,
    // and the stored type is what is checked here.
    auto rs = db->OpenRecordset(QStringLiteral("select Synolo from ergasies where aa = 10"), dao::dbOpenSnapshot);
    EXPECT_EQ(rs->Fields(0).Value().type(), rt::Variant::Type::Single);
    EXPECT_EQ(rs->Fields(0).Value().toSingle(), 55.47225f);
    rs->Close();
    // The chosen flag is not among the cells passed in. Works 10 and 13, with quantities 3 and 1,
    // become True, and work 12, without one, becomes False. An empty field between two bars is a
    // Null.
    EXPECT_EQ(Rows(QStringLiteral("select aa, Posothta, Timh, Pososto_Ekptvshs, Synolo, Einai_Epilegmenh from ergasies "
                                  "where aa in (10, 12, 13) order by aa")),
              QStringLiteral("10|3|19,99|7,5|55,47225|True\n12||0||0|False\n13|1|2|0|2|True\n"));
    // The budget keeps its quantity; only the chosen flag reaches it.
    EXPECT_EQ(Rows(QStringLiteral("select Posothta, Einai_Epilegmenh from ergasies_proyp where aa = 10")),
              QStringLiteral("5|True\n"));
}

// Each list is flattened to the text form that Rows gives, so contents and order by key are
// compared in one step.
TEST_F(QuotationDbTest, TreeReadsListCategoriesSubcategoriesAndTheMarkedOnes)
{
    QString categories;
    for (const QuotationRows::Category& c : QuotationRows::Categories(*db))
        categories += c.key + QLatin1Char('|') + c.description + QLatin1Char('\n');
    EXPECT_EQ(categories, Rows(QStringLiteral("select aa, perigrafh from kathgories order by aa")));
    QString subcategories;
    for (const QuotationRows::Subcategory& s : QuotationRows::Subcategories(*db))
        subcategories += s.key + QLatin1Char('|') + s.category + QLatin1Char('|') + s.description + QLatin1Char('\n');
    EXPECT_EQ(subcategories, Rows(QStringLiteral("select aa, aa_kathgorias, perigrafh from ypokathgoria order by aa")));
    // Without this, an empty list compared with an empty table would pass.
    EXPECT_FALSE(subcategories.isEmpty());

    // A work with a quantity marks its subcategory.
    db->Execute(QStringLiteral("update ergasies set einai_epilegmenh = false"), dao::dbFailOnError);
    // All marks are cleared first, so that the one found later can only come from the write-back
    // that follows.
    EXPECT_TRUE(QuotationRows::MarkedSubcategories(*db).isEmpty());
    QuotationRows::WriteBack(*db, 1, {{10, QStringLiteral("3,00"), QStringLiteral("1"), QStringLiteral("0"),
                                       QStringLiteral("0"), QStringLiteral("3")}});
    const QSet<QString> marked = QuotationRows::MarkedSubcategories(*db);
    // Rows ends each record with a line break, which has to go before the text can equal a key in
    // the set.
    const QString subcategory = Rows(QStringLiteral("select aa_ypokathgorias from ergasies where aa = 10")).trimmed();
    EXPECT_EQ(marked, QSet<QString>{subcategory});
}

// Works are summed into their category and categories into the job. The percentage is the discount
// over total plus discount, the price before the discount: 150 / (850 + 150) = 15 %.
TEST_F(QuotationDbTest, CategoryAndJobTotalsPerMode)
{
    Exec("update ergasies set Synolo = 500, Ajia_Ekptvshs = 100 where aa = 10");
    Exec("update ergasies set Synolo = 350, Ajia_Ekptvshs = 50 where aa = 11");
    // A work with Null amounts must count as nothing and not turn the category's sums into Null.
    Exec("update ergasies set Synolo = null, Ajia_Ekptvshs = null where aa = 12");
    const QuotationTotals::Sums s = QuotationTotals::StoreCategory(*db, 1, 1);
    EXPECT_FLOAT_EQ(s.total, 850);
    EXPECT_FLOAT_EQ(s.discount, 150);
    // The empty last field is the budget's total, still Null: mode 1 writes the measurement's
    // columns only.
    EXPECT_EQ(Rows(QStringLiteral("select Pososto_ekptvshs, AjiaEkptvshs, Synolo, Synolo_proyp from kathgories where aa = 1")),
              QStringLiteral("15|150|850|\n"));
    // Totals of zero give the percentage 0 whatever the discounts; no works at all sum 0.
    Exec("update ergasies_proyp set Synolo = 0, Ajia_Ekptvshs = 40 where aa_kathgorias = 1");
    // Mode 2 reads the budget's works and writes the columns ending in _proyp. The 120 expected
    // for category 1 is three works at 40 each.
    QuotationTotals::StoreCategory(*db, 2, 1);
    QuotationTotals::StoreCategory(*db, 2, 2);
    EXPECT_EQ(Rows(QStringLiteral("select Pososto_Ekptvhshs_proyp, AjiaEkptvshs_proyp, Synolo_proyp from kathgories order by aa")),
              QStringLiteral("0|120|0\n0|0|0\n"));
    const QuotationTotals::Sums job = QuotationTotals::JobSums(*db, 1);
    EXPECT_EQ(QuotationTotals::PercentText(job, QStringLiteral("###,##0.00")), QStringLiteral("15,00"));
    // Total and discount cancel out here, so the percentage would divide by zero. It gives a plain
    // "0", not "0,00".
    EXPECT_EQ(QuotationTotals::PercentText({-5, 5}, QStringLiteral("###,##0.00")), QStringLiteral("0"));
}

// Recalculate takes the box just left as the given figure and derives the others from it and from
// L, the job's cost before the extra discount. Store and Load then carry the five texts to and
// from the columns of the mode.
TEST_F(QuotationDbTest, ExtraDiscountProfitAndFinalCost)
{
    using QuotationTotals::Cost;
    // Boxes are numbered as the fields of Cost begin: 0 percentage, 1 amount, 2 cost, 3 profit.
    // The final cost has no box of its own.
    struct Case {
        int box;
        Cost in;
        float L;
        Cost out;
    };
    // Leaving box 0 with 10 % of 1000 gives 100 off, 900 left and, with 20 % profit, 1.080.
    // Leaving box 2 works backwards: 850 means 150 off, hence 15 %. With L = 0 the percentage is 0
    // instead of a division by zero, and the amount still counts. Box 3 leaves the first three
    // texts untouched and only forms 950 x 1,10 = 1.045.
    const Case cases[] = {
        {0, {"10", "0", "0", "20", "0"}, 1000, {"10,000", "100,00", "900,00", "20,00", "1.080,00"}},
        {2, {"0", "0", "850", "0", "0"}, 1000, {"15", "150,00", "850,00", "0,00", "850,00"}},
        {1, {"0", "123,45", "0", "0", "0"}, 1000, {"12,345", "123,45", "876,55", "0,00", "876,55"}},
        {1, {"0", "50", "0", "0", "0"}, 0, {"0", "50,00", "-50,00", "0,00", "-50,00"}},
        {3, {"5", "50,00", "950,00", "10", "0"}, 1000, {"5", "50,00", "950,00", "10,00", "1.045,00"}},
        // The percentage an amount left in the box is taken as the box then
        // shows and stores it, so that the amount agrees with it at once.
        {0, {"12,34568", "12.345,68", "87.654,32", "0", "0"}, 100000,
         {"12,346", "12.346,00", "87.654,00", "0,00", "87.654,00"}},
    };
    for (const Case& c : cases) {
        // Recalculate changes its argument in place, so it works on a copy of the case.
        Cost got = c.in;
        EXPECT_TRUE(QuotationTotals::Recalculate(c.box, got, c.L)) << c.box;
        EXPECT_EQ(got.percent, c.out.percent) << c.box;
        EXPECT_EQ(got.amount, c.out.amount) << c.box;
        EXPECT_EQ(got.cost, c.out.cost) << c.box;
        EXPECT_EQ(got.profit, c.out.profit) << c.box;
        EXPECT_EQ(got.final, c.out.final) << c.box;
    }
    // A cleared box shows "0" and derives nothing.
    Cost cleared{"10,000", "100,00", "900,00", "", "1.080,00"};
    // False tells the caller that nothing was derived. The final cost therefore still belongs to
    // the earlier profit.
    EXPECT_FALSE(QuotationTotals::Recalculate(3, cleared, 1000));
    EXPECT_EQ(cleared.profit, QStringLiteral("0"));
    EXPECT_EQ(cleared.final, QStringLiteral("1.080,00"));

    Cost stored{"10,000", "100,00", "900,00", "20,00", "1.080,00"};
    QuotationTotals::Store(*db, 2, stored);
    // The profit column has no _proyp twin, so both modes share it. The last field is the
    // measurement's own cost, and its 0 shows that mode 2 left it alone.
    EXPECT_EQ(Rows(QStringLiteral("select pososto_ekptvshs_proyp, ajia_ekptvshs_proyp, synoloTavloras_proyp, "
                                  "ergolabiko_kerdos, Synolo_me_ergolabiko_kerdos_proyp, synolotavloras from taytothta")),
              QStringLiteral("10|100|900|20|1080|0\n"));
    const Cost loaded = QuotationTotals::Load(*db, 2);
    // The database holds plain 10. Load formats it again, with three decimals for the percentage
    // and two for money.
    EXPECT_EQ(loaded.percent, QStringLiteral("10,000"));
    EXPECT_EQ(loaded.final, QStringLiteral("1.080,00"));
    // The column names are spelled differently per mode: ajia_eptvshs here, ajia_ekptvshs_proyp
    // for the budget. Take them from the table, not by adding a suffix.
    Exec("update taytothta set pososto_ekptvshs = null, ajia_eptvshs = null, synolotavloras = null, "
         "ergolabiko_kerdos = null, Synolo_me_ergolabiko_kerdos = null");
    const Cost nulls = QuotationTotals::Load(*db, 1);
    for (const QString& t : {nulls.percent, nulls.amount, nulls.cost, nulls.profit, nulls.final})
        EXPECT_EQ(t, QStringLiteral("0"));
}

// Only the percentage is carried into a later recalculation, so it must survive storing with all
// three decimals. Cut to two, 12,345 would give an amount of 123,50 or 123,40 instead of 123,45.
TEST_F(QuotationDbTest, ReopenedEditorKeepsTheExtraDiscountAnAmountLeft)
{
    // An amount typed with L = 1000 leaves the percentage 12,345; the editor
    // opened again and a row edited (the same L) must derive the same amount
    // and cost as without the reopening.
    using QuotationTotals::Cost;
    for (const int mode : {1, 2}) {
        Cost typed{"0", "123,45", "0", "10", "0"};
        ASSERT_TRUE(QuotationTotals::Recalculate(1, typed, 1000));
        QuotationTotals::Store(*db, mode, typed);
        // This copy stands for the editor that was never closed: a row edit recalculates from box
        // 0, the percentage, and not from the amount once typed.
        Cost kept = typed;
        ASSERT_TRUE(QuotationTotals::Recalculate(0, kept, 1000));
        Cost reopened = QuotationTotals::Load(*db, mode);
        EXPECT_EQ(reopened.percent, QStringLiteral("12,345")) << mode;
        ASSERT_TRUE(QuotationTotals::Recalculate(0, reopened, 1000));
        EXPECT_EQ(reopened.percent, kept.percent) << mode;
        EXPECT_EQ(reopened.amount, QStringLiteral("123,45")) << mode;
        EXPECT_EQ(reopened.cost, QStringLiteral("876,55")) << mode;
        EXPECT_EQ(reopened.final, kept.final) << mode;
    }
}

// Works, breakdown lines, cost figures and category totals are each given budget values unlike the
// measurement's, so that a part left out of the copy shows.
TEST_F(QuotationDbTest, CopyMakesTheMeasurementEqualTheBudgetOrChangesNothing)
{
    // An old measurement line that the copy has to remove. The budget's lines keep their own
    // numbers, 7 and 9.
    Exec("insert into katametrhsh (AA, aa_ergasias, Perigrafh, Metrhsh, Synolo) values (1, 10, 'παλιά', '1', 1)");
    Exec("insert into katametrhsh_proyp (AA, aa_ergasias, Perigrafh, Metrhsh, Synolo) values (7, 10, 'α', '2*1,25', 2.5)");
    Exec("insert into katametrhsh_proyp (AA, aa_ergasias, Perigrafh, Metrhsh, Synolo) values (9, 11, 'β', '3', 3)");
    Exec("update taytothta set pososto_ekptvshs_proyp = 5, ajia_ekptvshs_proyp = 50, synoloTavloras_proyp = 950, "
         "Synolo_me_ergolabiko_kerdos_proyp = 1045, ergolabiko_kerdos = 10");
    Exec("update kathgories set Pososto_Ekptvhshs_proyp = 15, AjiaEkptvshs_proyp = 150, Synolo_proyp = 850 where aa = 1");
    // Work 13 is left out because it has no budget twin to compare with. The same query serves
    // both tables, which share these column names.
    const QString works = QStringLiteral("select aa, Posothta, Timh, Pososto_Ekptvshs, Ajia_Ekptvshs, Synolo, Geniko_Synolo, "
                                         "Einai_Epilegmenh, Na_emfanizetai from %1 where aa <> 13 order by aa");
    CopyBudgetToMeasurement(*db);
    EXPECT_EQ(Rows(works.arg(QStringLiteral("ergasies"))), Rows(works.arg(QStringLiteral("ergasies_proyp"))));
    const QString lines = QStringLiteral("select * from %1 order by AA");
    EXPECT_EQ(Rows(lines.arg(QStringLiteral("katametrhsh"))), Rows(lines.arg(QStringLiteral("katametrhsh_proyp"))));
    EXPECT_EQ(Rows(QStringLiteral("select Pososto_ekptvshs, Ajia_Eptvshs, synolotavloras, Synolo_me_ergolabiko_kerdos, "
                                  "ergolabiko_kerdos from taytothta")),
              QStringLiteral("5|50|950|1045|10\n"));
    EXPECT_EQ(Rows(QStringLiteral("select Pososto_ekptvshs, AjiaEkptvshs, Synolo from kathgories order by aa")),
              Rows(QStringLiteral("select Pososto_Ekptvhshs_proyp, AjiaEkptvshs_proyp, Synolo_proyp from kathgories order by aa")));
    // The work without a budget twin keeps its values.
    EXPECT_EQ(Rows(QStringLiteral("select Posothta, Timh from ergasies where aa = 13")), QStringLiteral("4|7\n"));

    // A statement that fails leaves the measurement as it was.
    Exec("update ergasies set Posothta = 99");
    const QString before = Dump(*db);
    Exec("drop table katametrhsh_proyp");
    // The state to compare with is the one after the table is dropped, since dropping it changes
    // the dump as well.
    const QString without = Dump(*db);
    EXPECT_NE(ErrorOf([&] { CopyBudgetToMeasurement(*db); }).Number(), 0);
    EXPECT_EQ(Dump(*db), without);
    // The two dumps differ only by the dropped table, which proves that Dump notices such a change
    // and that the equality above means something.
    EXPECT_NE(before, without);
}

} // namespace
