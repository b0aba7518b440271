#include "platform/navi0/Navi0.h"

#include "platform/classlib/LibraryManagers.h"

namespace kelvo::navi0 {

namespace {
classlib::LibraryManagers managers;
}  // namespace

void Init(classlib::ErrorClass* e, classlib::INIClass* s) { managers.Init(e, s); }
void Kill() { managers.Kill(); }
bool Initialised() { return managers.Initialised(); }
classlib::ErrorClass* Errors() { return managers.Errors(); }
classlib::INIClass* Settings() { return managers.Settings(); }

}  // namespace kelvo::navi0
