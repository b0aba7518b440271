/*
 * Runs the program on top of Qt, either as the desktop or as a script with no display. The desktop
 * goes through fixed stages: read the options, check for a display, pick or make the database,
 * open the session, log in, start the module and run the main window. A stage that fails or is
 * cancelled returns an exit status before the later ones begin. Shutdown runs the other way: the
 * main window goes first, then the module, then the back end. The script path only puts an
 * offscreen application and a PDF writer around scriptMain.
 */
#include "host/desktop/Desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "host/ScriptMain.h"
#include "host/Session.h"
#include "host/desktop/DemoPasswordDialog.h"
#include "host/desktop/LoginDialog.h"
#include "host/desktop/MainWindow.h"
#include "kelvo/resources/Resources.h"
#include "platform/ui/Backend.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/ReportPainter.h"

namespace kelvo::host {

namespace {

struct DesktopOptions {
  std::string database;
  std::string settingsFile;
};

bool parse(const std::vector<std::string>& args, DesktopOptions& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Points at the field the option fills, or is null for an unknown word. With "--db a.db" the
    // value is then taken by advancing i, so the loop does not read it as an option; a repeated
    // option keeps its last value.
    std::string* into = a == "--db" ? &o.database : a == "--settings" ? &o.settingsFile : nullptr;
    if (!into) {
      error = "Argumento desconocido: " + a;
      return false;
    }
    // An empty value is refused like a missing one, because an empty database name later means
    // "use the demo database".
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      error = "Falta el valor de " + a;
      return false;
    }
    *into = args[++i];
  }
  return true;
}

bool haveDisplay() {
  // Checked before QApplication is created, since Qt aborts the process when it cannot start a
  // platform.
  if (std::getenv("QT_QPA_PLATFORM")) return true;  // offscreen, vnc...: Qt's choice
  for (const char* v : { "DISPLAY", "WAYLAND_DISPLAY" })
    if (const char* s = std::getenv(v); s && *s) return true;
  return false;
}

// The demo database of the user's data directory, made on first run. The demo users need a
// password: KELVO_DEMO_PASSWORD, or else the person gives one now.
bool prepareDemoDatabase(std::string& url) {
  const auto path = demoDatabasePath();
  url = path.string();
  std::error_code ec;
  // An existing file is accepted here without asking for a password.
  if (std::filesystem::exists(path, ec)) return true;
  const char* set = std::getenv("KELVO_DEMO_PASSWORD");
  if (!set || !*set) {
    DemoPasswordDialog dialog(QString::fromStdString(url));
    // Cancelling returns false with no message, as the person chose to stop.
    if (dialog.exec() != QDialog::Accepted) return false;
    // The generator reads it from there; this process only.
    ::setenv("KELVO_DEMO_PASSWORD", dialog.password().toUtf8().constData(), 1);
  }
  // Building the database blocks this thread, so the wait cursor is put up first and restored
  // before any message box.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string problem = ensureDemoDatabase(path);
  QGuiApplication::restoreOverrideCursor();
  if (!problem.empty()) {
    QMessageBox::critical(nullptr, QStringLiteral("Kelvo"), QString::fromStdString(problem));
    return false;
  }
  return true;
}

}  // namespace

bool installQtTranslations() {
  // The default locale must be set before load(), because QLocale() there takes it; Qt then looks
  // for the Spanish qtbase file.
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  // Owned by the application, so an application object must exist by now. The translator has to
  // live as long as it is installed.
  auto* qt = new QTranslator(QCoreApplication::instance());
  if (!qt->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qt;
    return false;
  }
  QCoreApplication::installTranslator(qt);
  return true;
}

int desktopMain(int argc, char** argv, const std::vector<std::string>& args) {
  DesktopOptions o;
  std::string error;
  if (!parse(args, o, error)) {
    std::cerr << error << "\nUso: kelvo [--db URL] [--settings ARCHIVO]\n"
              << "      kelvo script --user USUARIO [GUION]   (sin pantalla; kelvo script --help)\n";
    return 2;
  }
  if (!haveDisplay()) {
    std::cerr << "kelvo: no hay pantalla (DISPLAY o WAYLAND_DISPLAY). Para usar el módulo sin pantalla: "
                 "kelvo script --user USUARIO GUION\n";
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kelvo"));
  // Dialogs close before the main window is shown, and module windows open and close on their own;
  // only MainWindow::closed should end the event loop.
  QApplication::setQuitOnLastWindowClosed(false);
  installQtTranslations();

  if (o.database.empty() && !prepareDemoDatabase(o.database)) return 1;

  Session session(o.database, o.settingsFile);
  // Both checks run while the list is built; if both fail, only the settings problem is shown.
  for (const std::string& problem : { session.checkSettings(), session.checkDatabase() }) {
    if (problem.empty()) continue;
    QMessageBox::critical(nullptr, QStringLiteral("Kelvo"), QString::fromStdString(problem));
    return 1;
  }
  if (std::string notice = session.settingsNotice(); !notice.empty())
    QMessageBox::information(nullptr, QStringLiteral("Kelvo"), QString::fromStdString(notice));
  const QString database = QString::fromStdString(displayName(session.databaseUrl()));

  LoginDialog login(
      [&session](const std::string& user, const std::string& password) { return session.login(user, password); },
      database);
  // Cancelling the login is a normal exit with status 0, while the failed steps above return 1 or
  // 2.
  if (login.exec() != QDialog::Accepted) return 0;

  // Windows opened from now on show on the Qt back end; their threads run the models.
  ui::qt::QtBackend backend({ .resourceDir = resources::filesDirectory() });
  // Set before the module starts, so that it already has a back end for its windows.
  ui::setCurrentBackend(&backend);
  session.initModule();

  int status = 0;
  {
    // The inner block destroys the main window before killModule and before the back end it calls
    // through closeAll goes away.
    MainWindow main({ login.user(), database, [&backend] { backend.closeAll(); } });
    // The main window accepts its close only once every window thread has ended.
    QObject::connect(&main, &MainWindow::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    main.show();
    status = app.exec();
  }
  // Called here and not left to the Session destructor: backend was declared after session, so it
  // is destroyed first, and the module would otherwise end without it.
  session.killModule();
  ui::setCurrentBackend(nullptr);
  return status;
}

int scriptWithReports(int argc, char** argv, const std::vector<std::string>& args) {
  // The platform is chosen before the application exists: never a display for a script.
  char platformOption[] = "-platform";
  char offscreen[] = "offscreen";
  // For a program called "kelvo" Qt sees "kelvo -platform offscreen", three words, and the final
  // null is not counted. If argc is 0, "-platform" fills the program name's place so that the
  // option itself still comes second.
  std::vector<char*> qtArgs{ argc > 0 ? argv[0] : platformOption, platformOption, offscreen, nullptr };
  // QGuiApplication keeps a reference to this count and to the array, so both are declared before
  // app and outlive it.
  int qtArgc = 3;
  QGuiApplication app(qtArgc, qtArgs.data());
  // Installed only for the script's run, and cleared again below while the application still
  // exists.
  ui::qt::installPdfWriter();
  const int status = scriptMain(args, std::cout, std::cerr);
  ui::setPdfWriter({});
  return status;
}

}  // namespace kelvo::host
