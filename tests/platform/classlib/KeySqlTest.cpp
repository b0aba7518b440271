// Code equality as the key SQL writes it, on both engines, against rows written by plain SQL:
// with and without trailing blanks, blank and empty codes, codes at full width, a character
// below the blank after the code, and NULL.

#include <gtest/gtest.h>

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
    const SqlFragment k = keyEquals(tDecl(), key, { c.value }, 1, "A", leadingCodeForm(GetParam()));
    EXPECT_EQ(ns(k.sql, k.binds), expected) << k.sql;
  }
}

KELVO_INSTANTIATE_ENGINES(CodeEqualsTest);

}  // namespace
}  // namespace kelvo::classlib::testing
