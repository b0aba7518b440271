#include "tools/DemoDb.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "platform/dt40/Declarations.h"
#include "platform/dt40/Schema.h"
#include "platform/grd55/Demo.h"
#include "platform/grd55/Schema.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "tools/Sources.h"

namespace kelvo::tools {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> cancelled{ false };
static_assert(std::atomic<bool>::is_always_lock_free, "cancelGeneration must be callable from a signal handler");

void throwIfCancelled() {
  if (cancelled.load(std::memory_order_relaxed))
    throw DemoError("Generación interrumpida; no se dejó nada a medio hacer");
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool isIndexStatement(const std::string& sql) { return !sql.starts_with("CREATE TABLE"); }

// What the loader checks each value of a column against.
struct ColumnCheck {
  std::size_t maxChars = 0;  // 0: not text
};

std::vector<ColumnCheck> checksFor(const TableSource& source, const dt40::TableDecl& decl) {
  std::vector<ColumnCheck> checks;
  for (const auto& column : source.columns()) {
    const auto* field = decl.findField(column);
    if (!field)
      throw DemoError("El generador escribe la columna " + column + " que la tabla " + decl.prefix + " no declara");
    ColumnCheck check;
    if (rt::isText(field->type)) check.maxChars = static_cast<std::size_t>(rt::textChars(field->type, field->size));
    checks.push_back(check);
  }
  return checks;
}

void checkRow(const TableSource& source, const std::vector<ColumnCheck>& checks, const Row& row) {
  for (std::size_t c = 0; c < checks.size(); ++c) {
    if (!checks[c].maxChars || !row[c]) continue;
    if (!isValidUtf8(*row[c])) {
      throw DemoError("El generador produjo un texto que no es UTF-8 válido para " + source.table() + ":" +
                      source.columns()[c]);
    }
    if (rt::utf8Length(*row[c]) > checks[c].maxChars) {
      throw DemoError("El generador produjo un texto demasiado largo para " + source.table() + ":" +
                      source.columns()[c] + " (" + std::to_string(checks[c].maxChars) +
                      " caracteres como máximo): " + *row[c]);
    }
  }
}

// Produces (and checks) a source's rows on a thread of its own, a few batches ahead of the
// database, so generating and writing overlap. One producer per table, rows in order: the
// output is the same as reading the source directly.
class ReadAhead {
 public:
  ReadAhead(TableSource& source, std::vector<ColumnCheck> checks)
      : source_(source), checks_(std::move(checks)), thread_([this] { produce(); }) {}

  ~ReadAhead() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next row into `row`; false at the end. Rethrows what the producer failed with.
  bool next(Row& row) {
    while (position_ >= current_.size()) {
      std::unique_lock lock(mutex_);
      if (!current_.empty()) {
        spare_.push_back(std::move(current_));
        changed_.notify_all();
      }
      current_.clear();
      position_ = 0;
      changed_.wait(lock, [this] { return !ready_.empty() || done_; });
      if (ready_.empty()) {
        if (failure_) std::rethrow_exception(failure_);
        return false;
      }
      current_ = std::move(ready_.front());
      ready_.pop_front();
      changed_.notify_all();
    }
    row.resize(current_[position_].size());
    std::swap(row, current_[position_++]);
    return true;
  }

 private:
  static constexpr std::size_t kBatchRows = 2048;
  static constexpr std::size_t kBatchesAhead = 8;

  void produce() {
    try {
      while (true) {
        std::vector<Row> batch;
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [this] { return stop_ || ready_.size() < kBatchesAhead; });
          if (stop_) break;
          if (!spare_.empty()) {
            batch = std::move(spare_.back());
            spare_.pop_back();
          }
        }
        batch.resize(kBatchRows);
        std::size_t filled = 0;
        while (filled < kBatchRows && source_.next(batch[filled])) checkRow(source_, checks_, batch[filled++]);
        batch.resize(filled);
        std::lock_guard lock(mutex_);
        if (filled) ready_.push_back(std::move(batch));
        if (filled < kBatchRows) break;
        changed_.notify_all();
      }
    } catch (...) {
      std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    done_ = true;
    changed_.notify_all();
  }

  TableSource& source_;
  const std::vector<ColumnCheck> checks_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<Row>> ready_;
  std::vector<std::vector<Row>> spare_;
  bool stop_ = false, done_ = false;
  std::exception_ptr failure_;
  std::vector<Row> current_;  // consumer side only
  std::size_t position_ = 0;
  std::thread thread_;  // last: starts once everything above is ready
};

bool isPostgresUrl(std::string_view url) { return url.starts_with("postgresql://") || url.starts_with("postgres://"); }

void tryRollback(db::Connection& conn) {
  try {
    conn.rollback();
  } catch (...) {
  }
}

// Removes a temporary file (and what SQLite may have left beside it) unless released.
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove(path_, ec);
    fs::remove(path_.string() + "-journal", ec);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const fs::path& path() const { return path_; }
  void release() { path_.clear(); }

