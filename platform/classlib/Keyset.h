#pragma once
// Keyset seeks for the lists: the rows after (or before) a position in a sort order, as SQL
// conditions the database answers from the key's index, never by OFFSET or by counting.
//
// An order is a list of columns of one table that together are unique (a key, or an SQL
// order followed by a key). Date columns may be NULL (no date); NULL sorts before every
// date in both directions of reading, on both engines. Text columns are never NULL.
//
// A seek is a list of segments: disjoint conditions whose rows come one segment after the
// other in the direction of reading, each read in that order. Without NULLs in the way a
// seek is one row-value comparison ((a, b) > (?, ?)), which both engines use as an index
// range; a NULL date column splits it into a few segments, each still an index range.
// Positions are the values as the database holds them (text with its trailing blanks), so
// that rows differing only in trailing blanks keep their places.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/KeySql.h"
#include "platform/classlib/TableDecl.h"
#include "platform/db/Driver.h"
#include "platform/runtime/Types.h"

namespace kelvo::classlib::keyset {

enum class Direction { Forward, Backward };

// A position value as a seek compares it: no text is NULL (""), a date of 0 is NULL.
rt::Value positionValue(const FieldDecl& field, const rt::Value& value);

// The rows after the position `values` (given for the first values.size() columns of
// `order`; a shorter position is a prefix), in `direction`. `inclusive` (forward only) also
// takes the rows equal to the position on its columns. No values: every row, one segment.
// `datedInOneRange`: a backward seek over a date with no other date after it takes the dated
// rows before the position in one row-value range, instead of the same day first and then
// the earlier days. For PostgreSQL reading nothing but the seek: its estimate then does not
// hang on the day, and the page keeps one plan. (Under another condition, say a range of
// days, PostgreSQL's plan for any values would take the two ranges for a handful of rows and
// sort them all; SQLite reads the day first faster under a condition on the date.)
std::vector<SqlFragment> seek(const TableDecl& table, const std::vector<std::size_t>& order,
                              const std::vector<rt::Value>& values, Direction direction, bool inclusive,
                              std::string_view alias, bool datedInOneRange = false);

// "A.F_MP NULLS FIRST, A.NRO_MAQUINA" forward; "A.F_MP DESC NULLS LAST, ..." backward
// (NULLS only where the engine needs it to keep NULL first in key order). `unindexed`: the
// same order written so that no index can serve it ("+A.F_MP" on SQLite).
std::string orderBy(const TableDecl& table, const std::vector<std::size_t>& order, Direction direction,
                    db::Engine engine, std::string_view alias, bool unindexed = false);
// The same order by result column number, for a compound SELECT whose columns are the
// table's fields in declaration order from column `first`: "3, 1" forward.
std::string orderByNumber(const TableDecl& table, const std::vector<std::size_t>& order, Direction direction,
                          db::Engine engine, std::size_t first = 1);

}  // namespace kelvo::classlib::keyset
