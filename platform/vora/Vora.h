#pragma once
// VORA: the SQL utility library.
//
// VORA:INIT keeps the managers the module hands it; VORA:KILL forgets them.
//
// FNSQLFMT writes a text as an SQL literal that reads back as the same text on both engines
// (PostgreSQL connections run with standard_conforming_strings on, so a backslash is an
// ordinary character there as in SQLite): quotes doubled, nothing else changed. A text that
// no literal can carry faithfully (a NUL, bytes that are not UTF-8) is refused, never passed
// on.
//
// VERDTR reads the definition of a classification index into the DTR record buffer and
// answers its identifier (DTR:CLASIFICA); ODRIVERPEGAR is the driver hook the classification
// filter calls before it opens its consultation.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/runtime/Types.h"

namespace kelvo::classlib {
class ErrorClass;
class INIClass;
}  // namespace kelvo::classlib

namespace kelvo::vora {

// VORA:INIT. Either argument may be null (absent: the library then has none of its own).
void Init(classlib::ErrorClass* errors, classlib::INIClass* settings);
// VORA:KILL. Safe without Init and when repeated.
void Kill();

bool Initialised();
classlib::ErrorClass* Errors();
classlib::INIClass* Settings();

// What FNSQLFMT throws for a text it cannot write; what() is Spanish, for the person.
class SqlTextError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// FNSQLFMT: 'text' with every quote doubled. Throws SqlTextError for a NUL or invalid UTF-8.
std::string FNSQLFMT(std::string_view text);

// VERDTR: fetches DTR by its key on `index` (the table is put into use). Found: the DTR
// buffer holds the definition and the answer is DTR:CLASIFICA without trailing blanks. Not
// found, or a read error (reported through the table's error manager): the buffer is cleared
// and the answer is "". `reread` (the optional second argument) is accepted and changes
// nothing: every call reads the table.
std::string VERDTR(std::string_view index, rt::Byte reread = 0);

// ODRIVERPEGAR: nothing is held back for the driver to paste into the next statement, so it
// answers 0 whatever it is given.
rt::Long ODRIVERPEGAR(std::string_view text);

}  // namespace kelvo::vora
