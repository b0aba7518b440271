// The driver's behaviour on every engine, one table of cases where cases differ only in data.

#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

#include "platform/db/Driver.h"
#include "platform/runtime/Date.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::db {
namespace {

using test::EngineTest;

// Returns the first column of the first row, so the query must yield one; the tests also use it
// for single values such as SELECT 41 + 1. An Error from prepare or step passes through to the
// caller, which the stopped-server test relies on.
std::int64_t countRows(Connection& c, const std::string& sql) {
  auto st = c.prepare(sql);
  EXPECT_TRUE(st->step());
  return st->getInt(0);
}

// Column types as the schema writes them on each engine.
std::string table(Engine e) {
  // PostgreSQL is the tighter side: there id holds 32 bits and s at most 100 characters, so test
  // data must fit both. On SQLite d is plain text, and its dates compare correctly only because
  // ISO text sorts in date order.
  return e == Engine::SQLite
             ? "CREATE TABLE t (id INTEGER PRIMARY KEY, i INTEGER, r REAL, s TEXT, d TEXT)"
             : "CREATE TABLE t (id INTEGER PRIMARY KEY, i BIGINT, r DOUBLE PRECISION, s VARCHAR(100), d DATE)";
}

// Adds nothing to the fixture; it gives these tests a suite name of their own. engine() and
// scratch() come from EngineTest, and each test runs once per engine the suite is instantiated
// with.
class DriverTest : public EngineTest {};

// A disengaged optional stands for NULL, which keeps it apart from 0, 0.0 and the empty text.
struct TypedRow {
  std::optional<std::int64_t> i;
  std::optional<double> r;
  std::optional<std::string> s;
  rt::Date d;  // 0 = no date = NULL
};

TEST_P(DriverTest, bindsAndReadsEachTypeIncludingDatesAndNull) {
  // -9007199254740993 is -(2^53 + 1), which a double cannot hold, so an integer that passed
  // through one would come back changed. The third row's empty text and the last row's NULL must
  // stay distinct.
  const std::vector<TypedRow> rows = {
    { 1, 1.5, "uno", rt::dateFromYmd(2024, 2, 29) },
    { -9007199254740993, -0.1, "ñandú 'comillas' \"dobles\" ¹ \\ ?", rt::dateFromYmd(1801, 1, 1) },
    { std::numeric_limits<std::int64_t>::max(), 1e300, "", rt::dateFromYmd(9999, 12, 31) },
    { std::numeric_limits<std::int64_t>::min(), 0.0, "tab\tand\nnewline", rt::dateFromYmd(1970, 1, 1) },
    { std::nullopt, std::nullopt, std::nullopt, 0 },
  };
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  auto insert = w->prepare("INSERT INTO t (id, i, r, s, d) VALUES (?, ?, ?, ?, ?)");
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const TypedRow& row = rows[n];
    // The index is the id, so ORDER BY id gives the rows back in the order of the vector.
    // Parameters count from 1, the columns read below from 0.
    insert->bindInt(1, static_cast<std::int64_t>(n));
    if (row.i)
      insert->bindInt(2, *row.i);
    else
      insert->bindNull(2);
    // Reals go through bindValue, where a default-constructed Value binds NULL.
    if (row.r)
      insert->bindValue(3, rt::Value(*row.r));
    else
      insert->bindValue(3, rt::Value());
    if (row.s)
      insert->bindText(4, *row.s);
    else
      insert->bindNull(4);
    insert->bindDate(5, row.d);
    // An INSERT yields no row, so step() returns false once it has run. The reset() after it
    // readies the statement for the next round of bindings.
    EXPECT_FALSE(insert->step());
    insert->reset();
  }

  auto r = scratch().openReadOnly();
  auto select = r->prepare("SELECT id, i, r, s, d FROM t ORDER BY id");
  for (std::size_t n = 0; n < rows.size(); ++n) {
    SCOPED_TRACE("row " + std::to_string(n));
    const TypedRow& row = rows[n];
    ASSERT_TRUE(select->step());
    EXPECT_EQ(select->getInt(0), static_cast<std::int64_t>(n));
    EXPECT_EQ(select->isNull(1), !row.i);
    // The typed getters give a zero value for NULL: 0, 0.0, an empty text or date 0. Only isNull()
    // tells the fourth row's real 0.0 from the last row's NULL.
    EXPECT_EQ(select->getInt(1), row.i.value_or(0));
    EXPECT_EQ(select->isNull(2), !row.r);
    // Compared exactly, not nearly: -0.1 and 1e300 must survive the round trip without losing a
    // digit.
    EXPECT_EQ(select->getReal(2), row.r.value_or(0.0));
    EXPECT_EQ(select->isNull(3), !row.s);
    EXPECT_EQ(select->getText(3), row.s.value_or(""));
    EXPECT_EQ(select->isNull(4), row.d == 0);
    EXPECT_EQ(select->getDate(4), row.d);
    // Stored as ISO text / SQL DATE, so other tools read the same dates.
    EXPECT_EQ(select->getText(4), rt::isoFromDate(row.d));
  }
  EXPECT_FALSE(select->step());
  EXPECT_FALSE(select->step()) << "a finished statement stays finished until reset()";
  EXPECT_EQ(select->columnCount(), 5);
  EXPECT_EQ(select->columnName(3), "s");

