// The walker's item count (action 3) over a drawing of 100,000 line records
// in its pages, beside a raw loop that reads the same pages' record lengths
// and status bytes. Target: within 3 times the raw loop (median ratio).
#include "LinePages.h"
#include "PairedRatio.h"

#include "control/store/cModSxd.h"
#include "control/xml/cAnalyze.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kAnalyzeBenchLines = 100000;

struct AnalyzeBench {
    DrawingInstance d;
    std::vector<std::vector<uint8_t>> pages = LinePages(d, kAnalyzeBenchLines);
    int32_t Count() { return WalkLinePages(d, pages, 3)->m_MaxItem; }
    int32_t Raw() const
    {
        int32_t n = 0;
        for (const std::vector<uint8_t>& page : pages) {
            size_t r = 0;
            while (r + 4 <= page.size()) {
                const size_t L = page[r] | (page[r + 1] << 8);
                if (L == 0)
                    break;
                n += page[r + 3] != 0;
                r += L;
            }
        }
        return n;
    }
};

void CountBesideRaw(benchmark::State& state)
{
    AnalyzeBench b;
    if (b.Count() != kAnalyzeBenchLines || b.Raw() != kAnalyzeBenchLines) {
        state.SkipWithError("the counts differ");
        return;
    }
    PairedRatio pairs;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        benchmark::DoNotOptimize(b.Count());
        const double job = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        benchmark::DoNotOptimize(b.Raw());
        pairs.Add(state, job, PairedRatio::SecondsSince(start));
    }
    pairs.Report(state, "count_ms", "raw_ms");
}

} // namespace

BENCHMARK(CountBesideRaw)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
