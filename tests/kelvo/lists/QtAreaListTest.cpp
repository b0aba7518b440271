// The area list on the Qt back end, offscreen: what a person sees of it (columns, the
// heading group, the select button, the tab) and choosing an area with the mouse.
// KELVO_QT_SCREENSHOTS=DIR saves a picture of it there.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kelvo/frame/Codes.h"
#include "kelvo/frame/Current.h"
#include "kelvo/module/Module.h"
#include "kelvo/resources/Resources.h"
#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/INIClass.h"
#include "platform/classlib/Level.h"
#include "platform/classlib/ViewManager.h"
#include "platform/classlib/WindowManager.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Schema.h"
#include "platform/ui/Window.h"
#include "platform/ui/qt/Dialogs.h"
#include "platform/ui/qt/HelpViewer.h"
#include "platform/ui/qt/ListView.h"
#include "platform/ui/qt/QtBackend.h"
#include "tests/kelvo/frame/FrameSupport.h"
#include "tests/kelvo/frame/QtFrameSupport.h"
#include "tests/support/QtSupport.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::QtEnvironment);
using test::spinUntil;
using test::topLevel;

// The area list over `rows` (SQL), called to select on a thread of its own, and what it
// answered.
struct AreaSelection {
  explicit AreaSelection(const std::string& rows)
      : qt([&](db::Connection& w) { w.execute(rows); }, { "Kevlo:SlcARE" }), procedure([this] {
          dt40::GlobalRequest() = kRequestSelect;
          module::call("KEVLO:SLCARE");
          response = dt40::GlobalResponse();
          chosen = std::string(rt::clip(dt40::ARE().AREA.view()));
        }) {}

  test::QtModule qt;
  int response = 0;
  std::string chosen;
  test::QtProcedure procedure;  // last: it writes the answers above
};

TEST(QtAreaList, showsItsColumnsGroupSelectButtonAndTabAndSelectsWithTheMouse) {
  AreaSelection area(
      "INSERT INTO ARE (AREA, DESCRIPCION) VALUES ('ADMIN', 'Administración'), ('ENE', 'Energía y agua'), "
      "('MIN', 'Mina'), ('PLA', 'Planta de procesos'), ('SER', 'Servicios generales'), "
      "('TAL', 'Talleres'), ('TRA', 'Transporte')");

  QWidget* top = nullptr;
  ui::qt::ListView* list = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    top = topLevel(QString::fromUtf8("Areas ó Secciones"));
    list = top ? top->findChild<ui::qt::ListView*>("?BROWSE:1") : nullptr;
    return list && list->model()->rowCount() == 7;
  })) << "the window did not show its areas";

  QHeaderView* header = list->table()->horizontalHeader();
  EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Area");
  EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("Descripción"));
  EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_EQ(list->header()->groupHeading(0), "") << "the code's group has no heading of its own";
  EXPECT_FALSE(list->header()->twoRows());
  EXPECT_LT(header->sectionSize(0), header->sectionSize(1)) << "25 against 60 dialog units";
  EXPECT_EQ(list->model()->index(0, 0).data().toString(), "ADM") << "@s3 cuts the code";
  EXPECT_EQ(list->model()->index(0, 1).data().toString(), QString::fromUtf8("Administración"));

  auto* select = top->findChild<QPushButton*>("?SELECT:2");
  ASSERT_NE(select, nullptr);
  EXPECT_TRUE(select->isVisible());
  EXPECT_TRUE(select->isEnabled());
  EXPECT_EQ(select->text(), "&Seleccionar");
  EXPECT_FALSE(select->icon().isNull()) << "select.ico";
  auto* sheet = top->findChild<QTabWidget*>("?CURRENTTAB");
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->count(), 1);
  EXPECT_EQ(sheet->tabText(0), "Area");
  // The list and its select button stand inside the sheet's page, below its tab.
  const QRect page = QRect(sheet->mapTo(top, QPoint(0, 0)), sheet->size());
  EXPECT_TRUE(page.contains(QRect(list->mapTo(top, QPoint(0, 0)), list->size())));
  EXPECT_TRUE(page.contains(QRect(select->mapTo(top, QPoint(0, 0)), select->size())));
  for (const char* name : { "?CLOSE", "?HELP" }) {
    auto* b = top->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(b->isVisible()) << name;
    EXPECT_GE(b->mapTo(top, QPoint(0, 0)).y(), page.bottom()) << name << " stands below the sheet";
  }

  test::screenshot(top, "area-list.png");

  list->table()->selectRow(5);  // "TAL"
  ASSERT_TRUE(spinUntil([&] { return list->page().selected == 6; }));
  select->click();
  ASSERT_TRUE(area.procedure.join());
  EXPECT_EQ(area.response, kResponseCompleted);
  EXPECT_EQ(area.chosen, "TAL");
  EXPECT_TRUE(area.qt.errors.messages.empty());
}

