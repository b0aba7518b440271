// The maintenance carried out between the two shared dates ("Kevlo:SlcHMPfech").
#include "kelvo/resources/HistoryLists.h"
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Assembles a window through historyWindow instead of filling in every field of a WindowResource
// as kelvo016 does. This file supplies the name, the caption text, the controls of the top row and
// the browse list; the label, font and help topic are not set here, so they are whatever
// historyWindow gives. The top row shows the dates that kelvo017 binds to its entries, and
// HMP:DESCRIPCION beside them. The finished description is then registered at startup.
const ui::WindowResource& kelvo018() {
  // The top row and the list are separate arguments: the braces hold the six controls at y 4, and
  // the list follows on its own, from y 18 to 18 + 77 = 95. Group 1 takes the first four columns
  // and group 2 the last two, with F_MP outside both. Group 2 and its two columns each turn the
  // right border off, so restoring that line means changing all three places.
  static const ui::WindowResource r = historyWindow(
      "Kelvo$Kelvo018", "Preventivos Realizados", 264,
      {
          { .use = "?STRING7", .kind = Kind::Label, .text = "PREVENTIVOS", .at = { 5, 4 }, .bold = true },
          { .use = "?STRING8", .kind = Kind::Label, .text = "Del : ", .at = { 88, 4 } },
          { .use = "?GLO:FECHA_D", .kind = Kind::String, .picture = "d6.", .at = { 106, 4 } },
          { .use = "?STRING9", .kind = Kind::Label, .text = "al : ", .at = { 144, 4 } },
          { .use = "?GLO:FECHA_H", .kind = Kind::String, .picture = "d6.", .at = { 158, 4 } },
          { .use = "?HMP:DESCRIPCION", .kind = Kind::String, .picture = "s40", .at = { 211, 4 } },
      },
      { .use = "?BROWSE:1",
        .kind = Kind::List,
        .at = { 6, 18, 392, 77 },
        .status = "Browsing Records",
        .list = { .groups = { { .heading = "Preventivo", .width = 229 },
                              { .heading = "Tipo Mantenimiento", .rightBorder = false } },
                  .columns = { { .source = "HMP:NRO_MAQUINA",
                                 .heading = "Máquina",
                                 .width = 48,
                                 .picture = "s12",
                                 .group = 1 },
                               { .source = "MAQ:DESCRIPCION",
                                 .heading = "Descripcion",
                                 .width = 88,
                                 .picture = "s40",
                                 .group = 1 },
                               { .source = "TPE:DESCRIP",
                                 .heading = "Descripción",
                                 .width = 59,
                                 .picture = "s20",
                                 .group = 1 },
                               { .source = "HMP:PERIOD",
                                 .heading = "Periodo",
                                 .width = 16,
                                 .picture = "s4",
                                 .group = 1 },
                               { .source = "HMP:F_MP", .heading = "Fecha Realizado", .width = 54, .picture = "d6." },
                               { .source = "HMP:TIPO_MP",
                                 .width = 10,
                                 .picture = "s1",
                                 .group = 2,
                                 .rightBorder = false },
                               { .source = "LOC:ES",
                                 .width = 48,
                                 .picture = "s12",
                                 .group = 2,
                                 .rightBorder = false } } } },
      10);
  return r;
}

// historyWindow runs once, during this construction, because its result is kept in a
// function-local static; later calls to kelvo018 would return the same object.
const Registered registered(kelvo018());

}  // namespace

}  // namespace kelvo::resources
