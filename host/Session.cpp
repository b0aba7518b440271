/*
 * Ties one program run to the module: it names the database for the data layer, sets up the error
 * and settings managers, and lends those managers to the module. The constructor prepares all of
 * that, so both managers are ready before initModule passes their addresses on, and the destructor
 * takes it down in the opposite order, module first. The free functions look after the demo
 * database: they find its path, build it, or add the security tables to a file without them. The
 * checks and ensureDemoDatabase catch database exceptions and report them as Spanish text, an
 * empty string meaning success.
 */
#include "host/Session.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "kelvo/module/Module.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/INIClass.h"
#include "platform/db/Driver.h"
#include "platform/dt40/Database.h"
#include "platform/grd55/Demo.h"
#include "platform/grd55/Grd55.h"
#include "platform/grd55/Schema.h"
#include "platform/runtime/Date.h"
#include "tools/DemoDb.h"

namespace kelvo::host {

namespace fs = std::filesystem;

namespace {

// The host's error manager: every report also goes to standard error (standard output is
// the script's JSON), then is shown as the class library shows it.
class HostErrors : public classlib::ErrorClass {
 protected:
  void Show(std::string_view text, int level) override {
    // With a procedure name the line reads "kelvo: NAME: text"; without one, the name and its
    // colon are left out.
    const std::string procedure = GetProcedureName();
    std::cerr << "kelvo: " << (procedure.empty() ? std::string() : procedure + ": ") << text << '\n';
    classlib::ErrorClass::Show(text, level);
  }
};

}  // namespace

// Defined here so that the header needs no class library includes. The module is given pointers to
// both members, so this object must outlive the module.
struct Session::Managers {
  HostErrors errors;
  classlib::INIClass settings;
};

fs::path demoDatabasePath() {
  const std::string path = tools::demoPath();
  // When the generator has no path to offer, the file is demo.db in the working directory.
  return path.empty() ? fs::path("demo.db") : fs::path(path);
}

namespace {

const char* demoPassword() {
  const char* p = std::getenv("KELVO_DEMO_PASSWORD");
  // Set but empty counts as unset, so callers have a single null test for both cases.
  return p && *p ? p : nullptr;
}

// Security tables and demo users into a demo file that has none (one made by a generator run
// that did not add them).
void addDemoSecurity(const std::string& path) {
  auto conn = db::Connection::open(path, db::Access::ReadWrite);
  // The schema comes first because the users are stored in its tables.
  grd55::createSecuritySchema(*conn);
  grd55::addDemoUsersFromEnvironment(*conn);
}

// The test is whether the GRD_USUARIO table exists; its rows are not counted. Opening read-only
// keeps the check from changing the file.
bool hasUsers(const std::string& path) {
  auto conn = db::Connection::open(path, db::Access::ReadOnly);
  return tools::moduleTableExists(*conn, "GRD_USUARIO");
}

}  // namespace

std::string ensureDemoDatabase(const fs::path& path) {
  std::error_code ec;
  const std::string noPassword = " y para crearla hace falta la contraseña de sus usuarios: defina KELVO_DEMO_PASSWORD";
  if (fs::exists(path, ec)) {
    try {
      // A file that already has the table needs no password, so this test comes before the one on
      // KELVO_DEMO_PASSWORD.
      if (hasUsers(path.string())) return {};
      if (!demoPassword())
        return "La base de datos de demostración " + path.string() + " no tiene usuarios" + noPassword;
      addDemoSecurity(path.string());
    } catch (const std::exception& e) {
      return "No se pudo preparar la base de datos de demostración " + path.string() + ": " + e.what();
    }
    return {};
  }
  if (!demoPassword()) return "No hay base de datos de demostración en " + path.string() + noPassword;
  // A folder that already exists is not an error here.
  fs::create_directories(path.parent_path(), ec);
  if (ec) return "No se pudo crear la carpeta " + path.parent_path().string() + ": " + ec.message();

  // Made beside the target and renamed into place once complete, users included, so an
  // interrupted first run leaves no database without users behind.
  fs::path part = path;
  // For demo.db the working file is demo.db.nueva; one left by an interrupted run is removed
  // before starting.
  part += ".nueva";
  fs::remove(part, ec);
  try {
    tools::DemoRequest request;
    request.outPath = part.string();
    request.force = true;
    request.config.today = rt::today();
    request.usersPassword = demoPassword();
    tools::makeDemoDatabase(request);
    // This overload throws on failure, so a failed rename also reaches the catch below, which
    // deletes the working file.
    fs::rename(part, path);
  } catch (const std::exception& e) {
    fs::remove(part, ec);
    return std::string("No se pudo crear la base de datos de demostración: ") + e.what();
  }
  return {};
}

std::string displayName(std::string_view url) { return tools::displayUrl(url); }

Session::Session(std::string databaseUrl, std::string settingsFile)
    : databaseUrl_(std::move(databaseUrl)),
      settingsFile_(std::move(settingsFile)),
      managers_(std::make_unique<Managers>()) {
  dt40::setDatabase(databaseUrl_);
  managers_->errors.Init(classlib::ErrorStatusClass::ForThread());
  managers_->settings.Init(settingsFile_.empty() ? std::string_view("Kelvo.INI") : std::string_view(settingsFile_));
  // Must follow the settings manager's Init, since the limit may be fetched from it.
  applyReadTimeLimit();
}

void Session::applyReadTimeLimit() {
  // KELVO_READ_TIMEOUT wins (the driver reads it); else the settings file's choice.
  if (const char* env = std::getenv("KELVO_READ_TIMEOUT"); env && *env) return;
  const auto text = managers_->settings.TryFetch("Kelvo", "TiempoMaximoLectura");
  if (!text) return;
  long seconds = -1;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), seconds);
  // The whole text has to be a number of zero or more. "45" gives 45 seconds; "45s" stops at the
  // s, "-5" is negative and a number too big for long sets ec, so all three are ignored and the
  // limit stays as it was.
  if (ec == std::errc() && end == text->data() + text->size() && seconds >= 0)
    db::setReadTimeLimit(std::chrono::seconds(seconds));
}

