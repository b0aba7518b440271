#pragma once
// TEBO9: the equipment selector library.
//
// TEBO9:INIT keeps the managers the module hands it, for its windows to report and keep
// their placement through; TEBO9:KILL forgets them.
//
// TEBO9:SLCMAQ, the equipment selector: a list of the equipment (MAQ) by number, opened at
// the number in the MAQ record buffer, with a locator (typing on the list adds to the number
// searched for) and a select button. Its contract with the caller:
//   before: MAQ:NRO_MAQUINA holds the number typed; GlobalRequest the select request (4),
//           or the view-only request (6), when the select button stays hidden;
//   after:  GlobalResponse 1: the person chose an equipment, and the MAQ buffer holds the
//           chosen row; any other response: no choice, and the MAQ buffer is as the caller
//           left it. GlobalRequest is 0.
// Runs its window modally on the calling thread, reading that thread's buffers through its
// own view.

#include <string_view>

namespace kelvo::classlib {
class ErrorClass;
class INIClass;
}  // namespace kelvo::classlib

namespace kelvo::ui {
struct WindowResource;
}

namespace kelvo::tebo9 {

// TEBO9:INIT. Either argument may be null (absent: the library then has none of its own).
void Init(classlib::ErrorClass* errors, classlib::INIClass* settings);
// TEBO9:KILL. Safe without Init and when repeated.
void Kill();

bool Initialised();
classlib::ErrorClass* Errors();
classlib::INIClass* Settings();

// TEBO9:SLCMAQ.
void SLCMAQ();

// The selector's procedure name (saved placement, error reports) and its window.
inline constexpr std::string_view kSlcMAQProcedure = "Tebo9:SlcMAQ";
const ui::WindowResource& SlcMAQWindow();

}  // namespace kelvo::tebo9
