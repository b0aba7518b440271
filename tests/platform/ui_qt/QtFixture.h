#pragma once
// Shared by the Qt back-end tests: the binary's application (tests/support), a back end
// per test over a directory of drawn icons and a background picture, and window procedures
// run on their own threads while the test thread turns the GUI loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Window.h"
#include "platform/ui/qt/QtBackend.h"
#include "tests/support/QtSupport.h"

namespace kelvo::ui::qt::test {

using kelvo::test::ProcedureThread;
using kelvo::test::spinUntil;

// KELVO_QT_SCREENSHOTS=DIR saves pictures of the test windows there.
void screenshot(QtBackend& backend, const Window& window, const std::string& name);

// Events a window procedure received, readable from the test thread.
class EventLog {
 public:
  void add(const Event& e);
  std::vector<Event> events() const;
  bool has(Event::Kind kind, int control = -1, int key = 0) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

// Opens `window` and runs its modal loop as a window procedure does, every event into `log`,
// until the window is closed; then closes it.
void runUntilClosed(Window& window, EventLog& log);

// A window `width` dialog units wide holding one list "?BROWSE:1" of a code and a name.
WindowResource codeNameList(std::string name, std::string title, int width);

class QtTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QtBackend& backend() { return *backend_; }
  QString resourceDir() const { return dir_.path(); }

  template <class T = QWidget>
  T* child(const Window& w, const char* name) {
    QWidget* top = backend_->widget(w);
    return top ? top->findChild<T*>(QString::fromUtf8(name)) : nullptr;
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<QtBackend> backend_;
};

}  // namespace kelvo::ui::qt::test
