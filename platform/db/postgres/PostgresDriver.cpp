#include "platform/db/postgres/PostgresDriver.h"

#include <libpq-fe.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/SqlText.h"
#include "platform/db/TimeLimit.h"
#include "platform/runtime/Date.h"

// Reads stream through server-side cursors (DECLARE ... NO SCROLL CURSOR, FETCH in batches)
// inside a transaction, so several statements of one connection can step at once. The
// transaction is ours ("implicit") when no explicit begin() is open: it starts with the first
// cursor and ends with the last, so a later query sees fresh data. While other cursors are
// open, a failing statement runs under a savepoint so that it does not take them down with it.
// Read-only connections run every statement inside a READ ONLY transaction, on top of
// default_transaction_read_only set at connect.
// Bounded reads skip the cursor: a named prepared statement run once per read, all rows in one
// result. On a read-only connection outside our transaction they rely on the session default
// (reported by the server, so a read-only default switched off is seen at no cost and the read
// goes back inside BEGIN READ ONLY).

namespace kelvo::db::postgres {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;
Result wrap(PGresult* r) { return Result(r, &PQclear); }

// A cursor's first batch is small (a page shows at once); each next one is twice the last, up
// to kMaxBatch, so a long read makes few round trips and never holds more than one batch.
constexpr int kFirstBatch = 256;
constexpr int kMaxBatch = 4096;
constexpr Oid kBoolOid = 16;
constexpr Oid kInt4Oid = 23;
constexpr Oid kInt8Oid = 20;
constexpr Oid kNumericOid = 1700;
constexpr Oid kDateOid = 1082;

std::string trimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
  if (s.starts_with("ERROR:  ")) s.erase(0, 8);
  if (s.starts_with("FATAL:  ")) s.erase(0, 8);
  return s;
}

bool succeeded(const PGresult* r) {
  if (!r) return false;
  const auto st = PQresultStatus(r);
  return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_COPY_IN || st == PGRES_COPY_OUT;
}

class PgStatement;

struct Session {
  PGconn* conn = nullptr;
  Access access = Access::ReadOnly;
  std::mutex cancelMutex;  // interrupt() comes from another thread
  PGcancel* cancel = nullptr;
  std::uint64_t uses = 0;   // each use of the connection (ready()), under cancelMutex
  std::uint64_t epoch = 1;  // bumped by a reconnect: server-side statements and cursors are gone
  enum class Txn { None, Implicit, Explicit } txn = Txn::None;
  bool dirty = false;              // a writer changed data inside the implicit transaction
  std::set<PgStatement*> cursors;  // statements with a declared cursor
  std::uint64_t names = 0;
  std::optional<Error> pending;                     // a commit that failed where it could not be thrown
  std::chrono::steady_clock::time_point started{};  // of the command now running
  std::atomic<bool> unanswered{ false };            // the alarm cut a connection that did not answer
  bool closing = false;  // the connection is gone: its server-side statements end with the session

  ~Session();

  void refreshCancel() {
    std::lock_guard lock(cancelMutex);
    if (cancel) PQfreeCancel(cancel);
    cancel = PQgetCancel(conn);
  }

  std::string nextName(const char* prefix) { return prefix + std::to_string(++names); }

  // Before each use: reports a pending failure, and reopens a lost connection.
  void ready() {
    {
      // A cancel request on its way is sent before the connection is used again (its thread
      // holds the mutex while it sends), and one that has not started yet sees the new use and
      // is dropped: a late cancel never lands on the next command.
      std::lock_guard lock(cancelMutex);
      ++uses;
    }
    if (pending) {
      Error e = *pending;
      pending.reset();
      throw e;
    }
    if (PQstatus(conn) != CONNECTION_BAD) return;
    PQreset(conn);
    if (PQstatus(conn) != CONNECTION_OK) {
      throw Error("No se pudo restablecer la conexión con la base de datos", trimmed(PQerrorMessage(conn)),
                  { .connectionLost = true });
    }
    ++epoch;
    txn = Txn::None;
    dirty = false;
    refreshCancel();
  }

  Error errorFrom(const PGresult* r, const std::string& context) {
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string engine = primary ? std::string(primary) : trimmed(PQerrorMessage(conn));
    if (r && PQresultStatus(r) == PGRES_EMPTY_QUERY) return Error("La sentencia SQL está vacía");
    if (unanswered.exchange(false))
      return Error(detail::timeoutMessage() + "; el servidor no respondió y se cerró la conexión", engine,
                   { .connectionLost = true, .timedOut = true });
    if (PQstatus(conn) == CONNECTION_BAD) {
      return Error("Se perdió la conexión con la base de datos", engine, { .connectionLost = true });
    }
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    // 57014 is both a cancel and statement_timeout, which fires once the limit has passed
    // since the command started; a cancel then is too late to matter.
    if (state && std::strcmp(state, "57014") == 0) {
      const auto limit = detail::readLimit();
      if (access == Access::ReadOnly && limit.count() > 0 && std::chrono::steady_clock::now() - started >= limit)
        return Error(detail::timeoutMessage(), engine, { .timedOut = true });
      return Error("Consulta cancelada", engine, { .interrupted = true });
    }
    return Error(context, engine);
  }