  // Read again into one row buffer, as the lists read: each value as typed, nothing left of
  // the row before (a long text then shorter ones, then NULL).
  select->reset();
  const rt::FieldType types[] = { rt::FieldType::Long, rt::FieldType::Long, rt::FieldType::Real, rt::FieldType::String,
                                  rt::FieldType::Date };
  // Declared outside the loop on purpose: the same five values are overwritten row after row, so a
  // leftover would show up in the comparison.
  std::vector<rt::Value> buffer(5);
  for (std::size_t n = 0; n < rows.size(); ++n) {
    SCOPED_TRACE("row " + std::to_string(n));
    const TypedRow& row = rows[n];
    ASSERT_TRUE(select->step());
    for (int c = 0; c < 5; ++c) select->readValue(c, types[c], buffer[static_cast<std::size_t>(c)]);
    // The comparison covers the type held as well as the value. A date is expected as an integer,
    // and NULL as a default-constructed Value, even where the buffer held a text a row earlier.
    const std::vector<rt::Value> expected{ static_cast<std::int64_t>(n), row.i ? rt::Value(*row.i) : rt::Value(),
                                           row.r ? rt::Value(*row.r) : rt::Value(),
                                           row.s ? rt::Value(*row.s) : rt::Value(),
                                           row.d ? rt::Value(static_cast<std::int64_t>(row.d)) : rt::Value() };
    EXPECT_EQ(buffer, expected);
  }
}

TEST_P(DriverTest, aStreamedReadGivesEveryRowOnceAcrossItsBatches) {
  // Batches of 256, 512 and 1024 end at rows 256, 768 and 1792, so 2000 rows reach into a fourth
  // batch.
  constexpr int kRows = 2000;
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  int next = 0;
  w->copyIn("t", { "id", "s" }, [&](std::vector<std::optional<std::string>>& row) {
    // Ids run from 1 to 2000; call 2001 returns false, which ends the copy.
    if (++next > kRows) return false;
    row = { std::to_string(next), "fila " + std::to_string(next) };
    return true;
  });
  auto r = scratch().openReadOnly();
  auto st = r->prepare("SELECT id, s FROM t WHERE id <= ? ORDER BY id");
  // Around the edges of the batches a cursor fetches (256, then twice as many each time).
  for (int rows : { 0, 1, 255, 256, 257, 768, 769, 1792, 1793, kRows }) {
    SCOPED_TRACE(rows);
    // No reset() comes between the runs: binding again after step() has returned false must be
    // enough to start the next one.
    st->bindInt(1, rows);
    int n = 0;
    while (st->step()) {
      ++n;
      // The id has to equal the running count, so a row skipped, repeated or out of order at a
      // batch edge stops the test at that row.
      ASSERT_EQ(st->getInt(0), n);
      ASSERT_EQ(st->getValue(1, rt::FieldType::String), rt::Value("fila " + std::to_string(n)));
    }
    EXPECT_EQ(n, rows);
  }
}

TEST_P(DriverTest, anEmptyTextBindsAsEmptyTextWhereverItsViewPoints) {
  auto w = scratch().openWritable();
  // The two columns fail separately: a NULL makes the first one true, and makes the second NULL,
  // which reads as 0. PostgreSQL answers with booleans and SQLite with integers, and getInt() must
  // give 0 or 1 for either.
  auto q = w->prepare("SELECT CAST(? AS TEXT) IS NULL, CAST(? AS TEXT) = ''");
  // The first view has a null data pointer, the second points at real memory; both have length 0.
  // SQLite's own text binding takes a null pointer as NULL, so the driver has to tell the cases
  // apart by more than the pointer.
  for (std::string_view empty : { std::string_view{}, std::string_view("x", 0) }) {
    q->reset();
    q->bindText(1, empty);
    q->bindText(2, empty);
    ASSERT_TRUE(q->step());
    EXPECT_EQ(q->getInt(0), 0) << "bound as NULL";
    EXPECT_EQ(q->getInt(1), 1);
  }
}

