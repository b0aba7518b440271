// Fuel consumption between two dates ("Kevlo:SlcNOC"): the dates at the top, the consumption
// of every equipment on a one-tab sheet, the gallons and cost totals under it.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a window whose list, totals and buttons are laid over a sheet with a single tab, and
// registers it at startup. The rows come from NOC and MAQ fields, while the two totals are bound
// to separate LOC fields, so the sums have to be computed outside this description. The date range
// shown above the sheet uses the names that kelvo017 binds to its entries.
const ui::WindowResource& kelvo020() {
  // A tab finds its sheet by name: ?TAB1 gives ?CURRENTTAB as its parent, so renaming the sheet
  // means changing both strings. The list, totals and buttons name no parent and are placed by
  // coordinates alone. The sheet covers x 4 to 385 and y 12 to 205; the list, x 8 to 377 and y 41
  // to 181, fits inside with the totals row at 185 below it.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo020",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 390, 212},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp090a",
    .controls = {
        {.use = "?STRING4", .kind = Kind::Label, .text = "Del : ", .at = {119, 6}, .bold = true},
        {.use = "?GLO:FECHA_D", .kind = Kind::String, .picture = "d5.", .at = {137, 6, 35, 10}},
        {.use = "?STRING6", .kind = Kind::Label, .text = "al :", .at = {185, 6, 15, 10}, .bold = true},
        {.use = "?GLO:FECHA_H", .kind = Kind::String, .picture = "d5.", .at = {202, 6, 35, 10}},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {8, 41, 369, 140}, .tip = "Browsing Records",
         .list = {.columns = {{.source = "NOC:NRO_MAQUINA", .heading = "Equipo", .width = 48, .picture = "s12"},
                              {.source = "MAQ:DESCRIPCION", .heading = "Descripción", .width = 160, .picture = "s40"},
                              {.source = "NOC:COMB", .heading = "Combustible", .width = 40, .picture = "s2"},
                              {.source = "NOC:FECHA", .heading = "Fecha", .width = 33, .picture = "D5."},
                              {.source = "NOC:Q_GALONES", .heading = "Galones", .width = 32, .picture = "n8.2"},
                              {.source = "NOC:VALOR", .heading = "Valor Costo", .width = 40, .picture = "n10"}}}},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {4, 12, 381, 193}},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Consumos Combustible", .parent = "?CURRENTTAB"},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Total   .  .  .  .", .at = {245, 185, 42, 10}},
        {.use = "?LOC:VALOR", .kind = Kind::String, .picture = "n10.2", .at = {328, 185}},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {37, 186, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {85, 186, 45, 14}},
        {.use = "?LOC:Q_GALONES", .kind = Kind::String, .picture = "n8.0", .at = {295, 185}},
    },
  };
  return r;
}

const Registered registered(kelvo020());

}  // namespace

}  // namespace kelvo::resources
