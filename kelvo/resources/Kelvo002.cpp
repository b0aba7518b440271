// The query frame window ("mconsulta"): an application frame with the standard menus and the
// module's background picture.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;
using ui::StdAction;

namespace {

// Describes the application frame and its menu bar as static data. The resource is built inside
// the function on its first call, which the registration object below makes, so the frame is
// registered while the program's namespace-scope objects are being initialised. The menu items do
// their work through the standard action set on each of them.
const ui::WindowResource& kelvo002() {
  // The controls form a flat list: an item belongs to a menu only because its .parent string
  // equals that menu's .use, so "?EXIT" lands under "&File" through "?FILEMENU". Change both
  // strings together.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo002",
    .label = "P1$APPFRAME",
    .at = {0, 0, 310, 193},
    .centred = true,
    .font = {"MS Sans Serif", 8},
    .systemMenu = true,
    .resizable = true,
    .maximizable = true,
    .frame = true,
    .wallpaper = "fondo.jpg",
    .statusBar = {310},
    .controls = {
        {.use = "?FILEMENU", .kind = Kind::Menu, .text = "&File"},
        {.use = "?PRINTSETUP", .kind = Kind::Item, .text = "P&rint Setup...", .status = "Setup Printer",
         .parent = "?FILEMENU", .std = StdAction::PrintSetup},
        {.use = "?EXIT", .kind = Kind::Item, .text = "E&xit", .status = "Exit this application",
         .parent = "?FILEMENU", .std = StdAction::Close},
        {.use = "?HELPMENU", .kind = Kind::Menu, .text = "&Help", .status = "Windows Help"},
        {.use = "?HELPINDEX", .kind = Kind::Item, .text = "&Contents",
         .status = "View the contents of the help file", .parent = "?HELPMENU", .std = StdAction::HelpIndex},
        {.use = "?HELPSEARCH", .kind = Kind::Item, .text = "&Search for Help On...",
         .status = "Search for help on a subject", .parent = "?HELPMENU", .std = StdAction::HelpSearch},
        {.use = "?HELPONHELP", .kind = Kind::Item, .text = "&How to Use Help", .status = "How to use Windows Help",
         .parent = "?HELPMENU", .std = StdAction::HelpOnHelp},
    },
  };
  return r;
}

// The unnamed namespace keeps this name local to the file, so the other window files can each have
// their own registered.
const Registered registered(kelvo002());

}  // namespace

}  // namespace kelvo::resources
