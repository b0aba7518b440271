#pragma once
// Record checks of a list as the runtime tests them on a row and as the database states
// them, with the same meaning on both sides: codes compare without trailing blanks, a
// missing date is day 0, numbers compare as numbers. A check handed to the database keeps
// exactly the rows the row-by-row test keeps.

#include <cstddef>
#include <vector>

#include "platform/classlib/KeySql.h"
#include "platform/classlib/TableDecl.h"
#include "platform/runtime/Types.h"

namespace kelvo::classlib {

enum class Check { Equals, Differs, AtLeast, AtMost, Between };

// A value as a column of `field` compares it: text as text, a date as a day number (no
// date: 0), numbers as numbers.
rt::Value coerceTo(const FieldDecl& field, const rt::Value& value);
// A number from any value (text parsed; anything else 0).
double realOf(const rt::Value& value);

// Whether the row's value passes the check; `a` (and `b` for Between) already coerced.
bool passesCheck(const FieldDecl& field, Check op, const rt::Value& row, const rt::Value& a, const rt::Value& b);

// The check as a condition on the column of `field` in the table aliased "A", for a read on
// `engine`; a code equality in `form` (see codeEquals).
SqlFragment checkSql(const FieldDecl& field, Check op, const rt::Value& a, const rt::Value& b, db::Engine engine,
                     CodeForm form = CodeForm::Range);

// A leading component of the index a read walks, held equal to `value` (coerced).
struct KeyEquality {
  std::size_t field;
  rt::Value value;
};

// The rows whose leading components (in index order) equal `prefix` (codes as codes), as
// disjoint conditions on the table aliased "A", each a seek of that index: the rows are
// those of any of them. On SQLite a code's range leaves what follows it out of the seek; where
// a date or a number follows a code (a history's dates, many rows per code) the rows are split
// by their first code stored with trailing blanks: none (every code `=`; a code ending the
// prefix keeps its range here), then for each code from the last the rows with the codes
// before it `=` and it padded. None otherwise: codes followed by codes alone gain less from
// the seek than the arms cost, and the equalities are stated as any other condition.
std::vector<SqlFragment> equalityArms(const TableDecl& table, const std::vector<KeyEquality>& prefix,
                                      db::Engine engine);

// "(a) AND (b)", binds in order.
SqlFragment bothSql(const SqlFragment& a, const SqlFragment& b);

}  // namespace kelvo::classlib
