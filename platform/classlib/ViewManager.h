#pragma once
// A list's view: a primary table and the catalogues joined to it through their keys, read
// into the record buffers of those tables. One per list and per thread (the record buffers
// and the connection it reads through are the thread's).
//
// Declared as data, with every name checked against the data module's declarations:
//
//   const classlib::ViewDecl kPreventives{
//       .primary = "MSI",
//       .joins = {{.key = "TPE:TPELLAVE", .from = {"MSI:PERIOD"}},
//                 {.key = "MAQ:MAQLLAVE", .from = {"MSI:NRO_MAQUINA"}}}};
//   classlib::ViewManager view(kPreventives, dt40::Access);
//
// A join names the joined table's key and, for each of its components, the field (of the
// primary table or of an earlier join) that supplies its value. A row whose joined row is
// missing is still read, with the joined fields blank. Text joins compare as codes
// (trailing blanks do not count), through the joined key's index.
//
// The SQL is made here alone: table and column names only from the declarations, every
// value bound but a page's LIMIT (the list's own number). The primary table is addressed as
// "A" (an SQL condition handed to the view names its columns "A.SUCURSAL"). Each engine reads
// in the shape it runs fastest. A page on SQLite is one join, walking the order's index and
// looking the catalogues up row by row; on PostgreSQL the primary table is paged first and
// only the page's rows are joined:
//
//   SELECT A.*, J1.*, J2.* FROM (SELECT ..., <codes looked up> FROM MSI A WHERE <conditions>
//   ORDER BY <order> LIMIT n) A LEFT JOIN LATERAL (...) J1 ON TRUE ... ORDER BY <order>
//
// with each join a LATERAL subquery (SELECT * FROM MAQ J2 WHERE ... LIMIT ALL) J2: the
// planner misjudges the code join's rows and would rather hash a whole catalogue than look
// up the page's few rows by index. The page works out each code a catalogue is looked up
// by (without its trailing blanks, and its greatest stored form) once per row. A whole row
// set on PostgreSQL looks a code up through a unique key in key order, as many rows as the
// code has stored forms at most (ORDER BY the key LIMIT width + 1), which the key's index
// gives one by one. On SQLite a whole row set under conditions is one join whose order no
// index serves (the conditions choose the index, the rows are sorted once); a read under an
// SQL condition handed to the view chooses the primary rows first too.
//
// Every operation answers a level (Level.h) and never throws: read errors go to the primary
// table manager's error manager. A read cancelled with Interrupt() answers Level::Fatal
// without a report (the person asked for it).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/classlib/FileManager.h"
#include "platform/classlib/KeySql.h"
#include "platform/classlib/Keyset.h"
#include "platform/classlib/Level.h"
#include "platform/classlib/TableDecl.h"
#include "platform/db/Driver.h"

namespace kelvo::classlib {

struct JoinDecl {
  std::string key{};                  // "TPE:TPELLAVE": the joined table is the key's ("TPE")
  std::vector<std::string> from{};    // one per key component: "MSI:PERIOD"
  std::vector<std::string> fields{};  // the joined fields read; empty: every field
};

struct ViewDecl {
  std::string primary{};  // "MSI"
  std::vector<JoinDecl> joins{};
};

// The table manager of a prefix on the calling thread (the data module's dt40::Access).
using TableLookup = FileManager* (*)(std::string_view prefix);

class ViewManager {
 public:
  // Throws std::invalid_argument (Spanish) when a name is not in the declarations: the
  // view is part of the program, and a wrong name is a fault to find at once.
  ViewManager(const ViewDecl& decl, TableLookup lookup);
  explicit ViewManager(FileManager& primary);
  ~ViewManager();
  ViewManager(const ViewManager&) = delete;
  ViewManager& operator=(const ViewManager&) = delete;

  // Joins `table` through its key `key`, each component supplied by the field named in
  // `from` ("MSI:PERIOD"). `fields`: the joined fields read (empty: all).
  ViewManager& Join(FileManager& table, std::string_view key, const std::vector<std::string>& from,
                    const std::vector<std::string>& fields = {});

