/*
 * Builds the shared pieces of the preventive windows as plain data; nothing here opens a window or
 * reads a row. planPanel describes the panel, and a window may alter that description before
 * withPanel turns it into child lists, totals and variables on the window's own declaration. The
 * master view, the equipment lookup and the buttons are separate pieces that withPanel does not
 * add.
 */
#include "kelvo/lists/PreventivePanel.h"

#include "platform/tebo9/Tebo9.h"

namespace kelvo::lists {

using classlib::Total;

// Master, matched fields, total variables and workers button are not set here, so PanelDecl's
// defaults apply: MSI, PERIOD, LOC:H_ES with LOC:H_R, and ?BUTTON4.
PanelDecl planPanel() {
  return {
    .instructions = { .list = "?LIST",
                      .view = { .primary = "INS", .joins = { { .key = "TIN:TINLLAVE", .from = { "INS:NRO_INST" } } } },
                      .key = "INS:INSLLAVE",
                      .carried = { "INS:NRO_MAQUINA", "INS:PERIOD" } },
    .crews = { .list = "?LIST:2",
               .view = { .primary = "CUA", .joins = { { .key = "TCU:TCULLAVE", .from = { "CUA:NMB_CUAD" } } } },
               .key = "CUA:CUALLAVE",
               .carried = { "CUA:NRO_MAQUINA", "CUA:PERIOD", "TCU:NMB_CUAD" } },
    .materials = { .list = "?LIST:3",
                   .view = { .primary = "MAT", .joins = { { .key = "TMA:TMALLAVE", .from = { "MAT:MATERIAL" } } } },
                   .key = "MAT:MATLLAVE",
                   .carried = { "MAT:NRO_MAQUINA", "MAT:PERIOD", "TMA:MATERIAL" } },
  };
}

classlib::ViewDecl planView() {
  return {
    .primary = "MSI",
    .joins = { { .key = "TPE:TPELLAVE", .from = { "MSI:PERIOD" }, .fields = { "TPE:DESCRIP", "TPE:PERIOD" } },
               { .key = "MAQ:MAQLLAVE",
                 .from = { "MSI:NRO_MAQUINA" },
                 .fields = { "MAQ:DESCRIPCION", "MAQ:NRO_MAQUINA" } } },
  };
}

LookupDecl equipmentLookup() {
  return { .entry = "?GLO:NRO_MAQUINA",
           .key = "MAQ:MAQLLAVE",
           .field = "MAQ:NRO_MAQUINA",
           .selector = &tebo9::SLCMAQ,
           .button = "?CALLLOOKUP" };
}

std::vector<ButtonDecl> preventiveButtons() {
  return { { .control = "?BUTTON8", .call = "KEVLO:SLCMAT" },
           { .control = "?BUTTON6", .call = "KEVLO:SLCINS" },
           { .control = "?BUTTON7", .call = "KEVLO:SLCCUA" } };
}

// Works on its own copy of `window` and appends, so the window's lists keep their indexes: with
// one master list at 0, instructions are 1, crews 2 and materials 3, the numbers UseList takes.
WindowDecl withPanel(WindowDecl window, const PanelDecl& panel) {
  // The prefix follows the crews' table: CUA gives CUA:HORAS_EST and CUA:HORAS_REAL, so a panel
  // over another table needs the same two column names there.
  const std::string hours = panel.crews.view.primary + ":HORAS_";
  window.lists.push_back(childOf(panel.master, panel.matched, panel.instructions));
  classlib::ListDecl crews = childOf(panel.master, panel.matched, panel.crews);
  crews.totals = { { Total::Sum, hours + "EST", panel.estimated }, { Total::Sum, hours + "REAL", panel.real } };
  window.lists.push_back(std::move(crews));
  window.lists.push_back(childOf(panel.master, panel.matched, panel.materials));
  // The totals above name these variables, so both are declared along with them.
  window.locals.push_back({ panel.estimated, Local::Decimal, panel.places });
  window.locals.push_back({ panel.real, Local::Decimal, panel.places });
  if (!panel.workers.control.empty()) window.buttons.push_back(panel.workers);
  return window;
}

}  // namespace kelvo::lists
