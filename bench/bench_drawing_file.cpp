// Loading and saving a drawing of 100,000 lines against the raw baselines of
// the same run: reading its bytes with fread, writing them through the save service.
// LoadBesideFread times a load and an fread in pairs, for the ratio on a
// machine others share.
// The peak memory of a load is measured in a fresh process of this program
// (--peak load|fread <file>), from the resident set before to its peak, and
// as the peak of the whole process; the same processes are timed whole, as a
// program that loads a drawing beside one that only reads it. With
// --write <file> the program only writes the drawing there, for a heap or
// time profile of "--peak load <file>".
#include "DrawingInstance.h"
#include "PairedRatio.h"
#include "platform/win32/SaveFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kLines = 100000;

// One instance holding the drawing, saved once as big.KLO.
struct Drawing {
    DrawingInstance in;
    std::string path;  // big.KLO
    std::string bytes; // its contents
    Drawing()
    {
        in.NewDrawing("big");
        for (int i = 0; i < kLines; ++i)
            in.WriteLine(in.handle->NewHandle());
        int16_t ok = 0;
        in.sxd->SAVEsxdFile("big", ok);
        path = in.Data("big.KLO");
        bytes = ReadFile(path);
    }
};

// thread_local like the instance registry it uses, so that it goes first.
Drawing& Big()
{
    thread_local Drawing d;
    return d;
}

void LoadDrawing(benchmark::State& state)
{
    Drawing& d = Big();
    for (auto _ : state) {
        state.PauseTiming();
        d.in.sxd->CloseSxdFiles(0);
        d.in.sxd->OpenSxdFiles();
        state.ResumeTiming();
        benchmark::DoNotOptimize(d.in.sxd->LOADsxdFile("big"));
    }
    state.counters["records"] = d.in.sxd->objpoi > 0 ? double(kLines) : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.bytes.size()));
}
BENCHMARK(LoadDrawing)->Unit(benchmark::kMillisecond);

void FreadBaseline(benchmark::State& state)
{
    Drawing& d = Big();
    for (auto _ : state) {
        std::FILE* f = std::fopen(d.path.c_str(), "rb");
        std::unique_ptr<char[]> buffer(new char[d.bytes.size()]);
        benchmark::DoNotOptimize(std::fread(buffer.get(), 1, d.bytes.size(), f));
        std::fclose(f);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.bytes.size()));
}
BENCHMARK(FreadBaseline)->Unit(benchmark::kMillisecond);

// The load and the fread of its bytes one after the other in each
// iteration (PairedRatio).
void LoadBesideFread(benchmark::State& state)
{
    Drawing& d = Big();
    PairedRatio pairs;
    for (auto _ : state) {
        d.in.sxd->CloseSxdFiles(0);
        d.in.sxd->OpenSxdFiles();
        auto start = PairedRatio::Clock::now();
        benchmark::DoNotOptimize(d.in.sxd->LOADsxdFile("big"));
        const double load = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        std::FILE* f = std::fopen(d.path.c_str(), "rb");
        std::unique_ptr<char[]> buffer(new char[d.bytes.size()]);
        benchmark::DoNotOptimize(std::fread(buffer.get(), 1, d.bytes.size(), f));
        std::fclose(f);
        pairs.Add(state, load, PairedRatio::SecondsSince(start));
    }
    pairs.Report(state, "load_ms", "fread_ms");
}
BENCHMARK(LoadBesideFread)->UseManualTime()->Unit(benchmark::kMillisecond);

void SaveDrawing(benchmark::State& state)
{
    Drawing& d = Big();
    int16_t ok = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.in.sxd->SAVEsxdFile("saved", ok));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.bytes.size()));
}
BENCHMARK(SaveDrawing)->Unit(benchmark::kMillisecond);

// The same bytes through the save service alone (new file, flush, rename),
// as a save writes them.
void FwriteBaseline(benchmark::State& state)
{
    Drawing& d = Big();
    const std::string target = d.in.Data("raw.KLO");
    for (auto _ : state)
        benchmark::DoNotOptimize(win32::SaveBytes(target, d.bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.bytes.size()));
}
BENCHMARK(FwriteBaseline)->Unit(benchmark::kMillisecond);

long StatusKb(const char* field)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(f, line))
        if (line.compare(0, n, field) == 0)
            return std::atol(line.c_str() + n + 1);
    return -1;
}

// In the fresh process: what the load (or the fread) adds to the resident
// set at its peak, in bytes.
int Peak(const std::string& what, const std::string& file)
{
    DrawingInstance in;
    in.sxd->OpenSxdFiles();
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts from now
    const long before = StatusKb("VmRSS:");
    if (what == "load") {
        in.sxd->LOADsxdFile(file.substr(0, file.size() - 4)); // a path takes ".KLO" back
    } else {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        std::unique_ptr<char[]> buffer(new char[size_t(size)]);
        std::memset(buffer.get(), 0, size_t(size));
        benchmark::DoNotOptimize(std::fread(buffer.get(), 1, size_t(size), f));
        std::fclose(f);
    }
    std::printf("%ld %ld\n", (StatusKb("VmHWM:") - before) * 1024, StatusKb("VmHWM:") * 1024);
    return 0;
}

struct PeakResult {
    double added = -1;   // bytes the work added to the resident set at its peak
    double process = -1; // the process's peak resident set
    double seconds = 0;  // the whole process, start to exit
};

PeakResult PeakOf(const char* what, const std::string& file)
{
    PeakResult result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    const auto start = std::chrono::steady_clock::now();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string self(4096, '\0');
    self.resize(size_t(std::max<ssize_t>(readlink("/proc/self/exe", self.data(), self.size()), 0)));
    std::string flag = "--peak";
    std::string kind = what;
    std::string path = file;
    char* argv[] = {self.data(), flag.data(), kind.data(), path.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[64];
    ssize_t n = 0;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    if (rc == 0)
        waitpid(pid, &status, 0);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (rc == 0)
        std::sscanf(out.c_str(), "%lf %lf", &result.added, &result.process);
    return result;
}

// One measurement: the peaks of a load and of an fread of the same file,
// each over the file's size.
void LoadPeakMemory(benchmark::State& state)
{
    Drawing& d = Big();
    PeakResult load, fread;
    for (auto _ : state) {
        load = PeakOf("load", d.path);
        fread = PeakOf("fread", d.path);
    }
    const double size = double(d.bytes.size());
    state.counters["file_MB"] = size / 1e6;
    state.counters["load_added_MB"] = load.added / 1e6;
    state.counters["fread_added_MB"] = fread.added / 1e6;
    state.counters["load_added_per_file"] = load.added / size;
    state.counters["load_process_MB"] = load.process / 1e6;
    state.counters["fread_process_MB"] = fread.process / 1e6;
    state.counters["load_process_s"] = load.seconds;
    state.counters["fread_process_s"] = fread.seconds;
}
BENCHMARK(LoadPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0)
        return Peak(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        WriteFile(argv[2], Big().bytes);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
