// The classification list ("Kelvo:WinClaMSI"): the company's classifications on a one-tab
// sheet, with their priorities and ranges, and the buttons to edit one, consult and cancel.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Align;
using ui::Kind;

namespace {

// Describes a window with a ten-column list on a one-tab sheet and three buttons, and registers it
// at startup. A local helper fills in the settings the columns share, so each column states only
// heading, width, picture and, where needed, heading alignment.
const ui::WindowResource& kelvo022() {
  // Every column left-aligned with an indent of 2; the first five headings centred.
  auto column = [](const char* heading, int width, const char* picture, Align heading_align = Align::Left) {
    // No .source is set, unlike the columns of the browse lists in the other files, so a column
    // here is identified by its position alone.
    return ui::ColumnDef{
      .heading = heading, .width = width, .picture = picture, .indent = 2, .headingAlign = heading_align
    };
  };
  // Because the columns carry no field name, their order matters: inserting one shifts the
  // position of those after it. The .queueFields value of 10 equals the number of columns listed.
  // The third column has width 0, and the headings Prioridad and Clasificacion each occur twice,
  // so a heading does not identify a column.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo022",
    .label = "P1$QUICKWINDOW",
    .at = { 0, 0, 329, 157 },
    .centred = true,
    .font = { "Arial", 8 },
    .help = "Tne:WinCla",
    .controls = {
        { .use = "?SHEET1", .kind = Kind::Sheet, .at = { 4, 4, 321, 131 } },
        { .use = "?TAB2", .kind = Kind::Tab, .text = "Unidad Organizacional", .parent = "?SHEET1" },
        { .use = "?LIST1",
          .kind = Kind::List,
          .at = { 20, 22, 288, 91 },
          .list = { .columns = { column("Prioridad", 33, "n3", Align::Center),
                                 column("Nombre", 113, "s40", Align::Center),
                                 column("Clasificacion", 0, "s60", Align::Center),
                                 column("Desde", 80, "s20", Align::Center),
                                 column("Hasta", 80, "s20", Align::Center),
                                 column("", 160, "s40"),
                                 column("", 96, "s24"),
                                 column("Prioridad", 12, "n3"),
                                 column("Clasificacion", 80, "s20"),
                                 column("qcl : Ind cia", 4, "n1") },
                    .queueFields = 10 } },
        { .use = "?IndicarClasificacion",
          .kind = Kind::Button,
          .text = "Indicar Clasificacion",
          .at = { 19, 117, 83, 14 } },
        { .use = "?ContinuarInforme", .kind = Kind::Button, .text = "Consultar", .at = { 19, 138, 0, 0 } },
        { .use = "?Cancel", .kind = Kind::Button, .text = "Cancelar", .at = { 254, 138, 0, 16 }, .icon = "cancelar.ico" },
    },
  };
  return r;
}

const Registered registered(kelvo022());

}  // namespace

}  // namespace kelvo::resources
