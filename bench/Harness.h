#pragma once
// Timing: each figure is the median of repeated runs, the list and the raw query run
// alternately (which goes first alternates too) so both see the same caches and the same
// machine load.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace kelvo::bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsOf(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

inline constexpr int kWarmUp = 3;

struct PairTimes {
  double list = 0;  // medians, milliseconds
  double raw = 0;
};

// `before` runs untimed ahead of every timed run of either side (to put the list back where
// the measurement starts). The first runs of each side are warm-up, not counted.
inline PairTimes sideBySide(int runs, const std::function<void()>& list, const std::function<void()>& raw,
                            const std::function<void()>& before = {}) {
  std::vector<double> l, r;
  auto one = [&](const std::function<void()>& work, std::vector<double>* into) {
    if (before) before();
    const double ms = millisecondsOf(work);
    if (into) into->push_back(ms);
  };
  // Slow figures measured a few times get one warm-up run only.
  const int warmUp = runs >= 10 ? kWarmUp : 1;
  for (int i = 0; i < warmUp; ++i) {
    one(list, nullptr);
    one(raw, nullptr);
  }
  for (int i = 0; i < runs; ++i) {
    if (i % 2 == 0) {
      one(list, &l);
      one(raw, &r);
    } else {
      one(raw, &r);
      one(list, &l);
    }
  }
  return { median(l), median(r) };
}

// What each of `actions` repeated actions costs inside a larger piece of work: `with` (the
// work with them) and `without` (the same work without them) timed in alternation, the
// difference of their medians shared out.
inline double perAction(int runs, int actions, const std::function<void()>& with,
                        const std::function<void()>& without) {
  const PairTimes t = sideBySide(runs, with, without);
  return (t.list - t.raw) / actions;
}

inline double timed(int runs, const std::function<void()>& work) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) t.push_back(millisecondsOf(work));
  return median(t);
}

}  // namespace kelvo::bench
