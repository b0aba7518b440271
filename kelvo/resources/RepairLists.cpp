/*
 * Builds the columns of the repairs list and, around them, the complete window of a
 * pending-repairs list. The window function takes the caller's header controls, appends the common
 * sheet, list, locator and buttons, and asks the column function for the equipment-first order.
 * Results are returned by value; a caller that registers a window must keep it in lasting storage.
 */
#include "kelvo/resources/RepairLists.h"

#include <utility>

namespace kelvo::resources {

using ui::Kind;

// The columns need 383 of the list's 404 units in either order, since a swap leaves the sum alone.
ui::ListFormat repairColumns(bool equipmentFirst) {
  std::vector<ui::ColumnDef> columns{
    { .source = "NRP:N_SALIDA", .heading = "No. Salida", .width = 33, .picture = "n6" },
    { .source = "NRP:NRO_MAQUINA", .heading = "Equipo", .width = 48, .picture = "s12" },
    { .source = "NRP:PROVEEDOR", .heading = "Taller", .width = 40, .picture = "s10" },
    { .source = "NRP:F_SALIDA", .heading = "Fecha Sálida", .width = 41, .picture = "D5." },
    { .source = "NRP:F_ESTIMADA", .heading = "Regreso Estimado", .width = 57, .picture = "d5." },
    { .source = "NRP:DESCRIPCION", .heading = "Reparación", .width = 113, .picture = "s30" },
    { .source = "NRP:F_ENTRADA", .heading = "Fecha Entrega", .width = 47, .picture = "d5." },
    { .source = "LOC:ESTA", .heading = "Estado", .width = 4, .picture = "s1" }
  };
  // Relies on the exit number and the equipment being the first two entries: true gives Equipo,
  // No. Salida, Taller, and false leaves No. Salida, Equipo, Taller.
  if (equipmentFirst) std::swap(columns[0], columns[1]);
  return { .columns = std::move(columns) };
}

ui::WindowResource pendingRepairs(const char* name, const char* title, std::vector<ui::ControlDef> header, int closeX,
                                  int helpX) {
  // The header goes in first, so its controls precede the common ones; `header` is not read again
  // after the move.
  std::vector<ui::ControlDef> controls = std::move(header);
  // The list starts at 38, 4 lower than in Kelvo030 to make room for the header line, and is 4
  // shorter, so both end at 157.
  controls.insert(controls.end(),
                  {
                      { .use = "?BROWSE:1",
                        .kind = Kind::List,
                        .at = { 8, 38, 404, 119 },
                        .tip = "Browsing Records",
                        .list = repairColumns(true) },
                      { .use = "?CURRENTTAB", .kind = Kind::Sheet, .at = { 4, 12, 419, 152 } },
                      { .use = "?TAB1", .kind = Kind::Tab, .text = "Por Equipo", .parent = "?CURRENTTAB" },
                      { .use = "?PROMPT:NRO_MAQUINA",
                        .kind = Kind::Prompt,
                        .text = "Equipo : ",
                        .at = { 43, 26 },
                        .parent = "?TAB1" },
                      { .use = "?NRP:NRO_MAQUINA",
                        .kind = Kind::Entry,
                        .picture = "s12",
                        .at = { 74, 26, 55, 10 },
                        .tip = "Código de Máquina",
                        .parent = "?TAB1" },
                      { .use = "?CLOSE",
                        .kind = Kind::Button,
                        .text = "Salir",
                        .at = { closeX, 170, 45, 14 },
                        .icon = "Exits.ico" },
                      { .use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = { helpX, 170, 45, 14 } },
                  });
  return { .name = name,
           .label = "P1$QUICKWINDOW",
           .title = title,
           .at = { 0, 0, 427, 188 },
           .centred = true,
           .font = { "MS Sans Serif", 8 },
           .help = "rep800",
           .controls = std::move(controls) };
}

}  // namespace kelvo::resources
