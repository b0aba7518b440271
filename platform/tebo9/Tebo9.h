#pragma once
// TEBO9: the equipment selector library (TEBO9:SLCMAQ comes with the lists).
// For now only its lifecycle entries: TEBO9:INIT keeps the managers the module hands it, for
// its windows to report and keep settings through; TEBO9:KILL forgets them.

namespace kelvo::classlib {
class ErrorClass;
class INIClass;
}  // namespace kelvo::classlib

namespace kelvo::tebo9 {

// TEBO9:INIT. Either argument may be null (absent: the library then has none of its own).
void Init(classlib::ErrorClass* errors, classlib::INIClass* settings);
// TEBO9:KILL. Safe without Init and when repeated.
void Kill();

bool Initialised();
classlib::ErrorClass* Errors();
classlib::INIClass* Settings();

}  // namespace kelvo::tebo9
