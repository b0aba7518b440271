// The dates of the repairs still out ("Kevlo:WndSlcNRPpend"): a range of expected return
// dates, each with its calendar button.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// The button numbers do not follow the dates. ?BUTTON3 at x 67 stands right after the "Desde"
// entry, which ends at 30 + 36 = 66, and ?BUTTON4 at x 118 right after the "Hasta" entry, which
// ends at 81 + 36 = 117. Both buttons show the same "C", so only the position tells them apart.
const ui::WindowResource& kelvo029() {
  // Has to come before the resource, whose initialiser reads it for the window and again for each
  // control.
  static const ui::Font arial{ "Arial", 8 };
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo029",
    .label = "P1$WINDOW",
    .title = "Pendientes de Llegar Entre Fechas",
    .at = {0, 0, 135, 65},
    .centred = true,
    .font = arial,
    .controls = {
        {.use = "?STRING2", .kind = Kind::Label, .text = "Desde", .at = {39, 13}, .font = arial},
        {.use = "?STRING3", .kind = Kind::Label, .text = "Hasta", .at = {81, 13}, .font = arial},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Fecha : ", .at = {10, 24}, .font = arial},
        {.use = "?GLO:FECHA_D", .kind = Kind::Entry, .picture = "d5.", .at = {30, 24, 36, 8}, .font = arial},
        {.use = "?GLO:FECHA_H", .kind = Kind::Entry, .picture = "d5.", .at = {81, 24, 36, 8}, .font = arial},
        {.use = "?BUTTON4", .kind = Kind::Button, .text = "C", .at = {118, 24, 9, 8}, .font = arial},
        {.use = "?BUTTON3", .kind = Kind::Button, .text = "C", .at = {67, 24, 9, 8}, .font = arial},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {78, 44, 32, 10}, .icon = "Exits.ico",
         .font = arial},
        {.use = "?BUTTON2", .kind = Kind::Button, .text = "Aceptar", .at = {33, 44, 37, 10}, .icon = "Aceptar.ICO",
         .font = arial},
    },
  };
  return r;
}

const Registered registered(kelvo029());

}  // namespace

}  // namespace kelvo::resources
