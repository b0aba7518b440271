#include "platform/grd55/Variables.h"

#include <mutex>

#include "platform/runtime/Text.h"

namespace kelvo::grd55 {

namespace {

std::mutex loginMutex;
LoginState login;

thread_local std::string procedure;
thread_local Rights rights;

}  // namespace

LoginState loginState() {
  std::lock_guard lock(loginMutex);
  return login;
}

void setLoginState(const LoginState& state) {
  std::lock_guard lock(loginMutex);
  login = state;
}

void clearLoginState() { setLoginState({}); }

std::string currentProcedure() { return procedure; }
void setCurrentProcedure(std::string_view name) { procedure = rt::utf8Left(rt::clip(name), 25); }

Rights currentRights() { return rights; }
void setCurrentRights(const Rights& r) { rights = r; }

}  // namespace kelvo::grd55