  FileManager& Primary() const { return *tables_.front().file; }
  // The lookup the view was declared with (nullptr for a view built by hand).
  TableLookup Lookup() const { return lookup_; }
  const TableDecl& PrimaryDecl() const { return Primary().Decl(); }
  // The engine of the database the view reads (SQLite while none can be opened: the read
  // that follows says why).
  db::Engine Engine() const;
  // The view's tables: 0 is the primary, then the joins in order.
  std::size_t TableCount() const { return tables_.size(); }
  FileManager& Table(std::size_t i) const { return *tables_.at(i).file; }

  // A field of the view by its name ("MSI:F_MP"): its table, its index in the table, and
  // its column in a row as Read() hands it. nullopt when the view does not read it.
  struct FieldPos {
    std::size_t table = 0;
    std::size_t field = 0;
    std::size_t column = 0;
  };
  std::optional<FieldPos> Find(std::string_view qualifiedName) const;
  // Column of a primary field in a row (every primary field is read).
  std::size_t PrimaryColumn(std::size_t field) const { return field; }
  std::size_t ColumnCount() const { return columns_.size(); }

  // ---- SQL handed to the view
  // A condition added to every read ("A.SUCURSAL >= 'X' And ..."); "" for none. It must
  // pass checkSqlCondition (SqlCondition.h: the primary table's columns, literals, plain
  // operators) and is then tried at once: refused by either, the condition stays empty and
  // Level::Fatal is answered with ErrorText() set (nothing is reported: the caller shows it).
  int SetSqlFilter(std::string_view condition);
  const std::string& SqlFilter() const { return filter_; }
  // An order put before the sort key ("A.SUCURSAL,A.AREA": columns of the primary table,
  // each optionally followed by ASC); "" for none. Anything else is refused the same way.
  int SetSqlOrder(std::string_view order);
  const std::vector<std::size_t>& SqlOrder() const { return sqlOrder_; }
  const std::string& ErrorText() const { return errorText_; }
  // The condition and order as set now, to put back as they were (they were accepted then).
  struct SqlState {
    std::string filter;
    std::vector<std::size_t> order;
  };
  SqlState Sql() const { return { filter_, sqlOrder_ }; }
  void RestoreSql(const SqlState& state);

  // ---- reading (the lists call these)
  struct Query {
    std::vector<std::size_t> order;  // primary fields, unique together
    keyset::Direction direction = keyset::Direction::Forward;
    SqlFragment where;      // on the primary table ("A."); the SQL filter is added here
    std::size_t limit = 0;  // 0: no limit
    // Disjoint conditions (equalityArms), each with `where`: the rows of any of them. On
    // SQLite, several are read as one UNION ALL, merged in the order as each arm's seek gives
    // its rows. They must outlive the read.
    std::span<const SqlFragment> arms{};
  };
  // Each row's values (one per column, NULL as monostate) go to `row`, in order (it may move
  // them away: the next row is read afresh); `row` answers Level::Benign to go on, anything
  // else stops the read and is answered.
  // Answers Level::Benign when the rows ran out (or `row` stopped it with Benign...),
  // Level::Fatal on a read error (reported) or a cancel.
  int Read(const Query& query, const std::function<int(std::vector<rt::Value>& row)>& row);
  // SUM of each of `fields` (primary, numeric) and COUNT(*) over the rows of `arms` and
  // `where` (as a read's).
  int Sum(std::span<const SqlFragment> arms, const SqlFragment& where, const std::vector<std::size_t>& fields,
          std::vector<double>& sums, std::int64_t& count);
  // Puts a row (as Read handed it) into the record buffers of the view's tables. A value
  // that does not fit its field answers Level::Fatal (reported) and, with `keep`, leaves
  // every buffer as it was (without it the caller puts them right itself).
  int Load(const std::vector<rt::Value>& row, bool keep = true);
  // The buffers' current values in row form (what Load would put back).
  std::vector<rt::Value> Snapshot() const;
  void Restore(const std::vector<rt::Value>& snapshot) const;

