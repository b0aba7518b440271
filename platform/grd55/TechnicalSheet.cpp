/*
 * Gathers what the security tables say about one procedure and one login, and lays it out as the
 * text of a message box. Building and formatting are separate steps: the first fills a plain
 * structure from the database, the second only reads that structure. A failure travels between
 * them as the error text, and once it is set the sheet is cut down to the procedure name and the
 * reason.
 */
#include "platform/grd55/TechnicalSheet.h"

#include "platform/runtime/Text.h"

namespace kelvo::grd55 {

namespace {

std::string yesNo(std::uint8_t v) { return v ? "sí" : "no"; }

// "|" starts a new line in a message box, so it never comes through from stored text.
std::string line(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '|') c = '/';
  return out;
}

}  // namespace

std::string TechnicalSheet::text() const {
  std::string t;
  auto add = [&t](const std::string& l) {
    // The separator goes before each line except the first, so the text neither starts nor ends
    // with an empty line.
    if (!t.empty()) t += '|';
    t += l;
  };
  add("Procedimiento: " + line(procedure));
  // Stops here because the other fields may hold only their defaults: going on would show
  // "denegado" as if the tables had said so.
  if (!error.empty()) {
    add("No se pudo leer la seguridad: " + line(error));
    return t;
  }
  add(known ? "Título: " + line(title) : std::string("Procedimiento no definido en la seguridad"));
  add("Módulo: " + line(module) + "   Aplicación: " + line(application));
  add("Ficha: " + line(sheetName));
  add("Usuario: " + line(user) + "   Grupo: " + line(group));
  if (!access.allowed) {
    add("Acceso: denegado");
  } else {
    add("Acceso: permitido");
    add("Derechos: agregar " + yesNo(access.rights.add) + ", modificar " + yesNo(access.rights.change) + ", borrar " +
        yesNo(access.rights.erase) + ", sólo ver " + yesNo(access.rights.viewOnly));
  }
  // Also the case for a login without a group, since its rules are never read.
  if (controls.empty()) {
    add("Controles: sin reglas para el grupo");
  } else {
    add(std::string("Controles del grupo (reglas ") + (controlRightsActive ? "activas" : "inactivas") + "):");
    for (const auto& c : controls)
      add("   " + line(c.label) + "  " + std::string{ c.noExec } + std::string{ c.view } + "  " +
          ruleEffect(c.noExec, c.view));
  }
  return t;
}

std::string TechnicalSheet::caption() const { return "Ficha técnica - " + line(procedure); }

TechnicalSheet buildTechnicalSheet(db::Connection* connection, std::string_view procedure, std::string_view module,
                                   std::string_view application, std::string_view sheetName, const LoginState& login) {
  TechnicalSheet s;
  s.procedure = std::string(rt::clip(procedure));
  s.module = std::string(rt::clip(module));
  s.application = std::string(rt::clip(application));
  s.sheetName = std::string(rt::clip(sheetName));
  s.user = login.user;
  s.group = login.group;
  // A null connection is an accepted input and becomes an error on the sheet.
  if (connection == nullptr) {
    s.error = "no hay base de datos abierta";
    return s;
  }
  try {
    SecurityReader reader(*connection);
    if (auto p = reader.procedure(application, procedure)) {
      s.known = true;
      s.title = p->title;
      s.controlRightsActive = p->controlRightsActive;
    }
    // Asked even when the procedure is unknown; access() looks it up again itself and then
    // refuses.
    s.access = reader.access(procedure, application, login.user);
    // Uses the group held in the login, whereas access() reads the user's group from the table. If
    // the group was changed after login, the two can differ.
    if (!login.group.empty()) s.controls = reader.controlRules(application, login.group, procedure);
  } catch (const std::exception& e) {
    // Starts from an empty sheet so that values read before the failure are not mixed with the
    // error. The procedure name is kept for the caption and the first line.
    TechnicalSheet failed;
    failed.procedure = s.procedure;
    failed.error = e.what();
    return failed;
  }
  return s;
}

}  // namespace kelvo::grd55
