// The equipment launcher: an equipment number, checked against the equipment table or
// chosen in the equipment selector, and its current plan or its history.
#include "kelvo/launchers/Launchers.h"
#include "kelvo/lists/ListWindow.h"
#include "platform/tebo9/Tebo9.h"

namespace kelvo::launchers {

namespace {

const lists::WindowDecl kWndSlcMAQ{
  .buttons = { { .control = "?Button1", .call = "KEVLO:SLCMSIMAQ" },
               { .control = "?Button2", .call = "KEVLO:SLCHMPMAQ" } },
  .lookups = { { .entry = "?GLO:NRO_MAQUINA",
                 .key = "MAQ:MAQLLAVE",
                 .field = "MAQ:NRO_MAQUINA",
                 .selector = &tebo9::SLCMAQ,
                 .button = "?CallLookup" } },
  .frame = { .guarded = { "?CallLookup", "?glo:nro_maquina", "?Button1", "?Button2", "?Close" },
             .tables = { .primary = "MAQ", .openRelated = true } },
};

}  // namespace

void WNDSLCMAQ() { lists::run(kWndSlcMAQ); }

}  // namespace kelvo::launchers
