// The repairs list ("Kevlo:SlcNRP"): every exit for repair on a three-tab sheet, each tab
// with the locator entry of its sort order above the list.
#include "kelvo/resources/RepairLists.h"
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// The list and the sheet name no parent, so they serve all three tabs, while each prompt and entry
// belongs to its tab through .parent. That is why the three prompts can share the position 43, 22;
// each entry's x then follows the length of its prompt. The tabs are declared as ?TAB2, ?TAB1,
// ?TAB3, so code that goes by position must not go by the number in the name.
const ui::WindowResource& kelvo030() {
  // The locator line ends at 22 + 10 = 32 and the list starts at 34. Passing false to
  // repairColumns keeps the exit number as the first column, matching the first tab.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo030",
    .label = "P1$QUICKWINDOW",
    .title = "Reparaciones Externas",
    .at = {0, 0, 427, 188},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "rep800",
    .controls = {
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {8, 34, 404, 123}, .tip = "Browsing Records",
         .list = repairColumns(false)},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {4, 4, 419, 160}},
        {.use = "?TAB2", .kind = Kind::Tab, .text = "Por No. de Salida", .parent = "?CURRENTTAB"},
        {.use = "?PROMPT:N_SALIDA", .kind = Kind::Prompt, .text = "Número de Salida : ", .at = {43, 22},
         .parent = "?TAB2"},
        {.use = "?NRP:N_SALIDA", .kind = Kind::Entry, .picture = "n6", .at = {110, 22, 30, 10},
         .tip = "Número de Salida", .parent = "?TAB2"},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Por Equipo", .parent = "?CURRENTTAB"},
        {.use = "?PROMPT:NRO_MAQUINA", .kind = Kind::Prompt, .text = "Equipo : ", .at = {43, 22},
         .parent = "?TAB1"},
        {.use = "?NRP:NRO_MAQUINA", .kind = Kind::Entry, .picture = "s12", .at = {74, 22, 55, 10},
         .tip = "Código de Máquina", .parent = "?TAB1"},
        {.use = "?TAB3", .kind = Kind::Tab, .text = "Por Taller de Servicio", .parent = "?CURRENTTAB"},
        {.use = "?PROMPT:PROVEEDOR", .kind = Kind::Prompt, .text = "Taller : ", .at = {43, 22},
         .parent = "?TAB3"},
        {.use = "?NRP:PROVEEDOR", .kind = Kind::Entry, .picture = "s10", .at = {72, 22, 47, 10},
         .tip = "Codigo del Taller", .parent = "?TAB3"},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {332, 170, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {377, 170, 45, 14}},
    },
  };
  return r;
}

const Registered registered(kelvo030());

}  // namespace

}  // namespace kelvo::resources
