#pragma once
// Shared by the generator's tests: a demo database per engine, made once per test process,
// and ways to look at a database as a whole.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/db/Driver.h"
#include "platform/runtime/Types.h"
#include "tests/support/TestDatabases.h"
#include "tools/DemoDb.h"

namespace kelvo::test {

// The reference date of every generated fixture.
rt::Date fixtureToday();
tools::DemoConfig fixtureConfig(std::uint64_t seed = 1);

// A scale-1 demo database made with fixtureConfig() on this engine (skips the test when the
// engine is absent). Made on first use and kept for the rest of the process.
ScratchDatabase& demoDatabase(db::Engine engine);

// One number for a database's whole content (the module's tables, every column), independent
// of row order: equal contents give equal digests, on either engine.
std::uint64_t contentDigest(db::Connection& conn);

// The single integer a query returns; its '?' take the dates given, in order.
std::int64_t scalar(db::Connection& conn, const std::string& sql, std::vector<rt::Date> dates = {});

class DemoTest : public ::testing::TestWithParam<db::Engine> {
 protected:
  void SetUp() override;
  db::Connection& conn() { return *conn_; }

 private:
  std::unique_ptr<db::Connection> conn_;
};

}  // namespace kelvo::test
