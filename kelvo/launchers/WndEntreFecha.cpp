// The date-range launcher: the two shared dates, each with its calendar, and the four
// consultations that read them; the dialog stays for another range or consultation.
#include "kelvo/launchers/Launchers.h"
#include "kelvo/lists/ListWindow.h"

namespace kelvo::launchers {

namespace {

const lists::WindowDecl kWndEntreFecha{
  .buttons = { { .control = "?Button2", .call = "KELVO:SLCMSIPRGFECH" },
               { .control = "?Button3", .call = "KEVLO:SLCHMPFECH" },
               { .control = "?Button4", .call = "KEVLO:SLCNAC" },
               { .control = "?Button5", .call = "KEVLO:SLCNOC" } },
  .dates = { { "?Button6", "?GLO:FECHA_D" }, { "?Button7", "?GLO:FECHA_H" } },
  .frame = { .guarded = { "?Button7", "?Button6", "?glo:fecha_d", "?glo:fecha_h", "?Button2", "?Button3", "?Button4",
                          "?Button5", "?Close" } },
};

}  // namespace

void WNDENTREFECHA() { lists::run(kWndEntreFecha); }

}  // namespace kelvo::launchers
