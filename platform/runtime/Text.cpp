#include "platform/runtime/Text.h"

#include <charconv>
#include <variant>

namespace kelvo::rt {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the character starting at `i`. A malformed or truncated sequence counts as a
// one-byte character, so measuring and cutting never lose or invent bytes.
std::size_t charBytes(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t need = 0;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF)
    need = 1;
  else if (c >= 0xE0 && c <= 0xEF)
    need = 2;
  else if (c >= 0xF0 && c <= 0xF4)
    need = 3;
  else
    return 1;
  if (i + need >= s.size()) return 1;  // truncated at the end of the text
  for (std::size_t k = 1; k <= need; ++k)
    if (!isContinuation(static_cast<unsigned char>(s[i + k]))) return 1;
  return need + 1;
}

}  // namespace

std::size_t utf8Length(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;  // the plain ASCII start
  std::size_t n = i;
  for (; i < text.size(); i += charBytes(text, i)) ++n;
  return n;
}

bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (c < 0x80) {
      n = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      if (c == 0xE0) lo = 0xA0;  // no overlong forms
      if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
      return false;
    }
    if (n > 0 && i + n >= s.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80) return false;
    }
    i += n + 1;
  }
  return true;
}

std::string badText(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return "el texto contiene un carácter nulo";
  if (!validUtf8(text)) return "el texto no es UTF-8 válido";
  return {};
}

std::size_t utf8LeftBytes(std::string_view text, std::size_t chars) {
  if (text.size() <= chars) return text.size();  // no character is shorter than a byte
  std::size_t i = 0;
  for (std::size_t n = 0; n < chars && i < text.size(); ++n) i += charBytes(text, i);
  return i;
}

std::string utf8Left(std::string_view text, std::size_t chars) {
  return std::string(text.substr(0, utf8LeftBytes(text, chars)));
}

std::string_view clip(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

bool codeEqual(std::string_view a, std::string_view b) { return clip(a) == clip(b); }

int codeCompare(std::string_view a, std::string_view b) {
  // string_view compares as unsigned bytes (char_traits<char>::compare), i.e. code point order.
  const int c = clip(a).compare(clip(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

// ASCII and accented Latin-1 letters (U+00C0..U+00DE against U+00E0..U+00FE, but for the
// multiplication and division signs) to upper or to lower case.
std::string changeCase(std::string_view text, bool toUpper) {
  std::string out(text);
  const unsigned char from = toUpper ? 'a' : 'A';
  const unsigned char accentFrom = toUpper ? 0xA0 : 0x80;
  const int delta = toUpper ? -0x20 : 0x20;
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c >= from && c <= from + 25) {
      out[i] = static_cast<char>(c + delta);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      const auto d = static_cast<unsigned char>(out[i + 1]);
      if (d >= accentFrom && d <= accentFrom + 0x1E && d != accentFrom + 0x17)
        out[i + 1] = static_cast<char>(d + delta);
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string upper(std::string_view text) { return changeCase(text, true); }
std::string lower(std::string_view text) { return changeCase(text, false); }

// upper(a) == upper(b) without making either: upper keeps every byte's place, so the two are
// folded byte by byte, each after its own lead byte.
bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto ascii = [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 0x20) : c; };
  auto accent = [](unsigned char d) {
    return d >= 0xA0 && d <= 0xBE && d != 0xB7 ? static_cast<unsigned char>(d - 0x20) : d;
  };
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == 0xC3 && i + 1 < a.size()) {
      if (y != 0xC3 || accent(static_cast<unsigned char>(a[i + 1])) != accent(static_cast<unsigned char>(b[i + 1])))
        return false;
      ++i;
    } else if (ascii(x) != ascii(y)) {
      return false;
    }
  }
  return true;
}

std::string textOf(double number) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, number);
  return std::string(buf, r.ptr);
}

std::string textOf(const Value& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&value)) return textOf(*d);
  return {};
}

}  // namespace kelvo::rt
