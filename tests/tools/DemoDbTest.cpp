// Making demo databases: determinism, refusing to overwrite, --force, and failures that leave
// nothing behind, on a new file and on an existing database of either engine.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/dt40/Declarations.h"
#include "platform/grd55/Login.h"
#include "tests/tools/DemoFixture.h"
#include "tools/DemoDb.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

tools::DemoRequest intoDatabase(const ScratchDatabase& db, std::uint64_t seed, bool force = false) {
  tools::DemoRequest request;
  request.dbUrl = db.url();
  request.force = force;
  request.config = fixtureConfig(seed);
  return request;
}

std::uint64_t digestOf(const ScratchDatabase& db) { return contentDigest(*db.openReadOnly()); }

// A progress callback that fails the run when it reaches the history tables, after the plan has
// been written.
tools::Progress failingAtHistory() {
  tools::Progress progress;
  progress.step = [](std::string_view step) {
    if (step == "Historia de mantenimiento") throw std::runtime_error("fallo simulado");
  };
  return progress;
}

int moduleTablesIn(const ScratchDatabase& db) {
  auto conn = db.openReadOnly();
  int n = 0;
  for (const auto& t : dt40::tables()) n += !t.isAlias() && tools::moduleTableExists(*conn, t.sqlName);
  return n;
}

class GenerateTest : public EngineTest {};

TEST_P(GenerateTest, sameSeedGivesTheSameContentsAndAnotherSeedOtherContents) {
  ScratchDatabase again(engine()), other(engine());
  tools::makeDemoDatabase(intoDatabase(scratch(), 7));
  tools::makeDemoDatabase(intoDatabase(again, 7));
  tools::makeDemoDatabase(intoDatabase(other, 8));
  EXPECT_EQ(digestOf(scratch()), digestOf(again));
  EXPECT_NE(digestOf(scratch()), digestOf(other));
}

TEST_P(GenerateTest, demoUsersLogInWithThePasswordGivenAndNoOther) {
  const std::string password = randomPassword();
  auto request = intoDatabase(scratch(), 1);
  request.usersPassword = password;
  tools::makeDemoDatabase(request);

  auto conn = scratch().openReadOnly();
  for (const char* user : { "admin", "consulta", "taller", "restringido" }) {
    EXPECT_TRUE(grd55::checkLogin(*conn, user, password, "KELVO").ok) << user;
    EXPECT_FALSE(grd55::checkLogin(*conn, user, password + "x", "KELVO").ok) << user;
  }
}

TEST_P(GenerateTest, withoutAPasswordNoSecurityTablesAreMade) {
  tools::makeDemoDatabase(intoDatabase(scratch(), 1));
  EXPECT_FALSE(tools::moduleTableExists(*scratch().openReadOnly(), "GRD_USUARIO"));
}

TEST_P(GenerateTest, refusesADatabaseWhoseTablesHoldRowsUnlessForced) {
  tools::makeDemoDatabase(intoDatabase(scratch(), 3));
  const auto before = digestOf(scratch());
  try {
    tools::makeDemoDatabase(intoDatabase(scratch(), 4));
    FAIL() << "se esperaba un rechazo";
  } catch (const tools::DemoError& e) {
    EXPECT_NE(std::string(e.what()).find("--force"), std::string::npos) << e.what();
  }
  EXPECT_EQ(digestOf(scratch()), before);

  tools::makeDemoDatabase(intoDatabase(scratch(), 4, true));
  EXPECT_NE(digestOf(scratch()), before);
  EXPECT_GT(scalar(*scratch().openReadOnly(), "SELECT COUNT(*) FROM MSI"), 0);
}

