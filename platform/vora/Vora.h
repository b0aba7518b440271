#pragma once
// VORA: the SQL utility library (FNSQLFMT, VERDTR, ODRIVERPEGAR come later).
// For now only its lifecycle entries: VORA:INIT keeps the managers the module hands it, for
// its windows to report and keep settings through; VORA:KILL forgets them.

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

}  // namespace kelvo::vora
