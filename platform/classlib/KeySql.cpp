/*
 * Builds the SQL text for reading a table by its key: column lists, the key's order, and
 * conditions that match a key or continue after one. A condition travels as an SqlFragment, its
 * binds in the order of its question marks, and bindAll hands them to the statement in that order.
 * Text columns need the most care, as a stored code may carry trailing blanks.
 */
#include "platform/classlib/KeySql.h"

#include <algorithm>
#include <variant>

#include "platform/classlib/Keyset.h"
#include "platform/runtime/Text.h"

namespace kelvo::classlib {
// The column's declared type picks the binding: an integer goes in as a date only for a Date
// column. A value that does not fit its type falls back to bindValue.
void bindTyped(db::Statement& st, int param, const Bound& b) {
  const rt::Value& v = b.value;
  if (rt::isNull(v)) {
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

// Returns the next free parameter, so lists can be chained: three binds from 1 return 4.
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

// Runs in the same Forward direction as keyAfter's seek; if the two differed, continuing from a
// key would skip or repeat rows.
std::string keyOrderBy(const TableDecl& table, const KeyDecl& key, db::Engine engine, std::string_view alias) {
  return keyset::orderBy(table, key.columns, keyset::Direction::Forward, engine, alias);
}

// Null text becomes an empty string and date 0 becomes null, which keyEquals then matches with IS
// NULL.
rt::Value keyValue(const FieldDecl& field, const rt::Value& value) {
  if (rt::isText(field.type)) {
    if (auto* s = std::get_if<std::string>(&value)) return std::string(rt::clip(*s));
    if (rt::isNull(value)) return std::string();
    return value;
  }
  if (field.type == rt::FieldType::Date) {
    if (auto* i = std::get_if<std::int64_t>(&value); i && *i == 0) return std::monostate{};
  }
  return value;
}

std::string codeBlanks(const FieldDecl& f) {
  return std::string(static_cast<std::size_t>(std::max(rt::textChars(f.type, f.size), 1)), ' ');
}

CodeForm leadingCodeForm(db::Engine engine) {
  return engine == db::Engine::PostgreSQL ? CodeForm::List : CodeForm::Range;
}

SqlFragment codeEquals(const FieldDecl& f, const std::string& text, std::string_view alias, CodeForm form) {
  const std::string c = columnName(f, alias);
  const std::string code(rt::clip(text));
  const int width = rt::textChars(f.type, f.size);
  if (form == CodeForm::List && width <= kCodeFormsUpTo) {
    // As many forms whatever the text, so that the statement stays the same one. A form
    // longer than the column holds is never stored: its place repeats the code, and the
    // engine looks each distinct value up once.
    SqlFragment out{ c + " IN (?", { { f.type, code } } };
    // Width 4 and "AB" leave room for 2 blanks: k = 1 and 2 add padded forms, k = 3 and 4 repeat
    // "AB", making 5 markers in all.
    const int room = width - static_cast<int>(rt::utf8Length(code));
    std::string padded = code;
    for (int k = 1; k <= width; ++k) {
      out.sql += ", ?";
      if (k > room) {
        out.binds.push_back({ f.type, code });
        continue;
      }
      padded += ' ';
      out.binds.push_back({ f.type, padded });
    }
    out.sql += ")";
    return out;
  }
  if (form == CodeForm::Exact) return { c + " = ?", { { f.type, code } } };
  // The two bounds narrow the column to a range and RTRIM then decides: in byte order "AB" plus a
  // tab sorts inside the range, yet is not the code. Padded uses ">" to leave out the bare code.
  return { "(" + c + (form == CodeForm::Padded ? " > ?" : " >= ?") + " AND " + c + " <= ? AND RTRIM(" + c + ") = ?)",
           { { f.type, code }, { f.type, code + codeBlanks(f) }, { f.type, code } } };
}

SqlFragment keyAfter(const TableDecl& table, const KeyDecl& key, const std::vector<rt::Value>& values, bool inclusive,
                     std::string_view alias) {
  // The seek's segments are disjoint and come in key order: one condition is their OR.
  std::vector<rt::Value> v(values);
  v.resize(key.columns.size());
  const auto segments = keyset::seek(table, key.columns, v, keyset::Direction::Forward, inclusive, alias);
  if (segments.size() == 1) return segments.front();
  SqlFragment out;
  for (const SqlFragment& s : segments) {
    // Two segments give "(a) OR (b)" without outer parentheses, so wrap the result before joining
    // it with AND.
    out.sql += (out.sql.empty() ? "(" : " OR (") + s.sql + ")";
    out.binds.insert(out.binds.end(), s.binds.begin(), s.binds.end());
  }
  return out;
}

SqlFragment keyEquals(const TableDecl& table, const KeyDecl& key, const std::vector<rt::Value>& values,
                      std::size_t count, std::string_view alias, CodeForm leading) {
  SqlFragment out;
  if (count > key.columns.size()) count = key.columns.size();
  for (std::size_t i = 0; i < count; ++i) {
    const FieldDecl& f = table.fields[key.columns[i]];
    const std::string c = columnName(f, alias);
    rt::Value v = i < values.size() ? keyValue(f, values[i]) : keyValue(f, rt::Value{});
    if (i) out.sql += " AND ";
    if (rt::isText(f.type)) {
      // Only the first key column takes the caller's form; later text columns use the range.
      const SqlFragment e = codeEquals(f, std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "", alias,
                                       i == 0 ? leading : CodeForm::Range);
      out.sql += e.sql;
      out.binds.insert(out.binds.end(), e.binds.begin(), e.binds.end());
    } else if (rt::isNull(v)) {
      // In SQL "= NULL" matches no row, so null needs its own test, which takes no bind.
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
