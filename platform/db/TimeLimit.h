#pragma once
// The time limit of reads (Driver.h: setReadTimeLimit) as the drivers apply it, and a timer
// for what a driver cannot stop from inside the call it is blocked in.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kelvo::db::detail {

// The limit now in force; zero: none.
std::chrono::milliseconds readLimit();
// "La lectura superó el tiempo máximo de N s y se canceló".
std::string timeoutMessage();

// Runs `expired` on the timer's own thread once `after` has passed, unless the alarm was
// destroyed first (the destructor waits for a callback already running). A zero `after`
// sets nothing.
class Alarm {
 public:
  Alarm(std::chrono::milliseconds after, std::function<void()> expired);
  ~Alarm();
  Alarm(const Alarm&) = delete;
  Alarm& operator=(const Alarm&) = delete;

 private:
  std::uint64_t id_ = 0;
};

}  // namespace kelvo::db::detail
