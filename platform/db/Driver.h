#pragma once
// One small SQL driver interface over SQLite (sqlite3 C API) and PostgreSQL (libpq).
//
// Connections are opened by URL and are read-only unless a tool asks otherwise.
// Statements stream their rows: SQLite steps natively, PostgreSQL reads server-side
// cursors in batches, so several statements of one connection can be open and stepping
// at once (a child list re-reads while its parent streams) and no unbounded result is ever
// held whole (see ReadHint::Bounded).
// A connection belongs to one thread; only interrupt() may be called from another.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Types.h"

namespace kelvo::db {

enum class Engine { SQLite, PostgreSQL };

// What the caller knows about a query's result. Stream: any size, read in batches.
// Bounded: a few thousand rows at most (a page read with LIMIT, a totals row); PostgreSQL then
// runs it as a prepared statement kept per connection and takes all its rows in one round trip.
// Once: bounded, and run once (a lookup): PostgreSQL sends it whole in one round trip instead of
// keeping it prepared. SQLite steps natively either way. Statements that are not queries ignore it.
enum class ReadHint { Stream, Bounded, Once };

// ReadOnly is the module's mode. ReadWrite and Create are for tools (generator, schema,
// security editor). Create makes a new SQLite file (and refuses an existing one, so nothing is
// ever overwritten) tuned for bulk loading: no fsync and the rollback journal in memory for
// that connection; on PostgreSQL it is the same as ReadWrite. ReadOnly never creates anything.
enum class Access { ReadOnly, ReadWrite, Create };

struct ErrorFlags {
  bool connectionLost = false;  // the server connection died; it is reopened on next use
  bool interrupted = false;     // cancelled by interrupt()
  bool timedOut = false;        // the read time limit was reached (readTimeLimit)
};

// what() is a Spanish message that includes the engine's own text (when there is one).
class Error : public std::runtime_error {
 public:
  using Flags = ErrorFlags;
  explicit Error(const std::string& message, std::string engineText = {}, Flags flags = {});

  // The engine's message alone ("no such table: X", "relation \"x\" does not exist"); may be empty.
  const std::string& engineText() const noexcept { return engineText_; }
  bool connectionLost() const noexcept { return flags_.connectionLost; }
  bool interrupted() const noexcept { return flags_.interrupted; }
  bool timedOut() const noexcept { return flags_.timedOut; }

 private:
  std::string engineText_;
  Flags flags_;
};

// One prepared statement. Parameters are numbered from 1, columns from 0.
// A statement keeps its connection's session alive (destroying the Connection first is safe);
// use it on the connection's thread.
class Statement {
 public:
  virtual ~Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  virtual void bindNull(int param) = 0;
  virtual void bindInt(int param, std::int64_t value) = 0;
  virtual void bindReal(int param, double value) = 0;
  virtual void bindText(int param, std::string_view value) = 0;  // PostgreSQL refuses NUL in text
  virtual void bindDate(int param, rt::Date value) = 0;          // 0 (no date) binds NULL
  // monostate -> NULL, int64 -> bindInt, double -> bindReal, string -> bindText.
  // A day number inside a Value is an int64: bind it with bindDate.
  void bindValue(int param, const rt::Value& value);
  virtual void clearBindings() = 0;  // every parameter back to NULL

  // true: a row is ready; false: no more rows (and stays false until reset()).
  // Throws Error on failure: a failing query never looks empty. After an Error, step() keeps
  // throwing until reset() (or a bind), so a retry never silently starts the rows over.
  // PostgreSQL reports errors in the SQL text here, SQLite already in prepare().
  virtual bool step() = 0;
  // Ends the current run (closing its cursor) so the next step() runs again; binds are kept.
  // Binding a parameter also ends a run in progress.
  virtual void reset() = 0;
  // The last step() threw (until reset() or a bind).
  virtual bool failed() const = 0;

  virtual int columnCount() = 0;
  virtual std::string columnName(int col) = 0;
  virtual bool isNull(int col) = 0;
  // NULL reads as 0 / 0.0 / "" / 0; text that is not a number throws Error.
  virtual std::int64_t getInt(int col) = 0;
  virtual double getReal(int col) = 0;
  virtual std::string getText(int col) = 0;
  virtual rt::Date getDate(int col) = 0;  // SQL DATE / ISO 'YYYY-MM-DD' text -> day number, NULL -> 0
  // The column read as a field of `type` holds it: text, a real (reals and decimals), a day
  // number (dates) or an integer; NULL is monostate.
  rt::Value getValue(int col, rt::FieldType type) {
    rt::Value v;
    readValue(col, type, v);
    return v;
  }
  // The same into `into`, whose text keeps its storage when it held one (a row buffer read
  // over and over allocates nothing for text that fits). By the typed getters unless the
  // driver reads the cell once.
  virtual void readValue(int col, rt::FieldType type, rt::Value& into);

