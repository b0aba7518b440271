#pragma once
// What several lists of the module declare alike, written once.

#include <string>
#include <string_view>

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ViewManager.h"

namespace kelvo::lists {

// A crew's workers: TCT in crew and employee order, with the worker's names from TTR (a code
// without its TTR row is listed with no names).
classlib::ViewDecl crewWorkerView();
// List `list` of the workers of the crew whose code `crew` holds when the list fills
// ("CUA:NMB_CUAD", "GLO:NMB_CUAD"), with a step locator on the employee. Without `crew`: the
// crew in the TCU buffer, through the relation.
classlib::ListDecl crewWorkerList(std::string list, classlib::ValueRef crew = {});

// `decl` kept to the rows of table `prefix` (CUA, INS, MAT) that belong to the preventive in
// the MSI buffer: its first order ranged on NRO_MAQUINA through the relation with MSI, and a
// record check on PERIOD (handed to the database too, so the key seeks to the preventive).
classlib::ListDecl ofPreventive(std::string_view prefix, classlib::ListDecl decl);

}  // namespace kelvo::lists
