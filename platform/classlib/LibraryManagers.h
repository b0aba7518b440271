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
