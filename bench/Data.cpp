/*
 * Decides whether a benchmark database can be reused or has to be generated, and returns a Dataset
 * with its location and row figures. Both prepare functions take the same path: find a stamp,
 * match it against the key of the wanted size, generate when it does not match, then store a new
 * stamp built from the generator's report. The key is derived from configOf, which also feeds the
 * generator, so changing a setting there makes older stamps stop matching. PgConn does the server
 * administration; SQLite needs just the file and its stamp beside it.
 */
#include "bench/Data.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/runtime/Date.h"
#include "tools/DemoDb.h"
#include "tools/Summary.h"

namespace kelvo::bench {
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kSeed = 1;

// What a database was made from; a cached database with another key is made again.
std::string stampKey(Size size) {
  // Any setting that changes the generated rows has to appear in this text, or an outdated
  // database would still match. For the small size it contains "seed=1 scale=32 today=2026-01-15".
  const auto config = configOf(size);
  return "kelvo-bench v1 generator=" + std::to_string(tools::kGeneratorVersion) +
         " seed=" + std::to_string(config.seed) + " scale=" + std::to_string(config.scale) +
         " today=" + rt::isoFromDate(config.today);
}

struct Stamp {
  std::int64_t preventives = 0, history = 0;
  double seconds = 0;
};

std::string stampText(Size size, const Stamp& s) {
  std::ostringstream out;
  // The field order and names must stay in step with the sscanf format in parseStamp. The stream's
  // default precision keeps six significant digits, so 1234.567 seconds is stored as 1234.57.
  out << stampKey(size) << " msi=" << s.preventives << " hmp=" << s.history << " seconds=" << s.seconds;
  return out.str();
}

// The stamp's figures when `text` is a stamp of `size`.
std::optional<Stamp> parseStamp(Size size, const std::string& text) {
  // The added space ends the key at a whole word and leaves the scan starting exactly at "msi=".
  const std::string key = stampKey(size) + " ";
  if (!text.starts_with(key)) return std::nullopt;
  Stamp s;
  // Fewer than three converted figures means a cut or foreign stamp, which counts as no stamp, so
  // the database is made again.
  if (std::sscanf(text.c_str() + key.size(), "msi=%ld hmp=%ld seconds=%lf", &s.preventives, &s.history, &s.seconds) !=
      3) {
    return std::nullopt;
  }
  return s;
}

// The callbacks outlive this function, so label and start time are captured by value; both step
// lines and their elapsed seconds count from this call.
tools::Progress progressFor(const std::string& label) {
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  tools::Progress p;
  p.step = [label, elapsed](std::string_view step) {
    std::cerr << "  [" << label << " " << tools::spanishSeconds(elapsed()) << " s] " << step << "...\n";
  };
  p.table = [label](const tools::TableReport& t) {
    // Keeps the log short: a table of 99,999 rows prints nothing, one of 100,000 gets a line.
    if (t.rows >= 100000) {
      std::cerr << "  [" << label << "]   " << t.table << ": " << tools::groupedNumber(t.rows) << " filas en "
                << tools::spanishSeconds(t.seconds) << " s\n";
    }
  };
  return p;
}

Stamp stampOf(const tools::LoadReport& report) {
  return { report.rowsOf("MSI"), report.rowsOf("HMP"), report.totalSeconds };
}

// ---- PostgreSQL administration, through libpq directly (CREATE/DROP DATABASE and VACUUM run
// outside any transaction, which the driver's writers do not offer).
struct PgConn {
  // A constructor that throws never gets its destructor run, so the failed connection is finished
  // here. The message is copied first because it lives inside the connection.
  explicit PgConn(const std::string& url) : conn(PQconnectdb(url.c_str())) {
    if (PQstatus(conn) != CONNECTION_OK) {
      const std::string text = PQerrorMessage(conn);
      PQfinish(conn);
      throw std::runtime_error("No se pudo conectar con el servidor PostgreSQL de pruebas: " + text);
    }
  }
  ~PgConn() { PQfinish(conn); }
  PgConn(const PgConn&) = delete;
  PgConn& operator=(const PgConn&) = delete;

  // Pass one statement per call: several in one string would share an implicit transaction, in
  // which VACUUM and CREATE or DROP DATABASE are refused. The result is cleared on the throwing
  // path too, through the unique_ptr.
  void exec(const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn, sql.c_str()), &PQclear);
    const auto st = PQresultStatus(r.get());
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      throw std::runtime_error("PostgreSQL rechazó \"" + sql + "\": " + PQerrorMessage(conn));
    }
  }
  // First column of the first row; nullopt when there is no row or it is NULL.
  std::optional<std::string> value(const std::string& sql, const std::string& param) {
    // The parameter travels apart from the SQL as text, its type left to the server to infer, so
    // it needs no quoting.
    const char* values[] = { param.c_str() };
    std::unique_ptr<PGresult, decltype(&PQclear)> r(
        PQexecParams(conn, sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0), &PQclear);
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
      throw std::runtime_error("PostgreSQL rechazó \"" + sql + "\": " + PQerrorMessage(conn));
    }
    if (PQntuples(r.get()) == 0 || PQgetisnull(r.get(), 0, 0)) return std::nullopt;
    // Copied into a string because the returned pointer belongs to the result, which is cleared on
    // return.
    return std::string(PQgetvalue(r.get(), 0, 0));
  }

  PGconn* conn;
};

}  // namespace

// The large scale is the generator's documented benchmark scale (tools/Model.h); the small
// one is a hundredth of it.
int scaleOf(Size size) { return size == Size::Small ? 32 : 3200; }

