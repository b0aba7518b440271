// Fuel by equipment: every equipment-fuel row and, under the selected one, the consumption of
// that equipment (of any fuel) with its gallons and cost totals.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

const WindowDecl kSlcEQC{
  .lists = { { .view = { .primary = "EQC",
                         .joins = { { .key = "TCO:TCOLLAVE", .from = { "EQC:COMB" } },
                                    { .key = "MAQ:MAQLLAVE", .from = { "EQC:NRO_MAQUINA" } } } },
               .list = "?Browse:1",
               .orders = { { .key = "EQC:EQCLLAVE",
                             .locator = { .kind = classlib::Locator::Step, .field = "EQC:NRO_MAQUINA" } } },
               .carried = { "TCO:COMB", "MAQ:NRO_MAQUINA" } },
             // Every consumption of the selected row's equipment, whichever of its fuels the row names.
             { .view = { .primary = "NOC", .joins = { { .key = "TCO:TCOLLAVE", .from = { "NOC:COMB" } } } },
               .list = "?List",
               .orders = { { .key = "NOC:NOCLLAVE",
                             .ranges = { { .field = "NOC:NRO_MAQUINA", .equals = "EQC:NRO_MAQUINA" } },
                             .locator = { .kind = classlib::Locator::Step, .field = "NOC:COMB" } } },
               .carried = { "NOC:NRO_MAQUINA", "TCO:COMB" },
               .totals = { { classlib::Total::Sum, "NOC:Q_GALONES", "LOC:Q_GALONES" },
                           { classlib::Total::Sum, "NOC:VALOR", "LOC:VALOR" } } } },
  .locals = { { "LOC:Q_GALONES", Local::Decimal, 0 }, { "LOC:VALOR", Local::Decimal, 2 } },
  .frame = { .tables = { .primary = "EQC", .openRelated = true, .use = { "MAQ" } } },
};

}  // namespace

void SLCEQC() { run(kSlcEQC); }

}  // namespace kelvo::lists
