/*
 * Converts between numbers and text for the record fields. Both parsers trim blanks, drop a
 * leading plus and demand that the whole remaining text be a number; on failure they leave out
 * untouched.
 */
#include "platform/classlib/Record.h"

#include <array>
#include <system_error>

namespace kelvo::classlib {
namespace {

std::string_view trimmed(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

}  // namespace

std::string realText(double value) { return rt::textOf(value); }

bool parseInteger(std::string_view text, std::int64_t& out) {
  text = trimmed(text);
  // std::from_chars does not accept a leading plus. " +42 " becomes "42" and reads as 42.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end check refuses leftovers such as "42a"; ec catches values beyond 64 bits.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

bool parseReal(std::string_view text, double& out) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // std::from_chars also reads "inf" and "nan", which are refused here.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace kelvo::classlib
