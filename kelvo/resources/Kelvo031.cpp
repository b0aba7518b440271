// The repairs still out and overdue at a date ("Kevlo:SlcNRPvenc").
#include "kelvo/resources/RepairLists.h"
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

const ui::WindowResource& kelvo031() {
  static const ui::WindowResource r = pendingRepairs(
      "Kelvo$Kelvo031", "Reparaciones Externas Pendientes de Llegar",
      {
          { .use = "?STRING1", .kind = Kind::Label, .text = "Vencidas al : ", .at = { 83, 2 }, .bold = true },
          { .use = "?GLO:FECHA_H", .kind = Kind::String, .picture = "d5.", .at = { 147, 2 } },
      },
      260, 309);
  return r;
}

const Registered registered(kelvo031());

}  // namespace

}  // namespace kelvo::resources
