#pragma once
// The check an SQL condition handed to a view passes before it reaches the database.
//
// The condition is text from outside the program (built from what a person typed), so it
// may name only the view's primary table's columns and use literals and plain operators:
//
//   condition := conjunct { OR conjunct }
//   conjunct  := negation { AND negation }
//   negation  := NOT negation | predicate
//   predicate := '(' condition ')'
//              | value ( compare value
//                      | [NOT] BETWEEN value AND value
//                      | [NOT] IN '(' literal { ',' literal } ')'
//                      | [NOT] LIKE value
//                      | IS [NOT] NULL )
//   value     := term { ('||' | '+' | '-') term }
//   term      := unary { ('*' | '/') unary }
//   unary     := [ '-' | '+' ] primary
//   primary   := column | literal | function '(' value { ',' value } ')' | '(' value ')'
//   column    := [ alias '.' ] a field of the table ("A.SUCURSAL", "sucursal")
//   literal   := 'text' (quotes doubled inside) | digits [ '.' digits ] | NULL
//   function  := UPPER | LOWER | TRIM | LTRIM | RTRIM | LENGTH | SUBSTR | REPLACE | COALESCE
//   compare   := = | <> | != | < | <= | > | >=
//
// Keywords and names in any case; blanks, tabs and line ends between tokens. Everything
// else is refused: any other name (another table, SELECT and every other keyword, so no
// sub-select), a statement separator ";", comments ("--", "/*"), quoted identifiers, `?`
// parameters, a NUL anywhere, and nesting deeper than 64 parentheses.

#include <optional>
#include <string>
#include <string_view>

#include "platform/classlib/TableDecl.h"

namespace kelvo::classlib {

// nullopt when `condition` is one of the grammar's; otherwise the reason, in Spanish.
// An empty (or blank) condition is accepted: it adds nothing.
std::optional<std::string> checkSqlCondition(std::string_view condition, const TableDecl& table,
                                             std::string_view alias = "A");

}  // namespace kelvo::classlib
