// The preventive consultation ("Kevlo:SlcMSIUOP"): the whole plan above, the selected
// preventive's instructions, crews with their hour totals, and materials below.
#include "kelvo/resources/PanelFormats.h"
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Builds one static window description and passes it to a Registered object while the program
// starts. The browse list on top names its fields directly, while the three lists below take their
// formats from panelInstructions, panelCrews and panelMaterials. kelvo016 and kelvo024 make the
// same three calls, so a change in one of those functions reaches all three windows. Only layout,
// captions and field names are set here; no record is read and no click is handled.
const ui::WindowResource& kelvo014() {
  // Group numbers count from 1 in the order of .groups: 1 is Preventivo, 2 is Unidades Operativas.
  // F_MP, ESTADO and CUMPL set no group and stand between the two, so inserting a group means
  // renumbering the columns. The lower panel depends on matching numbers: the instructions start
  // at y 110 and are 61 high, ending at 171, where the Trabajadores button and the hour totals
  // begin; the materials run from 190 to 247 in a window 251 high.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo014",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 409, 251},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp030a",
    .controls = {
        {.use = "?STRING7", .kind = Kind::Label, .text = "PREVENTIVO", .at = {5, 2}},
        {.use = "?MSI:DESCRIPCION", .kind = Kind::String, .picture = "s40", .at = {63, 2}},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {4, 17, 393, 66}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Preventivo", .width = 248}, {.heading = "Unidades Operativas"}},
                  .columns = {{.source = "MSI:NRO_MAQUINA", .heading = "Maquina", .width = 51, .picture = "s12", .group = 1},
                              {.source = "MAQ:DESCRIPCION", .heading = "Descripcion", .width = 133, .picture = "s40", .group = 1},
                              {.source = "MSI:PERIOD", .width = 18, .picture = "s4", .group = 1},
                              {.source = "TPE:DESCRIP", .heading = "Descripción", .width = 80, .picture = "s20", .group = 1},
                              {.source = "MSI:F_MP", .heading = "Fecha Próximo", .width = 47, .picture = "D5."},
                              {.source = "MSI:ESTADO", .heading = "Estado", .width = 22, .picture = "s1"},
                              {.source = "MSI:CUMPL", .heading = "Cumplido", .width = 35, .picture = "s1"},
                              {.source = "MSI:UO_Q_REF", .heading = "Referencia", .width = 37, .picture = "n8", .group = 2},
                              {.source = "MSI:UO_AP", .heading = "Report.", .width = 32, .picture = "n8", .group = 2},
                              {.source = "MSI:UO_Q_ALERTA", .heading = "Alerta", .width = 32, .picture = "n8", .group = 2}}}},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {125, 86, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {173, 86, 45, 14}},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Instrucciones del preventivo", .at = {10, 99},
         .bold = true},
        {.use = "?STRING2", .kind = Kind::Label, .text = "Cuadrillas del Preventivo", .at = {204, 99}, .bold = true},
        {.use = "?LIST", .kind = Kind::List, .at = {10, 110, 189, 61}, .status = "Browsing Records",
         .list = panelInstructions()},
        {.use = "?LIST:2", .kind = Kind::List, .at = {204, 110, 195, 60}, .status = "Browsing Records",
         .list = panelCrews()},
        {.use = "?BUTTON4", .kind = Kind::Button, .text = "Trabajadores", .at = {204, 171, 53, 12}},
        {.use = "?STRING5", .kind = Kind::Label, .text = "Total Horas . . .", .at = {267, 171}},
        {.use = "?LOC:H_ES", .kind = Kind::String, .picture = "n8.0", .at = {316, 171, 34, 10}},
        {.use = "?LOC:H_R", .kind = Kind::String, .picture = "n8.0", .at = {350, 171}},
        {.use = "?STRING6", .kind = Kind::Label, .text = "Materiales del Preventivo", .at = {9, 179}, .bold = true},
        {.use = "?LIST:3", .kind = Kind::List, .at = {9, 190, 390, 57}, .status = "Browsing Records",
         .list = panelMaterials()},
    },
  };
  return r;
}

// The argument calls kelvo014, so r is complete before registered is constructed and, by the
// reverse order of destruction, is destroyed after it. Nothing else in this file calls the
// function; without this object the window would not be built from here.
const Registered registered(kelvo014());

}  // namespace

}  // namespace kelvo::resources
