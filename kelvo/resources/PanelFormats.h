#pragma once
// The column formats of the preventive detail panel's three lists as the plan consultations
// lay them out (the general consultation and the programmed preventives show them alike).

#include "platform/ui/Resource.h"

namespace kelvo::resources {

// Instructions: sequence, instruction number, text, date fulfilled (6 queue fields).
ui::ListFormat panelInstructions();
// Crews: code, description, estimated and real hours under "Horas", supervisor (8).
ui::ListFormat panelCrews();
// Materials: code, description, estimated and real quantity under "Cantidad" (7).
ui::ListFormat panelMaterials();

}  // namespace kelvo::resources
