#pragma once
// Table managers (`Access:`) and relation managers (`Relate:`) of every table, one of each
// per table per thread, working on that thread's record buffer:
//   dt40::RelateMSI().Open();  dt40::MSI().NRO_MAQUINA.assign("X1");
//   dt40::AccessMSI().TryFetch(dt40::keys::MSI_MSILLAVE());
// A_MAQ has managers of its own over the MAQ table.

#include <functional>
#include <string_view>

#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/FileManager.h"
#include "platform/classlib/RelationManager.h"
#include "platform/dt40/Declarations.h"

namespace kelvo::dt40 {

// By prefix ("MSI", "A_MAQ"); nullptr when unknown.
classlib::FileManager* Access(std::string_view prefix);
classlib::RelationManager* Relate(std::string_view prefix);

#define TABLE(P)                      \
  classlib::FileManager& Access##P(); \
  classlib::RelationManager& Relate##P();
#define ALIAS(P, OF) TABLE(P)
#include "platform/dt40/Tables.def"

// The keys as objects: keys::MSI_MSILLAVE6(). (A_MAQ's key: findKey("A_MAQ:MAQLLAVE").)
namespace keys {
#define KEY(P, NAME, COMPONENTS) const KeyDecl& P##_##NAME();
#include "platform/dt40/Tables.def"
}  // namespace keys

// Every table manager of the calling thread, in declaration order.
void forEachAccess(const std::function<void(classlib::FileManager&)>& visit);

// Hands `errors` to every table manager: the calling thread's, and (as the default) those
// of every other thread that was given none of its own.
void SetErrorsAll(classlib::ErrorClass* errors);

}  // namespace kelvo::dt40
