/*
 * Scans SQL text without parsing it, and converts between numbers and text. One scanner,
 * skipUntouched, finds where quoted parts, comments and words end: placeholder numbering asks it
 * at each step, the keyword and empty-statement checks only at a comment. The number readers
 * return nullopt for text they refuse, while the parameter, literal and copy-row checks throw
 * Error. No state is kept between calls.
 */
#include "platform/db/SqlText.h"

#include "platform/runtime/Text.h"

#include <charconv>
#include <cmath>

#include "platform/db/Driver.h"

namespace kelvo::db::sql {
namespace {

bool isIdentStart(char c) {
  // Bytes from 0x80 up count as letters, which keeps UTF-8 names whole; without the cast they
  // would be negative where char is signed.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9') || c == '$'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Length of the dollar-quote tag opening at sql[i] ("$tag$"), or 0 when it is not one.
std::size_t dollarTag(std::string_view sql, std::size_t i) {
  std::size_t j = i + 1;
  if (j < sql.size() && sql[j] == '$') return 2;
  // A tag cannot start with a digit, so "$1" gives 0 and is left as a parameter.
  if (j >= sql.size() || !isIdentStart(sql[j])) return 0;
  while (j < sql.size() && isIdentChar(sql[j]) && sql[j] != '$') ++j;
  // For "$ab$" at i = 0, j stops at 3 and the length is 4, both dollars included.
  return (j < sql.size() && sql[j] == '$') ? j - i + 1 : 0;
}

// Index just past the quoted part, comment or token starting at sql[i] that must be copied
// untouched, or i when sql[i] starts none of them.
std::size_t skipUntouched(std::string_view sql, std::size_t i) {
  const char c = sql[i];
  const std::size_t n = sql.size();
  if (c == '\'') {
    // E'..' strings use backslash escapes; standard strings only double the quote.
    const bool escapes = i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e') && (i < 2 || !isIdentChar(sql[i - 2]));
    std::size_t j = i + 1;
    while (j < n) {
      if (escapes && sql[j] == '\\') {
        // Jumps the escaped character too, so \' does not end the string. After a final backslash
        // j is n + 1, which ends the loop and returns n.
        j += 2;
        continue;
      }
      if (sql[j] == '\'') {
        if (j + 1 < n && sql[j + 1] == '\'') {
          j += 2;
          continue;
        }
        return j + 1;
      }
      ++j;
    }
    // Without a closing quote the rest of the text counts as quoted.
    return n;
  }
  if (c == '"') {
    std::size_t j = i + 1;
    while (j < n) {
      if (sql[j] == '"') {
        if (j + 1 < n && sql[j + 1] == '"') {
          j += 2;
          continue;
        }
        return j + 1;
      }
      ++j;
    }
    return n;
  }
  if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
    const std::size_t eol = sql.find('\n', i);
    return eol == std::string_view::npos ? n : eol + 1;
  }
  if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
    int depth = 1;
    std::size_t j = i + 2;
    while (j < n && depth > 0) {
      if (sql[j] == '/' && j + 1 < n && sql[j + 1] == '*') {
        ++depth;
        j += 2;
      } else if (sql[j] == '*' && j + 1 < n && sql[j + 1] == '/') {
        --depth;
        j += 2;
      } else {
        ++j;
      }
    }
    return j;
  }
  if (c == '$' && (i == 0 || !isIdentChar(sql[i - 1]))) {
    const std::size_t tagLen = dollarTag(sql, i);
    if (tagLen == 0) return i;
    const std::string_view tag = sql.substr(i, tagLen);
    // Searched from past the opening tag, which would otherwise match itself. Only the same tag
    // closes: a $b$ inside $a$..$a$ is plain content.
    const std::size_t end = sql.find(tag, i + tagLen);
    return end == std::string_view::npos ? n : end + tagLen;
  }
  if (isIdentStart(c)) {
    // Whole words, so that a '$' or quote inside an identifier is not taken for a quote start
    // (but an E'..' prefix is left for the string rule).
    std::size_t j = i;
    while (j < n && isIdentChar(sql[j])) ++j;
    if (j < n && sql[j] == '\'' && j == i + 1 && (c == 'E' || c == 'e')) return i + 1;
    return j;
  }
  return i;
}

}  // namespace

