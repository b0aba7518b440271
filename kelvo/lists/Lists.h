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

}  // namespace kelvo::lists
