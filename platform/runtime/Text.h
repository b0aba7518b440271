#pragma once
// Text helpers. All text is UTF-8 and every size counts characters (code points), never bytes:
// a cut never splits a multi-byte character. A malformed byte counts as one character and is
// kept as it is, so nothing typed or read is lost by measuring it.

#include <compare>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/runtime/Types.h"

namespace kelvo::rt {

// Number of characters.
std::size_t utf8Length(std::string_view text);
// The first `chars` characters (the whole text when it is shorter).
std::string utf8Left(std::string_view text, std::size_t chars);
// Their length in bytes.
std::size_t utf8LeftBytes(std::string_view text, std::size_t chars);

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool validUtf8(std::string_view text);
// Why text from outside (typed, scripted) cannot be used as text, in Spanish; "" when it can.
// NUL and malformed UTF-8 are refused alike on every engine, before any SQL sees them.
std::string badText(std::string_view text);

// The text without its trailing blanks (spaces).
std::string_view clip(std::string_view text);

// Code comparisons (equipment numbers, period codes, crew codes): trailing blanks do not
// count, everything else does (case and leading blanks included). Byte order, which for
// UTF-8 is code point order.
bool codeEqual(std::string_view a, std::string_view b);
int codeCompare(std::string_view a, std::string_view b);  // <0, 0, >0

// Upper case of ASCII letters and of the accented Latin-1 letters (á é í ó ú ü ñ ...).
std::string upper(std::string_view text);
std::string lower(std::string_view text);  // the inverse of upper() on those letters
// Equal ignoring case in the sense of upper(); trailing blanks do count here.
bool equalNoCase(std::string_view a, std::string_view b);
// A number as text in its shortest form that reads back the same ("3.14", "2", "-0.5").
std::string textOf(double number);
// A value as text: text as it is, numbers as above, NULL as "".
std::string textOf(const Value& value);

// CSTRING(N): at most N-1 characters (the N-th byte of the original buffer held the end
// mark). Assigning a longer text keeps its first N-1 characters; a zero byte ends the text,
// as it would in the buffer.
template <std::size_t N>
class CString {
  static_assert(N >= 1, "CSTRING(N) needs N >= 1");

 public:
  static constexpr std::size_t capacity = N - 1;  // characters

  CString() = default;
  CString(std::string_view text) { assign(text); }    // NOLINT: implicit like a field assignment
  CString(const char* text) { assign(text); }         // NOLINT
  CString(const std::string& text) { assign(text); }  // NOLINT
  CString& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  // Without these, `x = "P"` would be ambiguous between the two conversions above.
  CString& operator=(const char* text) {
    assign(text);
    return *this;
  }
  CString& operator=(const std::string& text) {
    assign(text);
    return *this;
  }

  void assign(std::string_view text) {
    if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    value_.assign(text.data(), utf8LeftBytes(text, capacity));
  }
  void clear() { value_.clear(); }

  const std::string& str() const { return value_; }
  std::string_view view() const { return value_; }
  operator std::string_view() const { return value_; }  // NOLINT
  bool empty() const { return value_.empty(); }
  std::size_t length() const { return utf8Length(value_); }  // characters

  using text_field_tag = void;  // compares with code semantics (see below)

 private:
  std::string value_;
};

// STRING(N): exactly N characters, blank-padded on the right; a longer text is cut to N.
template <std::size_t N>
class String {
  static_assert(N >= 1, "STRING(N) needs N >= 1");

 public:
  static constexpr std::size_t capacity = N;  // characters

  String() { assign({}); }
  String(std::string_view text) { assign(text); }    // NOLINT: implicit like a field assignment
  String(const char* text) { assign(text); }         // NOLINT
  String(const std::string& text) { assign(text); }  // NOLINT
  String& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  // Without these, `x = "P"` would be ambiguous between the two conversions above.
  String& operator=(const char* text) {
    assign(text);
    return *this;
  }
  String& operator=(const std::string& text) {
    assign(text);
    return *this;
  }

  void assign(std::string_view text) {
    value_.assign(text.data(), utf8LeftBytes(text, N));
    value_.append(N - utf8Length(value_), ' ');
  }
  void clear() { assign({}); }

  const std::string& str() const { return value_; }  // padded to N characters
  std::string_view view() const { return value_; }
  std::string_view clipped() const { return clip(value_); }
  operator std::string_view() const { return value_; }  // NOLINT
  bool empty() const { return clipped().empty(); }
  std::size_t length() const { return N; }

  using text_field_tag = void;  // compares with code semantics (see below)

 private:
  std::string value_;
};

// Comparisons of CString / String with each other and with plain text use code semantics:
// trailing blanks do not count (String<5>("AB") == "AB", CString<13>("X1 ") == "X1").
template <class T>
concept TextField = requires(const T& t) {
  typename T::text_field_tag;
  { t.view() } -> std::same_as<std::string_view>;
};

template <TextField A, TextField B>
bool operator==(const A& a, const B& b) {
  return codeEqual(a.view(), b.view());
}
template <TextField A>
bool operator==(const A& a, std::string_view b) {
  return codeEqual(a.view(), b);
}
template <TextField A, TextField B>
std::weak_ordering operator<=>(const A& a, const B& b) {
  return codeCompare(a.view(), b.view()) <=> 0;
}
template <TextField A>
std::weak_ordering operator<=>(const A& a, std::string_view b) {
  return codeCompare(a.view(), b) <=> 0;
}

}  // namespace kelvo::rt