 private:
  fs::path path_;
};

std::string randomSuffix() {
  std::random_device device;
  static constexpr char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string out;
  for (int n = 0; n < 8; ++n) out += digits[device() % 36];
  return out;
}

// The security tables and the demo users, after the maintenance data.
void addUsers(db::Connection& conn, const std::string& password, const Progress& progress) {
  if (password.empty()) return;
  if (progress.step) progress.step("Usuarios de demostración");
  grd55::createSecuritySchema(conn);
  grd55::addDemoUsers(conn, password);
}

LoadReport makeFile(const std::string& path, bool force, const DemoConfig& config, const std::string& usersPassword,
                    const Progress& progress) {
  const auto start = Clock::now();
  const fs::path target(path);
  std::error_code ec;
  if (fs::is_directory(target, ec)) throw DemoError("La ruta " + path + " es una carpeta, no un archivo");
  if (fs::exists(target, ec) && !force) {
    throw DemoError("Ya existe el archivo " + path + "; use --force para reemplazarlo");
  }
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) throw DemoError("No existe la carpeta " + folder.string());

  // Built beside the target so the final rename stays on one file system.
  TemporaryFile temporary(
      folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." + randomSuffix() + ".tmp"));
  LoadReport report;
  report.target = path;
  report.location = path;
  report.engine = db::Engine::SQLite;
  report.config = config;
  {
    auto conn = db::Connection::open(temporary.path().string(), db::Access::Create);
    // A new file nobody else sees yet: no journal, no syncing, sorting threads for the indexes.
    conn->execute("PRAGMA journal_mode = OFF");
    conn->execute("PRAGMA synchronous = OFF");
    conn->execute("PRAGMA cache_size = -262144");
    conn->execute("PRAGMA temp_store = FILE");
    conn->execute("PRAGMA threads = 4");
    conn->begin();
    loadDemoTables(*conn, config, report, progress);
    conn->commit();
    addUsers(*conn, usersPassword, progress);
    conn->execute("PRAGMA analysis_limit = 1000");
    conn->execute("ANALYZE");
    conn->execute("PRAGMA journal_mode = DELETE");
  }
  if (force) {
    fs::rename(temporary.path(), target, ec);
    if (ec) throw DemoError("No se pudo dejar la base de datos en " + path + ": " + ec.message());
  } else {
    // link() refuses an existing name: a file that appeared meanwhile is never overwritten.
    if (::link(temporary.path().c_str(), target.c_str()) != 0) {
      const int error = errno;
      if (error == EEXIST) throw DemoError("Ya existe el archivo " + path + "; use --force para reemplazarlo");
      throw DemoError("No se pudo dejar la base de datos en " + path + ": " + std::strerror(error));
    }
  }
  // The temporary name goes with `temporary`; the database stays under its own name.
  report.totalSeconds = secondsSince(start);
  return report;
}