tools::DemoConfig configOf(Size size) {
  tools::DemoConfig config;
  config.seed = kSeed;
  config.scale = scaleOf(size);
  // The date is also part of stampKey, so moving it makes both sizes be generated again on both
  // engines.
  config.today = rt::dateFromYmd(2026, 1, 15);  // fixed, so the cached databases stay valid
  return config;
}

const char* sizeName(Size size) { return size == Size::Small ? "small" : "large"; }

Dataset prepareSqlite(const std::string& dir, Size size) {
  std::error_code ec;
  // An existing folder is no error here; ec is set when the folder cannot be made.
  fs::create_directories(dir, ec);
  if (ec) throw std::runtime_error("No se pudo crear la carpeta " + dir + ": " + ec.message());
  const fs::path path = fs::path(dir) / (std::string("bench-") + sizeName(size) + ".db");
  const fs::path stampPath = fs::path(path.string() + ".stamp");

  Dataset out;
  out.engine = db::Engine::SQLite;
  out.size = size;
  out.url = path.string();

  std::optional<Stamp> stamp;
  // The stamp is looked at when the database file itself exists, so a stamp left alone does not
  // count. A stamp file that is absent or empty fails getline and leads to generation.
  if (fs::exists(path, ec)) {
    std::ifstream in(stampPath);
    std::string line;
    if (std::getline(in, line)) stamp = parseStamp(size, line);
  }
  if (!stamp) {
    std::cerr << "Generando " << out.url << " (escala " << scaleOf(size) << ")...\n";
    tools::DemoRequest request;
    request.outPath = out.url;
    request.force = true;
    request.config = configOf(size);
    const auto report = tools::makeDemoDatabase(request, progressFor(std::string("sqlite ") + sizeName(size)));
    stamp = stampOf(report);
    // Written after the generator returns, since the figures come from its report. The temporary
    // stream closes, and so flushes, at the end of the statement.
    std::ofstream(stampPath) << stampText(size, *stamp) << "\n";
    out.madeNow = true;
  }
  out.preventives = stamp->preventives;
  out.history = stamp->history;
  out.generatorSeconds = stamp->seconds;
  return out;
}

std::string urlWithDatabase(const std::string& adminUrl, const std::string& name) {
  const auto scheme = adminUrl.find("://");
  if (scheme == std::string::npos)
    throw std::runtime_error("La URL de PostgreSQL no es válida: " + tools::displayUrl(adminUrl));
  const auto slash = adminUrl.find('/', scheme + 3);
  const auto query = adminUrl.find('?', scheme + 3);
  const std::string host = adminUrl.substr(0, std::min(slash, query));
  const std::string params = query == std::string::npos ? "" : adminUrl.substr(query);
  return host + "/" + name + params;
}

Dataset preparePostgres(const std::string& adminUrl, Size size) {
  const std::string name = std::string("kelvo_bench_") + sizeName(size);
  Dataset out;
  out.engine = db::Engine::PostgreSQL;
  out.size = size;
  out.url = urlWithDatabase(adminUrl, name);

  std::optional<Stamp> stamp;
  {
    // The scope closes this connection before the long generation starts. The admin URL must name
    // a database other than the benchmark's own, as PostgreSQL will not drop the one it is
    // connected to.
    PgConn admin(adminUrl);
    const auto exists = admin.value("SELECT 1 FROM pg_database WHERE datname = $1", name);
    if (exists) {
      const auto comment =
          admin.value("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = $1", name);
      if (comment) stamp = parseStamp(size, *comment);
    }
    if (!stamp) {
      // Missing, half made (no stamp: the stamp is the last thing written) or made otherwise.
      if (exists) admin.exec("DROP DATABASE " + name);
      // Database names cannot be bound as parameters, hence the concatenation; the name is one of
      // two fixed ones. template0 is required to choose an encoding that may differ from the
      // server's default template.
      admin.exec("CREATE DATABASE " + name + " ENCODING 'UTF8' TEMPLATE template0");
    }
  }
  if (!stamp) {
    std::cerr << "Generando " << tools::displayUrl(out.url) << " (escala " << scaleOf(size) << ")...\n";
    tools::DemoRequest request;
    request.dbUrl = out.url;
    request.config = configOf(size);
    const auto report = tools::makeDemoDatabase(request, progressFor(std::string("postgresql ") + sizeName(size)));
    {
      // Hint bits and the visibility map set now, not by the first measured reads.
      const auto start = std::chrono::steady_clock::now();
      // VACUUM needs a connection to the new database itself, not the admin one. Its time is
      // logged but stays out of the stamp, whose seconds come from the generator's report.
      PgConn conn(out.url);
      conn.exec("VACUUM ANALYZE");
      std::cerr << "  [postgresql " << sizeName(size) << "] VACUUM ANALYZE: "
                << tools::spanishSeconds(
                       std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count())
                << " s\n";
    }
    stamp = stampOf(report);
    PgConn admin(adminUrl);
    // Placed after VACUUM, so a failure there leaves the new database without a comment and the
    // next run rebuilds it. COMMENT takes no bound parameters, so stampText must not produce a
    // single quote.
    admin.exec("COMMENT ON DATABASE " + name + " IS '" + stampText(size, *stamp) + "'");
    out.madeNow = true;
  }
  out.preventives = stamp->preventives;
  out.history = stamp->history;
  out.generatorSeconds = stamp->seconds;
  return out;
}

}  // namespace kelvo::bench
