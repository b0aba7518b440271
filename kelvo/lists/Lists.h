#pragma once
// Window procedures of the reference and detail lists.

namespace kelvo::lists {

// KEVLO:SLCARE: the areas or sections. Called with the select request, its select button
// ends it with response 1 and the chosen area in the ARE record buffer; otherwise it ends
// with response 2.
void SLCARE();
// KEVLO:SLCDPT: the departments, the same over DPT.
void SLCDPT();
// KEVLO:SLCUOM: the operating-unit readings of the equipment in GLO:NRO_MAQUINA and its
// preventives. Called with the select request, its select button ends it with response 1
// and the chosen reading in the UOM record buffer.
void SLCUOM();

}  // namespace kelvo::lists
