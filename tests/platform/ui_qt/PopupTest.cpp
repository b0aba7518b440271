// A list's pop-up menu on the Qt back end: asked for with a right-click or the keyboard, shown
// as a QMenu where it was asked for, the choice handed back to the window's thread; the rows
// copied to the clipboard or exported to the file the person names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <optional>

#include "platform/ui/ListSource.h"
#include "platform/ui/qt/Dialogs.h"
#include "platform/ui/qt/ListView.h"
#include "tests/platform/ui_qt/QtFixture.h"

namespace kelvo::ui::qt::test {
namespace {

enum : int { kList = 1, kClose };

WindowResource menuWindow() {
  return { .name = "Kelvo$Test05",
           .title = "Áreas",
           .at = { 0, 0, 200, 120 },
           .controls = {
               { .use = "?BROWSE:1",
                 .kind = Kind::List,
                 .at = { 4, 4, 192, 90 },
                 .list = { .columns = { { .heading = "Código", .width = 40 }, { .heading = "Nombre", .width = 120 } },
                           .queueFields = 2 } },
               { .use = "?Close", .kind = Kind::Button, .text = "Salir", .at = { 140, 100, 50, 14 } } } };
}

const std::vector<PopupItem>& menuItems() {
  static const std::vector<PopupItem> items = {
    { "&Primero", true }, { "Ú&ltimo", true }, { "&Borrar", false }, { "&Copiar", true }, { "E&xportar...", true }
  };
  return items;
}
constexpr std::size_t kCopy = 3, kExport = 4;
const char* const kCsv = "Código,Nombre\r\nA01,\"Taller, norte\"\r\n";

// The window's program: on each pop-up request it shows the menu, keeps what was chosen with
// the row selected at that moment, and copies or exports when asked.
struct MenuProcedure {
  explicit MenuProcedure(Window& window) : w(window) {}
  Window& w;
  std::atomic<int> menus{ 0 };
  std::vector<std::optional<std::size_t>> chosen;  // read after join
  std::vector<std::size_t> selectedThen;
  std::vector<bool> delivered;
  std::function<void()> whileReading;  // on the window's thread, as the rows are read

  void operator()() {
    MemoryListSource rows({ { "A01", "Taller, norte" }, { "B02", "Planta" }, { "C03", "Mina" }, { "D04", "Puerto" } });
    w.bindList(kList, &rows);
    w.open();
    for (;;) {
      const Event e = w.waitEvent();
      if (e.kind == Event::Kind::CloseWindow || (e.kind == Event::Kind::Accepted && e.control == kClose)) break;
      if (e.kind != Event::Kind::Popup) continue;
      selectedThen.push_back(w.selected(kList));
      const auto c = w.popup(e.control, menuItems());
      chosen.push_back(c);
      if (c == kCopy || c == kExport)
        delivered.push_back(w.deliverText(c == kCopy ? TextDelivery::Copy : TextDelivery::Export, [this] {
          if (whileReading) whileReading();
          return std::string(kCsv);
        }));
      ++menus;
    }
    w.close();
  }
};

QMenu* openMenu() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible() && m->objectName() == "popup") return m;
  return nullptr;
}

// The save dialog open over `top` (those answered before may not be deleted yet: no event loop
// of the application's own turns in these tests).
QFileDialog* openExport(QWidget* top) {
  for (QFileDialog* d : top->findChildren<QFileDialog*>("export"))
    if (d->isVisible()) return d;
  return nullptr;
}

MessageDialog* openMessage() {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<MessageDialog*>(t); d && d->isVisible()) return d;
  return nullptr;
}

QStringList texts(const QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions()) out << (a->isEnabled() ? a->text() : "(" + a->text() + ")");
  return out;
}

// What a right-click on the list does: the press (which chooses the row) and then the
// context-menu event the platform sends with it.
void rightClick(QWidget* viewport, QPoint at) {
  QTest::mouseClick(viewport, Qt::RightButton, {}, at);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &menu);
}

// Types the file's name into the dialog and presses its Save button.
void save(QFileDialog* dialog, const QString& file) {
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  name->setText(file);
  static_cast<QDialog*>(dialog)->accept();  // what Save does
}