  void invalidateCursors(const Error& why);
  void abortImplicit(const Error& why) {
    wrap(PQexec(conn, "ROLLBACK"));
    txn = Txn::None;
    dirty = false;
    invalidateCursors(why);
  }

  // After a failed command: puts the transaction back in a usable state (or drops it).
  void afterFailure(const Error& e, bool savepoint) {
    if (PQstatus(conn) == CONNECTION_BAD) {
      txn = Txn::None;
      dirty = false;
      invalidateCursors(e);
      return;
    }
    if (savepoint) {
      if (succeeded(wrap(PQexec(conn, "ROLLBACK TO SAVEPOINT kelvo_sp; RELEASE SAVEPOINT kelvo_sp")).get())) return;
    }
    if (txn == Txn::Implicit) {
      abortImplicit(Error("La consulta se anuló por un error en otra sentencia de la misma conexión", e.engineText(),
                          { .connectionLost = e.connectionLost(), .interrupted = e.interrupted() }));
    } else if (txn == Txn::Explicit) {
      invalidateCursors(Error("La transacción se anuló por un error anterior", e.engineText()));
    }
  }

  // Runs one command; under a savepoint when other cursors than `self` live in our transaction.
  // A command that enters COPY mode is an error unless the caller is copyIn (copy = true).
  template <class Send>
  Result exec(Send send, const std::string& context, PgStatement* self = nullptr, bool copy = false) {
    const std::size_t others = cursors.size() - (self && cursors.count(self) ? 1 : 0);
    const bool savepoint = !copy && txn == Txn::Implicit && others > 0 && PQtransactionStatus(conn) == PQTRANS_INTRANS;
    if (savepoint) {
      Result r = wrap(PQexec(conn, "SAVEPOINT kelvo_sp"));
      if (!succeeded(r.get())) fail(r.get(), context, false);
    }
    Result r = timed(send);
    if (!succeeded(r.get())) fail(r.get(), context, savepoint);
    const auto status = PQresultStatus(r.get());
    if (!copy && (status == PGRES_COPY_IN || status == PGRES_COPY_OUT)) {
      leaveCopyMode(status);
      Error e("COPY no se admite como sentencia; use copyIn");
      afterFailure(e, savepoint);
      throw e;
    }
    if (savepoint) {
      Result released = wrap(PQexec(conn, "RELEASE SAVEPOINT kelvo_sp"));
      if (!succeeded(released.get())) fail(released.get(), context, false);
    }
    return r;
  }

  // One command under the read time limit. statement_timeout ends it on the server; a server
  // that does not answer at all (frozen, unreachable) is given a few seconds more, then the
  // socket is shut so that the blocked call returns.
  template <class Send>
  Result timed(Send& send) {
    started = std::chrono::steady_clock::now();
    const auto limit = detail::readLimit();
    if (access != Access::ReadOnly || limit.count() == 0) return wrap(send());
    detail::Alarm alarm(limit + kUnansweredGrace, [this] {
      unanswered = true;
      ::shutdown(PQsocket(conn), SHUT_RDWR);
    });
    return wrap(send());
  }
  static constexpr std::chrono::milliseconds kUnansweredGrace{ 5000 };

  void leaveCopyMode(ExecStatusType status) {
    if (status == PGRES_COPY_IN) {
      PQputCopyEnd(conn, "no admitido");
    } else {
      char* buffer = nullptr;
      while (PQgetCopyData(conn, &buffer, 0) > 0) PQfreemem(buffer);
    }
    while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
  }

  [[noreturn]] void fail(const PGresult* r, const std::string& context, bool savepoint) {
    Error e = errorFrom(r, context);
    afterFailure(e, savepoint);
    throw e;
  }

  Result simple(const char* sql, const std::string& context) {
    return exec([&] { return PQexec(conn, sql); }, context);
  }

  // The server reports default_transaction_read_only (14 and later): while it is on, a statement
  // outside any transaction runs read-only by itself. Unknown counts as off.
  bool readOnlyByDefault() const {
    const char* value = PQparameterStatus(conn, "default_transaction_read_only");
    return value && std::strcmp(value, "on") == 0;
  }

