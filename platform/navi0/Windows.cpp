// The two value selectors' windows: the values of one classification (code and description)
// on a one-tab sheet, the select button under the list, the close button below the sheet.
#include "platform/navi0/Navi0.h"
#include "platform/ui/Resource.h"

namespace kelvo::navi0 {

namespace {

using ui::Kind;

// Both selectors share this layout. The labels ?BROWSE:1, ?SELECT:2 and ?CLOSE are looked up by
// name in the selector code, so renaming one means changing it there too. The two columns follow
// the order of the list's fields, code and then description. The sheet ends at y 166 (4 + 162):
// the select button ends at 162, inside it, and the close button starts at 169, below it.
ui::WindowResource valuesWindow(std::string name, std::string title, std::string tab) {
  return {
    .name = std::move(name),
    .label = "P1$QUICKWINDOW",
    .title = std::move(title),
    .at = { 0, 0, 256, 186 },
    .centred = true,
    .font = { "MS Sans Serif", 8 },
    .controls = {
        { .use = "?BROWSE:1",
          .kind = Kind::List,
          .at = { 8, 20, 240, 124 },
          .tip = "Escriba el código para buscarlo",
          .status = "Browsing Records",
          .list = { .columns = { { .heading = "Código", .width = 70, .picture = "s20" },
                                 { .heading = "Descripción", .width = 160, .picture = "s40" } },
                    .queueFields = 2 } },
        { .use = "?SELECT:2",
          .kind = Kind::Button,
          .text = "&Seleccionar",
          .at = { 195, 148, 53, 14 },
          .icon = "select.ico",
          .isDefault = true },
        { .use = "?CURRENTTAB", .kind = Kind::Sheet, .at = { 4, 4, 248, 162 } },
        { .use = "?TAB1", .kind = Kind::Tab, .text = std::move(tab), .parent = "?CURRENTTAB" },
        { .use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = { 207, 169, 45, 14 }, .icon = "Exits.ico" },
    },
  };
}

}  // namespace

const ui::WindowResource& SlcDTSWindow() {
  // Built on the first call; later calls return the same object.
  static const ui::WindowResource r = valuesWindow("Navi0$SlcDTS", "Valores de la Clasificación", "Valores Generales");
  return r;
}

const ui::WindowResource& SlcDTXWindow() {
  // Differs from the general window only in name, title and tab text.
  static const ui::WindowResource r =
      valuesWindow("Navi0$SlcDTX", "Valores de la Clasificación por Compañía", "Valores de la Compañía");
  return r;
}

}  // namespace kelvo::navi0
