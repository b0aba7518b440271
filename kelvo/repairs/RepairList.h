#pragma once
// The list the three repair windows share: the exits for repair over NRP, in four sort
// orders (by equipment, by workshop, by exit number, and the table's own), each but the last
// with its incremental locator, and the state mark "¹" of a returned repair in LOC:ESTA.
#include <string>
#include <vector>

#include "kelvo/lists/ListWindow.h"

namespace kelvo::repairs {

// `locators`: the locator entries of the by-workshop and by-exit orders are on the window
// (the pending lists show only the equipment's). `tabOrders`: the order each tab chooses.
// `checks`: which repairs are listed.
classlib::ListDecl repairList(bool locators, std::vector<int> tabOrders, std::vector<classlib::CheckDecl> checks);

// LOC:ESTA, the state mark of the row.
inline const lists::LocalDecl kStateMark{ "LOC:ESTA", lists::Local::Text, 1 };

// The checks of the pending lists: not returned, and expected back no later than GLO:FECHA_H
// (and, with `from`, no earlier than GLO:FECHA_D).
std::vector<classlib::CheckDecl> pendingChecks(bool from);

}  // namespace kelvo::repairs
