#pragma once
// Another program writing an SQLite file a test reads: it never waits for locks, so a reader's
// open transaction shows at once as SQLITE_BUSY.

#include <sqlite3.h>

#include <string>

#include <gtest/gtest.h>

namespace kelvo::test {

class SqliteWriter {
 public:
  explicit SqliteWriter(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  }
  ~SqliteWriter() { sqlite3_close_v2(db_); }
  SqliteWriter(const SqliteWriter&) = delete;
  SqliteWriter& operator=(const SqliteWriter&) = delete;

  // Runs `sql` in a transaction of its own and commits it: SQLITE_OK, or SQLITE_BUSY (rolled
  // back) while a reader holds the file.
  int write(const std::string& sql) {
    sqlite3_exec(db_, ("BEGIN IMMEDIATE; " + sql).c_str(), nullptr, nullptr, nullptr);
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace kelvo::test
