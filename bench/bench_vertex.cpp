// One DoVertex 506 request of 10 vertices with its files (request written,
// the library called through the object factory, answer and selection read
// back) against the bare spline of the same vertices; and the spline of
// 3,200 vertices.
#include "PairedRatio.h"
#include "control/common/VertexFiles.h"
#include "platform/com/Com.h"
#include "vertex/modVertex.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string Vertices(int n)
{
    const LibMath::Settings s{1033, false};
    std::string out;
    for (int i = 0; i < n; ++i)
        out += LibMath::PackSingles2(s, static_cast<float>(10 * std::cos(i * 0.5)),
                                     static_cast<float>(10 * std::sin(i * 0.5) + i));
    return out;
}

void BareSpline(benchmark::State& state)
{
    const std::string points = Vertices(int(state.range(0)));
    for (auto _ : state) {
        std::string sel = points;
        int16_t rl = 8;
        float status = 0;
        klVertex::VertexCubicSpline(sel, rl, 1, status);
        if (status != 1)
            state.SkipWithError("the spline failed");
        benchmark::DoNotOptimize(sel.data());
    }
}
BENCHMARK(BareSpline)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSpline)->Arg(3200)->Unit(benchmark::kMillisecond);

// The work folder on the disk the control uses (the system's temporary folder).
void DoVertexRequest(benchmark::State& state)
{
    const std::string points = Vertices(int(state.range(0)));
    std::string dir = (std::filesystem::temp_directory_path() / "benchvertexXXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no work folder");
        return;
    }
    dir += "/";
    for (auto _ : state) {
        std::string param;
        if (!VertexFiles::WriteRequest(dir, 506, param, points, 8) ||
            !VertexFiles::CallVertex(false, 1033, dir + VertexFiles::kControlFile)) {
            state.SkipWithError("the request failed");
            break;
        }
        VertexFiles::Answer a;
        std::string curve;
        if (!VertexFiles::ReadAnswer(dir + VertexFiles::kControlFile, a) || a.status != 1 ||
            !VertexFiles::LoadFile(dir + VertexFiles::kSelectionFile, curve)) {
            state.SkipWithError("no answer");
            break;
        }
        benchmark::DoNotOptimize(curve.data());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(DoVertexRequest)->Arg(10)->Unit(benchmark::kMicrosecond);

// The request and the bare spline one after the other in each iteration
// (PairedRatio): the two cases above, timed apart, meet a shared machine at
// different moments.
void DoVertexBesideSpline(benchmark::State& state)
{
    const std::string points = Vertices(int(state.range(0)));
    std::string dir = (std::filesystem::temp_directory_path() / "benchvertexXXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no work folder");
        return;
    }
    dir += "/";
    PairedRatio pairs;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        std::string param;
        VertexFiles::Answer a;
        std::string curve;
        if (!VertexFiles::WriteRequest(dir, 506, param, points, 8) ||
            !VertexFiles::CallVertex(false, 1033, dir + VertexFiles::kControlFile) ||
            !VertexFiles::ReadAnswer(dir + VertexFiles::kControlFile, a) || a.status != 1 ||
            !VertexFiles::LoadFile(dir + VertexFiles::kSelectionFile, curve)) {
            state.SkipWithError("the request failed");
            break;
        }
        benchmark::DoNotOptimize(curve.data());
        const double request = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        std::string sel = points;
        int16_t rl = 8;
        float status = 0;
        klVertex::VertexCubicSpline(sel, rl, 1, status);
        benchmark::DoNotOptimize(sel.data());
        pairs.Add(state, request, PairedRatio::SecondsSince(start));
    }
    pairs.Report(state, "request_ms", "spline_ms");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(DoVertexBesideSpline)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const com::HResult r = com::LoadServer(KLVERTEX_PATH);
    if (!r.Ok())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
