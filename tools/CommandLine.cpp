#include "tools/CommandLine.h"

#include <charconv>

#include "platform/runtime/Date.h"

namespace kelvo::tools {

namespace {

template <class Number>
Number parseNumber(const std::string& option, const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) {
    throw DemoError("El valor de " + option + " no es un número entero: \"" + text + "\"");
  }
  return value;
}

}  // namespace

DemoDbArgs parseDemoDbArgs(const std::vector<std::string>& args, rt::Date today) {
  DemoDbArgs out;
  out.request.config.today = today;
  bool scaleSeen = false, seedSeen = false, todaySeen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::string value;
    bool hasValue = false;
    if (option.starts_with("--")) {
      if (auto eq = option.find('='); eq != std::string::npos) {
        value = option.substr(eq + 1);
        option.resize(eq);
        hasValue = true;
      }
    }
    auto take = [&]() -> std::string {
      if (hasValue) return value;
      if (i + 1 >= args.size()) throw DemoError("Falta el valor de " + option);
      return args[++i];
    };
    auto once = [&](bool& seen) {
      if (seen) throw DemoError("La opción " + option + " se indicó dos veces");
      seen = true;
    };
    if (option == "-h" || option == "--help" || option == "--ayuda") {
      out.help = true;
    } else if (option == "--reader-role") {
      if (!out.request.readerRole.empty()) throw DemoError("La opción --reader-role se indicó dos veces");
      out.request.readerRole = take();
      if (out.request.readerRole.empty()) throw DemoError("Falta el valor de --reader-role");
    } else if (option == "--no-users") {
      if (hasValue) throw DemoError("La opción --no-users no lleva valor");
      out.noUsers = true;
    } else if (option == "--force") {
      if (hasValue) throw DemoError("La opción --force no lleva valor");
      out.request.force = true;
    } else if (option == "--out") {
      if (!out.request.outPath.empty()) throw DemoError("La opción --out se indicó dos veces");
      out.request.outPath = take();
      if (out.request.outPath.empty()) throw DemoError("Falta el valor de --out");
    } else if (option == "--db") {
      if (!out.request.dbUrl.empty()) throw DemoError("La opción --db se indicó dos veces");
      out.request.dbUrl = take();
      if (out.request.dbUrl.empty()) throw DemoError("Falta el valor de --db");
    } else if (option == "--scale") {
      once(scaleSeen);
      const std::string text = take();
      const long long scale = parseNumber<long long>(option, text);
      if (scale < kMinScale || scale > kMaxScale) {
        throw DemoError("La escala debe ser un entero entre " + std::to_string(kMinScale) + " y " +
                        std::to_string(kMaxScale) + ": \"" + text + "\"");
      }
      out.request.config.scale = static_cast<int>(scale);
    } else if (option == "--seed") {
      once(seedSeen);
      out.request.config.seed = parseNumber<std::uint64_t>(option, take());
    } else if (option == "--today") {
      once(todaySeen);
      const std::string text = take();
      const auto date = rt::dateFromIso(text);
      if (!date || *date == 0) throw DemoError("La fecha de --today debe tener la forma AAAA-MM-DD: \"" + text + "\"");
      out.request.config.today = *date;
    } else {
      throw DemoError("Opción desconocida: " + args[i]);
    }
  }
  if (!out.request.outPath.empty() && !out.request.dbUrl.empty()) {
    throw DemoError("Indique --out o --db, no los dos");
  }
  return out;
}

std::string demoDbUsage() {
  return "Uso: kelvo demo-db [--out ARCHIVO | --db URL] [--scale N] [--seed S] [--today AAAA-MM-DD] [--force]\n"
         "                      [--no-users] [--reader-role ROL]\n"
         "\n"
         "Genera la base de datos de demostración del módulo.\n"
         "  --out ARCHIVO   archivo SQLite nuevo (por omisión: la carpeta de datos del usuario,\n"
         "                  $XDG_DATA_HOME/kelvo/demo.db o ~/.local/share/kelvo/demo.db)\n"
         "  --db URL        base de datos existente: postgresql://USUARIO:CLAVE@SERVIDOR:PUERTO/BASE,\n"
         "                  o la ruta de un archivo SQLite\n"
         "  --scale N       tamaño, de 1 a 10000: 1 es la demostración pequeña (unos 50 equipos,\n"
         "                  300 preventivos, 2.000 mantenimientos realizados); crece en proporción:\n"
         "                  3200 da 1.026.198 preventivos y 6.389.172 mantenimientos realizados\n"
         "  --seed S        semilla: la misma semilla, escala y fecha dan la misma base de datos\n"
         "  --today FECHA   fecha de referencia de los datos (por omisión, hoy)\n"
         "  --force         reemplaza el archivo, o borra y vuelve a crear las tablas del módulo\n"
         "  --no-users      sin las tablas de seguridad ni los usuarios de demostración\n"
         "  --reader-role ROL  con --db postgresql://...: crea o actualiza el rol ROL con el que el\n"
         "                  módulo se conecta: solo SELECT sobre sus tablas, sin TEMP, sesiones de solo\n"
         "                  lectura; su contraseña viene de la variable KELVO_READER_PASSWORD\n"
         "\n"
         "Los usuarios de demostración (admin, consulta, taller, restringido) reciben la contraseña\n"
         "de la variable de entorno KELVO_DEMO_PASSWORD, que hace falta salvo con --no-users.\n";
}

}  // namespace kelvo::tools
