#include "platform/runtime/Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

namespace kelvo::rt {
namespace {

constexpr double kPowersOfTen[] = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18 };

// The same rounding as roundedDigits, without writing the shortest form, where it cannot
// differ: |value| * 10^places (exact powers of ten) is below 2^52 and far from a half. The
// shortest decimal form and the product each lie within half a unit of the last place of
// the exact value times 10^places, about |product| * 2^-53 each; a half farther than many
// times that from the product is on neither's side of it. nullopt: ask the shortest form.
std::optional<std::uint64_t> roundedFar(double value, int places) {
  const double scaled = std::fabs(value) * kPowersOfTen[places];
  if (!(scaled < 4503599627370496.0)) return std::nullopt;  // 2^52
  const double whole = std::floor(scaled);
  const double fromHalf = std::fabs(scaled - whole - 0.5);
  if (fromHalf <= scaled * 0x1p-44 + 0x1p-1000) return std::nullopt;
  return static_cast<std::uint64_t>(whole) + (scaled - whole > 0.5 ? 1 : 0);
}

// |value| * 10^places rounded half away from zero, as a digit string without leading zeros
// ("0" for zero). Works on the shortest decimal form of the double (see Decimal.h).
std::string roundedDigits(double value, int places) {
  if (const auto far = roundedFar(value, places)) return std::to_string(*far);
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));  // "d.ddde+XX"
  const auto e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

  // The value is 0.d1d2d3... * 10^(exponent+1); the integer part of value * 10^places has
  // `intLen` digits.
  const long long intLen = static_cast<long long>(exponent) + 1 + places;
  std::string out;
  char roundDigit = '0';
  if (intLen <= 0) {
    out = "0";
    if (intLen == 0) roundDigit = digits[0];
  } else {
    const auto n = static_cast<std::size_t>(intLen);
    out = digits.substr(0, std::min(n, digits.size()));
    if (n > digits.size()) out.append(n - digits.size(), '0');
    if (n < digits.size()) roundDigit = digits[n];
  }
  if (roundDigit >= '5') {
    std::size_t i = out.size();
    while (i > 0 && out[i - 1] == '9') out[--i] = '0';
    if (i == 0)
      out.insert(out.begin(), '1');
    else
      ++out[i - 1];
  }
  const auto first = out.find_first_not_of('0');
  return first == std::string::npos ? "0" : out.substr(first);
}

std::string withPoint(bool negative, std::string digits, int places) {
  if (places > 0) {
    const auto p = static_cast<std::size_t>(places);
    if (digits.size() <= p) digits.insert(0, p + 1 - digits.size(), '0');
    digits.insert(digits.size() - p, 1, '.');
  }
  if (negative) digits.insert(digits.begin(), '-');
  return digits;
}

}  // namespace

std::string formatFixed(double value, int places) {
  if (!std::isfinite(value) || places < 0 || places > kMaxDecimalDigits) return {};
  const std::string digits = roundedDigits(value, places);
  return withPoint(std::signbit(value) && digits != "0", digits, places);
}

std::optional<std::int64_t> scaledFromDouble(double value, int places, int digits) {
  if (!std::isfinite(value) || places < 0 || digits < 1 || digits > kMaxDecimalDigits || places > digits)
    return std::nullopt;
  const std::string d = roundedDigits(value, places);
  if (d.size() > static_cast<std::size_t>(digits)) return std::nullopt;
  std::int64_t scaled = 0;
  std::from_chars(d.data(), d.data() + d.size(), scaled);
  return std::signbit(value) ? -scaled : scaled;
}

std::string textFromScaled(std::int64_t scaled, int places) {
  const bool negative = scaled < 0;
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(scaled + 1)) + 1 : static_cast<std::uint64_t>(scaled);
  return withPoint(negative, std::to_string(magnitude), places);
}

double doubleFromScaled(std::int64_t scaled, int places) {
  // Through the decimal text so the result is the double nearest to the decimal value.
  const std::string text = textFromScaled(scaled, places);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace kelvo::rt
