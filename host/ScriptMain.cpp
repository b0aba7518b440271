/*
 * Takes a script run from its command-line words to an exit status. Arguments become options, a
 * watchdog thread starts, the script is read and parsed, settings and database are checked and the
 * user is logged in; then the module is initialised, the script played and the module shut down.
 * Up to the login, a stage that fails writes one JSON error line and returns its status before the
 * next begins. The main thread and the watchdog share one locked line writer, which must outlive
 * the watchdog and the runner.
 */
#include "host/ScriptMain.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "host/ModuleTarget.h"
#include "host/ScriptRunner.h"
#include "host/Session.h"

namespace kelvo::host {

namespace {

// First line of a file, line end dropped; nullopt when it cannot be read.
std::optional<std::string> firstLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  std::getline(in, line);
  // An empty file sets the fail bit but not the bad bit, so it gives an empty string rather than
  // nullopt.
  if (in.bad()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<std::string> wholeFile(std::istream& in) {
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

// Output lines from the script's thread and the watchdog's, never interleaved.
class LineWriter {
 public:
  explicit LineWriter(std::ostream& out) : out_(out) {}
  void operator()(const std::string& line) {
    std::lock_guard lock(mutex_);
    out_ << line << '\n';
    // Flushed line by line, so a reader sees each result at once and nothing written here is lost
    // if the watchdog ends the process.
    out_.flush();
  }

 private:
  std::mutex mutex_;
  std::ostream& out_;
};

std::string errorLine(std::string_view text) { return jsonLine({ { "error", std::string(text) } }); }

}  // namespace

std::string scriptUsage() {
  return "Uso: kelvo script [--db URL] [--settings ARCHIVO] --user USUARIO [--password-file ARCHIVO] "
         "[GUION]\n"
         "  La contraseña se toma de --password-file o de KELVO_PASSWORD.\n"
         "  Sin GUION (o con \"-\") el guion se lee de la entrada estándar.\n";
}

std::string scriptHelp() {
  // The exit codes below are inserted from the constants, so the help follows them if they change.
  return scriptUsage() +
         "\n"
         "Ejecuta ventanas del módulo sin pantalla y escribe una línea JSON por resultado.\n"
         "\n"
         "Opciones:\n"
         "  --db URL               base de datos: ruta, sqlite:RUTA o postgresql://...\n"
         "                         (por omisión, la base de demostración)\n"
         "  --settings ARCHIVO     archivo de configuración (por omisión, Kelvo.INI)\n"
         "  --user USUARIO         usuario con el que se inicia la sesión\n"
         "  --password-file ARCHIVO  su primera línea es la contraseña\n"
         "  --help, -h             esta ayuda\n"
         "\n"
         "Órdenes del guion (una por línea):\n"
         "  set NOMBRE VALOR       da valor a una variable o campo      set GLO:NRO_MAQUINA CAT-0001\n"
         "  print NOMBRE           escribe su valor                     print GlobalResponse\n"
         "  call ENTRADA           abre una ventana; las acciones que    call KEVLO:SLCARE\n"
         "    ...                  siguen la manejan hasta «end»\n"
         "  end\n"
         "\n"
         "Acciones dentro de call ... end (actúan sobre la ventana abierta más reciente):\n"
         "  expect PROCEDIMIENTO   falla si la ventana no es esa        expect Kevlo:SlcARE\n"
         "  dump                   escribe la ventana entera            dump\n"
         "  rows LISTA             escribe todas las filas de la lista  rows ?Browse:1\n"
         "  select LISTA N         elige la fila N de las que se ven    select ?Browse:1 3\n"
         "  type CONTROL TEXTO     escribe en una entrada               type ?GLO:FECHA_D 01.03.2024\n"
         "  accept CONTROL         acepta una entrada o una lista       accept ?GLO:FECHA_D\n"
         "  press CONTROL          pulsa un botón, opción o casilla     press ?Select:2\n"
         "  tab HOJA N             elige la pestaña N                   tab ?CurrentTab 2\n"
         "  locate LISTA TEXTO     escribe sobre la lista para buscar   locate ?Browse:1 TAL\n"
         "  key alt+f11|alt+f12    pulsa una tecla de seguridad         key alt+f11\n"
         "  popup LISTA OPCIÓN [ARCHIVO [csv|csv-es|xlsx|pdf] [overwrite]]\n"
         "                         elige una opción del menú emergente  popup ?Browse:1 \"Exportar...\" areas.csv\n"
         "                         (sin «&» ni «...»); exporta o imprime en ARCHIVO, en el\n"
         "                         formato dado o el de su extensión; uno que ya existe solo\n"
         "                         se reemplaza con «overwrite»\n"
         "  answer yes|no|ok|cancel  responde al mensaje abierto        answer ok\n"
         "  pick AAAA-MM-DD        responde al calendario abierto       pick 2024-03-15\n"
         "  close                  cierra la ventana                    close\n"
         "\n"
         "Comillas: una palabra con blancos va entre comillas dobles (dentro, \\\" es una comilla\n"
         "y \\\\ una barra): type ?LOC:TEXTO \"Planta de procesos\". Un «#» fuera de comillas empieza\n"
         "un comentario. Los verbos no distinguen mayúsculas; los controles tampoco.\n"
         "\n"
         "Salida: una línea JSON por resultado ({\"window\": ...}, {\"rows\": ...}, {\"message\": ...},\n"
         "{\"print\": ...}, {\"call\": ...}). El primer error escribe {\"error\": \"línea N: ...\"}, con la\n"
         "línea del guion donde ocurrió, y detiene el guion.\n"
         "\n"
         "Códigos de salida:\n"
         "  " +
         std::to_string(kScriptOk) +
         "  el guion terminó sin errores\n"
         "  " +
         std::to_string(kScriptFailed) +
         "  un error del guion, del inicio de sesión o del módulo\n"
         "  " +
         std::to_string(kScriptUsage) +
         "  argumentos no válidos, falta la contraseña o no se puede leer el guion\n"
         "  " +
         std::to_string(kScriptTimedOut) +
         "  el guion no terminó a tiempo (KELVO_SCRIPT_TIMEOUT, en segundos; 600 por omisión)\n"
         "\n"
         "Ejemplo:\n"
         "  printf 'set GlobalRequest 4\\ncall KEVLO:SLCARE\\n  locate ?Browse:1 t\\n  press ?Select:2\\nend\\nprint "
         "ARE:AREA\\n' |\n"
         "    KELVO_PASSWORD=... kelvo script --user consulta\n";
}

// Sets options only on the last step, so every early return leaves them empty with either help or
// an error set. The first problem met, reading left to right, is the one reported.
ScriptArguments parseScriptArguments(const std::vector<std::string>& args,
                                     const std::optional<std::string>& passwordFromEnvironment) {
  ScriptArguments result;
  ScriptOptions o;
  std::string passwordFile;
  // Kept apart from scriptFile because "-" leaves that empty: with "- a.txt" the second word must
  // still be refused as one too many.
  bool haveScript = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      // An empty word counts as a missing value. Otherwise the next word is consumed by moving i,
      // so the loop does not read it again as an option.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        result.error = "Falta el valor de " + a;
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      // Returns at once, so help needs neither user nor password.
      result.help = true;
      return result;
    } else if (a == "--db") {
      if (!value(o.database)) return result;
    } else if (a == "--settings") {
      if (!value(o.settingsFile)) return result;
    } else if (a == "--user") {
      if (!value(o.user)) return result;
    } else if (a == "--password-file") {
      if (!value(passwordFile)) return result;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" is not caught here, because of the size test; it goes on to mean standard
      // input.
      result.error = "Opción desconocida: " + a;
      return result;
    } else if (haveScript) {
      result.error = "Sobra un argumento: " + a + " (solo se admite un guion)";
      return result;
    } else {
      haveScript = true;
      if (a != "-") o.scriptFile = a;
    }
  }
  // Checked after the loop because the options may come in any order.
  if (o.user.empty()) {
    result.error = "Falta el usuario: --user USUARIO";
    return result;
  }
  // The file wins over the environment, and an unreadable file is an error rather than a reason to
  // fall back. A variable that is set but empty still counts as a password given.
  if (!passwordFile.empty()) {
    auto p = firstLine(passwordFile);
    if (!p) {
      result.error = "No se puede leer el archivo de contraseña: " + passwordFile;
      return result;
    }
    o.password = *p;
  } else if (passwordFromEnvironment) {
    o.password = *passwordFromEnvironment;
  } else {
    result.error = "Falta la contraseña: defina KELVO_PASSWORD o use --password-file ARCHIVO";
    return result;
  }
  result.options = std::move(o);
  return result;
}

Watchdog::Watchdog(std::chrono::seconds limit, std::function<void()> onTimeout) {
  // Started in the constructor's body, when the mutex, the condition variable and done_ already
  // exist. The thread keeps this, which is why the object cannot be copied.
  thread_ = std::thread([this, limit, onTimeout = std::move(onTimeout)] {
    std::unique_lock lock(mutex_);
    // The predicate covers both a spurious wake-up and a destructor that set done_ before the wait
    // began. It returns false only when the limit passed with done_ still unset.
    if (cv_.wait_for(lock, limit, [this] { return done_; })) return;
    // Runs on the watchdog's thread with the mutex still held. A destructor arriving now blocks on
    // that mutex, so the run cannot slip out with another status while the error line is being
    // written.
    if (onTimeout) onTimeout();
    std::cout.flush();
    // Ends the process without running destructors or exit handlers, which could wait on the stuck
    // thread. It need not flush streams either, hence the flush before it.
    std::_Exit(kScriptTimedOut);
  });
}

Watchdog::~Watchdog() {
  {
    // The lock must be released before the join: the waiting thread needs the mutex to wake, and
    // holding it here would deadlock.
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  cv_.notify_all();
  // A std::thread destroyed while still joinable would terminate the program.
  thread_.join();
}

std::chrono::seconds scriptTimeLimit() {
  if (const char* v = std::getenv("KELVO_SCRIPT_TIMEOUT")) {
    long n = 0;
    const char* end = v + std::char_traits<char>::length(v);
    auto [p, ec] = std::from_chars(v, end, n);
    // The whole text must be a positive number in range: "90" gives 90 seconds, while "90s", "0",
    // "-5" and an empty value fall through to 600.
    if (ec == std::errc() && p == end && n > 0) return std::chrono::seconds(n);
  }
  return std::chrono::seconds(600);
}

int scriptMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Declared before the watchdog, so it is destroyed after it; the timeout callback holds a
  // reference to it.
  LineWriter write(out);

  std::optional<std::string> envPassword;
  if (const char* p = std::getenv("KELVO_PASSWORD")) envPassword = std::string(p);
  ScriptArguments parsed = parseScriptArguments(args, envPassword);
  if (parsed.help) {
    out << scriptHelp();
    return kScriptOk;
  }
  if (!parsed.options) {
    // Written twice on purpose: as JSON for a program reading the output, and with the usage on
    // the error stream for a person.
    write(errorLine(parsed.error));
    err << parsed.error << '\n' << scriptUsage();
    return kScriptUsage;
  }
  ScriptOptions& o = *parsed.options;

  // From here on nothing may hang: not a script that never ends on standard input, not a window.
  Watchdog watchdog(scriptTimeLimit(), [&write] {
    write(errorLine("El guion no terminó en el tiempo previsto (KELVO_SCRIPT_TIMEOUT); se interrumpe."));
  });

  // Stays nullopt when the file does not open, so that case and a failed read share the error
  // below.
  std::optional<std::string> text;
  if (o.scriptFile.empty()) {
    text = wholeFile(std::cin);
  } else {
    std::ifstream in(o.scriptFile, std::ios::binary);
    if (in) text = wholeFile(in);
  }
  if (!text) {
    write(errorLine("No se puede leer el guion: " + (o.scriptFile.empty() ? "entrada estándar" : o.scriptFile)));
    return kScriptUsage;
  }
  // A bad line does not stop the run here. It becomes an Error command, reported when the runner
  // reaches it, after login.
  const std::vector<ScriptCommand> commands = parseScript(*text);

  if (o.database.empty()) {
    const auto path = demoDatabasePath();
    std::string problem = ensureDemoDatabase(path);
    if (!problem.empty()) {
      write(errorLine(problem));
      return kScriptFailed;
    }
    // Must be filled in before the session is built from it.
    o.database = path.string();
  }

  Session session(o.database, o.settingsFile);
  if (std::string problem = session.checkSettings(); !problem.empty()) {
    write(errorLine(problem));
    // A settings problem counts as a usage error, whereas a database problem below counts as a
    // failed run.
    return kScriptUsage;
  }
  if (std::string problem = session.checkDatabase(); !problem.empty()) {
    write(errorLine(problem));
    return kScriptFailed;
  }
  // Said once, on standard error: standard output is the script's own lines.
  if (std::string notice = session.settingsNotice(); !notice.empty()) err << "kelvo: " << notice << '\n';
  grd55::LoginResult login = session.login(o.user, o.password);
  // The password is not needed any more.
  std::fill(o.password.begin(), o.password.end(), '\0');
  if (!login.ok) {
    write(errorLine(login.message));
    return kScriptFailed;
  }

  bool ok = false;
  {
    // The runner keeps a reference to the target, so the target is declared first and destroyed
    // last. Both are gone before the session is.
    ModuleTarget target;
    // Built before initModule because its constructor installs the headless back end, which then
    // stays current through start-up, script and shutdown.
    ScriptRunner runner(target, [&write](const std::string& line) { write(line); });
    try {
      session.initModule();
      ok = runner.run(commands);
    } catch (const std::exception& e) {
      runner.fail(std::string("Error interno: ") + e.what());
      ok = false;
    }
    // A separate try, so that shutdown is attempted even after a failed start or script. If an
    // error was already reported, fail prints nothing more, and the first one stands.
    try {
      session.killModule();
    } catch (const std::exception& e) {
      runner.fail(std::string("Error al cerrar el módulo: ") + e.what());
      ok = false;
    }
  }
  return ok ? kScriptOk : kScriptFailed;
}

}  // namespace kelvo::host