void choose(QMenu* menu, int item) {
  QAction* a = menu->actions().at(item);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
}

class QtPopup : public QtTest {
 protected:
  void start() {
    w.setBackend(backend());
    thread.emplace([this] { procedure(); });
    ASSERT_TRUE(spinUntil([&] { return backend().widget(w) && backend().widget(w)->isVisible(); }));
    list = child<ListView>(w, "?BROWSE:1");
    ASSERT_NE(list, nullptr);
    table = list->table();
  }
  void finish() {
    if (!thread) return;
    // After a failed assertion a menu or dialog may still hold the window's thread.
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (auto* m = qobject_cast<QMenu*>(t); m && m->isVisible()) m->hide();
      if (auto* d = qobject_cast<QDialog*>(t); d && d->isVisible()) d->reject();
    }
    if (QWidget* top = backend().widget(w))
      for (QFileDialog* d : top->findChildren<QFileDialog*>())
        if (d->isVisible()) d->reject();
    QCoreApplication::processEvents();
    if (QWidget* top = backend().widget(w)) top->close();
    thread->join();
    thread.reset();
  }
  void TearDown() override {
    finish();  // also after a failed assertion, so that nothing hangs
    QtTest::TearDown();
  }
  Window w{ menuWindow(), "Kevlo:Menu" };
  MenuProcedure procedure{ w };
  std::optional<ProcedureThread> thread;
  ListView* list = nullptr;
  QTableView* table = nullptr;
};

TEST_F(QtPopup, aRightClickOnARowChoosesItAndOpensTheMenuThereWhoseChoiceReachesTheWindow) {
  start();
  const QPoint at = table->visualRect(list->model()->index(2, 1)).center();
  rightClick(table->viewport(), at);
  QMenu* menu = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (menu = openMenu()) != nullptr; }));
  EXPECT_EQ(texts(menu), QStringList({ "&Primero", "Ú&ltimo", "(&Borrar)", "&Copiar", "E&xportar..." }));
  EXPECT_EQ(menu->parentWidget(), backend().widget(w)) << "the menu belongs to its window";
  EXPECT_LT((menu->pos() - table->viewport()->mapToGlobal(at)).manhattanLength(), 4) << "opens at the mouse";
  if (!qEnvironmentVariableIsEmpty("KELVO_QT_SCREENSHOTS"))
    menu->grab().save(qEnvironmentVariable("KELVO_QT_SCREENSHOTS") + "/list-popup.png");
  choose(menu, 1);
  ASSERT_TRUE(spinUntil([&] { return procedure.menus == 1; }));
  EXPECT_EQ(openMenu(), nullptr);
  finish();
  EXPECT_EQ(procedure.selectedThen, (std::vector<std::size_t>{ 3 })) << "the row clicked, chosen first";
  EXPECT_EQ(procedure.chosen, (std::vector<std::optional<std::size_t>>{ 1 }));
}

TEST_F(QtPopup, theMenuKeyAndShiftF10OpenItUnderTheSelectedRowAndEscapeChoosesNothing) {
  start();
  table->setFocus();
  table->selectRow(1);
  ASSERT_TRUE(spinUntil([&] { return w.selected(kList) == 2; }));
  const QRect row = table->visualRect(list->model()->index(1, 0));
  for (auto [key, mods] : { std::pair{ Qt::Key_Menu, Qt::KeyboardModifiers() },
                            std::pair{ Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier) } }) {
    const int before = procedure.menus;
    QTest::keyClick(table, key, mods);
    QMenu* menu = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (menu = openMenu()) != nullptr; }));
    const QPoint under = table->viewport()->mapToGlobal(row.bottomLeft());
    EXPECT_LE(std::abs(menu->pos().y() - under.y()), 2) << "under the selected row";
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return procedure.menus == before + 1; }));
  }
  finish();
  EXPECT_EQ(procedure.chosen, (std::vector<std::optional<std::size_t>>{ std::nullopt, std::nullopt }));
}

