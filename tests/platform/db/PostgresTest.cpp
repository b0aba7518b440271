// What only the PostgreSQL driver has: a server connection that can be lost, server
// transactions, roles.

#include <gtest/gtest.h>

#include "platform/db/Driver.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::db {
namespace {

class PostgresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KELVO_REQUIRE_ENGINE(Engine::PostgreSQL);
    scratch_ = std::make_unique<test::ScratchDatabase>(Engine::PostgreSQL);
    admin_ = Connection::open(*test::postgresAdminUrl(), Access::ReadWrite);
  }
  void TearDown() override {
    admin_.reset();
    scratch_.reset();
  }

  static std::int64_t backendPid(Connection& c) {
    auto st = c.prepare("SELECT pg_backend_pid()");
    EXPECT_TRUE(st->step());
    return st->getInt(0);
  }
  // Ends the connection's server process from outside, as an administrator or a crash would.
  void terminate(std::int64_t pid) {
    auto st = admin_->prepare("SELECT pg_terminate_backend(?, 10000)");
    st->bindInt(1, pid);
    ASSERT_TRUE(st->step());
    ASSERT_EQ(st->getText(0), "t");
  }

  std::unique_ptr<test::ScratchDatabase> scratch_;
  std::unique_ptr<Connection> admin_;
};

TEST_F(PostgresTest, aLostConnectionIsReportedThenReopenedOnNextUse) {
  for (const Access access : { Access::ReadOnly, Access::ReadWrite }) {
    SCOPED_TRACE(access == Access::ReadOnly ? "read-only" : "read-write");
    auto c = Connection::open(scratch_->url(), access);
    const std::int64_t pid = backendPid(*c);
    terminate(pid);
    try {
      auto st = c->prepare("SELECT 1");
      st->step();
      ADD_FAILURE() << "a query on a dead connection succeeded";
    } catch (const Error& e) {
      EXPECT_TRUE(e.connectionLost()) << e.what();
      EXPECT_NE(std::string(e.what()).find("Se perdió la conexión con la base de datos"), std::string::npos)
          << e.what();
    }
    EXPECT_NE(backendPid(*c), pid) << "reopened with a new server process";
    EXPECT_EQ(c->access(), access);
  }
}

TEST_F(PostgresTest, aStreamCutByALostConnectionFailsAndRunsAgainAfterReset) {
  {
    auto w = scratch_->openWritable();
    w->execute("CREATE TABLE t (id INTEGER)");
    w->execute("INSERT INTO t SELECT generate_series(1, 1000)");
  }
  auto r = scratch_->openReadOnly();
  auto st = r->prepare("SELECT id FROM t ORDER BY id");
  ASSERT_TRUE(st->step());
  terminate(backendPid(*r));
  // The rows of the first batch may still be in hand; the next fetch meets the dead link.
  int rows = 1;
  try {
    while (st->step()) ++rows;
    ADD_FAILURE() << "the cut stream ended as if complete after " << rows << " rows";
  } catch (const Error& e) {
    EXPECT_TRUE(e.connectionLost()) << e.what();
  }
  EXPECT_LT(rows, 1000);
  EXPECT_THROW(st->step(), Error) << "no silent restart";
  st->reset();
  rows = 0;
  while (st->step()) ++rows;
  EXPECT_EQ(rows, 1000);
}

TEST_F(PostgresTest, aPooledStatementReadsAgainAfterTheConnectionWasLostAndTheFailedOneIsDropped) {
  auto r = scratch_->openReadOnly();
  const std::string first = "SELECT ? + 1", second = "SELECT ? + 2";
  r->borrow(first, ReadHint::Bounded)->step();  // prepared on the server, then pooled
  r->borrow(second, ReadHint::Bounded)->step();
  terminate(backendPid(*r));
  {
    PooledStatement st = r->borrow(first, ReadHint::Bounded);
    st->bindInt(1, 1);
    try {
      st->step();
      ADD_FAILURE() << "a read on a dead connection succeeded";
    } catch (const Error& e) {
      EXPECT_TRUE(e.connectionLost()) << e.what();
    }
  }
  EXPECT_EQ(r->poolCounts().free, 1u) << "the statement that met the dead link was pooled";
  PooledStatement st = r->borrow(second, ReadHint::Bounded);  // pooled before the link died
  EXPECT_EQ(r->poolCounts().prepared, 2u);
  st->bindInt(1, 40);
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getInt(0), 42);
}

TEST_F(PostgresTest, aReadOnlySessionHasTheReadOnlyFlagStandardStringsAndNoJit) {
  auto r = scratch_->openReadOnly();
  for (const auto& [setting, value] :
       std::vector<std::pair<std::string, std::string>>{ { "default_transaction_read_only", "on" },
                                                         { "standard_conforming_strings", "on" },
                                                         { "DateStyle", "ISO, YMD" },
                                                         { "jit", "off" } }) {
    auto st = r->prepare("SHOW " + setting);
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->getText(0), value) << setting;
  }
  auto st = r->prepare("SELECT current_setting('transaction_read_only')");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getText(0), "on") << "reads run inside READ ONLY transactions";
}

TEST_F(PostgresTest, aReadOnlyExecuteTakesOneStatementOnly) {
  auto w = scratch_->openWritable();
  w->execute("CREATE TABLE t (id INTEGER); INSERT INTO t VALUES (1)");
  auto r = scratch_->openReadOnly();
  EXPECT_THROW(r->execute("SELECT 1; DELETE FROM t"), Error);
  auto st = w->prepare("SELECT count(*) FROM t");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getInt(0), 1);
}

TEST_F(PostgresTest, commitAfterAFailedStatementReportsThatNothingWasSaved) {
  auto w = scratch_->openWritable();
  w->execute("CREATE TABLE t (id INTEGER PRIMARY KEY)");
  w->begin();
  w->execute("INSERT INTO t VALUES (1)");
  EXPECT_THROW(w->execute("INSERT INTO t VALUES (1)"), Error);
  EXPECT_THROW(w->commit(), Error) << "the server rolled back: success would be a lie";
  auto st = w->prepare("SELECT count(*) FROM t");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getInt(0), 0);
}

TEST_F(PostgresTest, aScratchRoleLogsInToTheScratchDatabase) {
  const std::string role = test::uniqueName("kelvo_role");
  const std::string password = test::randomPassword() + "@:/ '";
  scratch_->dropRoleAtEnd(role);
  admin_->execute("CREATE ROLE " + role + " LOGIN PASSWORD " + admin_->quoteLiteral(password));
  auto c = Connection::open(scratch_->urlAs(role, password));
  auto st = c->prepare("SELECT current_user, current_database()");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getText(0), role);
  EXPECT_EQ(st->getText(1), scratch_->name());
  EXPECT_THROW(Connection::open(scratch_->urlAs(role, "wrong")), Error);
}

}  // namespace
}  // namespace kelvo::db
