// The preventives by crew ("Kevlo:SlcMSICUA"): the crew code with its lookup and supervisor,
// the crew's preventive assignments, and the selected preventive's instructions and
// materials.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a window that starts from a crew instead of an equipment: the crew code is typed or
// looked up at the top, and three lists below show preventives, instructions and materials. The
// first list joins several records, with hours from CUA, the machine's description from MAQ, the
// period's from TPE and the preventive's from MSI. There is no sheet or tab, so the controls lie
// directly on the window. Its help id is the one Kelvo007 uses, so both windows ask for the same
// topic.
const ui::WindowResource& kelvo011() {
  // Two groups are in use, and .group counts from one: 1 is "Preventivo" and 2 is "Horas", so
  // reordering .groups would swap the headings. The first list's columns add up to 407 against a
  // list width of 301. LOC:SI, which has no heading, and the two MSI key columns start at 206 + 36
  // + 80 = 322 or later, beyond the right edge. The MSI pair shows the same kind of key as
  // CUA:NRO_MAQUINA and CUA:PERIOD, but from the other record. Unlike in Kelvo013, the lower lists
  // carry a period column too.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo011",
    .label = "P1$QUICKWINDOW",
    .at = {0, 0, 329, 244},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp030a",
    .controls = {
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {10, 25, 301, 60}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Preventivo", .width = 166}, {.heading = "Horas", .width = 81}},
                  .columns = {{.source = "CUA:NRO_MAQUINA", .heading = "Máquina", .width = 37, .picture = "s12", .group = 1},
                              {.source = "MAQ:DESCRIPCION", .heading = "Descripcion", .width = 69, .picture = "s40", .group = 1},
                              {.source = "CUA:PERIOD", .heading = "Periodo", .width = 20, .picture = "s4", .group = 1},
                              {.source = "TPE:DESCRIP", .heading = "Descripción", .width = 80, .picture = "s20", .group = 1},
                              {.source = "MSI:DESCRIPCION", .heading = "Descripción", .width = 36, .picture = "s40"},
                              {.source = "CUA:HORAS_EST", .heading = "Estimadas", .width = 39, .picture = "n6.1", .group = 2},
                              {.source = "CUA:HORAS_REAL", .heading = "Reales", .width = 41, .picture = "n6.1", .group = 2},
                              {.source = "LOC:SI", .width = 21, .picture = "s1"},
                              {.source = "MSI:NRO_MAQUINA", .heading = "Máquina", .width = 48, .picture = "s12"},
                              {.source = "MSI:PERIOD", .heading = "Periodicidad", .width = 16, .picture = "s4"}}}},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Instrucciones del preventivo", .at = {13, 93}},
        {.use = "?LIST", .kind = Kind::List, .at = {11, 103, 301, 60}, .status = "Browsing Records",
         .list = {.columns = {{.source = "INS:SEC", .heading = "Secuencia", .width = 37, .picture = "N05"},
                              {.source = "TIN:NRO_INST", .heading = "Instrucción", .width = 36, .picture = "N05"},
                              {.source = "TIN:INSTRUCCION", .heading = "Descripción", .width = 139, .picture = "s35"},
                              {.source = "INS:F_CUMPL", .heading = "Fecha Cumplida", .width = 32, .picture = "D5."},
                              {.source = "INS:PERIOD", .heading = "Periodicidad", .width = 16, .picture = "s4"}}}},
        {.use = "?STRING6", .kind = Kind::Label, .text = "Materiales del Preventivo", .at = {11, 167}},
        {.use = "?LIST:3", .kind = Kind::List, .at = {11, 178, 301, 57}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Cantidad"}},
                  .columns = {{.source = "MAT:MATERIAL", .heading = "Material", .width = 47, .picture = "S10"},
                              {.source = "TMA:DESCRIPCION", .heading = "Descripción", .width = 160, .picture = "s40"},
                              {.source = "MAT:Q_EST", .heading = "Estimada", .width = 43, .picture = "n6.1", .group = 1},
                              {.source = "MAT:Q_REAL", .heading = "Real", .width = 24, .picture = "n6.1", .group = 1},
                              {.source = "MAT:PERIOD", .heading = "Periodicidad", .width = 16, .picture = "s4"}}}},
        {.use = "?CALLLOOKUP", .kind = Kind::Button, .text = "...", .at = {63, 1, 12, 10}},
        {.use = "?STRING9", .kind = Kind::Label, .text = "Supervisor : ", .at = {89, 1, 39, 10}},
        {.use = "?TCU:SUPERVISOR", .kind = Kind::String, .picture = "S12", .at = {129, 1, 51, 10}},
        {.use = "?STRING8", .kind = Kind::Label, .text = "Cuadrilla :", .at = {9, 1}},
        {.use = "?GLO:NMB_CUAD", .kind = Kind::Entry, .picture = "S2", .at = {45, 1, 15, 10},
         .status = "Código de Cuadrilla"},
        {.use = "?STRING7", .kind = Kind::Label, .text = "PREVENTIVOS", .at = {9, 14}},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {209, 88, 45, 12}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {258, 88, 45, 12}},
        {.use = "?BUTTON5", .kind = Kind::Button, .text = "Trabajadores", .at = {151, 88, 53, 12}},
    },
  };
  // The static is built once, on the first call; code that needs a different layout has to work on
  // a copy, because the reference is const.
  return r;
}

// This object is never used by name; constructing it is its whole purpose. Removing it as unused
// would leave kelvo011 without a caller and the window unregistered.
const Registered registered(kelvo011());

}  // namespace

}  // namespace kelvo::resources
