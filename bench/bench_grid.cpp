// Appending rows to the grid one at a time, as the forms fill it from a
// recordset: SetRows(Rows() + 1) and then the row's cells.
#include "platform/forms/FlexGrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void AppendRowsOneByOne(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int cols = int(state.range(1));
    const QString text = QStringLiteral("Γραμμή πίνακα");
    for (auto _ : state) {
        forms::FlexGrid grid;
        grid.SetCols(cols);
        grid.SetRows(1);
        for (int r = 1; r <= rows; ++r) {
            grid.SetRows(grid.Rows() + 1);
            for (int c = 0; c < cols; ++c) grid.SetTextMatrix(r, c, text);
        }
        benchmark::DoNotOptimize(grid.Rows());
    }
    state.SetComplexityN(rows);
}
BENCHMARK(AppendRowsOneByOne)
    ->Args({1000, 10})->Args({5000, 10})->Args({20000, 10})
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
