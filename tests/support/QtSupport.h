#pragma once
// Qt in tests: one application per test binary, offscreen unless KELVO_QT_TEST_PLATFORM names
// a platform ("xcb" to watch the tests on a real display), and a way to wait on the GUI loop.
//
//   [[maybe_unused]] const auto* const kQt =
//       ::testing::AddGlobalTestEnvironment(new kelvo::test::QtEnvironment);

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace kelvo::test {

// The application of a test binary, made on the calling thread (the GUI thread).
std::unique_ptr<QApplication> makeQtApplication();

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { app_ = makeQtApplication(); }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Turns the GUI loop until `done` holds. The bound only keeps a broken run from hanging;
// tests assert on `done`, never on how long it took.
bool spinUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(30));

// A window procedure on a thread of its own, as the desktop runs one: `body` runs there and
// owns the window's modal loop. Ending joins it, turning the GUI loop meanwhile, so close its
// window first.
class ProcedureThread {
 public:
  explicit ProcedureThread(std::function<void()> body);
  ~ProcedureThread() { join(); }
  ProcedureThread(const ProcedureThread&) = delete;
  ProcedureThread& operator=(const ProcedureThread&) = delete;

  bool finished() const { return finished_; }
  // Waits for the body to end; false when it has not within spinUntil's bound.
  bool join();

 private:
  std::atomic<bool> finished_{ false };
  std::thread thread_;  // after finished_, which it sets
};

// The system's temporary folder (TMPDIR) is a folder of the test's own while this lives, to
// see what the program leaves there. Made before, and gone after, any thread that reads it.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  QStringList files() const;  // every entry in it, hidden ones too

 private:
  QTemporaryDir dir_;
  QByteArray before_;
};

}  // namespace kelvo::test
