// All category totals and the job's sums stored in one transaction.
#include "quotation/jobs/QuotationTotals.h"
#include "tests/quotation/jobs/QuotationFixture.h"

namespace {

class QuotationTotalsTest : public QuotationFixture {};

TEST_F(QuotationTotalsTest, StoresEachCategoryAsOneByOneAndSumsTheJob)
{
    Exec("update ergasies set Synolo = 500, Ajia_Ekptvshs = 100 where aa = 10");
    Exec("update ergasies set Synolo = 350, Ajia_Ekptvshs = 50 where aa = 11");
    Exec("update ergasies set Synolo = 85, Ajia_Ekptvshs = 15 where aa = 20");
    const QString stored = QStringLiteral("select aa, Pososto_ekptvshs, AjiaEkptvshs, Synolo from kathgories order by aa");
    for (int32_t c : {1, 2}) QuotationTotals::StoreCategory(*db, 1, c);
    const QString oneByOne = Rows(stored);
    Exec("update kathgories set Pososto_ekptvshs = null, AjiaEkptvshs = null, Synolo = null");

    const QuotationTotals::StoredTotals t = QuotationTotals::StoreTotals(*db, 1, {2, 1});
    EXPECT_EQ(Rows(stored), oneByOne);
    EXPECT_EQ(oneByOne, QStringLiteral("1|15|150|850\n2|15|15|85\n"));
    ASSERT_EQ(t.categories.size(), 2u);
    EXPECT_FLOAT_EQ(t.categories[0].total, 85);   // in the order given
    EXPECT_FLOAT_EQ(t.categories[1].total, 850);
    EXPECT_FLOAT_EQ(t.job.total, 935);
    EXPECT_FLOAT_EQ(t.job.discount, 165);
    EXPECT_FALSE(db->InTransaction());
}

TEST_F(QuotationTotalsTest, AFailedCategoryStoresNoneAndIsThrown)
{
    Exec("update ergasies set Synolo = 500, Ajia_Ekptvshs = 100 where aa = 10");
    Exec("update ergasies_proyp set Synolo = 85, Ajia_Ekptvshs = 15 where aa = 20");
    Exec("update kathgories set Synolo = 7, Synolo_proyp = 8");
    // The second category's row refuses the update.
    Exec("create trigger refuse before update on kathgories when new.aa = 2 "
         "begin select raise(abort, 'refused'); end");
    const QString stored = QStringLiteral("select aa, Synolo, Synolo_proyp from kathgories order by aa");
    const QString before = Rows(stored);
    for (int mode : {1, 2}) {
        EXPECT_THROW(QuotationTotals::StoreTotals(*db, mode, {1, 2}), rt::Error) << mode;
        EXPECT_EQ(Rows(stored), before) << mode;
        EXPECT_FALSE(db->InTransaction());
    }
}

} // namespace
