#pragma once
// Table manager (`Access:` prefix): opens a table, fetches by key and reads it in key order
// into its record buffer, and takes a direct SQL statement. One per table per thread.
//
// Every operation returns a level (Level.h) and never throws: errors go to the error
// manager given with SetErrors (or the process-wide default), and the last error's texts
// stay readable in ErrorText() / DriverErrorText().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/Level.h"
#include "platform/classlib/Record.h"
#include "platform/classlib/TableDecl.h"
#include "platform/db/Driver.h"

namespace kelvo::classlib {

// Where a table manager gets its connection: the calling thread's own.
class ConnectionSource {
 public:
  virtual ~ConnectionSource() = default;
  // Opened on first use; throws db::Error when it cannot be opened.
  virtual db::Connection& connection() = 0;
  // A statement failed because the connection died: the next connection() opens a new one.
  virtual void connectionLost() = 0;
};

class FileManager {
 public:
  static constexpr std::size_t kDefaultBatch = 64;

  FileManager(const TableDecl& decl, RecordRef buffer, ConnectionSource& source);
  ~FileManager();
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  const TableDecl& Decl() const { return *decl_; }
  const RecordRef& Buffer() const { return buffer_; }
  // Where its connection comes from (the views of the list layer read through it too).
  ConnectionSource& Source() const { return *source_; }

  // The error manager of this manager; nullptr goes back to the default.
  void SetErrors(ErrorClass* errors) { errors_ = errors; }
  ErrorClass* Errors() const;
  // The error manager of every table manager that was given none (process-wide).
  static void SetDefaultErrors(ErrorClass* errors);
  static ErrorClass* DefaultErrors();

  // Open counts: each Open is matched by a Close; the table is checked (it and its
  // columns exist) on the first, once per connection (again after a failed read). A failed
  // Open leaves the count as it was and returns 3.
  int Open();
  // Puts the table into use: opens it when no one has (it then stays open until Close or
  // the thread's end).
  int UseFile();
  int Close();
  bool IsOpen() const { return openCount_ > 0; }
  int OpenCount() const { return openCount_; }

  // Reads the first row (in key order) whose key components equal the buffer's into the
  // buffer: 0 found, 5 none (no message, buffer unchanged), 3 error (reported).
  int TryFetch(const KeyDecl& key);
  int TryFetch(std::string_view keyName);
  // The same, but a missing row is reported to the error manager too.
  int Fetch(const KeyDecl& key);
  int Fetch(std::string_view keyName);

  // Positions before the first row whose key is at or after the buffer's key values;
  // Next() then reads rows in key order. Rows are read in batches by keyset seek.
  int Set(const KeyDecl& key);
  int Set(std::string_view keyName);
  // Next row into the buffer: 0 read, 5 no more rows, 3 error (reported).
  int Next();

  // The SQL-statement property: runs `statement` through the driver now; Next() then
  // reads its rows into the buffer, each column into the field of the same name (any
  // case), or, for a column named after no field, into the field at its position.
  // Returns 0, or 3 with ErrorText()/DriverErrorText() set; the caller shows the error
  // (it is not passed to the error manager).
  int SetSQL(std::string_view statement);
  const std::string& SQL() const { return sql_; }

  // Rows per keyset read (the relation manager's quick-scan mode raises it).
  void SetBatchSize(std::size_t rows) { batch_ = rows ? rows : 1; }
  std::size_t BatchSize() const { return batch_; }

  void ClearBuffer() { buffer_.clear(); }

  const std::string& ErrorText() const { return errorText_; }
  const std::string& DriverErrorText() const { return driverText_; }

  // Ends any read and gives its prepared statements back to the connection's pool (done with
  // the table, or the connection is about to go).
  void ResetStatements();

 private:
  enum class Scan { None, Key, Sql };

  const KeyDecl* keyNamed(std::string_view name);
  bool requireOpen(std::string_view what, int& level);
  db::Statement& statement(db::Connection& conn, const std::string& sql, db::ReadHint hint = db::ReadHint::Stream);
  int readRow(db::Statement& st, bool trackKey);
  int readSqlRow(db::Statement& st);
  int fail(const std::string& text, const std::string& driverText, int level, bool lost = false);
  int failDb(std::string_view what, const db::Error& e);
  void endScan();

  const TableDecl* decl_;
  RecordRef buffer_;
  ConnectionSource* source_;
  ErrorClass* errors_ = nullptr;
  int openCount_ = 0;
  std::uint64_t verifiedOn_ = 0;  // serial of the connection the table was last found on
  bool doubted_ = false;          // a read failed since: what its connection knew is looked at again
  std::size_t batch_ = kDefaultBatch;
  std::string errorText_, driverText_;

  std::unordered_map<std::string, db::PooledStatement> statements_;  // from the connection's pool

  // The read in progress.
  Scan scan_ = Scan::None;
  const KeyDecl* scanKey_ = nullptr;
  std::vector<rt::Value> scanStart_;  // buffer key values at Set (clipped)
  std::vector<rt::Value> scanLast_;   // key of the last row read, as the database holds it
  bool scanHaveLast_ = false;
  bool scanDone_ = false;
  db::Statement* scanStatement_ = nullptr;
  std::size_t scanRows_ = 0;  // rows of the current batch
  std::string sql_;
  std::unique_ptr<db::Statement> sqlStatement_;
  bool sqlRowPending_ = false;
  std::vector<int> sqlColumns_;  // result column -> field index, -1 none
};

}  // namespace kelvo::classlib
