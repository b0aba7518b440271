// Reads held together (ReadGroup): one read transaction per SQLite connection while a group
// lives, none during a pause or after the last group; a writer of the same file sees when.

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/db/Driver.h"
#include "platform/db/ReadGroup.h"
#include "tests/support/SqliteWriter.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::db {
namespace {

class ReadGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto w = scratch.openWritable();
    w->execute("CREATE TABLE t (id INTEGER)");
    w->execute("INSERT INTO t VALUES (1)");
  }

  // A whole read, run to its end as the lists run theirs.
  static std::int64_t rows(Connection& c) {
    auto st = c.prepare("SELECT COUNT(*) FROM t");
    EXPECT_TRUE(st->step());
    const std::int64_t n = st->getInt(0);
    EXPECT_FALSE(st->step());
    return n;
  }

  test::ScratchDatabase scratch{ Engine::SQLite };
  std::unique_ptr<Connection> reader = scratch.openReadOnly();
  test::SqliteWriter writer{ scratch.name() };
  int addRow() { return writer.write("INSERT INTO t VALUES (0)"); }
};

TEST_F(ReadGroupTest, readsOnTheirOwnHoldNothingOnceEnded) {
  EXPECT_EQ(rows(*reader), 1);
  EXPECT_EQ(addRow(), SQLITE_OK);
  EXPECT_EQ(rows(*reader), 2);
}

TEST_F(ReadGroupTest, theReadsOfAGroupShareOneTransactionUntilTheLastGroupEnds) {
  {
    const ReadGroup outer;
    EXPECT_EQ(rows(*reader), 1);
    EXPECT_EQ(addRow(), SQLITE_BUSY) << "the transaction outlives the read that opened it";
    {
      const ReadGroup inner;
      EXPECT_EQ(rows(*reader), 1);
    }
    EXPECT_EQ(addRow(), SQLITE_BUSY) << "an inner group's end is not the outer one's";
    EXPECT_EQ(rows(*reader), 1);
  }
  EXPECT_FALSE(ReadGroup::active());
  EXPECT_EQ(addRow(), SQLITE_OK);
  EXPECT_EQ(rows(*reader), 2);
}

TEST_F(ReadGroupTest, aPauseEndsTheTransactionAndTheGroupTakesANewOneAfterIt) {
  const ReadGroup group;
  EXPECT_EQ(rows(*reader), 1);
  {
    const ReadGroup::Pause waiting;
    EXPECT_FALSE(ReadGroup::active());
    EXPECT_EQ(addRow(), SQLITE_OK);
    EXPECT_EQ(rows(*reader), 2) << "a read during the pause runs on its own";
    EXPECT_EQ(addRow(), SQLITE_OK);
  }
  EXPECT_TRUE(ReadGroup::active());
  EXPECT_EQ(rows(*reader), 3);
  EXPECT_EQ(addRow(), SQLITE_BUSY);
}

TEST_F(ReadGroupTest, aConnectionClosedInsideAGroupReleasesTheFile) {
  const ReadGroup group;
  EXPECT_EQ(rows(*reader), 1);
  reader.reset();
  EXPECT_EQ(addRow(), SQLITE_OK);
  auto again = scratch.openReadOnly();
  EXPECT_EQ(rows(*again), 2);
}

TEST_F(ReadGroupTest, theCallersSqlStillCannotControlTransactions) {
  const ReadGroup group;
  EXPECT_EQ(rows(*reader), 1);
  for (const char* sql : { "COMMIT", "ROLLBACK", "BEGIN", "END" }) {
    EXPECT_THROW(reader->execute(sql), Error) << sql;
    EXPECT_THROW(reader->prepare(sql), Error) << sql;
  }
  EXPECT_EQ(addRow(), SQLITE_BUSY) << "the group's transaction is untouched";
}

// PostgreSQL runs each statement on its own inside a group too.
class ReadGroupEngineTest : public test::EngineTest {};

TEST_P(ReadGroupEngineTest, aGroupReadsTheSameRowsAndLeavesNoTransactionOpen) {
  {
    auto w = scratch().openWritable();
    w->execute("CREATE TABLE t (id INTEGER)");
    w->execute("INSERT INTO t VALUES (1)");
  }
  auto r = scratch().openReadOnly();
  {
    const ReadGroup group;
    auto st = r->prepare("SELECT id FROM t");
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->getInt(0), 1);
  }
  auto w = scratch().openWritable();
  w->begin();
  w->execute("INSERT INTO t VALUES (2)");
  w->commit();
  auto st = r->prepare("SELECT COUNT(*) FROM t");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getInt(0), 2);
}

KELVO_INSTANTIATE_ENGINES(ReadGroupEngineTest);

}  // namespace
}  // namespace kelvo::db
