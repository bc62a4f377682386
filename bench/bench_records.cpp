// 100,000 two-point line records built in the record builder and committed
// by the store, beside a raw loop that appends the same framed bytes to a
// 64,000-byte buffer and copies each full page away.
#include "PairedRatio.h"
#include "StoreInstance.h"

#include "control/common/LibMath.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kRecordsLines = 100000;

void RecordsBuildLine(StoreInstance& in, int i)
{
    in.kelo->BeginObjpoints(in.sxd->Builder, 2);
    in.sxd->Builder.AddString(
        LibMath::PackSingles6(in.parts.Conversion(), static_cast<float>(i), 2, 0, 3, static_cast<float>(i % 17), 0));
    in.sxd->WriteSxdObject();
}

void BuiltAndCommittedLineRecords(benchmark::State& state)
{
    PairedRatio pair;
    // The framed record the store keeps for one line: the raw loop's bytes.
    std::string framed;
    {
        StoreInstance in;
        in.sxd->OpenSxdFiles();
        in.sxd->ResetSxdData();
        RecordsBuildLine(in, 1);
        const size_t length = in.sxd->sxdarr[0] | (in.sxd->sxdarr[1] << 8);
        framed.assign(reinterpret_cast<const char*>(in.sxd->sxdarr.data()), length);
    }
    std::vector<std::vector<char>> parked;
    for (auto _ : state) {
        auto in = std::make_unique<StoreInstance>();
        in->sxd->OpenSxdFiles();
        in->sxd->ResetSxdData();
        auto from = PairedRatio::Clock::now();
        for (int i = 0; i < kRecordsLines; ++i)
            RecordsBuildLine(*in, i);
        const double job = PairedRatio::SecondsSince(from);
        in.reset();

        from = PairedRatio::Clock::now();
        std::vector<char> page(cModSxd::PageBytes);
        size_t at = 0;
        parked.clear();
        for (int i = 0; i < kRecordsLines; ++i) {
            if (at + framed.size() > page.size()) {
                parked.push_back(page);
                at = 0;
            }
            std::memcpy(page.data() + at, framed.data(), framed.size());
            at += framed.size();
        }
        parked.push_back(page);
        const double raw = PairedRatio::SecondsSince(from);
        benchmark::DoNotOptimize(parked.data());
        pair.Add(state, job, raw);
    }
    pair.Report(state, "store_ms", "raw_ms");
    state.counters["record_bytes"] = double(framed.size());
    state.SetItemsProcessed(state.iterations() * kRecordsLines);
}
BENCHMARK(BuiltAndCommittedLineRecords)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
BENCHMARK_MAIN();
