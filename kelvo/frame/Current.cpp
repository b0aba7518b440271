/*
 * Holds three process-wide manager pointers in atomics: a thread reading one while another sets it
 * gets the old or the new pointer whole, while the managers themselves are neither owned nor
 * locked here.
 */
#include "kelvo/frame/Current.h"

#include <atomic>

#include "platform/classlib/ErrorClass.h"

namespace kelvo::frame {

namespace {
std::atomic<classlib::ErrorClass*> errors{ nullptr };
std::atomic<classlib::INIClass*> settings{ nullptr };
std::atomic<classlib::TranslatorClass*> theTranslator{ nullptr };
}  // namespace

classlib::ErrorClass& currentErrors() {
  if (classlib::ErrorClass* e = errors.load()) return *e;
  // Built by the first call that finds no manager set, then reused.
  static classlib::ErrorClass fallback;
  return fallback;
}

classlib::ErrorClass* currentErrorsSet() { return errors.load(); }
void setCurrentErrors(classlib::ErrorClass* e) { errors.store(e); }

classlib::INIClass* currentSettings() { return settings.load(); }
void setCurrentSettings(classlib::INIClass* s) { settings.store(s); }

classlib::TranslatorClass* translator() { return theTranslator.load(); }
void setTranslator(classlib::TranslatorClass* t) { theTranslator.store(t); }

}  // namespace kelvo::frame
