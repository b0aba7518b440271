// Fuel consumption dated between GLO:FECHA_D and GLO:FECHA_H, both included, in date order,
// with the gallons and cost totals of the rows listed.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

const WindowDecl kSlcNOC{
  .lists = { {
      .view = { .primary = "NOC", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "NOC:NRO_MAQUINA" } } } },
      .list = "?Browse:1",
      .orders = { { .key = "NOC:NOCLLAVE2", .locator = { .kind = classlib::Locator::Step, .field = "NOC:FECHA" } } },
      .carried = { "MAQ:NRO_MAQUINA" },
      .checks = { { classlib::Check::Between, "NOC:FECHA", "GLO:FECHA_D", "GLO:FECHA_H" } },
      .totals = { { classlib::Total::Sum, "NOC:Q_GALONES", "LOC:Q_GALONES" },
                  { classlib::Total::Sum, "NOC:VALOR", "LOC:VALOR" } },
  } },
  .locals = { { "LOC:Q_GALONES", Local::Decimal, 0 }, { "LOC:VALOR", Local::Decimal, 2 } },
  .frame = { .tables = { .primary = "MAQ", .openRelated = true } },
};

}  // namespace

void SLCNOC() { run(kSlcNOC); }

}  // namespace kelvo::lists