TEST_P(GenerateTest, aFailedRunLeavesTheDatabaseAsItWas) {
  // Into an empty database: no table of the module is left behind.
  EXPECT_THROW(tools::makeDemoDatabase(intoDatabase(scratch(), 3), failingAtHistory()), std::runtime_error);
  EXPECT_EQ(moduleTablesIn(scratch()), 0);

  // Over a loaded one with --force: the old rows are still all there.
  tools::makeDemoDatabase(intoDatabase(scratch(), 3));
  const auto before = digestOf(scratch());
  EXPECT_THROW(tools::makeDemoDatabase(intoDatabase(scratch(), 4, true), failingAtHistory()), std::runtime_error);
  EXPECT_EQ(digestOf(scratch()), before);
}

KELVO_INSTANTIATE_ENGINES(GenerateTest);

TEST(GenerateOnBothEngines, sameSeedGivesTheSameContentsOnSqliteAndPostgresql) {
  KELVO_REQUIRE_ENGINE(db::Engine::PostgreSQL);
  EXPECT_EQ(digestOf(demoDatabase(db::Engine::SQLite)), digestOf(demoDatabase(db::Engine::PostgreSQL)));
}

TEST(ReaderRole, theModulesRoleReadsAndLogsInButCannotWrite) {
  KELVO_REQUIRE_ENGINE(db::Engine::PostgreSQL);
  ScratchDatabase db(db::Engine::PostgreSQL);
  const std::string role = uniqueName("kelvo_lector");
  const std::string users = randomPassword();
  const std::string reader = randomPassword();
  db.dropRoleAtEnd(role);
  auto request = intoDatabase(db, 1);
  request.usersPassword = users;
  request.readerRole = role;
  request.readerPassword = reader;
  tools::makeDemoDatabase(request);

  auto conn = db::Connection::open(db.urlAs(role, reader), db::Access::ReadWrite);
  EXPECT_GT(scalar(*conn, "SELECT COUNT(*) FROM MSI"), 0);
  EXPECT_TRUE(grd55::checkLogin(*conn, "admin", users, "KELVO").ok);
  conn->execute("SET default_transaction_read_only = off");
  EXPECT_THROW(conn->execute("DELETE FROM MSI"), db::Error);
  EXPECT_THROW(conn->execute("INSERT INTO GRD_GRUPO (GRUPO) VALUES ('X')"), db::Error);
}

TEST(ReaderRole, isRefusedOnSqlite) {
  auto request = tools::DemoRequest{};
  request.outPath = (std::filesystem::temp_directory_path() / uniqueName("kelvo-sin-rol")).string();
  request.readerRole = "lector";
  request.readerPassword = "x";
  EXPECT_THROW(tools::makeDemoDatabase(request), tools::DemoError);
  EXPECT_FALSE(std::filesystem::exists(request.outPath));
}

class NewFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / uniqueName("kelvo_demo");
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  tools::DemoRequest request(std::uint64_t seed, bool force = false) const {
    tools::DemoRequest r;
    r.outPath = (folder_ / "demo.db").string();
    r.force = force;
    r.config = fixtureConfig(seed);
    return r;
  }
  std::uint64_t digest() const {
    return contentDigest(*db::Connection::open((folder_ / "demo.db").string(), db::Access::ReadOnly));
  }
  std::size_t filesInFolder() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++n;
    return n;
  }
  fs::path folder_;
};

TEST_F(NewFileTest, makesTheFileAndRefusesToOverwriteItUnlessForced) {
  const auto report = tools::makeDemoDatabase(request(1));
  EXPECT_TRUE(fs::exists(folder_ / "demo.db"));
  EXPECT_EQ(report.rowsOf("MSI"), scalar(*db::Connection::open(request(1).outPath), "SELECT COUNT(*) FROM MSI"));
  const auto first = digest();

  try {
    tools::makeDemoDatabase(request(2));
    FAIL() << "se esperaba un rechazo";
  } catch (const tools::DemoError& e) {
    EXPECT_NE(std::string(e.what()).find("--force"), std::string::npos) << e.what();
  }
  EXPECT_EQ(digest(), first);

  tools::makeDemoDatabase(request(2, true));
  EXPECT_NE(digest(), first);
  EXPECT_EQ(filesInFolder(), 1u);  // no temporary file left beside it
}