QMenu* openMenu() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) return m;
  return nullptr;
}

TEST(QtAreaList, aRightClickOpensTheListsPopupWhoseSelectItemChoosesTheRowClicked) {
  AreaSelection area(
      "INSERT INTO ARE (AREA, DESCRIPCION) VALUES ('ENE', 'Energía y agua'), ('MIN', 'Mina'), "
      "('PLA', 'Planta de procesos'), ('TAL', 'Talleres')");
  ui::qt::ListView* list = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    QWidget* top = topLevel(QString::fromUtf8("Areas ó Secciones"));
    list = top ? top->findChild<ui::qt::ListView*>("?BROWSE:1") : nullptr;
    return list && list->model()->rowCount() == 4;
  }));

  // A right-click: the press, then the context-menu event the platform sends with it.
  QWidget* viewport = list->table()->viewport();
  const QPoint at = list->table()->visualRect(list->model()->index(2, 1)).center();  // "PLA"
  QTest::mouseClick(viewport, Qt::RightButton, {}, at);
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &click);
  QMenu* menu = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (menu = openMenu()) != nullptr; }));
  QStringList items;
  for (QAction* a : menu->actions()) items << a->text();
  EXPECT_EQ(items, QStringList({ "&Primero", QString::fromUtf8("Página a&nterior"), "&Anterior", "&Siguiente",
                                 QString::fromUtf8("Página si&guiente"), QString::fromUtf8("Ú&ltimo"), "S&eleccionar",
                                 "&Copiar", "E&xportar...", "&Imprimir...", "Exportar P&DF..." }));
  // Each item shows the key that does the same on the list.
  QStringList keys;
  for (QAction* a : menu->actions()) keys << a->shortcut().toString(QKeySequence::PortableText);
  EXPECT_EQ(keys, QStringList({ "Home", "PgUp", "Up", "Down", "PgDown", "End", "Return", "", "", "", "" }));
  EXPECT_TRUE(menu->actions().at(0)->isShortcutVisibleInContextMenu());
  test::screenshot(menu, "area-list-popup.png");
  QAction* select = menu->actions().at(6);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(select).center());
  ASSERT_TRUE(area.procedure.join());
  EXPECT_EQ(area.response, kResponseCompleted);
  EXPECT_EQ(area.chosen, "PLA");
  EXPECT_TRUE(area.qt.errors.messages.empty());
}

