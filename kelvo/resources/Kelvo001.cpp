// Fuel by equipment ("Kevlo:SlcEQC"): the equipment-fuel rows above, the selected
// equipment's consumption below with its gallons and cost totals under their columns.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// The name has to agree with resourceName() for the window's row in the export table: KEVLO:SLCEQC
// is the first row, hence 001. The controls are placed by hand in a height of 200: the upper list
// ends at 19 + 71 = 90, the buttons fill 92 to 106, the lower list runs from 108 to 180 and the
// totals from 182 to 192. Making either list taller means moving what stands below it.
const ui::WindowResource& kelvo001() {
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo001",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 367, 200},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp890a",
    .controls = {
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {7, 19, 354, 71}, .tip = "Browsing Records",
         .list = {.groups = {{.heading = "Combustible"}},
                  .columns = {{.source = "EQC:NRO_MAQUINA", .heading = "Equipo", .width = 48, .picture = "s12"},
                              {.source = "MAQ:DESCRIPCION", .heading = "Descripción", .width = 160, .picture = "s40"},
                              {.source = "EQC:COMB", .width = 14, .picture = "s2", .group = 1},
                              {.source = "TCO:DESCRIP", .width = 80, .picture = "s20", .group = 1}}}},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Consumos de Combustible del Equipo", .at = {9, 95},
         .bold = true},
        {.use = "?LIST", .kind = Kind::List, .at = {9, 108, 352, 72}, .tip = "Browsing Records",
         .list = {.groups = {{.heading = "Combustible", .width = 92}},
                  .columns = {{.source = "NOC:COMB", .width = 10, .picture = "s2", .group = 1, .rightBorder = false},
                              {.source = "TCO:DESCRIP", .width = 80, .picture = "s20", .group = 1},
                              {.source = "NOC:FECHA", .heading = "Fecha", .width = 32, .picture = "D5."},
                              {.source = "NOC:Q_GALONES", .heading = "Galones", .width = 57, .picture = "n8.2"},
                              {.source = "NOC:VALOR", .heading = "Vr. Costo", .width = 40, .picture = "n10"}}}},
        {.use = "?LOC:Q_GALONES", .kind = Kind::String, .picture = "n14.0", .at = {141, 182, 54, 10}},
        {.use = "?STRING4", .kind = Kind::Label, .text = "Total   .  .  .", .at = {85, 182}},
        {.use = "?LOC:VALOR", .kind = Kind::String, .picture = "n14.2", .at = {199, 182, 55, 10}},
        {.use = "?STRING5", .kind = Kind::Label, .text = "Consumos de Combustible por Equipo", .at = {7, 8, 155, 10}},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {171, 92, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {220, 92, 45, 14}},
    },
  };
  return r;
}

// Runs during static initialisation and is what hands the resource over, since all else here has
// internal linkage and cannot be named from other units. Calling kelvo001() builds the resource at
// that moment, whatever the order in which units are initialised. As the resource is complete
// before this object is, it is also destroyed after it.
const Registered registered(kelvo001());

}  // namespace

}  // namespace kelvo::resources
