#pragma once
// Databases for tests, on every engine: a fresh empty database per test, removed afterwards.
//
// PostgreSQL runs against the server named by KELVO_TEST_PG_URL (an admin URL that may
// create databases and roles); without it PostgreSQL cases are skipped, visibly.
//
// Typical use, one parameterised suite over both engines:
//
//   class MyTest : public kelvo::test::EngineTest {};
//   TEST_P(MyTest, readsWhatWasWritten) { auto w = scratch().openWritable(); ... }
//   KELVO_INSTANTIATE_ENGINES(MyTest);   // MyTest/sqlite, MyTest/postgresql

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/db/Driver.h"

namespace kelvo::test {

// Both engines, always, so that every case is listed for both (absent ones skip).
std::vector<db::Engine> allEngines();
bool engineAvailable(db::Engine engine);
// "sqlite" / "postgresql", for parameterised test names.
std::string engineName(db::Engine engine);

// Name generator for INSTANTIATE_TEST_SUITE_P over engines.
struct EngineParamName {
  std::string operator()(const ::testing::TestParamInfo<db::Engine>& info) const { return engineName(info.param); }
};

// The admin URL from KELVO_TEST_PG_URL, if set and not empty.
std::optional<std::string> postgresAdminUrl();

// A name no other test (of this or another process) is using: prefix + pid + counter + random,
// lower case letters, digits and '_' only (safe as an SQL identifier).
std::string uniqueName(std::string_view prefix);
// A random password of letters and digits.
std::string randomPassword();

class ScratchDatabase {
 public:
  // SQLite: a new empty file in the temp directory. PostgreSQL: a new database on the
  // KELVO_TEST_PG_URL server (throws std::runtime_error when that is not set).
  explicit ScratchDatabase(db::Engine engine);
  ~ScratchDatabase();  // removes the file / drops the database (WITH (FORCE)) and the roles below
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  db::Engine engine() const { return engine_; }
  const std::string& url() const { return url_; }
  // SQLite: the file's path; PostgreSQL: the database's name.
  const std::string& name() const { return name_; }

  std::unique_ptr<db::Connection> openWritable() const;  // Access::ReadWrite
  std::unique_ptr<db::Connection> openReadOnly() const;  // Access::ReadOnly

  // PostgreSQL: the URL of this database logged in as another role (user and password
  // percent-encoded). For SQLite, url().
  std::string urlAs(std::string_view user, std::string_view password) const;
  // PostgreSQL: the role is dropped (if it exists) after the database, in the destructor.
  void dropRoleAtEnd(std::string role);

 private:
  db::Engine engine_;
  std::string name_;
  std::string url_;
  std::vector<std::string> roles_;
};

// A test fixture parameterised by engine: skips when the engine is absent, and gives each
// test its own scratch database.
class EngineTest : public ::testing::TestWithParam<db::Engine> {
 protected:
  void SetUp() override;
  void TearDown() override { scratch_.reset(); }
  db::Engine engine() const { return GetParam(); }
  ScratchDatabase& scratch() { return *scratch_; }

 private:
  std::unique_ptr<ScratchDatabase> scratch_;
};

}  // namespace kelvo::test

namespace kelvo::db {
// Test output names the engine ("postgresql"), not its bytes.
inline void PrintTo(Engine engine, std::ostream* out) { *out << ::kelvo::test::engineName(engine); }
}  // namespace kelvo::db

// Skips the current test (from the test body or SetUp) when the engine is not available.
#define KELVO_REQUIRE_ENGINE(engine)                                        \
  do {                                                                      \
    if (!::kelvo::test::engineAvailable(engine)) {                          \
      GTEST_SKIP() << "PostgreSQL no disponible: defina KELVO_TEST_PG_URL"; \
    }                                                                       \
  } while (0)

// INSTANTIATE_TEST_SUITE_P over allEngines(), cases named by engine.
#define KELVO_INSTANTIATE_ENGINES(Suite)                                                     \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(::kelvo::test::allEngines()), \
                           ::kelvo::test::EngineParamName{})
