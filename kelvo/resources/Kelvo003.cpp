// Workers of the crew in GLO:NMB_CUAD ("Kevlo:SlcTCTHMP"): the crew code at the top, in bold,
// its workers on a one-tab sheet.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

const ui::WindowResource& kelvo003() {
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo003",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 262, 188},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp08051",
    .controls = {
        {.use = "?STRING1", .kind = Kind::Label, .text = "Cuadrilla : ", .at = {39, 5}},
        {.use = "?GLO:NMB_CUAD", .kind = Kind::String, .picture = "s2", .at = {79, 5}, .bold = true},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {5, 19, 249, 148}},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Cuadrilla/Empleado", .parent = "?CURRENTTAB"},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {15, 41, 226, 118}, .status = "Browsing Records",
         .list = crewWorkerColumns(80)},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {18, 170, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {68, 170, 45, 14}},
    },
  };
  return r;
}

const Registered registered(kelvo003());

}  // namespace

}  // namespace kelvo::resources
