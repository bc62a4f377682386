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

// The bare spline of the vertices; false when it fails.
bool Spline(const std::string& points)
{
    std::string sel = points;
    int16_t rl = 8;
    float status = 0;
    klVertex::VertexCubicSpline(sel, rl, 1, status);
    benchmark::DoNotOptimize(sel.data());
    return status == 1;
}

void BareSpline(benchmark::State& state)
{
    const std::string points = Vertices(int(state.range(0)));
    for (auto _ : state)
        if (!Spline(points))
            state.SkipWithError("the spline failed");
}
BENCHMARK(BareSpline)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSpline)->Arg(3200)->Unit(benchmark::kMillisecond);

// A work folder on the disk the control uses (the system's temporary
// folder), removed with everything in it at the end of the case.
struct WorkFolder {
    std::string dir = (std::filesystem::temp_directory_path() / "benchvertexXXXXXX").string();
    bool made = mkdtemp(dir.data()) != nullptr;
    WorkFolder() { dir += "/"; }
    ~WorkFolder()
    {
        std::error_code ec;
        if (made)
            std::filesystem::remove_all(dir, ec);
    }
};

// One DoVertex 506 request with its files: request written, the library
// called, answer and curve read back. False when any step fails.
bool Request(const std::string& dir, const std::string& points)
{
    std::string param;
    VertexFiles::Answer a;
    std::string curve;
    const bool ok = VertexFiles::WriteRequest(dir, 506, param, points, 8) &&
                    VertexFiles::CallVertex(false, 1033, dir + VertexFiles::kControlFile) &&
                    VertexFiles::ReadAnswer(dir + VertexFiles::kControlFile, a) && a.status == 1 &&
                    VertexFiles::LoadFile(dir + VertexFiles::kSelectionFile, curve);
    benchmark::DoNotOptimize(curve.data());
    return ok;
}

void DoVertexRequest(benchmark::State& state)
{
    const std::string points = Vertices(int(state.range(0)));
    const WorkFolder work;
    if (!work.made) {
        state.SkipWithError("no work folder");
        return;
    }
    for (auto _ : state) {
        if (!Request(work.dir, points)) {
            state.SkipWithError("the request failed");
            break;
        }
    }
}
BENCHMARK(DoVertexRequest)->Arg(10)->Unit(benchmark::kMicrosecond);

// The request and the bare spline one after the other in each iteration
// (PairedRatio): the two cases above, timed apart, meet a shared machine at
// different moments.
void DoVertexBesideSpline(benchmark::State& state)
{
    const std::string points = Vertices(int(state.range(0)));
    const WorkFolder work;
    if (!work.made) {
        state.SkipWithError("no work folder");
        return;
    }
    PairedRatio pairs;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        if (!Request(work.dir, points)) {
            state.SkipWithError("the request failed");
            break;
        }
        const double request = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        Spline(points);
        pairs.Add(state, request, PairedRatio::SecondsSince(start));
    }
    pairs.Report(state, "request_ms", "spline_ms");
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
