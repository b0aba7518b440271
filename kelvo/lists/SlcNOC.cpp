// Fuel consumption between GLO:FECHA_D and GLO:FECHA_H, both included, in date order, with
// the gallons and cost totals of the rows listed.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"
#include "platform/runtime/Decimal.h"

namespace kelvo::lists {

namespace {

ListViews views("Kevlo:SlcNOC",
                { { .primary = "NOC", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "NOC:NRO_MAQUINA" } } } } });

const frame::WindowSpec kSlcNOC{
  .procedure = "Kevlo:SlcNOC",
  .resource = "Kelvo$Kelvo020",
  .closeControl = "?Close",
  .guarded = { "?Close", "?Help" },
  .tables = { .primary = "MAQ", .openRelated = true },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kConsumption{
  .list = "?Browse:1",
  .orders = { { .key = "NOC:NOCLLAVE2", .locator = { .kind = classlib::Locator::Step, .field = "NOC:FECHA" } } },
  .fields = { "NOC:NRO_MAQUINA", "MAQ:DESCRIPCION", "NOC:COMB", "NOC:FECHA", "NOC:Q_GALONES", "NOC:VALOR",
              "MAQ:NRO_MAQUINA" },
  .checks = { { classlib::Check::Between, "NOC:FECHA", "GLO:FECHA_D", "GLO:FECHA_H" } },
  .totals = { { classlib::Total::Sum, "NOC:Q_GALONES", "LOC:Q_GALONES" },
              { classlib::Total::Sum, "NOC:VALOR", "LOC:VALOR" } },
};

}  // namespace

void SLCNOC() {
  rt::Decimal<6, 0> gallons;
  rt::Decimal<6, 2> cost;
  runLists(kSlcNOC, { &kConsumption }, { { "LOC:Q_GALONES", &gallons }, { "LOC:VALOR", &cost } });
}

}  // namespace kelvo::lists
