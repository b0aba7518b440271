#pragma once
// The maintenance history consultations "Kevlo:SlcHMP" and "Kevlo:SlcHMPfech" share one
// layout: the history list above the history detail panel (instructions, crews with the
// hour totals and the workers button, materials). The dated one has a date line on top, a
// taller list and the panel lower down.
#include <vector>

#include "platform/ui/Resource.h"

namespace kelvo::resources {

// `top`: the controls of the window's first line; `history`: the history list's columns
// and place; `dy`: how far the panel stands below its place in the undated window.
ui::WindowResource historyWindow(const char* name, const char* title, int height, std::vector<ui::ControlDef> top,
                                 ui::ControlDef history, int dy);

}  // namespace kelvo::resources
