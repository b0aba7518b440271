// The desktop offscreen: the login dialog, the menus built from the export table, windows
// started on their own threads, and quitting while windows are open.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "host/Session.h"
#include "host/desktop/LoginDialog.h"
#include "host/desktop/MainWindow.h"
#include "host/desktop/WindowThreads.h"
#include "kelvo/module/Module.h"
#include "kelvo/resources/Resources.h"
#include "platform/ui/qt/QtBackend.h"
#include "tests/support/QtSupport.h"

namespace {

namespace fs = std::filesystem;
using kelvo::host::LoginDialog;
using kelvo::host::MainWindow;

// Logging in and starting windows on a demo database takes a while on a loaded machine.
bool spinUntil(const std::function<bool()>& done) { return kelvo::test::spinUntil(done, std::chrono::seconds(60)); }

std::string randomText() {
  std::random_device rd;
  std::ostringstream out;
  out << std::hex << rd() << rd() << rd();
  return out.str();
}

// One offscreen application, one demo database, one login and one KELVO:INIT for the binary
// (the module initialises once per process).
class DesktopEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kelvo-desktop-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    password = randomText();
    ::setenv("KELVO_DEMO_PASSWORD", password.c_str(), 1);
    app = kelvo::test::makeQtApplication();
    setupError = kelvo::host::ensureDemoDatabase(dir / "demo.db");
    if (!setupError.empty()) return;
    session = std::make_unique<kelvo::host::Session>((dir / "demo.db").string(), (dir / "Kelvo.INI").string());
    auto login = session->login("admin", password);
    if (!login.ok) {
      setupError = login.message;
      return;
    }
    backend = std::make_unique<kelvo::ui::qt::QtBackend>(
        kelvo::ui::qt::QtOptions{ .resourceDir = kelvo::resources::filesDirectory() });
    kelvo::ui::setCurrentBackend(backend.get());
    session->initModule();
  }
  void TearDown() override {
    if (session) session->killModule();
    kelvo::ui::setCurrentBackend(nullptr);
    backend.reset();
    session.reset();
    app.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  fs::path dir;
  std::string password;
  std::string setupError;
  std::unique_ptr<QApplication> app;
  std::unique_ptr<kelvo::host::Session> session;
  std::unique_ptr<kelvo::ui::qt::QtBackend> backend;
};

DesktopEnvironment* env = static_cast<DesktopEnvironment*>(::testing::AddGlobalTestEnvironment(new DesktopEnvironment));

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(env->setupError, ""); }
  MainWindow::Options options() {
    return { QStringLiteral("admin"), QStringLiteral("demo.db"), [] { env->backend->closeAll(); } };
  }
};

TEST_F(Desktop, aRefusedLoginSaysSoAndLetsThePersonTryAgain) {
  int checks = 0;
  LoginDialog dialog(
      [&](const std::string& user, const std::string& password) {
        ++checks;
        kelvo::grd55::LoginResult r;
        r.ok = user == "admin" && password == "bien";
        if (!r.ok) r.message = std::string(kelvo::grd55::kLoginRefused);
        return r;
      },
      QStringLiteral("demo.db"));
  dialog.show();
  auto* user = dialog.findChild<QLineEdit*>("user");
  auto* password = dialog.findChild<QLineEdit*>("password");
  auto* ok = dialog.findChild<QPushButton*>("accept");
  auto* message = dialog.findChild<QLabel*>("message");
  ASSERT_TRUE(user && password && ok && message);

  user->setText("admin");
  password->setText("mal");
  ok->click();
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(message->text().toStdString(), std::string(kelvo::grd55::kLoginRefused));
  EXPECT_TRUE(password->text().isEmpty()) << "a refused password is not kept";

  password->setText("bien");
  ok->click();
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.user(), "admin");
}

TEST_F(Desktop, offersEveryExportedWindowByTitleInTheMenuOfItsSubsystem) {
  MainWindow main(options());
  std::set<int> subsystems;
  for (const kelvo::module::Export& e : kelvo::module::exports()) {
    const QString entry = QString::fromUtf8(e.entry.data(), static_cast<qsizetype>(e.entry.size()));
    auto* action = main.findChild<QAction*>(entry);
    ASSERT_NE(action, nullptr) << e.entry;
    EXPECT_EQ(action->text().replace("&&", "&").toStdString(), std::string(e.title)) << e.entry;
    auto* menu = main.findChild<QMenu*>(QStringLiteral("subsystem%1").arg(e.subsystem));
    ASSERT_NE(menu, nullptr) << e.entry;
    EXPECT_TRUE(menu->actions().contains(action)) << e.entry << " is not in the menu of its subsystem";
    subsystems.insert(e.subsystem);
  }
  EXPECT_EQ(kelvo::module::exports().size(), 32u);
  // Every subsystem menu is on the menu bar.
  for (int s : subsystems) {
    auto* menu = main.findChild<QMenu*>(QStringLiteral("subsystem%1").arg(s));
    EXPECT_TRUE(main.menuBar()->actions().contains(menu->menuAction())) << s;
  }
  EXPECT_EQ(main.findChild<QLabel*>("statusUser")->text(), "Usuario: admin");
  EXPECT_EQ(main.findChild<QLabel*>("statusDatabase")->text(), "Base de datos: demo.db");
}

TEST_F(Desktop, windowsRunOnThreadsOfTheirOwnAndQuittingClosesThemFirst) {
  MainWindow main(options());
  bool closed = false;
  QObject::connect(&main, &MainWindow::closed, [&] { closed = true; });
  main.show();
  auto* open = main.findChild<QAction*>("MCONSULTA");
  ASSERT_NE(open, nullptr);

  // Two at once: the first one's modal loop does not hold the second back.
  open->trigger();
  open->trigger();
  ASSERT_TRUE(spinUntil([] { return env->backend->openWindows() == 2; }));
  EXPECT_EQ(main.threads().running(), 2);
  if (const QString shots = qEnvironmentVariable("KELVO_QT_SCREENSHOTS"); !shots.isEmpty())
    main.grab().save(shots + "/desktop-main.png");

  // Closing the main window asks the windows to close, and closes once their threads ended.
  main.close();
  ASSERT_TRUE(spinUntil([&] { return closed; }));
  EXPECT_EQ(env->backend->openWindows(), 0u);
  EXPECT_EQ(main.threads().running(), 0);
  EXPECT_FALSE(main.isVisible());
}

}  // namespace
