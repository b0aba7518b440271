#include "tests/tools/DemoFixture.h"

#include <cstdio>
#include <map>

#include "platform/dt40/Declarations.h"
#include "platform/runtime/Date.h"

namespace kelvo::test {

rt::Date fixtureToday() { return rt::dateFromYmd(2026, 12, 22); }

tools::DemoConfig fixtureConfig(std::uint64_t seed) {
  tools::DemoConfig config;
  config.seed = seed;
  config.scale = 1;
  config.today = fixtureToday();
  return config;
}

namespace {

// Keeps the demo databases for the process, and drops them before the process ends (libpq
// must not be used from static destructors).
class DemoDatabases : public ::testing::Environment {
 public:
  void TearDown() override { made.clear(); }
  std::map<db::Engine, std::unique_ptr<ScratchDatabase>> made;
};

DemoDatabases* const databases = static_cast<DemoDatabases*>(::testing::AddGlobalTestEnvironment(new DemoDatabases));

}  // namespace

ScratchDatabase& demoDatabase(db::Engine engine) {
  auto& slot = databases->made[engine];
  if (!slot) {
    auto scratch = std::make_unique<ScratchDatabase>(engine);
    tools::DemoRequest request;
    request.dbUrl = scratch->url();
    request.config = fixtureConfig();
    tools::makeDemoDatabase(request);
    slot = std::move(scratch);
  }
  return *slot;
}

namespace {

std::uint64_t fnv(std::uint64_t hash, std::string_view text) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

}  // namespace

std::uint64_t contentDigest(db::Connection& conn) {
  std::uint64_t total = 0;
  for (const auto& table : dt40::tables()) {
    if (table.isAlias()) continue;
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < table.fields.size(); ++i) sql += (i ? ", " : "") + table.fields[i].name;
    auto q = conn.prepare(sql + " FROM " + table.sqlName);
    while (q->step()) {
      std::uint64_t row = fnv(0xCBF29CE484222325ull, table.sqlName);
      for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const int c = static_cast<int>(i);
        std::string value;
        switch (table.fields[i].type) {
          case rt::FieldType::CString:
          case rt::FieldType::String:
            value = "t" + q->getText(c);
            break;
          case rt::FieldType::Date:
            value = "d" + std::to_string(q->getDate(c));
            break;
          case rt::FieldType::Real:
          case rt::FieldType::Decimal: {
            char text[40];
            std::snprintf(text, sizeof text, "r%.17g", q->getReal(c));
            value = text;
            break;
          }
          default:
            value = "i" + std::to_string(q->getInt(c));
            break;
        }
        row = fnv(row, value);
        row = fnv(row, "|");
      }
      total += row;  // a sum: the order rows come in does not matter
    }
  }
  return total;
}

std::int64_t scalar(db::Connection& conn, const std::string& sql, std::vector<rt::Date> dates) {
  auto q = conn.prepare(sql);
  int marks = 0;
  for (char c : sql) marks += c == '?';
  for (int p = 1; p <= marks; ++p) q->bindDate(p, dates.at(static_cast<std::size_t>(p - 1)));
  if (!q->step()) throw std::runtime_error("la consulta no dio fila: " + sql);
  return q->getInt(0);
}

void DemoTest::SetUp() {
  KELVO_REQUIRE_ENGINE(GetParam());
  conn_ = demoDatabase(GetParam()).openReadOnly();
}

}  // namespace kelvo::test
