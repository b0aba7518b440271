/*
 * Answers the windows' security questions by running each read on the calling thread's connection
 * and falling back to a restrictive answer when the read fails. The reason for a failure stays in
 * a per-thread text, which the message functions turn into what the person sees, so they belong on
 * the same thread and before the next read replaces it. Connections and windows come from
 * replaceable hooks shared by the whole process under one mutex. Login state feeds the definition
 * editor and the technical sheet, while the access check sets the thread's rights.
 */
#include "platform/grd55/Grd55.h"

#include <mutex>

#include "platform/dt40/Database.h"
#include "platform/grd55/Security.h"
#include "platform/grd55/Windows.h"

namespace kelvo::grd55 {

namespace {

// An empty function or null pointer here selects the default, so clearing a hook restores the
// built-in behaviour.
struct Config {
  std::mutex mutex;
  ConnectionProvider provider;
  WriterFactory writer;
  std::shared_ptr<Presenter> presenter;
};

Config& config() {
  static Config c;
  return c;
}

// Throws when no database is named or it cannot be opened; GRD045 turns that into a message. The
// factory is copied under the lock and called outside it, because the mutex is not recursive and a
// factory that set a hook would deadlock.
std::unique_ptr<db::Connection> openWriter() {
  WriterFactory factory;
  {
    std::lock_guard lock(config().mutex);
    factory = config().writer;
  }
  if (factory) return factory();
  const std::string url = dt40::database();
  if (url.empty()) throw std::runtime_error("no se ha indicado la base de datos");
  return db::Connection::open(url, db::Access::ReadWrite);
}

thread_local std::string lastError;

// Runs one read of the security; on failure remembers why (for lastSecurityError) and gives
// `refused`.
template <class T, class Read>
T guarded(Read read, T refused) {
  db::Connection* c = readConnection();
  if (c == nullptr) {
    lastError = "No se pudo leer la seguridad de Kelvo: no se pudo abrir la base de datos.";
    return refused;
  }
  try {
    T answer = read(*c);
    // Cleared only once the read has returned, so an empty text means the thread's latest guarded
    // read succeeded.
    lastError.clear();
    return answer;
  } catch (const std::exception& e) {
    lastError = std::string("No se pudo leer la seguridad de Kelvo: ") + e.what();
    return refused;
  }
}

}  // namespace

std::string lastSecurityError() { return lastError; }

std::string refusalText(std::string_view procedure, std::string_view application) {
  std::string title(rt::clip(procedure));
  // The result is ignored: if the read fails, the title stays the procedure's own name. This read
  // also overwrites lastError, so showRefusal takes its copy of the fault first.
  guarded<bool>(
      [&](db::Connection& c) {
        if (auto p = SecurityReader(c).procedure(application, procedure); p && !rt::clip(p->title).empty())
          title = rt::clip(p->title);
        return true;
      },
      false);
  return "No tiene autorización para abrir «" + title + "».";
}

void showRefusal(std::string_view procedure, std::string_view application) {
  const std::string fault = lastSecurityError();
  auto p = presenter();
  if (!p) return;
  // An unreadable security refuses too, but says why rather than look like a refusal.
  if (!fault.empty())
    p->showError(fault, kSecurityCaption);
  else
    p->showError(refusalText(procedure, application), kSecurityCaption);
}

void showSecurityFault() {
  const std::string fault = lastSecurityError();
  if (fault.empty()) return;
  if (auto p = presenter()) p->showError(fault, kSecurityCaption);
}

void setConnectionProvider(ConnectionProvider provider) {
  std::lock_guard lock(config().mutex);
  config().provider = std::move(provider);
}

void setWriterFactory(WriterFactory factory) {
  std::lock_guard lock(config().mutex);
  config().writer = std::move(factory);
}

void setPresenter(std::shared_ptr<Presenter> p) {
  std::lock_guard lock(config().mutex);
  config().presenter = std::move(p);
}

// Builds the default on first request and keeps it. The shared pointer lets a caller finish with a
// presenter that another thread replaces meanwhile.
std::shared_ptr<Presenter> presenter() {
  std::lock_guard lock(config().mutex);
  if (!config().presenter) config().presenter = std::make_shared<WindowPresenter>();
  return config().presenter;
}

db::Connection* readConnection() {
  ConnectionProvider provider;
  {
    std::lock_guard lock(config().mutex);
    provider = config().provider;
  }
  if (provider) return provider();
  try {
    // Only borrowed: the data module keeps ownership, so callers must not delete it.
    return &dt40::connection();
  } catch (const std::exception&) {
    // No connection means every check refuses; the next call tries again.
    return nullptr;
  }
}

void closeThreadConnection() { dt40::releaseThreadConnection(); }

LoginResult login(std::string_view user, std::string_view password, std::string_view application) {
  db::Connection* c = readConnection();
  if (c == nullptr) return { false, "No se pudo abrir la base de datos para comprobar el usuario.", {} };
  LoginResult r = checkLogin(*c, user, password, application);
  // The previous window's rights and procedure are dropped along with the previous user; a failed
  // login leaves all three as they were.
  if (r.ok) {
    setLoginState(r.state);
    setCurrentRights({});
    setCurrentProcedure({});
  }
  return r;
}

void logout() {
  clearLoginState();
  setCurrentRights({});
  setCurrentProcedure({});
}

rt::Byte O_VERIFI(std::string_view procedure, std::string_view application, std::string_view user) {
  const Access a = guarded<Access>(
      [&](db::Connection& c) { return SecurityReader(c).access(procedure, application, user); }, Access{});
  // Stored on refusal too, so rights from an earlier window never outlive a refused check.
  setCurrentRights(a.rights);
  return a.allowed ? 1 : 0;
}

std::string LEERSPR(std::string_view procedure, std::string_view application) {
  return guarded<std::string>(
      [&](db::Connection& c) { return SecurityReader(c).controlRightsFlag(procedure, application); }, "1");
}

std::string LEERSCC(std::string_view group, std::string_view label, std::string_view procedure,
                    std::string_view application) {
  // The fallback is '1' for SCCNOEJEC and a blank for SCCVER. LEERSPR falls back to "1" as well,
  // so with unreadable tables a window goes on to ask here and gets "1 ".
  return guarded<std::string>(
      [&](db::Connection& c) { return SecurityReader(c).controlRule(group, label, procedure, application); }, "1 ");
}

void O_TRAERTF(std::string_view procedure, std::string_view module, std::string_view application,
               std::string_view sheetName) {
  auto p = presenter();
  if (!p) return;
  p->showTechnicalSheet(buildTechnicalSheet(readConnection(), procedure, module, application, sheetName, loginState()));
}

void GRD045(GrdQueueCtl& controls, GrdQueueCmp& /*fields: no window fills it*/) {
  auto p = presenter();
  if (!p) return;
  static constexpr std::string_view caption = "Definición de Seguridad";
  // Who edits is the signed-in user, never what a variable says.
  const LoginState who = loginState();
  const std::string procedure = currentProcedure();
  if (rt::clip(procedure).empty()) {
    p->showError("No se indicó el procedimiento cuya seguridad se define.", caption);
    return;
  }
  // The caller asked O_VERIFI("GRD045") already; asked again here so that the editor never
  // opens for a user who may not use it, whoever calls it. Read without touching the rights
  // of the calling window.
  const bool allowed = guarded<bool>(
      [&](db::Connection& c) { return SecurityReader(c).access(kEditorProcedure, who.application, who.user).allowed; },
      false);
  if (!allowed) {
    showRefusal(kEditorProcedure, who.application);
    return;
  }

  std::vector<std::string> labels;
  for (const auto& e : controls) labels.emplace_back(rt::clip(e.NOMBRECONTROL.view()));
  std::unique_ptr<ControlRightsEditor> editor;
  try {
    editor = std::make_unique<ControlRightsEditor>(openWriter(), who.application, procedure, labels, who.user);
  } catch (const std::exception& e) {
    p->showError(std::string("No se pudo abrir la seguridad para modificarla: ") + e.what(), caption);
    return;
  }
  // The editor and its connection last until this call returns, so edits not saved by then are
  // lost.
  p->runEditor(*editor);
}

void O_CALENDAR(rt::Long& date) {
  auto p = presenter();
  if (!p) return;
  if (auto chosen = p->pickDate(date)) date = *chosen;
}

}  // namespace kelvo::grd55
