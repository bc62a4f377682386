// Idle interpreter steps and idle polling steps of a shown control (no
// input, the pointer still, a FakeCursor), each beside the same number of
// bare mouse polls of its drawing API layer. The ratio of the medians is
// meant to stay within 4 for the steps and within 3 for the polling steps.
#include "PairedRatio.h"
#include "WidgetBenchMain.h"

#include "control/api/cKeloNav.h"
#include "control/common/KeloInterpreter.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/shell/cKelo.h"
#include "platform/win32/Cursor.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBatch = 10000;

// What one batch of the case does.
enum class InterpBatch { Steps, PollingSteps };

void IdleBesidePolls(benchmark::State& state, InterpBatch batch)
{
    win32::FakeCursor cursor;
    cursor.MoveTo(100, 100);
    QTemporaryDir data;
    cKelo k;
    k.resize(400, 300);
    k.show();
    if (!k.StartKelo(data.path().toStdString() + "/plan")) {
        state.SkipWithError("the control did not start");
        return;
    }
    cKeloNav& nav = *k.Nav();
    KeloInterpreter& interpreter = nav.Interpreter();
    PairedRatio pairs;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        if (batch == InterpBatch::Steps) {
            for (int i = 0; i < kBatch; ++i) {
                int16_t mode = 1;
                interpreter.KeloAction(mode);
            }
        } else {
            cModSxd& store = k.Instance()->Store();
            for (int i = 0; i < kBatch; ++i)
                benchmark::DoNotOptimize(store.sxdkleidi(store.ActionState.cs));
        }
        const double steps = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            int16_t buttons = 0;
            int32_t x = 0, y = 0;
            benchmark::DoNotOptimize(nav.PollMouse(buttons, x, y));
        }
        pairs.Add(state, steps, PairedRatio::SecondsSince(start));
    }
    pairs.Report(state, "steps_ms", "polls_ms");
    k.Terminate();
}
void IdleStepsBesidePolls(benchmark::State& state) { IdleBesidePolls(state, InterpBatch::Steps); }
void IdlePollingStepsBesidePolls(benchmark::State& state) { IdleBesidePolls(state, InterpBatch::PollingSteps); }
BENCHMARK(IdleStepsBesidePolls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(IdlePollingStepsBesidePolls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv, "bench_interp"); }
