// The limit date of the overdue repairs, with its calendar, and "Aceptar" opening the list of
// the repairs still out by then; the window stays for another date.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/repairs/Repairs.h"

namespace kelvo::repairs {

namespace {

const lists::WindowDecl kWndSlcNRPvenc{
  .buttons = { { .control = "?Button2", .call = "KEVLO:SLCNRPVENC" } },
  .dates = { { "?Button3", "?GLO:FECHA_H" } },
  .frame = { .guarded = { "?glo:fecha_h", "?Button3", "?Close", "?Button2" } },
};

}  // namespace

void WNDSLCNRPVENC() { lists::run(kWndSlcNRPvenc); }

}  // namespace kelvo::repairs
