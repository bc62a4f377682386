// The RTF reader on a 5 MB text of paragraphs with runs (bold, italic,
// coloured, in another font, \u characters), against reading the file and
// scanning its bytes once. Peak memory: run with --peak-read FILE or
// --peak-scan FILE (after --write FILE, or --write-memo FILE for a text of
// fewer runs) and compare the peaks printed (or those of /usr/bin/time -v)
// with the file's size.
//
// Both sides keep the memory they free for their next read, as a program
// that opens one text after another does: the run starts by telling the C
// library so. By default it decides by the sizes it has seen before whether
// a freed heap goes back to the system, and so the order of the cases
// decided whether a read touched thousands of fresh pages, a page fault
// each (tens of microseconds each on a virtual machine). The first read of
// a fresh process, page faults and all, is what --peak-read and
// --peak-scan time.
// ReadBesideScan times the reader and the raw read in pairs, for the ratio
// on a machine others share (counter "ratio"); PeakMemoryOverFile runs both
// first reads in processes of their own and gives the memory each added
// over the file's size.
#include "FreedMemory.h"
#include "PairedRatio.h"
#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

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

void ReadRtfFile(benchmark::State& state)
{
    const QString& path = File(state.range(0) != 0);
    benchmark::DoNotOptimize(rtf::ReadRtf(ReadFile(path)).blocks.size());
    const long faults = PageFaults();
    for (auto _ : state) {
        const rtf::Document d = rtf::ReadRtf(ReadFile(path));
        benchmark::DoNotOptimize(d.blocks.size());
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
    state.counters["page_faults"] = benchmark::Counter(double(PageFaults() - faults), benchmark::Counter::kAvgIterations);
}

void ReadAndScanBytes(benchmark::State& state)
{
    const QString& path = File(state.range(0) != 0);
    benchmark::DoNotOptimize(Scan(ReadFile(path)));
    const long faults = PageFaults();
    for (auto _ : state)
        benchmark::DoNotOptimize(Scan(ReadFile(path)));
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
    state.counters["page_faults"] = benchmark::Counter(double(PageFaults() - faults), benchmark::Counter::kAvgIterations);
}

// The reader and the raw read one after the other in each iteration
// (PairedRatio).
void ReadBesideScan(benchmark::State& state)
{
    const QString& path = File(state.range(0) != 0);
    benchmark::DoNotOptimize(rtf::ReadRtf(ReadFile(path)).blocks.size());
    PairedRatio pairs;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        {
            const rtf::Document d = rtf::ReadRtf(ReadFile(path));
            benchmark::DoNotOptimize(d.blocks.size());
        }
        const double read = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        benchmark::DoNotOptimize(Scan(ReadFile(path)));
        pairs.Add(state, read, PairedRatio::SecondsSince(start));
    }
    pairs.Report(state, "read_ms", "scan_ms");
}

BENCHMARK(ReadRtfFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadAndScanBytes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadBesideScan)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

long PeakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

std::string self_;

// The memory a first read adds, over the file's size, and the same for the
// raw read and scan: each in a process of its own (--peak-read and
// --peak-scan), as the peak of a process only grows.
double AddedOverFile(const char* mode, const QString& path, double& fileBytes)
{
    const std::string command = self_ + " " + mode + " '" + path.toStdString() + "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return 0;
    long long bytes = 0;
    long before = 0, peak = 0, added = 0;
    const int read = std::fscanf(child, "file %lld bytes, result %*u, peak before %ld KB, peak %ld KB, added %ld KB",
                                 &bytes, &before, &peak, &added);
    pclose(child);
    if (read != 4 || bytes <= 0)
        return 0;
    fileBytes = static_cast<double>(bytes);
    return added * 1024.0 / static_cast<double>(bytes);
}

void PeakMemoryOverFile(benchmark::State& state)
{
    const QString& path = File(state.range(0) != 0);
    double bytes = 0, read = 0, scan = 0;
    for (auto _ : state) {
        read = AddedOverFile("--peak-read", path, bytes);
        scan = AddedOverFile("--peak-scan", path, bytes);
    }
    state.counters["file_mb"] = bytes / (1 << 20);
    state.counters["read_peak_over_file"] = read;
    state.counters["scan_peak_over_file"] = scan;
}
BENCHMARK(PeakMemoryOverFile)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && (std::strcmp(argv[1], "--write") == 0 || std::strcmp(argv[1], "--write-memo") == 0)) {
        QFile f(QString::fromLocal8Bit(argv[2]));
        const bool dense = std::strcmp(argv[1], "--write") == 0;
        return f.open(QIODevice::WriteOnly) && f.write(Sample(5 << 20, dense)) > 0 ? 0 : 1;
    }
    if (argc == 3 && (std::strcmp(argv[1], "--peak-read") == 0 || std::strcmp(argv[1], "--peak-scan") == 0)) {
        // The file as the process's first read, timed with the page faults a
        // first read takes.
        const long before = PeakKb();
        const long faults = PageFaults();
        const auto start = std::chrono::steady_clock::now();
        const QByteArray bytes = ReadFile(QString::fromLocal8Bit(argv[2]));
        size_t result = 0;
        if (std::strcmp(argv[1], "--peak-read") == 0)
            result = rtf::ReadRtf(bytes).blocks.size();
        else
            result = Scan(bytes);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("file %lld bytes, result %zu, peak before %ld KB, peak %ld KB, added %ld KB, %.2f ms, %ld page faults\n",
                    static_cast<long long>(bytes.size()), result, before, PeakKb(), PeakKb() - before, ms,
                    PageFaults() - faults);
        return 0;
    }
    KeepFreedMemory();
    char exe[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    self_ = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
