// kelvo: the program a user starts. With no command (or only --db / --settings) it is the
// desktop application; `kelvo script` runs windows headless; `kelvo demo-db` makes databases.

#include <iostream>
#include <string>
#include <vector>

#include "host/ScriptMain.h"
#include "host/desktop/Desktop.h"
#include "tools/Main.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args.front() == "--db" || args.front() == "--settings")
    return kelvo::host::desktopMain(argc, argv, args);
  const std::string& command = args.front();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "script") return kelvo::host::scriptWithReports(argc, argv, rest);
  if (command == "demo-db") return kelvo::tools::demoDbMain(rest, std::cout, std::cerr);
  if (command == "-h" || command == "--help" || command == "ayuda") {
    std::cout << "Uso: kelvo [ORDEN]\n"
                 "  (sin orden) [--db URL] [--settings ARCHIVO]\n"
                 "                la aplicación de escritorio (por omisión, la base de demostración)\n"
                 "  script ...    ejecuta un guion sin pantalla y escribe JSON (kelvo script --help)\n"
                 "  demo-db ...   genera una base de datos de demostración (kelvo demo-db --help)\n";
    return kelvo::tools::kExitOk;
  }
  std::cerr << "kelvo: orden desconocida: " << command << " (kelvo --help muestra las órdenes)\n";
  return kelvo::tools::kExitUsage;
}
