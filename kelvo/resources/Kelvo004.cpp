// The maintenance history ("Kevlo:SlcHMP"): every history row, and the selected one's
// instructions, crews and materials.
#include "kelvo/resources/HistoryLists.h"
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Align;
using ui::Kind;

namespace {

// Builds the maintenance history window by giving the shared helper historyWindow the parts that
// belong to this screen: its name, a heading text, the controls above the list and the history
// list itself. The helper returns a complete resource, which is kept in a static and registered
// during start-up.
const ui::WindowResource& kelvo004() {
  // HMP:DESCRIPCION has no column here and is shown by the string above the list instead. Columns
  // join a group by its one-based position, so .group = 1 puts the first four under "Preventivo";
  // the group's width of 288 is given by hand and isn't their sum, 48 + 21 + 159 + 87 = 315. The
  // braced arguments are temporaries that end with this initialisation, so the resource has to own
  // whatever it takes from them.
  static const ui::WindowResource r = historyWindow(
      "Kelvo$Kelvo004", "Consulta Historico de Mantenimiento", 254,
      {
          { .use = "?STRING7", .kind = Kind::Label, .text = "PREVENTIVOS", .at = { 7, 1 }, .bold = true },
          { .use = "?HMP:DESCRIPCION", .kind = Kind::String, .picture = "s40", .at = { 87, 1 } },
      },
      { .use = "?BROWSE:1",
        .kind = Kind::List,
        .at = { 4, 17, 393, 66 },
        .status = "Browsing Records",
        .list = { .groups = { { .heading = "Preventivo", .width = 288 } },
                  .columns = { { .source = "HMP:NRO_MAQUINA",
                                 .heading = "Máquina",
                                 .width = 48,
                                 .picture = "s12",
                                 .group = 1 },
                               { .source = "HMP:PERIOD",
                                 .heading = "Periodo",
                                 .width = 21,
                                 .picture = "s4",
                                 .group = 1 },
                               { .source = "MAQ:DESCRIPCION",
                                 .heading = "Descripcion",
                                 .width = 159,
                                 .picture = "s40",
                                 .group = 1 },
                               { .source = "TPE:DESCRIP",
                                 .heading = "Descripción",
                                 .width = 87,
                                 .picture = "s20",
                                 .group = 1 },
                               { .source = "HMP:F_MP", .heading = "Realizado", .width = 37, .picture = "d6." },
                               { .source = "HMP:TIPO_MP", .width = 10, .picture = "s1" },
                               { .source = "LOC:ES",
                                 .heading = "Forma Reporte",
                                 .width = 48,
                                 .picture = "s12",
                                 .resizable = false,
                                 .rightBorder = false } } } },
      0);
  return r;
}

// historyWindow runs here during static initialisation, so it can't count on dynamically
// initialised objects of other source files being ready.
const Registered registered(kelvo004());

}  // namespace

}  // namespace kelvo::resources
