/*
 * Reads rows of one table into a record buffer, by key, in key order or from a free SQL statement.
 * Open must succeed first; TryFetch and Fetch then look up one row with the key values found in
 * the buffer, while Set or SetSQL begins a read that Next carries on row by row. One such read
 * exists at a time, and starting another ends it. Statements for key reads are kept by their SQL
 * text until ResetStatements, which also runs at the last Close, on a lost connection and on
 * destruction.
 */
#include "platform/classlib/FileManager.h"

#include <atomic>
#include <exception>

#include "platform/classlib/KeySql.h"
#include "platform/runtime/Text.h"

namespace kelvo::classlib {
namespace {

std::atomic<ErrorClass*> defaultErrors{ nullptr };

}  // namespace

FileManager::FileManager(const TableDecl& decl, RecordRef buffer, ConnectionSource& source)
    : decl_(&decl), buffer_(buffer), source_(&source) {}

FileManager::~FileManager() { ResetStatements(); }

ErrorClass* FileManager::Errors() const { return errors_ ? errors_ : defaultErrors.load(); }
void FileManager::SetDefaultErrors(ErrorClass* errors) { defaultErrors.store(errors); }
ErrorClass* FileManager::DefaultErrors() { return defaultErrors.load(); }

// The error manager's answer replaces the level unless it is Benign, so its answer cannot turn a
// failure into success. After a lost connection the statements are dropped before the source hears
// of it.
int FileManager::fail(const std::string& text, const std::string& driverText, int level, bool lost) {
  errorText_ = text;
  driverText_ = driverText;
  if (lost) {
    ResetStatements();
    source_->connectionLost();
  }
  if (ErrorClass* e = Errors()) {
    int answer = e->TakeFileError(text, decl_->prefix);
    if (answer != Level::Benign) level = answer;
  }
  return level;
}

int FileManager::failDb(std::string_view what, const db::Error& e) {
  verifiedOn_ = 0;  // the table may be gone: the next Open checks it again
  // Clearing verifiedOn_ is not enough, since the connection itself remembers the probe; doubted_
  // makes Open have it forgotten and run again.
  doubted_ = true;
  return fail(std::string(what) + ": " + e.what(), e.engineText(), Level::Fatal, e.connectionLost());
}

const KeyDecl* FileManager::keyNamed(std::string_view name) {
  if (const KeyDecl* k = decl_->findKey(name)) return k;
  fail("La tabla " + decl_->prefix + " no tiene la llave " + std::string(name), {}, Level::Fatal);
  return nullptr;
}

bool FileManager::requireOpen(std::string_view what, int& level) {
  if (openCount_ > 0) return true;
  level = fail(std::string(what) + ": la tabla " + decl_->prefix + " no está abierta", {}, Level::Fatal);
  return false;
}

db::Statement& FileManager::statement(db::Connection& conn, const std::string& sql, db::ReadHint hint) {
  auto& slot = statements_[sql];
  if (!slot) slot = conn.borrow(sql, hint);
  return *slot;
}

// Counts nested opens. The table is checked when the count is 0, and the count rises after the
// check, so a failed Open needs no Close.
int FileManager::Open() {
  if (openCount_ > 0) {
    ++openCount_;
    return Level::Benign;
  }
  auto what = [&] { return "No se pudo abrir la tabla " + decl_->prefix; };
  try {
    // Reading no row still makes the engine resolve the table and every column; once per
    // connection, as a reopened connection may be to a database that lacks them.
    // A connection another thread has left (dt40's kept connections) may have looked already.
    db::Connection& conn = source_->connection();
    if (verifiedOn_ != conn.serial()) {
      const std::string probeSql = "SELECT " + columnList(*decl_) + " FROM " + decl_->sqlName + " WHERE 1=0";
      if (doubted_) conn.forget(probeSql);
      if (!conn.knows(probeSql)) {
        conn.prepare(probeSql, db::ReadHint::Once)->step();
        conn.learn(probeSql);
      }
      doubted_ = false;
      verifiedOn_ = conn.serial();
    }
  } catch (const db::Error& e) {
    return failDb(what(), e);
  } catch (const std::exception& e) {
    return fail(what() + ": " + e.what(), {}, Level::Fatal);
  }
  ++openCount_;
  return Level::Benign;
}

// Unlike Open, adds nothing to the count of an open table: Open, UseFile and one Close leave it
// closed, where two Opens need two Closes.
int FileManager::UseFile() { return openCount_ > 0 ? Level::Benign : Open(); }

int FileManager::Close() {
  if (openCount_ == 0) return Level::Benign;
  if (--openCount_ == 0) ResetStatements();
  return Level::Benign;
}

void FileManager::endScan() {
  if (scanStatement_) {
    try {
      // Exceptions are swallowed because this also runs from the destructor, where one escaping
      // would end the program. The statement belongs to statements_, so it is reset here and not
      // destroyed.
      scanStatement_->reset();
    } catch (...) {
    }
  }
  scanStatement_ = nullptr;
  sqlStatement_.reset();
  sqlRowPending_ = false;
  scan_ = Scan::None;
  scanKey_ = nullptr;
  scanHaveLast_ = false;
  scanDone_ = false;
  scanRows_ = 0;
}

void FileManager::ResetStatements() {
  // Has to come first: scanStatement_ points at an entry of statements_, and clearing those before
  // would leave endScan with a dangling pointer.
  endScan();
  statements_.clear();
}

int FileManager::readRow(db::Statement& st, bool trackKey) {
  // Read every column first: a value that does not fit leaves the buffer untouched.
  std::vector<rt::Value> row;
  row.reserve(decl_->fields.size());
  for (std::size_t i = 0; i < decl_->fields.size(); ++i)
    row.push_back(st.getValue(static_cast<int>(i), decl_->fields[i].type));
  RecordRef::Snapshot before = buffer_;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (!buffer_.set(i, row[i])) {
      before.restore();
      return fail("Valor fuera del rango del campo " + decl_->prefix + ":" + decl_->fields[i].name, {}, Level::Fatal);
    }
  }
  if (trackKey) {
    // The key is taken from the row, not from the buffer, so a caller may change the buffer
    // between calls to Next without moving the read.
    scanLast_.clear();
    for (std::size_t c : scanKey_->columns) scanLast_.push_back(row[c]);
    scanHaveLast_ = true;
  }
  return Level::Benign;
}