  // Any thread: cancels the read running now and makes the read loops of the list stop.
  void Interrupt();
  // The window thread: start of an operation a cancel may stop (clears an old cancel).
  void ClearInterrupt() { cancelled_.store(false); }
  bool Interrupted() const { return cancelled_.load(); }

  // Gives its prepared statements back to the connection's pool (the window is done, or the
  // thread's connection is about to go). The view can still be used afterwards.
  void Close();

  // The SQL of a read, for tests and diagnostics.
  std::string ReadSql(const Query& query, db::Engine engine) const;
  // What the view has asked of the database so far: statements run, rows stepped, and the
  // last statement's SQL.
  std::size_t Queries() const { return queries_; }
  std::size_t RowsRead() const { return rowsRead_; }
  const std::string& LastSql() const { return lastSql_; }

 private:
  struct ViewTable {
    FileManager* file;
    std::vector<std::size_t> fields;  // fields read, in column order
    std::size_t firstColumn = 0;
    // join: key components' fields, each supplied by (table, field)
    const KeyDecl* key = nullptr;
    std::vector<std::pair<std::size_t, std::size_t>> from;
  };
  struct Column {
    std::size_t table, field;
    rt::FieldType type;  // the field's, as the driver reads it
    // The field's place in its table's buffer, for reading and loading it without going
    // through the table each time (a table's buffer stays where it is while the table exists).
    void* buffer;
    const FieldAccessor* access;
    rt::Value get() const { return access->get(buffer); }
    bool set(const rt::Value& value) const { return access->set(buffer, value); }
  };

  // A read's SQL, made once, and its statements once prepared (bounded, streaming).
  struct ReadPlan {
    std::string sql;
    db::Statement* statements[2] = { nullptr, nullptr };
  };
  ReadPlan& planOf(const Query& query, db::Engine engine);
  void addTable(FileManager& file, const std::vector<std::string>& fields);
  std::optional<std::pair<std::size_t, std::size_t>> locate(std::string_view qualifiedName) const;
  std::string innerWhere(const SqlFragment& where) const;
  // "<select> WHERE <conditions>" of each arm, joined by UNION ALL (several arms).
  std::string armsSql(const std::string& select, std::span<const SqlFragment> arms, const SqlFragment& where) const;
  static int bindArms(db::Statement& statement, std::span<const SqlFragment> arms, const SqlFragment& where);
  // pageKeys: the page subquery computes the codes its catalogues are looked up by.
  std::string joinSql(bool lateral, bool pageKeys) const;
  std::string pageCodeKeys() const;
  bool isCodeJoin(const ViewTable& join, std::size_t component) const;
  // Statements are borrowed from the connection's pool per SQL text and read hint, and given
  // back when the view closes.
  db::Statement& prepare(db::Connection& conn, const std::string& sql, db::ReadHint hint);
  void forgetStatementsOfOtherConnections(const db::Connection& conn);
  static std::string statementKey(const std::string& sql, db::ReadHint hint);
  int fail(const std::string& what, const db::Error& e);
  int report(const std::string& text);

  TableLookup lookup_ = nullptr;
  std::vector<ViewTable> tables_;
  std::vector<Column> columns_;
  std::string filter_;
  std::vector<std::size_t> sqlOrder_;
  std::string errorText_;
  std::size_t queries_ = 0, rowsRead_ = 0;
  std::string lastSql_;
  std::map<std::string, db::PooledStatement> statements_;  // by statementKey()
  std::uint64_t statementsOn_ = 0;                         // serial of the connection they were prepared on
  std::unordered_map<std::string, ReadPlan> plans_;        // by what makes the SQL
  std::set<db::Statement*> inUse_;                         // statements of reads in progress

  std::mutex runningMutex_;
  db::Connection* running_ = nullptr;  // the connection of the read in progress
  std::atomic<bool> cancelled_{ false };
};

}  // namespace kelvo::classlib
