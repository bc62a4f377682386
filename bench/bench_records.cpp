// 100,000 two-point line records built in the record builder and committed
// by the store, beside a raw loop that appends the same framed bytes to a
// 64,000-byte buffer and copies each full page away. The store parks its
// full pages as the control does (argument 1: extended memory installed, a
// page moves whole to a block) and as it does without extended memory
// (argument 0: each page written to the page file).
//
// Both sides keep the memory they free for their next round, as a control
// that builds one drawing after another does: the run tells the C library
// so, and one untimed round of each warms the heap. Otherwise whether a
// round touches fresh pages (the raw loop's copied pages, the store's
// handle list), a page fault each at tens of microseconds on a loaded
// virtual machine, decides the ratio rather than the work. The counter
// page_faults gives the faults of the timed rounds (the stores' set-up
// included).
#include "FreedMemory.h"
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
    in.sxd->WriteLines(static_cast<float>(i), 2, 0, 3, static_cast<float>(i % 17), 0);
    in.sxd->WriteSxdObject();
}

// The store's round: a fresh store, its files open, then the records.
double RecordsStoreRound(bool extendedMemory)
{
    auto in = std::make_unique<StoreInstance>(extendedMemory);
    in->sxd->OpenSxdFiles();
    in->sxd->ResetSxdData();
    const auto from = PairedRatio::Clock::now();
    for (int i = 0; i < kRecordsLines; ++i)
        RecordsBuildLine(*in, i);
    return PairedRatio::SecondsSince(from);
}

// The raw round: the same framed bytes appended to a page, each full page
// copied to a page of its own.
double RecordsRawRound(const std::string& framed, std::vector<std::vector<char>>& parked)
{
    const auto from = PairedRatio::Clock::now();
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
    return raw;
}

void BuiltAndCommittedLineRecords(benchmark::State& state)
{
    KeepFreedMemory();
    const bool extendedMemory = state.range(0) != 0;
    PairedRatio pair;
    // The framed record the store keeps for one line: the raw loop's bytes.
    std::string framed;
    {
        StoreInstance in(extendedMemory);
        in.sxd->OpenSxdFiles();
        in.sxd->ResetSxdData();
        RecordsBuildLine(in, 1);
        const size_t length = in.sxd->sxdarr[0] | (in.sxd->sxdarr[1] << 8);
        framed.assign(reinterpret_cast<const char*>(in.sxd->sxdarr.data()), length);
    }
    std::vector<std::vector<char>> parked;
    RecordsStoreRound(extendedMemory);
    RecordsRawRound(framed, parked);
    const long faults = PageFaults();
    for (auto _ : state) {
        const double job = RecordsStoreRound(extendedMemory);
        const double raw = RecordsRawRound(framed, parked);
        pair.Add(state, job, raw);
    }
    state.counters["page_faults"] =
        benchmark::Counter(double(PageFaults() - faults), benchmark::Counter::kAvgIterations);
    pair.Report(state, "store_ms", "raw_ms");
    state.counters["record_bytes"] = double(framed.size());
    state.SetItemsProcessed(state.iterations() * kRecordsLines);
}
BENCHMARK(BuiltAndCommittedLineRecords)
    ->ArgName("xmem")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace
BENCHMARK_MAIN();
