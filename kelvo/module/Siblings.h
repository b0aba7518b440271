#pragma once
// The sibling libraries whose lifecycle entries KELVO:INIT and KELVO:KILL call, in calling
// order: TEBO9, DT40, NAVI0, VORA. Kept as a table so that the order is stated once; a
// program may wrap an entry (tests record the calls).

#include <string_view>
#include <vector>

namespace kelvo::classlib {
class ErrorClass;
class INIClass;
}  // namespace kelvo::classlib

namespace kelvo::module {

struct Sibling {
  std::string_view name;  // "TEBO9"
  void (*init)(classlib::ErrorClass* errors, classlib::INIClass* settings);
  void (*kill)();
};

std::vector<Sibling>& siblings();

}  // namespace kelvo::module
