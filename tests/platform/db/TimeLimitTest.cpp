// The read timer: an alarm rings once due, whatever alarms were set before it and whenever
// they were removed; a removed alarm never rings.

#include "platform/db/TimeLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace kelvo::db::detail {
namespace {

using namespace std::chrono_literals;

// Counts the rings of the alarms it hands out and waits for them.
class Bell {
 public:
  std::unique_ptr<Alarm> alarm(std::chrono::milliseconds after) {
    return std::make_unique<Alarm>(after, [this] {
      std::lock_guard lock(m_);
      ++rings_;
      cv_.notify_all();
    });
  }
  // Whether `count` rings came within `limit`.
  bool rang(int count, std::chrono::milliseconds limit) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, limit, [&] { return rings_ >= count; });
  }
  int rings() {
    std::lock_guard lock(m_);
    return rings_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int rings_ = 0;
};

TEST(AlarmTest, anAlarmRingsWhateverWasSetAndRemovedBeforeIt) {
  struct Case {
    const char* what;
    std::chrono::milliseconds earlier;  // set first, removed unless kept
    bool kept;
    std::chrono::milliseconds later;  // the alarm that must ring
  };
  const std::vector<Case> cases = {
    { "after one removed that was due sooner", 100ms, false, 200ms },
    { "after one removed that was due later", 20s, false, 50ms },
    { "sooner than one still waiting", 20s, true, 50ms },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bell first, second;
    auto earlier = first.alarm(c.earlier);
    if (!c.kept) earlier.reset();
    auto later = second.alarm(c.later);
    EXPECT_TRUE(second.rang(1, 10s));
    EXPECT_EQ(first.rings(), 0);
  }
}

}  // namespace
}  // namespace kelvo::db::detail
