#pragma once
// A job and its raw baseline timed one after the other in each iteration of
// a case, each alone: on a machine others share, the ratio of a pair is
// steadier than the ratio of two separate runs. The case's time is the
// job's; the counters give the medians of both times and of their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

class PairedRatio {
public:
    using Clock = std::chrono::steady_clock;

    static double SecondsSince(Clock::time_point from)
    {
        return std::chrono::duration<double>(Clock::now() - from).count();
    }

    void Add(benchmark::State& state, double job, double raw)
    {
        state.SetIterationTime(job);
        jobs_.push_back(job);
        raws_.push_back(raw);
        ratios_.push_back(job / raw);
    }

    // The medians, as counters named for the job and the baseline (in ms)
    // and "ratio".
    void Report(benchmark::State& state, const char* job, const char* raw)
    {
        state.counters[job] = Median(jobs_) * 1e3;
        state.counters[raw] = Median(raws_) * 1e3;
        state.counters["ratio"] = Median(ratios_);
    }

private:
    static double Median(std::vector<double>& v)
    {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    std::vector<double> jobs_, raws_, ratios_;
};
