/*
 * Defines the security tables, creates them and gives a database role the right to read them. The
 * statements and the list of table names are kept separately but in the same order, so a new table
 * has to be added to both: the first drives creation, the second the grant. Creation runs as one
 * transaction on the caller's connection. The key function here is the one the reading code
 * applies to what it looks up, so rows must be stored with keys made the same way.
 */
#include "platform/grd55/Schema.h"

#include <stdexcept>

#include "platform/runtime/Text.h"

namespace kelvo::grd55 {

// Changing this rule makes rows already stored under the old keys impossible to find until their
// key columns are rewritten.
std::string securityKey(std::string_view name) { return rt::upper(rt::clip(name)); }

const std::vector<std::string>& securityTables() {
  // Built on the first call and shared afterwards; callers get a reference that stays valid while
  // the program runs.
  static const std::vector<std::string> names = { "GRD_APLICACION",    "GRD_GRUPO",   "GRD_USUARIO",
                                                  "GRD_PROCEDIMIENTO", "GRD_DERECHO", "GRD_CONTROL" };
  return names;
}

// The engine is not used: both get the same text. Tables that others reference come first, since
// PostgreSQL refuses a reference to a table that does not exist yet. IF NOT EXISTS leaves an
// existing table as it is, so editing a column here has no effect on databases already created.
// SUJETO has no foreign key because it holds a group code or a user key depending on TIPO.
std::vector<std::string> securitySchemaSql(db::Engine) {
  // VARCHAR sizes count characters on PostgreSQL and are documentation on SQLite; the service
  // checks sizes itself before writing, so both engines hold the same rows.
  return {
    "CREATE TABLE IF NOT EXISTS GRD_APLICACION ("
    " APLICACION VARCHAR(12) NOT NULL PRIMARY KEY,"
    " NOMBRE VARCHAR(60) NOT NULL,"
    " CNFOPCION VARCHAR(60) NOT NULL)",

    "CREATE TABLE IF NOT EXISTS GRD_GRUPO ("
    " GRUPO VARCHAR(4) NOT NULL PRIMARY KEY,"
    " DESCRIPCION VARCHAR(40) NOT NULL)",

    "CREATE TABLE IF NOT EXISTS GRD_USUARIO ("
    " USUARIO_NORM VARCHAR(20) NOT NULL PRIMARY KEY,"
    " USUARIO VARCHAR(20) NOT NULL,"
    " NOMBRE VARCHAR(60) NOT NULL,"
    " CLAVE_HASH VARCHAR(128) NOT NULL,"
    " GRUPO VARCHAR(4) NOT NULL REFERENCES GRD_GRUPO (GRUPO),"
    " COMPANIA VARCHAR(20) NOT NULL,"
    " ACTIVO SMALLINT NOT NULL)",

    "CREATE TABLE IF NOT EXISTS GRD_PROCEDIMIENTO ("
    " APLICACION VARCHAR(12) NOT NULL REFERENCES GRD_APLICACION (APLICACION),"
    " PROCESO_NORM VARCHAR(25) NOT NULL,"
    " PROCESO VARCHAR(25) NOT NULL,"
    " TITULO VARCHAR(80) NOT NULL,"
    " SPRESTADO VARCHAR(1) NOT NULL,"
    " PRIMARY KEY (APLICACION, PROCESO_NORM))",

    "CREATE TABLE IF NOT EXISTS GRD_DERECHO ("
    " APLICACION VARCHAR(12) NOT NULL,"
    " PROCESO_NORM VARCHAR(25) NOT NULL,"
    " TIPO VARCHAR(1) NOT NULL CHECK (TIPO IN ('G', 'U')),"
    " SUJETO VARCHAR(20) NOT NULL,"
    " PERMITIDO SMALLINT NOT NULL,"
    " A_ADI SMALLINT NOT NULL,"
    " A_MOD SMALLINT NOT NULL,"
    " A_BOR SMALLINT NOT NULL,"
    " A_VERONLY SMALLINT NOT NULL,"
    " PRIMARY KEY (APLICACION, PROCESO_NORM, TIPO, SUJETO),"
    " FOREIGN KEY (APLICACION, PROCESO_NORM) REFERENCES GRD_PROCEDIMIENTO (APLICACION, PROCESO_NORM))",

    "CREATE TABLE IF NOT EXISTS GRD_CONTROL ("
    " APLICACION VARCHAR(12) NOT NULL,"
    " GRUPO VARCHAR(4) NOT NULL REFERENCES GRD_GRUPO (GRUPO),"
    " PROCESO_NORM VARCHAR(25) NOT NULL,"
    " CONTROL_NORM VARCHAR(41) NOT NULL,"
    " CONTROL VARCHAR(41) NOT NULL,"
    " SCCNOEJEC VARCHAR(1) NOT NULL,"
    " SCCVER VARCHAR(1) NOT NULL,"
    " PRIMARY KEY (APLICACION, GRUPO, PROCESO_NORM, CONTROL_NORM),"
    " FOREIGN KEY (APLICACION, PROCESO_NORM) REFERENCES GRD_PROCEDIMIENTO (APLICACION, PROCESO_NORM))",
  };
}

void createSecuritySchema(db::Connection& connection) {
  // Outside the try block, so a failed begin is not followed by a rollback of a transaction that
  // never started.
  connection.begin();
  try {
    for (const auto& sql : securitySchemaSql(connection.engine())) connection.execute(sql);
    connection.commit();
  } catch (...) {
    // Reached when a statement or the commit fails; the original exception then goes on to the
    // caller.
    connection.rollback();
    throw;
  }
}

void grantSecurityReadOnly(db::Connection& connection, std::string_view role) {
  // Accepts "lector_1" but not "1lector", "a b" or an empty name. The ranges are spelled out so
  // that the locale has no say in what counts as a letter. The emptiness test must come first,
  // because r[0] is read right after it.
  auto plain = [](std::string_view r) {
    if (r.empty() || (r[0] >= '0' && r[0] <= '9')) return false;
    for (char c : r)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
  };
  if (!plain(role))
    throw std::invalid_argument("Nombre de rol no válido: \"" + std::string(role) +
                                "\" (sólo letras, dígitos y '_', sin empezar por un dígito).");
  // Placed after the name check, so an unacceptable role name is refused on SQLite too.
  if (connection.engine() != db::Engine::PostgreSQL) return;
  std::string tables;
  // Gives "GRD_APLICACION, GRD_GRUPO, ..." so that a single GRANT covers all the tables.
  for (const auto& t : securityTables()) tables += (tables.empty() ? "" : ", ") + t;
  // The role name was checked above to be a plain identifier: it cannot carry SQL.
  connection.execute("GRANT SELECT ON " + tables + " TO " + std::string(role));
}

}  // namespace kelvo::grd55
