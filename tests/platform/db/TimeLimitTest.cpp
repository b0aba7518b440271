// The timer behind the read time limit.
#include "platform/db/TimeLimit.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace kelvo::db::detail {
namespace {

using namespace std::chrono_literals;

// Whether an alarm went off, waited for up to a bound far below the longer alarms of the test.
class Fired {
 public:
  void set() {
    std::lock_guard lock(m_);
    fired_ = true;
    cv_.notify_all();
  }
  bool waitFor(std::chrono::milliseconds bound) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, bound, [&] { return fired_; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool fired_ = false;
};

// The timer sleeps until its earliest alarm: an alarm due before it, set while it sleeps,
// still goes off in time, whether the earlier one is still set or already gone.
TEST(TimeLimitTest, aShorterAlarmSetWhileALongerOneIsPendingGoesOffInTime) {
  for (const bool longOneRemoved : { false, true }) {
    std::optional<Alarm> longer(std::in_place, 60s, [] {});
    std::this_thread::sleep_for(20ms);  // the timer is asleep until the long one
    if (longOneRemoved) longer.reset();
    Fired fired;
    Alarm shorter(50ms, [&] { fired.set(); });
    EXPECT_TRUE(fired.waitFor(5s)) << (longOneRemoved ? "long one removed" : "long one pending");
  }
}

TEST(TimeLimitTest, aRemovedAlarmNeverGoesOff) {
  Fired fired;
  {
    Alarm a(30ms, [&] { fired.set(); });
  }
  EXPECT_FALSE(fired.waitFor(300ms));
}

}  // namespace
}  // namespace kelvo::db::detail
