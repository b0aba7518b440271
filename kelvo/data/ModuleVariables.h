#pragma once
// The module's own four shared variables: one copy per process, zero or empty at load,
// never reset by the module; they carry values from a launcher to the window it opens.
// Not locked: a caller that sets them and opens a window relies on no other thread
// changing them meanwhile. Also reachable by name through dt40::variable("GLO:FECHA_D").

#include "platform/runtime/Text.h"
#include "platform/runtime/Types.h"

namespace kelvo::data {

struct ModuleVariables {
  rt::CString<13> NRO_MAQUINA;  // GLO:NRO_MAQUINA, equipment number (12 characters)
  rt::Long FECHA_D = 0;         // GLO:FECHA_D, lower date (day number), inclusive
  rt::Long FECHA_H = 0;         // GLO:FECHA_H, upper date (day number), inclusive
  rt::CString<3> NMB_CUAD;      // GLO:NMB_CUAD, crew code
};

ModuleVariables& GLO();

// Adds the four to the data module's by-name lookup (also done when the library loads;
// calling it again does no harm).
void registerVariables();

}  // namespace kelvo::data
