// The limit date of the overdue repairs ("Kevlo:WndSlcNRPvenc"), with its calendar button.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// ?GLO:FECHA_H is also the name that Kelvo031 shows in its "Vencidas al" header and the second
// date of Kelvo029, so renaming it here alone would break the link between the windows.
const ui::WindowResource& kelvo032() {
  // The controls each name this font besides the window itself, so a change of face or size is
  // made here once.
  static const ui::Font arial{ "Arial", 8 };
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo032",
    .label = "P1$WINDOW",
    .title = "Vencidas a Una Fecha",
    .at = {0, 0, 141, 59},
    .centred = true,
    .font = arial,
    .controls = {
        {.use = "?STRING1", .kind = Kind::Label, .text = "Indique Fecha Limite : ", .at = {14, 14}, .font = arial},
        {.use = "?GLO:FECHA_H", .kind = Kind::Entry, .picture = "d5.", .at = {67, 14, 36, 7}, .font = arial},
        {.use = "?BUTTON3", .kind = Kind::Button, .text = "C", .at = {105, 14, 9, 8}, .font = arial},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {72, 39, 36, 10}, .icon = "Exits.ico",
         .font = arial},
        {.use = "?BUTTON2", .kind = Kind::Button, .text = "Aceptar", .at = {25, 39, 36, 10}, .icon = "Aceptar.ICO",
         .font = arial},
    },
  };
  return r;
}

const Registered registered(kelvo032());

}  // namespace

}  // namespace kelvo::resources