  void beginImplicit() {
    if (txn != Txn::None) return;
    simple(access == Access::ReadOnly ? "BEGIN READ ONLY" : "BEGIN", "No se pudo iniciar la transacción");
    txn = Txn::Implicit;
    dirty = false;
  }

  // Ends our transaction once no cursor needs it. quiet: from a destructor, nothing thrown.
  void endImplicitIfIdle(bool quiet) {
    if (txn != Txn::Implicit || !cursors.empty()) return;
    Result r = wrap(PQexec(conn, "COMMIT"));
    const bool wrote = dirty;
    txn = Txn::None;
    dirty = false;
    if (succeeded(r.get()) && std::strcmp(PQcmdStatus(r.get()), "ROLLBACK") != 0) return;
    Error e = succeeded(r.get()) ? Error("Los cambios se anularon por un error anterior")
                                 : errorFrom(r.get(), "No se pudieron guardar los cambios");
    if (!wrote) return;  // a reading transaction has nothing to lose; a lost link shows on next use
    if (quiet) {
      pending = e;
      return;
    }
    throw e;
  }
};

class PgStatement final : public Statement {
 public:
  PgStatement(std::shared_ptr<Session> session, std::string sql, bool query, ReadHint hint, int params)
      : s_(std::move(session)),
        sql_(std::move(sql)),
        query_(query),
        bounded_(query && hint != ReadHint::Stream),
        once_(query && hint == ReadHint::Once),
        paramCount_(params),
        values_(static_cast<std::size_t>(params)),
        null_(static_cast<std::size_t>(params), true),
        types_(static_cast<std::size_t>(params), 0) {}

  ~PgStatement() override {
    closeCursor(true);
    if (!preparedName_.empty() && !s_->closing && preparedEpoch_ == s_->epoch && PQstatus(s_->conn) == CONNECTION_OK) {
      const auto ts = PQtransactionStatus(s_->conn);
      if (ts == PQTRANS_IDLE || ts == PQTRANS_INTRANS) {
        wrap(PQexec(s_->conn, ("DEALLOCATE " + preparedName_).c_str()));
      }
    }
  }

  void bindNull(int p) override { set(p, std::string(), true, 0); }
  // Typed so that `? IS NULL` and arithmetic resolve; integer when it fits, because bigint does
  // not narrow implicitly (substr(s, ?, ?) would find no function); reals as numeric, which
  // widens to double precision and keeps DECIMAL columns exact.
  void bindInt(int p, std::int64_t v) override {
    const bool small = v >= INT32_MIN && v <= INT32_MAX;
    set(p, std::to_string(v), false, small ? kInt4Oid : kInt8Oid);
  }
  void bindReal(int p, double v) override {
    set(p, std::isnan(v) ? std::string("NaN") : sql::realText(v), false, kNumericOid);
  }
  void bindText(int p, std::string_view v) override {
    sql::checkTextParameter(p, v);
    set(p, std::string(v), false, 0);  // untyped: the server takes the type from the context
  }
  void bindDate(int p, rt::Date v) override {
    if (v == 0) return bindNull(p);
    std::string iso = rt::isoFromDate(v);
    if (iso.empty()) throw Error("Fecha no válida para el parámetro " + std::to_string(p));
    set(p, std::move(iso), false, kDateOid);
  }
  void clearBindings() override {
    endRun();
    for (std::size_t i = 0; i < values_.size(); ++i) {
      values_[i].clear();
      null_[i] = true;
      types_[i] = 0;
    }
  }

  bool step() override {
    switch (state_) {
      case State::Done:
        return false;
      case State::Failed:
        throw *failure_;
      case State::Idle:
        guard([&] { start(); });
        break;
      case State::Open:
        break;
    }
    while (true) {
      if (result_) {
        const int tuples = PQntuples(result_.get());
        if (row_ + 1 < tuples) {
          ++row_;
          // The cell checks of this row look at these, not at the result again for each cell.
          tuples_ = tuples;
          fields_ = PQnfields(result_.get());
          return true;
        }
      }
      if (!query_ || lastBatch_) {
        result_.reset();
        state_ = State::Done;
        return false;
      }
      guard([&] { fetch(); });
    }
  }

  void reset() override { endRun(); }
  bool failed() const override { return state_ == State::Failed; }

