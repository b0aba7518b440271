#pragma once
// The security service's shared variables, kept in the data module's GRD: variables (and
// GLO:CIAUSR), which are one copy per thread.
//
// The login values (GRD:USUARIO, GRD:APLICACION, GRD:GRUPO, GRD:CNFOPCION, GLO:CIAUSR) are
// also kept here once per process: login() fills them on the thread that logs in, and a
// thread that runs windows takes them with adoptLogin() before its first window.
// GRD:PROCESO and the four rights stay per thread: each window sets GRD:PROCESO and runs its
// access check on its own thread, so two windows starting side by side never see each
// other's rights.

#include <string>
#include <string_view>

#include "platform/grd55/Login.h"
#include "platform/grd55/Security.h"

namespace kelvo::grd55 {

// The process's login (empty before login() and after logout()).
LoginState loginState();
// Keeps the login for the process and puts it in the calling thread's variables.
void setLoginState(const LoginState& state);
void clearLoginState();
// The calling thread's GRD:USUARIO, GRD:APLICACION, GRD:GRUPO, GRD:CNFOPCION and GLO:CIAUSR
// := the process's login. The host calls it at the start of every thread that runs windows.
void adoptLogin();

// The login as the calling thread's variables hold it (what its windows pass to the service).
LoginState threadLogin();

// GRD:PROCESO of the calling thread.
std::string currentProcedure();
void setCurrentProcedure(std::string_view name);

// GRD:A_ADI, GRD:A_MOD, GRD:A_BOR, GRD:A_VERONLY of the calling thread.
Rights currentRights();
void setCurrentRights(const Rights& rights);

}  // namespace kelvo::grd55
