#pragma once
// What the three repair lists' windows share: the list's columns (the pending lists show the
// equipment before the exit number) and the pending lists' window around their own header.
#include <vector>

#include "platform/ui/Resource.h"

namespace kelvo::resources {

ui::ListFormat repairColumns(bool equipmentFirst);
// A pending-repairs window: the header line `header` at the top, the "Por Equipo" sheet
// with its locator entry, the list, and the close and help buttons at `closeX` and `helpX`.
ui::WindowResource pendingRepairs(const char* name, const char* title, std::vector<ui::ControlDef> header, int closeX,
                                  int helpX);

}  // namespace kelvo::resources
