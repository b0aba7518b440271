// The area list ("Kevlo:SlcARE"): the areas in a list on a one-tab sheet, a select button
// under the list, and the close and help buttons below the sheet.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

const ui::WindowResource& kelvo025() {
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo025",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 126, 186},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp0803a",
    .controls = {
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {8, 20, 110, 124}, .status = "Browsing Records",
         // The area code is the only member of a group with no heading of its own, 19 wide,
         // resizable with a right border.
         .list = {.groups = {{.width = 19}},
                  .columns = {{.source = "ARE:AREA", .heading = "Area", .width = 25, .picture = "s3", .group = 1},
                              {.source = "ARE:DESCRIPCION", .heading = "Descripción", .width = 60, .picture = "s20"}}}},
        {.use = "?SELECT:2", .kind = Kind::Button, .text = "&Seleccionar", .at = {65, 148, 53, 14},
         .icon = "select.ico"},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {4, 4, 118, 162}},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Area", .parent = "?CURRENTTAB"},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {28, 169, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {77, 169, 45, 14}},
    },
  };
  return r;
}

const Registered registered(kelvo025());

}  // namespace

}  // namespace kelvo::resources
