#pragma once
// DECIMAL fields: a decimal of B bytes holds 2B-1 digits, P of them after the point.
// Kept as a scaled integer (value * 10^P) so sums of decimals are exact.
//
// Rounding: storing a double rounds half away from zero (2.675 -> 2.68, -2.675 -> -2.68,
// 0.5 -> 1, -0.5 -> -1). The double is first written in its shortest decimal form, the
// shortest digit string that reads back as the same double (std::to_chars), and that digit
// string is rounded. So 2.675, whose binary value is 2.67499999999999982236431605997495353221893310546875,
// rounds as the 2.675 a person typed or a sum printed, not as its binary artefact; no epsilon
// is involved, so no genuinely different number is ever nudged across a rounding boundary.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace kelvo::rt {

// The widest decimal a scaled int64 holds with room to spare: 18 digits.
inline constexpr int kMaxDecimalDigits = 18;

// `value` rounded half away from zero to `places` (0..18) decimals, as plain text:
// "-12.30", "0.05", "1234" (no exponent, no grouping, '.' as the point, no "-" on a zero).
// "" when the value is NaN or infinite.
std::string formatFixed(double value, int places);

// `value` * 10^places rounded half away from zero; nullopt when it is NaN, infinite or needs
// more than `digits` digits (1..18).
std::optional<std::int64_t> scaledFromDouble(double value, int places, int digits);

// The double nearest to scaled / 10^places.
double doubleFromScaled(std::int64_t scaled, int places);

// scaled / 10^places as plain text ("-12.30").
std::string textFromScaled(std::int64_t scaled, int places);

template <int Bytes, int Places>
class Decimal {
 public:
  static constexpr int digits = 2 * Bytes - 1;
  static constexpr int places = Places;
  static_assert(Bytes >= 1 && digits <= kMaxDecimalDigits, "DECIMAL too wide for a scaled int64");
  static_assert(Places >= 0 && Places <= digits, "DECIMAL places out of range");

  static constexpr std::int64_t maxScaled() { return pow10(digits) - 1; }

  Decimal() = default;

  // Rounds half away from zero (see above). Returns false and keeps the old value when the
  // number does not fit in `digits` digits or is not a number.
  bool assign(double value) {
    auto s = scaledFromDouble(value, Places, digits);
    if (!s) return false;
    scaled_ = *s;
    return true;
  }
  // Whole numbers, exact. False (old value kept) when they do not fit.
  template <std::integral I>
  bool assign(I value) {
    const std::int64_t whole = maxScaled() / factor();
    if constexpr (std::is_signed_v<I>) {
      const auto v = static_cast<std::int64_t>(value);
      if (v > whole || v < -whole) return false;
      scaled_ = v * factor();
    } else {
      const auto v = static_cast<std::uint64_t>(value);
      if (v > static_cast<std::uint64_t>(whole)) return false;
      scaled_ = static_cast<std::int64_t>(v) * factor();
    }
    return true;
  }
  // The scaled integer itself (value * 10^Places). False (old value kept) out of range.
  bool assignScaled(std::int64_t scaled) {
    if (scaled > maxScaled() || scaled < -maxScaled()) return false;
    scaled_ = scaled;
    return true;
  }
  // Exact sum; false (old value kept) on overflow.
  bool add(const Decimal& other) { return assignScaled(scaled_ + other.scaled_); }

  double toDouble() const { return doubleFromScaled(scaled_, Places); }
  std::int64_t scaled() const { return scaled_; }
  std::string toString() const { return textFromScaled(scaled_, Places); }

  auto operator<=>(const Decimal&) const = default;

 private:
  static constexpr std::int64_t pow10(int n) {
    std::int64_t m = 1;
    for (int i = 0; i < n; ++i) m *= 10;
    return m;
  }
  static constexpr std::int64_t factor() { return pow10(Places); }

  std::int64_t scaled_ = 0;
};

}  // namespace kelvo::rt
