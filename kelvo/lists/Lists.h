#pragma once
// Window procedures of the reference and detail lists.

namespace kelvo::lists {

// KEVLO:SLCARE: the areas or sections. Called with the select request, its select button
// ends it with response 1 and the chosen area in the ARE record buffer; otherwise it ends
// with response 2.
void SLCARE();
// KEVLO:SLCDPT: the departments, the same over DPT.
void SLCDPT();

// KEVLO:SLCEQC: fuels by equipment and the selected equipment's consumption with its totals.
void SLCEQC();
// KEVLO:SLCNOC / KEVLO:SLCNAC: fuel consumption / machinery accidents dated between GLO:FECHA_D
// and GLO:FECHA_H.
void SLCNOC();
void SLCNAC();
// KEVLO:SLCTCU: the crews and the selected crew's workers; called to select, it ends with
// response 1 and the chosen crew in the TCU buffer.
void SLCTCU();
// KEVLO:SLCCUA: the crews of the preventive in the MSI buffer, their hours and workers;
// called to select, the chosen row stays in the CUA and TCU buffers.
void SLCCUA();
// KEVLO:SLCTCT / KEVLO:SLCTCTHMP: the workers of the crew in CUA:NMB_CUAD / GLO:NMB_CUAD.
void SLCTCT();
void SLCTCTHMP();
// KEVLO:SLCINS / KEVLO:SLCMAT: the instructions / materials of the preventive in the MSI
// buffer; called to select, the chosen row stays in the INS and TIN / MAT and TMA buffers.
void SLCINS();
void SLCMAT();

}  // namespace kelvo::lists
