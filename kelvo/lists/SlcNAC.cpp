// Machinery accidents dated between GLO:FECHA_D and GLO:FECHA_H, both included, in date order.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

const WindowDecl kSlcNAC{
  .lists = { {
      .view = { .primary = "NAC", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "NAC:NRO_MAQUINA" } } } },
      .list = "?Browse:1",
      .orders = { { .key = "NAC:NACLLAVE2", .locator = { .kind = classlib::Locator::Step, .field = "NAC:FECHA" } } },
      .carried = { "MAQ:NRO_MAQUINA" },
      .checks = { { classlib::Check::Between, "NAC:FECHA", "GLO:FECHA_D", "GLO:FECHA_H" } },
  } }
};

}  // namespace

void SLCNAC() { run(kSlcNAC); }

}  // namespace kelvo::lists
