// All quotation totals of a job, 10,000 works in 200 categories: every
// category's row stored and the job summed in one transaction, against one
// GROUP BY over the same database (the sums are checked equal).
#include "platform/dao/Dao.h"
#include "quotation/db/JobSchema.h"
#include "quotation/jobs/QuotationTotals.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

namespace {

// Work w goes to category 1 + w % kCategories, so 10,000 works over 200 categories give each one
// exactly 50.
constexpr int kCategories = 200;
constexpr int kWorks = 10000;

// dir is declared before db, so it is destroyed after it and the folder outlives the database
// handle.
struct Job {
    QTemporaryDir dir;
    dao::DatabasePtr db;
    std::vector<int32_t> categories;
    Job()
    {
        db = dao::CreateDatabase(dir.filePath(QStringLiteral("job.mdb")));
        JobSchema::CreateCurrent(*db);
        dao::Transaction tx(*db);
        // Both tables are emptied so that numbering from 1 meets no older row and Stored sees only
        // the categories inserted below.
        db->Execute(QStringLiteral("delete from kathgories"), dao::dbFailOnError);
        db->Execute(QStringLiteral("delete from ergasies"), dao::dbFailOnError);
        for (int c = 1; c <= kCategories; ++c) {
            db->Execute(QStringLiteral("insert into kathgories (aa, perigrafh) values (?, ?)"), dao::dbFailOnError,
                        {rt::Variant(c), rt::Variant(QStringLiteral("Κατηγορία %1").arg(c))});
            categories.push_back(c);
        }
        for (int w = 1; w <= kWorks; ++w) {
            // The fractions .25 and .5 are exact in binary, and 50 works sum to less than 50,000,
            // so a float holds each sum exactly in whatever order it is added. The comparisons
            // with != depend on this. Work 1 has 37.25 and 13.5 and falls in category 2, whose
            // sums come to 21862.5 and 675.
            const float total = float((w * 37) % 1000) + 0.25f, discount = float((w * 13) % 50) + 0.5f;
            db->Execute(QStringLiteral("insert into ergasies (aa, AA_kathgorias, AA_ypokathgorias, Perigrafh, Synolo, "
                                       "Ajia_Ekptvshs) values (?, ?, ?, ?, ?, ?)"),
                        dao::dbFailOnError,
                        {rt::Variant(w), rt::Variant(1 + w % kCategories), rt::Variant(1), rt::Variant(QStringLiteral("Εργασία")),
                         rt::Variant(total), rt::Variant(discount)});
        }
        tx.Commit();
    }
    // category -> (total, discount) by one GROUP BY.
    std::map<int32_t, std::pair<float, float>> GroupBy()
    {
        // A category without works would get no row here but would still appear in Stored, so the
        // two maps can only match while each category has works.
        std::map<int32_t, std::pair<float, float>> out;
        auto rs = db->OpenRecordset(QStringLiteral("select AA_kathgorias, sum(Synolo), sum(Ajia_Ekptvshs) from ergasies "
                                                   "group by AA_kathgorias"),
                                    dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext())
            out[rs->Fields(0).Value().toLong()] = {rs->Fields(1).Value().toSingle(), rs->Fields(2).Value().toSingle()};
        rs->Close();
        return out;
    }
    std::map<int32_t, std::pair<float, float>> Stored()
    {
        std::map<int32_t, std::pair<float, float>> out;
        // The discount column is spelled AjiaEkptvshs in kathgories but Ajia_Ekptvshs in ergasies.
        auto rs = db->OpenRecordset(QStringLiteral("select aa, Synolo, AjiaEkptvshs from kathgories"), dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext())
            out[rs->Fields(0).Value().toLong()] = {rs->Fields(1).Value().toSingle(), rs->Fields(2).Value().toSingle()};
        rs->Close();
        return out;
    }
};

void AllTotalsInOneTransaction(benchmark::State& state)
{
    // Filling the job happens before the loop and is not timed. The library may call this function
    // several times to settle the iteration count, and each call builds a new database.
    Job job;
    for (auto _ : state)
        benchmark::DoNotOptimize(QuotationTotals::StoreTotals(*job.db, 1, job.categories).job.total);
    if (job.Stored() != job.GroupBy())
        state.SkipWithError("the stored sums differ from the GROUP BY");
}
// Wall time also counts waiting for the disk, which CPU time would leave out.
BENCHMARK(AllTotalsInOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the editor did before: a committed update per category, then the job's sums.
void AllTotalsOneCommitEach(benchmark::State& state)
{
    Job job;
    for (auto _ : state) {
        for (int32_t c : job.categories)
            QuotationTotals::StoreCategory(*job.db, 1, c);
        benchmark::DoNotOptimize(QuotationTotals::JobSums(*job.db, 1).total);
    }
    if (job.Stored() != job.GroupBy())
        state.SkipWithError("the stored sums differ from the GROUP BY");
}
// The fixed count of three means 600 StoreCategory calls in the loop.
BENCHMARK(AllTotalsOneCommitEach)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The raw baseline: one GROUP BY over the works.
void OneGroupBy(benchmark::State& state)
{
    Job job;
    // The time covers reading the 200 rows into the map as well as the query.
    for (auto _ : state)
        benchmark::DoNotOptimize(job.GroupBy().size());
}
BENCHMARK(OneGroupBy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
