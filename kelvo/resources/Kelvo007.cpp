// The associated equipment ("Kevlo:SlcMAQA"): the principal equipment's entry with its
// lookup and description, its associated units on a one-tab sheet, the selected unit's
// preventives, and the buttons to the selected preventive's materials, instructions and
// crews.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a window in two halves on one sheet: associated equipment in the upper list,
// preventive maintenance in the lower one. It starts from the equipment code in GLO:NRO_MAQUINA,
// which is an entry field here, while Kelvo005 and Kelvo013 only display the same field. The
// principal's description is read from MAQ and that of the associated units from A_MAQ, so both
// can be on screen at once. The three buttons along the bottom belong to the lower list.
const ui::WindowResource& kelvo007() {
  // The order of the controls isn't their order on screen: the lookup button comes first in the
  // list but stands at x 91, right after the entry, which ends at 35 + 55 = 90. In the same way
  // "?BUTTON8" is declared before "?BUTTON6" and "?BUTTON7" but is the rightmost of the three. The
  // lower list has two columns headed "Descripción", so tell them apart by source: TPE:DESCRIP
  // goes with the period, MSI:DESCRIPCION with the preventive.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo007",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 391, 236},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp030a",
    .controls = {
        {.use = "?CALLLOOKUP", .kind = Kind::Button, .text = "...", .at = {91, 6, 12, 10}},
        {.use = "?MAQ:DESCRIPCION", .kind = Kind::String, .picture = "s40", .at = {110, 6}},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {4, 20, 385, 213}},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Equipos Asociados", .parent = "?CURRENTTAB"},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {159, 113, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {207, 113, 45, 14}},
        {.use = "?GLO:NRO_MAQUINA", .kind = Kind::Entry, .picture = "s12", .at = {35, 6, 55, 10}},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Equipo : ", .at = {5, 6}},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {8, 36, 369, 74}, .status = "Browsing Records",
         .list = {.columns = {{.source = "MAQA:NRO_MAQ_H", .heading = "Equipo", .width = 53, .picture = "s12"},
                              {.source = "A_MAQ:DESCRIPCION", .heading = "Descripcion", .width = 160, .picture = "s40"}}}},
        {.use = "?SELECT:2", .kind = Kind::Button, .text = "&Seleccionar", .at = {8, 112, 61, 14},
         .icon = "select.ico"},
        {.use = "?STRING2", .kind = Kind::Label, .text = "Consulta Mantenimiento Preventivo", .at = {4, 134}},
        {.use = "?LIST", .kind = Kind::List, .at = {10, 145, 368, 68}, .status = "Browsing Records",
         .list = {.columns = {{.source = "MSI:NRO_MAQUINA", .heading = "Máquina", .width = 48, .picture = "s12"},
                              {.source = "MSI:PERIOD", .heading = "Périodo", .width = 24, .picture = "s4"},
                              {.source = "TPE:DESCRIP", .heading = "Descripción", .width = 43, .picture = "s20"},
                              {.source = "MSI:DESCRIPCION", .heading = "Descripción", .width = 140, .picture = "s40"},
                              {.source = "MSI:F_MP", .heading = "Fecha Próxima", .width = 32, .picture = "D5."},
                              {.source = "MSI:ESTADO", .heading = "Estado", .width = 24, .picture = "s1"},
                              {.source = "MSI:CUMPL", .heading = "Cumplido", .width = 31, .picture = "s1"},
                              {.source = "MSI:UO_Q_REF", .heading = "Unidades Operativas", .width = 32, .picture = "n8"}}}},
        {.use = "?BUTTON8", .kind = Kind::Button, .text = "Materiales", .at = {121, 217, 44, 12}},
        {.use = "?BUTTON6", .kind = Kind::Button, .text = "Instructivos", .at = {11, 217, 45, 12}},
        {.use = "?BUTTON7", .kind = Kind::Button, .text = "Cuadrillas", .at = {67, 217, 42, 12}},
    },
  };
  return r;
}

// The language doesn't fix the order in which different source files initialise their objects, so
// no window can rely on another one being registered before it.
const Registered registered(kelvo007());

}  // namespace

}  // namespace kelvo::resources
