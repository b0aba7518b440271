// The operating-unit readings ("Kevlo:SlcUOM"): the equipment's entry with its lookup, its
// readings on a one-tab sheet, its preventives below, and the buttons to the selected
// preventive's materials, instructions and crews.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// The one sheet, from y 10 to 219, encloses both lists and their buttons; only the equipment
// label, entry and lookup button sit above it, at y 2. The upper list, its three buttons, the
// second title, the lower list and the last row of buttons follow each other down the sheet, so a
// taller upper list pushes everything beneath it. The numbers in ?BUTTON6, ?BUTTON7 and ?BUTTON8
// run from left to right on screen, though ?BUTTON8 is declared first.
const ui::WindowResource& kelvo027() {
  // A column's .group counts from one into .groups; a column without it stands outside the group.
  // In the lower list the last three columns share the heading "Unidades Operativas", 3 x 32 = 96
  // wide, and all eight add up to 369 of the list's 381, so there is little room for another. In
  // the upper list the four columns take 216 of 369.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo027",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 391, 222},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp030a",
    .controls = {
        {.use = "?CALLLOOKUP", .kind = Kind::Button, .text = "...", .at = {186, 2, 12, 10}},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {4, 10, 385, 209}},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Unidades Operativas", .parent = "?CURRENTTAB"},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {154, 97, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {202, 97, 45, 14}},
        {.use = "?GLO:NRO_MAQUINA", .kind = Kind::Entry, .picture = "s12", .at = {130, 2, 55, 10}},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Equipo : ", .at = {100, 2}},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {8, 26, 369, 68}, .status = "Browsing Records",
         // The unit's code and description have no headings of their own: the group's
         // heading covers them.
         .list = {.groups = {{.heading = "Unidad Operativa", .width = 140}},
                  .columns = {{.source = "UOM:UO", .width = 15, .picture = "s2", .group = 1},
                              {.source = "UOP:DESCRIPCION", .width = 120, .picture = "s30", .group = 1},
                              {.source = "UOM:F_REPORTE", .heading = "Fecha Reporte", .width = 49, .picture = "d5."},
                              {.source = "UOM:UO_Q", .heading = "Cantidad", .width = 32, .picture = "n8"}}}},
        {.use = "?SELECT:2", .kind = Kind::Button, .text = "&Seleccionar", .at = {8, 96, 61, 14},
         .icon = "select.ico"},
        {.use = "?STRING2", .kind = Kind::Label, .text = "Consulta Mantenimiento Preventivo", .at = {4, 119}},
        {.use = "?LIST", .kind = Kind::List, .at = {4, 130, 381, 68}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Unidades Operativas"}},
                  .columns = {{.source = "MSI:NRO_MAQUINA", .heading = "Máquina", .width = 48, .picture = "s12"},
                              {.source = "MSI:PERIOD", .heading = "Périodo", .width = 24, .picture = "s4"},
                              {.source = "MSI:DESCRIPCION", .heading = "Descripción", .width = 146, .picture = "s40"},
                              {.source = "MSI:ESTADO", .heading = "Estado", .width = 24, .picture = "s1"},
                              {.source = "MSI:CUMPL", .heading = "Cumplido", .width = 31, .picture = "s1"},
                              {.source = "MSI:UO_Q_REF", .heading = "Referencia", .width = 32, .picture = "n8", .group = 1},
                              {.source = "MSI:UO_AP", .heading = "Report.", .width = 32, .picture = "n8", .group = 1},
                              {.source = "MSI:UO_Q_ALERTA", .heading = "Alerta", .width = 32, .picture = "n8", .group = 1}}}},
        {.use = "?BUTTON8", .kind = Kind::Button, .text = "Materiales", .at = {121, 202, 44, 12}},
        {.use = "?BUTTON6", .kind = Kind::Button, .text = "Instructivos", .at = {11, 202, 45, 12}},
        {.use = "?BUTTON7", .kind = Kind::Button, .text = "Cuadrillas", .at = {67, 202, 42, 12}},
    },
  };
  return r;
}

// Constructing this object calls kelvo027(), so the description is built during start-up and not
// at the first lookup.
const Registered registered(kelvo027());

}  // namespace

}  // namespace kelvo::resources
