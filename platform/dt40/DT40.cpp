#include "platform/dt40/DT40.h"

#include <atomic>

namespace kelvo::dt40 {
namespace {
std::atomic<bool> initialised{ false };
}

void Init(classlib::ErrorClass* errors, classlib::INIClass* /*settings*/) {
  if (initialised.exchange(true)) return;
  if (errors) SetErrorsAll(errors);
}

void Kill() {
  closeThreadTables();
  // The host may destroy its error manager after this; no manager may keep calling it.
  SetErrorsAll(nullptr);
  initialised.store(false);
}

bool Initialised() { return initialised.load(); }

}  // namespace kelvo::dt40
