#pragma once
// Making a demo (or fixture, or benchmark) database: the module's schema, every table of the
// demo plant streamed into it, then the indexes.
//
//   makeDemoDatabase({.outPath = "demo.db"})            a new SQLite file, written beside the
//                                                        target and renamed into place at the end
//   makeDemoDatabase({.dbUrl = "postgresql://..."})     an existing database, in one transaction
//
// Both leave nothing half-made when they fail: the temporary file is removed, the transaction
// rolled back.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Driver.h"
#include "tools/Model.h"

namespace kelvo::tools {

// A refusal or failure, explained in Spanish for the person who ran the command.
class DemoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TableReport {
  std::string table;  // prefix
  std::int64_t rows = 0;
  double seconds = 0;
};

struct LoadReport {
  std::string target;    // file path or URL (password hidden), for messages
  std::string location;  // what db::Connection::open takes to read the database back
  db::Engine engine = db::Engine::SQLite;
  DemoConfig config;
  std::vector<TableReport> tables;
  double indexSeconds = 0;
  double totalSeconds = 0;
  std::int64_t totalRows() const;
  std::int64_t rowsOf(std::string_view table) const;  // 0 when not loaded
};

struct Progress {
  std::function<void(std::string_view step)> step;  // a generation step starts
  std::function<void(const TableReport&)> table;    // a table is loaded
};

// Creates the module's tables in `conn` (they must not exist yet), streams every demo table into
// them and creates the indexes. Runs inside the caller's transaction, if any. Throws DemoError
// when the declarations and the generator disagree (a table or column missing, a text longer
// than its field) and db::Error from the database.
void loadDemoTables(db::Connection& conn, const DemoConfig& config, LoadReport& report, const Progress& progress = {});

struct DemoRequest {
  std::string outPath;  // a new SQLite file; used when dbUrl is empty
  std::string dbUrl;    // a database named by URL (PostgreSQL, or an SQLite path)
  bool force = false;   // replace the file / drop the module's tables that hold rows
  DemoConfig config;
  // The demo users' password (admin, consulta, taller, restringido); empty: no users. It
  // comes from the caller (KELVO_DEMO_PASSWORD), never from the code.
  std::string usersPassword;
  // PostgreSQL: a login role the module connects as, given SELECT only on the module's and the
  // security tables (dt40::grantReadOnlyRole); empty: none. Its password, like the users', comes
  // from the caller (KELVO_READER_PASSWORD).
  std::string readerRole;
  std::string readerPassword;
};

// Throws DemoError (refusals, with what to do) and db::Error (the database's failures).
LoadReport makeDemoDatabase(const DemoRequest& request, const Progress& progress = {});

// Asks a running generation to stop: it fails at its next row (or after the index being built)
// and cleans up as any failure does. Safe to call from a signal handler.
void cancelGeneration() noexcept;
// Clears an earlier cancelGeneration(); makeDemoDatabase does not clear it by itself.
void resetCancellation() noexcept;

// $XDG_DATA_HOME/kelvo/demo.db, else ~/.local/share/kelvo/demo.db; "" when neither variable
// is set. Makes nothing.
std::string demoPath();
// demoPath() with its folder made. Throws DemoError when neither variable is set.
std::string defaultDemoPath();

// The URL with its password replaced by "***", for messages.
std::string displayUrl(std::string_view url);

// Does the module's table `sqlName` exist in this database?
bool moduleTableExists(db::Connection& conn, std::string_view sqlName);

}  // namespace kelvo::tools
