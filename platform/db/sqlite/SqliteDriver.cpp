#include "platform/db/sqlite/SqliteDriver.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/db/ReadGroup.h"
#include "platform/db/SqlText.h"
#include "platform/db/TimeLimit.h"
#include "platform/runtime/Date.h"

namespace kelvo::db::sqlite {
namespace {

// The open handle, shared by the connection and its statements so that none outlives it.
struct Session final : detail::GroupedReads {
  sqlite3* db = nullptr;
  Access access = Access::ReadOnly;
  std::string path;
  // The read in progress must end by then (steady clock, ns; 0: no limit). Checked by the
  // progress handler, which sets timedOut when it stops the read.
  std::atomic<std::int64_t> deadline{ 0 };
  std::atomic<bool> timedOut{ false };
  // The read transaction of the thread's read group (ReadGroup.h), read-only connections
  // only: BEGIN and COMMIT prepared once, run by the driver alone (the authorizer lets
  // transaction control through only while `ownTransaction` is set).
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  bool grouped = false;
  bool ownTransaction = false;
  // The file opened, by device and inode (read once it is open): a connection is handed to
  // another thread only while the name still leads to it (reusable()).
  std::optional<std::pair<dev_t, ino_t>> file;
  ~Session() {
    if (grouped) detail::leaveReadGroup(*this);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_close_v2(db);
  }

  // Called before each read: inside a read group, the first read opens the transaction.
  void joinGroupIfHeld() {
    if (grouped || !begin || !ReadGroup::active() || sqlite3_get_autocommit(db) == 0) return;
    if (runOwn(begin) != SQLITE_DONE) return;  // the read runs on its own, as outside a group
    grouped = true;
    detail::joinReadGroup(*this);
  }
  void endGroupedReads() noexcept override {
    grouped = false;
    if (sqlite3_get_autocommit(db) != 0) return;
    // A read transaction commits even with reads still open; should it not, it is rolled back
    // so that no lock outlives the group (as the driver's own, or the authorizer refuses it).
    if (runOwn(commit) != SQLITE_DONE)
      asDriver([&] { return sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); });
  }
  int runOwn(sqlite3_stmt* st) noexcept {
    return asDriver([&] {
      deadline = 0;
      const int rc = sqlite3_step(st);
      sqlite3_reset(st);
      return rc;
    });
  }
  // What `sql` does as the driver's own transaction control (the authorizer lets it pass).
  template <class Sql>
  int asDriver(const Sql& sql) noexcept {
    ownTransaction = true;
    const int rc = sql();
    ownTransaction = false;
    return rc;
  }

  // A read starts: the limit counts from now.
  void arm() {
    timedOut = false;
    const auto limit = detail::readLimit();
    deadline = access != Access::ReadOnly || limit.count() == 0
                   ? 0
                   : (std::chrono::steady_clock::now() + limit).time_since_epoch().count();
  }
};

int progress(void* session) {
  auto* s = static_cast<Session*>(session);
  const std::int64_t d = s->deadline.load(std::memory_order_relaxed);
  if (d == 0 || std::chrono::steady_clock::now().time_since_epoch().count() < d) return 0;
  s->timedOut = true;
  return 1;
}

std::string engineMessage(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& message) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_INTERRUPT) {
    throw Error("Consulta cancelada", engineMessage(db), { .interrupted = true });
  }
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    throw Error("La base de datos está ocupada por otro proceso", engineMessage(db));
  }
  throw Error(message, engineMessage(db));
}

// A failed step or run: one the progress handler stopped because it ran out of time is not a
// cancel but a failure to tell.
[[noreturn]] void failRead(Session& s, int rc, const std::string& message) {
  if ((rc & 0xff) == SQLITE_INTERRUPT && s.timedOut.exchange(false))
    throw Error(detail::timeoutMessage(), {}, { .timedOut = true });
  fail(s.db, rc, message);
}

