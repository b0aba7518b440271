#include "platform/classlib/Keyset.h"

#include <variant>

#include "platform/runtime/Text.h"

namespace kelvo::classlib::keyset {
namespace {

bool nullable(const FieldDecl& f) { return f.type == rt::FieldType::Date; }

// One column's term of an order, after its name.
std::string sortSuffix(const FieldDecl& f, Direction direction, db::Engine engine) {
  const bool pg = engine == db::Engine::PostgreSQL;
  std::string s = direction == Direction::Backward ? " DESC" : "";
  if (pg && nullable(f)) s += direction == Direction::Forward ? " NULLS FIRST" : " NULLS LAST";
  return s;
}

struct Eq {
  std::size_t column;  // position in the order
  rt::Value value;     // monostate: IS NULL
};

class Builder {
 public:
  Builder(const TableDecl& t, const std::vector<std::size_t>& order, const std::vector<rt::Value>& v,
          std::string_view alias, bool datedInOneRange, std::vector<SqlFragment>& out)
      : t_(t), order_(order), v_(v), alias_(alias), datedInOneRange_(datedInOneRange), out_(out) {}

  const FieldDecl& field(std::size_t i) const { return t_.fields[order_[i]]; }
  std::string col(std::size_t i) const { return columnName(field(i), alias_); }

  // Rows after v on columns [i, k), given equality `e` on the columns before i.
  void after(std::size_t i, std::size_t k, const std::vector<Eq>& e) {
    if (i == k) return;
    std::size_t r = i;
    while (r < k && !rt::isNull(v_[r])) ++r;
    if (r == k) {
      push(e, rowCompare(i, k, ">"));
      return;
    }
    // v[r] is a missing date: after it come the rows with no date there but a later rest,
    // then every row with a date there, then the rows whose leading columns are greater.
    std::vector<Eq> lead = withEquals(e, i, r);
    std::vector<Eq> none = lead;
    none.push_back({ r, std::monostate{} });
    after(r + 1, k, none);
    push(lead, { col(r) + " IS NOT NULL", {} });
    if (r > i) push(e, rowCompare(i, r, ">"));
  }

  // Rows before v on columns [i, k), nearest first.
  void before(std::size_t i, std::size_t k, const std::vector<Eq>& e) {
    if (i == k) return;
    std::size_t j = i;
    while (j < k && !nullable(field(j))) ++j;
    if (j == k) {
      push(e, rowCompare(i, k, "<"));
      return;
    }
    // A date column at j: a row-value comparison would drop the rows with no date there
    // (NULL compares as unknown), which come before every date.
    std::vector<Eq> lead = withEquals(e, i, j);
    std::size_t later = j + 1;
    while (later < k && !nullable(field(later))) ++later;
    if (datedInOneRange_ && !rt::isNull(v_[j]) && later == k) {
      // No other date after it: the dated rows before v are one row-value comparison from j
      // on (an earlier date, or the same date and the rest before), then those with no date.
      // One range whose estimate does not hang on the day.
      push(lead, rowCompare(j, k, "<"));
      push(lead, { col(j) + " IS NULL", {} });
      if (j > i) push(e, rowCompare(i, j, "<"));
      return;
    }
    std::vector<Eq> same = lead;
    same.push_back({ j, v_[j] });
    before(j + 1, k, same);
    if (!rt::isNull(v_[j])) {
      push(lead, { col(j) + " < ?", { { field(j).type, v_[j] } } });
      push(lead, { col(j) + " IS NULL", {} });
    }
    if (j > i) push(e, rowCompare(i, j, "<"));
  }

  // Rows at or after v on columns [0, k): with no NULL in v one row-value comparison, else
  // the rows equal to v and then those after.
  void atOrAfter(std::size_t k) {
    for (std::size_t i = 0; i < k; ++i) {
      if (rt::isNull(v_[i])) {
        push(withEquals({}, 0, k), {});
        after(0, k, {});
        return;
      }
    }
    push({}, rowCompare(0, k, ">="));
  }

