// Crews of a preventive ("Kevlo:SlcCUA"): the preventive at the top, its crews with their
// estimated and real hours and the two hour totals, the selected crew's workers below.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a window with the crews of a preventive in the upper list and the workers of a crew in
// the lower one. The upper list takes hours from CUA and the crew's description and supervisor
// from TCU. The lower list gets its columns from crewWorkerColumns, which Kelvo003, Kelvo010 and
// Kelvo012 also call, so a change to that helper shows in all four windows.
const ui::WindowResource& kelvo008() {
  // The machine code ends at x 98 + 51 = 149, exactly where the period begins, so the two read as
  // one key. The hour totals are declared in reverse but placed by column: estimated hours start
  // at x 8 + 29 + 83 + 50 = 170 and real hours at 203, and "?LOC:HE" stands at 175 and "?LOC:HR"
  // at 211.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo008",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 257, 233},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp303",
    .controls = {
        {.use = "?MSI:NRO_MAQUINA", .kind = Kind::String, .picture = "s12", .at = {98, 1, 51, 10}},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Preventivo : ", .at = {46, 1}},
        {.use = "?MSI:PERIOD", .kind = Kind::String, .picture = "s4", .at = {149, 1, 19, 10}},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {8, 27, 241, 79}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Horas"}},
                  .columns = {{.source = "CUA:NMB_CUAD", .heading = "Cuadrilla", .width = 29, .picture = "S2"},
                              {.source = "TCU:DESCRIP", .heading = "Descripción", .width = 83, .picture = "s20"},
                              {.source = "TCU:SUPERVISOR", .heading = "Supervisor", .width = 50, .picture = "S12"},
                              {.source = "CUA:HORAS_EST", .heading = "Estimadas", .width = 33, .picture = "n6.1", .group = 1},
                              {.source = "CUA:HORAS_REAL", .heading = "Reales", .width = 24, .picture = "n6.1", .group = 1}}}},
        {.use = "?SELECT:2", .kind = Kind::Button, .text = "&Seleccionar", .at = {8, 109, 63, 14},
         .icon = "select.ico"},
        {.use = "?STRING7", .kind = Kind::Label, .text = "Trabajadores Por Cuadrilla", .at = {7, 129}},
        {.use = "?LIST", .kind = Kind::List, .at = {7, 142, 239, 66}, .status = "Browsing Records",
         .list = crewWorkerColumns(80)},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {4, 9, 249, 220}},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Cuadrillas", .parent = "?CURRENTTAB"},
        {.use = "?STRING4", .kind = Kind::Label, .text = "Total Horas  . . .", .at = {117, 109}},
        {.use = "?LOC:HR", .kind = Kind::String, .picture = "n8.0", .at = {211, 109}},
        {.use = "?LOC:HE", .kind = Kind::String, .picture = "n8.0", .at = {175, 109}},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {76, 212, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {126, 212, 45, 14}},
    },
  };
  return r;
}

// crewWorkerColumns is called from here during static initialisation, so it must work before main
// has started.
const Registered registered(kelvo008());

}  // namespace

}  // namespace kelvo::resources