int FileManager::TryFetch(std::string_view keyName) {
  const KeyDecl* k = keyNamed(keyName);
  return k ? TryFetch(*k) : Level::Fatal;
}

// Looks the row up with the key values now in the buffer; where several rows share them, ORDER BY
// and LIMIT 1 give the first in key order. When nothing matches, the buffer keeps its values and
// the answer is Notify, without a report.
int FileManager::TryFetch(const KeyDecl& key) {
  int level = Level::Fatal;
  if (!requireOpen("No se pudo leer", level)) return level;
  try {
    std::vector<rt::Value> values;
    for (std::size_t c : key.columns) values.push_back(buffer_.get(c));
    db::Connection& conn = source_->connection();
    SqlFragment where = keyEquals(*decl_, key, values, key.columns.size(), {}, leadingCodeForm(conn.engine()));
    std::string sql = "SELECT " + columnList(*decl_) + " FROM " + decl_->sqlName + " WHERE " + where.sql +
                      " ORDER BY " + keyOrderBy(*decl_, key, conn.engine()) + " LIMIT 1";
    // One row at most: on PostgreSQL one round trip, not a cursor opened, read and closed.
    db::Statement& st = statement(conn, sql, db::ReadHint::Bounded);
    st.reset();
    bindAll(st, where.binds);
    if (!st.step()) {
      st.reset();
      return Level::Notify;
    }
    int r = readRow(st, false);  // a fetch does not move a read in progress
    st.reset();
    return r;
  } catch (const db::Error& e) {
    return failDb("Error al leer la tabla " + decl_->prefix, e);
  } catch (const std::exception& e) {
    return fail("Error al leer la tabla " + decl_->prefix + ": " + e.what(), {}, Level::Fatal);
  }
}

