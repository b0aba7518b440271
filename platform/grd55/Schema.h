#pragma once
// Tables of the security service. They live in the maintenance database beside the
// maintenance tables, always prefixed GRD_ so they never clash with them.
//
//   GRD_APLICACION    (APLICACION pk, NOMBRE, CNFOPCION)
//   GRD_GRUPO         (GRUPO pk, DESCRIPCION)
//   GRD_USUARIO       (USUARIO_NORM pk, USUARIO, NOMBRE, CLAVE_HASH argon2id, GRUPO -> GRD_GRUPO,
//                      COMPANIA (GLO:CIAUSR), ACTIVO 0/1)
//   GRD_PROCEDIMIENTO (APLICACION -> GRD_APLICACION, PROCESO_NORM, PROCESO, TITULO,
//                      SPRESTADO "1" = control rights active)          pk (APLICACION, PROCESO_NORM)
//   GRD_DERECHO       (APLICACION, PROCESO_NORM -> GRD_PROCEDIMIENTO, TIPO "G" group / "U" user,
//                      SUJETO (group code or user key), PERMITIDO, A_ADI, A_MOD, A_BOR, A_VERONLY)
//                                                   pk (APLICACION, PROCESO_NORM, TIPO, SUJETO)
//   GRD_CONTROL       (APLICACION, GRUPO -> GRD_GRUPO, PROCESO_NORM -> GRD_PROCEDIMIENTO,
//                      CONTROL_NORM, CONTROL, SCCNOEJEC, SCCVER)
//                                          pk (APLICACION, GRUPO, PROCESO_NORM, CONTROL_NORM)
//
// Every name that is looked up is stored as written and as its key (securityKey: upper case,
// trailing blanks dropped) in the *_NORM column, so lookups ignore case and trailing blanks on
// both engines without relying on SQL case folding (SQLite's UPPER knows only ASCII).
// Application and group codes are stored as keys only. Sizes follow the variables the values
// end in: user 20 characters (GRD:USUARIO), application 12, group 4, procedure 25, control
// label 41, company 20 (GLO:CIAUSR), configuration 60 (GRD:CNFOPCION).

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Driver.h"

namespace kelvo::grd55 {

// The lookup form of a name: upper case (ASCII and Spanish letters), trailing blanks dropped.
std::string securityKey(std::string_view name);

// Names of the security tables, in creation order (parents first).
const std::vector<std::string>& securityTables();

// CREATE TABLE statements for the engine, one per table, in creation order.
std::vector<std::string> securitySchemaSql(db::Engine engine);

// Creates the security tables that are missing (needs a read-write connection); existing
// tables and their rows are kept. All or nothing: runs in one transaction.
void createSecuritySchema(db::Connection& connection);

// PostgreSQL: lets the module's read-only login role (see dt40::grantReadOnlyRole) read the
// security tables, SELECT only. The role must be a plain identifier (letters, digits, '_',
// not starting with a digit); std::invalid_argument otherwise. Nothing to do on SQLite, where
// the module opens the file read-only.
void grantSecurityReadOnly(db::Connection& connection, std::string_view role);

}  // namespace kelvo::grd55