// Read-only connections: no ATTACH (it could create or write another file), no PRAGMA that
// sets something (query_only=0, writable_schema, journal_mode, locking_mode ...; pragmas that
// only report are allowed), and no transaction control from the caller's SQL (an open BEGIN
// would pin an old snapshot and hold readers' locks; the PostgreSQL driver refuses it too).
// The driver's own read transactions (ReadGroup.h) pass while it runs them.
int readOnlyAuthorizer(void* session, int action, const char* arg1, const char* arg2, const char*, const char*) {
  switch (action) {
    case SQLITE_TRANSACTION:
      return static_cast<const Session*>(session)->ownTransaction ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_SAVEPOINT:
      return SQLITE_DENY;
    case SQLITE_PRAGMA: {
      if (arg2 == nullptr) return SQLITE_OK;
      static const char* const reporting[] = { "table_info",        "table_xinfo",     "index_info",
                                               "index_xinfo",       "index_list",      "foreign_key_list",
                                               "foreign_key_check", "integrity_check", "quick_check",
                                               "function_list",     "pragma_list",     "collation_list" };
      for (const char* name : reporting) {
        if (sqlite3_stricmp(arg1, name) == 0) return SQLITE_OK;
      }
      return SQLITE_DENY;
    }
    default:
      return SQLITE_OK;
  }
}

// True when only blanks, semicolons and comments remain.
bool onlyTrailing(sqlite3* db, const char* tail) {
  while (tail && *tail) {
    sqlite3_stmt* extra = nullptr;
    const char* next = nullptr;
    const int rc = sqlite3_prepare_v2(db, tail, -1, &extra, &next);
    if (extra) {
      sqlite3_finalize(extra);
      return false;
    }
    if (rc != SQLITE_OK) return false;
    if (next == tail) break;
    tail = next;
  }
  return true;
}

// Prepares one statement of sql (from *tail on), applying the read-only checks.
sqlite3_stmt* prepareOne(const Session& s, std::string_view sql, const char** tail) {
  sqlite3_stmt* st = nullptr;
  const int rc =
      sqlite3_prepare_v3(s.db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, tail);
  if (rc != SQLITE_OK) {
    if (st) sqlite3_finalize(st);
    fail(s.db, rc, "Error en la sentencia SQL");
  }
  if (st && s.access == Access::ReadOnly && !sqlite3_stmt_readonly(st)) {
    sqlite3_finalize(st);
    throw Error("La base de datos está abierta en solo lectura: la sentencia no se ejecuta",
                "attempt to write a readonly database");
  }
  return st;
}

// The device and inode of the file at `path`; nullopt when there is none.
std::optional<std::pair<dev_t, ino_t>> fileAt(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return std::pair{ st.st_dev, st.st_ino };
}

class SqliteStatement final : public Statement {
 public:
  SqliteStatement(std::shared_ptr<Session> session, sqlite3_stmt* st) : s_(std::move(session)), st_(st) {}
  ~SqliteStatement() override { sqlite3_finalize(st_); }

  void bindNull(int p) override { check(p, sqlite3_bind_null(prepareBind(), p)); }
  void bindInt(int p, std::int64_t v) override { check(p, sqlite3_bind_int64(prepareBind(), p, v)); }
  void bindReal(int p, double v) override { check(p, sqlite3_bind_double(prepareBind(), p, v)); }
  void bindText(int p, std::string_view v) override {
    sql::checkTextParameter(p, v);
    bindKept(p, v);
  }
  void bindDate(int p, rt::Date v) override {
    if (v == 0) return bindNull(p);
    const std::string iso = rt::isoFromDate(v);
    if (iso.empty()) throw Error("Fecha no válida para el parámetro " + std::to_string(p));
    bindKept(p, iso);
  }
  void clearBindings() override {
    prepareBind();
    sqlite3_clear_bindings(st_);
  }

