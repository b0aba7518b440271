#pragma once
// The module's own objects, built when the module loads and destroyed when it unloads, and
// the once-flags of its lifecycle entries. For the host's diagnostics and tests.

#include "platform/runtime/Types.h"

namespace kelvo::classlib {
class ErrorClass;
class FuzzyClass;
class INIClass;
class TranslatorClass;
}  // namespace kelvo::classlib

namespace kelvo::module {

classlib::TranslatorClass& OwnTranslator();
classlib::FuzzyClass& OwnFuzzy();
classlib::ErrorClass& OwnErrors();
classlib::INIClass& OwnSettings();  // on "Kelvo.INI"

// The initialised and shut-down flags (0 at load; each set once by its entry).
rt::Byte InitialisedFlag();
rt::Byte ShutDownFlag();

}  // namespace kelvo::module
