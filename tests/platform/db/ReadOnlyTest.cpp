// The module's connections are read-only in the strong sense: no statement changes the data.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/db/Driver.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::db {
namespace {

using test::EngineTest;
namespace fs = std::filesystem;

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every row of t as one string, to see that nothing changed.
std::string contents(Connection& c) {
  auto st = c.prepare("SELECT id, s FROM t ORDER BY id");
  std::string out;
  while (st->step()) out += std::to_string(st->getInt(0)) + "=" + st->getText(1) + ";";
  return out;
}

enum class Via { Prepare, PrepareBounded, PrepareOnce, Execute };

// Runs the statements in order (each one on its own); returns how many were refused.
int refusedOf(Connection& c, const std::vector<std::string>& statements, Via via) {
  int refused = 0;
  for (const std::string& sql : statements) {
    try {
      if (via != Via::Execute) {
        auto st = c.prepare(sql, via == Via::PrepareBounded ? ReadHint::Bounded
                                 : via == Via::PrepareOnce  ? ReadHint::Once
                                                            : ReadHint::Stream);
        while (st->step()) {
        }
      } else {
        c.execute(sql);
      }
    } catch (const Error&) {
      ++refused;
    }
  }
  return refused;
}

struct WriteAttempt {
  std::string name;
  std::vector<std::string> sqlite, postgresql;  // statements run one after another
};

class ReadOnlyTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    auto w = scratch().openWritable();
    w->execute("CREATE TABLE t (id INTEGER PRIMARY KEY, s VARCHAR(20))");
    w->execute("INSERT INTO t (id, s) VALUES (1, 'uno'), (2, 'dos')");
  }
  std::string newFile(const std::string& stem) {
    const std::string path = (fs::temp_directory_path() / test::uniqueName(stem)).string() + ".db";
    created_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const auto& p : created_) fs::remove(p);
    EngineTest::TearDown();
  }
  std::vector<std::string> created_;
};

TEST_P(ReadOnlyTest, everyKindOfWriteIsRefusedAndTheDataIsUnchanged) {
  const std::string attached = newFile("kelvo_attach");
  const std::string vacuumed = newFile("kelvo_vacuum");
  const std::vector<WriteAttempt> attempts = {
    { "insert", { "INSERT INTO t (id, s) VALUES (3, 'tres')" }, { "INSERT INTO t (id, s) VALUES (3, 'tres')" } },
    { "update", { "UPDATE t SET s = 'x'" }, { "UPDATE t SET s = 'x'" } },
    { "delete", { "DELETE FROM t" }, { "DELETE FROM t" } },
    { "create", { "CREATE TABLE u (x INTEGER)" }, { "CREATE TABLE u (x INTEGER)" } },
    { "create temp", { "CREATE TEMP TABLE u (x INTEGER)" }, { "CREATE TEMP TABLE u (x INTEGER)" } },
    { "drop", { "DROP TABLE t" }, { "DROP TABLE t" } },
    { "select into", { "CREATE TABLE u AS SELECT * FROM t" }, { "SELECT * INTO u FROM t" } },
    { "switch the flag off, then write",
      { "PRAGMA query_only = 0", "INSERT INTO t (id, s) VALUES (4, 'cuatro')" },
      { "SET default_transaction_read_only = off", "INSERT INTO t (id, s) VALUES (4, 'cuatro')" } },
    { "make the session read-write, then write",
      { "PRAGMA query_only = false", "DELETE FROM t" },
      { "SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE", "DELETE FROM t" } },
    { "turn the transaction read-write inside one statement",
      { "PRAGMA writable_schema = 1", "DELETE FROM t" },
      { "DO $$ BEGIN SET TRANSACTION READ WRITE; DELETE FROM t; END $$",
        "DO $$ BEGIN PERFORM set_config('transaction_read_only', 'off', true); DELETE FROM t; END $$" } },
    { "open a transaction", { "BEGIN" }, { "BEGIN" } },
    { "end the read-only transaction, then write", { "COMMIT", "DELETE FROM t" }, { "COMMIT", "DELETE FROM t" } },
    { "attach a new file", { "ATTACH DATABASE '" + attached + "' AS x", "CREATE TABLE x.u (a INTEGER)" }, {} },
    { "attach through a URI",
      { "ATTACH DATABASE 'file:" + attached + "?mode=rwc' AS x", "CREATE TABLE x.u (a INTEGER)" },
      {} },
    { "vacuum into a new file", { "VACUUM INTO '" + vacuumed + "'" }, {} },
    { "journal mode", { "PRAGMA journal_mode = WAL" }, {} },
  };
  const std::string fileBefore = engine() == Engine::SQLite ? fileBytes(scratch().name()) : std::string();
  auto r = scratch().openReadOnly();
  const std::string before = contents(*r);
  ASSERT_EQ(before, "1=uno;2=dos;");
  for (const Via via : { Via::Prepare, Via::PrepareBounded, Via::PrepareOnce, Via::Execute }) {
    for (const auto& a : attempts) {
      const auto& statements = engine() == Engine::SQLite ? a.sqlite : a.postgresql;
      if (statements.empty()) continue;
      SCOPED_TRACE(a.name + (via == Via::Prepare          ? " (prepare)"
                             : via == Via::PrepareBounded ? " (prepare, bounded)"
                             : via == Via::PrepareOnce    ? " (prepare, once)"
                                                          : " (execute)"));
      // Every write is refused; a statement that only sets something may be refused too.
      const int refused = refusedOf(*r, statements, via);
      EXPECT_GE(refused, 1);
      if (statements.size() == 1) {
        EXPECT_EQ(refused, 1);
      }
      EXPECT_TRUE(refusedOf(*r, { statements.back() }, via) == 1 || statements.back().starts_with("PRAGMA"))
          << "the last step on its own";
      EXPECT_EQ(contents(*r), before);
    }
  }
  auto w = scratch().openWritable();
  EXPECT_EQ(contents(*w), before);
  if (engine() == Engine::SQLite) {
    r.reset();
    w.reset();
    EXPECT_EQ(fileBytes(scratch().name()), fileBefore) << "the database file's bytes changed";
    EXPECT_FALSE(fs::exists(attached));
    EXPECT_FALSE(fs::exists(vacuumed));
  }
}

