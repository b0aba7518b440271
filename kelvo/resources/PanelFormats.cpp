#include "kelvo/resources/PanelFormats.h"

namespace kelvo::resources {

ui::ListFormat panelInstructions() {
  return { .columns = { { .heading = "Secuencia", .width = 37, .picture = "N05" },
                        { .heading = "Instrucción", .width = 36, .picture = "N05" },
                        { .heading = "Descripción", .width = 103, .picture = "s35" },
                        { .heading = "Fecha Cumplida", .width = 32, .picture = "D5." } },
           .queueFields = 6 };
}

ui::ListFormat panelCrews() {
  return { .groups = { { .heading = "Horas", .width = 71 } },
           .columns = { { .heading = "Cuadrilla", .width = 27, .picture = "S2" },
                        { .heading = "Descripción", .width = 80, .picture = "s20" },
                        { .heading = "Estimadas", .width = 35, .picture = "n6.1", .group = 1 },
                        { .heading = "Reales",
                          .width = 24,
                          .picture = "n6.1",
                          .group = 1,
                          .resizable = false,
                          .rightBorder = false },
                        { .heading = "Supervisor", .width = 48, .picture = "S12" } },
           .queueFields = 8 };
}

ui::ListFormat panelMaterials() {
  return { .groups = { { .heading = "Cantidad" } },
           .columns = { { .heading = "Material", .width = 47, .picture = "S10" },
                        { .heading = "Descripción", .width = 160, .picture = "s40" },
                        { .heading = "Estimada", .width = 43, .picture = "n6.1", .group = 1 },
                        { .heading = "Real", .width = 24, .picture = "n6.1", .group = 1 } },
           .queueFields = 7 };
}

}  // namespace kelvo::resources