  int columnCount() override { return PQnfields(described()); }
  std::string columnName(int col) override {
    const PGresult* r = described();
    if (col < 0 || col >= PQnfields(r)) throw Error("La consulta no tiene la columna " + std::to_string(col));
    return PQfname(r, col);
  }
  bool isNull(int col) override {
    checkCell(col);
    return PQgetisnull(result_.get(), row_, col) != 0;
  }
  std::int64_t getInt(int col) override {
    if (isNull(col)) return 0;
    const std::string_view t = text(col);
    if (PQftype(result_.get(), col) == kBoolOid) return t == "t" ? 1 : 0;
    if (auto v = sql::parseInt(t)) return *v;
    throw notA("un número entero", col);
  }
  double getReal(int col) override {
    if (isNull(col)) return 0.0;
    if (auto v = sql::parseReal(text(col))) return *v;
    throw notA("un número", col);
  }
  std::string getText(int col) override {
    if (isNull(col)) return {};
    return std::string(text(col));
  }
  rt::Date getDate(int col) override {
    if (isNull(col)) return 0;
    if (auto d = rt::dateFromIso(text(col))) return *d;
    throw notA("una fecha", col);
  }
  // One look at the cell for the value and its NULL; the parse errors as the getters have them.
  void readValue(int col, rt::FieldType type, rt::Value& into) override {
    checkCell(col);
    const PGresult* r = result_.get();
    // A NULL has length 0: only an empty cell needs the look at its NULL.
    const int length = PQgetlength(r, row_, col);
    if (length == 0 && PQgetisnull(r, row_, col)) {
      into = std::monostate{};
      return;
    }
    const std::string_view t(PQgetvalue(r, row_, col), static_cast<std::size_t>(length));
    switch (type) {
      case rt::FieldType::CString:
      case rt::FieldType::String:
        return sql::assignText(into, t);
      case rt::FieldType::Real:
      case rt::FieldType::Decimal:
        if (auto v = sql::parseReal(t)) {
          into = *v;
          return;
        }
        throw notA("un número", col);
      case rt::FieldType::Date:
        if (auto d = rt::dateFromIso(t)) {
          into = static_cast<std::int64_t>(*d);
          return;
        }
        throw notA("una fecha", col);
      default:
        if (PQftype(r, col) == kBoolOid) {
          into = std::int64_t{ t == "t" ? 1 : 0 };
          return;
        }
        if (auto v = sql::parseInt(t)) {
          into = *v;
          return;
        }
        throw notA("un número entero", col);
    }
  }

  // The connection calls this when the transaction holding our cursor has gone.
  void invalidate(const Error& why) {
    cursor_.clear();
    result_.reset();
    state_ = State::Failed;
    failure_ = why;
  }

 private:
  enum class State { Idle, Open, Done, Failed };

  void set(int p, std::string value, bool isNull, Oid type) {
    if (p < 1 || p > paramCount_) throw Error("La sentencia no tiene el parámetro " + std::to_string(p));
    endRun();  // binding ends a run in progress, as reset() does
    const auto i = static_cast<std::size_t>(p - 1);
    values_[i] = std::move(value);
    null_[i] = isNull;
    types_[i] = type;
  }

  template <class F>
  void guard(F f) {
    try {
      f();
    } catch (const Error& e) {
      closeCursor(true);
      result_.reset();
      state_ = State::Failed;
      failure_ = e;
      throw;
    }
  }

  std::vector<const char*> valuePointers() const {
    std::vector<const char*> out(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) out[i] = null_[i] ? nullptr : values_[i].c_str();
    return out;
  }

  void start() {
    Session& s = *s_;
    s.ready();
    result_.reset();
    row_ = -1;
    const auto values = valuePointers();
    if (bounded_) return startBounded(values);
    if (query_) {
      s.beginImplicit();
      const std::string name = s.nextName("kelvo_c");
      const std::string declare = "DECLARE " + name + " NO SCROLL CURSOR FOR " + sql_;
      try {
        s.exec(
            [&] {
              return PQexecParams(s.conn, declare.c_str(), paramCount_, types_.data(), values.data(), nullptr, nullptr,
                                  0);
            },
            "Error en la consulta SQL", this);
      } catch (const Error&) {
        s.endImplicitIfIdle(true);
        throw;
      }
      cursor_ = name;
      s.cursors.insert(this);
      state_ = State::Open;
      lastBatch_ = false;
      batch_ = kFirstBatch;
      fetch();
      return;
    }
    const bool own = s.access == Access::ReadOnly && s.txn == Session::Txn::None;
    if (own) s.beginImplicit();
    if (s.access != Access::ReadOnly && s.txn == Session::Txn::Implicit) s.dirty = true;
    preparePlan();
    Result r = s.exec(
        [&] { return PQexecPrepared(s.conn, preparedName_.c_str(), paramCount_, values.data(), nullptr, nullptr, 0); },
        "Error al ejecutar la sentencia SQL", this);
    if (own) s.endImplicitIfIdle(false);
    result_ = std::move(r);
    state_ = State::Open;
    lastBatch_ = true;
  }

