#pragma once
// Lists that several windows show alike, declared once: a crew's workers, and the crews,
// instructions and materials of the preventive in the MSI buffer.

#include <string>
#include <vector>

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ViewManager.h"

namespace kelvo::lists {

// List `list` of the workers of the crew whose code `crew` holds when the list fills
// ("CUA:NMB_CUAD", "GLO:NMB_CUAD"); without `crew`, the crew in the TCU buffer, through the
// relation. TCT in crew and employee order with the worker's names from TTR (a code without
// its TTR row is listed with no names), a step locator on the employee; its columns are
// resources::crewWorkerColumns().
classlib::ListDecl crewWorkers(std::string list, classlib::ValueRef crew = {});

// A list of the rows of a child table (its view's primary: CUA, INS, MAT under MSI) that belong
// to the row in the master's record buffer.
struct ChildList {
  std::string list{};                         // "?LIST"
  classlib::ViewDecl view{};                  // the child table and its catalogue
  std::string key{};                          // "INS:INSLLAVE": NRO_MAQUINA first, then PERIOD
  std::vector<classlib::ValueRef> carried{};  // after the columns
  std::string ranged = "NRO_MAQUINA";         // the key's last field that the relation with the master fills
  std::string locator = "PERIOD";             // the step locator's field
};

// `child` ranged on its key up to `ranged` through the relation with `master`, its `matched`
// fields checked against the master's buffer (handed to the database too, so the key seeks
// straight to the row's children), a step locator on `locator`.
classlib::ListDecl childOf(const std::string& master, const std::vector<std::string>& matched, const ChildList& child);

// List `list` of the rows of `table` (CUA, INS, MAT) that belong to the preventive in the MSI
// buffer, with `join` (its catalogue): childOf MSI matched on PERIOD, by key table:tableLLAVE,
// with NRO_MAQUINA and PERIOD carried.
classlib::ListDecl preventiveChild(const std::string& table, std::string list, classlib::JoinDecl join);

}  // namespace kelvo::lists
