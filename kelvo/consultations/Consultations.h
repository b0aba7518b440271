#pragma once
// Window procedures of the preventive maintenance consultations.

namespace kelvo::consultations {

// KEVLO:SLCMSIUBICACION: the preventives in the classification ranges of GLO:FILTRADO,
// ordered by GLO:ORDEN (both from the classification filter; empty: every preventive in
// department order), with the selected one's location (KEVLO:WNDVERUBC).
void SLCMSIUBICACION();

}  // namespace kelvo::consultations