  // A bounded query: one PQexecPrepared, all rows at once. Read-only connections keep running it
  // read-only: inside our READ ONLY transaction when one is open, else on the session default,
  // else inside a READ ONLY transaction of its own.
  void startBounded(const std::vector<const char*>& values) {
    Session& s = *s_;
    const bool own = s.access == Access::ReadOnly && s.txn == Session::Txn::None && !s.readOnlyByDefault();
    if (own) s.beginImplicit();
    try {
      if (once_) {
        // One round trip: parsed, bound and run as the unnamed statement.
        result_ = s.exec(
            [&] {
              return PQexecParams(s.conn, sql_.c_str(), paramCount_, types_.data(), values.data(), nullptr, nullptr, 0);
            },
            "Error en la consulta SQL", this);
      } else {
        preparePlan();
        result_ = s.exec(
            [&] {
              return PQexecPrepared(s.conn, preparedName_.c_str(), paramCount_, values.data(), nullptr, nullptr, 0);
            },
            "Error en la consulta SQL", this);
      }
    } catch (const Error&) {
      if (own) s.endImplicitIfIdle(true);
      throw;
    }
    if (own) s.endImplicitIfIdle(false);
    state_ = State::Open;
    lastBatch_ = true;
  }

  // Server-side prepared statement for commands and bounded queries, remade when the parameter types change
  // (a NULL keeps the type the plan has) or the connection was reopened.
  void preparePlan() {
    Session& s = *s_;
    std::vector<Oid> types = types_;
    if (preparedEpoch_ == s.epoch) {
      for (std::size_t i = 0; i < types.size(); ++i) {
        if (null_[i]) types[i] = preparedTypes_[i];
      }
      if (types == preparedTypes_ && !preparedName_.empty()) return;
      if (!preparedName_.empty()) {
        const std::string drop = "DEALLOCATE " + preparedName_;
        s.simple(drop.c_str(), "Error al liberar la sentencia SQL");
      }
    }
    preparedName_.clear();
    const std::string name = s.nextName("kelvo_s");
    s.exec([&] { return PQprepare(s.conn, name.c_str(), sql_.c_str(), paramCount_, types.data()); },
           query_ ? "Error en la consulta SQL" : "Error en la sentencia SQL", this);
    preparedName_ = name;
    preparedEpoch_ = s.epoch;
    preparedTypes_ = std::move(types);
  }

  void fetch() {
    Session& s = *s_;
    const int batch = batch_;
    batch_ = std::min(batch_ * 2, kMaxBatch);
    const std::string command = "FETCH " + std::to_string(batch) + " FROM " + cursor_;
    result_ = s.exec([&] { return PQexec(s.conn, command.c_str()); }, "Error al leer la consulta", this);
    row_ = -1;
    if (PQntuples(result_.get()) < batch) {
      // The last batch is in hand: free the cursor (and maybe the transaction) right away.
      lastBatch_ = true;
      closeCursor(false);
    }
  }

  void closeCursor(bool quiet) {
    if (cursor_.empty()) return;
    Session& s = *s_;
    s.cursors.erase(this);
    const std::string command = "CLOSE " + cursor_;
    cursor_.clear();
    if (PQstatus(s.conn) != CONNECTION_OK) return;
    if (s.txn == Session::Txn::Implicit && s.cursors.empty()) {
      s.endImplicitIfIdle(quiet);  // COMMIT closes it
      return;
    }
    if (PQtransactionStatus(s.conn) != PQTRANS_INTRANS) return;
    Result r = wrap(PQexec(s.conn, command.c_str()));
    if (!succeeded(r.get())) {
      Error e = s.errorFrom(r.get(), "Error al cerrar la consulta");
      s.afterFailure(e, false);
      if (!quiet) throw e;
    }
  }

  void endRun() {
    closeCursor(false);
    result_.reset();
    row_ = -1;
    state_ = State::Idle;
    failure_.reset();
  }

  const PGresult* described() {
    if (result_) return result_.get();
    if (!description_ || descriptionEpoch_ != s_->epoch) {
      Session& s = *s_;
      s.ready();
      s.exec([&] { return PQprepare(s.conn, "", sql_.c_str(), paramCount_, types_.data()); },
             "Error en la sentencia SQL", this);
      description_ = s.exec([&] { return PQdescribePrepared(s.conn, ""); }, "Error en la sentencia SQL", this);
      descriptionEpoch_ = s.epoch;
    }
    return description_.get();
  }

