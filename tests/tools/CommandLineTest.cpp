// `kelvo demo-db` arguments, and the Spanish summaries.

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/Date.h"
#include "tests/tools/DemoFixture.h"
#include "tools/CommandLine.h"
#include "tools/Main.h"
#include "tools/Summary.h"

namespace kelvo::test {
namespace {

using Args = std::vector<std::string>;

TEST(DemoDbArgs, takesEveryOptionInEitherForm) {
  // Passing the date in makes the default testable: the first call replaces it with 2027-01-05,
  // the second leaves it as it is.
  const rt::Date today = rt::dateFromYmd(2026, 12, 22);
  auto a = tools::parseDemoDbArgs({ "--out", "x.db", "--scale", "3", "--seed=42", "--today", "2027-01-05", "--force" },
                                  today);
  EXPECT_EQ(a.request.outPath, "x.db");
  EXPECT_EQ(a.request.config.scale, 3);
  EXPECT_EQ(a.request.config.seed, 42u);
  EXPECT_EQ(a.request.config.today, rt::dateFromYmd(2027, 1, 5));
  EXPECT_TRUE(a.request.force);
  EXPECT_FALSE(a.help);

  auto b = tools::parseDemoDbArgs({ "--db=postgresql://u@h/d" }, today);
  EXPECT_EQ(b.request.dbUrl, "postgresql://u@h/d");
  EXPECT_EQ(b.request.config.scale, 1);
  EXPECT_EQ(b.request.config.today, today);
  EXPECT_FALSE(b.request.force);

  EXPECT_TRUE(tools::parseDemoDbArgs({ "--help" }, today).help);
}

// Each case pairs arguments with a fragment of the message expected. 0 and 10001 lie just outside
// the accepted scale, "2x" starts like a number, and "2026-13-01" has the right shape but no such
// month.
TEST(DemoDbArgs, refusesWhatItCannotTakeSayingWhy) {
  struct {
    Args args;
    const char* says;
  } cases[] = {
    { { "--scale", "0" }, "entre 1 y 10000" },
    { { "--scale", "10001" }, "entre 1 y 10000" },
    { { "--scale", "tres" }, "no es un número entero" },
    { { "--scale", "2x" }, "no es un número entero" },
    { { "--seed", "-1" }, "no es un número entero" },
    { { "--today", "2026-13-01" }, "AAAA-MM-DD" },
    { { "--today", "22/12/2026" }, "AAAA-MM-DD" },
    { { "--out", "a.db", "--db", "postgresql://h/d" }, "no los dos" },
    { { "--out" }, "Falta el valor de --out" },
    { { "--scale", "2", "--scale", "3" }, "dos veces" },
    { { "--force=1" }, "no lleva valor" },
    { { "--sobrescribir" }, "Opción desconocida: --sobrescribir" },
    { { "demo.db" }, "Opción desconocida: demo.db" },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    try {
      tools::parseDemoDbArgs(c.args, rt::dateFromYmd(2026, 12, 22));
      // Records a failure without throwing, so the remaining cases still run. An exception other
      // than DemoError is not caught here and fails the test.
      ADD_FAILURE() << "se esperaba un error";
    } catch (const tools::DemoError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(DemoDbCommand, refusesToMakeUsersWithoutAPasswordAndWritesNothing) {
  const auto folder = std::filesystem::temp_directory_path() / uniqueName("kelvo-demo-cmd");
  std::filesystem::create_directories(folder);
  const auto target = folder / "demo.db";
  ::unsetenv("KELVO_DEMO_PASSWORD");
  // Both runs share these streams, so the text shown if the second run fails begins with the
  // refusal from the first.
  std::ostringstream out, err;

  // The refusal is tried first, while the folder is new and empty, so a file found afterwards
  // could only come from this run.
  EXPECT_NE(tools::demoDbMain({ "--out", target.string() }, out, err), 0);
  EXPECT_NE(err.str().find("KELVO_DEMO_PASSWORD"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(target));

  // The password is still unset: without users to make, the command must not ask for it.
  EXPECT_EQ(tools::demoDbMain({ "--out", target.string(), "--no-users" }, out, err), 0) << err.str();
  EXPECT_TRUE(std::filesystem::exists(target));
  std::filesystem::remove_all(folder);
}

// Groups of three are counted from the right and the minus sign stays outside them. 999 and 1000
// sit on either side of the first separator.
TEST(Summary, numbersAreGroupedTheSpanishWay) {
  struct {
    std::int64_t value;
    const char* text;
  } cases[] = { { 0, "0" }, { 999, "999" }, { 1000, "1.000" }, { 1234567, "1.234.567" }, { -45000, "-45.000" } };
  for (const auto& c : cases) EXPECT_EQ(tools::groupedNumber(c.value), c.text);
  // One decimal, after a comma: 12.34 loses its last digit.
  EXPECT_EQ(tools::spanishSeconds(12.34), "12,3");
}

TEST(Summary, showsTheRowCountsAndAnOverdueRepair) {
  auto conn = demoDatabase(db::Engine::SQLite).openReadOnly();
  std::ostringstream out;
  tools::printDatabaseSummary(*conn, fixtureToday(), out);
  const std::string text = out.str();
  const auto preventives = scalar(*conn, "SELECT COUNT(*) FROM MSI");
  // The count is right-aligned in 11 columns, so "240" is preceded by 8 padding spaces and "1.234"
  // by 6, besides the two after the name. The padding assumes a grouped count of at most 11
  // characters.
  EXPECT_NE(text.find("MSI  " + std::string(11 - tools::groupedNumber(preventives).size(), ' ') +
                      tools::groupedNumber(preventives)),
            std::string::npos)
      << text;
  // Picks the unreturned repair that is longest overdue; one due on the reference date itself does
  // not count as late.
  auto q =
      conn->prepare("SELECT NRO_MAQUINA FROM NRP WHERE ESTADO <> 'R' AND F_ESTIMADA < ? ORDER BY F_ESTIMADA LIMIT 1");
  q->bindDate(1, fixtureToday());
  // Asserted, because getText below needs a row to read.
  ASSERT_TRUE(q->step());
  EXPECT_NE(text.find(q->getText(0)), std::string::npos) << text;
  EXPECT_NE(text.find("Reparaciones externas vencidas"), std::string::npos);
}

}  // namespace
}  // namespace kelvo::test
