#pragma once
// The wall clock of the Windows-side benchmarks, and the median of timings.
#include <windows.h>

#include <algorithm>
#include <vector>

// Seconds since some fixed moment, from the performance counter.
inline double Now() {
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / frequency.QuadPart;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
