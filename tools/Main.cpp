/*
 * Turns the words after the command into one generation run and a read-back of its result.
 * Arguments and both passwords are settled first, and a problem there returns the usage status
 * before any database is touched. The run itself then goes through makeDemoDatabase, with signals
 * turned into cancellation requests. The finished database is opened afresh, read-only, from the
 * location in the report, so the printed rows come from what was really stored.
 */
#include "tools/Main.h"

#include <csignal>
#include <cstdlib>
#include <ostream>

#include "platform/db/Driver.h"
#include "platform/runtime/Date.h"
#include "tools/CommandLine.h"
#include "tools/DemoDb.h"
#include "tools/Summary.h"

namespace kelvo::tools {

namespace {

// Ctrl-C (or a TERM) stops the run cleanly: the temporary file is removed or the transaction
// rolled back. A second Ctrl-C ends the process at once.
extern "C" void onInterrupt(int signal) {
  cancelGeneration();
  // Only the signal that arrived goes back to its default; after a Ctrl-C, a first TERM still
  // comes through here.
  std::signal(signal, SIG_DFL);
}

// The callback keeps a reference to `err`, so the stream must outlive the returned Progress.
Progress progressTo(std::ostream& err) {
  Progress progress;
  progress.step = [&err](std::string_view step) { err << "  " << step << "...\n" << std::flush; };
  return progress;
}

}  // namespace

int demoDbMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  DemoDbArgs parsed;
  try {
    parsed = parseDemoDbArgs(args, rt::today());
  } catch (const DemoError& e) {
    err << "kelvo demo-db: " << e.what() << "\n\n" << demoDbUsage();
    return kExitUsage;
  }
  if (parsed.help) {
    out << demoDbUsage();
    return kExitOk;
  }
  if (!parsed.noUsers) {
    // Checked before anything is written: a run without the password leaves nothing behind.
    const char* password = std::getenv("KELVO_DEMO_PASSWORD");
    if (password == nullptr || *password == '\0') {
      err << "kelvo demo-db: defina KELVO_DEMO_PASSWORD con la contraseña de los usuarios de demostración "
             "(admin, consulta, taller, restringido), o use --no-users para generar sin usuarios\n";
      return kExitUsage;
    }
    parsed.request.usersPassword = password;
  }
  if (!parsed.request.readerRole.empty()) {
    const char* password = std::getenv("KELVO_READER_PASSWORD");
    if (password == nullptr || *password == '\0') {
      err << "kelvo demo-db: defina KELVO_READER_PASSWORD con la contraseña del rol " << parsed.request.readerRole
          << "\n";
      return kExitUsage;
    }
    parsed.request.readerPassword = password;
  }
  try {
    err << "Generando la base de datos de demostración...\n";
    // Must come before the handlers are installed: the other way round, a Ctrl-C landing in
    // between would be wiped out.
    resetCancellation();
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    const LoadReport report = makeDemoDatabase(parsed.request, progressTo(err));
    out << "\n";
    printLoadReport(report, out);
    out << "\n";
    auto conn = db::Connection::open(report.location, db::Access::ReadOnly);
    printDatabaseSummary(*conn, parsed.request.config.today, out, false);
    return kExitOk;
  } catch (const std::exception& e) {
    err << "kelvo demo-db: " << e.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace kelvo::tools
