#pragma once
// Lists that several windows show alike, declared once: a crew's workers, and the crews,
// instructions and materials of the preventive in the MSI buffer.

#include <string>

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ViewManager.h"

namespace kelvo::lists {

// List `list` of the workers of the crew whose code `crew` holds when the list fills
// ("CUA:NMB_CUAD", "GLO:NMB_CUAD"); without `crew`, the crew in the TCU buffer, through the
// relation. TCT in crew and employee order with the worker's names from TTR (a code without
// its TTR row is listed with no names), a step locator on the employee; its columns are
// resources::crewWorkerColumns().
classlib::ListDecl crewWorkers(std::string list, classlib::ValueRef crew = {});

// List `list` of the rows of `table` (CUA, INS, MAT: children of MSI) that belong to the
// preventive in the MSI buffer, with `join` (its catalogue): key table:tableLLAVE ranged on
// NRO_MAQUINA through the relation with MSI, a record check on PERIOD (handed to the database
// too, so the key seeks straight to the preventive's rows), a step locator on PERIOD, and
// NRO_MAQUINA and PERIOD carried after the columns.
classlib::ListDecl preventiveChild(const std::string& table, std::string list, classlib::JoinDecl join);

}  // namespace kelvo::lists
