// Code equality as the key SQL writes it, on both engines, against rows written by plain SQL:
// with and without trailing blanks, blank and empty codes, codes at full width, a character
// below the blank after the code, and NULL.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/KeySql.h"
#include "platform/runtime/Text.h"
#include "tests/platform/classlib/TestTable.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::classlib::testing {
namespace {

class CodeEqualsTest : public kelvo::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    w = scratch().openWritable();
    const bool pg = w->engine() == db::Engine::PostgreSQL;
    // T:CODE holds five characters; this column as the data module declares it, but NULL allowed.
    w->execute(std::string("CREATE TABLE C5 (CODE VARCHAR(5)") + (pg ? " COLLATE \"C\"" : "") + ", N INTEGER)");
    w->execute("CREATE INDEX C5LLAVE ON C5 (CODE, N)");
    const std::vector<std::optional<std::string>> stored = {
      "",    " ",  "     ", "A",     "A ",   "A  ",   "A    ", "A\t", "A \t",
      "A !", " A", "AB",    "AB   ", "ABCD", "ABCD ", "ABCDE", "B",   std::nullopt,
    };
    auto insert = w->prepare("INSERT INTO C5 (CODE, N) VALUES (?, ?)");
    for (std::size_t i = 0; i < stored.size(); ++i) {
      insert->reset();
      if (stored[i])
        insert->bindText(1, *stored[i]);
      else
        insert->bindNull(1);
      insert->bindInt(2, static_cast<std::int64_t>(i));
      insert->step();
    }
  }

  std::vector<std::int64_t> ns(const std::string& where, const std::vector<Bound>& binds) {
    auto q = w->prepare("SELECT N FROM C5 A WHERE " + where + " ORDER BY A.CODE, A.N");
    bindAll(*q, binds);
    std::vector<std::int64_t> out;
    while (q->step()) out.push_back(q->getInt(0));
    return out;
  }

  std::unique_ptr<db::Connection> w;
};

TEST_P(CodeEqualsTest, everyFormSelectsTheRowsOfRtrimEqualityInKeyOrder) {
  const FieldDecl& code = tDecl().fields[0];
  const KeyDecl& key = tDecl().keys[0];  // CODE, N
  struct Case {
    std::string value;
    std::size_t rows;  // of the RTRIM query: the case must show something
  };
  const std::vector<Case> cases = {
    { "A", 4 },    { "A ", 4 },    { "A     ", 4 }, { "", 3 },    { " ", 3 },  { "AB", 2 },
    { "ABCD", 2 }, { "ABCDE", 1 }, { "ABCDEF", 0 }, { "A\t", 1 }, { " A", 1 }, { "Z", 0 },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.value + "\"");
    const Bound clipped{ rt::FieldType::CString, std::string(rt::clip(c.value)) };
    const auto expected = ns("RTRIM(A.CODE) = ?", { clipped });
    EXPECT_EQ(expected.size(), c.rows);
    for (CodeForm form : { CodeForm::Range, CodeForm::List }) {
      const SqlFragment e = codeEquals(code, c.value, "A", form);
      EXPECT_EQ(ns(e.sql, e.binds), expected) << e.sql;
    }
    // The code stored exactly and stored padded: apart, and together every row.
    const SqlFragment exact = codeEquals(code, c.value, "A", CodeForm::Exact),
                      padded = codeEquals(code, c.value, "A", CodeForm::Padded);
    std::vector<Bound> binds = exact.binds;
    binds.insert(binds.end(), padded.binds.begin(), padded.binds.end());
    EXPECT_EQ(ns("(" + exact.sql + ") OR (" + padded.sql + ")", binds), expected);
    EXPECT_EQ(ns(exact.sql, exact.binds).size() + ns(padded.sql, padded.binds).size(), expected.size());
    const SqlFragment k = keyEquals(tDecl(), key, { c.value }, 1, "A", leadingCodeForm(GetParam()));
    EXPECT_EQ(ns(k.sql, k.binds), expected) << k.sql;
  }
}

TEST_P(CodeEqualsTest, onPostgresqlAReadByTheLeadingCodeKeepsItsPlan) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "PostgreSQL plans every read of a statement itself";
  // Enough rows for the planner to weigh the index: ten per code.
  w->execute(
      "CREATE TABLE P12 (CODE VARCHAR(12) COLLATE \"C\" NOT NULL, N INTEGER NOT NULL);"
      "INSERT INTO P12 SELECT 'M' || lpad((i / 10)::text, 5, '0'), i FROM generate_series(1, 20000) i;"
      "CREATE INDEX P12LLAVE ON P12 (CODE, N); ANALYZE P12");
  const FieldDecl code{ 1, "CODE", rt::FieldType::CString, 13, 0 };
  const std::string where = codeEquals(code, "M00001", "A", leadingCodeForm(GetParam())).sql;
  auto q = w->prepare("SELECT N FROM P12 A WHERE " + where + " ORDER BY A.CODE, A.N LIMIT 5", db::ReadHint::Bounded);
  for (int i = 1; i <= 10; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "M%05d", i * 7);
    q->reset();
    bindAll(*q, codeEquals(code, text, "A", leadingCodeForm(GetParam())).binds);
    std::size_t rows = 0;
    while (q->step()) ++rows;
    EXPECT_EQ(rows, 5u) << text;
  }
  // After its first five reads PostgreSQL weighs a generic plan against the custom ones.
  auto plans = w->prepare("SELECT generic_plans FROM pg_prepared_statements WHERE statement LIKE '%FROM P12 A%'");
  ASSERT_TRUE(plans->step());
  EXPECT_GE(plans->getInt(0), 5) << where;
}

KELVO_INSTANTIATE_ENGINES(CodeEqualsTest);

}  // namespace
}  // namespace kelvo::classlib::testing