Session::~Session() {
  // The module goes first because it holds pointers to both managers. After an explicit killModule
  // this call does nothing.
  if (initialised_) killModule();
  managers_->settings.Kill();
  managers_->errors.Kill();
}

std::string Session::checkDatabase() const {
  try {
    // The connection is only a trial: it is dropped at the end of the block.
    auto conn = db::Connection::open(databaseUrl_, db::Access::ReadOnly);
  } catch (const std::exception& e) {
    // The driver's message names the database already when it could find where it is.
    const std::string what = e.what();
    const std::string name = displayName(databaseUrl_);
    std::string_view path = databaseUrl_;
    // Drops the 7 characters of "sqlite:", so "sqlite:/data/demo.db" is looked for in the message
    // as "/data/demo.db".
    if (path.starts_with("sqlite:")) path.remove_prefix(7);
    if (what.find(name) != std::string::npos || what.find(path) != std::string::npos) return what;
    return "No se puede abrir la base de datos " + name + ": " + what;
  }
  return {};
}

std::string Session::checkSettings() const { return managers_->settings.Problem(); }

std::string Session::settingsNotice() const {
  if (!managers_->settings.ReadOnly()) return {};
  return "El archivo de configuración «" + managers_->settings.Path().string() +
         "» es de solo lectura: no se guardará la posición de las ventanas.";
}

grd55::LoginResult Session::login(std::string_view user, std::string_view password) {
  grd55::LoginResult r = grd55::login(user, password);
  // Keeps the name the security service returned, which need not be spelled as it was typed. A
  // refused login leaves the previous value.
  if (r.ok) user_ = r.state.user;
  return r;
}

void Session::initModule() {
  module::KELVO_INIT(&managers_->errors, &managers_->settings);
  initialised_ = true;
}

void Session::killModule() {
  if (killed_) return;
  // Set before the call, so that a second call made while the module is ending returns at once.
  killed_ = true;
  module::KELVO_KILL();
}

}  // namespace kelvo::host
