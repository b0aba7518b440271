// The query frame window: the application's frame with its standard menus and background
// picture. It runs the reduced frame: anyone may open it (no access check, no control
// rights, no Alt+F12); it keeps Alt+F11 and its saved position, and holds the periodicity
// table open with its related tables while it runs.
#include "kelvo/launchers/Launchers.h"
#include "kelvo/lists/ListWindow.h"

namespace kelvo::launchers {

namespace {

const lists::WindowDecl kMConsulta{
  .frame = { .firstField = 0, .tables = { .primary = "TPE", .openRelated = true }, .secured = false },
};

}  // namespace

void MCONSULTA() { lists::run(kMConsulta); }

}  // namespace kelvo::launchers
