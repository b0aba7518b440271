#pragma once
// The module-wide managers every window procedure works through (CurrentErrors,
// CurrentSettings) and the module's translator. One copy per process; the module sets them
// when it loads and in KELVO:INIT, on one thread, before windows run.

namespace kelvo::classlib {
class ErrorClass;
class INIClass;
class TranslatorClass;
}  // namespace kelvo::classlib

namespace kelvo::frame {

// CurrentErrors. Before the module has set one (a program that runs windows without loading
// the module), a fallback error manager of the frame's own, so reports are never lost.
classlib::ErrorClass& currentErrors();
// CurrentErrors as set, null while empty.
classlib::ErrorClass* currentErrorsSet();
void setCurrentErrors(classlib::ErrorClass* errors);

// CurrentSettings; null: windows neither restore nor save their placement.
classlib::INIClass* currentSettings();
void setCurrentSettings(classlib::INIClass* settings);

// The module's translator, added to every window manager; null: texts as written.
classlib::TranslatorClass* translator();
void setTranslator(classlib::TranslatorClass* translator);

}  // namespace kelvo::frame
