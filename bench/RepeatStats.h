#pragma once
// Side-by-side ratios on a shared machine spread wide from run to run: such a bench repeats
// nine times in one run and reports the median with the lowest and highest repeat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline void MedianAndRange(benchmark::internal::Benchmark* b) {
    b->Repetitions(9)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}
