// The selection box test of the walk (cModSxd1::SxdSelectBox: each box
// against the other's diagonals, clipped) over 1,000,000 box pairs beside
// a raw inline overlap test of the same pairs. Each sample times both, one
// after the other (PairedRatio, counter "ratio"); the target is a ratio
// within 1.5.
#include "PairedRatio.h"
#include "control/store/cModSxd1.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr size_t kPairs = 1000000;

struct SelectBoxPair {
    float a[4], b[4];
};

std::vector<SelectBoxPair> SelectBoxPairs()
{
    std::vector<SelectBoxPair> pairs(kPairs);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 100.0f;
    };
    for (SelectBoxPair& p : pairs) {
        for (float& v : p.a)
            v = next();
        for (float& v : p.b)
            v = next();
    }
    return pairs;
}

int RawOverlap(const SelectBoxPair& p)
{
    const float ax1 = std::min(p.a[0], p.a[2]), ax2 = std::max(p.a[0], p.a[2]);
    const float ay1 = std::min(p.a[1], p.a[3]), ay2 = std::max(p.a[1], p.a[3]);
    const float bx1 = std::min(p.b[0], p.b[2]), bx2 = std::max(p.b[0], p.b[2]);
    const float by1 = std::min(p.b[1], p.b[3]), by2 = std::max(p.b[1], p.b[3]);
    return ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2 ? 1 : 0;
}

void SelectBoxBesideRawOverlap(benchmark::State& state)
{
    const std::vector<SelectBoxPair> pairs = SelectBoxPairs();
    PairedRatio ratio;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        int64_t n = 0;
        for (const SelectBoxPair& p : pairs)
            n += cModSxd1::SxdSelectBox(p.a[0], p.a[1], p.a[2], p.a[3], p.b[0], p.b[1], p.b[2], p.b[3]);
        const double job = PairedRatio::SecondsSince(start);
        benchmark::DoNotOptimize(n);
        start = PairedRatio::Clock::now();
        int64_t raw = 0;
        for (const SelectBoxPair& p : pairs)
            raw += RawOverlap(p);
        benchmark::DoNotOptimize(raw);
        ratio.Add(state, job, PairedRatio::SecondsSince(start));
        if (n == 0 || raw == 0)
            state.SkipWithError("some boxes should overlap");
    }
    ratio.Report(state, "selectbox_ms", "raw_ms");
}

} // namespace

BENCHMARK(SelectBoxBesideRawOverlap)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
