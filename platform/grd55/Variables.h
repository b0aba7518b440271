#pragma once
// The security service's shared variables.
//
// The login values (GRD:USUARIO, GRD:APLICACION, GRD:GRUPO, GRD:CNFOPCION, GLO:CIAUSR) are
// one copy per process: the host logs in once and every window thread reads them.
// GRD:PROCESO and the four rights are per thread: each window sets GRD:PROCESO and runs its
// access check on its own thread, so two windows starting side by side never see each
// other's rights.

#include <string>
#include <string_view>

#include "platform/grd55/Login.h"
#include "platform/grd55/Security.h"

namespace kelvo::grd55 {

LoginState loginState();
void setLoginState(const LoginState& state);
void clearLoginState();

// GRD:PROCESO of the calling thread (STRING(25): cut to 25 characters).
std::string currentProcedure();
void setCurrentProcedure(std::string_view name);

// GRD:A_ADI, GRD:A_MOD, GRD:A_BOR, GRD:A_VERONLY of the calling thread.
Rights currentRights();
void setCurrentRights(const Rights& rights);

}  // namespace kelvo::grd55