TEST_F(NewFileTest, aFailedRunLeavesNoFile) {
  EXPECT_THROW(tools::makeDemoDatabase(request(1), failingAtHistory()), std::runtime_error);
  EXPECT_EQ(filesInFolder(), 0u);
}

TEST_F(NewFileTest, aCancelledRunStopsAndLeavesNoFile) {
  tools::Progress progress;
  int stepsAfterCancel = 0;
  bool cancelled = false;
  progress.step = [&](std::string_view step) {
    if (cancelled) ++stepsAfterCancel;
    if (step == "Equipos y plan preventivo") {
      tools::cancelGeneration();  // what Ctrl-C does
      cancelled = true;
    }
  };
  EXPECT_THROW(tools::makeDemoDatabase(request(1), progress), tools::DemoError);
  tools::resetCancellation();
  EXPECT_EQ(stepsAfterCancel, 0);  // it stopped in the step it was cancelled in
  EXPECT_EQ(filesInFolder(), 0u);
  tools::makeDemoDatabase(request(1));  // and the next run is not affected
  EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(NewFileTest, aFailedForcedRunKeepsTheOldFile) {
  tools::makeDemoDatabase(request(1));
  const auto first = digest();
  EXPECT_THROW(tools::makeDemoDatabase(request(2, true), failingAtHistory()), std::runtime_error);
  EXPECT_EQ(digest(), first);
  EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(NewFileTest, aFolderThatDoesNotExistIsRefused) {
  auto r = request(1);
  r.outPath = (folder_ / "no-existe" / "demo.db").string();
  EXPECT_THROW(tools::makeDemoDatabase(r), tools::DemoError);
  EXPECT_EQ(filesInFolder(), 0u);
}

TEST_F(NewFileTest, anSqliteUrlThatNamesNoFileMakesIt) {
  tools::DemoRequest r = request(1);
  r.dbUrl = "sqlite:" + r.outPath;
  r.outPath.clear();
  tools::makeDemoDatabase(r);
  EXPECT_GT(scalar(*db::Connection::open(request(1).outPath), "SELECT COUNT(*) FROM HMP"), 0);
}

// Sets an environment variable for the life of the object (nullptr: unset it).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(NewFileTest, theDefaultPathIsInTheUsersDataDirectory) {
  const std::string home = (folder_ / "home").string(), data = (folder_ / "data").string();
  {
    ScopedEnv h("HOME", home.c_str()), x("XDG_DATA_HOME", data.c_str());
    EXPECT_EQ(tools::defaultDemoPath(), (folder_ / "data" / "kelvo" / "demo.db").string());
  }
  {
    ScopedEnv h("HOME", home.c_str()), x("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(tools::defaultDemoPath(), (folder_ / "home" / ".local" / "share" / "kelvo" / "demo.db").string());
  }
  {
    ScopedEnv h("HOME", nullptr), x("XDG_DATA_HOME", "");
    EXPECT_THROW(tools::defaultDemoPath(), tools::DemoError);
  }
}

TEST(DisplayUrl, hidesThePasswordOnly) {
  struct {
    const char* url;
    const char* shown;
  } cases[] = {
    { "postgresql://ana:s3cr3t@db.local:5432/planta", "postgresql://ana:***@db.local:5432/planta" },
    { "postgres://ana@db.local/planta", "postgres://ana@db.local/planta" },
    { "postgresql://db.local/planta", "postgresql://db.local/planta" },
    { "/var/lib/kelvo/demo.db", "/var/lib/kelvo/demo.db" },
  };
  for (const auto& c : cases) EXPECT_EQ(tools::displayUrl(c.url), c.shown);
}

}  // namespace
}  // namespace kelvo::test
