#include "platform/classlib/KeySql.h"

#include <variant>

#include "platform/runtime/Text.h"

namespace kelvo::classlib {
namespace {

bool isNull(const rt::Value& v) { return std::holds_alternative<std::monostate>(v); }

bool isText(rt::FieldType t) { return t == rt::FieldType::CString || t == rt::FieldType::String; }

int textChars(const FieldDecl& f) { return f.type == rt::FieldType::CString ? f.size - 1 : f.size; }

std::string rowOf(const TableDecl& t, const KeyDecl& k, std::size_t from, std::size_t to, std::string_view alias) {
  std::string s = to - from > 1 ? "(" : "";
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) s += ", ";
    s += columnName(t.fields[k.columns[i]], alias);
  }
  return s + (to - from > 1 ? ")" : "");
}

std::string placeholders(std::size_t n) {
  std::string s = n > 1 ? "(" : "";
  for (std::size_t i = 0; i < n; ++i) s += i ? ", ?" : "?";
  return s + (n > 1 ? ")" : "");
}

// Components [from, n) after values[from, n): row values while the values are not NULL;
// at a NULL value v_j: c_j IS NOT NULL (any date is after no date), or c_j IS NULL and the rest after.
void after(const TableDecl& t, const KeyDecl& k, const std::vector<rt::Value>& values, std::size_t from, bool inclusive,
           std::string_view alias, SqlFragment& out) {
  const std::size_t n = k.columns.size();
  if (from == n) {
    out.sql += inclusive ? "1=1" : "1=0";
    return;
  }
  std::size_t run = from;
  while (run < n && !isNull(values[run])) ++run;
  auto bindRange = [&](std::size_t a, std::size_t b) {
    for (std::size_t i = a; i < b; ++i) out.binds.push_back({ t.fields[k.columns[i]].type, values[i] });
  };
  if (run == n) {
    out.sql += rowOf(t, k, from, n, alias) + (inclusive ? " >= " : " > ") + placeholders(n - from);
    bindRange(from, n);
    return;
  }
  const std::string nullCol = columnName(t.fields[k.columns[run]], alias);
  if (run > from) {
    const std::string lead = rowOf(t, k, from, run, alias);
    out.sql +=
        "(" + lead + " > " + placeholders(run - from) + " OR (" + lead + " = " + placeholders(run - from) + " AND ";
    bindRange(from, run);
    bindRange(from, run);
  } else {
    out.sql += "(";
  }
  out.sql += "(" + nullCol + " IS NOT NULL OR (" + nullCol + " IS NULL AND ";
  after(t, k, values, run + 1, inclusive, alias, out);
  out.sql += "))";
  out.sql += run > from ? "))" : ")";
}

}  // namespace

void bindTyped(db::Statement& st, int param, const Bound& b) {
  const rt::Value& v = b.value;
  if (isNull(v)) {
    st.bindNull(param);
    return;
  }
  switch (b.type) {
    case rt::FieldType::Date:
      if (auto* i = std::get_if<std::int64_t>(&v))
        st.bindDate(param, static_cast<rt::Date>(*i));
      else
        st.bindValue(param, v);
      return;
    case rt::FieldType::CString:
    case rt::FieldType::String:
      if (auto* s = std::get_if<std::string>(&v)) {
        st.bindText(param, *s);
        return;
      }
      break;
    default:
      break;
  }
  st.bindValue(param, v);
}

int bindAll(db::Statement& st, const std::vector<Bound>& binds, int first) {
  for (const auto& b : binds) bindTyped(st, first++, b);
  return first;
}

std::string columnName(const FieldDecl& field, std::string_view alias) {
  if (alias.empty()) return field.name;
  return std::string(alias) + "." + field.name;
}

std::string columnList(const TableDecl& table, std::string_view alias) {
  std::string s;
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    if (i) s += ", ";
    s += columnName(table.fields[i], alias);
  }
  return s;
}

std::string keyOrderBy(const TableDecl& table, const KeyDecl& key, db::Engine engine, std::string_view alias) {
  std::string s;
  for (std::size_t i = 0; i < key.columns.size(); ++i) {
    const FieldDecl& f = table.fields[key.columns[i]];
    if (i) s += ", ";
    s += columnName(f, alias);
    if (engine == db::Engine::PostgreSQL && f.type == rt::FieldType::Date) s += " NULLS FIRST";
  }
  return s;
}

rt::Value keyValue(const FieldDecl& field, const rt::Value& value) {
  if (isText(field.type)) {
    if (auto* s = std::get_if<std::string>(&value)) return std::string(rt::clip(*s));
    if (isNull(value)) return std::string();
    return value;
  }
  if (field.type == rt::FieldType::Date) {
    if (auto* i = std::get_if<std::int64_t>(&value); i && *i == 0) return std::monostate{};
  }
  return value;
}

SqlFragment keyAfter(const TableDecl& table, const KeyDecl& key, const std::vector<rt::Value>& values, bool inclusive,
                     std::string_view alias) {
  SqlFragment out;
  std::vector<rt::Value> v(values);
  v.resize(key.columns.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Text columns are never NULL: a missing text value is the empty text.
    if (isNull(v[i]) && isText(table.fields[key.columns[i]].type)) v[i] = std::string();
  }
  after(table, key, v, 0, inclusive, alias, out);
  return out;
}

SqlFragment keyEquals(const TableDecl& table, const KeyDecl& key, const std::vector<rt::Value>& values,
                      std::size_t count, std::string_view alias) {
  SqlFragment out;
  if (count > key.columns.size()) count = key.columns.size();
  for (std::size_t i = 0; i < count; ++i) {
    const FieldDecl& f = table.fields[key.columns[i]];
    const std::string c = columnName(f, alias);
    rt::Value v = i < values.size() ? keyValue(f, values[i]) : keyValue(f, rt::Value{});
    if (i) out.sql += " AND ";
    if (isText(f.type)) {
      // Trailing blanks do not count; the range lets the index find the candidates.
      std::string text = std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
      std::string upper = text + std::string(static_cast<std::size_t>(textChars(f) > 0 ? textChars(f) : 1), ' ');
      out.sql += "(" + c + " >= ? AND " + c + " <= ? AND RTRIM(" + c + ") = ?)";
      out.binds.push_back({ f.type, text });
      out.binds.push_back({ f.type, upper });
      out.binds.push_back({ f.type, text });
    } else if (isNull(v)) {
      out.sql += c + " IS NULL";
    } else {
      out.sql += c + " = ?";
      out.binds.push_back({ f.type, v });
    }
  }
  if (out.sql.empty()) out.sql = "1=1";
  return out;
}

}  // namespace kelvo::classlib
