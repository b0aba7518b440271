#pragma once
// The generator's random numbers: our own xoshiro256** seeded through splitmix64, so the same
// seed gives the same database on every compiler and standard library (the std:: distributions
// are free to differ between library versions).
//
// Every piece of data draws from its own stream, named by (seed, stream, index) — for instance
// (seed, kPlanStream, equipment number) — so one table can be produced again without producing
// the others, and adding a table never changes the rows of another.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvo::tools {

inline std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

class Rng {
 public:
  Rng(std::uint64_t seed, std::uint64_t stream, std::uint64_t index = 0) {
    std::uint64_t mix = seed;
    mix = splitmix64(mix) ^ (stream * 0xD1B54A32D192ED03ull);
    mix = splitmix64(mix) ^ (index * 0x8CB92BA72F3D8DD7ull);
    for (auto& word : s_) word = splitmix64(mix);
  }

  std::uint64_t next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

  // 0 .. n-1 (n > 0), by multiply-and-shift of the top 32 bits: no division, same everywhere.
  std::uint32_t below(std::uint32_t n) {
    return static_cast<std::uint32_t>(((next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
  }
  // lo .. hi, both included (lo <= hi).
  int range(int lo, int hi) { return lo + static_cast<int>(below(static_cast<std::uint32_t>(hi - lo + 1))); }
  // true with the given chance in percent.
  bool percent(int chance) { return static_cast<int>(below(100)) < chance; }
  // A multiple of `step` between lo and hi (as whole steps), e.g. hours in quarters.
  double steps(int lo, int hi, double step) { return range(lo, hi) * step; }

  template <class T>
  const T& pick(std::span<const T> items) {
    return items[below(static_cast<std::uint32_t>(items.size()))];
  }
  template <class T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<std::uint32_t>(N))];
  }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
};

}  // namespace kelvo::tools
