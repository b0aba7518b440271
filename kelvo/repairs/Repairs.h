#pragma once
// Window procedures of the repair tracking: the equipment sent out to workshops.

namespace kelvo::repairs {

// KEVLO:SLCNRP: every repair, ordered by the chosen tab, returned ones marked "¹".
void SLCNRP();
// KEVLO:SLCNRPPEND: the repairs still out expected back between GLO:FECHA_D and GLO:FECHA_H.
void SLCNRPPEND();
// KEVLO:SLCNRPVENC: the repairs still out expected back by GLO:FECHA_H.
void SLCNRPVENC();
// KEVLO:WNDSLCNRPPEND, KEVLO:WNDSLCNRPVENC: the dates of the two, opening them.
void WNDSLCNRPPEND();
void WNDSLCNRPVENC();

}  // namespace kelvo::repairs
