#pragma once
// A test on each engine whose database the data module reads: the schema made, the test's
// own rows written (fill), the calling thread's tables pointed at it; undone afterwards.

#include "platform/dt40/DT40.h"
#include "platform/dt40/Schema.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::dt40::testing {

class DataModuleTest : public ::kelvo::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    {
      auto w = scratch().openWritable();
      createSchema(*w);
      fill(*w);
    }
    closeThreadTables();
    setDatabase(scratch().url());
  }
  void TearDown() override {
    closeThreadTables();
    setDatabase({});
    EngineTest::TearDown();
  }
  // The test's rows, on a writable connection after the schema.
  virtual void fill(db::Connection& w) { (void)w; }
};

}  // namespace kelvo::dt40::testing
