#pragma once
// NAVI0: the classification-value selector library (NAVI0:SLCDTS, NAVI0:SLCDTX come later).
// For now only its lifecycle entries: NAVI0:INIT keeps the managers the module hands it, for
// its windows to report and keep settings through; NAVI0:KILL forgets them.

namespace kelvo::classlib {
class ErrorClass;
class INIClass;
}  // namespace kelvo::classlib

namespace kelvo::navi0 {

// NAVI0:INIT. Either argument may be null (absent: the library then has none of its own).
void Init(classlib::ErrorClass* errors, classlib::INIClass* settings);
// NAVI0:KILL. Safe without Init and when repeated.
void Kill();

bool Initialised();
classlib::ErrorClass* Errors();
classlib::INIClass* Settings();

}  // namespace kelvo::navi0
