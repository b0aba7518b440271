#pragma once
// Window procedures of the reference and detail lists.

namespace kelvo::lists {

// KEVLO:SLCARE: the areas or sections ("Kevlo:SlcARE", resource "Kelvo$Kelvo025"). Called
// with the select request, its select button ends it with response 1 and the chosen area
// in the ARE record buffer; otherwise it ends with response 2.
void SLCARE();
// KEVLO:SLCDPT: the departments ("Kevlo:SlcDPT", resource "Kelvo$Kelvo026"), the same over
// DPT.
void SLCDPT();

// KEVLO:SLCEQC: fuels by equipment and the selected equipment's consumption with its totals
// ("Kevlo:SlcEQC", "Kelvo$Kelvo001").
void SLCEQC();
// KEVLO:SLCNOC / KEVLO:SLCNAC: fuel consumption / machinery accidents dated between GLO:FECHA_D
// and GLO:FECHA_H ("Kelvo$Kelvo020" / "Kelvo$Kelvo019").
void SLCNOC();
void SLCNAC();
// KEVLO:SLCTCU: the crews and the selected crew's workers ("Kelvo$Kelvo010"); called to
// select, it ends with response 1 and the chosen crew in the TCU buffer.
void SLCTCU();
// KEVLO:SLCCUA: the crews of the preventive in the MSI buffer, their hours and workers
// ("Kelvo$Kelvo008"); called to select, the chosen row stays in the CUA and TCU buffers.
void SLCCUA();
// KEVLO:SLCTCT / KEVLO:SLCTCTHMP: the workers of the crew in CUA:NMB_CUAD / GLO:NMB_CUAD
// ("Kelvo$Kelvo012" / "Kelvo$Kelvo003").
void SLCTCT();
void SLCTCTHMP();
// KEVLO:SLCINS / KEVLO:SLCMAT: the instructions / materials of the preventive in the MSI
// buffer ("Kelvo$Kelvo006" / "Kelvo$Kelvo009"); called to select, the chosen row stays in the
// INS and TIN / MAT and TMA buffers.
void SLCINS();
void SLCMAT();

}  // namespace kelvo::lists
