#include "platform/navi0/Navi0.h"

#include <atomic>

namespace kelvo::navi0 {

namespace {
// Set by the host's one lifecycle call, read by window threads.
std::atomic<classlib::ErrorClass*> errors{nullptr};
std::atomic<classlib::INIClass*> settings{nullptr};
std::atomic<bool> initialised{false};
}  // namespace

void Init(classlib::ErrorClass* e, classlib::INIClass* s) {
  errors = e;
  settings = s;
  initialised = true;
}

void Kill() {
  errors = nullptr;
  settings = nullptr;
  initialised = false;
}

bool Initialised() { return initialised; }
classlib::ErrorClass* Errors() { return errors; }
classlib::INIClass* Settings() { return settings; }

}  // namespace kelvo::navi0
