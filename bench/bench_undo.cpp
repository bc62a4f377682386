// Lines through the direct line writer, each pushing its undo entry onto the
// keyed stream, against fwrite of the same record and undo bytes.
#include "StoreInstance.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const std::vector<std::string> kNoProps = {""};

void Line(cModSxd& sxd, int i)
{
    sxd.Direct_SxdLine(static_cast<float>(i), 2, 0, 3, static_cast<float>(i % 17), 0, 1, 1, 0, 0, kNoProps, false);
}

void CloseUndoStream(StoreInstance& in)
{
    int16_t n = 0, apy = 4;
    in.xmem->Stream(in.Work("KLO.tmp"), {}, n, "", apy, 0);
}

void LinesThroughDirectWriter(benchmark::State& state)
{
    const int lines = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto in = std::make_unique<StoreInstance>();
        in->sxd->OpenSxdFiles();
        in->dim->Properties_On = true;
        state.ResumeTiming();
        for (int i = 0; i < lines; ++i)
            Line(*in->sxd, i);
        CloseUndoStream(*in);
        state.PauseTiming();
        in.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(LinesThroughDirectWriter)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The raw baseline: the same line record and undo entry per line, written
// with fwrite to one file in a work folder of the same kind.
void FwriteRecordAndUndoBytes(benchmark::State& state)
{
    const int lines = int(state.range(0));
    std::string record, undo;
    {
        StoreInstance in;
        in.sxd->OpenSxdFiles();
        in.dim->Properties_On = true;
        Line(*in.sxd, 1);
        const std::string at = in.sxd->GetLastRecStr();
        const size_t pos = static_cast<uint8_t>(at[1]) | (static_cast<uint8_t>(at[2]) << 8);
        const auto& p = in.sxd->sxdarr;
        const size_t len = p[pos - 1] | (p[pos] << 8);
        record.assign(reinterpret_cast<const char*>(p.data()) + pos - 1, len);
        int16_t op = 4;
        in.sxd1->UndoBuffer(op, undo);
    }
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/raw.tmp";
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "wb");
        for (int i = 0; i < lines; ++i) {
            std::fwrite(record.data(), 1, record.size(), f);
            std::fwrite(undo.data(), 1, undo.size(), f);
        }
        std::fclose(f);
    }
    state.counters["record_bytes"] = double(record.size());
    state.counters["undo_bytes"] = double(undo.size());
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(FwriteRecordAndUndoBytes)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
