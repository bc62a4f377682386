// The key search of the control's public members on a drawing of 10,000
// points, every other one carrying the key "K": GetHandlesByKey (the key
// store's search, then the handles checked against one list of all the
// drawing's handles) beside one GetAllHandlesArr of the same drawing.
// Each sample times one call of each, one after the other (PairedRatio,
// counter "ratio"); the target is a ratio within 2.
#include "PairedRatio.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloPublic.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void KeySearchBesideAllHandles(benchmark::State& state)
{
    KeloPublic::Install();
    QTemporaryDir data, work;
    auto k = std::make_unique<cKelo>();
    k->Instance()->Dim().sWorkDir(work.path().toStdString());
    if (!k->StartKelo(data.path().toStdString() + "/plan")) {
        state.SkipWithError("no session");
        return;
    }
    // The interpreter's load names the drawing and opens its record files.
    k->Instance()->Dim().sKeloFile = "plan";
    k->Instance()->Store().OpenSxdFiles();
    k->Instance()->Store().LOADsxdFile("plan");
    for (int32_t i = 0; i < 10000; ++i) {
        float x = static_cast<float>(i % 100), y = static_cast<float>(i / 100), z = 0;
        cKelo::Pen pen;
        const int32_t h = k->Add_Point(x, y, z, rt::Variant(), pen);
        if (i % 2 == 0)
            k->SetHandleKey(h, "K");
    }
    PairedRatio pairs;
    cKelo::LongArr found, all;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        const int32_t n = k->GetHandlesByKey("K", found);
        const double job = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        const int32_t m = k->GetAllHandlesArr(all);
        pairs.Add(state, job, PairedRatio::SecondsSince(start));
        if (n != 5000 || m != 10000)
            state.SkipWithError("the drawing should hold 10,000 items, 5,000 with the key");
    }
    pairs.Report(state, "by_key_ms", "all_handles_ms");
    k->Terminate();
}

} // namespace

BENCHMARK(KeySearchBesideAllHandles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
