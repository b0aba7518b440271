#pragma once
// The help/technical sheet of a window (Alt+F11, O_TRAERTF): what the service knows about the
// procedure — its title, the sheet's name, its guarded controls with the rule of the user's
// group, and the user's rights there. Built here, shown by a message-style window.

#include <string>
#include <string_view>
#include <vector>

#include "platform/grd55/Login.h"
#include "platform/grd55/Security.h"

namespace kelvo::grd55 {

struct TechnicalSheet {
  std::string procedure;    // as asked
  std::string module;       // "Kelvo"
  std::string application;  // GRD:APLICACION
  std::string sheetName;    // the procedure name with ":" turned into "_"
  bool known = false;       // the application knows the procedure
  std::string title;        // its title, when known
  std::string user, group;
  Access access;                      // the user's access and rights on the procedure
  bool controlRightsActive = false;   // LEERSPR would answer "1"
  std::vector<ControlRule> controls;  // the group's rules on the procedure
  std::string error;                  // set when the security tables could not be read

  // The message text, lines separated by "|" as message boxes take them.
  std::string text() const;
  // "Ficha técnica - " and the procedure name.
  std::string caption() const;
};

// Never throws: a read error is reported in `error` and the sheet shows it.
TechnicalSheet buildTechnicalSheet(db::Connection* connection, std::string_view procedure, std::string_view module,
                                   std::string_view application, std::string_view sheetName, const LoginState& login);

}  // namespace kelvo::grd55
