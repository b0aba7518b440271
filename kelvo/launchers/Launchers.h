#pragma once
// Window procedures of the query launchers and the classification filter (the query frame
// window; the launchers, the filter and the location viewer follow).

namespace kelvo::launchers {

// MCONSULTA: the query frame window ("mconsulta", resource "Kelvo$Kelvo002").
void MCONSULTA();

}  // namespace kelvo::launchers
