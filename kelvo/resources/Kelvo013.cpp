// The preventives of one equipment ("Kevlo:SlcMSIMAQ"): the equipment's plan on top, its
// instructions, crews with hour totals, materials and the selected crew's workers below.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes the densest of these windows: five lists for one equipment, with its preventives
// across the top, instructions and crews in the middle, and materials and workers at the bottom.
// The equipment is displayed from GLO:NRO_MAQUINA and can't be entered here, so that field has to
// be filled before the window is opened. Each list reads from its own record, MSI, INS, CUA, MAT
// and TCT, and takes descriptions or names from others such as TPE, TIN, TCU, TMA and TTR. There
// is no select button, so the window offers only Salir and Ayuda.
const ui::WindowResource& kelvo013() {
  // The lists form two columns, the left ending near x 186 and the right starting at 193, so there
  // is little room to widen either. The hour totals follow the crew list: HORAS_EST starts at x
  // 193 + 28 + 80 + 38 = 339 and HORAS_REAL at 372, and the totals stand at 338 and 377. The
  // worker columns are written out here instead of coming from crewWorkerColumns, so a change to
  // that helper doesn't reach this window. Designators must keep the order in which the struct
  // declares its members, and members left out take their defaults.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo013",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 417, 240},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp2101",
    .controls = {
        {.use = "?STRING8", .kind = Kind::Label, .text = "Equipo : ", .at = {7, 1}},
        {.use = "?GLO:NRO_MAQUINA", .kind = Kind::String, .picture = "s12", .at = {40, 1}},
        {.use = "?MAQ:DESCRIPCION", .kind = Kind::String, .picture = "s40", .at = {97, 1}},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {7, 14, 404, 63}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Periodicidad", .width = 81}},
                  .columns = {{.source = "MSI:PERIOD", .heading = "Periodo", .width = 17, .picture = "s4", .group = 1},
                              {.source = "TPE:DESCRIP", .heading = "Descripción", .width = 80, .picture = "s20", .group = 1},
                              {.source = "MSI:DESCRIPCION", .heading = "Descripción", .width = 163, .picture = "s40"},
                              {.source = "MSI:ESTADO", .heading = "Estado", .width = 21, .picture = "s1"},
                              {.source = "MSI:CUMPL", .heading = "Cumplido", .width = 27, .picture = "s1"},
                              {.source = "MSI:F_MP", .heading = "Fecha Mantenimiento", .width = 43, .picture = "D6."},
                              {.source = "MSI:UO_Q_REF", .heading = "Unidades Operativas", .width = 45, .picture = "n8"},
                              {.source = "MSI:TIPO_MP", .width = 4, .picture = "s1"}}}},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Instructivos del Preventivo", .at = {6, 78}, .bold = true},
        {.use = "?STRING2", .kind = Kind::Label, .text = "Cuadrillas del Preventivo", .at = {190, 78}, .bold = true},
        {.use = "?LIST", .kind = Kind::List, .at = {6, 90, 179, 57}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Fecha"}},
                  .columns = {{.source = "INS:SEC", .heading = "Sec.", .width = 20, .picture = "N05"},
                              {.source = "TIN:NRO_INST", .heading = "# Instruc.", .width = 23, .picture = "N05"},
                              {.source = "TIN:INSTRUCCION", .heading = "Descripción", .width = 94, .picture = "s35"},
                              {.source = "INS:F_CUMPL", .heading = "Cumplida", .width = 32, .picture = "D5.", .group = 1}}}},
        {.use = "?LIST:2", .kind = Kind::List, .at = {193, 90, 218, 57}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Horas"}},
                  .columns = {{.source = "CUA:NMB_CUAD", .heading = "Cuadrilla", .width = 28, .picture = "S2"},
                              {.source = "TCU:DESCRIP", .heading = "Descripción", .width = 80, .picture = "s20"},
                              {.source = "TCU:SUPERVISOR", .heading = "Supervisor", .width = 38, .picture = "S12"},
                              {.source = "CUA:HORAS_EST", .heading = "Estimadas", .width = 33, .picture = "n6.1", .group = 1},
                              {.source = "CUA:HORAS_REAL", .heading = "Reales", .width = 24, .picture = "n6.1", .group = 1}}}},
        {.use = "?STRING3", .kind = Kind::Label, .text = "Total Horas  ...", .at = {278, 148}},
        {.use = "?LOC:H_ES", .kind = Kind::String, .picture = "n9.1", .at = {338, 148}},
        {.use = "?LOC:H_R", .kind = Kind::String, .picture = "n9.1", .at = {377, 148}},
        {.use = "?STRING6", .kind = Kind::Label, .text = "Materiales del Preventivo", .at = {7, 149}, .bold = true},
        {.use = "?LIST:3", .kind = Kind::List, .at = {7, 160, 179, 57}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Cantidad"}},
                  .columns = {{.source = "MAT:MATERIAL", .heading = "Material", .width = 28, .picture = "S10"},
                              {.source = "TMA:DESCRIPCION", .heading = "Descripción", .width = 88, .picture = "s40"},
                              {.source = "MAT:Q_EST", .heading = "Estimada", .width = 30, .picture = "n6.1", .group = 1},
                              {.source = "MAT:Q_REAL", .heading = "Real", .width = 24, .picture = "n6.1", .group = 1}}}},
        {.use = "?STRING7", .kind = Kind::Label, .text = "Trabajadores de la Cuadrilla", .at = {203, 160}},
        {.use = "?LIST:4", .kind = Kind::List, .at = {195, 170, 217, 46}, .status = "Browsing Records",
         .list = {.columns = {{.source = "TCT:EMPLEADO", .heading = "Empleado", .width = 48, .picture = "S12"},
                              {.source = "TTR:APPELLIDO", .heading = "Appellido", .width = 81, .picture = "s20"},
                              {.source = "TTR:NOMBRE", .heading = "Nombre",
                               .width = 60,
                               .picture = "s15",
                               .resizable = false,
                               .rightBorder = false}}}},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {158, 221, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {206, 221, 45, 14}},
    },
  };
  // Initialisation of a local static happens once even if several threads make the first call
  // together; the others wait until the resource is complete.
  return r;
}

// Everything in this file has internal linkage, so no other file can refer to it. If it is put in
// a static library, a linker may leave the whole object file out, and then this constructor
// doesn't run and the window isn't registered. Link it directly or force its inclusion.
const Registered registered(kelvo013());

}  // namespace

}  // namespace kelvo::resources
