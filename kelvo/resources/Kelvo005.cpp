// The history of one equipment ("Kevlo:SlcHMPMAQ"): its history rows, preventive or
// corrective, and the selected one's instructions, crews and materials.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes one window with four lists: the history rows across the top, instructions and crews
// side by side in the middle, and materials along the bottom. The prefix of a source tells which
// record it is read from: HMP fields fill the history list, HIN, HCD and HMT fields the detail
// lists, and TPE, TCU and TMA add descriptions. Nothing in this data ties the detail lists to the
// selected history row; it only places them together.
const ui::WindowResource& kelvo005() {
  // Positions are absolute, so making one list taller means moving what lies below it: the history
  // list ends at y 11 + 62 = 73, the captions follow at 75, the middle lists run from 86 to about
  // 139, and the materials list starts at 155. The two hour totals are placed under their columns.
  // In "?LIST:2" the estimated hours start at x 200 + 10 + 72 + 30 = 312 and the real hours at
  // 345, and the totals stand at 320 and 355. A change to those column widths has to be carried
  // over to the totals.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo005",
    .label = "P1$QUICKWINDOW",
    .title = "Consulta Historia del Equipo",
    .at = {0, 0, 395, 230},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .help = "imp280e",
    .controls = {
        {.use = "?STRING1", .kind = Kind::Label, .text = "Equipo : ", .at = {8, 0}},
        {.use = "?GLO:NRO_MAQUINA", .kind = Kind::String, .picture = "s12", .at = {43, 0}},
        {.use = "?MAQ:DESCRIPCION", .kind = Kind::String, .picture = "s40", .at = {106, 0}},
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {7, 11, 382, 62}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Periodicidad"}},
                  .columns = {{.source = "HMP:PERIOD", .heading = "Periodo", .width = 25, .picture = "s4", .group = 1},
                              {.source = "TPE:DESCRIP", .heading = "Descripción", .width = 80, .picture = "s20", .group = 1},
                              {.source = "HMP:DESCRIPCION", .heading = "Descripción", .width = 160, .picture = "s60"},
                              {.source = "HMP:F_MP", .heading = "Fecha Realizado", .width = 43, .picture = "d6."},
                              {.source = "HMP:TIPO_MP", .width = 10, .picture = "s1"},
                              {.source = "HMP:CLASE", .width = 11, .picture = "s1"},
                              {.source = "LOC:ES", .heading = "Tipo Mantenimiento", .width = 40, .picture = "s10"}}}},
        {.use = "?STRING2", .kind = Kind::Label, .text = "Historia de Instrucciones del Preventivo", .at = {9, 75},
         .bold = true},
        {.use = "?STRING3", .kind = Kind::Label, .text = "Historia de Cuadrillas del Preventivo", .at = {200, 75},
         .bold = true},
        {.use = "?LIST", .kind = Kind::List, .at = {9, 86, 187, 53}, .status = "Browsing Records",
         .list = {.columns = {{.source = "HIN:SEC", .heading = "Secuencia", .width = 20, .picture = "n05"},
                              {.source = "HIN:INSTRUCCION", .heading = "Instrucción", .width = 107, .picture = "s30"},
                              {.source = "HIN:F_CUMPL", .heading = "Fecha Realizado", .width = 32, .picture = "D5."}}}},
        {.use = "?LIST:2", .kind = Kind::List, .at = {200, 86, 191, 52}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Horas"}},
                  .columns = {{.source = "HCD:NMB_CUAD", .heading = "Cuadrilla", .width = 10, .picture = "s2"},
                              {.source = "TCU:DESCRIP", .heading = "Descripción", .width = 72, .picture = "s20"},
                              {.source = "TCU:SUPERVISOR", .heading = "Supervisor", .width = 30, .picture = "S12"},
                              {.source = "HCD:HORAS_EST", .heading = "Estimadas", .width = 33, .picture = "n6.1", .group = 1},
                              {.source = "HCD:HORAS_REAL", .heading = "Reales", .width = 24, .picture = "n6.1", .group = 1}}}},
        {.use = "?BUTTON16", .kind = Kind::Button, .text = "Trabajadores", .at = {201, 139, 53, 12}},
        {.use = "?STRING4", .kind = Kind::Label, .text = "Total Horas   .  .  .", .at = {266, 140}},
        {.use = "?LOC:HE", .kind = Kind::String, .picture = "n9.0", .at = {320, 140}},
        {.use = "?LOC:HR", .kind = Kind::String, .picture = "n-9.0", .at = {355, 140}},
        {.use = "?STRING5", .kind = Kind::Label, .text = "Historia Materiales del Preventivo", .at = {9, 143},
         .bold = true},
        {.use = "?LIST:3", .kind = Kind::List, .at = {9, 155, 382, 52}, .status = "Browsing Records",
         .list = {.groups = {{.heading = "Cantidad"}},
                  .columns = {{.source = "HMT:MATERIAL", .heading = "Material", .width = 40, .picture = "s10"},
                              {.source = "TMA:DESCRIPCION", .heading = "Descripción", .width = 181, .picture = "s40"},
                              {.source = "HMT:Q_EST", .heading = "Estimada", .width = 54, .picture = "n6.1", .group = 1},
                              {.source = "HMT:Q_REAL", .heading = "Real", .width = 24, .picture = "n6.1", .group = 1}}}},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {132, 213, 45, 14}, .icon = "Exits.ico"},
        {.use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = {180, 213, 45, 14}},
    },
  };
  // The reference is to a static, so it stays valid after the return, and later calls give the
  // same object without building it again.
  return r;
}

// The argument is evaluated first, so the resource is complete before registered is constructed.
// Static objects are destroyed in reverse order, so at exit registered goes first and the resource
// after it.
const Registered registered(kelvo005());

}  // namespace

}  // namespace kelvo::resources
