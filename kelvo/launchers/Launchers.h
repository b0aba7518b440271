#pragma once
// Window procedures of the query launchers and the classification filter.

namespace kelvo::launchers {

// MCONSULTA: the query frame window ("mconsulta", resource "Kelvo$Kelvo002").
void MCONSULTA();
// KELVO:WNDENTREFECHA: the date range (GLO:FECHA_D, GLO:FECHA_H) and the four consultations
// bounded by it.
void WNDENTREFECHA();
// KEVLO:WNDSLCMAQ: an equipment number (GLO:NRO_MAQUINA) and its current plan or history.
void WNDSLCMAQ();

// KELVO:WINCLAMSI: the classification list. Loads GLO:QCL with the user's company's
// classifications, lets each be given a priority and a range (KELVO:FRMCLAMSI) and opens the
// consultation by location on the condition and order they make.
void WINCLAMSI();
// KELVO:FRMCLAMSI: the classification form: edits the entry of GLO:QCL in the queue's buffer
// and writes it back on "Aceptar".
void FRMCLAMSI();
// KEVLO:WNDVERUBC: the location viewer of the preventive in the MSI record buffer.
void WNDVERUBC();

}  // namespace kelvo::launchers
