// The DXF writer: 100,000 LINEs through NearDXFline between OpenDxf and
// CloseDxf, beside writing the same lines through one buffered file stream
// (PairedRatio, counter "ratio"); the goal is a ratio within 3.
#include "tests/control/GuiApp.h"

#include "PairedRatio.h"

#include "control/commands/cModKelo.h"
#include "control/common/cKeloDim.h"
#include "control/construct/PrgRest_options.h"
#include "control/instance/KeloInstance.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDxfOutLines = 100000;

void DxfOutWrite(cModKelo& kelo, const std::string& path)
{
    kelo.OpenDxf(path, 0, 0, 0, 0, 0, 0, 1000, 1000, 0);
    int16_t colour = 1;
    for (int i = 0; i < kDxfOutLines; ++i) {
        // A grid of 1000 columns by 100 rows: i = 2345 gives x 345 and y 2.
        const float x = static_cast<float>(i % 1000), y = static_cast<float>(i / 1000);
        // The first and last arguments cycle by 4 and by 3, so the same pair returns every 12
        // lines.
        kelo.NearDXFline(static_cast<int16_t>(i % 4), 0, x, y, 0, x + 0.5f, y + 0.25f, 0, colour, 1,
                         static_cast<int16_t>(i % 3));
    }
    kelo.CloseDxf();
}

// The baseline writes the text the writer itself made, already split into lines in memory, so its
// time holds no number formatting, only the stream's work.
void DxfOutBesideStream(benchmark::State& state)
{
    GuiApp();
    QTemporaryDir program, work;
    auto in = std::make_unique<KeloInstance>(program.path().toStdString());
    in->Dim().sWorkDir(work.path().toStdString());
    const std::string options = work.path().toStdString() + "/options/";
    PrgRest::ExtractOptionFiles(options);
    in->Dim().sDirOpt(options);
    const std::string ours = work.path().toStdString() + "/ours.dxf", raw = work.path().toStdString() + "/raw.dxf";
    // An untimed first run, which gives the baseline its text.
    DxfOutWrite(in->Commands(), ours);
    std::vector<std::string> lines;
    {
        std::ifstream f(ours, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // Relies on each line, the last included, ending in CR LF: for "0" and "SECTION" the ends
        // are found at 1 and 10, and at stops at 12, the size.
        for (size_t at = 0; at < bytes.size();) {
            const size_t end = bytes.find("\r\n", at);
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
    }
    PairedRatio pairs;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        DxfOutWrite(in->Commands(), ours);
        const double job = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        {
            // The block's end closes the stream, and so flushes its buffer, before the time is
            // read.
            std::ofstream f(raw, std::ios::binary | std::ios::trunc);
            for (const std::string& line : lines) {
                f << line;
                f.write("\r\n", 2);
            }
        }
        pairs.Add(state, job, PairedRatio::SecondsSince(start));
    }
    pairs.Report(state, "writer_ms", "stream_ms");
    // Text lines of the file, not the LINEs drawn.
    state.counters["lines"] = static_cast<double>(lines.size());
}
// With manual time the 0.5 seconds count only the writer's share of each pair.
BENCHMARK(DxfOutBesideStream)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    // Set before the benchmarks run, since Qt reads it when the application object is made; a
    // platform already named is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
