// The object snap's crossing of two ellipses (the geometry class walks the
// first in 100 chords and crosses each exactly with the second, with its
// foci-sum, range and on-segment tests) beside a raw baseline that solves
// the same 101 chords against the second ellipse as a quadratic in double.
// Two ellipses of semi-axes 5 and 3, one turned 90 degrees: four crossings.
// Each sample times a batch of calls of each, one after the other
// (PairedRatio, counter "ratio"); the target is a ratio within 10.
#include "PairedRatio.h"
#include "control/geometry/cGeometry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kBatch = 50;

// The chords of the ellipse (0, 0, 5, 3, 0) crossed with (0, 0, 5, 3, 90)
// in its own frame (x²/9 + y²/25 = 1): the number of crossings on the chords.
int RawChordCrossings()
{
    const double pi = 3.14159265358979, a1 = 5, b1 = 3, a2 = 3, b2 = 5;
    int found = 0;
    double x0 = a1, y0 = 0;
    for (int k = 0; k <= 100; ++k) {
        const double t = k * pi / 50;
        const double x1 = a1 * std::cos(t), y1 = b1 * std::sin(t);
        const double dx = x1 - x0, dy = y1 - y0;
        // (x0 + u dx)²/a2² + (y0 + u dy)²/b2² = 1
        const double A = dx * dx / (a2 * a2) + dy * dy / (b2 * b2);
        const double B = 2 * (x0 * dx / (a2 * a2) + y0 * dy / (b2 * b2));
        const double C = x0 * x0 / (a2 * a2) + y0 * y0 / (b2 * b2) - 1;
        const double disc = B * B - 4 * A * C;
        if (A > 0 && disc > 0) {
            const double r = std::sqrt(disc);
            for (const double u : {(-B - r) / (2 * A), (-B + r) / (2 * A)})
                found += u >= 0 && u <= 1;
        }
        x0 = x1;
        y0 = y1;
    }
    return found;
}

void EllipsesBesideQuadratics(benchmark::State& state)
{
    cGeometry g;
    std::vector<float> x, y;
    PairedRatio pairs;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        int n = 0;
        for (int i = 0; i < kBatch; ++i)
            n += g.EllipseToEllipseIntersection(0, 0, 5, 3, 0, 0, 0, 5, 3, 90, x, y);
        const double job = PairedRatio::SecondsSince(start);
        benchmark::DoNotOptimize(n);
        start = PairedRatio::Clock::now();
        int raw = 0;
        for (int i = 0; i < kBatch; ++i)
            raw += RawChordCrossings();
        benchmark::DoNotOptimize(raw);
        pairs.Add(state, job, PairedRatio::SecondsSince(start));
        if (n != 4 * kBatch || raw < 4 * kBatch)
            state.SkipWithError("the ellipses should meet in four points");
    }
    pairs.Report(state, "ellipses_ms", "quadratics_ms");
}

} // namespace

BENCHMARK(EllipsesBesideQuadratics)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
