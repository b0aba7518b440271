/*
 * Runs the benchmark's SQL straight through the sqlite3 C API or libpq and reads the rows through,
 * so that the work can be timed. RawDb::open picks the engine's class, and both classes follow one
 * path: compile, bind the text parameters, walk the rows, and add something from each value to a
 * local sum that ends in gSink. A handle from prepare is an index into that object's own list, so
 * it means nothing to another RawDb. Engine errors come out as std::runtime_error.
 */
#include "bench/Raw.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>

namespace kelvo::bench {
namespace {

// Keeps the reads from being optimised away.
volatile std::uint64_t gSink = 0;

class SqliteRaw final : public RawDb {
 public:
  explicit SqliteRaw(const std::string& path) {
    // A failed open can still leave a handle, and the destructor does not run when a constructor
    // throws, so it is closed here. The message is copied first because its memory belongs to the
    // connection. With NOMUTEX, only one thread at a time may use the connection.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      const std::string text = sqlite3_errmsg(db_);
      sqlite3_close(db_);
      throw std::runtime_error("sqlite3_open_v2 " + path + ": " + text);
    }
  }
  ~SqliteRaw() override {
    // Statements go first: sqlite3_close refuses with SQLITE_BUSY while one is still open.
    for (auto* s : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  std::size_t once(const std::string& sql, const std::vector<std::string>& params) override {
    sqlite3_stmt* s = compile(sql);
    const std::size_t rows = steps(s, params);
    sqlite3_finalize(s);
    return rows;
  }

  Handle prepare(const std::string& sql) override {
    statements_.push_back(compile(sql));
    return statements_.size() - 1;
  }

  std::size_t run(Handle statement, const std::vector<std::string>& params, std::vector<std::string>* last) override {
    sqlite3_stmt* s = statements_.at(statement);
    // A statement that has been stepped takes no new bindings until it is reset.
    sqlite3_reset(s);
    return steps(s, params, last);
  }

  std::vector<std::string> firstRow(const std::string& sql, const std::vector<std::string>& params) override {
    sqlite3_stmt* s = compile(sql);
    bind(s, params);
    std::vector<std::string> out;
    if (sqlite3_step(s) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const auto* text = sqlite3_column_text(s, c);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      }
    }
    sqlite3_finalize(s);
    return out;
  }

 private:
  // The caller owns the result: prepare leaves it in statements_ for the destructor, while once
  // and firstRow finalize it themselves.
  sqlite3_stmt* compile(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &s, nullptr) != SQLITE_OK) {
      throw std::runtime_error("sqlite3_prepare_v2: " + std::string(sqlite3_errmsg(db_)) + "\n" + sql);
    }
    return s;
  }

  // SQLite counts placeholders from 1, so params[0] goes to index 1. SQLITE_STATIC makes it keep
  // the pointer instead of copying the text, so `params` must stay alive and unchanged until the
  // stepping is over.
  void bind(sqlite3_stmt* s, const std::vector<std::string>& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
      sqlite3_bind_text(s, static_cast<int>(i + 1), params[i].data(), static_cast<int>(params[i].size()),
                        SQLITE_STATIC);
    }
  }

  std::size_t steps(sqlite3_stmt* s, const std::vector<std::string>& params, std::vector<std::string>* last = nullptr) {
    bind(s, params);
    std::size_t rows = 0;
    std::uint64_t sink = 0;
    int rc;
    const int columns = sqlite3_column_count(s);
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      ++rows;
      for (int c = 0; c < columns; ++c) {
        // The type is asked before the value is read, since sqlite3_column_text may convert the
        // value and leave its type undefined. Text and blobs add their length and first byte:
        // `ABC` adds 3 + 65 = 68.
        switch (sqlite3_column_type(s, c)) {
          case SQLITE_INTEGER:
            sink += static_cast<std::uint64_t>(sqlite3_column_int64(s, c));
            break;
          case SQLITE_FLOAT:
            sink += static_cast<std::uint64_t>(sqlite3_column_double(s, c));
            break;
          case SQLITE_NULL:
            break;
          default:
            sink += static_cast<std::uint64_t>(sqlite3_column_bytes(s, c)) + *sqlite3_column_text(s, c);
        }
      }
      // Overwritten on each row, so the last row's values are the ones that stay. They are copied
      // because SQLite's pointers end with the next step.
      if (last) {
        last->resize(3);
        for (int c = 0; c < 3 && c < columns; ++c) {
          const auto* text = sqlite3_column_text(s, c);
          (*last)[c].assign(text ? reinterpret_cast<const char*>(text) : "");
        }
      }
    }
    if (rc != SQLITE_DONE) throw std::runtime_error("sqlite3_step: " + std::string(sqlite3_errmsg(db_)));
    // The volatile is written once per call, which keeps that cost out of the row loop.
    gSink = gSink + sink;
    return rows;
  }

  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