TEST_P(DriverTest, aBoundTextIsTheStatementsOwnUntilTheParameterIsBoundAgain) {
  auto r = scratch().openReadOnly();
  auto q = r->prepare("SELECT CAST(? AS TEXT), CAST(? AS TEXT), LENGTH(?)");
  // Each run binds texts from strings gone before it steps, longer and shorter than the last,
  // and a date beside them; the second run keeps parameter 3 as the first bound it.
  struct Run {
    std::string first, second;
    bool rebindThird;
    std::string third;
  };
  // The second run leaves parameter 3 alone, so LENGTH must still give 6, from the "abcdef" of the
  // first run; its own third text is not used.
  for (const Run& run : { Run{ "uno", std::string(40, 'x'), true, "abcdef" },
                          Run{ std::string(64, 'y'), "", false, "" }, Run{ "z", "dos", true, "" } }) {
    SCOPED_TRACE(run.first);
    q->reset();
    {
      // The string is overwritten at the same length before it goes out of scope. A driver that
      // kept only the pointer would be likely to read "###" instead of "uno".
      std::string gone = run.first;
      q->bindText(1, gone);
      gone.assign(gone.size(), '#');
    }
    // The temporary is destroyed at the end of this statement, well before step() reads the
    // parameter.
    q->bindText(2, std::string(run.second));
    if (run.rebindThird) q->bindText(3, std::string(run.third));
    ASSERT_TRUE(q->step());
    EXPECT_EQ(q->getText(0), run.first);
    EXPECT_EQ(q->getText(1), run.second);
    EXPECT_EQ(q->getInt(2), run.rebindThird ? static_cast<std::int64_t>(run.third.size()) : 6);
  }
  q->reset();
  // Parameter 1 held a text in the earlier runs and now takes a date, which the cast to text must
  // show in ISO form. Parameter 3 keeps the empty text of the last run.
  q->bindDate(1, rt::dateFromYmd(2024, 2, 29));
  q->bindText(2, "tres");
  ASSERT_TRUE(q->step());
  EXPECT_EQ(q->getText(0), "2024-02-29");
  EXPECT_EQ(q->getText(1), "tres");
  // The statement has three parameters, numbered from 1, so 4 and 0 lie just outside the range at
  // either end.
  EXPECT_THROW(q->bindText(4, "fuera"), Error);
  EXPECT_THROW(q->bindText(0, "fuera"), Error);
}

TEST_P(DriverTest, boundDateSelectsByDateRange) {
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  w->execute("INSERT INTO t (id, d) VALUES (1, '2024-01-31'), (2, '2024-02-01'), (3, '2024-02-29'), (4, NULL)");
  auto r = scratch().openReadOnly();
  auto st = r->prepare("SELECT id FROM t WHERE d BETWEEN ? AND ? ORDER BY id");
  // BETWEEN includes both ends, so the rows dated exactly 1 and 29 February are selected, 31
  // January is not, and the NULL date matches no range.
  st->bindDate(1, rt::dateFromYmd(2024, 2, 1));
  st->bindDate(2, rt::dateFromYmd(2024, 2, 29));
  std::vector<std::int64_t> ids;
  while (st->step()) ids.push_back(st->getInt(0));
  EXPECT_EQ(ids, (std::vector<std::int64_t>{ 2, 3 }));
}

TEST_P(DriverTest, placeholdersInsideLiteralsCommentsAndIdentifiersAreLeftAlone) {
  auto r = scratch().openReadOnly();
  // The question marks sit in a literal, a quoted name, a literal with a doubled quote, a block
  // comment and a line comment. The newline ends the line comment, so the last one is a real
  // placeholder again.
  auto st = r->prepare("SELECT '?' AS \"q?\", ? AS b, 'it''s ?' AS c /* ? */, -- ? here\n ? AS d");
  // Numbering counts only the real placeholders: b is parameter 1 and d is parameter 2, although d
  // is column 3 of the result.
  st->bindText(1, "uno");
  st->bindInt(2, 2);
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getText(0), "?");
  EXPECT_EQ(st->columnName(0), "q?");
  EXPECT_EQ(st->getText(1), "uno");
  EXPECT_EQ(st->getText(2), "it's ?");
  EXPECT_EQ(st->getInt(3), 2);
  EXPECT_THROW(st->bindInt(3, 1), Error) << "only two placeholders are real";
}

TEST_P(DriverTest, severalOpenStatementsOfOneConnectionStepInterleaved) {
  constexpr int kRows = 700;  // several fetch batches
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  w->begin();
  auto insert = w->prepare("INSERT INTO t (id, i) VALUES (?, ?)");
  for (int n = 1; n <= kRows; ++n) {
    insert->bindInt(1, n);
    // n % 7 splits the 700 rows into seven classes, 0 to 6, of exactly 100 rows each; the total
    // checked at the end rests on this.
    insert->bindInt(2, n % 7);
    insert->step();
    insert->reset();
  }
  w->commit();

  auto r = scratch().openReadOnly();
  auto parent = r->prepare("SELECT id, i FROM t ORDER BY id");
  auto child = r->prepare("SELECT count(*) FROM t WHERE i = ?");
  auto other = r->prepare("SELECT id FROM t ORDER BY id DESC");
  // This one starts a step ahead, on id 700. At seen = 3 its second step gives 700 - 3 / 3 = 699,
  // so a position shared with the ascending parent would show at once.
  ASSERT_TRUE(other->step());
  std::int64_t seen = 0, childTotal = 0;
  while (parent->step()) {
    ++seen;
    EXPECT_EQ(parent->getInt(0), seen);
    child->bindInt(1, parent->getInt(1));
    ASSERT_TRUE(child->step());
    childTotal += child->getInt(0);
    // The count is reset after its single row, without stepping to the end, and is then bound
    // afresh for the next parent row.
    child->reset();
    if (seen % 3 == 0) {
      ASSERT_TRUE(other->step());
      EXPECT_EQ(other->getInt(0), kRows - seen / 3);
    }
  }
  EXPECT_EQ(seen, kRows);
  EXPECT_EQ(childTotal, 70000);  // each of the 7 classes has 100 rows, met 700 times
}

