#include "platform/grd55/Login.h"

#include "platform/grd55/Password.h"
#include "platform/grd55/Security.h"

namespace kelvo::grd55 {

LoginResult checkLogin(db::Connection& connection, std::string_view user, std::string_view password,
                       std::string_view application) {
  LoginResult result;
  try {
    // Made before anything is looked up, so that not even the first unknown user takes longer.
    const std::string& decoy = decoyHash();
    SecurityReader reader(connection);
    auto app = reader.application(application);
    auto u = reader.user(user);
    // Always one hash check, against the decoy when there is no user to check or the stored
    // hash asks for a cost out of bounds (which is never computed).
    const bool sane = u && hashWithinBounds(u->hash);
    const bool match = verifyPassword(sane ? u->hash : decoy, password) && sane;
    if (!app) {
      result.message = "La aplicación " + std::string(application) + " no está definida en la seguridad.";
      return result;
    }
    if (u && u->active && !sane) {
      result.message = std::string(kLoginRefused) +
                       " La clave guardada de este usuario no es válida: el administrador debe volver a asignarla.";
      return result;
    }
    if (!u || !u->active || !match) {
      result.message = std::string(kLoginRefused);
      return result;
    }
    result.ok = true;
    result.state = { u->login, app->code, u->group, app->configuration, u->company };
  } catch (const std::exception& e) {
    result = {};
    result.message = std::string("No se pudo comprobar el usuario: ") + e.what();
  }
  return result;
}

}  // namespace kelvo::grd55
