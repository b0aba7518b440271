// Workers of the crew in the CUA buffer ("Kevlo:SlcTCT"): the crew code at the top, its
// workers on a one-tab sheet.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

const ui::WindowResource& kelvo012() {
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo012",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 257, 156},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp3031",
    .controls = {
        {.use = "?STRING1", .kind = Kind::Label, .text = "Cuadrilla : ", .at = {45, 2}},
        {.use = "?CUA:NMB_CUAD", .kind = Kind::String, .picture = "S2", .at = {81, 2, 11, 10}},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {8, 31, 241, 76}, .status = "Browsing Records",
         .list = crewWorkerColumns(80)},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {4, 15, 249, 108}},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Cuadrilla/Empleado", .parent = "?CURRENTTAB"},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {55, 131, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {104, 131, 45, 14}},
    },
  };
  return r;
}

const Registered registered(kelvo012());

}  // namespace

}  // namespace kelvo::resources
