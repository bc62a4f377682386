// The RTF reader on a 5 MB text of paragraphs with runs (bold, italic,
// coloured, in another font, \u characters), against reading the file and
// scanning its bytes once. Peak memory: run with --peak-read FILE or
// --peak-scan FILE (after --write FILE, or --write-memo FILE for a text of
// fewer runs) and compare the peaks printed (or those of /usr/bin/time -v)
// with the file's size.
//
// The dense text's document is some 24 MB in small blocks, which the C
// library gives back to the system when the document is freed: every
// iteration then touches fresh pages, a page fault each (the counter
// page_faults), and on a virtual machine a fault can cost tens of
// microseconds. Whether a case gets fresh pages depended on what the case
// before left on the heap, so each case starts from a trimmed heap and
// one untimed read. The reader's own work shows with the memory kept:
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=2000000000 bench_rtf
#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// dense: a run every ~25 bytes (11 runs a paragraph); otherwise memo-like
// paragraphs of ~600 bytes with three runs.
QByteArray Sample(qsizetype size, bool dense = true)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1253\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset161 Arial;}"
                     "{\\f1\\froman\\fcharset161 Times New Roman;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n";
    out.reserve(size + 1024);
    int n = 0;
    while (out.size() < size) {
        out += "\\pard\\plain\\f0\\fs20 Paragraph ";
        out += QByteArray::number(++n);
        if (!dense) {
            out += " of the technical description: the installation of the kitchen and the living room follows "
                   "the plans of the engineer, with cables laid in tubes inside the walls, boxes at every switch "
                   "and socket, and a separate line for the oven, the water heater and the air conditioning units. "
                   "{\\b All materials carry the marks the regulations ask for} and the works are measured on site "
                   "after their completion, room by room, with the quantities of the offer as their guide and the "
                   "prices of the price list in force on the day of the measurement, \\'e1\\'e2\\'e3.\\par\n";
            continue;
        }
        out += " of the quotation: the works of the kitchen {\\b bold words here} and then "
               "{\\i italic text of the memo} with {\\cf1 red letters} and {\\f1\\fs24 another font} "
               "and Greek \\'e1\\'e2\\'e3 letters, \\u8364?\\u8364? in euro, {\\ul underlined} end.\\par\n";
    }
    return out + "}";
}

size_t Scan(const QByteArray& bytes)
{
    size_t marks = 0;
    for (const char c : bytes)
        marks += c == '\\' || c == '{' || c == '}';
    return marks;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

struct SampleFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("sample.rtf"));
    explicit SampleFile(bool dense)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(Sample(5 << 20, dense));
    }
};

// Arg 1: the dense sample; 0: the memo-like one.
const QString& File(bool dense)
{
    static SampleFile denseFile(true), memoFile(false);
    return dense ? denseFile.path : memoFile.path;
}

long PageFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

void ReadRtfFile(benchmark::State& state)
{
    const QString& path = File(state.range(0) != 0);
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    benchmark::DoNotOptimize(rtf::ReadRtf(ReadFile(path)).blocks.size());
    const long faults = PageFaults();
    for (auto _ : state) {
        const rtf::Document d = rtf::ReadRtf(ReadFile(path));
        benchmark::DoNotOptimize(d.blocks.size());
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
    state.counters["page_faults"] = benchmark::Counter(double(PageFaults() - faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ReadRtfFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadAndScanBytes(benchmark::State& state)
{
    const QString& path = File(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Scan(ReadFile(path)));
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(ReadAndScanBytes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

long PeakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && (std::strcmp(argv[1], "--write") == 0 || std::strcmp(argv[1], "--write-memo") == 0)) {
        QFile f(QString::fromLocal8Bit(argv[2]));
        const bool dense = std::strcmp(argv[1], "--write") == 0;
        return f.open(QIODevice::WriteOnly) && f.write(Sample(5 << 20, dense)) > 0 ? 0 : 1;
    }
    if (argc == 3 && (std::strcmp(argv[1], "--peak-read") == 0 || std::strcmp(argv[1], "--peak-scan") == 0)) {
        const long before = PeakKb();
        const QByteArray bytes = ReadFile(QString::fromLocal8Bit(argv[2]));
        size_t result = 0;
        if (std::strcmp(argv[1], "--peak-read") == 0)
            result = rtf::ReadRtf(bytes).blocks.size();
        else
            result = Scan(bytes);
        std::printf("file %lld bytes, result %zu, peak before %ld KB, peak %ld KB, added %ld KB\n",
                    static_cast<long long>(bytes.size()), result, before, PeakKb(), PeakKb() - before);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