TEST_P(DriverTest, aLaterQuerySeesRowsWrittenAfterTheFirstFinished) {
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  w->execute("INSERT INTO t (id) VALUES (1)");
  auto r = scratch().openReadOnly();
  auto count = r->prepare("SELECT count(*) FROM t");
  ASSERT_TRUE(count->step());
  EXPECT_EQ(count->getInt(0), 1);
  // Stepping past the last row finishes the run before the other connection writes.
  EXPECT_FALSE(count->step());
  w->execute("INSERT INTO t (id) VALUES (2)");
  // The new run must look at the data afresh; a snapshot kept from the first run would still count
  // 1.
  count->reset();
  ASSERT_TRUE(count->step());
  EXPECT_EQ(count->getInt(0), 2);
}

struct FailingQuery {
  std::string name;
  std::string sqlite, postgresql;          // the statement on each engine
  std::string sqliteText, postgresqlText;  // part of the engine's message
};

TEST_P(DriverTest, aFailingQueryThrowsWithTheEngineText) {
  const std::vector<FailingQuery> cases = {
    { "missing table", "SELECT * FROM no_such_table", "SELECT * FROM no_such_table", "no such table",
      "does not exist" },
    { "syntax", "SELEC 1", "SELEC 1", "syntax error", "syntax error" },
    { "missing column", "SELECT nope FROM t", "SELECT nope FROM t", "no such column", "does not exist" },
    // Fails at row 500, after whole batches were read: never a short result.
    { "error while streaming", "SELECT json(CASE WHEN id = 500 THEN 'x' ELSE '1' END) FROM t ORDER BY id",
      "SELECT 1 / (id - 500) FROM t ORDER BY id", "malformed JSON", "division by zero" },
  };
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  // Fills ids 1 to 600, so the row that fails, 500, lies beyond the first batch of 256 but inside
  // the second, which ends at 768.
  w->execute(engine() == Engine::SQLite
                 ? "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 600) "
                   "INSERT INTO t (id) SELECT x FROM n"
                 : "INSERT INTO t (id) SELECT generate_series(1, 600)");
  auto r = scratch().openReadOnly();
  for (const ReadHint hint : { ReadHint::Stream, ReadHint::Bounded, ReadHint::Once }) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name + " (hint " + std::to_string(static_cast<int>(hint)) + ")");
      const std::string& sql = engine() == Engine::SQLite ? c.sqlite : c.postgresql;
      const std::string& text = engine() == Engine::SQLite ? c.sqliteText : c.postgresqlText;
      int rows = 0;
      // Both prepare and step are inside the try, because an engine may refuse a statement at
      // either point: SQLite already looks up tables and columns while preparing.
      try {
        auto st = r->prepare(sql, hint);
        while (st->step()) ++rows;
        ADD_FAILURE() << "no error after " << rows << " rows";
      } catch (const Error& e) {
        EXPECT_NE(e.engineText().find(text), std::string::npos) << e.engineText();
        // The message for people must carry the engine's own words, not replace them.
        EXPECT_NE(std::string(e.what()).find(e.engineText()), std::string::npos) << e.what();
        EXPECT_FALSE(e.connectionLost());
      }
      // How many rows arrive before the error depends on the engine and the hint, so only the
      // upper bound is checked: row 500 itself can never be delivered.
      EXPECT_LT(rows, 500);
    }
  }
  // In PostgreSQL an error inside a transaction refuses further queries until it is rolled back,
  // so this count also shows that no failed case left the connection in that state.
  EXPECT_EQ(countRows(*r, "SELECT count(*) FROM t"), 600) << "the connection still works";
}