// A query that writes, run as a small read: still refused, also once the session's read-only
// default was switched off (a bounded read outside a transaction relies on that default).
TEST_P(ReadOnlyTest, aBoundedQueryThatWritesIsRefusedEvenWithTheDefaultSwitchedOff) {
  const std::vector<std::string> switches =
      engine() == Engine::SQLite
          ? std::vector<std::string>{ "PRAGMA query_only = 0" }
          : std::vector<std::string>{ "SET default_transaction_read_only = off",
                                      "SELECT set_config('default_transaction_read_only', 'off', false)" };
  const std::string write = engine() == Engine::SQLite ? "DELETE FROM t RETURNING id"
                                                       : "WITH d AS (DELETE FROM t RETURNING id) SELECT id FROM d";
  for (const std::string& off : switches) {
    SCOPED_TRACE(off);
    auto r = scratch().openReadOnly();
    EXPECT_EQ(refusedOf(*r, { write }, Via::PrepareBounded), 1);
    refusedOf(*r, { off }, Via::Prepare);  // may or may not be refused: the write must be
    EXPECT_EQ(refusedOf(*r, { write }, Via::PrepareBounded), 1);
    EXPECT_EQ(refusedOf(*r, { write }, Via::PrepareOnce), 1);
    if (engine() == Engine::PostgreSQL) {
      auto st = r->prepare("SELECT current_setting('transaction_read_only')", ReadHint::Bounded);
      ASSERT_TRUE(st->step());
      EXPECT_EQ(st->getText(0), "on");
    }
    EXPECT_EQ(contents(*r), "1=uno;2=dos;");
  }
  EXPECT_EQ(contents(*scratch().openWritable()), "1=uno;2=dos;");
}

TEST_P(ReadOnlyTest, aWriteIsRefusedWhileReadsAreStreaming) {
  auto r = scratch().openReadOnly();
  auto st = r->prepare("SELECT id FROM t ORDER BY id");
  ASSERT_TRUE(st->step());
  EXPECT_THROW(r->execute("DELETE FROM t"), Error);
  ASSERT_TRUE(st->step()) << "the open read goes on";
  EXPECT_EQ(st->getInt(0), 2);
  EXPECT_EQ(contents(*scratch().openWritable()), "1=uno;2=dos;");
}

KELVO_INSTANTIATE_ENGINES(ReadOnlyTest);

class SqliteFileTest : public ::testing::Test {
 protected:
  std::string missing = (fs::temp_directory_path() / test::uniqueName("kelvo_missing")).string() + ".db";
  void TearDown() override { fs::remove(missing); }
};

TEST_F(SqliteFileTest, openingAMissingFileFailsClearlyAndCreatesNothing) {
  for (const Access access : { Access::ReadOnly, Access::ReadWrite }) {
    for (const std::string& url : { missing, "sqlite:" + missing }) {
      SCOPED_TRACE(url);
      try {
        Connection::open(url, access);
        ADD_FAILURE() << "opened a missing database";
      } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "No existe la base de datos: " + missing);
      }
      EXPECT_FALSE(fs::exists(missing));
    }
  }
}

TEST_F(SqliteFileTest, aPathCannotSmuggleUriOptions) {
  const std::string uri = "file:" + missing + "?mode=rwc";
  EXPECT_THROW(Connection::open(uri, Access::ReadOnly), Error);
  EXPECT_THROW(Connection::open("sqlite:" + uri, Access::ReadWrite), Error);
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(SqliteFileTest, createMakesANewFileAndNeverOverwritesOne) {
  {
    auto c = Connection::open(missing, Access::Create);
    c->execute("CREATE TABLE t (id INTEGER); INSERT INTO t VALUES (7)");
  }
  ASSERT_TRUE(fs::exists(missing));
  EXPECT_THROW(Connection::open(missing, Access::Create), Error);
  auto r = Connection::open(missing);
  auto st = r->prepare("SELECT id FROM t");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getInt(0), 7);
}

TEST_F(SqliteFileTest, aFileThatIsNotADatabaseIsRefusedAtOpen) {
  std::ofstream(missing) << "not a database at all, just some text that is long enough to be a header...";
  try {
    Connection::open(missing);
    ADD_FAILURE() << "opened a text file";
  } catch (const Error& e) {
    EXPECT_NE(e.engineText().find("not a database"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kelvo::db
