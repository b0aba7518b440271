#pragma once
// NAVI0: the classification-value selector library.
//
// NAVI0:INIT keeps the managers the module hands it, for its windows to report and keep
// their placement through; NAVI0:KILL forgets them.
//
// NAVI0:SLCDTS lists the general values (DTS) of the classification named by GLO:INDICE;
// NAVI0:SLCDTX the values (DTX) of that classification for the user's company (GLO:CIAUSR).
// Each opens at the code in its record buffer, with a locator (typing on the list adds to the
// code searched for) and a select button. Their contract with the caller:
//   before: GLO:INDICE holds the classification's identifier; the DTS (DTX) record buffer
//           the identifier and the code typed; GlobalRequest the select request (4), or
//           the view-only request (6), when the select button stays hidden;
//   after:  GlobalResponse 1: the person chose a value, and the DTS (DTX) buffer holds the
//           chosen row; any other response: no choice, and the buffer is as the caller left
//           it. GlobalRequest is 0.
// Each runs its window modally on the calling thread, reading that thread's buffers.

#include <string_view>

namespace kelvo::classlib {
class ErrorClass;
class INIClass;
}  // namespace kelvo::classlib

namespace kelvo::ui {
struct WindowResource;
}

namespace kelvo::navi0 {

// NAVI0:INIT. Either argument may be null (absent: the library then has none of its own).
void Init(classlib::ErrorClass* errors, classlib::INIClass* settings);
// NAVI0:KILL. Safe without Init and when repeated.
void Kill();

bool Initialised();
classlib::ErrorClass* Errors();
classlib::INIClass* Settings();

// NAVI0:SLCDTS and NAVI0:SLCDTX.
void SLCDTS();
void SLCDTX();

// The selectors' procedure names (saved placement, error reports) and windows.
inline constexpr std::string_view kSlcDTSProcedure = "Navi0:SlcDTS";
inline constexpr std::string_view kSlcDTXProcedure = "Navi0:SlcDTX";
const ui::WindowResource& SlcDTSWindow();
const ui::WindowResource& SlcDTXWindow();

}  // namespace kelvo::navi0
