// VORA's SQL utilities: literals that read back as the text on both engines, and the
// classification definitions read into the DTR buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dt40/DT40.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Schema.h"
#include "platform/vora/Vora.h"
#include "tests/platform/dt40/Rows.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

using dt40::testing::insertRow;

// Only the single quote changes: two quotes become four, and the enclosing pair makes six.
TEST(FnSqlFmt, writesTheTextBetweenQuotesWithItsQuotesDoubled) {
  struct Case {
    std::string text, literal;
  };
  const std::vector<Case> cases = {
    { "", "''" },
    { "01", "'01'" },
    { "O'Brien", "'O''Brien'" },
    { "''", "''''''" },
    { "C:\\taller\\", "'C:\\taller\\'" },  // a backslash is an ordinary character
    { "Ubicación Ñuñoa", "'Ubicación Ñuñoa'" },
    { "'); DROP TABLE MSI; --", "'''); DROP TABLE MSI; --'" },
  };
  for (const Case& c : cases) EXPECT_EQ(vora::FNSQLFMT(c.text), c.literal) << c.text;
}

TEST(FnSqlFmt, refusesWhatNoLiteralCarries) {
  // The length is given because construction from a plain char pointer would stop at the NUL and
  // leave just "A", which is acceptable text.
  const std::vector<std::string> bad = {
    std::string("A\0B", 3),  // NUL
    "\x80",                  // a continuation byte alone
    "\xC3",                  // cut short
    "\xC0\xAF",              // overlong
    "\xED\xA0\x80",          // a surrogate
    "\xF4\x90\x80\x80",      // above U+10FFFF
    "ok\xFF",
  };
  for (const std::string& b : bad) {
    // Caught by hand so the message can be checked too. ADD_FAILURE is reached only when the call
    // returns normally; an exception of another type leaves the loop and fails the test.
    try {
      vora::FNSQLFMT(b);
      ADD_FAILURE() << "accepted " << testing::PrintToString(b);
    } catch (const vora::SqlTextError& e) {
      EXPECT_NE(std::string(e.what()).find("condición SQL"), std::string::npos) << e.what();
    }
  }
}

TEST(OdriverPegar, answersZero) {
  EXPECT_EQ(vora::ODRIVERPEGAR(""), 0);
  EXPECT_EQ(vora::ODRIVERPEGAR("x"), 0);
}

class VoraDbTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip inside the base SetUp returns from that function alone, so it has to be checked here
    // before the scratch database is used.
    if (IsSkipped()) return;
    {
      // The block ends the writable connection's life before the data module is pointed at the
      // same database.
      auto w = scratch().openWritable();
      dt40::createSchema(*w);
      insertRow(*w, "DTR",
                { { "INDICE", std::string("01") },
                  { "CLASIFICA", std::string("Sucursal") },
                  { "NOMBRE", std::string("Sucursal") },
                  { "IND_CIA", std::int64_t{ 1 } } });
      insertRow(*w, "DTR",
                { { "INDICE", std::string("02") },
                  { "CLASIFICA", std::string("Area  ") },
                  { "NOMBRE", std::string("") },
                  { "IND_CIA", std::int64_t{ 0 } } });
    }
    // Tables this thread may still hold from an earlier database are closed before the URL
    // changes.
    dt40::closeThreadTables();
    dt40::setDatabase(scratch().url());
  }
  // Runs after a skipped SetUp as well. The tables are closed and the URL cleared before the base
  // class does its own cleanup.
  void TearDown() override {
    dt40::closeThreadTables();
    dt40::setDatabase("");
    EngineTest::TearDown();
  }
};

// The engine itself parses each literal, which a string comparison cannot stand in for: the text
// \' is sent as '\''' and comes back whole only if the engine does not treat the backslash as an
// escape.
TEST_P(VoraDbTest, everyLiteralReadsBackAsItsTextOnTheEngine) {
  auto conn = scratch().openReadOnly();
  for (const std::string t : { "", "O'Brien", "a\\b\\", "\\'", "Ubicación Ñuñoa", "'); DROP TABLE MSI; --" }) {
    auto st = conn->prepare("SELECT " + vora::FNSQLFMT(t));
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->getText(0), t);
  }
}

// The order of the calls matters, since they share one buffer: IND_CIA goes from 1 to 0 with the
// second definition, and the unknown index 99 must then empty fields that the earlier reads had
// filled.
TEST_P(VoraDbTest, verdtrReadsTheDefinitionIntoTheBufferAndAnswersItsIdentifier) {
  EXPECT_EQ(vora::VERDTR("01"), "Sucursal");
  EXPECT_EQ(dt40::DTR().IND_CIA, 1);
  EXPECT_EQ(dt40::DTR().NOMBRE.view(), "Sucursal");
  EXPECT_EQ(vora::VERDTR("02  "), "Area");  // index and identifier without trailing blanks
  EXPECT_EQ(dt40::DTR().IND_CIA, 0);
  EXPECT_EQ(vora::VERDTR("99"), "");
  EXPECT_EQ(dt40::DTR().CLASIFICA.view(), "");  // cleared: nothing of the definition before
  EXPECT_EQ(dt40::DTR().INDICE.view(), "");
}

// The TEST_P bodies above run only through this instantiation, once for each engine parameter it
// supplies.
KELVO_INSTANTIATE_ENGINES(VoraDbTest);

}  // namespace
}  // namespace kelvo
