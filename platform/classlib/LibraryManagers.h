#pragma once
// The error and settings managers a sibling library was initialised with. The host's one
// lifecycle call sets them; window threads read them, hence the atomics.

#include <atomic>

namespace kelvo::classlib {

class ErrorClass;
class INIClass;

class LibraryManagers {
 public:
  void Init(ErrorClass* errors, INIClass* settings) {
    errors_ = errors;
    settings_ = settings;
    initialised_ = true;
  }
  void Kill() {
    errors_ = nullptr;
    settings_ = nullptr;
    initialised_ = false;
  }
  bool Initialised() const { return initialised_; }
  ErrorClass* Errors() const { return errors_; }
  INIClass* Settings() const { return settings_; }

 private:
  std::atomic<ErrorClass*> errors_{ nullptr };
  std::atomic<INIClass*> settings_{ nullptr };
  std::atomic<bool> initialised_{ false };
};

}  // namespace kelvo::classlib

// The lifecycle entries every sibling library has (NAME:INIT, NAME:KILL) and what they leave,
// defined once: in the library's namespace, KELVO_LIBRARY_LIFECYCLE() defines Init, Kill,
// Initialised, Errors and Settings over one LibraryManagers of its own.
#define KELVO_LIBRARY_LIFECYCLE()                                                                      \
  namespace {                                                                                          \
  ::kelvo::classlib::LibraryManagers managers;                                                         \
  }                                                                                                    \
  void Init(::kelvo::classlib::ErrorClass* e, ::kelvo::classlib::INIClass* s) { managers.Init(e, s); } \
  void Kill() { managers.Kill(); }                                                                     \
  bool Initialised() { return managers.Initialised(); }                                                \
  ::kelvo::classlib::ErrorClass* Errors() { return managers.Errors(); }                                \
  ::kelvo::classlib::INIClass* Settings() { return managers.Settings(); }