struct Reader {
  const std::string& role;
  const std::string& password;
};

LoadReport fillDatabase(const std::string& url, bool force, const DemoConfig& config, const std::string& usersPassword,
                        Reader reader, const Progress& progress) {
  const auto start = Clock::now();
  auto conn = db::Connection::open(url, db::Access::ReadWrite);
  LoadReport report;
  report.target = displayUrl(url);
  report.location = url;
  report.engine = conn->engine();
  report.config = config;

  std::vector<const dt40::TableDecl*> present;
  for (const auto& table : dt40::tables()) {
    if (table.isAlias() || !moduleTableExists(*conn, table.sqlName)) continue;
    present.push_back(&table);
    if (force) continue;
    auto probe = conn->prepare("SELECT 1 FROM " + table.sqlName + " LIMIT 1");
    if (probe->step()) {
      throw DemoError("La tabla " + table.sqlName + " de " + report.target +
                      " ya tiene datos; use --force para borrar las tablas del módulo y volver a generarlas");
    }
  }

  conn->begin();
  try {
    if (conn->engine() == db::Engine::PostgreSQL) {
      conn->execute("SET LOCAL synchronous_commit = off");
      conn->execute("SET LOCAL maintenance_work_mem = '512MB'");
    }
    // Empty tables are dropped too: they are made again from today's declarations.
    for (const auto* table : present) conn->execute("DROP TABLE " + table->sqlName);
    loadDemoTables(*conn, config, report, progress);
    conn->commit();
  } catch (...) {
    tryRollback(*conn);
    throw;
  }
  addUsers(*conn, usersPassword, progress);
  if (!reader.role.empty()) {
    if (progress.step) progress.step("Rol de solo lectura " + reader.role);
    dt40::grantReadOnlyRole(*conn, reader.role, reader.password);
    grd55::grantSecurityReadOnly(*conn, reader.role);
  }
  conn->execute("ANALYZE");
  report.totalSeconds = secondsSince(start);
  return report;
}

}  // namespace

void cancelGeneration() noexcept { cancelled.store(true, std::memory_order_relaxed); }
void resetCancellation() noexcept { cancelled.store(false, std::memory_order_relaxed); }

std::int64_t LoadReport::totalRows() const {
  std::int64_t total = 0;
  for (const auto& t : tables) total += t.rows;
  return total;
}

std::int64_t LoadReport::rowsOf(std::string_view table) const {
  for (const auto& t : tables) {
    if (t.table == table) return t.rows;
  }
  return 0;
}

bool moduleTableExists(db::Connection& conn, std::string_view sqlName) {
  std::unique_ptr<db::Statement> q;
  if (conn.engine() == db::Engine::PostgreSQL) {
    // Unquoted names are folded to lower case by PostgreSQL.
    q = conn.prepare("SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname = current_schema() AND tablename = lower(?)");
  } else {
    q = conn.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)");
  }
  q->bindText(1, sqlName);
  return q->step();
}

