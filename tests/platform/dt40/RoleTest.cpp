/*
 * Checks on PostgreSQL that the role made by grantReadOnlyRole can read the tables and change
 * nothing, whatever the session sets for itself. The fixture keeps an administrator's connection
 * that owns the schema and grants the role; the tests then connect as that role, directly or
 * through the data module. Bad names and empty passwords must be refused, as must an engine
 * without roles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dt40/DT40.h"
#include "platform/dt40/Schema.h"
#include "tests/platform/dt40/Rows.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::dt40 {
namespace {

using testing::insertRow;

class ReadOnlyRoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KELVO_REQUIRE_ENGINE(db::Engine::PostgreSQL);
    scratch = std::make_unique<kelvo::test::ScratchDatabase>(db::Engine::PostgreSQL);
    admin = scratch->openWritable();
    createSchema(*admin);
    insertRow(*admin, "MSI", { { "NRO_MAQUINA", std::string("M1") }, { "PERIOD", std::string("P1") } });
    role = kelvo::test::uniqueName("kelvo_ro");
    // A PostgreSQL role belongs to the server and not to one database, so it would remain after
    // the scratch database is gone.
    scratch->dropRoleAtEnd(role);
    password = kelvo::test::randomPassword() + "'\"\\ x";  // quotes and a backslash travel safely
    grantReadOnlyRole(*admin, role, password);
  }
  void TearDown() override {
    // Connections are closed before the database is destroyed, the module's first and then the
    // administrator's: PostgreSQL does not drop a database that is in use.
    closeThreadTables();
    setDatabase("");
    admin.reset();
    scratch.reset();
  }

  std::unique_ptr<kelvo::test::ScratchDatabase> scratch;
  std::unique_ptr<db::Connection> admin;
  std::string role, password;
};

TEST_F(ReadOnlyRoleTest, theRoleCanReadAndCannotWriteEvenWhenItTurnsReadOnlyOff) {
  // Opened as a writer would be, so that only the database's own rules stop it.
  auto ro = db::Connection::open(scratch->urlAs(role, password), db::Access::ReadWrite);
  auto show = ro->prepare("SHOW default_transaction_read_only");
  ASSERT_TRUE(show->step());
  EXPECT_EQ(show->getText(0), "on");
  show.reset();
  // This setting is just a default that any session may change. Once it is off, a write can be
  // stopped only by missing privileges, which is what the list below tries.
  ro->execute("SET default_transaction_read_only = off");

  const std::vector<std::string> refused = {
    "INSERT INTO MSI (NRO_MAQUINA, PERIOD) VALUES ('M9', 'P9')",
    "UPDATE MSI SET DESCRIPCION = 'x'",
    "DELETE FROM MSI",
    "TRUNCATE MSI",
    "CREATE TABLE INTRUSA (A INTEGER)",
    "CREATE TEMP TABLE INTRUSA (A INTEGER)",
    "CREATE SCHEMA intrusa",
    "CREATE INDEX INTRUSO ON MSI (DESCRIPCION)",
  };
  for (const auto& sql : refused) EXPECT_THROW(ro->execute(sql), db::Error) << sql;

  // Also shows that the connection still works. In an aborted transaction every later statement
  // would have failed for that reason alone, and the refusals would prove nothing.
  auto count = ro->prepare("SELECT COUNT(*) FROM MSI");
  ASSERT_TRUE(count->step());
  EXPECT_EQ(count->getInt(0), 1);
}

TEST_F(ReadOnlyRoleTest, theModuleReadsThroughTheRole) {
  setDatabase(scratch->urlAs(role, password));
  ASSERT_EQ(RelateMSI().Open(), classlib::Level::Benign) << AccessMSI().ErrorText();
  MSI().NRO_MAQUINA.assign("M1");
  MSI().PERIOD.assign("P1");
  EXPECT_EQ(AccessMSI().TryFetch(keys::MSI_MSILLAVE()), classlib::Level::Benign);
}

TEST_F(ReadOnlyRoleTest, grantingAgainResetsThePassword) {
  const std::string fresh = kelvo::test::randomPassword();
  grantReadOnlyRole(*admin, role, fresh);
  EXPECT_NO_THROW(db::Connection::open(scratch->urlAs(role, fresh)));
  // This can fail as expected only where the server asks this role for a password.
  EXPECT_THROW(db::Connection::open(scratch->urlAs(role, password)), db::Error);
}

TEST_F(ReadOnlyRoleTest, refusesNamesThatAreNotPlainIdentifiersAndEmptyPasswords) {
  // The last name has 64 characters, one more than PostgreSQL keeps; it would be cut silently and
  // name a different role.
  for (const std::string& bad :
       std::vector<std::string>{ "x; DROP TABLE MSI", "1abc", "", "rol\"x", std::string(64, 'a') })
    EXPECT_THROW(grantReadOnlyRole(*admin, bad, "secreta"), db::Error) << bad;
  EXPECT_THROW(grantReadOnlyRole(*admin, role, ""), db::Error);
  // The table and its row are still there, so the DROP inside the first name was not run.
  auto count = admin->prepare("SELECT COUNT(*) FROM MSI");
  ASSERT_TRUE(count->step());
  EXPECT_EQ(count->getInt(0), 1);
}

// Outside the fixture, so it also runs where there is no PostgreSQL server.
TEST(ReadOnlyRole, existsOnlyOnPostgreSQL) {
  kelvo::test::ScratchDatabase lite(db::Engine::SQLite);
  auto w = lite.openWritable();
  EXPECT_THROW(grantReadOnlyRole(*w, "kelvo_ro", "secreta"), db::Error);
}

}  // namespace
}  // namespace kelvo::dt40
