// Crews ("Kevlo:SlcTCU"): every crew above, the selected crew's employees below with their
// count; a select button for the crew entries that open it to choose a crew.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a window with a list of crews above and a list of employees below, both within the
// rectangle of one sheet. The crew columns are written out here, while the employee columns come
// from the shared helper crewWorkerColumns. The window takes no code or key from the user; its
// only inputs are the lists and the buttons.
const ui::WindowResource& kelvo010() {
  // Two head counts appear, from different fields: TCU:NRO_H is a column of the crew's own record,
  // and LOC:TOT_EMPL stands under the employee list at y 191, just below its end at 125 + 63 =
  // 188. Nothing here makes them agree. The helper gets 82 here and 80 in Kelvo003, Kelvo008 and
  // Kelvo012.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo010",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 240, 204},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp0805a",
    .controls = {
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {8, 20, 222, 67}, .status = "Browsing Records",
         .list = {.columns = {{.source = "TCU:NMB_CUAD", .heading = "Cuadrilla", .width = 31, .picture = "S2"},
                              {.source = "TCU:DESCRIP", .heading = "Descripción", .width = 82, .picture = "s20"},
                              {.source = "TCU:SUPERVISOR", .heading = "Supervisor", .width = 50, .picture = "S12"},
                              {.source = "TCU:NRO_H", .heading = "Nro. Hombres", .width = 20, .picture = "N5"}}}},
        {.use = "?SELECT:2", .kind = Kind::Button, .text = "&Seleccionar", .at = {8, 90, 45, 14},
         .icon = "select.ico"},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Empleados de La Cuadrilla", .at = {6, 114}},
        {.use = "?LIST", .kind = Kind::List, .at = {6, 125, 230, 63}, .status = "Browsing Records",
         .list = crewWorkerColumns(82)},
        {.use = "?LOC:TOT_EMPL", .kind = Kind::String, .picture = "n10.0", .at = {193, 191}},
        {.use = "?STRING3", .kind = Kind::Label, .text = "Total Empleados   . . .", .at = {114, 191, 69, 10}},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {3, 4, 234, 198}},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Cuadrillas", .parent = "?CURRENTTAB"},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {56, 90, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {106, 90, 45, 14}},
    },
  };
  return r;
}

const Registered registered(kelvo010());

}  // namespace

}  // namespace kelvo::resources
