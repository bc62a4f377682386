// The intersection piece of Trim, Extend, Break and Fillet: one tested
// segment against 10,000 cutting edges (InterSectionNear), beside a raw
// loop that crosses the same pairs in double and tests the pick box. The
// tested segment crosses every edge; the pick box lies on it between two
// edges, as where a user picks, so no crossing is in it and both walk all
// the edges. Each sample times a batch of each, one after the other
// (PairedRatio, counter "ratio"); the target is a ratio within 2.
#include "PairedRatio.h"
#include "control/commands/cModKelo.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kEdges = 10000;
constexpr int kBatch = 5;
// The pick box, on the tested segment between the edges at 5000 and 5001.
constexpr float kBoxX1 = 5000.25f, kBoxY1 = -0.25f, kBoxX2 = 5000.75f, kBoxY2 = 0.25f;

struct Segments {
    std::vector<float> x1{0}, y1{0}, x2{0}, y2{0};
    std::vector<std::string> outline;
    Segments()
    {
        for (int i = 1; i <= kEdges; ++i) {
            x1.push_back(static_cast<float>(i)), y1.push_back(-1);
            x2.push_back(static_cast<float>(i)), y2.push_back(1);
        }
        x1.push_back(0), y1.push_back(0), x2.push_back(kEdges + 1.0f), y2.push_back(0);
        outline.assign(x1.size(), std::string());
    }
};

// The crossings of the tested segment with every edge that lie in the box.
int RawCrossings(const Segments& s, float bx1, float by1, float bx2, float by2)
{
    const size_t t = s.x1.size() - 1;
    const double ax = s.x1[t], ay = s.y1[t], dx = s.x2[t] - ax, dy = s.y2[t] - ay;
    int found = 0;
    for (size_t k = 1; k < t; ++k) {
        const double ex = s.x2[k] - s.x1[k], ey = s.y2[k] - s.y1[k];
        const double den = dx * ey - dy * ex;
        if (den == 0)
            continue;
        const double qx = s.x1[k] - ax, qy = s.y1[k] - ay;
        const double u = (qx * ey - qy * ex) / den, v = (qx * dy - qy * dx) / den;
        if (u < 0 || u > 1 || v < 0 || v > 1)
            continue;
        const double px = ax + u * dx, py = ay + u * dy;
        found += px >= bx1 && px <= bx2 && py >= by1 && py <= by2;
    }
    return found;
}

void IntersectionNearBesideRawCrossings(benchmark::State& state)
{
    const Segments s;
    cModKelo kelo(KeloParts::None());
    PairedRatio pairs;
    const auto count = static_cast<int16_t>(s.x1.size() - 1);
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        int found = 0;
        for (int i = 0; i < kBatch; ++i) {
            float x = 0, y = 0;
            int16_t result = 0, other = 0;
            kelo.InterSectionNear(s.x1, s.y1, s.x2, s.y2, s.outline, count, 0, x, y, result, other, kBoxX1, kBoxX2,
                                  kBoxY1, kBoxY2);
            found += result;
        }
        const double job = PairedRatio::SecondsSince(start);
        benchmark::DoNotOptimize(found);
        start = PairedRatio::Clock::now();
        int raw = 0;
        for (int i = 0; i < kBatch; ++i)
            raw += RawCrossings(s, kBoxX1, kBoxY1, kBoxX2, kBoxY2);
        benchmark::DoNotOptimize(raw);
        pairs.Add(state, job, PairedRatio::SecondsSince(start));
        if (found != 0 || raw != 0)
            state.SkipWithError("no crossing lies in the pick box");
    }
    pairs.Report(state, "intersection_near_ms", "raw_ms");
}

} // namespace

BENCHMARK(IntersectionNearBesideRawCrossings)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
