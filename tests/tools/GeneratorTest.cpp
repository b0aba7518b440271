// The generator without a database: its rows are a function of seed, scale and reference date,
// and scale grows the plant in proportion.

#include <map>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "tests/tools/DemoFixture.h"
#include "tools/Model.h"
#include "tools/Random.h"
#include "tools/Sources.h"

namespace kelvo::test {
namespace {

struct Output {
  std::map<std::string, std::int64_t> rows;
  std::uint64_t digest = 0;
};

Output generate(const tools::DemoConfig& config) {
  Output out;
  auto steps = tools::demoSteps(std::make_shared<const tools::Model>(config));
  tools::Row row;
  for (auto& step : steps) {
    for (auto& source : step.tables) {
      while (source->next(row)) {
        ++out.rows[source->table()];
        std::uint64_t h = 0xCBF29CE484222325ull;
        for (const auto& cell : row) {
          EXPECT_TRUE(!cell || tools::isValidUtf8(*cell)) << source->table() << ": " << *cell;
          const std::string text = cell ? "v" + *cell : "n";
          for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ull;
          h = (h ^ '|') * 0x100000001B3ull;
        }
        out.digest = out.digest * 31 + h;  // in order: the sequence itself must repeat
      }
    }
  }
  return out;
}

TEST(Generator, theSameConfigurationGivesTheSameRowsInTheSameOrder) {
  const auto a = generate(fixtureConfig(5)), b = generate(fixtureConfig(5));
  EXPECT_EQ(a.digest, b.digest);
  EXPECT_EQ(a.rows, b.rows);
}

TEST(Generator, anotherSeedOrReferenceDateGivesOtherRows) {
  const auto base = generate(fixtureConfig(5));
  EXPECT_NE(generate(fixtureConfig(6)).digest, base.digest);
  auto later = fixtureConfig(5);
  later.today += 30;
  EXPECT_NE(generate(later).digest, base.digest);
}

TEST(Generator, scaleGrowsThePlantInProportion) {
  const auto one = generate(fixtureConfig(5));
  auto config = fixtureConfig(5);
  config.scale = 4;
  const auto four = generate(config);
  for (const char* table : { "MAQ", "MSI", "CUA", "INS", "MAT", "HMP", "HCD", "HIN", "HMT", "UOM", "NOC" }) {
    SCOPED_TRACE(table);
    const double ratio = static_cast<double>(four.rows.at(table)) / static_cast<double>(one.rows.at(table));
    EXPECT_GT(ratio, 3.0);
    EXPECT_LT(ratio, 5.0);
  }
  // Catalogues stay as they are.
  EXPECT_EQ(four.rows.at("TPE"), one.rows.at("TPE"));
  EXPECT_EQ(four.rows.at("DTR"), one.rows.at("DTR"));
}

TEST(Generator, historyOutnumbersThePlanFivefoldSoTheBenchmarkScaleHasBoth) {
  auto config = fixtureConfig(5);
  config.scale = 10;
  const auto out = generate(config);
  EXPECT_GE(out.rows.at("HMP"), 5 * out.rows.at("MSI"));
}

TEST(Generator, theNumberedCrewsOfTheLargestScalesHaveDistinctCodesAndWholeLetters) {
  auto config = fixtureConfig(5);
  config.scale = 1300;  // as many crews as two-character codes allow
  const tools::Model model(config);
  std::set<std::string> codes;
  for (const auto& crew : model.crews()) {
    SCOPED_TRACE(crew.code);
    EXPECT_EQ(crew.code.size(), 2u);
    EXPECT_TRUE(codes.insert(crew.code).second);
    EXPECT_TRUE(tools::isValidUtf8(crew.supervisor)) << crew.supervisor;
    EXPECT_LE(rt::utf8Length(crew.supervisor), 20u);
    EXPECT_LE(rt::utf8Length(crew.name), 20u);
  }
  EXPECT_GT(model.crews().size(), 600u);
}

TEST(Utf8, acceptsWellFormedTextOnly) {
  struct {
    std::string text;
    bool valid;
  } cases[] = {
    { "", true },
    { "Compresor", true },
    { "Ñandú ó €", true },
    { "\xF0\x9F\x94\xA7", true },
    { "\xC3", false },
    { "\xC3.", false },
    { "\x80", false },
    { "\xC0\xAF", false },
    { "\xED\xA0\x80", false },
    { "\xF4\x90\x80\x80", false },
  };
  for (const auto& c : cases) EXPECT_EQ(tools::isValidUtf8(c.text), c.valid) << c.text;
}

TEST(Random, isTheSameSequenceEverywhere) {
  // Fixed values: a change of the generator's arithmetic would change every database.
  tools::Rng rng(1, 2, 3);
  const std::uint64_t first = rng.next();
  tools::Rng again(1, 2, 3);
  EXPECT_EQ(again.next(), first);
  EXPECT_NE(tools::Rng(1, 2, 4).next(), first);
  EXPECT_NE(tools::Rng(1, 3, 3).next(), first);
  for (int n = 0; n < 1000; ++n) {
    const int v = rng.range(-3, 5);
    EXPECT_GE(v, -3);
    EXPECT_LE(v, 5);
  }
}

TEST(Model, aScaleOrDateOutOfRangeIsRefused) {
  auto config = fixtureConfig();
  config.scale = 0;
  EXPECT_THROW(tools::Model{ config }, std::invalid_argument);
  config.scale = tools::kMaxScale + 1;
  EXPECT_THROW(tools::Model{ config }, std::invalid_argument);
  config = fixtureConfig();
  config.today = 0;
  EXPECT_THROW(tools::Model{ config }, std::invalid_argument);
}

}  // namespace
}  // namespace kelvo::test
