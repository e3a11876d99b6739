#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <numeric>
#include <vector>

// Order statistics of a sample; an empty sample gives zeros.
struct Summary {
    double Mean = 0;
    double Median = 0;
    double P99 = 0;
    double Minimum = 0;
    double Maximum = 0;
};

inline Summary Summarise(std::vector<double> Sample) {
    if (Sample.empty()) return {};
    std::sort(Sample.begin(), Sample.end());
    const auto At = [&Sample](double Fraction) {
        return Sample[static_cast<std::size_t>(Fraction * static_cast<double>(Sample.size() - 1))];
    };
    return {std::accumulate(Sample.begin(), Sample.end(), 0.0) / static_cast<double>(Sample.size()),
            At(0.5), At(0.99), Sample.front(), Sample.back()};
}

// Prints intervals in milliseconds as the cadence figures read them.
inline void PrintCadence(const std::vector<double>& Intervals) {
    const Summary Result = Summarise(Intervals);
    std::printf("cadence mean %.4f p99 %.4f min %.4f max %.4f count %zu\n", Result.Mean, Result.P99,
                Result.Minimum, Result.Maximum, Intervals.size());
}
