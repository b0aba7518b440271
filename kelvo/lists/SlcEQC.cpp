// Fuel by equipment: every equipment-fuel row and, under the selected one, the consumption of
// that equipment (of any fuel) with its gallons and cost totals.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"
#include "platform/runtime/Decimal.h"

namespace kelvo::lists {

namespace {

ListViews views("Kevlo:SlcEQC",
                {
                    { .primary = "EQC",
                      .joins = { { .key = "TCO:TCOLLAVE", .from = { "EQC:COMB" } },
                                 { .key = "MAQ:MAQLLAVE", .from = { "EQC:NRO_MAQUINA" } } } },
                    { .primary = "NOC", .joins = { { .key = "TCO:TCOLLAVE", .from = { "NOC:COMB" } } } },
                });

const frame::WindowSpec kSlcEQC{
  .procedure = "Kevlo:SlcEQC",
  .resource = "Kelvo$Kelvo001",
  .closeControl = "?Close",
  .guarded = { "?Close", "?Help" },
  .tables = { .primary = "EQC", .openRelated = true, .use = { "MAQ" } },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kFuels{
  .list = "?Browse:1",
  .orders = { { .key = "EQC:EQCLLAVE", .locator = { .kind = classlib::Locator::Step, .field = "EQC:NRO_MAQUINA" } } },
  .fields = { "EQC:NRO_MAQUINA", "MAQ:DESCRIPCION", "EQC:COMB", "TCO:DESCRIP", "TCO:COMB", "MAQ:NRO_MAQUINA" },
};

// Every consumption of the selected row's equipment, whichever of its fuels the row names.
const classlib::ListDecl kConsumption{
  .list = "?List",
  .orders = { { .key = "NOC:NOCLLAVE",
                .ranges = { { .field = "NOC:NRO_MAQUINA", .equals = "EQC:NRO_MAQUINA" } },
                .locator = { .kind = classlib::Locator::Step, .field = "NOC:COMB" } } },
  .fields = { "NOC:COMB", "TCO:DESCRIP", "NOC:FECHA", "NOC:Q_GALONES", "NOC:VALOR", "NOC:NRO_MAQUINA", "TCO:COMB" },
  .totals = { { classlib::Total::Sum, "NOC:Q_GALONES", "LOC:Q_GALONES" },
              { classlib::Total::Sum, "NOC:VALOR", "LOC:VALOR" } },
};

}  // namespace

void SLCEQC() {
  rt::Decimal<6, 0> gallons;
  rt::Decimal<6, 2> cost;
  runLists(kSlcEQC, { &kFuels, &kConsumption }, { { "LOC:Q_GALONES", &gallons }, { "LOC:VALOR", &cost } });
}

}  // namespace kelvo::lists