void loadDemoTables(db::Connection& conn, const DemoConfig& config, LoadReport& report, const Progress& progress) {
  auto model = std::make_shared<const Model>(config);
  auto steps = demoSteps(model);

  // Check every source against the declarations before writing anything.
  std::vector<std::pair<TableSource*, const dt40::TableDecl*>> plan;
  for (auto& step : steps) {
    for (auto& source : step.tables) {
      const auto* decl = dt40::findTable(source->table());
      if (!decl || decl->isAlias())
        throw DemoError("El generador escribe la tabla " + source->table() + " que no está declarada");
      checksFor(*source, *decl);
      plan.emplace_back(source.get(), decl);
    }
  }

  const auto statements = dt40::schemaStatements(conn.engine());
  for (const auto& sql : statements) {
    if (!isIndexStatement(sql)) conn.execute(sql);
  }

  for (auto& step : steps) {
    if (progress.step) progress.step(step.name);
    for (auto& source : step.tables) {
      const auto* decl = dt40::findTable(source->table());
      const auto checks = checksFor(*source, *decl);
      const auto start = Clock::now();
      TableReport table{ source->table(), 0, 0 };
      ReadAhead rows(*source, checks);
      conn.copyIn(decl->sqlName, source->columns(), [&](Row& row) {
        throwIfCancelled();
        if (!rows.next(row)) return false;
        ++table.rows;
        return true;
      });
      table.seconds = secondsSince(start);
      report.tables.push_back(table);
      if (progress.table) progress.table(table);
    }
  }

  // Indexes after the rows: one sort per index instead of a tree kept up row by row.
  if (progress.step) progress.step("Índices");
  const auto start = Clock::now();
  for (const auto& sql : statements) {
    if (!isIndexStatement(sql)) continue;
    throwIfCancelled();
    conn.execute(sql);
  }
  throwIfCancelled();
  report.indexSeconds = secondsSince(start);

  // Every table of the module exists afterwards, filled or not.
  for (const auto& table : dt40::tables()) {
    if (table.isAlias()) continue;
    bool loaded = false;
    for (const auto& t : report.tables) loaded = loaded || t.table == table.prefix;
    if (!loaded) report.tables.push_back({ table.prefix, 0, 0 });
  }
}

LoadReport makeDemoDatabase(const DemoRequest& request, const Progress& progress) {
  if (!request.dbUrl.empty() && !request.outPath.empty()) throw DemoError("Indique --out o --db, no los dos");
  if (request.config.scale < kMinScale || request.config.scale > kMaxScale) {
    throw DemoError("La escala debe ser un entero entre " + std::to_string(kMinScale) + " y " +
                    std::to_string(kMaxScale));
  }
  if (!rt::isValidDate(request.config.today)) throw DemoError("La fecha de referencia no es válida");
  if (!request.readerRole.empty() && !isPostgresUrl(request.dbUrl)) {
    throw DemoError("El rol de solo lectura (--reader-role) es de PostgreSQL: indique --db postgresql://...");
  }
  if (request.dbUrl.empty()) {
    return makeFile(request.outPath.empty() ? defaultDemoPath() : request.outPath, request.force, request.config,
                    request.usersPassword, progress);
  }
  if (!isPostgresUrl(request.dbUrl)) {
    // An SQLite database named by URL: filled in place when it exists, made like --out otherwise.
    std::string path = request.dbUrl;
    if (path.starts_with("sqlite:")) path.erase(0, 7);
    std::error_code ec;
    if (path.empty()) throw DemoError("No se indicó la base de datos que llenar");
    if (!fs::exists(path, ec)) return makeFile(path, false, request.config, request.usersPassword, progress);
  }
  return fillDatabase(request.dbUrl, request.force, request.config, request.usersPassword,
                      { request.readerRole, request.readerPassword }, progress);
}

std::string demoPath() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    return (fs::path(data) / "kelvo" / "demo.db").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "kelvo" / "demo.db").string();
  return {};
}

std::string defaultDemoPath() {
  const std::string path = demoPath();
  if (path.empty())
    throw DemoError(
        "No se sabe dónde guardar la base de datos de demostración: defina HOME o XDG_DATA_HOME, o use --out");
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw DemoError("No se pudo crear la carpeta " + folder.string() + ": " + ec.message());
  return path;
}

std::string displayUrl(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string(url);
  const auto at = url.find('@', scheme + 3);
  if (at == std::string_view::npos) return std::string(url);
  const auto colon = url.find(':', scheme + 3);
  if (colon == std::string_view::npos || colon > at) return std::string(url);
  return std::string(url.substr(0, colon + 1)) + "***" + std::string(url.substr(at));
}

}  // namespace kelvo::tools
