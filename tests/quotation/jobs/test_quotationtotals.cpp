// All category totals and the job's sums stored in one transaction.
#include "quotation/jobs/QuotationTotals.h"
#include "tests/quotation/jobs/QuotationFixture.h"

namespace {

class QuotationTotalsTest : public QuotationFixture {};

// StoreTotals must leave the same rows as a StoreCategory call per category, and also return the
// sums.
TEST_F(QuotationTotalsTest, StoresEachCategoryAsOneByOneAndSumsTheJob)
{
    Exec("update ergasies set Synolo = 500, Ajia_Ekptvshs = 100 where aa = 10");
    Exec("update ergasies set Synolo = 350, Ajia_Ekptvshs = 50 where aa = 11");
    Exec("update ergasies set Synolo = 85, Ajia_Ekptvshs = 15 where aa = 20");
    const QString stored = QStringLiteral("select aa, Pososto_ekptvshs, AjiaEkptvshs, Synolo from kathgories order by aa");
    // The reference result, 850 / 150 and 85 / 15, which is 15 % in both categories.
    for (int32_t c : {1, 2}) QuotationTotals::StoreCategory(*db, 1, c);
    const QString oneByOne = Rows(stored);
    // Emptied so that the comparison below can't pass on figures left by the single calls.
    Exec("update kathgories set Pososto_ekptvshs = null, AjiaEkptvshs = null, Synolo = null");

    const QuotationTotals::StoredTotals t = QuotationTotals::StoreTotals(*db, 1, {2, 1});
    EXPECT_EQ(Rows(stored), oneByOne);
    EXPECT_EQ(oneByOne, QStringLiteral("1|15|150|850\n2|15|15|85\n"));
    // Stops here on a wrong size, as the lines below index both elements.
    ASSERT_EQ(t.categories.size(), 2u);
    EXPECT_FLOAT_EQ(t.categories[0].total, 85);   // in the order given
    EXPECT_FLOAT_EQ(t.categories[1].total, 850);
    // 850 + 85 = 935, and 150 + 15 = 165.
    EXPECT_FLOAT_EQ(t.job.total, 935);
    EXPECT_FLOAT_EQ(t.job.discount, 165);
    EXPECT_FALSE(db->InTransaction());
}

// The categories' updates and the job's sums stand or fall together, in either mode.
TEST_F(QuotationTotalsTest, AFailureAfterTheCategoriesStoresNoneAndIsThrown)
{
    Exec("update ergasies set Synolo = 500, Ajia_Ekptvshs = 100 where aa = 10");
    Exec("update ergasies_proyp set Synolo = 85, Ajia_Ekptvshs = 15 where aa = 20");
    // Recognisable old figures, unlike the works' sums, so that an update that was not rolled back
    // shows.
    Exec("update kathgories set Synolo = 7, Synolo_proyp = 8, AjiaEkptvshs = 1, AjiaEkptvshs_proyp = 2");
    // Two more categories whose totals sum beyond what a single holds: the
    // job's sums fail after both listed categories were updated.
    for (const char* aa : {"3", "4"})
        Exec(QStringLiteral("insert into kathgories (aa, perigrafh, Synolo, Synolo_proyp) values (%1, 'Άλλα %1', 3e38, 3e38)")
                 .arg(QLatin1String(aa)).toUtf8().constData());
    const QString stored = QStringLiteral("select aa, Synolo, AjiaEkptvshs, Synolo_proyp, AjiaEkptvshs_proyp "
                                          "from kathgories where aa < 3 order by aa");
    const QString before = Rows(stored);
    for (int mode : {1, 2}) {
        EXPECT_THROW(QuotationTotals::StoreTotals(*db, mode, {1, 2}), rt::Error) << mode;
        EXPECT_EQ(Rows(stored), before) << mode;
        // The failed call must also end its transaction, or the next pass would start inside it.
        EXPECT_FALSE(db->InTransaction());
    }
    // Without it the same call stores.
    Exec("delete from kathgories where aa > 2");
    QuotationTotals::StoreTotals(*db, 1, {1, 2});
    EXPECT_NE(Rows(stored), before);
}

} // namespace