  bool step() override {
    if (failure_) throw *failure_;
    if (done_) return false;
    if (!row_) s_->joinGroupIfHeld();
    s_->arm();
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) {
      row_ = true;
      return true;
    }
    row_ = false;
    sqlite3_reset(st_);  // ends the read so a later run sees fresh data
    if (rc == SQLITE_DONE) {
      done_ = true;
      return false;
    }
    // After a failure the statement keeps failing until reset(), so a retry never
    // silently starts the rows over.
    try {
      failRead(*s_, rc, "Error al ejecutar la sentencia SQL");
    } catch (const Error& e) {
      failure_ = e;
      throw;
    }
  }

  void reset() override {
    sqlite3_reset(st_);
    row_ = false;
    done_ = false;
    failure_.reset();
  }
  bool failed() const override { return failure_.has_value(); }

  int columnCount() override { return sqlite3_column_count(st_); }
  std::string columnName(int col) override {
    checkColumn(col, false);
    const char* name = sqlite3_column_name(st_, col);
    return name ? name : "";
  }
  bool isNull(int col) override { return type(col) == SQLITE_NULL; }

  std::int64_t getInt(int col) override {
    switch (type(col)) {
      case SQLITE_NULL:
        return 0;
      case SQLITE_INTEGER:
        return sqlite3_column_int64(st_, col);
      case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(st_, col);
        if (std::isfinite(d) && d < 9.2233720368547758e18 && d >= -9.2233720368547758e18) {
          return static_cast<std::int64_t>(d);
        }
        break;
      }
      case SQLITE_TEXT:
        if (auto v = sql::parseInt(text(col))) return *v;
        break;
    }
    throw notA("un número entero", col);
  }
  double getReal(int col) override {
    switch (type(col)) {
      case SQLITE_NULL:
        return 0.0;
      case SQLITE_INTEGER:
      case SQLITE_FLOAT:
        return sqlite3_column_double(st_, col);
      case SQLITE_TEXT:
        if (auto v = sql::parseReal(text(col))) return *v;
        break;
    }
    throw notA("un número", col);
  }
  std::string getText(int col) override {
    if (type(col) == SQLITE_NULL) return {};
    return std::string(text(col));
  }
  // The common cases with one look at the column; the rest (and their errors) as the getters
  // above have them. The column's value is looked up once and read through the value
  // accessors: each column accessor looks the column up again and checks the connection after
  // it. That value is the statement's own (unprotected, in SQLite's words): it is read here,
  // on the thread stepping the statement, before the next step.
  void readValue(int col, rt::FieldType as, rt::Value& into) override {
    checkColumn(col, true);
    sqlite3_value* v = sqlite3_column_value(st_, col);
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) {
      into = std::monostate{};
      return;
    }
    switch (as) {
      case rt::FieldType::CString:
      case rt::FieldType::String:
        if (t == SQLITE_TEXT) return sql::assignText(into, valueText(v));
        break;
      case rt::FieldType::Real:
      case rt::FieldType::Decimal:
        if (t == SQLITE_FLOAT || t == SQLITE_INTEGER) {
          into = sqlite3_value_double(v);
          return;
        }
        break;
      case rt::FieldType::Date:
        if (t == SQLITE_TEXT)
          if (auto d = rt::dateFromIso(valueText(v))) {
            into = static_cast<std::int64_t>(*d);
            return;
          }
        break;
      default:
        if (t == SQLITE_INTEGER) {
          into = sqlite3_value_int64(v);
          return;
        }
        break;
    }
    Statement::readValue(col, as, into);
  }
  rt::Date getDate(int col) override {
    const int t = type(col);
    if (t == SQLITE_NULL) return 0;
    if (t == SQLITE_TEXT) {
      if (auto d = rt::dateFromIso(text(col))) return *d;
    }
    throw notA("una fecha", col);
  }

 private:
  // A text is bound from this statement's own copy of it, one per parameter. Handed a text it
  // does not own, SQLite allocates and copies at every bind (a list binds its codes and dates
  // at every read); the copy here keeps its room from one bind to the next. It stays where it
  // is until the parameter is bound again or the statement is finalized, as SQLite asks of a
  // text it does not copy.
  void bindKept(int p, std::string_view v) {
    sqlite3_stmt* st = prepareBind();
    if (p < 1 || p > sqlite3_bind_parameter_count(st)) {
      check(p, SQLITE_RANGE);
      return;
    }
    const auto i = static_cast<std::size_t>(p - 1);
    if (texts_.size() <= i) texts_.resize(static_cast<std::size_t>(sqlite3_bind_parameter_count(st)));
    std::string& kept = texts_[i];
    if (v.empty())
      kept.clear();
    else
      kept.assign(v.data(), v.size());
    check(p, sqlite3_bind_text64(st, p, kept.data(), kept.size(), SQLITE_STATIC, SQLITE_UTF8));
  }

  // Binding ends a run in progress, as reset() does.
  sqlite3_stmt* prepareBind() {
    if (row_ || done_ || failure_) reset();
    return st_;
  }
  void check(int p, int rc) {
    if (rc == SQLITE_RANGE) throw Error("La sentencia no tiene el parámetro " + std::to_string(p));
    if (rc != SQLITE_OK) fail(s_->db, rc, "No se pudo asignar el parámetro " + std::to_string(p));
  }
  // Called for every value read: the test stays inline, the message is built out of the way.
  void checkColumn(int col, bool needRow) {
    if (col < 0 || col >= sqlite3_column_count(st_) || (needRow && !row_)) [[unlikely]]
      badColumn(col);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void badColumn(int col) const {
    if (col < 0 || col >= sqlite3_column_count(st_))
      throw Error("La consulta no tiene la columna " + std::to_string(col));
    throw Error("No hay ninguna fila leída de la consulta");
  }
  int type(int col) {
    checkColumn(col, true);
    return sqlite3_column_type(st_, col);
  }
  static std::string_view valueText(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
  }
  std::string_view text(int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, col))) : std::string_view();
  }
  Error notA(const char* what, int col) {
    std::string shown = type(col) == SQLITE_BLOB ? std::string("(datos binarios)") : "'" + std::string(text(col)) + "'";
    return Error("El valor " + shown + " de la columna " + columnName(col) + " no es " + what);
  }

  std::shared_ptr<Session> s_;
  sqlite3_stmt* st_;
  bool row_ = false;   // a row is ready to read
  bool done_ = false;  // the run ended; step() stays false until reset()
  std::optional<Error> failure_;
  std::vector<std::string> texts_;  // the bound texts, by parameter (bindKept)
};

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(std::shared_ptr<Session> s) : s_(std::move(s)) {}

  Engine engine() const override { return Engine::SQLite; }
  Access access() const override { return s_->access; }

  bool idleAndSound() override {
    Session& s = *s_;
    if (s.access != Access::ReadOnly || s.grouped || sqlite3_get_autocommit(s.db) == 0) return false;
    for (sqlite3_stmt* st = sqlite3_next_stmt(s.db, nullptr); st; st = sqlite3_next_stmt(s.db, st))
      if (sqlite3_stmt_busy(st)) return false;
    // A file put in its place since (a demo made again, a copy restored) is for a new
    // connection to read: this one would go on reading the old.
    return s.file && fileAt(s.path) == s.file;
  }

  std::unique_ptr<Statement> prepare(std::string_view sql, ReadHint /*native stepping either way*/) override {
    const char* tail = nullptr;
    sqlite3_stmt* st = prepareOne(*s_, sql, &tail);
    if (!st) throw Error("La sentencia SQL está vacía");
    if (!onlyTrailing(s_->db, tail)) {
      sqlite3_finalize(st);
      throw Error("Se esperaba una sola sentencia SQL");
    }
    return std::make_unique<SqliteStatement>(s_, st);
  }

  void execute(std::string_view sql) override {
    const char* end = sql.data() + sql.size();
    const char* pos = sql.data();
    while (pos < end) {
      const char* tail = nullptr;
      sqlite3_stmt* st = prepareOne(*s_, std::string_view(pos, static_cast<std::size_t>(end - pos)), &tail);
      if (!st) break;  // only blanks or comments left
      s_->arm();
      int rc;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      }
      sqlite3_finalize(st);
      if (rc != SQLITE_DONE) failRead(*s_, rc, "Error al ejecutar la sentencia SQL");
      if (tail == pos) break;
      pos = tail;
    }
  }

  void interrupt() override { sqlite3_interrupt(s_->db); }

  std::string quoteLiteral(std::string_view text) override { return sql::quoteLiteral(text); }

  void begin() override { writerOnly().execute("BEGIN IMMEDIATE"); }
  void commit() override { writerOnly().execute("COMMIT"); }
  void rollback() override {
    if (sqlite3_get_autocommit(writerOnly().s_->db) == 0) execute("ROLLBACK");
  }

  void copyIn(std::string_view table, const std::vector<std::string>& columns,
              const std::function<bool(std::vector<std::optional<std::string>>&)>& next) override {
    writerOnly();
    if (!sql::isPlainIdentifier(table) || columns.empty()) {
      throw Error("Nombre de tabla no válido para la carga: " + std::string(table));
    }
    std::string text = "INSERT INTO " + std::string(table) + " (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (!sql::isPlainIdentifier(columns[i])) throw Error("Nombre de columna no válido para la carga: " + columns[i]);
      text += (i ? ", " : "") + columns[i];
      marks += i ? ", ?" : "?";
    }
    text += ") VALUES (" + marks + ")";
    auto insert = prepare(text, ReadHint::Stream);
    const bool own = sqlite3_get_autocommit(s_->db) != 0;
    if (own) begin();
    try {
      sql::CopyRow row;
      while (sql::nextCopyRow(next, columns.size(), row)) {
        for (std::size_t i = 0; i < row.size(); ++i) {
          const int p = static_cast<int>(i) + 1;
          if (row[i])
            insert->bindText(p, *row[i]);
          else
            insert->bindNull(p);
        }
        insert->step();
        insert->reset();
      }
      insert.reset();
      if (own) commit();
    } catch (...) {
      insert.reset();
      if (own && sqlite3_get_autocommit(s_->db) == 0) sqlite3_exec(s_->db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

 private:
  SqliteConnection& writerOnly() {
    if (s_->access == Access::ReadOnly) throw Error("La conexión a la base de datos es de solo lectura");
    return *this;
  }

  std::shared_ptr<Session> s_;
};

void pragma(sqlite3* db, const char* sql, const std::string& path) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : engineMessage(db);
    sqlite3_free(message);
    throw Error("No se pudo abrir la base de datos " + path, text);
  }
}

}  // namespace

