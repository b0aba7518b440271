// The range of expected return dates of the repairs still out, each date with its calendar,
// and "Aceptar" opening the list of those repairs; the window stays for another range.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/repairs/Repairs.h"

namespace kelvo::repairs {

namespace {

const lists::WindowDecl kWndSlcNRPpend{
  .buttons = { { .control = "?Button2", .call = "KEVLO:SLCNRPPEND" } },
  .dates = { { "?Button3", "?GLO:FECHA_D" }, { "?Button4", "?GLO:FECHA_H" } },
  .frame = { .guarded = { "?glo:fecha_d", "?glo:fecha_h", "?Button4", "?Button3", "?Close", "?Button2" } },
};

}  // namespace

void WNDSLCNRPPEND() { lists::run(kWndSlcNRPpend); }

}  // namespace kelvo::repairs
