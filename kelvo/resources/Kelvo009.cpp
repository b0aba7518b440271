// Materials of the preventive in the MSI buffer ("Kevlo:SlcMAT"): the preventive at the top,
// its materials with estimated and real quantities on a one-tab sheet, a select button.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a window with one list of materials on a sheet with a single tab. Quantities come from
// MAT and the material's description from TMA. As in Kelvo006, the preventive is only displayed,
// through the MSI fields at the top, so it has to be settled before the window is opened.
const ui::WindowResource& kelvo009() {
  // The group has no width of its own here; "Cantidad" covers the two columns that name it with
  // .group = 1, which take 31 + 24 = 55. The four columns use 40 + 147 + 31 + 24 = 242 of the
  // list's 265, which leaves 23 for widening one of them before they outgrow the list.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo009",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 287, 188},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp304",
    .controls = {
        {.use = "?STRING1", .kind = Kind::Label, .text = "Preventivo : ", .at = {53, 3}},
        {.use = "?MSI:NRO_MAQUINA", .kind = Kind::String, .picture = "s12", .at = {104, 3, 51, 10}},
        {.use = "?MSI:PERIOD", .kind = Kind::String, .picture = "s4", .at = {155, 3, 19, 10}},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {11, 33, 265, 111}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Cantidad"}},
                  .columns = {{.source = "MAT:MATERIAL", .heading = "Material", .width = 40, .picture = "S10"},
                              {.source = "TMA:DESCRIPCION", .heading = "Descripción", .width = 147, .picture = "s40"},
                              {.source = "MAT:Q_EST", .heading = "Estimada", .width = 31, .picture = "n6.1", .group = 1},
                              {.source = "MAT:Q_REAL", .heading = "Real", .width = 24, .picture = "n6.1", .group = 1}}}},
        {.use = "?SELECT:2", .kind = Kind::Button, .text = "&Seleccionar", .at = {8, 148, 65, 14},
         .icon = "select.ico"},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {4, 11, 279, 155}},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Materiales", .parent = "?CURRENTTAB"},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {115, 148, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {163, 148, 45, 14}},
    },
  };
  return r;
}

const Registered registered(kelvo009());

}  // namespace

}  // namespace kelvo::resources