  // Called for every cell read: the test stays inline, the message is built out of the way.
  void checkCell(int col) {
    // A row is only ever reached through step(), which took the result's size then.
    if (state_ != State::Open || !result_ || row_ < 0 || row_ >= tuples_ || col < 0 || col >= fields_) [[unlikely]]
      badCell(col);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void badCell(int col) const {
    if (state_ != State::Open || !result_ || row_ < 0 || row_ >= tuples_) {
      throw Error("No hay ninguna fila leída de la consulta");
    }
    throw Error("La consulta no tiene la columna " + std::to_string(col));
  }
  std::string_view text(int col) {
    return std::string_view(PQgetvalue(result_.get(), row_, col),
                            static_cast<std::size_t>(PQgetlength(result_.get(), row_, col)));
  }
  Error notA(const char* what, int col) {
    return Error("El valor '" + std::string(text(col)) + "' de la columna " + PQfname(result_.get(), col) + " no es " +
                 what);
  }

  std::shared_ptr<Session> s_;
  std::string sql_;  // with $1.. placeholders
  bool query_;
  bool bounded_;  // a query whose caller promised a small result
  bool once_;     // ... run once or twice: parsed with every run, never kept prepared
  int paramCount_;
  std::vector<std::string> values_;
  std::vector<bool> null_;
  std::vector<Oid> types_;

  std::string preparedName_;
  std::uint64_t preparedEpoch_ = 0;
  std::vector<Oid> preparedTypes_;
  Result description_{ nullptr, &PQclear };
  std::uint64_t descriptionEpoch_ = 0;

  State state_ = State::Idle;
  std::optional<Error> failure_;
  std::string cursor_;  // declared and open while not empty
  bool lastBatch_ = false;
  int batch_ = kFirstBatch;  // rows the next FETCH asks for
  Result result_{ nullptr, &PQclear };
  int row_ = -1;
  int tuples_ = 0, fields_ = 0;  // of result_ when step() reached row_
};

void Session::invalidateCursors(const Error& why) {
  const auto open = std::move(cursors);
  cursors.clear();
  for (PgStatement* st : open) st->invalidate(why);
}

Session::~Session() {
  if (conn && PQstatus(conn) == CONNECTION_OK && txn == Txn::Implicit && dirty) wrap(PQexec(conn, "COMMIT"));
  {
    std::lock_guard lock(cancelMutex);
    if (cancel) PQfreeCancel(cancel);
    cancel = nullptr;
  }
  if (conn) PQfinish(conn);
}

// A transaction-control statement would end the READ ONLY transaction around it.
bool isTransactionControl(std::string_view sql) {
  static const char* const words[] = { "BEGIN", "START",     "COMMIT",  "END",    "ROLLBACK",
                                       "ABORT", "SAVEPOINT", "RELEASE", "PREPARE" };
  const std::string k = sql::firstKeyword(sql);
  for (const char* w : words) {
    if (k == w) return true;
  }
  return false;
}

void appendCopyField(std::string& out, const std::optional<std::string>& value) {
  if (!value) {
    out += "\\N";
    return;
  }
  for (char c : *value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        throw Error("Un valor de la carga contiene un carácter nulo");
      default:
        out += c;
    }
  }
}

class PgConnection final : public Connection {
 public:
  explicit PgConnection(std::shared_ptr<Session> s) : s_(std::move(s)) {}
  // Its pool's statements are freed next, without a round trip each.
  ~PgConnection() override { s_->closing = true; }

  Engine engine() const override { return Engine::PostgreSQL; }
  Access access() const override { return s_->access; }

  bool idleAndSound() override {
    Session& s = *s_;
    if (s.access != Access::ReadOnly || !s.conn || s.txn != Session::Txn::None || !s.cursors.empty() || s.pending ||
        s.unanswered.load())
      return false;
    // A server that ended the session has said so on the socket by now (its message, then the
    // end of the stream): what waits there is read, without a round trip; a second read finds
    // the end after the message.
    for (int read = 0; read < 2; ++read)
      if (PQstatus(s.conn) != CONNECTION_OK || !PQconsumeInput(s.conn)) return false;
    return !PQisBusy(s.conn) && PQstatus(s.conn) == CONNECTION_OK && PQtransactionStatus(s.conn) == PQTRANS_IDLE;
  }

  std::unique_ptr<Statement> prepare(std::string_view text, ReadHint hint) override {
    if (sql::isEmptyStatement(text)) throw Error("La sentencia SQL está vacía");
    if (s_->access == Access::ReadOnly && isTransactionControl(text)) {
      throw Error("Una conexión de solo lectura no admite sentencias de control de transacciones");
    }
    int count = 0;
    std::string numbered = sql::numberPlaceholders(text, count);
    return std::make_unique<PgStatement>(s_, std::move(numbered), sql::isQuery(text), hint, count);
  }

