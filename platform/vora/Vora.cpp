#include "platform/vora/Vora.h"

#include "platform/classlib/LibraryManagers.h"

namespace kelvo::vora {

namespace {
classlib::LibraryManagers managers;
}  // namespace

void Init(classlib::ErrorClass* e, classlib::INIClass* s) { managers.Init(e, s); }
void Kill() { managers.Kill(); }
bool Initialised() { return managers.Initialised(); }
classlib::ErrorClass* Errors() { return managers.Errors(); }
classlib::INIClass* Settings() { return managers.Settings(); }

}  // namespace kelvo::vora
