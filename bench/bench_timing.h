// Timing for the benchmarks: a clock and the median of repeated runs.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

// Seconds on the performance counter.
inline double Seconds() {
  static const double secondsPerTick = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1.0 / (double)frequency.QuadPart;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return (double)now.QuadPart * secondsPerTick;
}

// The median of the times of several runs, which a busy machine moves less than the mean.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

inline double TimeOf(const std::function<void()>& work) {
  double start = Seconds();
  work();
  return Seconds() - start;
}