  void execute(std::string_view text) override {
    if (sql::isEmptyStatement(text)) return;  // as SQLite: nothing to run
    Session& s = *s_;
    s.ready();
    const std::string command(text);
    if (s.access == Access::ReadOnly) {
      if (isTransactionControl(text)) {
        throw Error("Una conexión de solo lectura no admite sentencias de control de transacciones");
      }
      // One statement only (the extended protocol refuses more), inside a READ ONLY transaction.
      const bool own = s.txn == Session::Txn::None;
      s.beginImplicit();
      s.exec([&] { return PQexecParams(s.conn, command.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0); },
             "Error al ejecutar la sentencia SQL");
      if (own) s.endImplicitIfIdle(false);
      return;
    }
    if (s.txn == Session::Txn::Implicit) s.dirty = true;
    s.exec([&] { return PQexec(s.conn, command.c_str()); }, "Error al ejecutar la sentencia SQL");
  }

  // The cancel request is a round trip to the server: it is sent from a thread of its own, so
  // that whoever asks (the desktop's GUI thread closing a window) never waits on the network.
  void interrupt() override {
    std::uint64_t use;
    {
      std::lock_guard lock(s_->cancelMutex);
      use = s_->uses;
    }
    std::thread([s = s_, use] {
      std::lock_guard lock(s->cancelMutex);
      if (!s->cancel || s->uses != use) return;  // that command is over; another may be running
      char message[256];
      PQcancel(s->cancel, message, sizeof message);
    }).detach();
  }

  std::string quoteLiteral(std::string_view text) override { return sql::quoteLiteral(text); }

  void begin() override {
    Session& s = writer();
    if (s.txn == Session::Txn::Explicit) throw Error("Ya hay una transacción abierta");
    if (s.txn == Session::Txn::Implicit) {
      s.txn = Session::Txn::Explicit;  // the open cursors' transaction becomes the caller's
      return;
    }
    s.simple("BEGIN", "No se pudo iniciar la transacción");
    s.txn = Session::Txn::Explicit;
  }

  void commit() override {
    Session& s = writer();
    if (s.txn != Session::Txn::Explicit) throw Error("No hay ninguna transacción abierta");
    Result r = s.simple("COMMIT", "No se pudieron guardar los cambios");
    s.txn = Session::Txn::None;
    s.invalidateCursors(Error("La consulta se cerró al terminar su transacción"));
    if (std::strcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0) {
      throw Error("La transacción se anuló por un error anterior: no se guardó ningún cambio");
    }
  }

  void rollback() override {
    Session& s = writer();
    if (s.txn != Session::Txn::Explicit) return;
    s.txn = Session::Txn::None;
    s.invalidateCursors(Error("La consulta se cerró al anular su transacción"));
    s.simple("ROLLBACK", "No se pudo anular la transacción");
  }

  void copyIn(std::string_view table, const std::vector<std::string>& columns,
              const std::function<bool(std::vector<std::optional<std::string>>&)>& next) override {
    Session& s = writer();
    if (!sql::isPlainIdentifier(table) || columns.empty()) {
      throw Error("Nombre de tabla no válido para la carga: " + std::string(table));
    }
    std::string command = "COPY " + std::string(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (!sql::isPlainIdentifier(columns[i])) throw Error("Nombre de columna no válido para la carga: " + columns[i]);
      command += (i ? ", " : "") + columns[i];
    }
    command += ") FROM STDIN";
    if (s.txn == Session::Txn::Implicit) s.dirty = true;
    Result started =
        s.exec([&] { return PQexec(s.conn, command.c_str()); }, "No se pudo iniciar la carga", nullptr, true);
    if (PQresultStatus(started.get()) != PGRES_COPY_IN) throw Error("No se pudo iniciar la carga");

    auto finish = [&](const char* abortReason) {
      PQputCopyEnd(s.conn, abortReason);
      std::optional<Error> error;
      while (PGresult* r = PQgetResult(s.conn)) {
        if (!error && PQresultStatus(r) != PGRES_COMMAND_OK) error = s.errorFrom(r, "Error en la carga de datos");
        PQclear(r);
      }
      return error;
    };
    std::string buffer;
    try {
      sql::CopyRow row;
      while (sql::nextCopyRow(next, columns.size(), row)) {
        for (std::size_t i = 0; i < row.size(); ++i) {
          if (i) buffer += '\t';
          appendCopyField(buffer, row[i]);
        }
        buffer += '\n';
        if (buffer.size() >= (1u << 18)) send(buffer);
      }
      send(buffer);
    } catch (const Error&) {
      if (auto e = finish("carga cancelada"); e && e->connectionLost()) {
        s.afterFailure(*e, false);
        throw *e;
      }
      s.afterFailure(Error("Carga cancelada"), false);
      throw;
    } catch (...) {
      finish("carga cancelada");
      s.afterFailure(Error("Carga cancelada"), false);
      throw;
    }
    if (auto e = finish(nullptr)) {
      s.afterFailure(*e, false);
      throw *e;
    }
  }