// `?` -> `$1`, `$2`... (the benchmark's SQL has no question mark inside a literal).
std::string numbered(const std::string& sql) {
  std::string out;
  int n = 0;
  for (char c : sql) {
    if (c == '?') {
      // Counted up before use, so numbering starts at 1: `A = ? AND B = ?` becomes `A = $1 AND B =
      // $2`.
      out += '$' + std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

class PostgresRaw final : public RawDb {
 public:
  explicit PostgresRaw(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    // PQconnectdb hands back an object to free even when the connection failed, and the error text
    // lives inside it, hence copy, finish, throw.
    if (PQstatus(conn_) != CONNECTION_OK) {
      const std::string text = PQerrorMessage(conn_);
      PQfinish(conn_);
      throw std::runtime_error("PQconnectdb: " + text);
    }
  }
  ~PostgresRaw() override { PQfinish(conn_); }

  std::size_t once(const std::string& sql, const std::vector<std::string>& params) override {
    const auto values = pointers(params);
    return consume(PQexecParams(conn_, numbered(sql).c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                nullptr, nullptr, 0));
  }

  Handle prepare(const std::string& sql) override {
    // Names run raw0, raw1 and so on, matching the handles. The name is stored only after the
    // server accepts the statement, so a failed prepare uses up no handle.
    const std::string name = "raw" + std::to_string(names_.size());
    PGresult* r = PQprepare(conn_, name.c_str(), numbered(sql).c_str(), 0, nullptr);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok) throw std::runtime_error("PQprepare: " + std::string(PQerrorMessage(conn_)) + "\n" + sql);
    names_.push_back(name);
    return names_.size() - 1;
  }

  std::size_t run(Handle statement, const std::vector<std::string>& params, std::vector<std::string>* last) override {
    const auto values = pointers(params);
    return consume(PQexecPrepared(conn_, names_.at(statement).c_str(), static_cast<int>(values.size()), values.data(),
                                  nullptr, nullptr, 0),
                   last);
  }

  std::vector<std::string> firstRow(const std::string& sql, const std::vector<std::string>& params) override {
    const auto values = pointers(params);
    PGresult* r = PQexecParams(conn_, numbered(sql).c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                               nullptr, nullptr, 0);
    check(r);
    std::vector<std::string> out;
    if (PQntuples(r) > 0) {
      for (int c = 0; c < PQnfields(r); ++c) out.emplace_back(PQgetvalue(r, 0, c));
    }
    PQclear(r);
    return out;
  }

 private:
  // The pointers borrow from `params`, which must outlive the libpq call.
  static std::vector<const char*> pointers(const std::vector<std::string>& params) {
    std::vector<const char*> out;
    for (const auto& p : params) out.push_back(p.c_str());
    return out;
  }

  void check(PGresult* r) {
    // Only a result that can carry rows passes; a plain command's PGRES_COMMAND_OK throws too. The
    // result is freed before throwing, so callers need to clear it only after check returns.
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
      const std::string text = PQerrorMessage(conn_);
      PQclear(r);
      throw std::runtime_error("libpq: " + text);
    }
  }

  std::size_t consume(PGresult* r, std::vector<std::string>* last = nullptr) {
    // Takes over `r`: check frees it on failure, PQclear below on success.
    check(r);
    const int rows = PQntuples(r), columns = PQnfields(r);
    std::uint64_t sink = 0;
    for (int i = 0; i < rows; ++i) {
      for (int c = 0; c < columns; ++c) {
        if (!PQgetisnull(r, i, c)) sink += static_cast<std::uint64_t>(PQgetlength(r, i, c)) + *PQgetvalue(r, i, c);
      }
    }
    // Without a row there is no index rows - 1 to read, and `last` keeps its old content.
    if (last && rows > 0) {
      last->resize(3);
      for (int c = 0; c < 3 && c < columns; ++c) (*last)[c].assign(PQgetvalue(r, rows - 1, c));
    }
    PQclear(r);
    gSink = gSink + sink;
    return static_cast<std::size_t>(rows);
  }

  PGconn* conn_;
  std::vector<std::string> names_;
};

}  // namespace

std::unique_ptr<RawDb> RawDb::open(db::Engine engine, const std::string& url) {
  if (engine == db::Engine::SQLite) {
    std::string path = url;
    // `sqlite:` is 7 characters, so `sqlite:data.db` opens `data.db`; a path without the prefix is
    // used as it stands.
    if (path.starts_with("sqlite:")) path.erase(0, 7);
    return std::make_unique<SqliteRaw>(path);
  }
  return std::make_unique<PostgresRaw>(url);
}

}  // namespace kelvo::bench
