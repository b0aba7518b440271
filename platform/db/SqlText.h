#pragma once
// SQL text helpers shared by the drivers (internal to platform/db).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Types.h"

namespace kelvo::db::sql {

// Rewrites `?` placeholders to $1, $2, ... outside quoted strings ('..', E'..', $tag$..$tag$),
// quoted identifiers and comments. count receives the number of placeholders.
std::string numberPlaceholders(std::string_view sql, int& count);

// The first keyword of the statement, upper-cased, after blanks, comments and '('.
std::string firstKeyword(std::string_view sql);

// Only blanks, comments and semicolons.
bool isEmptyStatement(std::string_view sql);

// A statement that yields rows and can run under a cursor (SELECT, WITH, VALUES, TABLE).
bool isQuery(std::string_view sql);

// A plain SQL identifier, optionally schema-qualified: [A-Za-z_][A-Za-z0-9_]*(.[...])?
bool isPlainIdentifier(std::string_view name);

// 'text' with quotes doubled; throws Error when the text holds a NUL or is not UTF-8.
std::string quoteLiteral(std::string_view text);
// Throws Error when a text parameter holds a NUL or is not UTF-8: both engines refuse it
// alike, before it reaches the engine (which would take it, or fail in its own way).
void checkTextParameter(int param, std::string_view text);

// Strict number reading of column text: the whole text must be the number (blanks around
// allowed). A decimal text read as an integer is truncated toward zero, as SQLite does.
std::optional<std::int64_t> parseInt(std::string_view text);
std::optional<double> parseReal(std::string_view text);

// `into` holds `text`, in the string it already held when it held one (its storage reused).
inline void assignText(rt::Value& into, std::string_view text) {
  if (auto* s = std::get_if<std::string>(&into)) {
    s->assign(text);
  } else {
    into.emplace<std::string>(text);
  }
}

// Shortest text that reads back as the same double.
std::string realText(double value);

// The next row of a bulk load from the caller's `next`, checked to have one value per column;
// false when there are no more rows.
using CopyRow = std::vector<std::optional<std::string>>;
bool nextCopyRow(const std::function<bool(CopyRow&)>& next, std::size_t columns, CopyRow& row);

}  // namespace kelvo::db::sql
