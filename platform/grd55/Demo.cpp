/*
 * Fills a database with a complete set of demo security definitions taken from the constant tables
 * below. addDemoUsers() first removes the application and the demo users, then writes the
 * application, groups, procedures with their rights, control rules and finally the users, all
 * through SecurityWriter in one transaction. Which procedures get active control rights is derived
 * from the workshop rules rather than listed separately. addDemoUsersFromEnvironment() adds just
 * the reading of the password.
 */
#include "platform/grd55/Demo.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/grd55/Admin.h"

#ifndef KELVO_VERSION
// Used when the build defines no version; the value is stored as the application's configuration.
#define KELVO_VERSION "0.1"
#endif

namespace kelvo::grd55 {

// The list is built once, on the first call, and lives until the program ends, so callers may keep
// the reference and the views in it.
const std::vector<ProcedureInfo>& kelvoProcedures() {
  static const std::vector<ProcedureInfo> list = {
    { "Kevlo:SlcEQC", "Combustible por Equipo" },
    { "mconsulta", "Kelvo" },
    { "Kevlo:SlcTCTHMP", "Trabajadores de Cuadrilla" },
    { "Kevlo:SlcHMP", "Consulta Historico de Mantenimiento" },
    { "Kevlo:SlcHMPMAQ", "Consulta Historia del Equipo" },
    { "Kevlo:SlcINS", "Instrucciones del preventivo" },
    { "Kevlo:SlcMAQA", "Relación de Equipos Asociados" },
    { "Kevlo:SlcCUA", "Cuadrillas de Preventivo" },
    { "Kevlo:SlcMAT", "Materiales de Preventivo" },
    { "Kevlo:SlcTCU", "Cuadrillas" },
    { "Kevlo:SlcMSICUA", "Relación de Preventivos por Cuadrilla" },
    { "Kevlo:SlcTCT", "Trabajadores por Cuadrilla" },
    { "Kevlo:SlcMSIMAQ", "Consulta de Preventivos del Equipo" },
    { "Kevlo:SlcMSIUOP", "Consulta de Preventivos" },
    { "Kevlo:WndSlcMAQ", "Preventivos Por Equipo" },
    { "Kelvo:SlcMSIprgfech", "Preventivos Programados" },
    { "Kelvo:WndEntreFecha", "Consultas por Rango de Fechas" },
    { "Kevlo:SlcHMPfech", "Preventivos Realizados" },
    { "Kevlo:SlcNAC", "Accidentes de Máquinaria" },
    { "Kevlo:SlcNOC", "Consumos de Combustible" },
    { "Kelvo:FrmClaMSI", "Asignar Clasificacion" },
    { "Kelvo:WinClaMSI", "Seleccion de Campos de Clasificacion" },
    { "Kevlo:WndVerUBC", "Ver Localizacion de Preventivos" },
    { "Kevlo:SlcMSIubicacion", "Consulta de Preventivos por Localización" },
    { "Kevlo:SlcARE", "Areas ó Secciones" },
    { "Kevlo:SlcDPT", "Departamentos" },
    { "Kevlo:SlcUOM", "Unidades Operativas Por Equipo" },
    { "Kevlo:SlcNRPpend", "Reparaciones Externas pendientes de Llegar" },
    { "Kevlo:WndSlcNRPpend", "Pendientes de Llegar Entre Fechas" },
    { "Kevlo:SlcNRP", "Reparaciones Externas" },
    { "Kevlo:SlcNRPvenc", "Reparaciones Externas Pendientes de Llegar" },
    { "Kevlo:WndSlcNRPvenc", "Vencidas a Una Fecha" },
    { kEditorProcedure, "Definición de Seguridad" },
  };
  return list;
}

namespace {

struct DemoGroup {
  std::string_view code, description;
};
// addDemoUsers() repeats these codes as literals when it writes the rights and control rules; a
// code changed here must be changed there and in kUsers too.
constexpr DemoGroup kGroups[] = {
  { "ADM", "Administradores" }, { "CONS", "Consulta" }, { "TALL", "Taller" }, { "REST", "Restringido" }
};

struct DemoUser {
  std::string_view login, name, group;
};
// Each group must be a code of kGroups. The login "restringido" is named again in addDemoUsers()
// for the right of its own.
constexpr DemoUser kUsers[] = {
  { "admin", "Administrador", "ADM" },
  { "consulta", "Usuario de consulta", "CONS" },
  { "taller", "Jefe de taller", "TALL" },
  { "restringido", "Usuario restringido", "REST" },
};

// The windows the restricted group may open: the reference lists and one launcher; every
// other window is refused to it.
constexpr std::string_view kRestrictedAllowed[] = {
  "mconsulta",    "Kevlo:SlcARE",    "Kevlo:SlcDPT",        "Kevlo:SlcTCU", "Kevlo:SlcCUA",
  "Kevlo:SlcTCT", "Kevlo:SlcTCTHMP", "Kevlo:SlcINS",        "Kevlo:SlcMAT", "Kevlo:SlcEQC",
  "Kevlo:SlcNOC", "Kevlo:SlcNAC",    "Kelvo:WndEntreFecha",
};
// Refused to the user restringido by a rule of its own, although its group may open it.
constexpr std::string_view kRestrictedUserRefused = "Kevlo:SlcDPT";

struct DemoRule {
  std::string_view procedure, label;
  char noExec, view;
};
// The workshop group's control rules: hidden ("1" blank), greyed ("1" "D") and not usable in a
// change request ("2"). Some labels are spelled differently from the windows on purpose:
// lookups ignore case.
constexpr DemoRule kWorkshopRules[] = {
  { "Kevlo:SlcARE", "?Select:2", '1', 'D' },
  { "Kevlo:SlcARE", "?Help", '1', ' ' },
  { "Kevlo:SlcDPT", "?Select:2", '2', 'D' },
  { "Kevlo:SlcDPT", "?Help", '1', ' ' },
  { "Kevlo:SlcTCU", "?Select:2", '1', ' ' },
  { "Kevlo:SlcCUA", "?SELECT:2", '1', 'd' },
  { "Kevlo:SlcEQC", "?Help", '1', 'D' },
  { "Kevlo:SlcNOC", "?Help", '1', ' ' },
  { "Kevlo:SlcNAC", "?Help", '1', 'D' },
  { "Kevlo:SlcTCT", "?Help", '1', ' ' },
  { "Kevlo:SlcTCTHMP", "?HELP", '2', 'D' },
  { "Kevlo:SlcMAT", "?Select:2", '2', 'D' },
  { "Kevlo:SlcMAT", "?Help", '1', 'D' },
  { "Kevlo:SlcMSIUOP", "?Button4", '1', ' ' },
  { "Kelvo:WndEntreFecha", "?Button4", '1', 'D' },
  { "Kelvo:WndEntreFecha", "?Button5", '1', ' ' },
  { "Kevlo:SlcNRP", "?NRP:PROVEEDOR", '2', 'D' },
  { "Kevlo:SlcUOM", "?CallLookup", '1', 'D' },
  // Defined but not active (the procedure's control rights are off): shows that LEERSPR
  // gates the rules.
  { "Kevlo:SlcINS", "?Select:2", '1', ' ' },
};
// Left out when the active procedures are collected, so its rule is written while its flag stays
// off.
constexpr std::string_view kWorkshopInactive = "Kevlo:SlcINS";

// Compares exactly, case and prefix included. A name in kRestrictedAllowed that differs from
// kelvoProcedures() in one letter, such as "Kelvo:" for "Kevlo:", would leave that window refused
// to the restricted group.
bool contains(const auto& list, std::string_view name) {
  for (std::string_view n : list)
    if (n == name) return true;
  return false;
}

}  // namespace

void addDemoUsers(db::Connection& connection, std::string_view password, std::string_view company) {
  // Checked before the transaction begins, so an empty password leaves the former demo data in
  // place.
  if (password.empty())
    throw std::invalid_argument(
        "No se pueden crear los usuarios de demostración sin contraseña: defina KELVO_DEMO_PASSWORD.");

  SecurityWriter w(connection);
  Transaction tx(connection);
  // Clearing the application first also drops procedures, rights and rules that an earlier run
  // wrote and the present tables no longer contain. Groups are not removed, just written again.
  w.removeApplication(kApplication);
  for (const auto& u : kUsers) w.removeUser(u.login);

  w.putApplication(kApplication, "Kelvo - consultas de mantenimiento", KELVO_VERSION);
  for (const auto& g : kGroups) w.putGroup(g.code, g.description);

  // Procedures with at least one workshop rule, each entered once: "Kevlo:SlcARE" has two rules
  // but one entry. Without the inactive procedure, 18 rules give 14 entries. The views point into
  // the constant table, so they outlive this vector.
  std::vector<std::string_view> active;
  for (const auto& r : kWorkshopRules)
    if (r.procedure != kWorkshopInactive && !contains(active, r.procedure)) active.push_back(r.procedure);

  const Rights all{ 1, 1, 1, 1 };
  const Rights none{};
  const Rights viewOnly{ 0, 0, 0, 1 };
  // Each procedure gets one right per group, refusals included: 33 procedures and four groups make
  // 132 rights.
  for (const auto& p : kelvoProcedures()) {
    w.putProcedure(kApplication, p.name, p.title, contains(active, p.name));
    // The editor is open to ADM alone: CONS and TALL are refused by this flag, REST because the
    // editor is not in kRestrictedAllowed.
    const bool editor = p.name == kEditorProcedure;
    w.putRight(kApplication, p.name, Subject::Group, "ADM", true, all);
    w.putRight(kApplication, p.name, Subject::Group, "CONS", !editor, none);
    w.putRight(kApplication, p.name, Subject::Group, "TALL", !editor, Rights{ 0, 1, 0, 1 });
    // The rights are the same whether the window is allowed or not; the flag alone differs. 13 of
    // the 33 procedures are allowed, the other 20 refused.
    w.putRight(kApplication, p.name, Subject::Group, "REST", contains(kRestrictedAllowed, p.name), viewOnly);
  }
  // Must come after the removeUser() calls above, which also delete the rights written for a user.
  w.putRight(kApplication, kRestrictedUserRefused, Subject::User, "restringido", false);
  // Includes the rule of the inactive procedure. 'd' is passed on as written in the table.
  for (const auto& r : kWorkshopRules) w.putControlRule(kApplication, "TALL", r.procedure, r.label, r.noExec, r.view);

  // All four users share the one password and are active. An exception here or earlier skips
  // commit(), and the rollback brings back what the removals took away.
  for (const auto& u : kUsers) w.putUser(u.login, u.name, password, u.group, company, true);
  tx.commit();
}

void addDemoUsersFromEnvironment(db::Connection& connection, std::string_view company) {
  const char* password = std::getenv("KELVO_DEMO_PASSWORD");
  // The null test must come first, since getenv() returns null for an unset variable.
  // addDemoUsers() refuses an empty password as well, but this message also names the logins.
  if (password == nullptr || *password == '\0')
    throw std::invalid_argument(
        "Defina KELVO_DEMO_PASSWORD con la contraseña de los usuarios de demostración (admin, consulta, taller, "
        "restringido).");
  addDemoUsers(connection, password, company);
}

}  // namespace kelvo::grd55