// An area list whose check is its own code and holds each row `hold` milliseconds, or every
// row until the read is cancelled (at most 30 s in all, so that a broken run ends): a check
// the database cannot apply, over a long range. `checked` counts the rows it was asked about.
struct SlowAreas : classlib::Browse<SlowAreas> {
  using Clock = std::chrono::steady_clock;
  int ValidateRecord() override {
    ++checked;
    const auto limit = std::max(until.load(), Clock::now() + std::chrono::milliseconds(hold.load()));
    while (!View().Interrupted() && Clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return BrowseClass::ValidateRecord();
  }
  void holdUntilCancelled() { until = Clock::now() + std::chrono::seconds(30); }
  void release() {
    hold = 0;
    until = Clock::time_point{};
  }
  std::atomic<int> hold{ 0 };
  std::atomic<Clock::time_point> until{};
  std::atomic<int> checked{ 0 };
};

// The slow area list over 40 areas in a window of its own, on its own thread: shown on its
// first page, then `act` runs on it (step 1 while it runs, 2 once it returned); the codes the
// list showed before and after.
class QtSlowRead : public ::testing::Test {
 protected:
  void SetUp() override {
    auto w = db.openWritable();
    dt40::createSchema(*w);
    for (int i = 1; i <= 40; ++i)
      w->execute("INSERT INTO ARE (AREA, DESCRIPCION) VALUES ('A" + std::to_string(100 + i) + "', 'Área')");
    dt40::setDatabase(db.url());
  }
  void TearDown() override {
    if (procedure.joinable()) {
      // A test that stopped early leaves no read, preview or thread behind.
      if (SlowAreas* l = running.load()) l->release();
      if (ui::Window* w = window.load()) w->cancelReads();
      spinUntil([&] {
        if (QPrintPreviewDialog* p = preview()) p->reject();
        return step.load() >= 2;
      });
      closing = true;
      spinUntil([&] { return step.load() == 3; });
      procedure.join();
    }
    dt40::setDatabase({});
  }
  void start(std::function<void(SlowAreas&)> act) {
    procedure = std::thread([this, act = std::move(act)] {
      const ui::WindowResource r{
        .name = "Kelvo$Lenta",
        .title = "Áreas con comprobación lenta",
        .at = { 0, 0, 160, 100 },
        .controls = { { .use = "?BROWSE:1",
                        .kind = ui::Kind::List,
                        .at = { 4, 4, 150, 90 },
                        .list = { .columns = { { .heading = "Área", .width = 40 } }, .queueFields = 1 } } }
      };
      ui::Window w(r, "Kelvo:Lenta");
      w.setBackend(backend);
      classlib::WindowManager manager;
      manager.SetWindow(w);
      classlib::ViewManager view(classlib::ViewDecl{ .primary = "ARE" }, dt40::Access);
      SlowAreas list;
      list.Init(1, view, list.Queue(), *dt40::Relate("ARE"), manager);
      list.AddSortOrder(nullptr, "ARE:ARELLAVE");
      list.AddField("ARE:AREA");
      w.open();
      list.Reset(true);
      w.display(1);
      for (const auto& row : list.page().rows) before.push_back(row.at(0));
      running = &list;
      window = &w;
      step = 1;
      act(list);
      for (const auto& row : list.page().rows) after.push_back(row.at(0));
      step = 2;
      while (!closing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      running = nullptr;
      window = nullptr;
      list.Kill();
      w.close();
      dt40::closeThreadTables();
      step = 3;
    });
    ASSERT_TRUE(spinUntil([&] {
      top = topLevel(QString::fromUtf8("Áreas con comprobación lenta"));
      shown = top ? top->findChild<ui::qt::ListView*>("?BROWSE:1") : nullptr;
      return step.load() >= 1 && shown && shown->model()->rowCount() > 0;
    }));
    firstShown = shown->model()->index(0, 0).data().toString();
  }
  QProgressDialog* progress() const {
    auto* p = top ? top->findChild<QProgressDialog*>("progress") : nullptr;
    return p && p->isVisible() ? p : nullptr;
  }
  static QPrintPreviewDialog* preview() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
  }
  // Saves what the screen shows where `w` stands (dialogs over it too), with KELVO_QT_SCREENSHOTS.
  static void saveScreen(const QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("KELVO_QT_SCREENSHOTS");
    if (dir.isEmpty()) return;
    const QRect at = w->frameGeometry();
    QApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), at.width(), at.height())
        .save(dir + '/' + QString::fromLatin1(name) + ".png", "PNG");
  }
  // Presses the progress dialog's Cancelar, as a person does.
  void cancel() {
    QProgressDialog* p = progress();
    ASSERT_NE(p, nullptr);
    auto* button = p->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "&Cancelar");
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Once the work is done: the progress dialog gone and the list showing what it showed.
  void expectListAsBefore() {
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after, before) << "the list stays where it was";
    EXPECT_TRUE(spinUntil([&] { return progress() == nullptr; }));
    EXPECT_EQ(shown->model()->index(0, 0).data().toString(), firstShown);
  }

  test::ScratchDatabase db{ db::Engine::SQLite };
  ui::qt::QtBackend backend{ { .resourceDir = resources::filesDirectory() } };
  std::thread procedure;
  std::atomic<int> step{ 0 };
  std::atomic<bool> closing{ false };
  std::atomic<SlowAreas*> running{ nullptr };
  std::atomic<ui::Window*> window{ nullptr };
  std::vector<std::string> before, after;
  QWidget* top = nullptr;
  ui::qt::ListView* shown = nullptr;
  QString firstShown;
};

