#pragma once
// The module's windows on the Qt back end in tests, offscreen: what a window procedure needs
// around it (a database made by the test, the frame's errors and security, the back end) and
// the procedure run on a thread of its own, as the desktop runs it. Header-only; the test
// links the module, the Qt back end and the Qt test support.

#include <QApplication>
#include <QString>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "kelvo/frame/Current.h"
#include "kelvo/resources/Resources.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Schema.h"
#include "platform/ui/qt/QtBackend.h"
#include "tests/kelvo/frame/FrameSupport.h"
#include "tests/support/QtSupport.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::test {

// The visible top-level window titled `title`, or nullptr.
inline QWidget* topLevel(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

// With KELVO_QT_SCREENSHOTS=DIR, a picture of `w` saved as DIR/`file`.
inline void screenshot(QWidget* w, const QString& file) {
  if (const QString dir = qEnvironmentVariable("KELVO_QT_SCREENSHOTS"); !dir.isEmpty()) {
    EXPECT_TRUE(w->grab().save(dir + "/" + file, "PNG")) << file.toStdString();
  }
}

// While it lives: a SQLite database with the data module's schema and the rows `fill` writes,
// the frame's errors recorded, a security service that allows the procedures `allowed`, and
// the Qt back end current.
class QtModule {
 public:
  QtModule(const std::function<void(db::Connection&)>& fill, std::set<std::string> allowed) {
    {
      auto w = db.openWritable();
      dt40::createSchema(*w);
      if (fill) fill(*w);
    }
    dt40::setDatabase(db.url());
    frame::setCurrentErrors(&errors);
    security.allowed = std::move(allowed);
    ui::setCurrentBackend(&backend);
  }
  ~QtModule() {
    ui::setCurrentBackend(nullptr);
    frame::setCurrentErrors(nullptr);
    dt40::setDatabase({});
  }
  QtModule(const QtModule&) = delete;
  QtModule& operator=(const QtModule&) = delete;

  ScratchDatabase db{ db::Engine::SQLite };
  RecordingErrors errors;
  FakeSecurity security;
  ui::qt::QtBackend backend{ { .resourceDir = resources::filesDirectory() } };
};

// A window procedure of the module on a thread of its own: `run` calls it, then the thread's
// tables close.
class QtProcedure : public ProcedureThread {
 public:
  explicit QtProcedure(std::function<void()> run)
      : ProcedureThread([run = std::move(run)] {
          run();
          dt40::closeThreadTables();
        }) {}
};

}  // namespace kelvo::test
