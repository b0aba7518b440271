/*
 * Keeps, per thread, a pointer to the running procedure's identity, which nested scopes save and
 * put back, and forwards calls by entry name through one process-wide function pointer.
 */
#include "kelvo/frame/Call.h"

#include <atomic>

namespace kelvo::frame {

namespace {

thread_local const Identity* current = nullptr;
std::atomic<bool (*)(std::string_view)> caller{ nullptr };

}  // namespace

const Identity* currentCall() { return current; }

CallScope::CallScope(const Identity& identity) : outer_(current) { current = &identity; }

CallScope::~CallScope() { current = outer_; }

bool call(std::string_view entry) {
  auto* c = caller.load();
  return c && c(entry);
}

void setCaller(bool (*c)(std::string_view entry)) { caller.store(c); }

}  // namespace kelvo::frame