TEST_P(DriverTest, aFailedStatementKeepsFailingUntilResetAndSparesTheOthers) {
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  w->execute("INSERT INTO t (id, s) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
  auto r = scratch().openReadOnly();
  for (const ReadHint hint : { ReadHint::Stream, ReadHint::Bounded, ReadHint::Once }) {
    SCOPED_TRACE("hint " + std::to_string(static_cast<int>(hint)));
    auto parent = r->prepare("SELECT s FROM t ORDER BY id");
    ASSERT_TRUE(parent->step());
    // Both conversions already fail on the first value, 'a', which is neither JSON nor a number.
    // The parent is open on its first row at that moment and must go on from there with "b".
    auto bad =
        r->prepare(engine() == Engine::SQLite ? "SELECT json(s) FROM t" : "SELECT CAST(s AS INTEGER) FROM t", hint);
    EXPECT_THROW(bad->step(), Error);
    EXPECT_THROW(bad->step(), Error) << "a retry must not look like an empty result";
    ASSERT_TRUE(parent->step());
    EXPECT_EQ(parent->getText(0), "b");
    ASSERT_TRUE(parent->step());
    EXPECT_EQ(parent->getText(0), "c");
    EXPECT_FALSE(parent->step());
  }
}

// Every row and value of a run, to compare two ways of reading the same query.
std::string rowsOf(Statement& st) {
  std::string out;
  while (st.step()) {
    for (int c = 0; c < st.columnCount(); ++c) out += (st.isNull(c) ? "NULL" : st.getText(c)) + "|";
    out += "\n";
  }
  return out;
}

TEST_P(DriverTest, aBoundedReadGivesTheRowsOfTheStreamedOneRunAfterRun) {
  constexpr int kRows = 700;  // several fetch batches on the streamed side
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  w->begin();
  auto insert = w->prepare("INSERT INTO t (id, i, s, d) VALUES (?, ?, ?, ?)");
  for (int n = 1; n <= kRows; ++n) {
    insert->bindInt(1, n);
    // Every fifth row has no i and every third no date, so NULLs fall in different columns and
    // sometimes, as in row 15, in both.
    if (n % 5)
      insert->bindInt(2, n % 7);
    else
      insert->bindNull(2);
    insert->bindText(3, "fila " + std::to_string(n));
    insert->bindDate(4, n % 3 ? *rt::dateFromIso("2024-01-01") + n : 0);
    insert->step();
    insert->reset();
  }
  w->commit();

  auto r = scratch().openReadOnly();
  const std::string sql = "SELECT id, i, s, d FROM t WHERE id > ? ORDER BY id LIMIT ?";
  auto streamed = r->prepare(sql);
  auto bounded = r->prepare(sql, ReadHint::Bounded);
  auto once = r->prepare(sql, ReadHint::Once);
  // A streamed read left open meanwhile, as a parent list's.
  auto parent = r->prepare("SELECT id FROM t ORDER BY id");
  ASSERT_TRUE(parent->step());
  struct Run {
    // The page starts after this id. With ids 1 to 700, { 690, 20 } finds only the 10 rows from
    // 691 on, and { 3, 4'000'000'000 } the 697 from 4 on; the last two runs use numbers beyond 32
    // bits.
    std::int64_t after, limit;
    std::size_t rows;
  };
  // Small and wide numbers (the plan's parameter types change) and an empty page.
  for (const Run& run : std::vector<Run>{ { 0, 20, 20 },
                                          { 690, 20, 10 },
                                          { 100, 600, 600 },
                                          { 0, 20, 20 },
                                          { 5'000'000'000, 20, 0 },
                                          { 3, 4'000'000'000, kRows - 3 } }) {
    SCOPED_TRACE(std::to_string(run.after) + ", " + std::to_string(run.limit));
    for (Statement* st : { streamed.get(), bounded.get(), once.get() }) {
      st->reset();
      st->bindInt(1, run.after);
      st->bindInt(2, run.limit);
    }
    const std::string expected = rowsOf(*streamed);
    // Checks the streamed text against a known count first, since three readings could agree and
    // all be short. The texts hold no newline of their own, so newlines equal rows.
    EXPECT_EQ(static_cast<std::size_t>(std::count(expected.begin(), expected.end(), '\n')), run.rows);
    EXPECT_EQ(rowsOf(*bounded), expected);
    EXPECT_FALSE(bounded->step()) << "stays done until reset";
    EXPECT_EQ(rowsOf(*once), expected);
    EXPECT_FALSE(once->step()) << "stays done until reset";
  }
  ASSERT_TRUE(parent->step()) << "the open read goes on";
  EXPECT_EQ(parent->getInt(0), 2);

  // A later bounded run sees rows written after the last one.
  for (Statement* st : { parent.get(), streamed.get(), bounded.get() }) st->reset();  // SQLite: no read lock left
  w->execute("INSERT INTO t (id, s) VALUES (701, 'nueva')");
  bounded->bindInt(1, 700);
  bounded->bindInt(2, 20);
  // Only id 701 lies beyond 700, and its i and d were never given, so both come back as NULL.
  EXPECT_EQ(rowsOf(*bounded), "701|NULL|nueva|NULL|\n");
}

TEST_P(DriverTest, prepareRefusesASecondStatement) {
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  w->execute("INSERT INTO t (id) VALUES (1)");
  // The error may come from prepare or from step; either counts, as long as it comes before the
  // DELETE has run. The count below proves that it did not.
  EXPECT_THROW(
      {
        auto st = w->prepare("SELECT 1; DELETE FROM t");
        st->step();
      },
      Error);
  EXPECT_EQ(countRows(*w, "SELECT count(*) FROM t"), 1);
}

TEST_P(DriverTest, quoteLiteralOfTrickyTextRoundTrips) {
  // Covers quotes, backslashes, comment openers, both placeholder styles, dollar quoting and the
  // empty text. The texts must stay distinct, because each is expected to match exactly one row
  // below.
  const std::vector<std::string> texts = {
    "O'Brien",
    "''",
    "'",
    "\\",
    "\\'",
    "a\\nb",
    "-- no comment",
    "/* no */",
    "?",
    "$1",
    "$$x$$",
    "ñandú ¹",
    "'; DROP TABLE t; --",
    "line\nbreak",
    "tab\there",
    "\"double\"",
    "",
  };
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  auto insert = w->prepare("INSERT INTO t (id, s) VALUES (?, ?)");
  for (std::size_t n = 0; n < texts.size(); ++n) {
    insert->bindInt(1, static_cast<std::int64_t>(n));
    insert->bindText(2, texts[n]);
    insert->step();
    insert->reset();
  }
  auto r = scratch().openReadOnly();
  for (std::size_t n = 0; n < texts.size(); ++n) {
    SCOPED_TRACE(texts[n]);
    // The literal is pasted into SQL that goes through prepare, so the "?" and "$1" inside it must
    // not be taken for parameters: nothing is bound before the step.
    const std::string literal = r->quoteLiteral(texts[n]);
    auto echo = r->prepare("SELECT " + literal);
    ASSERT_TRUE(echo->step());
    EXPECT_EQ(echo->getText(0), texts[n]);
    // As a condition it matches exactly the row that holds the text.
    auto match = r->prepare("SELECT id FROM t WHERE s = " + literal);
    ASSERT_TRUE(match->step());
    EXPECT_EQ(match->getInt(0), static_cast<std::int64_t>(n));
    EXPECT_FALSE(match->step());
  }
  EXPECT_EQ(countRows(*r, "SELECT count(*) FROM t"), static_cast<std::int64_t>(texts.size()));
  // The length is given because a plain C string would end at the zero byte. PostgreSQL text
  // cannot hold that byte, so the text is refused rather than cut to "a".
  EXPECT_THROW(r->quoteLiteral(std::string("a\0b", 3)), Error);
}

TEST_P(DriverTest, executeRunsADirectStatement) {
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  w->execute("INSERT INTO t (id, s) VALUES (1, 'x')");
  w->execute("UPDATE t SET s = 'y' WHERE id = 1");
  auto st = w->prepare("SELECT s FROM t");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getText(0), "y");
  EXPECT_THROW(w->execute("UPDATE no_such_table SET s = 'z'"), Error);
  // Text holding only comments and a semicolon is accepted by execute as nothing to do, while
  // prepare refuses the like, having no statement to return.
  EXPECT_NO_THROW(w->execute(" -- nothing\n ;"));
  EXPECT_THROW(w->prepare("  /* nothing */ "), Error);
}

TEST_P(DriverTest, rolledBackWritesAreGoneAndCommittedOnesStay) {
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  w->begin();
  w->execute("INSERT INTO t (id) VALUES (1)");
  w->rollback();
  w->begin();
  w->execute("INSERT INTO t (id) VALUES (2)");
  w->commit();
  // Reads through a second connection, which sees only what was committed.
  auto r = scratch().openReadOnly();
  auto st = r->prepare("SELECT id FROM t");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getInt(0), 2);
  EXPECT_FALSE(st->step());
  EXPECT_THROW(w->commit(), Error) << "no transaction is open";
  EXPECT_NO_THROW(w->rollback()) << "rolling back nothing is harmless (cleanup paths)";
  EXPECT_THROW(r->begin(), Error) << "read-only connections do not open write transactions";
}

TEST_P(DriverTest, copyInLoadsRowsWithNullsAndSpecialCharacters) {
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  // Tab, newline and backslash have a meaning in PostgreSQL's COPY text format, where \N stands
  // for NULL. Here "\\N" must arrive as a two-character text, and the empty one as empty, not
  // NULL.
  const std::vector<std::string> texts = { "plain", "tab\there", "new\nline", "back\\slash", "\\N", "", "ñ'¹" };
  int n = 0;
  w->copyIn("t", { "id", "i", "s", "d" }, [&](std::vector<std::optional<std::string>>& row) {
    // Returning false ends the copy after ids 0 to 999. The row arrives with one slot per named
    // column, so the slots are assigned by index, and all four are set on each call.
    if (n == 1000) return false;
    row[0] = std::to_string(n);
    row[1] = n % 3 == 0 ? std::nullopt : std::optional<std::string>(std::to_string(n * 10));
    row[2] = texts[static_cast<std::size_t>(n) % texts.size()];
    row[3] = n % 2 ? std::optional<std::string>("2023-12-31") : std::nullopt;
    ++n;
    return true;
  });
  auto r = scratch().openReadOnly();
  auto st = r->prepare("SELECT id, i, s, d FROM t ORDER BY id");
  for (int k = 0; k < 1000; ++k) {
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->getInt(0), k);
    EXPECT_EQ(st->isNull(1), k % 3 == 0);
    // Row 4 carries 40, while row 3 was sent as NULL and so reads as 0.
    EXPECT_EQ(st->getInt(1), k % 3 == 0 ? 0 : k * 10);
    EXPECT_EQ(st->getText(2), texts[static_cast<std::size_t>(k) % texts.size()]);
    EXPECT_EQ(st->getDate(3), k % 2 ? rt::dateFromYmd(2023, 12, 31) : 0);
  }
  EXPECT_FALSE(st->step());
}

TEST_P(DriverTest, copyInThatFailsLeavesNothingAndRefusesNonIdentifiers) {
  auto w = scratch().openWritable();
  w->execute(table(engine()));
  int n = 0;
  auto rows = [&](std::vector<std::optional<std::string>>& row) {
    // Ten rows, ids 0 to 9, are handed over before the source throws. The table must still be
    // empty afterwards, although the test opened no transaction itself.
    if (n == 10) throw Error("el origen falló");
    row[0] = std::to_string(n++);
    return true;
  };
  EXPECT_THROW(w->copyIn("t", { "id" }, rows), Error);
  EXPECT_EQ(countRows(*w, "SELECT count(*) FROM t"), 0);
  auto widened = [&](std::vector<std::optional<std::string>>& row) {
    // This source never returns false, so the call can end only by copyIn throwing.
    row = { "1", "sobra" };  // a value more than the columns named
    return true;
  };
  EXPECT_THROW(w->copyIn("t", { "id" }, widened), Error);
  EXPECT_EQ(countRows(*w, "SELECT count(*) FROM t"), 0);
  // Supplies no rows, so the errors below can come only from the names or from the read-only
  // connection, not from data.
  auto none = [](std::vector<std::optional<std::string>>&) { return false; };
  EXPECT_THROW(w->copyIn("t; DROP TABLE t", { "id" }, none), Error);
  EXPECT_THROW(w->copyIn("t", { "id) --" }, none), Error);
  EXPECT_THROW(scratch().openReadOnly()->copyIn("t", { "id" }, none), Error);
}

TEST_P(DriverTest, interruptFromAnotherThreadCancelsTheRunningQuery) {
  auto r = scratch().openReadOnly();
  // The SQLite recursion has no bound; the PostgreSQL series is finite but far too long to finish.
  // A count gives its row only at the end, so step() stays inside the engine until it is
  // cancelled.
  auto st = r->prepare(engine() == Engine::SQLite
                           ? "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n"
                           : "SELECT count(*) FROM generate_series(1, 1000000000000)");
  std::atomic<bool> finished{ false };
  std::thread canceller([&] {
    // Interrupts again every 20 ms because one sent before the query is running may cancel
    // nothing.
    while (!finished) {
      r->interrupt();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  try {
    st->step();
    ADD_FAILURE() << "the endless query returned";
  } catch (const Error& e) {
    EXPECT_TRUE(e.interrupted()) << e.what();
    EXPECT_FALSE(e.connectionLost());
  }
  // The other thread must be stopped and joined before the connection is used again, or a late
  // interrupt could cancel the count below.
  finished = true;
  canceller.join();
  EXPECT_EQ(countRows(*r, "SELECT 41 + 1"), 42) << "the connection still works";
}

// The read time limit in force for one test.
class ReadLimit {
 public:
  // The old limit is saved in the initialiser, before the body replaces it. Tests create this
  // object before opening the connection that is to be limited.
  explicit ReadLimit(std::chrono::milliseconds limit) : old_(readTimeLimit()) { setReadTimeLimit(limit); }
  // Restores the limit on every way out of a test, including a failed ASSERT or a skip, so later
  // tests do not inherit it.
  ~ReadLimit() { setReadTimeLimit(old_); }

 private:
  std::chrono::milliseconds old_;
};

// The count over an unbounded recursion never produces its row, and the same text runs on both
// engines.
constexpr const char* kEndlessQuery =
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n";

TEST_P(DriverTest, aReadThatOutlastsTheTimeLimitFailsSayingSoAndTheConnectionStaysUsable) {
  ReadLimit limit(std::chrono::milliseconds(300));
  auto r = scratch().openReadOnly();
  // The second pass shows that a read cut short leaves the connection able to run into the limit
  // again and report it the same way.
  for (int run = 0; run < 2; ++run) {
    auto st = r->prepare(kEndlessQuery);
    const auto start = std::chrono::steady_clock::now();
    try {
      st->step();
      ADD_FAILURE() << "the endless query returned";
    } catch (const Error& e) {
      EXPECT_TRUE(e.timedOut()) << e.what();
      EXPECT_FALSE(e.interrupted()) << "nobody asked for it: it must be told";
      EXPECT_FALSE(e.connectionLost());
      // rfind with position 0 looks only at the start of the message, so the engine's text may
      // follow it.
      EXPECT_EQ(std::string(e.what()).rfind("La lectura superó el tiempo máximo de 300 ms y se canceló", 0), 0u)
          << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the limit was not applied";
    EXPECT_EQ(countRows(*r, "SELECT 41 + 1"), 42) << "the connection still works";
  }
  // Writers have no limit: the generator and the security editor are not cut short.
  auto w = scratch().openWritable();
  // The limit is still in force here, since its object lives to the end of the test; only the kind
  // of connection differs.
  EXPECT_EQ(countRows(*w,
                      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300000) "
                      "SELECT count(*) FROM n"),
            300000);
}

// A server that does not answer at all: its backend stopped, so statement_timeout cannot fire.
TEST_P(DriverTest, aServerThatDoesNotAnswerIsGivenUpAfterTheLimitAndTheConnectionReopens) {
  if (engine() != Engine::PostgreSQL) GTEST_SKIP() << "sólo PostgreSQL tiene un servidor aparte";
  ReadLimit limit(std::chrono::milliseconds(500));
  auto r = scratch().openReadOnly();
  // The process id of the backend serving this very connection. Stopping it works only where the
  // server runs on this machine and may be signalled by this user; otherwise the test is skipped.
  const auto pid = static_cast<pid_t>(countRows(*r, "SELECT pg_backend_pid()"));
  if (::kill(pid, SIGSTOP) != 0) GTEST_SKIP() << "no se puede detener el proceso del servidor (" << pid << ")";
  const auto start = std::chrono::steady_clock::now();
  // Until the process is continued, only checks that do not leave the test are used: an early
  // return here would leave the backend stopped.
  try {
    countRows(*r, "SELECT 1");
    ADD_FAILURE() << "a stopped server answered";
  } catch (const Error& e) {
    EXPECT_TRUE(e.timedOut()) << e.what();
    // Unlike the slow query above, where the connection survives, here the error must report both
    // the timeout and the loss.
    EXPECT_TRUE(e.connectionLost()) << e.what();
  }
  ::kill(pid, SIGCONT);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  EXPECT_EQ(countRows(*r, "SELECT 41 + 1"), 42) << "reopened on next use";
}

TEST_P(DriverTest, bindingANumberBeyondTheStatementsParametersIsAnError) {
  auto r = scratch().openReadOnly();
  auto st = r->prepare("SELECT ?");
  EXPECT_THROW(st->bindInt(0, 1), Error);
  EXPECT_THROW(st->bindInt(2, 1), Error);
  // The refused bindings must leave the statement usable: its only valid number, 1, still takes a
  // value.
  st->bindInt(1, 7);
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getInt(0), 7);
  EXPECT_THROW(st->getInt(1), Error) << "no such column";
}

TEST_P(DriverTest, aValueReadWithoutARowOrPastTheLastColumnIsRefusedSayingWhy) {
  auto r = scratch().openReadOnly();
  auto st = r->prepare("SELECT 1, 'dos'");
  rt::Value v;
  // Turns both outcomes into a text, the error's message or a note of the type read, so each call
  // can be compared with one expected string.
  auto refusal = [&](int col) {
    try {
      st->readValue(col, rt::FieldType::Long, v);
    } catch (const Error& e) {
      return std::string(e.what());
    }
    return std::string("leído: ") + (std::holds_alternative<std::int64_t>(v) ? "número" : "otro");
  };
  EXPECT_EQ(refusal(0), "No hay ninguna fila leída de la consulta") << "before the first step";
  ASSERT_TRUE(st->step());
  // The valid columns are 0 and 1, so -1 and 2 are the nearest wrong ones on either side.
  for (const int col : { -1, 2 }) EXPECT_EQ(refusal(col), "La consulta no tiene la columna " + std::to_string(col));
  EXPECT_EQ(refusal(0), "leído: número") << "the refusals leave the row readable";
  EXPECT_FALSE(st->step());
  EXPECT_EQ(refusal(0), "No hay ninguna fila leída de la consulta") << "after the last row";
}

// The TEST_P bodies above are only patterns until the suite is instantiated; this line makes them
// run.
KELVO_INSTANTIATE_ENGINES(DriverTest);

}  // namespace
}  // namespace kelvo::db
