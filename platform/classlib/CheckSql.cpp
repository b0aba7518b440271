/*
 * Tests record checks on a row in memory and states the same checks as SQL conditions with bound
 * values. passesCheck compares through compareValues, while checkSql sends text to textSql and
 * dates to dateCheckSql and writes plain comparisons for the rest. Bounds are expected to have
 * gone through coerceTo first. equalityArms builds on checkSql to split an index prefix into
 * several seeks for SQLite. No state is kept between calls, and a fragment lists its binds in the
 * order of its question marks, so fragments can be joined by appending.
 */
#include "platform/classlib/CheckSql.h"

#include <algorithm>
#include <array>
#include <optional>
#include <variant>

#include "platform/classlib/Record.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"

namespace kelvo::classlib {
namespace {

int compareValues(const FieldDecl& f, const rt::Value& row, const rt::Value& v) {
  if (rt::isText(f.type)) {
    const int c = rt::codeCompare(rt::textOf(row), rt::textOf(v));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (std::holds_alternative<double>(row) || std::holds_alternative<double>(v) || rt::isReal(f.type)) {
    const double a = realOf(row), b = realOf(v);
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  // A null row counts as 0, which makes a missing date day 0; dateCheckSql mirrors this with the
  // noDate flag it passes on.
  const std::int64_t a = rt::isNull(row) ? 0 : std::get<std::int64_t>(coerceTo(f, row));
  const std::int64_t b = std::get<std::int64_t>(coerceTo(f, v));
  return a < b ? -1 : (a > b ? 1 : 0);
}

bool hasControlByte(std::string_view t) {
  for (unsigned char c : t)
    if (c < 0x20) return true;
  return false;
}

// The days a date check keeps: maybe "no date" (0), and the dates of [low, high]. One day is
// a range on SQLite too: after a range on an earlier column of the index (a code's), SQLite
// sorts the rows of a date's equality for the order the index already gives them in.
SqlFragment dateSql(const std::string& c, bool noDate, std::int64_t low, std::int64_t high, db::Engine engine) {
  // Clamping can leave low above high, which means that no real date qualifies; dateCheckSql asks
  // for that on purpose with the range 1 to 0.
  low = std::max<std::int64_t>(low, rt::kFirstDate);
  high = std::min<std::int64_t>(high, rt::kLastDate);
  SqlFragment dates;
  if (low <= high) {
    if (low == rt::kFirstDate && high == rt::kLastDate)
      dates.sql = c + " IS NOT NULL";
    else if (low == high && engine != db::Engine::SQLite)
      dates = { c + " = ?", { { rt::FieldType::Date, low } } };
    // Open on one side, a bound of its own: PostgreSQL estimates a pair of parameters as a
    // narrow range and would plan every read for its values rather than keep one plan.
    else if (low == rt::kFirstDate)
      dates = { c + " <= ?", { { rt::FieldType::Date, high } } };
    else if (high == rt::kLastDate)
      dates = { c + " >= ?", { { rt::FieldType::Date, low } } };
    else
      dates = { c + " BETWEEN ? AND ?", { { rt::FieldType::Date, low }, { rt::FieldType::Date, high } } };
  }
  if (dates.sql.empty()) return { noDate ? c + " IS NULL" : "1=0", {} };
  if (!noDate) return dates;
  dates.sql = "(" + c + " IS NULL OR " + dates.sql + ")";
  return dates;
}

SqlFragment textSql(const FieldDecl& f, Check op, const rt::Value& a, const rt::Value& b, CodeForm form) {
  const std::string ta(rt::clip(rt::textOf(a)));
  if (op == Check::Equals) return codeEquals(f, ta, "A", form);
  const std::string c = columnName(f, "A");
  // The test on the bare column drops nothing that RTRIM would keep, since trailing blanks only
  // make a stored text sort later; the RTRIM test then decides.
  auto atLeast = [&](const std::string& t) {
    return SqlFragment{ "(" + c + " >= ? AND RTRIM(" + c + ") >= ?)", { { f.type, t }, { f.type, t } } };
  };
  auto atMost = [&](const std::string& t) {
    // The bound lets the index stop early; it is only exact when the text holds no
    // character that sorts before a blank.
    if (hasControlByte(t)) return SqlFragment{ "RTRIM(" + c + ") <= ?", { { f.type, t } } };
    // The upper bound carries blanks because a padded code sorts after the bare one: against "AB"
    // alone, a stored "AB " would fall outside although RTRIM accepts it.
    return SqlFragment{ "(" + c + " <= ? AND RTRIM(" + c + ") <= ?)",
                        { { f.type, t + codeBlanks(f) }, { f.type, t } } };
  };
  switch (op) {
    case Check::Equals:
      break;
    case Check::Differs:
      return { "RTRIM(" + c + ") <> ?", { { f.type, ta } } };
    case Check::AtLeast:
      return atLeast(ta);
    case Check::AtMost:
      return atMost(ta);
    case Check::Between:
      return bothSql(atLeast(ta), atMost(std::string(rt::clip(rt::textOf(b)))));
  }
  return { "1=1", {} };
}

SqlFragment dateCheckSql(const std::string& c, Check op, const rt::Value& a, const rt::Value& b, db::Engine engine) {
  auto day = [](const rt::Value& v) -> std::int64_t {
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
    return static_cast<std::int64_t>(realOf(v));  // a fraction: its whole days
  };
  const std::int64_t x = day(a), y = day(b);
  const bool valid = x >= rt::kFirstDate && x <= rt::kLastDate;
  switch (op) {
    case Check::Equals:
      // An x outside the calendar matches no real date: the empty range leaves IS NULL for day 0
      // and 1=0 for any other such value.
      return valid ? dateSql(c, false, x, x, engine) : dateSql(c, x == 0, 1, 0, engine);
    case Check::Differs:
      if (!valid) return dateSql(c, x != 0, rt::kFirstDate, rt::kLastDate, engine);
      // In SQL a null compared with <> gives null and the row would be lost, yet a missing date
      // does differ from a real day.
      return { "(" + c + " IS NULL OR " + c + " <> ?)", { { rt::FieldType::Date, x } } };
    case Check::AtLeast:
      return dateSql(c, 0 >= x, x, rt::kLastDate, engine);
    case Check::AtMost:
      return dateSql(c, 0 <= x, rt::kFirstDate, x, engine);
    case Check::Between:
      // Day 0 inside the bounds lets in the rows without a date: -5 to 10 keeps them, 1 to 10 does
      // not.
      return dateSql(c, x <= 0 && 0 <= y, x, y, engine);
  }
  return { "1=1", {} };
}

}  // namespace

double realOf(const rt::Value& v) {
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (auto* s = std::get_if<std::string>(&v)) {
    double r = 0;
    return parseReal(*s, r) ? r : 0.0;
  }
  return 0.0;
}

rt::Value coerceTo(const FieldDecl& f, const rt::Value& v) {
  if (rt::isText(f.type)) return rt::textOf(v);
  if (rt::isReal(f.type)) return realOf(v);
  if (rt::isNull(v)) return std::int64_t{ 0 };
  if (auto* s = std::get_if<std::string>(&v)) {
    if (f.type == rt::FieldType::Date) {
      if (auto d = rt::dateFromIso(*s)) return std::int64_t{ *d };
    }
    std::int64_t i = 0;
    // Whole numbers are tried first so that they stay exact int64 values; a double can lose digits
    // beyond 2^53.
    if (parseInteger(*s, i)) return i;
    double d = 0;
    if (parseReal(*s, d)) return d;
    return std::int64_t{ 0 };
  }
  return v;  // int64, or a fraction compared as such
}

bool passesCheck(const FieldDecl& f, Check op, const rt::Value& row, const rt::Value& a, const rt::Value& b) {
  switch (op) {
    case Check::Equals:
      return compareValues(f, row, a) == 0;
    case Check::Differs:
      return compareValues(f, row, a) != 0;
    case Check::AtLeast:
      return compareValues(f, row, a) >= 0;
    case Check::AtMost:
      return compareValues(f, row, a) <= 0;
    case Check::Between:
      return compareValues(f, row, a) >= 0 && compareValues(f, row, b) <= 0;
  }
  return true;
}

SqlFragment bothSql(const SqlFragment& a, const SqlFragment& b) {
  SqlFragment f{ "(" + a.sql + ") AND (" + b.sql + ")", a.binds };
  f.binds.insert(f.binds.end(), b.binds.begin(), b.binds.end());
  return f;
}

SqlFragment checkSql(const FieldDecl& f, Check op, const rt::Value& a, const rt::Value& b, db::Engine engine,
                     CodeForm form) {
  if (rt::isText(f.type)) return textSql(f, op, a, b, form);
  const std::string c = columnName(f, "A");
  if (f.type == rt::FieldType::Date) return dateCheckSql(c, op, a, b, engine);
  switch (op) {
    case Check::Equals:
      return { c + " = ?", { { f.type, a } } };
    case Check::Differs:
      return { c + " <> ?", { { f.type, a } } };
    case Check::AtLeast:
      return { c + " >= ?", { { f.type, a } } };
    case Check::AtMost:
      return { c + " <= ?", { { f.type, a } } };
    case Check::Between:
      return { c + " BETWEEN ? AND ?", { { f.type, a }, { f.type, b } } };
  }
  return { "1=1", {} };
}

std::vector<SqlFragment> equalityArms(const TableDecl& table, const std::vector<KeyEquality>& prefix,
                                      db::Engine engine) {
  auto text = [&](std::size_t i) { return rt::isText(table.fields[prefix[i].field].type); };
  bool code = false, split = false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    split = split || (code && !text(i));
    code = code || text(i);
  }
  // A split needs a date or number after a code, so code then date qualifies and date then code
  // does not. An empty prefix also leaves here, before size() - 1 could wrap round.
  if (engine != db::Engine::SQLite || !split) return {};
  // Each component's condition in each form it takes, made once: the arms combine them.
  constexpr std::size_t kForms = 3;  // CodeForm::Exact, Padded, Range
  auto formIndex = [](CodeForm form) { return form == CodeForm::Exact ? 0 : form == CodeForm::Padded ? 1 : 2; };
  std::vector<std::array<std::optional<SqlFragment>, kForms>> made(prefix.size());
  auto condition = [&](std::size_t i, CodeForm form) -> const SqlFragment& {
    if (!text(i)) form = CodeForm::Range;  // a date's equality has one form
    auto& slot = made[i][static_cast<std::size_t>(formIndex(form))];
    // The vector never grows after its construction, so the references handed out stay valid while
    // the arms are put together.
    if (!slot) slot = checkSql(table.fields[prefix[i].field], Check::Equals, prefix[i].value, {}, engine, form);
    return *slot;
  };
  auto arm = [&](const auto& formOf) {
    SqlFragment a;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      const SqlFragment& c = condition(i, formOf(i));
      if (i) a.sql += " AND ";
      a.sql += c.sql;
      a.binds.insert(a.binds.end(), c.binds.begin(), c.binds.end());
    }
    return a;
  };
  const std::size_t last = prefix.size() - 1;
  std::vector<SqlFragment> arms;
  arms.push_back(arm([&](std::size_t i) { return i == last ? CodeForm::Range : CodeForm::Exact; }));
  // For code, code, date the arms are Exact, Exact; then Exact, Padded; then Padded, Range, each
  // followed by the date. A row lands in the arm of its first padded code, so none comes back
  // twice. A code in last place gets no padded arm, because its Range in the first arm already
  // covers both ways of storing it.
  for (std::size_t j = text(last) ? last : last + 1; j-- > 0;)
    if (text(j))
      arms.push_back(arm([&](std::size_t i) {
        return i < j ? CodeForm::Exact : i == j ? CodeForm::Padded : CodeForm::Range;
      }));
  return arms;
}

}  // namespace kelvo::classlib