 private:
  std::vector<Eq> withEquals(std::vector<Eq> e, std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i) e.push_back({ i, v_[i] });
    return e;
  }

  SqlFragment rowCompare(std::size_t from, std::size_t to, const char* op) const {
    SqlFragment f;
    std::string cols, marks;
    for (std::size_t i = from; i < to; ++i) {
      cols += (i > from ? ", " : "") + col(i);
      marks += i > from ? ", ?" : "?";
      f.binds.push_back({ field(i).type, v_[i] });
    }
    if (to - from > 1)
      f.sql = "(" + cols + ") " + op + " (" + marks + ")";
    else
      f.sql = cols + " " + op + " " + marks;
    return f;
  }

  void push(const std::vector<Eq>& e, const SqlFragment& tail) {
    SqlFragment f;
    for (const Eq& q : e) {
      if (!f.sql.empty()) f.sql += " AND ";
      if (rt::isNull(q.value)) {
        f.sql += col(q.column) + " IS NULL";
      } else {
        f.sql += col(q.column) + " = ?";
        f.binds.push_back({ field(q.column).type, q.value });
      }
    }
    if (!tail.sql.empty()) {
      if (!f.sql.empty()) f.sql += " AND ";
      f.sql += tail.sql;
      f.binds.insert(f.binds.end(), tail.binds.begin(), tail.binds.end());
    }
    if (f.sql.empty()) f.sql = "1=1";
    out_.push_back(std::move(f));
  }

  const TableDecl& t_;
  const std::vector<std::size_t>& order_;
  const std::vector<rt::Value>& v_;
  std::string_view alias_;
  bool datedInOneRange_;
  std::vector<SqlFragment>& out_;
};

}  // namespace

rt::Value positionValue(const FieldDecl& field, const rt::Value& value) {
  if (rt::isText(field.type)) {
    if (rt::isNull(value)) return std::string();
    if (auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&value)) return rt::textOf(*d);
    return value;
  }
  if (field.type == rt::FieldType::Date) {
    if (auto* i = std::get_if<std::int64_t>(&value); i && *i == 0) return std::monostate{};
    return value;
  }
  if (rt::isNull(value)) {
    if (field.type == rt::FieldType::Real || field.type == rt::FieldType::Decimal) return 0.0;
    return std::int64_t{ 0 };
  }
  return value;
}

std::vector<SqlFragment> seek(const TableDecl& table, const std::vector<std::size_t>& order,
                              const std::vector<rt::Value>& values, Direction direction, bool inclusive,
                              std::string_view alias, bool datedInOneRange) {
  std::vector<SqlFragment> out;
  std::vector<rt::Value> v;
  const std::size_t k = values.size() < order.size() ? values.size() : order.size();
  for (std::size_t i = 0; i < k; ++i) v.push_back(positionValue(table.fields[order[i]], values[i]));
  Builder b(table, order, v, alias, datedInOneRange, out);
  if (k == 0) {
    out.push_back({ "1=1", {} });
    return out;
  }
  if (direction == Direction::Forward) {
    if (inclusive)
      b.atOrAfter(k);
    else
      b.after(0, k, {});
  } else {
    b.before(0, k, {});
  }
  return out;
}

std::string orderBy(const TableDecl& table, const std::vector<std::size_t>& order, Direction direction,
                    db::Engine engine, std::string_view alias, bool unindexed) {
  std::string s;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const FieldDecl& f = table.fields[order[i]];
    if (i) s += ", ";
    if (unindexed && engine != db::Engine::PostgreSQL) s += '+';
    s += columnName(f, alias) + sortSuffix(f, direction, engine);
  }
  return s;
}

std::string orderByNumber(const TableDecl& table, const std::vector<std::size_t>& order, Direction direction,
                          db::Engine engine, std::size_t first) {
  std::string s;
  for (std::size_t i = 0; i < order.size(); ++i)
    s += (i ? ", " : "") + std::to_string(first + order[i]) + sortSuffix(table.fields[order[i]], direction, engine);
  return s;
}

}  // namespace kelvo::classlib::keyset