// A page read that runs long shows the progress dialog over the window; its Cancelar stops the
// read, and the list shows the rows it showed before.
TEST_F(QtSlowRead, aLongPageReadShowsTheProgressDialogAndCancellingLeavesTheRowsShown) {
  start([](SlowAreas& list) {
    list.holdUntilCancelled();
    list.TakePopup("pagedown");  // what the pop-up's page down does
    list.release();
  });
  ASSERT_TRUE(spinUntil([&] { return progress() != nullptr; })) << "no progress dialog";
  EXPECT_EQ(step.load(), 1) << "still reading";
  if (const QString dir = qEnvironmentVariable("KELVO_QT_SCREENSHOTS"); !dir.isEmpty())
    progress()->grab().save(dir + "/progress-page-read.png", "PNG");
  cancel();
  ASSERT_TRUE(spinUntil([&] { return step.load() == 2; }));
  expectListAsBefore();
}

// Printing reads the list's rows before the preview opens, as every read: past half a second
// the progress dialog shows, and its Cancelar stops the read. Then no preview opens, nothing
// is printed, nothing is left in the temporary folder, and the list is as it was.
TEST_F(QtSlowRead, aLongPrintReadShowsTheProgressDialogWhoseCancelarOpensNoPreviewAndLeavesNoFile) {
  test::TemporaryFolder temporary;
  std::atomic<int> printed{ -1 };
  start([&](SlowAreas& list) {
    list.holdUntilCancelled();
    printed = list.TakePopup("print");
    list.release();
  });
  ASSERT_TRUE(spinUntil([&] { return progress() != nullptr; })) << "no progress dialog";
  EXPECT_EQ(preview(), nullptr) << "the rows are read before the preview opens";
  EXPECT_EQ(step.load(), 1) << "still reading";
  saveScreen(top, "progress-print-read");
  cancel();
  ASSERT_TRUE(spinUntil([&] { return step.load() == 2; }));
  EXPECT_EQ(printed.load(), classlib::Level::Benign) << "nothing printed";
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_EQ(qobject_cast<QPrintPreviewDialog*>(w), nullptr) << "a preview was made";
  EXPECT_TRUE(temporary.files().isEmpty()) << temporary.files().join(' ').toStdString();
  expectListAsBefore();
}

// A print whose read runs past half a second shows the progress dialog, then, once read, the
// preview alone. The preview paints what was read: repainting it (another orientation) and
// printing from it read no row of the list again.
TEST_F(QtSlowRead, aSlowPrintReadShowsTheProgressThenThePreviewWhichRepaintsAndPrintsWithoutReadingAgain) {
  test::TemporaryFolder temporary;
  std::atomic<int> printed{ -1 };
  start([&](SlowAreas& list) {
    list.checked = 0;
    list.hold = 25;  // 40 rows: a second
    printed = list.TakePopup("print");
    list.release();
  });
  ASSERT_TRUE(spinUntil([&] { return progress() != nullptr; })) << "no progress dialog";
  EXPECT_EQ(preview(), nullptr) << "the rows are read before the preview opens";
  QPrintPreviewDialog* open = nullptr;
  QPrintPreviewWidget* pages = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    open = preview();
    pages = open ? open->findChild<QPrintPreviewWidget*>() : nullptr;
    return pages && pages->pageCount() >= 1;
  })) << "no preview";
  EXPECT_TRUE(spinUntil([&] { return progress() == nullptr; })) << "the progress dialog went with the read";
  EXPECT_EQ(pages->pageCount(), 1) << "40 areas fit a page";
  const int read = running.load()->checked;
  EXPECT_GE(read, 40) << "every row was read";
  open->resize(760, 560);
  pages->fitInView();
  spinUntil([] { return true; });
  saveScreen(open, "print-preview-slow-list");

  pages->setLandscapeOrientation();
  pages->updatePreview();
  EXPECT_EQ(pages->orientation(), QPageLayout::Landscape);
  EXPECT_EQ(pages->pageCount(), 1);
  {
    QTemporaryDir where;  // in the temporary folder watched: gone before it is looked at
    const QString pdf = where.filePath(QStringLiteral("areas.pdf"));
    open->printer()->setOutputFileName(pdf);  // a PDF printer
    pages->print();
    open->printer()->setOutputFileName({});
    QFile printedFile(pdf);
    ASSERT_TRUE(printedFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printedFile.readAll().startsWith("%PDF"));
  }
  EXPECT_EQ(running.load()->checked, read) << "repainting and printing read no row again";

  open->reject();
  ASSERT_TRUE(spinUntil([&] { return step.load() == 2; }));
  EXPECT_EQ(printed.load(), classlib::Level::Benign) << "the preview was closed without printing";
  EXPECT_TRUE(spinUntil([&] { return temporary.files().isEmpty(); })) << temporary.files().join(' ').toStdString();
  expectListAsBefore();
}