TEST_F(QtPopup, copyPutsTheTextOnTheClipboardAndExportWritesTheFileNamedInTheDialog) {
  start();
  QGuiApplication::clipboard()->clear();
  const QPoint at = table->visualRect(list->model()->index(0, 0)).center();
  rightClick(table->viewport(), at);
  QMenu* menu = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (menu = openMenu()) != nullptr; }));
  choose(menu, static_cast<int>(kCopy));
  ASSERT_TRUE(spinUntil([&] { return procedure.menus == 1; }));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(kCsv));

  // Exported onto a file that is there: the person is asked first, and No keeps it.
  const QString file = resourceDir() + "/exportadas.csv";
  {
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.write("lo de antes");
  }
  for (const char* answer : { "no", "yes" }) {
    const int before = procedure.menus;
    rightClick(table->viewport(), at);
    ASSERT_TRUE(spinUntil([&] { return (menu = openMenu()) != nullptr; }));
    choose(menu, static_cast<int>(kExport));
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (dialog = openExport(backend().widget(w))) != nullptr; }));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith("/Áreas.csv")) << "named after the window";
    save(dialog, file);
    MessageDialog* box = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (box = openMessage()) != nullptr; }));
    EXPECT_EQ(box->text(), "El archivo «" + file + "» ya existe.\n¿Desea reemplazarlo?");
    box->findChild<QAbstractButton*>(answer)->click();
    ASSERT_TRUE(spinUntil([&] { return procedure.menus == before + 1; }));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray(answer == std::string("no") ? "lo de antes" : kCsv)) << answer;
  }
  finish();
  EXPECT_EQ(procedure.delivered, (std::vector<bool>{ true, false, true }));
}

TEST_F(QtPopup, anExportThatCannotBeWrittenIsToldInAMessageBoxAndDeliversNothing) {
  start();
  rightClick(table->viewport(), table->visualRect(list->model()->index(0, 0)).center());
  QMenu* menu = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (menu = openMenu()) != nullptr; }));
  choose(menu, static_cast<int>(kExport));
  QFileDialog* dialog = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (dialog = openExport(backend().widget(w))) != nullptr; }));
  // The folder goes away while the rows are read (a share unmounted, say).
  const QString folder = resourceDir() + "/compartida";
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString file = folder + "/x.csv";
  procedure.whileReading = [folder] { QDir(folder).removeRecursively(); };
  save(dialog, file);
  MessageDialog* box = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (box = openMessage()) != nullptr; }));
  EXPECT_EQ(box->text(), "No se pudo guardar el archivo «" + file + "»: la carpeta no existe.");
  box->defaultButton()->click();
  ASSERT_TRUE(spinUntil([&] { return procedure.menus == 1; }));
  finish();
  EXPECT_EQ(procedure.delivered, (std::vector<bool>{ false }));
  EXPECT_FALSE(QFile::exists(file));
}

// A window procedure on the GUI thread itself gets its menu too (Qt's own modal menu loop).
TEST_F(QtTest, aWindowOnTheGuiThreadShowsItsMenuAndGetsTheChoice) {
  Window w(menuWindow(), "Kevlo:Menu");
  w.setBackend(backend());
  MemoryListSource rows({ { "A01", "Taller" }, { "B02", "Planta" } });
  w.bindList(kList, &rows);
  w.open();
  EXPECT_EQ(w.waitEvent().kind, Event::Kind::OpenWindow);
  auto* list = child<ListView>(w, "?BROWSE:1");
  ASSERT_NE(list, nullptr);
  QTimer::singleShot(0, [&] {
    QTableView* table = list->table();
    rightClick(table->viewport(), table->visualRect(list->model()->index(1, 0)).center());
  });
  EXPECT_EQ(w.waitEvent(), (Event{ Event::Kind::NewSelection, kList }));  // the row clicked, first
  EXPECT_EQ(w.waitEvent(), (Event{ Event::Kind::Popup, kList }));
  QTimer::singleShot(0, [] {
    if (QMenu* menu = openMenu()) choose(menu, 1);
  });
  EXPECT_EQ(w.popup(kList, menuItems()), std::optional<std::size_t>(1));
  EXPECT_EQ(w.selected(kList), 2u);
  w.close();
}

}  // namespace
}  // namespace kelvo::ui::qt::test
