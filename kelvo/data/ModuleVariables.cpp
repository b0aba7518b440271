#include "kelvo/data/ModuleVariables.h"

#include "platform/dt40/Variables.h"

namespace kelvo::data {
namespace {

ModuleVariables variables;

// Registered at load, so a script can name them before any window ran.
const bool registered = (registerVariables(), true);

}  // namespace

ModuleVariables& GLO() { return variables; }

void registerVariables() {
  using FT = rt::FieldType;
  dt40::registerVariable(
      "GLO:NRO_MAQUINA", FT::CString, 13, [] { return static_cast<void*>(&variables.NRO_MAQUINA); },
      dt40::variableAccessor<rt::CString<13>>());
  // LONG holding a day number: read and printed as a date.
  dt40::registerVariable(
      "GLO:FECHA_D", FT::Date, 4, [] { return static_cast<void*>(&variables.FECHA_D); },
      dt40::variableAccessor<rt::Long>());
  dt40::registerVariable(
      "GLO:FECHA_H", FT::Date, 4, [] { return static_cast<void*>(&variables.FECHA_H); },
      dt40::variableAccessor<rt::Long>());
  dt40::registerVariable(
      "GLO:NMB_CUAD", FT::CString, 3, [] { return static_cast<void*>(&variables.NMB_CUAD); },
      dt40::variableAccessor<rt::CString<3>>());
  (void)registered;
}

}  // namespace kelvo::data
