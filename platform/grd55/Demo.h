#pragma once
// The security definitions of the demo database: the application "KELVO", the module's 32
// window procedures plus the definition editor "GRD045", four groups and the four demo users
// admin, consulta, taller and restringido. The password is always handed in (the generator
// takes it from KELVO_DEMO_PASSWORD); none is built into the code.

#include <string_view>
#include <vector>

#include "platform/db/Driver.h"

namespace kelvo::grd55 {

inline constexpr std::string_view kApplication = "KELVO";
inline constexpr std::string_view kEditorProcedure = "GRD045";

struct ProcedureInfo {
  std::string_view name;   // procedure name, as the window uses it for security
  std::string_view title;  // window title
};

// The module's window procedures in the order of its export table, then "GRD045".
const std::vector<ProcedureInfo>& kelvoProcedures();

// The company of the demo users (GLO:CIAUSR): the demo database's first company.
inline constexpr std::string_view kDemoCompany = "KELVO-MINERA";

// Writes the demo application, procedures, groups, rights, control rules and users in one
// transaction on a read-write connection where createSecuritySchema has run. Running it again
// replaces what it wrote before. Throws std::invalid_argument (Spanish) when the password is
// empty, before anything is written.
void addDemoUsers(db::Connection& connection, std::string_view password, std::string_view company = kDemoCompany);

// The same with the password of KELVO_DEMO_PASSWORD; throws std::invalid_argument with
// "Defina KELVO_DEMO_PASSWORD ..." when it is not set or empty.
void addDemoUsersFromEnvironment(db::Connection& connection, std::string_view company = kDemoCompany);

}  // namespace kelvo::grd55
