// Instructions of the preventive in the MSI buffer ("Kevlo:SlcINS"): the preventive at the
// top, its instructions on a one-tab sheet, a select button under the list.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a window with a single list inside a sheet of one tab. A line of the list mixes two
// records: the sequence and the date come from INS, the instruction's number and text from TIN.
// The MSI machine code and period at the top are display strings, and the window has no entry
// field for them, so the preventive has to be settled before the window is opened.
const ui::WindowResource& kelvo006() {
  // Only the tab names a parent. The list and the buttons merely lie inside the sheet's rectangle,
  // which covers y 10 to 167 while the list covers 27 to 144, so moving the sheet leaves their
  // coordinates unchanged.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo006",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 272, 173},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp302",
    .controls = {
        {.use = "?STRING1", .kind = Kind::Label, .text = "Preventivo : ", .at = {64, 2}},
        {.use = "?MSI:NRO_MAQUINA", .kind = Kind::String, .picture = "s12", .at = {112, 2}},
        {.use = "?MSI:PERIOD", .kind = Kind::String, .picture = "s4", .at = {167, 2, 19, 10}},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {8, 27, 256, 117}, .status = "Browsing Records",
         .list = {.columns = {{.source = "INS:SEC", .heading = "Secuencia", .width = 33, .picture = "N05"},
                              {.source = "TIN:NRO_INST", .heading = "Instrucción", .width = 36, .picture = "N05"},
                              {.source = "TIN:INSTRUCCION", .heading = "Descripción", .width = 119, .picture = "s30"},
                              {.source = "INS:F_CUMPL", .heading = "Fecha Cumplida", .width = 60, .picture = "D5."}}}},
        {.use = "?SELECT:2", .kind = Kind::Button, .text = "&Seleccionar", .at = {8, 148, 63, 14},
         .icon = "select.ico"},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {4, 10, 265, 157}},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Instrucciones", .parent = "?CURRENTTAB"},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {107, 149, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {157, 149, 45, 14}},
    },
  };
  return r;
}

const Registered registered(kelvo006());

}  // namespace

}  // namespace kelvo::resources
