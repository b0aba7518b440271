#pragma once
// Window procedures of the preventive and history consultations.

namespace kelvo::consultations {

// KEVLO:SLCMSIUOP: every preventive of the plan with the selected one's detail panel
// ("Kevlo:SlcMSIUOP", resource "Kelvo$Kelvo014"). Ends cancelled.
void SLCMSIUOP();

}  // namespace kelvo::consultations
