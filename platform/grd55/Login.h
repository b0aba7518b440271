#pragma once
// Logging in: the password is checked against the stored argon2id hash. A wrong password, an
// unknown user and an inactive one get the same answer, in the same time, so the answer never
// tells which it was.

#include <string>
#include <string_view>

#include "platform/db/Driver.h"

namespace kelvo::grd55 {

// The same for every refused login.
inline constexpr std::string_view kLoginRefused = "Usuario o contraseña incorrectos.";

// What a successful login puts in the GRD: variables and GLO:CIAUSR.
struct LoginState {
  std::string user;           // GRD:USUARIO, as the user was created ("admin")
  std::string application;    // GRD:APLICACION ("KELVO")
  std::string group;          // GRD:GRUPO
  std::string configuration;  // GRD:CNFOPCION (version text of the application)
  std::string company;        // GLO:CIAUSR
  bool operator==(const LoginState&) const = default;
};

struct LoginResult {
  bool ok = false;
  std::string message;  // Spanish; empty on success
  LoginState state;     // filled on success only
};

// Checks the login on the connection without touching any shared variable. Never throws:
// unreadable security tables give ok = false with a message that says so.
LoginResult checkLogin(db::Connection& connection, std::string_view user, std::string_view password,
                       std::string_view application);

}  // namespace kelvo::grd55