std::string numberPlaceholders(std::string_view sql, int& count) {
  std::string out;
  out.reserve(sql.size() + 16);
  count = 0;
  std::size_t i = 0;
  while (i < sql.size()) {
    const std::size_t next = skipUntouched(sql, i);
    if (next != i) {
      out.append(sql.substr(i, next - i));
      i = next;
      continue;
    }
    // Reached only outside quotes, comments and words: "a = ? AND b = '?'" becomes "a = $1 AND b =
    // '?'" with count 1.
    if (sql[i] == '?') {
      out += '$';
      out += std::to_string(++count);
    } else {
      out += sql[i];
    }
    ++i;
  }
  return out;
}

std::string firstKeyword(std::string_view sql) {
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (isBlank(c) || c == '(') {
      ++i;
    } else if ((c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') ||
               (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*')) {
      i = skipUntouched(sql, i);
    } else {
      break;
    }
  }
  std::string word;
  // ASCII letters only; text that starts with anything else gives an empty word, which matches no
  // keyword.
  while (i < sql.size() && ((sql[i] >= 'A' && sql[i] <= 'Z') || (sql[i] >= 'a' && sql[i] <= 'z'))) {
    word += static_cast<char>(sql[i] >= 'a' ? sql[i] - 'a' + 'A' : sql[i]);
    ++i;
  }
  return word;
}

bool isEmptyStatement(std::string_view sql) {
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (isBlank(c) || c == ';') {
      ++i;
    } else if ((c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') ||
               (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*')) {
      i = skipUntouched(sql, i);
    } else {
      return false;
    }
  }
  return true;
}

// Goes by the first word alone: INSERT ... RETURNING is not a query here, although it yields rows.
bool isQuery(std::string_view sql) {
  const std::string k = firstKeyword(sql);
  return k == "SELECT" || k == "WITH" || k == "VALUES" || k == "TABLE";
}

bool isPlainIdentifier(std::string_view name) {
  auto part = [](std::string_view p) {
    if (p.empty() || !((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z') || p[0] == '_')) return false;
    for (char c : p) {
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
  };
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return part(name);
  // Split at the first dot only: "a.b.c" leaves "b.c" as the second part, which is refused for its
  // dot, and "a." fails on an empty part.
  return part(name.substr(0, dot)) && part(name.substr(dot + 1));
}

void checkTextParameter(int param, std::string_view text) {
  if (std::string bad = rt::badText(text); !bad.empty())
    throw Error("El texto del parámetro " + std::to_string(param) + " no se puede usar: " + bad);
}

std::string quoteLiteral(std::string_view text) {
  if (std::string bad = rt::badText(text); !bad.empty())
    throw Error("El texto no se puede usar en una sentencia SQL: " + bad);
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  for (char c : text) {
    // Backslashes are copied as they are, which relies on standard strings; the PostgreSQL driver
    // requires standard_conforming_strings=on when it connects.
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

std::optional<std::int64_t> parseInt(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The exact reading comes first because a double cannot hold every integer above 2^53:
  // 9007199254740993 would come back as 9007199254740992.
  if (ec == std::errc() && p == text.data() + text.size()) return v;
  const auto d = parseReal(text);
  // Both bounds are 2^63 as a double. The upper one is excluded since the largest int64 is 2^63 -
  // 1, the lower one is a valid value; casting anything outside them, or a NaN, would be
  // undefined.
  if (!d || !std::isfinite(*d) || *d >= 9.2233720368547758e18 || *d < -9.2233720368547758e18) return std::nullopt;
  return static_cast<std::int64_t>(*d);
}

std::optional<double> parseReal(std::string_view text) {
  text = trim(text);
  // from_chars takes a leading '-' but not a '+'. parseInt also depends on this: "+5" fails its
  // integer reading and gets its 5 from here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Trailing characters ("12x") and values beyond a double's range ("1e999") are both refused.
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string realText(double value) {
  // The shortest form of a double takes at most 24 characters, so the conversion cannot run out of
  // room and ec needs no check.
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  return std::string(buf, p);
}

bool nextCopyRow(const std::function<bool(CopyRow&)>& next, std::size_t columns, CopyRow& row) {
  // Clears what the previous row left, so a column that next does not set is loaded as NULL.
  row.assign(columns, std::nullopt);
  if (!next(row)) return false;
  // next receives the vector itself and may have resized it.
  if (row.size() != columns) {
    throw Error("La fila de la carga tiene " + std::to_string(row.size()) + " valores y se esperaban " +
                std::to_string(columns));
  }
  return true;
}

}  // namespace kelvo::db::sql
