// Machinery accidents between GLO:FECHA_D and GLO:FECHA_H, both included, in date order.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

ListViews views("Kevlo:SlcNAC",
                { { .primary = "NAC", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "NAC:NRO_MAQUINA" } } } } });

const frame::WindowSpec kSlcNAC{
  .procedure = "Kevlo:SlcNAC",
  .resource = "Kelvo$Kelvo019",
  .closeControl = "?Close",
  .guarded = { "?Close", "?Help" },
  .tables = { .primary = "NAC" },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kAccidents{
  .list = "?Browse:1",
  .orders = { { .key = "NAC:NACLLAVE2", .locator = { .kind = classlib::Locator::Step, .field = "NAC:FECHA" } } },
  .fields = { "NAC:FECHA", "NAC:NRO_MAQUINA", "MAQ:DESCRIPCION", "NAC:HORA", "NAC:TURNO", "NAC:OPERADOR",
              "NAC:DESCRIPCION", "MAQ:NRO_MAQUINA" },
  .checks = { { classlib::Check::Between, "NAC:FECHA", "GLO:FECHA_D", "GLO:FECHA_H" } },
};

}  // namespace

void SLCNAC() { runList(kSlcNAC, kAccidents); }

}  // namespace kelvo::lists