void start() {
  // SQLite counts every allocation it makes, under a lock all its connections share, for
  // figures nothing here reads: without the count an allocation takes no lock.
  static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)configured;
}

std::unique_ptr<Connection> open(std::string_view pathView, Access access) {
  start();
  const std::string path(pathView);
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (access == Access::Create && exists) throw Error("Ya existe la base de datos: " + path);
  if (access != Access::Create && !exists) throw Error("No existe la base de datos: " + path);

  // Without SQLITE_OPEN_URI a path is a path, but this build may enable URIs globally: a
  // relative "file:..." name is made "./file:..." so that no option can be smuggled in.
  const std::string fileName = path.starts_with("file:") ? "./" + path : path;
  int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  switch (access) {
    case Access::ReadOnly:
      flags |= SQLITE_OPEN_READONLY;
      break;
    case Access::ReadWrite:
      flags |= SQLITE_OPEN_READWRITE;
      break;
    case Access::Create:
      flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
      break;
  }
  auto session = std::make_shared<Session>();
  session->access = access;
  session->path = path;
  const int rc = sqlite3_open_v2(fileName.c_str(), &session->db, flags, nullptr);
  if (rc != SQLITE_OK) throw Error("No se pudo abrir la base de datos " + path, engineMessage(session->db));
  sqlite3* db = session->db;
  session->file = fileAt(path);
  sqlite3_busy_timeout(db, 10000);

  if (access == Access::ReadOnly) {
    sqlite3_progress_handler(db, 1000, progress, session.get());
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    pragma(db, "PRAGMA query_only = 1", path);
    sqlite3_set_authorizer(db, readOnlyAuthorizer, session.get());
    const int prepared = session->asDriver([&] {
      const int begun = sqlite3_prepare_v3(db, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &session->begin, nullptr);
      return begun != SQLITE_OK
                 ? begun
                 : sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &session->commit, nullptr);
    });
    if (prepared != SQLITE_OK) throw Error("No se pudo abrir la base de datos " + path, engineMessage(db));
  } else if (access == Access::Create) {
    // A new file being filled: no fsync and the rollback journal in memory. A crash while
    // creating leaves a file to throw away, never a damaged existing database.
    pragma(db,
           "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; PRAGMA temp_store = MEMORY;"
           "PRAGMA cache_size = -65536",
           path);
  }
  // Reading the schema now turns "not a database" into an error of open(), not of the first query.
  pragma(db, "SELECT count(*) FROM sqlite_schema", path);
  return std::make_unique<SqliteConnection>(std::move(session));
}

}  // namespace kelvo::db::sqlite
