// The repairs still out and expected back between two dates ("Kevlo:SlcNRPpend").
#include "kelvo/resources/RepairLists.h"
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// The four header controls share y 2, above the sheet that pendingRepairs starts at y 12, so the
// header has room for one line only.
const ui::WindowResource& kelvo028() {
  // With 332 and 377 the close button, 45 wide, ends exactly where the help button begins, and
  // help ends at 422 of the window's 427.
  static const ui::WindowResource r =
      pendingRepairs("Kelvo$Kelvo028", "Reparaciones Externas pendientes de Llegar",
                     {
                         { .use = "?STRING1", .kind = Kind::Label, .text = "Del : ", .at = { 67, 2 } },
                         { .use = "?GLO:FECHA_D", .kind = Kind::String, .picture = "d5.", .at = { 91, 2 } },
                         { .use = "?STRING2", .kind = Kind::Label, .text = "al : ", .at = { 129, 2 } },
                         { .use = "?GLO:FECHA_H", .kind = Kind::String, .picture = "d5.", .at = { 144, 2 } },
                     },
                     332, 377);
  return r;
}

const Registered registered(kelvo028());

}  // namespace

}  // namespace kelvo::resources
