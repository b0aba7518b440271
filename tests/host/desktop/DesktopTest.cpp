// The desktop offscreen: the login dialog, the menus built from the export table, windows
// started on their own threads, and quitting while windows are open.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "host/Entries.h"
#include "host/Session.h"
#include "host/desktop/DemoPasswordDialog.h"
#include "host/desktop/Desktop.h"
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

// Three random numbers in hexadecimal, without padding, so the length varies and each run gets a
// password of its own.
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
  // Stops at the first step that fails and keeps the reason in setupError, which the Desktop
  // fixture checks before each test. After an early return the backend, and perhaps the session,
  // are still null.
  void SetUp() override {
    // The process id keeps two runs of this binary at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("kelvo-desktop-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    // The same text goes into the environment for the demo database and into the logins below, so
    // it must be set before the database is made.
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
    // Made after the QApplication and released before it, as Qt's GUI classes need a living
    // application.
    backend = std::make_unique<kelvo::ui::qt::QtBackend>(
        kelvo::ui::qt::QtOptions{ .resourceDir = kelvo::resources::filesDirectory() });
    kelvo::ui::setCurrentBackend(backend.get());
    session->initModule();
  }
  // Takes things down in the reverse order of SetUp: the module ends while its session and backend
  // still exist, the current backend is cleared before the object behind it is destroyed, and the
  // application goes last.
  void TearDown() override {
    if (session) session->killModule();
    kelvo::ui::setCurrentBackend(nullptr);
    backend.reset();
    session.reset();
    app.reset();
    // With an error code, remove_all reports a failure here instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  fs::path dir;
  std::string password;
  // Empty when every step of SetUp succeeded.
  std::string setupError;
  std::unique_ptr<QApplication> app;
  std::unique_ptr<kelvo::host::Session> session;
  // Owned here; ui::setCurrentBackend() is given only the raw pointer.
  std::unique_ptr<kelvo::ui::qt::QtBackend> backend;
};

// Registered while statics are initialised, before the tests run. GoogleTest takes ownership and
// deletes the object, so this pointer must not be deleted.
DesktopEnvironment* env = static_cast<DesktopEnvironment*>(::testing::AddGlobalTestEnvironment(new DesktopEnvironment));

class Desktop : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the bodies can use env's session
  // and backend without null checks.
  void SetUp() override { ASSERT_EQ(env->setupError, ""); }
  // The callback closes every window of the shared backend; the quitting test depends on it to end
  // the windows still open.
  MainWindow::Options options() {
    return { QStringLiteral("admin"), QStringLiteral("demo.db"), [] { env->backend->closeAll(); } };
  }
};