 private:
  Session& writer() {
    if (s_->access == Access::ReadOnly) throw Error("La conexión a la base de datos es de solo lectura");
    s_->ready();
    return *s_;
  }

  void send(std::string& buffer) {
    if (buffer.empty()) return;
    if (PQputCopyData(s_->conn, buffer.data(), static_cast<int>(buffer.size())) != 1) {
      throw s_->errorFrom(nullptr, "Error en la carga de datos");
    }
    buffer.clear();
  }

  std::shared_ptr<Session> s_;
};

std::string optionValue(const PQconninfoOption* options, const char* key) {
  for (const PQconninfoOption* o = options; o && o->keyword; ++o) {
    if (std::strcmp(o->keyword, key) == 0 && o->val) return o->val;
  }
  return {};
}

}  // namespace

std::unique_ptr<Connection> open(std::string_view urlView, Access access) {
  const std::string url(urlView);
  char* parseError = nullptr;
  PQconninfoOption* parsed = PQconninfoParse(url.c_str(), &parseError);
  if (!parsed) {
    std::string text = trimmed(parseError);
    PQfreemem(parseError);
    throw Error("La dirección de la base de datos PostgreSQL no es válida", text);
  }
  // Session settings the driver relies on: dates in ISO form, quotes doubled in literals
  // (backslashes plain), UTF-8 text; and for the module, no writes by default. No JIT: the
  // reads are short, yet the estimated cost of a whole row set with its catalogue lookups
  // passes the threshold, and compiling (again at every cursor opened) takes longer than the
  // read itself.
  std::string options = optionValue(parsed, "options");
  options += " -c standard_conforming_strings=on -c DateStyle=ISO,YMD -c IntervalStyle=postgres -c jit=off";
  if (access == Access::ReadOnly) options += " -c default_transaction_read_only=on";
  const auto limit = detail::readLimit();
  if (access == Access::ReadOnly && limit.count() > 0)
    options += " -c statement_timeout=" + std::to_string(limit.count());

  std::vector<std::string> keys, values;
  for (const PQconninfoOption* o = parsed; o->keyword; ++o) {
    if (!o->val || std::strcmp(o->keyword, "options") == 0 || std::strcmp(o->keyword, "client_encoding") == 0) continue;
    keys.emplace_back(o->keyword);
    values.emplace_back(o->val);
  }
  const std::string where = optionValue(parsed, "dbname");
  const bool hasTimeout = !optionValue(parsed, "connect_timeout").empty();
  const bool hasName = !optionValue(parsed, "application_name").empty();
  PQconninfoFree(parsed);
  keys.emplace_back("options");
  values.push_back(options);
  keys.emplace_back("client_encoding");
  values.emplace_back("UTF8");
  if (!hasTimeout) {
    keys.emplace_back("connect_timeout");
    values.emplace_back("10");
  }
  if (!hasName) {
    keys.emplace_back("application_name");
    values.emplace_back("kelvo");
  }
  // A server that vanished (network down, host gone) is noticed by the TCP stack: keepalive
  // probes after 10 s idle, and unacknowledged data given up after 30 s.
  for (const auto& [key, value] :
       { std::pair{ "keepalives", "1" }, std::pair{ "keepalives_idle", "10" }, std::pair{ "keepalives_interval", "5" },
         std::pair{ "keepalives_count", "3" }, std::pair{ "tcp_user_timeout", "30000" } }) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.emplace_back(key);
    values.emplace_back(value);
  }
  std::vector<const char*> k, v;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    k.push_back(keys[i].c_str());
    v.push_back(values[i].c_str());
  }
  k.push_back(nullptr);
  v.push_back(nullptr);

  auto session = std::make_shared<Session>();
  session->access = access;
  session->conn = PQconnectdbParams(k.data(), v.data(), 0);
  if (!session->conn) throw Error("No se pudo conectar con la base de datos PostgreSQL " + where, "out of memory");
  if (PQstatus(session->conn) != CONNECTION_OK) {
    throw Error("No se pudo conectar con la base de datos PostgreSQL " + where, trimmed(PQerrorMessage(session->conn)));
  }
  PQsetNoticeProcessor(
      session->conn, [](void*, const char*) {}, nullptr);
  const char* scs = PQparameterStatus(session->conn, "standard_conforming_strings");
  if (!scs || std::strcmp(scs, "on") != 0) {
    throw Error("El servidor PostgreSQL no acepta standard_conforming_strings=on");
  }
  session->refreshCancel();
  return std::make_unique<PgConnection>(std::move(session));
}

}  // namespace kelvo::db::postgres
