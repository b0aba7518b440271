#pragma once
// Window procedures of the query launchers and the classification filter (the query frame
// window; the launchers, the filter and the location viewer follow).

namespace kelvo::launchers {

// MCONSULTA: the query frame window ("mconsulta", resource "Kelvo$Kelvo002").
void MCONSULTA();
// KELVO:WNDENTREFECHA: the date range (GLO:FECHA_D, GLO:FECHA_H) and the four consultations
// bounded by it.
void WNDENTREFECHA();
// KEVLO:WNDSLCMAQ: an equipment number (GLO:NRO_MAQUINA) and its current plan or history.
void WNDSLCMAQ();

}  // namespace kelvo::launchers
