// The DXF reader's reading stage on a file of 100,000 LINEs (the pairs into
// the entity lists), beside a raw baseline that reads the same pairs with a
// plain line loop and strtod. Both read the file's bytes from memory. The
// target: within 4 times the baseline (counter "ratio", the median of the
// pairs timed together).
#include "PairedRatio.h"
#include "control/exchange/dxf/AcadIn.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const std::string& BenchFile()
{
    static const std::string bytes = [] {
        std::string s = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
        for (int i = 0; i < 100000; ++i) {
            const std::string x = std::to_string(i % 1000) + "." + std::to_string(i % 7);
            s += "  0\r\nLINE\r\n  8\r\nWALLS\r\n 62\r\n3\r\n 10\r\n" + x + "\r\n 20\r\n" + x +
                "5\r\n 30\r\n0.0\r\n"
                " 11\r\n" +
                x + "25\r\n 21\r\n" + x + "\r\n 31\r\n0.0\r\n";
        }
        return s + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    }();
    return bytes;
}

// Every pair: the code through strtod, and the value too where the code is
// a number's.
double RawPairs(const std::string& bytes)
{
    double sum = 0;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    std::string code, value;
    auto line = [&](std::string& out) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = nl ? nl : end;
        out.assign(p, static_cast<size_t>(stop - p - (stop > p && stop[-1] == '\r')));
        p = nl ? nl + 1 : end;
    };
    while (p < end) {
        line(code);
        line(value);
        const double c = std::strtod(code.c_str(), nullptr);
        if (c >= 10 && c < 80)
            sum += std::strtod(value.c_str(), nullptr);
    }
    return sum;
}

size_t ReadPairs(AcadIn& reader, const std::string& bytes)
{
    reader.ReadDXFBytes(bytes);
    return reader.MainEntities().size();
}

void ReadDxfLines(benchmark::State& state)
{
    AcadIn reader;
    benchmark::DoNotOptimize(ReadPairs(reader, BenchFile()));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPairs(reader, BenchFile()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BenchFile().size()));
}

void RawLines(benchmark::State& state)
{
    benchmark::DoNotOptimize(RawPairs(BenchFile()));
    for (auto _ : state)
        benchmark::DoNotOptimize(RawPairs(BenchFile()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BenchFile().size()));
}

void ReadBesideRaw(benchmark::State& state)
{
    AcadIn reader;
    benchmark::DoNotOptimize(ReadPairs(reader, BenchFile()));
    PairedRatio pairs;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        benchmark::DoNotOptimize(ReadPairs(reader, BenchFile()));
        const double read = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        benchmark::DoNotOptimize(RawPairs(BenchFile()));
        pairs.Add(state, read, PairedRatio::SecondsSince(start));
    }
    pairs.Report(state, "read_ms", "raw_ms");
}

BENCHMARK(ReadDxfLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadBesideRaw)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
