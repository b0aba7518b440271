// The whole desktop run as a person does it, offscreen: the login (a wrong password first),
// a window opened from the menus on its own thread, then quitting with that window open.
// desktopMain owns the application, so a driver thread acts on the GUI thread through
// queued calls.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "host/Session.h"
#include "host/desktop/Desktop.h"
#include "host/desktop/LoginDialog.h"
#include "host/desktop/MainWindow.h"
#include "host/desktop/WindowThreads.h"

namespace {

namespace fs = std::filesystem;

std::string randomText() {
  std::random_device rd;
  std::ostringstream out;
  out << std::hex << rd() << rd() << rd();
  return out.str();
}

// Runs `step` on the GUI thread again and again until it returns true; false when the
// bound (which only keeps a broken run from hanging) ran out.
bool onGuiUntil(const std::function<bool()>& step) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < limit) {
    if (QCoreApplication::instance()) {
      bool done = false;
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [&] { done = step(); }, Qt::BlockingQueuedConnection);
      if (done) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

template <class T>
T* topLevel() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
  return nullptr;
}

TEST(DesktopMain, logsInOpensAWindowOnItsThreadAndQuitsAfterClosingIt) {
  const fs::path dir = fs::temp_directory_path() / ("kelvo-desktop-main-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  const std::string password = randomText();
  ::setenv("KELVO_DEMO_PASSWORD", password.c_str(), 1);
  ASSERT_EQ(kelvo::host::ensureDemoDatabase(dir / "demo.db"), "");

  std::atomic<bool> refusedShown{ false }, loggedIn{ false }, windowOpened{ false }, quitAsked{ false };
  std::thread driver([&] {
    // A wrong password first: the dialog stays, saying why.
    onGuiUntil([&] {
      auto* d = topLevel<kelvo::host::LoginDialog>();
      if (!d) return false;
      d->findChild<QLineEdit*>("user")->setText("admin");
      d->findChild<QLineEdit*>("password")->setText("no-es-esta");
      d->findChild<QPushButton*>("accept")->click();
      return true;
    });
    // Checked on a thread of its own; once it is done, the right password.
    onGuiUntil([&] {
      auto* d = topLevel<kelvo::host::LoginDialog>();
      if (!d || d->checking()) return false;
      refusedShown = d->isVisible() && !d->findChild<QLabel*>("message")->text().isEmpty();
      d->findChild<QLineEdit*>("password")->setText(QString::fromStdString(password));
      d->findChild<QPushButton*>("accept")->click();
      return true;
    });
    // The main window: open the query frame from its menu.
    loggedIn = onGuiUntil([&] {
      auto* m = topLevel<kelvo::host::MainWindow>();
      if (!m) return false;
      m->findChild<QAction*>("MCONSULTA")->trigger();
      return true;
    });
    windowOpened = onGuiUntil([&] {
      auto* m = topLevel<kelvo::host::MainWindow>();
      return m && m->threads().running() == 1 && QApplication::topLevelWidgets().size() > 1 && [] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible() && !qobject_cast<kelvo::host::MainWindow*>(w) && w->windowTitle() == "Kelvo") return true;
        return false;
      }();
    });
    if (const QString shots = qEnvironmentVariable("KELVO_QT_SCREENSHOTS"); !shots.isEmpty()) {
      onGuiUntil([&] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible()) w->grab().save(shots + QStringLiteral("/desktop-run-%1.png").arg(++n));
        return true;
      });
    }
    // Quit with the window still open.
    quitAsked = onGuiUntil([&] {
      auto* m = topLevel<kelvo::host::MainWindow>();
      if (!m) return false;
      m->close();
      return true;
    });
  });

  static char name[] = "kelvo";
  char* argv[] = { name, nullptr };
  const int status = kelvo::host::desktopMain(1, argv, { "--db", (dir / "demo.db").string() });
  driver.join();

  EXPECT_TRUE(refusedShown);
  EXPECT_TRUE(loggedIn);
  EXPECT_TRUE(windowOpened);
  EXPECT_TRUE(quitAsked);
  EXPECT_EQ(status, 0);
  // The query frame saved its placement on closing: its thread ran to the end.
  EXPECT_TRUE(fs::exists(dir / "config" / "kelvo" / "Kelvo.INI"));
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
