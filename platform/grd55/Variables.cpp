/*
 * Keeps the login of the process and copies it into the GRD and GLO variables that the rest of the
 * program reads. A mutex guards the saved copy, but not those variables. Setting a login updates
 * both places; adopting one copies the saved login to the variables without changing it. The
 * current procedure and rights live in the variables alone.
 */
#include "platform/grd55/Variables.h"

#include <mutex>

#include "platform/dt40/Variables.h"
#include "platform/runtime/Text.h"

namespace kelvo::grd55 {

namespace {

std::mutex loginMutex;
LoginState processLogin;

void publish(const LoginState& s) {
  auto& grd = dt40::GRD();
  grd.USUARIO.assign(s.user);
  grd.APLICACION.assign(s.application);
  grd.GRUPO.assign(s.group);
  grd.CNFOPCION.assign(s.configuration);
  dt40::GLO().CIAUSR.assign(s.company);
}

}  // namespace

LoginState loginState() {
  std::lock_guard lock(loginMutex);
  // The copy is made while the lock is held, so the caller never sees a half-written login.
  return processLogin;
}

void setLoginState(const LoginState& state) {
  {
    // The inner block releases the lock before publish() runs, so the mutex covers nothing but the
    // assignment.
    std::lock_guard lock(loginMutex);
    processLogin = state;
  }
  publish(state);
}

// Goes through the same path with empty strings, so the saved login and the variables are both
// blanked.
void clearLoginState() { setLoginState({}); }

void adoptLogin() { publish(loginState()); }

LoginState threadLogin() {
  const auto& g = dt40::GRD();
  // Filled by position in the order of LoginState's fields. All five are strings, so a swapped
  // pair would still compile.
  return { std::string(rt::clip(g.USUARIO.view())), std::string(rt::clip(g.APLICACION.view())),
           std::string(rt::clip(g.GRUPO.view())), std::string(rt::clip(g.CNFOPCION.view())),
           std::string(rt::clip(dt40::GLO().CIAUSR.view())) };
}

std::string currentProcedure() { return std::string(rt::clip(dt40::GRD().PROCESO.view())); }
void setCurrentProcedure(std::string_view name) { dt40::GRD().PROCESO.assign(rt::clip(name)); }

Rights currentRights() {
  const auto& g = dt40::GRD();
  return { g.A_ADI, g.A_MOD, g.A_BOR, g.A_VERONLY };
}

void setCurrentRights(const Rights& r) {
  auto& g = dt40::GRD();
  g.A_ADI = r.add;
  g.A_MOD = r.change;
  g.A_BOR = r.erase;
  g.A_VERONLY = r.viewOnly;
}

}  // namespace kelvo::grd55
