/*
 * Builds the column layouts of three detail lists, for instructions, crews and materials. Each
 * call returns a new ListFormat by value, so a caller can alter its own without touching the
 * others, and the functions share no state.
 */
#include "kelvo/resources/PanelFormats.h"

namespace kelvo::resources {

// Two prefixes are mixed: the INS columns stand first and last, with the TIN number and text
// between them.
ui::ListFormat panelInstructions() {
  return { .columns = { { .source = "INS:SEC", .heading = "Secuencia", .width = 37, .picture = "N05" },
                        { .source = "TIN:NRO_INST", .heading = "Instrucción", .width = 36, .picture = "N05" },
                        { .source = "TIN:INSTRUCCION", .heading = "Descripción", .width = 103, .picture = "s35" },
                        { .source = "INS:F_CUMPL", .heading = "Fecha Cumplida", .width = 32, .picture = "D5." } } };
}

// The "Horas" group is 71 wide while its two columns take 35 + 24 = 59. The second one turns off
// its resizing and right border.
ui::ListFormat panelCrews() {
  return { .groups = { { .heading = "Horas", .width = 71 } },
           .columns = {
               { .source = "CUA:NMB_CUAD", .heading = "Cuadrilla", .width = 27, .picture = "S2" },
               { .source = "TCU:DESCRIP", .heading = "Descripción", .width = 80, .picture = "s20" },
               { .source = "CUA:HORAS_EST", .heading = "Estimadas", .width = 35, .picture = "n6.1", .group = 1 },
               { .source = "CUA:HORAS_REAL",
                 .heading = "Reales",
                 .width = 24,
                 .picture = "n6.1",
                 .group = 1,
                 .resizable = false,
                 .rightBorder = false },
               { .source = "TCU:SUPERVISOR", .heading = "Supervisor", .width = 48, .picture = "S12" } } };
}

// No width is given for "Cantidad"; its two columns take 43 + 24 = 67.
ui::ListFormat panelMaterials() {
  return { .groups = { { .heading = "Cantidad" } },
           .columns = { { .source = "MAT:MATERIAL", .heading = "Material", .width = 47, .picture = "S10" },
                        { .source = "TMA:DESCRIPCION", .heading = "Descripción", .width = 160, .picture = "s40" },
                        { .source = "MAT:Q_EST", .heading = "Estimada", .width = 43, .picture = "n6.1", .group = 1 },
                        { .source = "MAT:Q_REAL", .heading = "Real", .width = 24, .picture = "n6.1", .group = 1 } } };
}

}  // namespace kelvo::resources
