// The department list ("Kevlo:SlcDPT"): laid out as the area list, wider for its longer
// description column.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Right edges line up in two pairs, so widening the list means moving buttons too: the list and
// the select button end at 174 (8 + 166 and 121 + 53), the sheet and the help button at 178 (4 +
// 174 and 133 + 45), which leaves 4 of the window's 182.
const ui::WindowResource& kelvo026() {
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo026",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 182, 186},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp0802a",
    .controls = {
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {8, 20, 166, 124}, .status = "Browsing Records",
         .list = {.columns = {{.source = "DPT:DPTO", .heading = "Dpto", .width = 17, .picture = "s2"},
                              {.source = "DPT:DESCRIPCION", .heading = "Descripción", .width = 120, .picture = "s30"}}}},
        {.use = "?SELECT:2", .kind = Kind::Button, .text = "&Seleccionar", .at = {121, 148, 53, 14},
         .icon = "select.ico"},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {4, 4, 174, 162}},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Departamento", .parent = "?CURRENTTAB"},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {84, 169, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {133, 169, 45, 14}},
    },
  };
  return r;
}

// The registry keeps the address it is given here, so the resource has to be a static that
// outlives the call to kelvo026().
const Registered registered(kelvo026());

}  // namespace

}  // namespace kelvo::resources
