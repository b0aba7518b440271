// Every window of the export table, called through its entry on an empty database of each
// engine: it opens under the title the table gives it, shows, and closes with nothing
// reported.
#include <gtest/gtest.h>

#include <string>

#include "kelvo/module/Module.h"
#include "tests/kelvo/support/ModuleWindowTest.h"

namespace kelvo {
namespace {

class EveryWindowTest : public test::ModuleWindowTest {
 protected:
  void SetUp() override {
    ModuleWindowTest::SetUp();
    if (!IsSkipped()) open();
  }
};

TEST_P(EveryWindowTest, opensUnderItsTitleAndClosesWithNothingReported) {
  for (const module::Export& e : module::exports()) {
    SCOPED_TRACE(std::string(e.entry));
    ASSERT_TRUE(call(e.entry, "dump\nclose\n"));
    ASSERT_EQ(dumps().size(), 1u);
    EXPECT_EQ(dumps()[0]["window"], std::string(e.procedure));
    EXPECT_EQ(dumps()[0]["title"], std::string(e.title));
  }
}

KELVO_INSTANTIATE_ENGINES(EveryWindowTest);

}  // namespace
}  // namespace kelvo
