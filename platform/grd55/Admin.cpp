/*
 * Writes the security tables: applications, groups, users, procedures, rights and control rules.
 * Each put method first normalises and checks its arguments, then confirms that the parent rows it
 * depends on exist, and only then changes anything, so a refused argument leaves the tables as
 * they were. Keys come from securityKey, and some tables store the typed form beside the key for
 * display. The methods start no transaction themselves. Callers that need several statements to
 * succeed together hold a Transaction around them and commit it at the end.
 */
#include "platform/grd55/Admin.h"

#include <stdexcept>

#include "platform/grd55/Password.h"
#include "platform/grd55/Schema.h"
#include "platform/runtime/Text.h"

namespace kelvo::grd55 {

namespace {

// A name used as a key: not blank, at most `size` characters.
std::string checkedKey(std::string_view what, std::string_view text, std::size_t size) {
  // The limits apply to the normalised key, since that is what is stored and compared, while the
  // message quotes the text as typed. Length counts characters, not bytes: a group key of 5
  // characters is refused at size 4, but accented letters count once each.
  std::string key = securityKey(text);
  if (key.empty()) throw std::invalid_argument(std::string(what) + ": no puede quedar en blanco.");
  if (rt::utf8Length(key) > size)
    throw std::invalid_argument(std::string(what) + " \"" + std::string(rt::clip(text)) + "\": admite a lo sumo " +
                                std::to_string(size) + " caracteres.");
  if (text.find('\0') != std::string_view::npos)
    throw std::invalid_argument(std::string(what) + ": contiene un carácter nulo.");
  return key;
}

// For descriptive text: unlike checkedKey it accepts a blank value and keeps the letters as typed,
// dropping only what clip removes.
std::string checkedText(std::string_view what, std::string_view text, std::size_t size) {
  std::string_view clipped = rt::clip(text);
  if (rt::utf8Length(clipped) > size)
    throw std::invalid_argument(std::string(what) + ": admite a lo sumo " + std::to_string(size) + " caracteres.");
  if (clipped.find('\0') != std::string_view::npos)
    throw std::invalid_argument(std::string(what) + ": contiene un carácter nulo.");
  return std::string(clipped);
}

// Binds the texts in list order from parameter 1, so the list must follow the order of the
// question marks. It binds text only; statements with integer parameters are prepared separately
// by their callers.
void run(db::Connection& db, std::string_view sql, std::initializer_list<std::string_view> texts) {
  auto st = db.prepare(sql);
  int i = 1;
  for (auto t : texts) st->bindText(i++, t);
  while (st->step()) {
  }
}

bool exists(db::Connection& db, std::string_view sql, std::initializer_list<std::string_view> texts) {
  auto st = db.prepare(sql);
  int i = 1;
  for (auto t : texts) st->bindText(i++, t);
  return st->step();
}

// The parents are checked here rather than left to foreign keys, which SQLite does not
// enforce by default: both engines refuse the same rows, with the same message.
void requireApplication(db::Connection& db, const std::string& app) {
  // This and the two checks below expect keys already normalised by checkedKey, since SQL compares
  // them exactly.
  if (!exists(db, "SELECT 1 FROM GRD_APLICACION WHERE APLICACION = ?", { app }))
    throw std::invalid_argument("La aplicación " + app + " no está definida en la seguridad.");
}
void requireGroup(db::Connection& db, const std::string& group) {
  if (!exists(db, "SELECT 1 FROM GRD_GRUPO WHERE GRUPO = ?", { group }))
    throw std::invalid_argument("El grupo " + group + " no está definido en la seguridad.");
}
void requireProcedure(db::Connection& db, const std::string& app, const std::string& proc) {
  if (!exists(db, "SELECT 1 FROM GRD_PROCEDIMIENTO WHERE APLICACION = ? AND PROCESO_NORM = ?", { app, proc }))
    throw std::invalid_argument("El procedimiento " + proc + " no está definido en la aplicación " + app + ".");
}

}  // namespace

// Updates or inserts according to whether the key is there. The INSERT names its columns in the
// order the UPDATE uses its parameters (name, configuration, key), so one list of values serves
// both. Updating in place also avoids deleting a row on which procedures depend.
void SecurityWriter::putApplication(std::string_view code, std::string_view name, std::string_view configuration) {
  const auto key = checkedKey("Aplicación", code, 12);
  const auto n = checkedText("Nombre de la aplicación", name, 60);
  const auto c = checkedText("Configuración de la aplicación", configuration, 60);
  auto exists = db_.prepare("SELECT 1 FROM GRD_APLICACION WHERE APLICACION = ?");
  exists->bindText(1, key);
  run(db_,
      exists->step() ? "UPDATE GRD_APLICACION SET NOMBRE = ?, CNFOPCION = ? WHERE APLICACION = ?"
                     : "INSERT INTO GRD_APLICACION (NOMBRE, CNFOPCION, APLICACION) VALUES (?, ?, ?)",
      { n, c, key });
}

// Same pattern as putApplication: both statements take the description first and the key last.
void SecurityWriter::putGroup(std::string_view code, std::string_view description) {
  const auto key = checkedKey("Grupo", code, 4);
  const auto d = checkedText("Descripción del grupo", description, 40);
  auto exists = db_.prepare("SELECT 1 FROM GRD_GRUPO WHERE GRUPO = ?");
  exists->bindText(1, key);
  run(db_,
      exists->step() ? "UPDATE GRD_GRUPO SET DESCRIPCION = ? WHERE GRUPO = ?"
                     : "INSERT INTO GRD_GRUPO (DESCRIPCION, GRUPO) VALUES (?, ?)",
      { d, key });
}

// Replaces the whole user row, so each call needs the password again, not just the changed fields.
// USUARIO_NORM holds the key for lookups and USUARIO the login as typed. Rights in GRD_DERECHO are
// not touched and still apply to the same key.
void SecurityWriter::putUser(std::string_view login, std::string_view name, std::string_view password,
                             std::string_view group, std::string_view company, bool active) {
  const auto key = checkedKey("Usuario", login, 20);
  const auto shown = checkedText("Usuario", login, 20);
  const auto n = checkedText("Nombre del usuario", name, 60);
  const auto g = checkedKey("Grupo", group, 4);
  const auto c = checkedText("Compañía del usuario", company, 20);
  requireGroup(db_, g);
  // Hashed before the DELETE, so that if hashing throws the existing user is still there.
  const std::string hash = hashPassword(password);
  run(db_, "DELETE FROM GRD_USUARIO WHERE USUARIO_NORM = ?", { key });
  auto st = db_.prepare(
      "INSERT INTO GRD_USUARIO (USUARIO_NORM, USUARIO, NOMBRE, CLAVE_HASH, GRUPO, COMPANIA, ACTIVO)"
      " VALUES (?, ?, ?, ?, ?, ?, ?)");
  st->bindText(1, key);
  st->bindText(2, shown);
  st->bindText(3, n);
  st->bindText(4, hash);
  st->bindText(5, g);
  st->bindText(6, c);
  st->bindInt(7, active ? 1 : 0);
  st->step();
}

void SecurityWriter::putProcedure(std::string_view application, std::string_view name, std::string_view title,
                                  bool controlRightsActive) {
  const auto app = checkedKey("Aplicación", application, 12);
  const auto key = checkedKey("Procedimiento", name, 25);
  const auto shown = checkedText("Procedimiento", name, 25);
  const auto t = checkedText("Título del procedimiento", title, 80);
  // Kept as text because run() binds only text.
  const std::string flag = controlRightsActive ? "1" : "0";
  requireApplication(db_, app);
  auto exists = db_.prepare("SELECT 1 FROM GRD_PROCEDIMIENTO WHERE APLICACION = ? AND PROCESO_NORM = ?");
  exists->bindText(1, app);
  exists->bindText(2, key);
  run(db_,
      exists->step() ? "UPDATE GRD_PROCEDIMIENTO SET PROCESO = ?, TITULO = ?, SPRESTADO = ? WHERE APLICACION = ? AND "
                       "PROCESO_NORM = ?"
                     : "INSERT INTO GRD_PROCEDIMIENTO (PROCESO, TITULO, SPRESTADO, APLICACION, PROCESO_NORM) VALUES "
                       "(?, ?, ?, ?, ?)",
      { shown, t, flag, app, key });
}

// Adds the procedure only when it is absent, with a blank title and SPRESTADO '0'. An existing row
// keeps its title and flag, where putProcedure would overwrite them.
void SecurityWriter::ensureProcedure(std::string_view application, std::string_view name) {
  const auto app = checkedKey("Aplicación", application, 12);
  const auto key = checkedKey("Procedimiento", name, 25);
  const auto shown = checkedText("Procedimiento", name, 25);
  requireApplication(db_, app);
  if (exists(db_, "SELECT 1 FROM GRD_PROCEDIMIENTO WHERE APLICACION = ? AND PROCESO_NORM = ?", { app, key })) return;
  run(db_,
      "INSERT INTO GRD_PROCEDIMIENTO (PROCESO, TITULO, SPRESTADO, APLICACION, PROCESO_NORM) VALUES (?, '', '0', ?, ?)",
      { shown, app, key });
}

// Changes the flag alone. A procedure that is not defined matches no row and raises no error.
void SecurityWriter::setControlRightsActive(std::string_view application, std::string_view procedure, bool active) {
  const auto app = checkedKey("Aplicación", application, 12);
  const auto key = checkedKey("Procedimiento", procedure, 25);
  run(db_, "UPDATE GRD_PROCEDIMIENTO SET SPRESTADO = ? WHERE APLICACION = ? AND PROCESO_NORM = ?",
      { active ? "1" : "0", app, key });
}

// The subject decides the key limit, 4 characters for a group and 20 for a user, and the letter in
// TIPO. Only a group is looked up, so a user's rights can be written before the user.
void SecurityWriter::putRight(std::string_view application, std::string_view procedure, Subject subject,
                              std::string_view who, bool allowed, Rights rights) {
  const auto app = checkedKey("Aplicación", application, 12);
  const auto key = checkedKey("Procedimiento", procedure, 25);
  const auto sujeto = subject == Subject::Group ? checkedKey("Grupo", who, 4) : checkedKey("Usuario", who, 20);
  const std::string tipo = subject == Subject::Group ? "G" : "U";
  requireProcedure(db_, app, key);
  if (subject == Subject::Group) requireGroup(db_, sujeto);
  // Deleting first leaves one row per application, procedure and subject. A refusal is stored as a
  // row with PERMITIDO 0, not as a missing row.
  run(db_, "DELETE FROM GRD_DERECHO WHERE APLICACION = ? AND PROCESO_NORM = ? AND TIPO = ? AND SUJETO = ?",
      { app, key, tipo, sujeto });
  auto st = db_.prepare(
      "INSERT INTO GRD_DERECHO (APLICACION, PROCESO_NORM, TIPO, SUJETO, PERMITIDO, A_ADI, A_MOD, A_BOR, A_VERONLY)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  st->bindText(1, app);
  st->bindText(2, key);
  st->bindText(3, tipo);
  st->bindText(4, sujeto);
  st->bindInt(5, allowed ? 1 : 0);
  // A refused window holds no rights, whatever was passed.
  st->bindInt(6, allowed && rights.add ? 1 : 0);
  st->bindInt(7, allowed && rights.change ? 1 : 0);
  st->bindInt(8, allowed && rights.erase ? 1 : 0);
  st->bindInt(9, allowed && rights.viewOnly ? 1 : 0);
  st->step();
}

// Stores two one-character settings for a control, per group and procedure. The old rule is
// deleted in every accepted case, and a new one inserted only if a setting is not blank: '1' with
// a null view is stored as "1" and " ", while two nulls just remove the rule.
void SecurityWriter::putControlRule(std::string_view application, std::string_view group, std::string_view procedure,
                                    std::string_view label, char noExec, char view) {
  const auto app = checkedKey("Aplicación", application, 12);
  const auto g = checkedKey("Grupo", group, 4);
  const auto proc = checkedKey("Procedimiento", procedure, 25);
  const auto key = checkedKey("Control", label, 41);
  const auto shown = checkedText("Control", label, 41);
  // A null character means "not given" and becomes a blank before the checks, which would
  // otherwise refuse it.
  if (noExec == '\0') noExec = ' ';
  if (view == '\0') view = ' ';
  if (noExec != '1' && noExec != '2' && noExec != ' ')
    throw std::invalid_argument("No ejecutable del control " + shown + ": debe ser \"1\", \"2\" o en blanco.");
  // Limited to printable ASCII because the value is bound as a one-byte string; a lone byte of a
  // multi-byte UTF-8 character would not be valid text.
  if (static_cast<unsigned char>(view) < 0x20 || static_cast<unsigned char>(view) > 0x7e)
    throw std::invalid_argument("Ver del control " + shown + ": debe ser una letra o en blanco.");
  requireGroup(db_, g);
  requireProcedure(db_, app, proc);
  run(db_, "DELETE FROM GRD_CONTROL WHERE APLICACION = ? AND GRUPO = ? AND PROCESO_NORM = ? AND CONTROL_NORM = ?",
      { app, g, proc, key });
  if (noExec == ' ' && view == ' ') return;
  run(db_,
      "INSERT INTO GRD_CONTROL (APLICACION, GRUPO, PROCESO_NORM, CONTROL_NORM, CONTROL, SCCNOEJEC, SCCVER)"
      " VALUES (?, ?, ?, ?, ?, ?, ?)",
      { app, g, proc, key, shown, std::string_view(&noExec, 1), std::string_view(&view, 1) });
}

// Dependent rows go first and the application last, so no row is left pointing to a missing parent
// between steps. Groups and users are not tied to one application and stay.
void SecurityWriter::removeApplication(std::string_view code) {
  const auto app = checkedKey("Aplicación", code, 12);
  run(db_, "DELETE FROM GRD_CONTROL WHERE APLICACION = ?", { app });
  run(db_, "DELETE FROM GRD_DERECHO WHERE APLICACION = ?", { app });
  run(db_, "DELETE FROM GRD_PROCEDIMIENTO WHERE APLICACION = ?", { app });
  run(db_, "DELETE FROM GRD_APLICACION WHERE APLICACION = ?", { app });
}

// The condition on TIPO matters: a group may have the same code as the login, and its rights must
// remain.
void SecurityWriter::removeUser(std::string_view login) {
  const auto key = checkedKey("Usuario", login, 20);
  run(db_, "DELETE FROM GRD_DERECHO WHERE TIPO = 'U' AND SUJETO = ?", { key });
  run(db_, "DELETE FROM GRD_USUARIO WHERE USUARIO_NORM = ?", { key });
}

// If begin() throws, the object was never constructed, so the destructor does not run and no
// rollback is tried.
Transaction::Transaction(db::Connection& connection) : db_(connection) { db_.begin(); }

// Rolls back when the scope is left without a successful commit, for example by an exception from
// a put method. Errors are swallowed because a throw from a destructor would end the program.
Transaction::~Transaction() {
  if (!open_) return;
  try {
    db_.rollback();
  } catch (...) {
    // Nothing more can be done: the engine drops an unfinished transaction with the connection.
  }
}

// open_ is cleared only after the commit returns; if it throws, the destructor still rolls back.
void Transaction::commit() {
  db_.commit();
  open_ = false;
}

}  // namespace kelvo::grd55
