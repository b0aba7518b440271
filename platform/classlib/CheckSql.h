#pragma once
// Record checks of a list as the runtime tests them on a row and as the database states
// them, with the same meaning on both sides: codes compare without trailing blanks, a
// missing date is day 0, numbers compare as numbers. A check handed to the database keeps
// exactly the rows the row-by-row test keeps.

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

// "(a) AND (b)", binds in order.
SqlFragment bothSql(const SqlFragment& a, const SqlFragment& b);

}  // namespace kelvo::classlib
