/*
 * Supplies what window tests share: a sample window resource with a list, a sheet of two tabs, an
 * entry and buttons, and a loop that reads a window's events until it ends. Tests build a Window
 * from the resource and open it, then either pass it to the loop, which returns the events it
 * read, or read events themselves.
 */
#include "tests/platform/ui/TestWindows.h"

namespace kelvo::ui::test {

const WindowResource& listWindow() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. Control numbers follow this order from 1, so a control inserted in the middle
  // shifts the ones after it.
  static const WindowResource
      r{ .name = "Test$Test001",
         .label = "P1$QUICKWINDOW",
         .title = "Areas de prueba",
         .at = { 10, 20, 230, 180 },
         .centred = true,
         .font = { .face = "MS Sans Serif", .size = 8 },
         .help = "imp0803a",
         .controls = {
             { .use = "?BROWSE:1",
               .kind = Kind::List,
               .at = { 8, 20, 212, 100 },
               .status = "Browsing Records",
               .list = { .groups = { { .heading = "Zona" } },
                         .columns = { { .heading = "Area", .width = 25, .picture = "s3", .group = 1 },
                                      { .heading = "Descripción", .width = 60, .picture = "s20", .group = 1 },
                                      { .heading = "Oculta", .width = 0 },
                                      { .heading = "Orden", .width = 20, .align = Align::Right } },
                         .queueFields = 5 } },
             { .use = "?Select:2", .kind = Kind::Button, .text = "&Seleccionar", .icon = "select.ico" },
             { .use = "?CurrentTab", .kind = Kind::Sheet, .at = { 4, 4, 222, 150 } },
             { .use = "?Tab1", .kind = Kind::Tab, .text = "Area", .parent = "?CurrentTab" },
             { .use = "?Tab2", .kind = Kind::Tab, .text = "Otra", .parent = "?CurrentTab" },
             { .use = "?GLO:FECHA_D",
               .kind = Kind::Entry,
               .picture = "d6.",
               .at = { 29, 125, 40, 8 },
               .tip = "Desde",
               .parent = "?Tab1" },
             { .use = "?LOC:TOTAL", .kind = Kind::String, .picture = "n8.0", .at = { 80, 125 } },
             { .use = "?Open", .kind = Kind::Button, .text = "Abrir" },
             { .use = "?Close", .kind = Kind::Button, .text = "Salir", .icon = "Exits.ico" },
             { .use = "?Help", .kind = Kind::Button, .text = "Ayuda" },
         } };
  return r;
}

std::vector<Event> runLoop(Window& window, const std::function<bool(Window&, const Event&)>& onEvent) {
  std::vector<Event> seen;
  for (;;) {
    Event e = window.waitEvent();
    seen.push_back(e);
    // The close is recorded in seen but not given to onEvent, which therefore cannot refuse it.
    if (e.kind == Event::Kind::CloseWindow) break;
    if (onEvent && !onEvent(window, e)) break;
  }
  // Both breaks lead here. An exception from waitEvent or onEvent does not, and skips this close.
  window.close();
  return seen;
}

}  // namespace kelvo::ui::test
