// kelvo: the program a user starts. For now it runs the generator's commands; with no command
// it makes the demo database when it is missing and shows what it holds.

#include <iostream>
#include <string>
#include <vector>

#include "tools/Main.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return kelvo::tools::demoOverviewMain(std::cout, std::cerr);
  const std::string& command = args.front();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "demo-db") return kelvo::tools::demoDbMain(rest, std::cout, std::cerr);
  if (command == "-h" || command == "--help" || command == "ayuda") {
    std::cout << "Uso: kelvo [ORDEN]\n"
                 "  (sin orden)   crea la base de datos de demostración si falta y muestra su resumen\n"
                 "  demo-db ...   genera una base de datos de demostración (kelvo demo-db --help)\n";
    return kelvo::tools::kExitOk;
  }
  std::cerr << "kelvo: orden desconocida: " << command << " (kelvo --help muestra las órdenes)\n";
  return kelvo::tools::kExitUsage;
}