int FileManager::Fetch(std::string_view keyName) {
  const KeyDecl* k = keyNamed(keyName);
  return k ? Fetch(*k) : Level::Fatal;
}

int FileManager::Fetch(const KeyDecl& key) {
  int r = TryFetch(key);
  if (r != Level::Notify) return r;
  r = fail("No se encontró el registro de " + decl_->prefix + " por la llave " + key.name, {}, Level::Notify);
  return r == Level::Benign ? Level::Notify : r;
}

int FileManager::Set(std::string_view keyName) {
  const KeyDecl* k = keyNamed(keyName);
  return k ? Set(*k) : Level::Fatal;
}

// Notes the starting point without querying, so errors of the read itself show at Next. Ending the
// earlier read comes first, so even a refused Set leaves none to continue. Later changes to the
// buffer do not move the start.
int FileManager::Set(const KeyDecl& key) {
  int level = Level::Fatal;
  endScan();
  if (!requireOpen("No se pudo leer", level)) return level;
  bool ours = false;
  // Compared by address, because scanKey_ keeps a pointer: an equal copy of a key is refused, as
  // it might not live as long as the read.
  for (const auto& k : decl_->keys) ours = ours || &k == &key;
  if (!ours) return fail("La llave " + key.name + " no es de la tabla " + decl_->prefix, {}, Level::Fatal);
  scan_ = Scan::Key;
  scanKey_ = &key;
  scanStart_.clear();
  for (std::size_t c : key.columns) scanStart_.push_back(keyValue(decl_->fields[c], buffer_.get(c)));
  return Level::Benign;
}

int FileManager::Next() {
  int level = Level::Fatal;
  if (!requireOpen("No se pudo leer", level)) return level;
  try {
    if (scan_ == Scan::Sql) {
      if (!sqlStatement_) return Level::Notify;
      // SetSQL has already stepped onto the first row; stepping again here would skip it.
      if (!sqlRowPending_ && !sqlStatement_->step()) {
        sqlStatement_.reset();
        return Level::Notify;
      }
      sqlRowPending_ = false;
      return readSqlRow(*sqlStatement_);
    }
    if (scan_ != Scan::Key)
      return fail("Lectura sin posición en la tabla " + decl_->prefix + " (falta Set)", {}, Level::Fatal);
    // Each batch is a query of its own that takes up after the last key read. With batch_ at 3,
    // seven rows come as 3, 3 and 1, and the short batch ends the read; six rows need a third
    // query, which finds none, and 0 < 3 ends it.
    for (;;) {
      if (!scanStatement_) {
        if (scanDone_) return Level::Notify;
        db::Connection& conn = source_->connection();
        SqlFragment where = scanHaveLast_ ? keyAfter(*decl_, *scanKey_, scanLast_, false)
                                          : keyAfter(*decl_, *scanKey_, scanStart_, true);
        std::string sql = "SELECT " + columnList(*decl_) + " FROM " + decl_->sqlName + " WHERE " + where.sql +
                          " ORDER BY " + keyOrderBy(*decl_, *scanKey_, conn.engine()) + " LIMIT ?";
        db::Statement& st = statement(conn, sql);
        st.reset();
        int next = bindAll(st, where.binds);
        st.bindInt(next, static_cast<std::int64_t>(batch_));
        scanStatement_ = &st;
        scanRows_ = 0;
      }
      if (scanStatement_->step()) {
        ++scanRows_;
        return readRow(*scanStatement_, true);
      }
      scanStatement_->reset();
      scanStatement_ = nullptr;
      // A short batch was the last one.
      if (scanRows_ < batch_) {
        scanDone_ = true;
        return Level::Notify;
      }
    }
  } catch (const db::Error& e) {
    // With no statement set, a later Next queries again from the last row read instead of stepping
    // the failed one. If the connection was lost, the read ends altogether and a new Set is
    // needed.
    scanStatement_ = nullptr;
    return failDb("Error al leer la tabla " + decl_->prefix, e);
  } catch (const std::exception& e) {
    scanStatement_ = nullptr;
    return fail("Error al leer la tabla " + decl_->prefix + ": " + e.what(), {}, Level::Fatal);
  }
}