 protected:
  Statement() = default;
};

// The longest one read of a ReadOnly connection may take: one step of a statement (the next
// row), one statement run. Reached, the read is cancelled and fails with an Error that says
// so in Spanish (not interrupted(): it was not asked for), and the connection stays usable; on
// PostgreSQL a server that does not answer at all is given a few seconds more, then the
// connection is dropped (connectionLost(), reopened on next use). Zero: no limit. Writers
// (tools, the security editor) have none. Default kDefaultReadTimeLimit, or KELVO_READ_TIMEOUT
// seconds when that is set; PostgreSQL connections take the value in force when they open.
inline constexpr std::chrono::milliseconds kDefaultReadTimeLimit{ 30000 };
void setReadTimeLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds readTimeLimit();

// Sets the engines' libraries up for this process, as the first open does. A program that also
// uses an engine's library by itself calls it before that, or the set-up may not take.
void startEngines();

class StatementPool;

// A statement lent by its connection's pool (Connection::borrow) to one user at a time. When
// the loan ends (destroyed, reassigned or giveBack()) the statement goes back to the pool reset
// and unbound, unless its last step failed; a loan that outlives its connection just frees it.
class PooledStatement {
 public:
  PooledStatement() = default;
  PooledStatement(PooledStatement&&) noexcept = default;
  PooledStatement& operator=(PooledStatement&& other) noexcept;
  ~PooledStatement() { giveBack(); }

  Statement* get() const { return st_.get(); }
  Statement& operator*() const { return *st_; }
  Statement* operator->() const { return st_.get(); }
  explicit operator bool() const { return st_ != nullptr; }
  void giveBack() noexcept;

 private:
  friend class Connection;
  std::weak_ptr<StatementPool> pool_;
  std::string key_;
  std::unique_ptr<Statement> st_;
};

class Connection {
 public:
  virtual ~Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // url: a file path or `sqlite:PATH` (SQLite); `postgresql://...` or `postgres://...`.
  // A missing SQLite file is an Error ("No existe la base de datos: PATH") unless Access::Create.
  static std::unique_ptr<Connection> open(std::string_view url, Access access = Access::ReadOnly);

  virtual Engine engine() const = 0;
  virtual Access access() const = 0;

  // SQL with `?` placeholders on both engines; exactly one statement.
  virtual std::unique_ptr<Statement> prepare(std::string_view sql, ReadHint hint = ReadHint::Stream) = 0;
  // A statement of `sql` and `hint` from the connection's pool: one given back earlier when
  // there is one free (no new prepare on the engine), else prepared now. The pool keeps up to
  // kPoolSize free statements, the least recently given back dropped first; it goes with the
  // connection.
  PooledStatement borrow(const std::string& sql, ReadHint hint = ReadHint::Stream);
  static constexpr std::size_t kPoolSize = 256;
  struct PoolCounts {
    std::size_t prepared = 0;  // statements borrow() had to prepare
    std::size_t reused = 0;    // loans of a statement given back earlier
    std::size_t free = 0;      // statements in the pool now
  };
  PoolCounts poolCounts() const;
  // A direct statement with no result (rows, if any, are discarded). On writers it may be a
  // script of several statements; on ReadOnly connections exactly one statement, run read-only.
  virtual void execute(std::string_view sql) = 0;

  // Callable from another thread: cancels the statement running now (if any). Returns at
  // once: on PostgreSQL the cancel request is sent from a thread of its own.
  virtual void interrupt() = 0;

  // 'text' with quotes doubled, for building SQL from outside input; NUL is refused with Error.
  virtual std::string quoteLiteral(std::string_view text) = 0;

  // Explicit transactions, for writers (Error on ReadOnly connections, which also refuse
  // BEGIN/COMMIT/... as SQL). commit() throws when the engine rolled the transaction back
  // after an earlier error; rollback() without an open transaction does nothing.
  // On PostgreSQL, statements still open when the transaction ends fail on their next step().
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;

  // Bulk load: rows from next() (returns false when there are no more), values as text in
  // the engine's input form (ISO dates), nullopt for NULL. PostgreSQL uses COPY FROM STDIN;
  // SQLite prepared INSERTs, inside a transaction of its own unless one is open.
  // table and columns are SQL names from the declarations (plain identifiers only).
  virtual void copyIn(std::string_view table, const std::vector<std::string>& columns,
                      const std::function<bool(std::vector<std::optional<std::string>>& row)>& next) = 0;

  // Whether a thread that is done with this connection may hand it to another as it is, with
  // the statements it has prepared: none of them on loan, no transaction, read or failure
  // pending; on PostgreSQL still linked to its server; on SQLite while its file's name still
  // leads to the file it opened (the driver's part, idleAndSound()).
  bool reusable();

  // What users of this connection have found it to have (a table with every declared column,
  // named by the statement that looked): each thread it serves, one after another, looks
  // once per connection rather than once each. A user that finds cause to doubt it forgets it.
  bool knows(const std::string& fact) const { return known_.count(fact) > 0; }
  void learn(std::string fact) { known_.insert(std::move(fact)); }
  void forget(const std::string& fact) { known_.erase(fact); }

  // Distinct for every connection the process opens, so that statements prepared on one that
  // has since been closed (and whose address a new one may reuse) are told apart.
  std::uint64_t serial() const { return serial_; }

 protected:
  Connection();
  // The driver's part of reusable(); no by default.
  virtual bool idleAndSound() { return false; }

 private:
  std::uint64_t serial_;
  std::shared_ptr<StatementPool> pool_;
  std::set<std::string> known_;
};

}  // namespace kelvo::db