// A reference list on the Qt back end with its database, for the help, print and export
// tests: the window open on its own thread, found by its title.
class QtOutput : public ::testing::Test {
 protected:
  void TearDown() override {
    if (procedure) {
      if (top) top->close();
      procedure.reset();
    }
    if (QWidget* help = qt.backend.helpViewer()) help->close();
  }
  void open(const char* entry, const char* title) {
    procedure.emplace([entry] { module::call(entry); });
    ASSERT_TRUE(spinUntil([&] {
      top = topLevel(QString::fromUtf8(title));
      view = top ? top->findChild<ui::qt::ListView*>("?BROWSE:1") : nullptr;
      return view && view->model()->rowCount() > 0;
    }));
  }
  // Right-clicks the list and chooses the pop-up item with this text.
  void choose(const QString& item) {
    QWidget* viewport = view->table()->viewport();
    const QPoint at = view->table()->visualRect(view->model()->index(0, 0)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &click);
    QMenu* menu = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (menu = openMenu()) != nullptr; }));
    for (QAction* a : menu->actions())
      if (a->text() == item) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return;
      }
    FAIL() << "no item " << item.toStdString();
  }
  static void save(QWidget* w, const char* name) { test::screenshot(w, QString::fromLatin1(name) + ".png"); }

  test::QtModule qt{ [](db::Connection& w) {
                      w.execute(
                          "INSERT INTO ARE (AREA, DESCRIPCION) VALUES ('ADMIN', 'Administración'), ('MIN', 'Mina'), "
                          "('TAL', 'Talleres')");
                      w.execute(
                          "INSERT INTO DPT (DPTO, DESCRIPCION) VALUES ('01', 'Operaciones Mina'), ('02', 'Planta'), "
                          "('03', 'Mantenimiento'), ('04', 'Logística y Transporte')");
                    },
                     { "Kevlo:SlcARE", "Kevlo:SlcDPT" } };
  std::optional<test::QtProcedure> procedure;
  QWidget* top = nullptr;
  ui::qt::ListView* view = nullptr;
};

TEST_F(QtOutput, theHelpButtonOpensTheViewerOnTheAreaListsPageWithItsContentsSearchAndHistory) {
  open("KEVLO:SLCARE", "Areas ó Secciones");
  auto* help = top->findChild<QPushButton*>("?HELP");
  ASSERT_NE(help, nullptr);
  QTest::mouseClick(help, Qt::LeftButton);
  ui::qt::HelpViewer* viewer = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    viewer = qobject_cast<ui::qt::HelpViewer*>(qt.backend.helpViewer());
    return viewer && viewer->isVisible();
  }));
  EXPECT_EQ(viewer->browser()->documentTitle(), QString::fromUtf8("Áreas o secciones"));
  EXPECT_TRUE(viewer->browser()->toPlainText().contains(QString::fromUtf8("Descripción")));
  EXPECT_GT(viewer->contents()->count(), 15) << "every page is in the contents";
  save(viewer, "help-area-list");

  // Searching finds pages whatever the accents; a page opened from it can be gone back from.
  viewer->searchField()->setText(QStringLiteral("reparacion"));
  const auto found = viewer->results()->findItems(QStringLiteral("Reparaciones externas"), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  EXPECT_TRUE(viewer->results()->findItems(QStringLiteral("Departamentos"), Qt::MatchExactly).isEmpty());
  QTest::mouseClick(viewer->results()->viewport(), Qt::LeftButton, {},
                    viewer->results()->visualItemRect(found.front()).center());
  EXPECT_EQ(viewer->browser()->documentTitle(), QStringLiteral("Reparaciones externas"));
  ASSERT_TRUE(viewer->backButton()->isEnabled());
  viewer->backButton()->click();
  EXPECT_EQ(viewer->browser()->documentTitle(), QString::fromUtf8("Áreas o secciones"));
  EXPECT_TRUE(viewer->forwardButton()->isEnabled());
}

