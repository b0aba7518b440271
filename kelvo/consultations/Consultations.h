#pragma once
// Window procedures of the preventive and history consultations.

namespace kelvo::lists {
struct WindowDecl;
}  // namespace kelvo::lists

namespace kelvo::consultations {

// KEVLO:SLCMSIUOP: every preventive of the plan with the selected one's detail panel
// ("Kevlo:SlcMSIUOP", resource "Kelvo$Kelvo014"). Ends cancelled.
void SLCMSIUOP();
// KELVO:SLCMSIPRGFECH: the preventives of type "P" due from GLO:FECHA_D to GLO:FECHA_H with
// the detail panel ("Kelvo:SlcMSIprgfech", resource "Kelvo$Kelvo016"). Ends cancelled.
void SLCMSIPRGFECH();
// KEVLO:SLCMSIMAQ: the preventives of the equipment in GLO:NRO_MAQUINA, the detail panel
// and the selected crew's workers ("Kevlo:SlcMSIMAQ", resource "Kelvo$Kelvo013").
void SLCMSIMAQ();
// KEVLO:SLCMSICUA: the preventive assignments of the crew in GLO:NMB_CUAD with the selected
// one's instructions and materials ("Kevlo:SlcMSICUA", resource "Kelvo$Kelvo011").
void SLCMSICUA();
// KEVLO:SLCMAQA: the associated equipment of GLO:NRO_MAQUINA and the selected unit's
// preventives ("Kevlo:SlcMAQA", resource "Kelvo$Kelvo007").
void SLCMAQA();
// KEVLO:SLCMSIUBICACION: the preventives in the classification ranges of GLO:FILTRADO,
// ordered by GLO:ORDEN (both from the classification filter; empty: every preventive in
// department order), with the selected one's detail panel and its location (KEVLO:WNDVERUBC).
void SLCMSIUBICACION();
// KEVLO:SLCHMP: the maintenance history with the selected row's detail panel.
void SLCHMP();
// KEVLO:SLCHMPFECH: the maintenance carried out from GLO:FECHA_D to GLO:FECHA_H.
void SLCHMPFECH();
// Its declaration (the benchmark opens its main list alone).
const lists::WindowDecl& slcHMPfechWindow();
// KEVLO:SLCHMPMAQ: the history of the equipment in GLO:NRO_MAQUINA.
void SLCHMPMAQ();

}  // namespace kelvo::consultations
