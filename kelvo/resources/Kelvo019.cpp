// Machinery accidents between two dates ("Kevlo:SlcNAC"): the dates at the top, the accidents
// in one list.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a window with one ungrouped list, the two shared dates above it and two buttons below,
// and registers it at startup. The date strings only display GLO:FECHA_D and GLO:FECHA_H; the
// entries for them are in kelvo017.
const ui::WindowResource& kelvo019() {
  // Controls are not listed from left to right: the label "Del : " comes fourth but stands first
  // on screen, at x 85, before the date at 115, "al : " at 162 and the second date at 177. Go by
  // .at, not by list order, when moving one. The list ends at y 15 + 147 = 162, which leaves the
  // buttons their row from 170 to 184 in a window 188 high.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo019",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 345, 188},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp095a",
    .controls = {
        {.use = "?GLO:FECHA_D", .kind = Kind::String, .picture = "d5.", .at = {115, 2, 35, 10}},
        {.use = "?STRING3", .kind = Kind::Label, .text = "al : ", .at = {162, 2, 15, 10}, .bold = true},
        {.use = "?GLO:FECHA_H", .kind = Kind::String, .picture = "d5.", .at = {177, 2, 35, 10}},
        {.use = "?STRING4", .kind = Kind::Label, .text = "Del : ", .at = {85, 2}, .bold = true},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {8, 15, 323, 147}, .tip = "Browsing Records",
         .list = {.columns = {{.source = "NAC:FECHA", .heading = "Fecha", .width = 32, .picture = "D5."},
                              {.source = "NAC:NRO_MAQUINA", .heading = "Máquina", .width = 48, .picture = "s12"},
                              {.source = "MAQ:DESCRIPCION", .heading = "Descripcion", .width = 97, .picture = "s40"},
                              {.source = "NAC:HORA", .heading = "Hora", .width = 23, .picture = "t1"},
                              {.source = "NAC:TURNO", .heading = "Turno", .width = 20, .picture = "s5"},
                              {.source = "NAC:OPERADOR", .heading = "Operador", .width = 103, .picture = "s30"},
                              {.source = "NAC:DESCRIPCION", .heading = "Descripción", .width = 25, .picture = "s25"}}}},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {226, 170, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {275, 170, 45, 14}},
    },
  };
  return r;
}

const Registered registered(kelvo019());

}  // namespace

}  // namespace kelvo::resources
