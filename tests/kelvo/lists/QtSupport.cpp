/*
 * Registers a gtest environment that builds the test program's QApplication before the first test
 * and destroys it after the last. The two helpers work on that application: one turns its event
 * loop until a condition holds, the other searches its open windows. Neither helper is of use
 * before the environment's SetUp has run.
 */
#include "tests/kelvo/lists/QtSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <memory>
#include <thread>

namespace kelvo::test {

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and the argv pointer, so these must outlive it; hence
    // static.
    static int argc = 1;
    static char name[] = "kelvo_lists_qt_tests";
    static char* argv[] = { name, nullptr };
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};
// Runs during static initialisation, before RUN_ALL_TESTS; gtest takes ownership of the
// environment and deletes it.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

bool spinUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The short sleep keeps the wait from taking a whole core when no events arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  QCoreApplication::processEvents();
  return true;
}

QWidget* topLevel(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

}  // namespace kelvo::test
