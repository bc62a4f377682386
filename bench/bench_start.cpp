// Tavlora's start to a visible login window, as a process started afresh:
// the first start on a new data folder (the delivered databases, the blank
// forms, the contract template, the administrator's password hash) and a
// warm start on the same folder, each beside a bare Qt window started the
// same way (start_bare_window), timed in pairs from the start of the
// process to its end at the visible window. The password hash keeps its
// strength: its own time, measured in this process in each round, is given
// beside the first start's ("hash_ms") and taken out of "rest_ratio"; as
// Tavlora works the hash out beside the other databases, rest_ratio is what
// the first start costs beyond the hash, and "ratio" the whole first start.
// The goals: rest_ratio within 2.5, the warm start's ratio within 1.15.
//
// The child that starts Tavlora is start_tavlora (Start::Prepare and the
// login, as main.cpp does), a program of its own as the bare window is.
#include "PairedRatio.h"
#include "quotation/db/Passwords.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string tavlora_, bare_;

// Runs a program; the seconds from the start to its end.
double TimedRun(const std::string& program, const QString& home)
{
    const auto start = PairedRatio::Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!home.isEmpty())
            setenv("TAVLORA_HOME", home.toLocal8Bit().constData(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = PairedRatio::SecondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s ended with status %d\n", program.c_str(), status);
    return seconds;
}

double MedianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void FirstStartBesideBareWindow(benchmark::State& state)
{
    PairedRatio pairs;
    std::vector<double> hashes, rests;
    for (auto _ : state) {
        QTemporaryDir home;
        const double first = TimedRun(tavlora_, home.path());
        const double bare = TimedRun(bare_, {});
        const auto start = PairedRatio::Clock::now();
        benchmark::DoNotOptimize(Passwords::Hash(QStringLiteral("admin")));
        const double hash = PairedRatio::SecondsSince(start);
        pairs.Add(state, first, bare);
        hashes.push_back(hash);
        rests.push_back((first - hash) / bare);
    }
    pairs.Report(state, "first_ms", "bare_ms");
    state.counters["hash_ms"] = MedianOf(hashes) * 1e3;
    state.counters["rest_ratio"] = MedianOf(rests);
}
BENCHMARK(FirstStartBesideBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void WarmStartBesideBareWindow(benchmark::State& state)
{
    QTemporaryDir home;
    TimedRun(tavlora_, home.path()); // the first start
    PairedRatio pairs;
    for (auto _ : state) {
        const double warm = TimedRun(tavlora_, home.path());
        pairs.Add(state, warm, TimedRun(bare_, {}));
    }
    pairs.Report(state, "warm_ms", "bare_ms");
}
BENCHMARK(WarmStartBesideBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string self = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(argv[0]);
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    tavlora_ = folder + "start_tavlora";
    bare_ = folder + "start_bare_window";
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
