#pragma once
// Timing for the benchmarks that compare two ways of doing the same work in one run: wall
// time and this thread's processor time, and quantiles of the per-pair ratios. Other load on
// a shared machine stretches wall time many times more than it changes processor time.

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench/statistics.h"

struct timing {
    double wall_ms = -1, cpu_ms = -1;
};

inline double thread_cpu_ms()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

class stopwatch {
public:
    stopwatch() : cpu_start_(thread_cpu_ms()) { wall_.start(); }
    [[nodiscard]] timing read() const { return {double(wall_.nsecsElapsed()) / 1e6, thread_cpu_ms() - cpu_start_}; }

private:
    QElapsedTimer wall_;
    double cpu_start_;
};

// Pairs of (ours, bare) timings, one pair per round.
struct paired_runs {
    std::vector<timing> ours, bare;

    void print(const char* our_name) const
    {
        const auto row = [&](const char* what, double timing::*field) {
            std::vector<double> o, b, ratios;
            for (std::size_t i = 0; i < ours.size(); ++i) {
                o.push_back(ours[i].*field);
                b.push_back(bare[i].*field);
                ratios.push_back(ours[i].*field / bare[i].*field);
            }
            std::printf("  %-9s %s %6.2f ms  bare %6.2f ms   ratio median %5.3f  IQR %5.3f-%5.3f  range %5.3f-%5.3f\n",
                        what, our_name, quantile(o, 0.5), quantile(b, 0.5), quantile(ratios, 0.5),
                        quantile(ratios, 0.25), quantile(ratios, 0.75), quantile(ratios, 0), quantile(ratios, 1));
        };
        row("CPU time", &timing::cpu_ms);
        row("wall time", &timing::wall_ms);
    }
};

// Runs both ways `runs` times, alternating which goes first, so that neither always finds the
// caches the other warmed. Each function returns the timing of one run.
template <class Ours, class Bare>
paired_runs alternating_runs(int runs, Ours ours, Bare bare)
{
    paired_runs pairs;
    for (int i = 0; i < runs; ++i) {
        if (i % 2) {
            pairs.ours.push_back(ours());
            pairs.bare.push_back(bare());
        } else {
            pairs.bare.push_back(bare());
            pairs.ours.push_back(ours());
        }
    }
    return pairs;
}