// Leaves its errors in errorText_ and driverText_ without telling the error manager. scan_ is set
// once everything has worked, so after a failure Next finds no read to continue.
int FileManager::SetSQL(std::string_view statement) {
  endScan();
  sql_ = std::string(statement);
  errorText_.clear();
  driverText_.clear();
  if (openCount_ == 0) {
    errorText_ = "La tabla " + decl_->prefix + " no está abierta";
    return Level::Fatal;
  }
  try {
    db::Connection& conn = source_->connection();
    auto st = conn.prepare(sql_);
    bool row = st->step();  // runs it now, so its errors show at the assignment
    sqlColumns_.clear();
    const int n = st->columnCount();
    std::vector<bool> taken(decl_->fields.size(), false);
    for (int c = 0; c < n; ++c) {
      int field = -1;
      const std::string name = rt::upper(st->columnName(c));
      for (std::size_t i = 0; i < decl_->fields.size(); ++i)
        if (rt::upper(decl_->fields[i].name) == name) field = static_cast<int>(i);
      sqlColumns_.push_back(field);
      if (field >= 0) taken[static_cast<std::size_t>(field)] = true;
    }
    // Names were matched first; now an unmatched column gets the field at its own position, if no
    // name has claimed it. With fields A, B, C, "SELECT A, B+1" puts the sum in B, while in
    // "SELECT B, A+1" the second column finds B taken and is ignored.
    for (int c = 0; c < n; ++c) {
      auto pos = static_cast<std::size_t>(c);
      if (sqlColumns_[pos] < 0 && pos < taken.size() && !taken[pos]) {
        sqlColumns_[pos] = c;
        taken[pos] = true;
      }
    }
    scan_ = Scan::Sql;
    sqlRowPending_ = row;
    // Without a first row the statement is released at once; the call still succeeds, and Next
    // then answers Notify.
    sqlStatement_ = row ? std::move(st) : nullptr;
    return Level::Benign;
  } catch (const db::Error& e) {
    errorText_ = std::string("Error en la sentencia SQL de la tabla ") + decl_->prefix + ": " + e.what();
    driverText_ = e.engineText();
    if (e.connectionLost()) {
      ResetStatements();
      source_->connectionLost();
    }
    return Level::Fatal;
  } catch (const std::exception& e) {
    errorText_ = std::string("Error en la sentencia SQL de la tabla ") + decl_->prefix + ": " + e.what();
    return Level::Fatal;
  }
}

int FileManager::readSqlRow(db::Statement& st) {
  std::vector<std::pair<std::size_t, rt::Value>> values;
  for (std::size_t c = 0; c < sqlColumns_.size(); ++c) {
    if (sqlColumns_[c] < 0) continue;
    auto field = static_cast<std::size_t>(sqlColumns_[c]);
    values.emplace_back(field, st.getValue(static_cast<int>(c), decl_->fields[field].type));
  }
  RecordRef::Snapshot before = buffer_;
  // Fields with no column keep their value, and when two columns name the same field the later one
  // wins. A value that does not fit brings the whole buffer back.
  for (const auto& [field, value] : values) {
    if (!buffer_.set(field, value)) {
      before.restore();
      return fail("Valor fuera del rango del campo " + decl_->prefix + ":" + decl_->fields[field].name, {},
                  Level::Fatal);
    }
  }
  return Level::Benign;
}

}  // namespace kelvo::classlib
