// The consultation of preventives by location ("Kevlo:SlcMSIubicacion"): the preventives in
// the chosen ranges, and under them the selected one's instructions, crews with their hour
// totals and materials; a button to see the selected preventive's location.
#include "kelvo/resources/PanelFormats.h"
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a window with a browse list on top and the instructions, crews and materials of the
// panel functions below, and registers it at startup. It shares those formats and most of the
// panel's control names with kelvo014 and kelvo016, but has no ?BUTTON4, so code written for the
// panel of those windows cannot count on that button here. MSI:DESCRIPCION is a column of the
// list, where kelvo014 shows it as a separate string above.
const ui::WindowResource& kelvo024() {
  // Two columns show no MSI, MAQ or TPE field directly or need care: LOC:TP is a local value
  // placed beside MSI:TIPO_MP, and only the first four columns belong to the single group, with
  // the other seven outside it. The close and help buttons share their height with the panel
  // headings, y 105 to 117 against 111, and stay clear of them sideways: they span x 157 to 250,
  // between the headings that start at 11 and 287.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo024",
    .label = "P1$QUICKWINDOW",
    .at = { 0, 0, 409, 264 },
    .centred = true,
    .font = { "MS Sans Serif", 8 },
    .help = "imp030a",
    .controls = {
        { .use = "?BUTTON3", .kind = Kind::Button, .text = "Consultar Ubicacion", .at = { 268, 2, 73, 20 } },
        { .use = "?BROWSE:1",
          .kind = Kind::List,
          .at = { 12, 29, 393, 73 },
          .tip = "Browsing Records",
          .status = "Browsing Records",
          .list = { .groups = { { .heading = "Preventivo", .width = 185 } },
                    .columns = { { .source = "MSI:NRO_MAQUINA", .width = 32, .picture = "s12", .group = 1 },
                                 { .source = "MAQ:DESCRIPCION", .heading = "Descripcion", .width = 59, .picture = "s40", .group = 1 },
                                 { .source = "MSI:PERIOD", .width = 15, .picture = "s4", .group = 1 },
                                 { .source = "TPE:DESCRIP", .heading = "Descripción", .width = 80, .picture = "s20", .group = 1 },
                                 { .source = "MSI:DESCRIPCION", .heading = "Descripción", .width = 81, .picture = "s40" },
                                 { .source = "MSI:F_MP", .heading = "Fecha Mantenimiento", .width = 45, .picture = "D6." },
                                 { .source = "MSI:ESTADO", .heading = "Estado", .width = 13, .picture = "s1" },
                                 { .source = "MSI:CUMPL", .heading = "Cumplido", .width = 10, .picture = "s1" },
                                 { .source = "MSI:UO_Q_REF", .heading = "Unidades Operativas", .width = 34, .picture = "n8" },
                                 { .source = "MSI:TIPO_MP", .width = 10, .picture = "s1" },
                                 { .source = "LOC:TP", .heading = "Tipo", .width = 48, .picture = "s12" } } } },
        { .use = "?STRING2", .kind = Kind::Label, .text = "Cuadrillas del Preventivo", .at = { 287, 111, 0, 0 },
          .bold = true },
        { .use = "?STRING1", .kind = Kind::Label, .text = "Instrucciones del preventivo", .at = { 11, 111, 0, 0 },
          .bold = true },
        { .use = "?LIST:2",
          .kind = Kind::List,
          .at = { 205, 121, 195, 60 },
          .tip = "Browsing Records",
          .status = "Browsing Records",
          .list = panelCrews() },
        { .use = "?LIST",
          .kind = Kind::List,
          .at = { 11, 121, 189, 61 },
          .tip = "Browsing Records",
          .status = "Browsing Records",
          .list = panelInstructions() },
        { .use = "?LOC:H_ES", .kind = Kind::String, .picture = "n8.0", .at = { 317, 183, 34, 10 } },
        { .use = "?LOC:H_R", .kind = Kind::String, .picture = "n8.0", .at = { 351, 183, 0, 10 } },
        { .use = "?STRING6", .kind = Kind::Label, .text = "Materiales del Preventivo", .at = { 10, 185, 0, 0 },
          .bold = true },
        { .use = "?LIST:3",
          .kind = Kind::List,
          .at = { 10, 196, 393, 57 },
          .tip = "Browsing Records",
          .status = "Browsing Records",
          .list = panelMaterials() },
        { .use = "?STRING5", .kind = Kind::Label, .text = "Total Horas . . .", .at = { 260, 183, 0, 0 } },
        { .use = "?STRING7", .kind = Kind::Label, .text = "PREVENTIVOS", .at = { 11, 11, 0, 0 }, .bold = true },
        { .use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = { 157, 105, 45, 12 }, .icon = "Exits.ico" },
        { .use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = { 205, 105, 45, 12 } },
    },
  };
  // A reference to the static, valid until the program ends. The lower panel in it is tight: the
  // instructions end at y 121 + 61 = 182, the totals start at 183, and the materials run from 196
  // to 253 in a window 264 high.
  return r;
}

// Building r here is also when panelCrews, panelInstructions and panelMaterials are called for
// this window; their results are fixed from then on, since r is const and is initialized once.
const Registered registered(kelvo024());

}  // namespace

}  // namespace kelvo::resources
