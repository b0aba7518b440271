#include "platform/db/TimeLimit.h"

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "platform/db/Driver.h"

namespace kelvo::db {

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds fromEnvironment() {
  if (const char* v = std::getenv("KELVO_READ_TIMEOUT"); v && *v) {
    long seconds = -1;
    const char* end = v + std::char_traits<char>::length(v);
    auto [p, ec] = std::from_chars(v, end, seconds);
    if (ec == std::errc() && p == end && seconds >= 0) return std::chrono::seconds(seconds);
  }
  return kDefaultReadTimeLimit;
}

std::atomic<std::int64_t>& limitMs() {
  static std::atomic<std::int64_t> ms{ fromEnvironment().count() };
  return ms;
}

// One thread for every alarm of the process, started on first use.
class Timer {
 public:
  static Timer& instance() {
    static Timer* t = new Timer;  // never destroyed: alarms may outlive static destruction
    return *t;
  }

  std::uint64_t add(Clock::time_point when, std::function<void()> f) {
    std::lock_guard lock(m_);
    const std::uint64_t id = ++next_;
    due_.emplace(when, Entry{ id, std::move(f) });
    // The thread is woken only when it would sleep past this alarm: one read after another
    // (each alarm later than the last) leaves it asleep until the earliest of them was due.
    if (when < wakeAt_) cv_.notify_all();
    return id;
  }

  void remove(std::uint64_t id) {
    std::unique_lock lock(m_);
    for (auto it = due_.begin(); it != due_.end(); ++it)
      if (it->second.id == id) {
        due_.erase(it);
        return;
      }
    // Not waiting any more: it may be running now; wait until it is done.
    cv_.wait(lock, [&] { return running_ != id; });
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::function<void()> f;
  };

  Timer() {
    std::thread([this] { loop(); }).detach();
  }

  void loop() {
    std::unique_lock lock(m_);
    for (;;) {
      if (due_.empty()) {
        wakeAt_ = Clock::time_point::max();
        cv_.wait(lock);
        continue;
      }
      const auto first = due_.begin()->first;
      if (Clock::now() < first) {
        wakeAt_ = first;
        cv_.wait_until(lock, first);
        continue;
      }
      Entry e = std::move(due_.begin()->second);
      due_.erase(due_.begin());
      running_ = e.id;
      lock.unlock();
      e.f();
      lock.lock();
      running_ = 0;
      cv_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable cv_;
  std::multimap<Clock::time_point, Entry> due_;
  std::uint64_t next_ = 0;
  std::uint64_t running_ = 0;
  Clock::time_point wakeAt_ = Clock::time_point::min();  // the thread sleeps until then (past: it is awake)
};

}  // namespace

void setReadTimeLimit(std::chrono::milliseconds limit) { limitMs().store(limit.count() < 0 ? 0 : limit.count()); }

std::chrono::milliseconds readTimeLimit() { return std::chrono::milliseconds(limitMs().load()); }

namespace detail {

std::chrono::milliseconds readLimit() { return readTimeLimit(); }

std::string timeoutMessage() {
  const auto ms = readTimeLimit().count();
  const std::string limit = ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
  return "La lectura superó el tiempo máximo de " + limit +
         " y se canceló (puede cambiarlo con KELVO_READ_TIMEOUT o TiempoMaximoLectura en la configuración)";
}

Alarm::Alarm(std::chrono::milliseconds after, std::function<void()> expired) {
  if (after.count() <= 0) return;
  id_ = Timer::instance().add(Clock::now() + after, std::move(expired));
}

Alarm::~Alarm() {
  if (id_ != 0) Timer::instance().remove(id_);
}

}  // namespace detail
}  // namespace kelvo::db
