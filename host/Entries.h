#pragma once
// What the host offers to open, on the desktop's menus and to `kelvo script`: the module's
// exported window procedures and, beside them, the equipment selector TEBO9:SLCMAQ, which a
// planner also opens on its own to look an equipment up.

#include <string>
#include <string_view>
#include <vector>

#include "kelvo/module/Module.h"

namespace kelvo::host {

// The module's exports in their order, then the sibling windows.
const std::vector<module::Export>& entries();
// By entry name, without regard to case; nullptr when there is none.
const module::Export* findEntry(std::string_view entry);
// Calls it on the calling thread; false (nothing called) when there is no such entry.
bool callEntry(std::string_view entry);
// A menu's status tip: the window's title and what it shows.
std::string entryDescription(const module::Export& entry);

}  // namespace kelvo::host