TEST_F(QtOutput, printingTheDepartmentListShowsAPreviewPaintedFromItsRows) {
  open("KEVLO:SLCDPT", "Departamentos");
  choose(QStringLiteral("&Imprimir..."));
  QPrintPreviewDialog* preview = nullptr;
  QPrintPreviewWidget* pages = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) preview = d;
    pages = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
    return pages && pages->pageCount() >= 1;
  })) << "no preview";
  EXPECT_EQ(preview->windowTitle(), QStringLiteral("Vista previa: Departamentos"));
  EXPECT_EQ(pages->pageCount(), 1) << "four departments fit a page";
  preview->resize(900, 700);
  pages->fitToWidth();
  spinUntil([] { return true; });
  save(preview, "print-preview-departments");
  preview->reject();
  // The window takes input again once the preview closed.
  ASSERT_TRUE(spinUntil([&] { return openMenu() == nullptr && !preview->isVisible(); }));
}

// Printing to a file from the printer dialog writes as every file of the program is written:
// the open database and the settings file are refused, whatever the dialog was told, and left
// byte for byte; any other file gets the whole report, and nothing is left beside it.
TEST_F(QtOutput, printingToAFileFromThePrinterDialogRefusesTheDatabaseAndTheSettingsFile) {
  QTemporaryDir where;
  const QString settingsPath = where.filePath(QStringLiteral("Kelvo.INI"));
  {
    QFile f(settingsPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Kevlo:SlcDPT]\nX=10\n");
  }
  classlib::INIClass settings;
  settings.Init(settingsPath.toStdString());
  auto bytes = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  auto leftBeside = [](const QString& path) {
    const QFileInfo info(path);
    return QDir(info.absolutePath())
        .entryList({ QStringLiteral(".") + info.fileName() + QStringLiteral(".tmp*") }, QDir::Files | QDir::Hidden);
  };

  open("KEVLO:SLCDPT", "Departamentos");
  QString databasePath = QString::fromStdString(qt.db.url());
  databasePath.remove(QRegularExpression(QStringLiteral("^sqlite:")));
  const QString newPath = where.filePath(QStringLiteral("departamentos.pdf"));
  for (const QString& target : { databasePath, settingsPath, newPath }) {
    SCOPED_TRACE(target.toStdString());
    const QByteArray before = bytes(target);
    choose(QStringLiteral("&Imprimir..."));
    QPointer<QPrintPreviewDialog> preview;
    ASSERT_TRUE(spinUntil([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) preview = d;
      auto* pages = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
      return pages && pages->pageCount() >= 1;
    }));
    // The person presses Print, chooses to print to a file in the printer dialog, names the
    // target there and confirms Qt's own question about replacing it; then reads our answer.
    QAction* print = nullptr;
    for (QAction* a : preview->findChildren<QAction*>())
      if (a->text() == QStringLiteral("Print") || a->text() == QStringLiteral("Imprimir")) print = a;
    ASSERT_NE(print, nullptr);
    preview->printer()->setOutputFormat(QPrinter::PdfFormat);
    preview->printer()->setOutputFileName(where.filePath(QStringLiteral("antes.pdf")));
    QString told;
    bool named = false;
    // Each dialog is answered once, after the timer's turn: a timer does not fire again inside
    // the dialog loop its own callback would start.
    auto later = [](QObject* on, std::function<void()> f) { QTimer::singleShot(0, on, std::move(f)); };
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->property("answered").toBool()) continue;
        if (auto* ours = qobject_cast<ui::qt::MessageDialog*>(w)) {
          told = ours->text();
          w->setProperty("answered", true);
          later(ours, [ours] { ours->accept(); });
        } else if (auto* qts = qobject_cast<QMessageBox*>(w); qts && qts->button(QMessageBox::Yes)) {
          w->setProperty("answered", true);
          later(qts, [qts] { qts->button(QMessageBox::Yes)->click(); });
        } else if (auto* dialog = qobject_cast<QPrintDialog*>(w)) {
          auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
          auto* buttons = dialog->findChild<QDialogButtonBox*>();
          QAbstractButton* printIt = nullptr;
          for (QAbstractButton* b : buttons ? buttons->buttons() : QList<QAbstractButton*>())
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) printIt = b;
          if (!name || !printIt) continue;
          name->setText(target);
          named = true;
          w->setProperty("answered", true);
          later(printIt, [printIt] { printIt->click(); });
        }
      }
    });
    answer.start(20);
    QTimer::singleShot(0, print, &QAction::trigger);
    ASSERT_TRUE(spinUntil([&] { return (!preview || !preview->isVisible()) && openMenu() == nullptr; }));
    // A refusal is told once the preview has closed.
    if (target != newPath) EXPECT_TRUE(spinUntil([&] { return !told.isEmpty(); }, std::chrono::seconds(10)));
    answer.stop();
    EXPECT_TRUE(named) << "the printer dialog was answered";
    EXPECT_TRUE(leftBeside(target).isEmpty()) << leftBeside(target).join(' ').toStdString();
    if (target == newPath) {
      EXPECT_TRUE(told.isEmpty()) << told.toStdString();
      ASSERT_TRUE(spinUntil([&] { return bytes(target).startsWith("%PDF"); }));
      continue;
    }
    EXPECT_EQ(bytes(target), before) << "left byte for byte as it was";
    EXPECT_TRUE(told.contains(QStringLiteral("No se pudo guardar el archivo"))) << told.toStdString();
    EXPECT_TRUE(told.contains(target == databasePath ? QStringLiteral("la base de datos abierta")
                                                     : QString::fromUtf8("el archivo de configuración")))
        << told.toStdString();
  }
}

