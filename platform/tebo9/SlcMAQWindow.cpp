// The equipment selector's window: the equipment on a one-tab sheet, the select button under
// the list, the close button below the sheet.
#include "platform/tebo9/Tebo9.h"
#include "platform/ui/Resource.h"

namespace kelvo::tebo9 {

using ui::Kind;

// The control names tie this layout to the selector's code, which looks for ?BROWSE:1, ?SELECT:2
// and ?CLOSE by these exact strings, so a rename here must be made there too. The sheet ends at 4
// + 162 = 166, which leaves the close button at 169 clear below it.
const ui::WindowResource& SlcMAQWindow() {
  // Built on the first call and shared by later ones; the language makes that first initialisation
  // thread-safe, and the returned reference stays valid afterwards.
  static const ui::WindowResource r{
    .name = "Tebo9$SlcMAQ",
    .label = "P1$QUICKWINDOW",
    .title = "Selección de Equipos",
    .at = {0, 0, 256, 186},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .controls = {
        {.use = "?BROWSE:1", .kind = Kind::List, .at = {8, 20, 240, 124},
         .tip = "Escriba el número del equipo para buscarlo", .status = "Browsing Records",
         .list = {.columns = {{.source = "MAQ:NRO_MAQUINA", .heading = "Equipo", .width = 70, .picture = "s16"},
                              {.source = "MAQ:DESCRIPCION", .heading = "Descripción", .width = 160, .picture = "s40"}}}},
        {.use = "?SELECT:2", .kind = Kind::Button, .text = "&Seleccionar", .at = {195, 148, 53, 14},
         .icon = "select.ico", .isDefault = true},
        {.use = "?CURRENTTAB", .kind = Kind::Sheet, .at = {4, 4, 248, 162}},
        {.use = "?TAB1", .kind = Kind::Tab, .text = "Por Número", .parent = "?CURRENTTAB"},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {207, 169, 45, 14}, .icon = "Exits.ico"},
    },
  };
  return r;
}

}  // namespace kelvo::tebo9
