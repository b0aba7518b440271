/*
 * Assembles a complete window resource from the parts that differ between two windows and a detail
 * panel that is the same in both. The caller's top controls come first, then its history list,
 * then the panel, whose controls are all shifted down by one offset. Nothing is registered or kept
 * here: the finished resource is returned by value, and the caller decides what to do with it.
 */
#include "kelvo/resources/HistoryLists.h"

#include <utility>

namespace kelvo::resources {

using ui::Kind;

ui::WindowResource historyWindow(const char* name, const char* title, int height, std::vector<ui::ControlDef> top,
                                 ui::ControlDef history, int dy) {
  // Panel positions are written as they stand with dy = 0, and only y is shifted: with dy = 20 the
  // ?CLOSE button would go from y 87 to 107, its x and size unchanged. Labels leave out w and h,
  // which then stay 0. A control added to the panel must go through this helper too, or it stays
  // behind when the panel moves.
  auto at = [dy](int x, int y, int w = 0, int h = 0) { return ui::Rect{ x, y + dy, w, h }; };
  std::vector<ui::ControlDef> controls = std::move(top);
  controls.push_back(std::move(history));
  // Columns with .group = 1 stand under their list's one group heading, such as Estimadas and
  // Reales under Horas. The totals ?LOC:H_ES and ?LOC:H_R are separate controls with fixed x
  // positions, 319 and 353, so changing the column widths of ?LIST:2 does not move them along.
  controls.insert(
      controls.end(),
      {
          { .use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = at(125, 87, 45, 12), .icon = "Exits.ico" },
          { .use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = at(173, 87, 45, 12) },
          { .use = "?STRING1",
            .kind = Kind::Label,
            .text = "Historia de Instrucciones del Preventivo",
            .at = at(10, 99),
            .bold = true },
          { .use = "?STRING2",
            .kind = Kind::Label,
            .text = "Historia de Cuadrillas del Preventivo",
            .at = at(204, 99),
            .bold = true },
          { .use = "?LIST",
            .kind = Kind::List,
            .at = at(10, 111, 189, 61),
            .status = "Browsing Records",
            .list = { .columns = { { .heading = "Secuencia", .width = 23, .picture = "n05" },
                                   { .heading = "Instrucción", .width = 107, .picture = "s35" },
                                   { .heading = "Fecha Cumplido", .width = 32, .picture = "D5." } },
                      .queueFields = 6 } },
          { .use = "?LIST:2",
            .kind = Kind::List,
            .at = at(204, 111, 195, 60),
            .status = "Browsing Records",
            .list = { .groups = { { .heading = "Horas", .width = 73 } },
                      .columns = { { .heading = "Cuadrilla", .width = 26, .picture = "s2" },
                                   { .heading = "Descripción", .width = 82, .picture = "s20" },
                                   { .heading = "Estimadas", .width = 39, .picture = "n6.1", .group = 1 },
                                   { .heading = "Reales", .width = 24, .picture = "n6.1", .group = 1 },
                                   { .heading = "Supervisor", .width = 48, .picture = "S12" } },
                      .queueFields = 9 } },
          { .use = "?BUTTON4", .kind = Kind::Button, .text = "Trabajadores", .at = at(205, 175, 50, 12) },
          { .use = "?STRING5", .kind = Kind::Label, .text = "Total Horas . . .", .at = at(259, 175) },
          { .use = "?LOC:H_ES", .kind = Kind::String, .picture = "n8.0", .at = at(319, 175, 34, 10) },
          { .use = "?LOC:H_R", .kind = Kind::String, .picture = "n8.0", .at = at(353, 175, 34, 10) },
          { .use = "?STRING6",
            .kind = Kind::Label,
            .text = "Historia de Materiales del Preventivo",
            .at = at(9, 176),
            .bold = true },
          { .use = "?LIST:3",
            .kind = Kind::List,
            .at = at(9, 191, 392, 57),
            .status = "Browsing Records",
            .list = { .groups = { { .heading = "Cantidad" } },
                      .columns = { { .heading = "Material", .width = 40, .picture = "s10" },
                                   { .heading = "Descripción", .width = 160, .picture = "s40" },
                                   { .heading = "Estimadas", .width = 39, .picture = "n6.1", .group = 1 },
                                   { .heading = "Reales", .width = 24, .picture = "n6.1", .group = 1 } },
                      .queueFields = 8 } },
      });
  // The height is taken as given and not worked out from dy. The lowest control, ?LIST:3, ends at
  // 191 + 57 = 248 plus dy, so the caller must pass a height that leaves room for that.
  return { .name = name,
           .label = "P1$QUICKWINDOW",
           .title = title,
           .at = { 0, 0, 409, height },
           .centred = true,
           .font = { "MS Sans Serif", 8 },
           .help = "imp030a",
           .controls = std::move(controls) };
}

}  // namespace kelvo::resources
