// Placeholder numbering and statement kinds for the PostgreSQL driver.

#include <gtest/gtest.h>

#include "platform/db/SqlText.h"

namespace kelvo::db::sql {
namespace {

TEST(SqlTextTest, numbersPlaceholdersOutsideQuotesAndComments) {
  struct Case {
    std::string in, out;
    int count;
  };
  const std::vector<Case> cases = {
    { "SELECT ?", "SELECT $1", 1 },
    { "a = ? AND b = ?", "a = $1 AND b = $2", 2 },
    { "'?' ?", "'?' $1", 1 },
    { "'it''s ?' ?", "'it''s ?' $1", 1 },
    { "\"col?\" = ?", "\"col?\" = $1", 1 },
    { "\"a\"\"?\" ?", "\"a\"\"?\" $1", 1 },
    { "-- ?\n?", "-- ?\n$1", 1 },
    { "/* ? /* nested ? */ ? */ ?", "/* ? /* nested ? */ ? */ $1", 1 },
    { "E'\\'?' ?", "E'\\'?' $1", 1 },
    { "e'\\\\' ?", "e'\\\\' $1", 1 },
    { "'\\' ?", "'\\' $1", 1 },  // standard string: the backslash is plain
    { "$$ ? $$ ?", "$$ ? $$ $1", 1 },
    { "$tag$ ? $$ ? $tag$ ?", "$tag$ ? $$ ? $tag$ $1", 1 },
    { "a$b ?", "a$b $1", 1 },
    { "x = $1", "x = $1", 0 },
    { "'unterminated ?", "'unterminated ?", 0 },
    { "ñ = ?", "ñ = $1", 1 },
  };
  for (const auto& c : cases) {
    int count = -1;
    EXPECT_EQ(numberPlaceholders(c.in, count), c.out) << c.in;
    EXPECT_EQ(count, c.count) << c.in;
  }
}

TEST(SqlTextTest, tellsQueriesFromCommands) {
  for (const char* q : { "SELECT 1", "  select 1", "(SELECT 1)", "-- c\nWITH x AS (SELECT 1) SELECT * FROM x",
                         "/* c */ VALUES (1)", "TABLE t" }) {
    EXPECT_TRUE(isQuery(q)) << q;
  }
  for (const char* c : { "INSERT INTO t VALUES (1)", "UPDATE t SET a = 1", "SHOW DateStyle", "selectx", "" }) {
    EXPECT_FALSE(isQuery(c)) << c;
  }
}

TEST(SqlTextTest, emptyStatementsHoldOnlyBlanksCommentsAndSemicolons) {
  for (const char* e : { "", "  ", ";", " -- x\n ; /* y */" }) EXPECT_TRUE(isEmptyStatement(e)) << e;
  for (const char* s : { "SELECT 1", "-- x\nSELECT 1", "/* */ x" }) EXPECT_FALSE(isEmptyStatement(s)) << s;
}

TEST(SqlTextTest, plainIdentifiersOnly) {
  for (const char* ok : { "MSI", "msi_2", "_x", "public.t" }) EXPECT_TRUE(isPlainIdentifier(ok)) << ok;
  for (const char* bad : { "", "1a", "t;", "a b", "\"t\"", "a.b.c", "t--", "a." }) {
    EXPECT_FALSE(isPlainIdentifier(bad)) << bad;
  }
}

TEST(SqlTextTest, readsNumbersStrictly) {
  EXPECT_EQ(parseInt("42"), 42);
  EXPECT_EQ(parseInt(" -7 "), -7);
  EXPECT_EQ(parseInt("12.9"), 12);
  EXPECT_EQ(parseInt("-12.9"), -12);
  EXPECT_EQ(parseInt("abc"), std::nullopt);
  EXPECT_EQ(parseInt("12abc"), std::nullopt);
  EXPECT_EQ(parseInt(""), std::nullopt);
  EXPECT_EQ(parseReal("1.25"), 1.25);
  EXPECT_EQ(parseReal("1e3"), 1000.0);
  EXPECT_EQ(parseReal("x"), std::nullopt);
  EXPECT_EQ(parseReal(realText(0.1)), 0.1);
}

}  // namespace
}  // namespace kelvo::db::sql
