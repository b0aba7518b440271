// The programmed preventives ("Kelvo:SlcMSIprgfech"): the preventives due between the two
// dates of the date-range launcher, shown on top, and the preventive detail panel below.
#include "kelvo/resources/PanelFormats.h"
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a window that shows two dates as read-only strings, a grouped browse list, and a
// detail panel built from the shared panel functions. The dates are GLO:FECHA_D and GLO:FECHA_H,
// the names that kelvo017 binds to its entry fields, so those two names must stay the same in both
// files. The panel repeats the control names of kelvo014, such as ?LIST, ?LIST:2 and ?LOC:H_ES,
// with its own coordinates.
const ui::WindowResource& kelvo016() {
  // The panel sits 4 lower than in kelvo014: its lists start at y 114 instead of 110, the totals
  // at 175 instead of 171 and the materials at 194 instead of 190. To move it, shift the headings,
  // lists, button and totals by the same amount. There is little room left: the materials end at
  // 194 + 57 = 251 and the window is 256 high.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo016",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 409, 256},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp030a",
    .controls = {
        {.use = "?STRING7", .kind = Kind::Label, .text = "PREVENTIVOS", .at = {4, 2}, .font = {"Arial"}},
        {.use = "?STRING8", .kind = Kind::Label, .text = "Del : ", .at = {93, 2, 17, 10}, .font = {"Arial"}},
        {.use = "?GLO:FECHA_D", .kind = Kind::String, .picture = "d5.", .at = {115, 2, 37, 10}},
        {.use = "?STRING10", .kind = Kind::Label, .text = "al : ", .at = {160, 2, 11, 10}, .bold = true},
        {.use = "?GLO:FECHA_H", .kind = Kind::String, .picture = "d5.", .at = {176, 2}},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {4, 23, 393, 66}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Preventivo", .width = 299}, {.heading = "Unidades Operativas"}},
                  .columns = {{.source = "MSI:NRO_MAQUINA", .width = 51, .picture = "s12", .group = 1, .resizable = false, .rightBorder = false},
                              {.source = "MAQ:DESCRIPCION", .heading = "Descripcion", .width = 165, .picture = "s40", .group = 1},
                              {.source = "MSI:PERIOD", .width = 17, .picture = "s4", .group = 1},
                              {.source = "TPE:DESCRIP", .heading = "Descripción", .width = 80, .picture = "s20", .group = 1},
                              {.source = "MSI:ESTADO", .heading = "Estado", .width = 11, .picture = "s1"},
                              {.source = "MSI:CUMPL", .heading = "Cumplido", .width = 13, .picture = "s1"},
                              {.source = "MSI:F_MP", .heading = "Próximo Mantenimiento", .width = 55, .picture = "D6."},
                              {.source = "MSI:UO_Q_REF", .heading = "Referencia", .width = 37, .picture = "n8", .group = 2},
                              {.source = "MSI:UO_AP", .heading = "Report.", .width = 32, .picture = "n8", .group = 2}}}},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {107, 91, 45, 12}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {155, 91, 45, 12}},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Instrucciones del preventivo", .at = {4, 103}, .bold = true},
        {.use = "?STRING2", .kind = Kind::Label, .text = "Cuadrillas del Preventivo", .at = {204, 103}, .bold = true},
        {.use = "?LIST", .kind = Kind::List, .at = {5, 114, 195, 61}, .status = "Browsing Records",
         .list = panelInstructions()},
        {.use = "?LIST:2", .kind = Kind::List, .at = {204, 114, 195, 60}, .status = "Browsing Records",
         .list = panelCrews()},
        {.use = "?BUTTON4", .kind = Kind::Button, .text = "Trabajadores", .at = {204, 175, 53, 12}},
        {.use = "?STRING5", .kind = Kind::Label, .text = "Total Horas . . .", .at = {267, 175, 49, 10}},
        {.use = "?LOC:H_ES", .kind = Kind::String, .picture = "n8.0", .at = {316, 175, 34, 10}},
        {.use = "?LOC:H_R", .kind = Kind::String, .picture = "n8.0", .at = {350, 175}},
        {.use = "?STRING6", .kind = Kind::Label, .text = "Materiales del Preventivo", .at = {4, 183}, .bold = true},
        {.use = "?LIST:3", .kind = Kind::List, .at = {5, 194, 395, 57}, .status = "Browsing Records",
         .list = panelMaterials()},
    },
  };
  return r;
}

// Construction runs during static initialization and calls the three panel functions through
// kelvo016. The order between source files is not fixed at that stage, so those functions must not
// depend on another file's global object that needs a constructor to run first.
const Registered registered(kelvo016());

}  // namespace

}  // namespace kelvo::resources
