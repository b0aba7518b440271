// The date-range launcher ("Kelvo:WndEntreFecha"): the two dates with their calendar
// buttons and the four consultations that read them.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a window with two date entries and four buttons that lead on from them, and registers
// it at startup. The entries are bound to GLO:FECHA_D and GLO:FECHA_H, which kelvo016, kelvo018,
// kelvo019 and kelvo020 name again to display the range. No check that the first date precedes the
// second is expressed here.
const ui::WindowResource& kelvo017() {
  static const ui::Font arial{ "Arial", 8 };
  // The calendar buttons are listed in the reverse order of the dates, so pair them by position:
  // FECHA_D ends at x 29 + 36 = 65 and ?BUTTON6 starts at 66, while FECHA_H ends at 83 + 36 = 119
  // and ?BUTTON7 starts at 120.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo017",
    .label = "P1$WINDOW",
    .title = "Consultas por Rango de Fechas",
    .at = {0, 0, 154, 106},
    .centred = true,
    .font = arial,
    .controls = {
        {.use = "?BUTTON7", .kind = Kind::Button, .text = "C", .at = {120, 20, 10, 8}, .font = arial},
        {.use = "?BUTTON6", .kind = Kind::Button, .text = "C", .at = {66, 20, 10, 8}, .font = arial},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Fecha : ", .at = {6, 19}, .font = arial},
        {.use = "?GLO:FECHA_D", .kind = Kind::Entry, .picture = "d5.", .at = {29, 20, 36, 8}, .font = arial},
        {.use = "?GLO:FECHA_H", .kind = Kind::Entry, .picture = "d5.", .at = {83, 20, 36, 8}, .font = arial},
        {.use = "?STRING2", .kind = Kind::Label, .text = "Desde", .at = {43, 7}, .font = arial},
        {.use = "?STRING3", .kind = Kind::Label, .text = "Hasta", .at = {84, 7, 19, 10}, .font = arial},
        {.use = "?BUTTON2", .kind = Kind::Button, .text = "Preventivos Programados Entre ..", .at = {28, 34, 90, 12},
         .font = arial},
        {.use = "?BUTTON3", .kind = Kind::Button, .text = "Preventivos Realizados    Entre ..",
         .at = {28, 46, 90, 12}, .font = arial},
        {.use = "?BUTTON4", .kind = Kind::Button, .text = "Accidentes de Equipos      Entre ..",
         .at = {28, 58, 90, 12}, .font = arial},
        {.use = "?BUTTON5", .kind = Kind::Button, .text = "Consumo Combustibles    Entre ..", .at = {28, 70, 90, 12},
         .font = arial},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {89, 85, 29, 11}, .icon = "Exits.ico",
         .font = arial},
    },
  };
  return r;
}

const Registered registered(kelvo017());

}  // namespace

}  // namespace kelvo::resources
