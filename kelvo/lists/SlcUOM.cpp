// The operating-unit readings of an equipment typed or looked up (TEBO9:SLCMAQ), and the
// equipment's preventives with the units recorded on each; the buttons open the selected
// preventive's materials, instructions and crews. The preventives follow the equipment
// typed, so they show whether or not it has readings.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"
#include "kelvo/lists/PreventivePanel.h"

namespace kelvo::lists {

namespace {

const WindowDecl kSlcUOM{
  .lists = { { .view = { .primary = "UOM",
                         .joins = { { .key = "UOP:UOPLLAVE",
                                      .from = { "UOM:UO" },
                                      .fields = { "UOP:DESCRIPCION", "UOP:UO" } } } },
               .list = "?BROWSE:1",
               .select = "?SELECT:2",
               .orders = { { .key = "UOM:UOMLLAVE",
                             .ranges = { { .field = "UOM:NRO_MAQUINA", .equals = "GLO:NRO_MAQUINA" } },
                             .locator = { .kind = classlib::Locator::Step, .field = "UOM:UO" } } },
               .carried = { "UOM:NRO_MAQUINA", "UOP:UO" } },
             { .view = { .primary = "MSI" },
               .list = "?LIST",
               .orders = { { .key = "MSI:MSILLAVE3",
                             .ranges = { { .field = "MSI:NRO_MAQUINA", .equals = "GLO:NRO_MAQUINA" } },
                             .locator = { .kind = classlib::Locator::Step, .field = "MSI:NRO_MAQUINA" } } } } },
  .buttons = preventiveButtons(),
  .lookups = { equipmentLookup() },
  .frame = { .guarded = { "?CallLookup", "?Close", "?Help", "?glo:nro_maquina", "?Select:2", "?Button8", "?Button6",
                          "?Button7" },
             .tables = { .primary = "MAQ", .openRelated = true } },
};

}  // namespace

void SLCUOM() { run(kSlcUOM); }

}  // namespace kelvo::lists
