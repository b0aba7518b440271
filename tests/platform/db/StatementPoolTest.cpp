// The statement pool of a connection (Connection::borrow), on every engine.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/db/Driver.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::db {
namespace {

using test::EngineTest;

class StatementPoolTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    auto w = scratch().openWritable();
    w->execute("CREATE TABLE t (id INTEGER)");
    w->begin();
    for (int i = 1; i <= 300; ++i) w->execute("INSERT INTO t VALUES (" + std::to_string(i) + ")");
    w->commit();
  }

  static std::vector<std::int64_t> ids(Statement& st) {
    std::vector<std::int64_t> out;
    while (st.step()) out.push_back(st.getInt(0));
    return out;
  }
  // Server-side prepared statements of the connection's session (PostgreSQL).
  static std::int64_t serverPrepared(Connection& c) {
    auto st = c.prepare("SELECT COUNT(*) FROM pg_prepared_statements", ReadHint::Once);
    EXPECT_TRUE(st->step());
    return st->getInt(0);
  }

  const std::string kBelow = "SELECT id FROM t WHERE id <= ? ORDER BY id";
};

// A connection is fit to serve another thread only when nothing of it is in use: no statement
// on loan, no read under way, and (a writer) never.
TEST_P(StatementPoolTest, aConnectionIsReusableOnlyWithNothingOnLoanOrUnderWay) {
  auto c = scratch().openReadOnly();
  EXPECT_TRUE(c->reusable()) << "a connection just opened";
  {
    PooledStatement loan = c->borrow(kBelow, ReadHint::Stream);
    EXPECT_FALSE(c->reusable()) << "a statement on loan";
    loan->bindInt(1, 300);
    ASSERT_TRUE(loan->step());
    EXPECT_FALSE(c->reusable()) << "a read under way";
  }
  EXPECT_TRUE(c->reusable()) << "everything given back";
  auto own = c->prepare(kBelow, ReadHint::Stream);
  own->bindInt(1, 300);
  ASSERT_TRUE(own->step());
  EXPECT_FALSE(c->reusable()) << "a read of a statement of its own under way";
  own->reset();
  EXPECT_TRUE(c->reusable());
  EXPECT_FALSE(scratch().openWritable()->reusable()) << "a writer";
}

TEST_P(StatementPoolTest, aStatementGivenBackIsLentAgainResetAndUnbound) {
  for (const ReadHint hint : { ReadHint::Stream, ReadHint::Bounded }) {
    SCOPED_TRACE(hint == ReadHint::Stream ? "stream" : "bounded");
    auto c = scratch().openReadOnly();
    Statement* first = nullptr;
    {
      PooledStatement st = c->borrow(kBelow, hint);
      first = st.get();
      st->bindInt(1, 300);  // more rows than PostgreSQL fetches at once: its cursor stays open
      ASSERT_TRUE(st->step());
      ASSERT_TRUE(st->step());  // given back in the middle of its rows
    }
    const std::int64_t onServer = c->engine() == Engine::PostgreSQL ? serverPrepared(*c) : 0;
    PooledStatement again = c->borrow(kBelow, hint);
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(c->poolCounts().prepared, 1u);
    EXPECT_EQ(c->poolCounts().reused, 1u);
    EXPECT_TRUE(ids(*again).empty()) << "the value bound by the last user was kept";
    again->bindInt(1, 3);
    EXPECT_EQ(ids(*again), (std::vector<std::int64_t>{ 1, 2, 3 })) << "the last user's run was left open";
    if (c->engine() == Engine::PostgreSQL) {
      EXPECT_EQ(serverPrepared(*c), onServer) << "prepared again on the server";
      auto cursors = c->prepare("SELECT COUNT(*) FROM pg_cursors WHERE name <> ''", ReadHint::Once);
      ASSERT_TRUE(cursors->step());
      EXPECT_EQ(cursors->getInt(0), 0) << "the cursor of the run given back is still open";
    }
  }
}

TEST_P(StatementPoolTest, aLentStatementIsNotLentTwiceAndEachLoanReadsItsOwnRows) {
  auto c = scratch().openReadOnly();
  PooledStatement outer = c->borrow(kBelow);
  outer->bindInt(1, 300);
  std::vector<std::int64_t> seen;
  while (outer->step()) {
    seen.push_back(outer->getInt(0));
    if (seen.size() % 100 != 1) continue;
    // The same SQL read again while the first streams: a statement of its own.
    PooledStatement inner = c->borrow(kBelow);
    ASSERT_NE(inner.get(), outer.get());
    inner->bindInt(1, 2);
    EXPECT_EQ(ids(*inner), (std::vector<std::int64_t>{ 1, 2 }));
  }
  EXPECT_EQ(seen.size(), 300u);
  EXPECT_EQ(seen.back(), 300);
  EXPECT_EQ(c->poolCounts().prepared, 2u) << "the inner loans share one statement, given back each time";
  EXPECT_EQ(c->poolCounts().reused, 2u);
}

TEST_P(StatementPoolTest, theLeastRecentlyGivenBackAreDroppedBeyondThePoolSize) {
  auto c = scratch().openReadOnly();
  const std::size_t n = Connection::kPoolSize + 10;
  for (std::size_t i = 0; i < n; ++i) {
    PooledStatement st = c->borrow("SELECT id FROM t WHERE id = " + std::to_string(i + 1), ReadHint::Bounded);
    ASSERT_TRUE(st->step());
  }
  EXPECT_EQ(c->poolCounts().free, Connection::kPoolSize);
  if (c->engine() == Engine::PostgreSQL)
    EXPECT_EQ(serverPrepared(*c), static_cast<std::int64_t>(Connection::kPoolSize))
        << "dropped ones kept on the server";
  c->borrow("SELECT id FROM t WHERE id = " + std::to_string(n), ReadHint::Bounded);  // the newest: still there
  EXPECT_EQ(c->poolCounts().prepared, n);
  c->borrow("SELECT id FROM t WHERE id = 1", ReadHint::Bounded);  // the oldest: dropped
  EXPECT_EQ(c->poolCounts().prepared, n + 1);
}

TEST_P(StatementPoolTest, aFailedStatementIsNotPooledAndALoanMayOutliveItsConnection) {
  auto c = scratch().openReadOnly();
  {
    // Fails in step() on both engines: the integer overflows.
    PooledStatement st = c->borrow("SELECT abs(?)", ReadHint::Bounded);
    st->bindInt(1, std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(st->step(), Error);
  }
  EXPECT_EQ(c->poolCounts().free, 0u);
  PooledStatement kept = c->borrow(kBelow);
  kept->bindInt(1, 1);
  ASSERT_TRUE(kept->step());
  c.reset();
  kept.giveBack();  // to no pool: just freed
  EXPECT_FALSE(kept);
}

KELVO_INSTANTIATE_ENGINES(StatementPoolTest);

}  // namespace
}  // namespace kelvo::db