TEST_F(Desktop, aRefusedLoginSaysSoAndLetsThePersonTryAgain) {
  // Atomic because the checker below writes them from another thread while the test reads them
  // here.
  std::atomic<int> checks = 0;
  std::atomic<bool> onGuiThread = false;
  const auto gui = std::this_thread::get_id();
  LoginDialog dialog(
      [&](const std::string& user, const std::string& password) {
        ++checks;
        if (std::this_thread::get_id() == gui) onGuiThread = true;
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
  // click() only starts the check and returns, so the dialog can be seen disabled before the
  // answer arrives.
  EXPECT_FALSE(dialog.isEnabled()) << "no second press while the password is checked";
  ASSERT_TRUE(spinUntil([&] { return !dialog.checking(); }));
  EXPECT_EQ(checks, 1);
  EXPECT_FALSE(onGuiThread) << "the slow hash is checked off the GUI thread";
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(message->text().toStdString(), std::string(kelvo::grd55::kLoginRefused));
  EXPECT_TRUE(password->text().isEmpty()) << "a refused password is not kept";

  // Only the password is typed again. The checker accepts no user but "admin", so success also
  // shows that the dialog kept the user name after the refusal.
  password->setText("bien");
  ok->click();
  ASSERT_TRUE(spinUntil([&] { return !dialog.checking(); }));
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.user(), "admin");
}

TEST_F(Desktop, offersEveryExportedWindowByTitleInTheMenuOfItsSubsystem) {
  MainWindow main(options());
  std::set<int> subsystems;
  for (const kelvo::module::Export& e : kelvo::host::entries()) {
    // The size is passed explicitly, so the conversion does not depend on a terminating null.
    const QString entry = QString::fromUtf8(e.entry.data(), static_cast<qsizetype>(e.entry.size()));
    // Each action carries its entry name as object name, and each menu "subsystem" plus its
    // number; these tests find them that way.
    auto* action = main.findChild<QAction*>(entry);
    ASSERT_NE(action, nullptr) << e.entry;
    // Qt reads a single & in an action's text as the shortcut mark, so a literal one is stored
    // doubled: "A & B" is held as "A && B". Undoing that gives back the exported title.
    EXPECT_EQ(action->text().replace("&&", "&").toStdString(), std::string(e.title)) << e.entry;
    auto* menu = main.findChild<QMenu*>(QStringLiteral("subsystem%1").arg(e.subsystem));
    ASSERT_NE(menu, nullptr) << e.entry;
    EXPECT_TRUE(menu->actions().contains(action)) << e.entry << " is not in the menu of its subsystem";
    // The status tip says what the window is, not how it is exported.
    EXPECT_TRUE(action->statusTip().startsWith(action->text().replace("&&", "&"))) << e.entry;
    EXPECT_FALSE(action->statusTip().contains(entry)) << e.entry;
    subsystems.insert(e.subsystem);
  }
  // A fixed count, so adding or removing an export means changing this number too.
  EXPECT_EQ(kelvo::module::exports().size(), 32u);
  auto* selector = main.findChild<QAction*>("TEBO9:SLCMAQ");
  ASSERT_NE(selector, nullptr) << "the equipment selector";
  EXPECT_EQ(selector->text(), QString::fromUtf8("Selección de Equipos"));
  EXPECT_TRUE(main.findChild<QMenu*>(QStringLiteral("subsystem%1").arg(kelvo::module::kReferenceLists))
                  ->actions()
                  .contains(selector));
  // Every subsystem menu is on the menu bar.
  for (int s : subsystems) {
    // A menu appears on the bar as its menuAction(), so that action is what the bar has to
    // contain.
    auto* menu = main.findChild<QMenu*>(QStringLiteral("subsystem%1").arg(s));
    EXPECT_TRUE(main.menuBar()->actions().contains(menu->menuAction())) << s;
  }
  EXPECT_EQ(main.findChild<QLabel*>("statusUser")->text(), "Usuario: admin");
  EXPECT_EQ(main.findChild<QLabel*>("statusDatabase")->text(), "Base de datos: demo.db");
}

// A window the signed-in user may not open shows nothing of its own, and the security
// service says which window was refused.
TEST_F(Desktop, aRefusedWindowSaysWhichWindowTheUserMayNotOpen) {
  // The session is shared by the whole binary, so this login changes the user for all tests. The
  // last line signs admin in again for those that follow.
  ASSERT_TRUE(env->session->login("restringido", env->password).ok);
  MainWindow main(options());
  main.show();
  auto* open = main.findChild<QAction*>("KEVLO:SLCDPT");
  ASSERT_NE(open, nullptr);
  open->trigger();
  QMessageBox* box = nullptr;
  // The box is put up by other code, at a moment the test does not control, so it is looked for
  // among the visible top-level widgets until it appears.
  ASSERT_TRUE(spinUntil([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
    return box != nullptr;
  }));
  EXPECT_EQ(box->text(), QStringLiteral("No tiene autorización para abrir «Departamentos»."));
  if (const QString shots = qEnvironmentVariable("KELVO_QT_SCREENSHOTS"); !shots.isEmpty())
    box->grab().save(shots + "/refusal.png");
  EXPECT_EQ(env->backend->openWindows(), 0u) << "the refused window shows nothing";
  ASSERT_FALSE(box->buttons().isEmpty());
  // The refused window's thread ends only after the box has been answered, so the click has to
  // come before the wait for running() to reach 0.
  box->buttons().front()->click();
  ASSERT_TRUE(spinUntil([&] { return main.threads().running() == 0; }));
  EXPECT_EQ(env->backend->openWindows(), 0u);
  ASSERT_TRUE(env->session->login("admin", env->password).ok);
}

TEST_F(Desktop, windowsRunOnThreadsOfTheirOwnAndQuittingClosesThemFirst) {
  MainWindow main(options());
  bool closed = false;
  // close() may return while window threads are still ending, so the test waits for this signal
  // before it looks at the final state.
  QObject::connect(&main, &MainWindow::closed, [&] { closed = true; });
  main.show();
  auto* open = main.findChild<QAction*>("MCONSULTA");
  ASSERT_NE(open, nullptr);

  // Two at once: the first one's modal loop does not hold the second back.
  open->trigger();
  // The same action twice gives two separate windows, not one brought to the front: both counts
  // below must reach 2.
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

namespace {

TEST_F(Desktop, qtsOwnTextsAreInSpanish) {
  ASSERT_TRUE(kelvo::host::installQtTranslations()) << "qt6-translations-l10n";
  // Created after the translations are installed, so its standard buttons pick up the Spanish
  // texts.
  QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
  // The shortcut mark is removed because only the word matters: "&Cancelar" and "Cancelar" both
  // pass.
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), "Cancelar");
  EXPECT_EQ(box.button(QDialogButtonBox::Open)->text().remove('&'), "Abrir");
}

}  // namespace

namespace {

// First run: an empty password, or two that differ, are said so and typed again.
TEST_F(Desktop, theDemoPasswordIsAskedAgainUntilItIsGivenTwiceAlike) {
  kelvo::host::DemoPasswordDialog dialog(QStringLiteral("/tmp/demo.db"));
  dialog.show();
  auto* password = dialog.findChild<QLineEdit*>("password");
  auto* again = dialog.findChild<QLineEdit*>("confirmation");
  auto* ok = dialog.findChild<QPushButton*>("accept");
  auto* message = dialog.findChild<QLabel*>("message");
  ASSERT_TRUE(password && again && ok && message);
  // One refused attempt: the two texts typed and a part of the message expected for it.
  struct Try {
    const char *password, *again, *says;
  };
  // Both attempts use the same dialog, so each refusal must leave it open and usable for the next.
  // The second also proves that the message changes from the first reason to the new one.
  for (const Try& t : { Try{ "", "", "necesitan una contraseña" }, Try{ "uno", "otro", "no coinciden" } }) {
    password->setText(t.password);
    again->setText(t.again);
    ok->click();
    EXPECT_TRUE(dialog.isVisible()) << t.says;
    EXPECT_TRUE(message->text().contains(QString::fromUtf8(t.says))) << message->text().toStdString();
  }
  if (const QString dir = qEnvironmentVariable("KELVO_QT_SCREENSHOTS"); !dir.isEmpty())
    EXPECT_TRUE(dialog.grab().save(dir + "/demo-password.png", "PNG"));
  password->setText("clave");
  again->setText("clave");
  ok->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.password(), "clave");
}

}  // namespace