TEST_F(QtOutput, theExportDialogOffersTheThreeFormatsAndWritesTheOneChosen) {
  open("KEVLO:SLCDPT", "Departamentos");
  choose(QStringLiteral("E&xportar..."));
  QFileDialog* dialog = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
    return dialog != nullptr;
  }));
  EXPECT_EQ(dialog->nameFilters(),
            QStringList({ QStringLiteral("CSV separado por comas (*.csv)"),
                          QString::fromUtf8("CSV para hoja de cálculo en español (*.csv)"),
                          QStringLiteral("Libro de Excel (*.xlsx)"), QStringLiteral("Todos los archivos (*)") }));
  auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
  if (types) types->showPopup();
  spinUntil([] { return true; });
  dialog->resize(640, 420);
  save(dialog, "export-dialog");
  if (types) {
    save(types->view()->window(), "export-dialog-formats");  // the open list of file types
    types->hidePopup();
  }

  QTemporaryDir where;
  const QString file = where.filePath(QStringLiteral("departamentos.csv"));
  dialog->selectNameFilter(QString::fromUtf8("CSV para hoja de cálculo en español (*.csv)"));
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  name->setText(file);
  static_cast<QDialog*>(dialog)->accept();  // what Save does
  ASSERT_TRUE(spinUntil([&] { return QFile::exists(file); }));
  QFile f(file);
  ASSERT_TRUE(spinUntil([&] { return f.size() > 0; }));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), QString::fromUtf8("\xEF\xBB\xBF"
                                                              "Dpto;Descripción\r\n01;Operaciones Mina\r\n02;Planta\r\n"
                                                              "03;Mantenimiento\r\n04;Logística y Transporte\r\n"));
}

}  // namespace
}  // namespace kelvo
