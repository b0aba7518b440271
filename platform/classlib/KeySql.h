#pragma once
// SQL for reading a table in key order: the ORDER BY of a key, keyset seeks after a key
// value, and equality on leading components. One place for these, so the table managers
// and the list views page alike (keyset seek, never OFFSET).
//
// Text components compare by code: equality ignores trailing blanks. Date components may
// be NULL (no date); NULL sorts before every date on both engines, and the seeks treat it so.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/TableDecl.h"
#include "platform/db/Driver.h"
#include "platform/runtime/Types.h"

namespace kelvo::classlib {

// A parameter with the field type it binds as (a day number binds as a date).
struct Bound {
  rt::FieldType type;
  rt::Value value;
};

struct SqlFragment {
  std::string sql;
  std::vector<Bound> binds;  // for the `?` in sql, in order
};

// Binds each value by its type starting at parameter `first`; returns the next free number.
int bindAll(db::Statement& statement, const std::vector<Bound>& binds, int first = 1);
void bindTyped(db::Statement& statement, int param, const Bound& bound);

// How a code equality is written (trailing blanks do not count either way):
enum class CodeForm {
  Range,   // bounds that let the index find the candidates; RTRIM decides
  List,    // `X IN (?, ...)`: the text followed by 0 to width blanks, its stored forms that fit the
           // column (PostgreSQL, which reads by it, keeps no value longer than its column)
  Exact,   // `X = ?`: only the form without trailing blanks
  Padded,  // only the forms with trailing blanks (with Exact: the rows of Range, apart)
};
// The form for a column that leads the index a read walks. PostgreSQL estimates the list as
// an equality, so its generic plan is as good as a custom one and it stops planning every
// read (with the range it never does), and the index still gives the rows in key order;
// anywhere else in an index the list would cost it that order. SQLite plans once anyway
// and seeks the range once rather than each form.
CodeForm leadingCodeForm(db::Engine engine);

// "A.NRO_MAQUINA" or "NRO_MAQUINA" when alias is empty.
std::string columnName(const FieldDecl& field, std::string_view alias = {});
// Every field of the table, in declaration order, comma separated.
std::string columnList(const TableDecl& table, std::string_view alias = {});
// "F_MP NULLS FIRST, NRO_MAQUINA, PERIOD" (NULLS FIRST only where the engine needs it).
std::string keyOrderBy(const TableDecl& table, const KeyDecl& key, db::Engine engine, std::string_view alias = {});

// Rows whose key is after `values` (one per key component) in key order; with inclusive,
// also the rows equal to them. `values` as they are to be compared (clip text first for a
// start position taken from a buffer).
SqlFragment keyAfter(const TableDecl& table, const KeyDecl& key, const std::vector<rt::Value>& values, bool inclusive,
                     std::string_view alias = {});
// The first `count` key components equal to `values` (code equality for text, the first
// component in `leading` form).
SqlFragment keyEquals(const TableDecl& table, const KeyDecl& key, const std::vector<rt::Value>& values,
                      std::size_t count, std::string_view alias = {}, CodeForm leading = CodeForm::Range);

// Blanks that, appended to a code, give the greatest stored form of it: as many as the
// field holds characters, at least one. The upper bound of a code range on an index.
std::string codeBlanks(const FieldDecl& field);

// A text column equal to `text` as a code. The list only for codes of at most
// kCodeFormsUpTo characters; longer ones take the range.
constexpr int kCodeFormsUpTo = 32;
SqlFragment codeEquals(const FieldDecl& field, const std::string& text, std::string_view alias = {},
                       CodeForm form = CodeForm::Range);

// A component value as a key compares it: text clipped, a date of 0 as NULL.
rt::Value keyValue(const FieldDecl& field, const rt::Value& value);

}  // namespace kelvo::classlib
