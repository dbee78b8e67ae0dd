#pragma once
// Side-by-side ratios on a shared machine spread wide from run to run: such a bench times
// its sides by the thread's own clock, repeats nine times in one run and reports the median
// with the lowest and highest repeat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

// Nanoseconds of this thread's processor time: other processes' turns do not count.
inline double ThreadNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

inline void MedianAndRange(benchmark::internal::Benchmark* b) {
    b->Repetitions(9)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}
