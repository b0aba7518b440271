// The associated equipment of a principal one: the number typed or looked up (TEBO9:SLCMAQ),
// its associated units with their descriptions, the selected unit's preventives, and the
// selected preventive's materials, instructions and crews.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/PreventivePanel.h"

namespace kelvo::consultations {

namespace {

// The associated unit's description comes with each row by a second look-up of the
// equipment (A_MAQ), blank when the unit is not in the equipment table.
const lists::WindowDecl kSlcMAQA{
  .lists = { { .view = { .primary = "MAQA",
                         .joins = { { .key = "MAQ:MAQLLAVE",
                                      .from = { "MAQA:NRO_MAQ_P" },
                                      .fields = { "MAQ:NRO_MAQUINA" } },
                                    { .key = "A_MAQ:MAQLLAVE",
                                      .from = { "MAQA:NRO_MAQ_H" },
                                      .fields = { "A_MAQ:DESCRIPCION" } } } },
               .list = "?BROWSE:1",
               .select = "?SELECT:2",
               .orders = { { .key = "MAQA:MAQALLAVE",
                             .ranges = { { .field = "MAQA:NRO_MAQ_P", .equals = "GLO:NRO_MAQUINA" } },
                             .locator = { .kind = classlib::Locator::Step, .field = "MAQA:NRO_MAQ_H" } } },
               .carried = { "MAQA:NRO_MAQ_P", "MAQ:NRO_MAQUINA" } },
             { .view = { .primary = "MSI",
                         .joins = { { .key = "TPE:TPELLAVE",
                                      .from = { "MSI:PERIOD" },
                                      .fields = { "TPE:DESCRIP", "TPE:PERIOD" } } } },
               .list = "?LIST",
               .orders = { { .key = "MSI:MSILLAVE",
                             .ranges = { { .field = "MSI:NRO_MAQUINA", .equals = "MAQA:NRO_MAQ_H" } },
                             .locator = { .kind = classlib::Locator::Step, .field = "MSI:PERIOD" } } },
               .carried = { "TPE:PERIOD" } } },
  .buttons = lists::preventiveButtons(),
  .lookups = { lists::equipmentLookup() },
  .frame = { .guarded = { "?CallLookup", "?Close", "?Help", "?glo:nro_maquina", "?Select:2", "?Button8", "?Button6",
                          "?Button7" },
             .tables = { .primary = "MAQA", .use = { "A_MAQ" } } },
};

}  // namespace

void SLCMAQA() { lists::run(kSlcMAQA); }

}  // namespace kelvo::consultations
