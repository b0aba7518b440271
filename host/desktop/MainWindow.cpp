/*
 * Shows the menus from which the module's windows are opened and keeps the program alive until
 * those windows have ended. A menu action leads to open(), which starts the entry on a thread of
 * WindowThreads; its finished signal comes back to refresh the count in the status bar. Closing
 * takes two steps while windows are running: closeEvent refuses, sets quitting_ and asks them to
 * close, and the last finished signal calls close() again. quitting_ is never reset, so once
 * closing has begun no new window can be opened.
 */
#include "host/desktop/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

#include "host/Entries.h"
#include "host/desktop/WindowThreads.h"

namespace kelvo::host {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Menu titles of the subsystems, in the module's own order.
QString subsystemMenu(int subsystem) {
  switch (subsystem) {
    case module::kModuleFrame:
      return QStringLiteral("&Marco");
    case module::kReferenceLists:
      return QStringLiteral("&Listas");
    case module::kPreventiveQueries:
      return QStringLiteral("&Preventivos");
    case module::kRepairs:
      return QStringLiteral("&Reparaciones");
    case module::kLaunchers:
      return QStringLiteral("&Consultas");
  }
  // A subsystem without a case still gets a menu, so its entries stay reachable.
  return QStringLiteral("&Otras");
}

QString subsystemTitle(int subsystem) {
  switch (subsystem) {
    case module::kModuleFrame:
      return QStringLiteral("Marco del módulo y servicios comunes");
    case module::kReferenceLists:
      return QStringLiteral("Listas de referencia y detalle");
    case module::kPreventiveQueries:
      return QStringLiteral("Consultas de mantenimiento preventivo");
    case module::kRepairs:
      return QStringLiteral("Seguimiento de reparaciones externas");
    case module::kLaunchers:
      return QStringLiteral("Lanzadores de consultas y filtro de clasificación");
  }
  return {};
}

}  // namespace

MainWindow::MainWindow(Options options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), threads_(new WindowThreads(this)) {
  setObjectName(QStringLiteral("kelvoMain"));
  setWindowTitle(QStringLiteral("Kelvo — Consultas de mantenimiento"));

  auto* centre = new QWidget(this);
  auto* layout = new QVBoxLayout(centre);
  auto* hello =
      new QLabel(QStringLiteral("<h2>Kelvo</h2><p>Consultas y listas de selección sobre la base de mantenimiento.</p>"
                                "<p>Abra una ventana desde los menús; cada una se abre aparte y puede tener "
                                "varias abiertas a la vez.</p>"),
                 centre);
  hello->setWordWrap(true);
  hello->setAlignment(Qt::AlignCenter);
  layout->addWidget(hello);
  setCentralWidget(centre);

  buildMenus();

  auto* user = new QLabel(QStringLiteral("Usuario: %1").arg(options_.user), this);
  user->setObjectName(QStringLiteral("statusUser"));
  auto* db = new QLabel(QStringLiteral("Base de datos: %1").arg(options_.database), this);
  db->setObjectName(QStringLiteral("statusDatabase"));
  // Left empty here and filled by updateStatus(), which must therefore run after this label is
  // made.
  windows_ = new QLabel(this);
  statusBar()->addWidget(user);
  statusBar()->addWidget(db, 1);
  statusBar()->addPermanentWidget(windows_);
  updateStatus();

  connect(threads_, &WindowThreads::finished, this, [this](const QString&, int remaining) {
    updateStatus();
    // With nothing left running, this second close() takes the accepting branch of closeEvent.
    if (quitting_ && remaining == 0) close();
  });
  connect(threads_, &WindowThreads::failed, this, [this](const QString& entry, const QString& text) {
    QMessageBox::warning(this, QStringLiteral("Kelvo"),
                         QStringLiteral("La ventana %1 terminó con un error:\n%2").arg(entry, text));
  });

  closing_ = new QTimer(this);
  // While closing, the request is repeated four times a second, so a window that did not end on
  // the first request is asked again.
  closing_->setInterval(250);
  connect(closing_, &QTimer::timeout, this, [this] {
    if (options_.closeAllWindows) options_.closeAllWindows();
  });
  resize(720, 420);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&Archivo"));
  QAction* quit = file->addAction(QStringLiteral("&Salir"));
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, &QWidget::close);

  std::map<int, QMenu*> menus;
  for (const module::Export& e : entries()) {
    // A reference into the map: a subsystem seen for the first time gives a null slot, and the
    // menu created below is stored through it.
    QMenu*& menu = menus[e.subsystem];
    if (!menu) {
      menu = new QMenu(subsystemMenu(e.subsystem), this);
      menu->setObjectName(QStringLiteral("subsystem%1").arg(e.subsystem));
      menu->setToolTipsVisible(true);
      menu->setToolTip(subsystemTitle(e.subsystem));
    }
    // Qt reads a single & in a menu text as a shortcut mark, so "A & B" is passed as "A && B" to
    // show the character itself.
    QAction* a = menu->addAction(q(e.title).replace('&', QStringLiteral("&&")));
    a->setObjectName(q(e.entry));
    a->setStatusTip(q(entryDescription(e)));
    // The action outlives this loop, so its lambda holds its own copy of the entry name.
    const std::string entry(e.entry);
    connect(a, &QAction::triggered, this, [this, entry] { open(entry); });
  }
  // The map is sorted by subsystem number, so the menus appear in that order, between Archivo and
  // Ayuda, whatever order the entries come in.
  for (auto& [subsystem, menu] : menus) menuBar()->addMenu(menu);

  QMenu* help = menuBar()->addMenu(QStringLiteral("A&yuda"));
  connect(help->addAction(QStringLiteral("&Acerca de Kelvo")), &QAction::triggered, this, [this] {
    QMessageBox::about(this, QStringLiteral("Acerca de Kelvo"),
                       QStringLiteral("Kelvo: ventanas de consulta y selección de solo lectura sobre la "
                                      "base de datos de mantenimiento industrial."));
  });
}

void MainWindow::open(const std::string& entry) {
  if (quitting_) return;
  threads_->start(entry);
  // Counts the new window at once; finished only reports windows that end.
  updateStatus();
}

void MainWindow::updateStatus() {
  const int n = threads_->running();
  // With no window running the label is blank, not "0".
  windows_->setText(n == 0 ? QString() : QStringLiteral("Ventanas abiertas: %1").arg(n));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Taken straight away when nothing is open, and again at the end of a delayed close, where the
  // timer has to be stopped. Once closed() is emitted, the desktop quits its event loop.
  if (threads_->running() == 0) {
    closing_->stop();
    event->accept();
    emit closed();
    return;
  }
  // The windows end on their own threads: ask them, and close once the last has ended.
  event->ignore();
  // Only the first attempt does this. With two windows open, it asks both to close and starts the
  // timer; pressing close again is just ignored, and the window closes when the running count goes
  // from 1 to 0.
  if (!quitting_) {
    quitting_ = true;
    menuBar()->setEnabled(false);
    statusBar()->showMessage(QStringLiteral("Cerrando las ventanas abiertas…"));
    // Asked now, because the timer's first tick comes only after its 250 ms interval.
    if (options_.closeAllWindows) options_.closeAllWindows();
    closing_->start();
  }
}

}  // namespace kelvo::host
