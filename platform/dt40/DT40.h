#pragma once
// DT40:INIT and DT40:KILL, and the whole data module in one include.

#include "platform/classlib/ErrorClass.h"
#include "platform/dt40/Database.h"
#include "platform/dt40/Declarations.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Variables.h"

namespace kelvo::classlib {
class INIClass;
}

namespace kelvo::dt40 {

// DT40:INIT. Hands `errors` (when given) to every table manager (SetErrorsAll). Runs once:
// a second call while initialised does nothing. The settings manager is not used by the
// data module.
void Init(classlib::ErrorClass* errors = nullptr, classlib::INIClass* settings = nullptr);
// DT40:KILL. Closes the calling thread's tables and connection and forgets the error
// manager (the host may destroy it next). Safe without Init and when repeated; Init may
// follow again.
void Kill();
bool Initialised();

}  // namespace kelvo::dt40
