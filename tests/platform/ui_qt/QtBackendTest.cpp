// The Qt back end mirrors window models in widgets and posts back what the person does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/runtime/Date.h"
#include "platform/ui/ListSource.h"
#include "platform/ui/qt/Dialogs.h"
#include "platform/ui/qt/HelpViewer.h"
#include "platform/ui/qt/ListView.h"
#include "platform/ui/qt/WindowView.h"
#include "tests/platform/ui_qt/QtFixture.h"

namespace kelvo::ui::qt::test {
namespace {

// Dialog units of the dialog font, measured here the usual way: the average width of the 52
// letters and the line height of the face that stands in for "MS Sans Serif" 8.
struct Units {
  // Measures with Qt directly instead of asking DialogUnits, so that an error in the back end's
  // own units can't hide by appearing on both sides of a comparison. The expected sizes hold for
  // units that are not widened, so the texts of a window measured this way have to fit the room
  // they are given.
  Units() {
    const QStringList families = QFontDatabase::families();
    QFont f(families.contains("Liberation Sans") ? "Liberation Sans" : "DejaVu Sans");
    f.setPointSize(8);
    const QFontMetricsF fm(f);
    cx = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
    cy = fm.height();
  }
  // A horizontal unit is a quarter of the average letter width and a vertical one an eighth of the
  // line height. With cx = 6, 240 units are 240 * 6 / 4 = 360 pixels.
  int x(int du) const { return static_cast<int>(std::lround(du * cx / 4)); }
  int y(int du) const { return static_cast<int>(std::lround(du * cy / 8)); }
  // Position and size are rounded separately, so a right edge may differ by a pixel from the same
  // edge converted alone: with cx = 5, x = 10 and w = 10 give 13 + 13 = 26, while x(20) is 25.
  QRect rect(int x0, int y0, int w, int h) const { return { x(x0), y(y0), x(w), y(h) }; }
  double cx = 0, cy = 0;
};

// Control numbers of the list window below.
enum : int { kList = 1, kSelect, kSheet, kTab1, kTab2, kPrompt, kName, kClose, kHide, kTotal, kSum };

// The order of the controls has to match the enum above, since a control's number is its place in
// this list: inserting one shifts those after it. kTotal is the fixed text "Total" and kSum the
// number beside it. Parents are given by use label, so the list can stand before the tab that
// holds it. The "Clave" column has width 0: its field is in the rows but no column is shown for
// it.
WindowResource listWindow() {
  return { .name = "Kelvo$Test01",
           .label = "P1$QUICKWINDOW",
           .title = "Áreas de prueba",
           .at = { 0, 0, 240, 162 },
           .centred = true,
           .font = { "MS Sans Serif", 8 },
           .help = "imp0803a",
           .controls = {
               { .use = "?BROWSE:1",
                 .kind = Kind::List,
                 .at = { 10, 22, 216, 104 },
                 .status = "Browsing Records",
                 .parent = "?Tab1",
                 .list = { .groups = { { .heading = "Área" } },
                           .columns = { { .heading = "Código", .width = 30, .picture = "s3", .group = 1 },
                                        { .heading = "Sub", .width = 20, .picture = "s2", .group = 1 },
                                        { .heading = "Descripción", .width = 120, .picture = "s30" },
                                        { .heading = "Clave", .width = 0 } },
                           .queueFields = 4 } },
               { .use = "?Select:2",
                 .kind = Kind::Button,
                 .text = "&Seleccionar",
                 .at = { 8, 142, 62, 14 },
                 .icon = "select.ico",
                 .tip = "Elegir el área" },
               { .use = "?CurrentTab", .kind = Kind::Sheet, .at = { 4, 4, 232, 132 } },
               { .use = "?Tab1", .kind = Kind::Tab, .text = "Area", .parent = "?CurrentTab" },
               { .use = "?Tab2", .kind = Kind::Tab, .text = "Otros", .parent = "?CurrentTab" },
               { .use = "?PROMPT1",
                 .kind = Kind::Prompt,
                 .text = "&Nombre:",
                 .at = { 14, 26, 0, 0 },
                 .parent = "?Tab2" },
               { .use = "?LOC:NOMBRE",
                 .kind = Kind::Entry,
                 .picture = "s10",
                 .at = { 50, 25, 60, 10 },
                 .tip = "Nombre del área",
                 .required = true,
                 .parent = "?Tab2" },
               { .use = "?Close",
                 .kind = Kind::Button,
                 .text = "Salir",
                 .at = { 186, 142, 48, 14 },
                 .icon = "Exits.ico" },
               { .use = "?Hide", .kind = Kind::Button, .text = "Ocultar", .at = { 134, 142, 48, 14 } },
               { .use = "?STRING1", .kind = Kind::Label, .text = "Total", .at = { 76, 145, 0, 0 }, .bold = true },
               { .use = "?LOC:TOTAL",
                 .kind = Kind::String,
                 .picture = "n8.1",
                 .at = { 98, 145, 32, 10 },
                 .align = Align::Right },
           } };
}

// Four strings a row, matching the list's queueFields; the last one falls in the column of width
// 0.
std::vector<Row> areaRows() {
  return { { "A01", "1", "Mantenimiento", "k1" },
           { "B02", "2", "Producción", "k2" },
           { "C03", "1", "Almacén", "k3" },
           { "D04", "3", "Calidad", "k4" } };
}

// The list window's procedure: "Ocultar" hides the entry, greys the select button and renames
// itself; "Salir" or the close box end it.
void runListWindow(Window& w, EventLog& log, std::string& name) {
  // The list is bound by address, so the rows have to outlive the loop and the close below. The
  // name belongs to the caller, who reads it once this procedure has ended.
  MemoryListSource rows(areaRows());
  double total = 1234.5;
  w.bindList(kList, &rows);
  w.bind(kName, bindVariable(name));
  w.bind(kSum, bindVariable(total));
  // Asks for Alt+F12 to be reported as an AlertKey event;
  // postsTabsTypingRowsAndAlertedKeysToTheWindow depends on it.
  w.alert(kAltF12);
  w.open();
  for (;;) {
    const Event e = w.waitEvent();
    // Logged before it is acted on: a test that finds an event in the log can't conclude that the
    // changes below have been made, and has to wait for the widgets themselves.
    log.add(e);
    if (e.kind == Event::Kind::CloseWindow) break;
    if (e.kind == Event::Kind::Accepted && e.control == kClose) break;
    if (e.kind == Event::Kind::Accepted && e.control == kHide) {
      w.setHidden(kName);
      w.setDisabled(kSelect);
      w.setText(kHide, "Ocultado");
    }
  }
  w.close();
}

// Gives a widget's rectangle relative to the window's content area. A control on a tab has the
// tab's page as its parent, so its own geometry() would be relative to that page and could not be
// compared with the resource's coordinates.
QRect inContent(QtBackend& backend, const Window& w, QWidget* widget) {
  auto* top = backend.widget(w);
  auto* content = top->findChild<QWidget*>("content");
  return QRect(widget->mapTo(content, QPoint(0, 0)), widget->size());
}

TEST_F(QtTest, mirrorsEveryControlByUseLabelWithGeometryFromDialogUnits) {
  Window w(listWindow(), "Kevlo:Prueba");
  w.setBackend(backend());
  EventLog log;
  std::string name = "Norte";
  // The procedure runs on its own thread and borrows the window, the log and the name by
  // reference. They are declared before it and it is joined before they go out of scope; plain
  // variables such as the name are safe to read for the final checks once it has been joined.
  ProcedureThread proc([&] { runListWindow(w, log, name); });
  ASSERT_TRUE(spinUntil([&] { return backend().widget(w) && backend().widget(w)->isVisible(); }));
  const Units u;

  QWidget* top = backend().widget(w);
  EXPECT_EQ(top->windowTitle(), "Áreas de prueba");
  EXPECT_EQ(top->findChild<QWidget*>("content")->size(), QSize(u.x(240), u.y(162)));

  for (const ControlDef& d : w.resource().controls) EXPECT_NE(child(w, d.use.c_str()), nullptr) << d.use;

  auto* select = child<QPushButton>(w, "?Select:2");
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->text(), "&Seleccionar");
  EXPECT_EQ(select->toolTip(), "Elegir el área");
  EXPECT_FALSE(select->icon().isNull());
  EXPECT_EQ(select->geometry(), u.rect(8, 142, 62, 14));
  EXPECT_FALSE(child<QPushButton>(w, "?Close")->icon().isNull()) << "icon names ignore case";

  auto* sheet = child<QTabWidget>(w, "?CurrentTab");
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->count(), 2);
  EXPECT_EQ(sheet->tabText(0), "Area");
  EXPECT_EQ(sheet->tabText(1), "Otros");
  EXPECT_EQ(sheet->geometry(), u.rect(4, 4, 232, 132));

  // Controls on a tab stand on its page, at their window coordinates.
  auto* list = child<ListView>(w, "?BROWSE:1");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->parentWidget(), child(w, "?Tab1"));
  EXPECT_EQ(inContent(backend(), w, list), u.rect(10, 22, 216, 104));
  auto* entry = child<QLineEdit>(w, "?LOC:NOMBRE");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->parentWidget(), child(w, "?Tab2"));
  // The length comes from the picture "s10".
  EXPECT_EQ(entry->maxLength(), 10);
  EXPECT_EQ(entry->toolTip(), "Nombre del área");
  EXPECT_TRUE(entry->property("required").toBool());
  EXPECT_EQ(entry->text(), "Norte");
  // The prompt comes just before the entry in the resource and is tied to it, so that the mnemonic
  // of "&Nombre:" leads to the entry.
  EXPECT_EQ(child<QLabel>(w, "?PROMPT1")->buddy(), entry);

  auto* label = child<QLabel>(w, "?STRING1");
  EXPECT_TRUE(label->font().bold());
  EXPECT_EQ(label->pos(), QPoint(u.x(76), u.y(145)));
  // The picture "n8.1" may leave blanks around the number, so they are trimmed before comparing.
  EXPECT_EQ(child<QLabel>(w, "?LOC:TOTAL")->text().trimmed(), "1234.5");

  // The list: shown columns only, the group heading over its two members, widths in units.
  PageModel* model = list->model();
  // Four columns are declared, but the one of width 0 is left out of the model, so model columns
  // count the shown ones.
  ASSERT_EQ(model->columnCount(), 3);
  EXPECT_TRUE(list->header()->twoRows());
  EXPECT_EQ(list->header()->groupHeading(0), "Área");
  EXPECT_EQ(list->header()->groupHeading(1), "Área");
  EXPECT_EQ(list->header()->groupHeading(2), "");
  EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Descripción");
  EXPECT_EQ(list->header()->sectionSize(0), u.x(30));
  // The shown columns are designed 30 + 20 + 120 = 170 units wide in a list of 216, which leaves
  // the last one room to grow; hence a lower bound here and the exact right edge in the next
  // check.
  EXPECT_GE(list->header()->sectionSize(2), u.x(120)) << "the last column: at least as designed";
  EXPECT_EQ(list->header()->sectionPosition(2) + list->header()->sectionSize(2), list->table()->viewport()->width())
      << "and to the list's right edge";
  ASSERT_EQ(model->rowCount(), 4);
  EXPECT_EQ(model->index(1, 2).data().toString(), "Producción");
  // Nothing has been clicked yet: opening the window already selects the first row.
  EXPECT_EQ(list->table()->currentIndex().row(), 0);

  screenshot(backend(), w, "list-window");
  // Closing the widget posts the CloseWindow event that ends the procedure's loop. Joining first
  // would wait for a procedure that is itself still waiting for an event.
  top->close();
  proc.join();
  EXPECT_TRUE(log.has(Event::Kind::CloseWindow));
  // The procedure closes the window before it returns, so after the join the back end has no
  // widget for it, and the widget pointers taken above are not used again.
  EXPECT_EQ(backend().widget(w), nullptr);
}

TEST_F(QtTest, redrawsHiddenDisabledAndTextChangesOfTheModel) {
  Window w(listWindow(), "Kevlo:Prueba");
  w.setBackend(backend());
  EventLog log;
  std::string name;
  ProcedureThread proc([&] { runListWindow(w, log, name); });
  ASSERT_TRUE(spinUntil([&] { return backend().widget(w) != nullptr; }));
  auto* entry = child<QLineEdit>(w, "?LOC:NOMBRE");
  auto* select = child<QPushButton>(w, "?Select:2");
  auto* hide = child<QPushButton>(w, "?Hide");
  EXPECT_FALSE(entry->isHidden());
  EXPECT_TRUE(select->isEnabled());

  // The click is only reported to the procedure, which changes the window model on its own thread;
  // the widgets follow later, so the result is waited for.
  hide->click();
  ASSERT_TRUE(spinUntil([&] { return entry->isHidden() && !select->isEnabled(); }));
  EXPECT_EQ(hide->text(), "Ocultado");
  EXPECT_FALSE(select->isHidden()) << "disabled stays visible, greyed";
  screenshot(backend(), w, "list-window-changed");

  // Ends the loop through the Accepted event of "Salir", the other way out besides the close box.
  child<QPushButton>(w, "?Close")->click();
  proc.join();
  EXPECT_TRUE(log.has(Event::Kind::Accepted, kHide));
}

TEST_F(QtTest, postsTabsTypingRowsAndAlertedKeysToTheWindow) {
  Window w(listWindow(), "Kevlo:Prueba");
  w.setBackend(backend());
  EventLog log;
  std::string name;
  ProcedureThread proc([&] { runListWindow(w, log, name); });
  ASSERT_TRUE(spinUntil([&] { return backend().widget(w) != nullptr; }));

  child<QTabWidget>(w, "?CurrentTab")->setCurrentIndex(1);
  ASSERT_TRUE(spinUntil([&] { return log.has(Event::Kind::NewSelection, kSheet); }));
  // Qt counts tabs from 0 and the window from 1, so index 1 is tab 2.
  EXPECT_EQ(w.selectedTab(kSheet), 2);

  auto* entry = child<QLineEdit>(w, "?LOC:NOMBRE");
  ASSERT_TRUE(entry->isVisible());
  entry->setFocus();
  QTest::keyClicks(entry, "Taller");
  // Return completes the entry and makes it report Accepted. The variable behind it is compared
  // only after the join, since the procedure's thread writes it.
  QTest::keyClick(entry, Qt::Key_Return);
  ASSERT_TRUE(spinUntil([&] { return log.has(Event::Kind::Accepted, kName); }));
  screenshot(backend(), w, "list-window-tab2");

  // Back to the first tab, where the list is, before a row is selected and a key sent to it.
  child<QTabWidget>(w, "?CurrentTab")->setCurrentIndex(0);
  auto* list = child<ListView>(w, "?BROWSE:1");
  // Rows follow the same rule as tabs: table row 2 is the window's row 3.
  list->table()->selectRow(2);
  ASSERT_TRUE(spinUntil([&] { return log.has(Event::Kind::NewSelection, kList); }));
  EXPECT_EQ(w.selected(kList), 3u);

  QTest::keyClick(list->table(), Qt::Key_F12, Qt::AltModifier);
  // The code joins key and modifier in one number: F12 is 123 and Alt adds 1024, which makes 1147.
  ASSERT_TRUE(spinUntil([&] { return log.has(Event::Kind::AlertKey, -1, kAltF12); }));

  backend().widget(w)->close();
  proc.join();
  EXPECT_EQ(name, "Taller");
}

// With no second thread, waitEvent itself has to run Qt's event loop; if it merely blocked,
// neither timers nor clicks would be handled and the test would hang.
TEST_F(QtTest, windowProcedureOnTheGuiThreadKeepsQtTurningWhileItWaits) {
  Window w(listWindow(), "Kevlo:Prueba");
  w.setBackend(backend());
  MemoryListSource rows(areaRows());
  w.bindList(kList, &rows);
  w.open();
  // Opening queues this event first, so it is taken out before the click's event is waited for.
  EXPECT_EQ(w.waitEvent().kind, Event::Kind::OpenWindow);

  // A timer of zero fires when the event loop next turns, which puts the click inside the
  // waitEvent below.
  QTimer::singleShot(0, [&] { child<QPushButton>(w, "?Hide")->click(); });
  const Event e = w.waitEvent();
  EXPECT_EQ(e.kind, Event::Kind::Accepted);
  EXPECT_EQ(e.control, kHide);

  w.close();
  EXPECT_EQ(backend().widget(w), nullptr);
}

// Follows 100 rows through a page of six: the widget holds the page alone, and moving past its
// ends makes the window fetch other rows.
TEST_F(QtTest, listShowsOnlyItsPageAndAsksTheWindowForMoreAtItsEnds) {
  const WindowResource r = codeNameList("Kelvo$Test03", "Lista larga", 160);
  Window w(r, "Kevlo:Larga");
  w.setBackend(backend());
  EventLog log;
  ProcedureThread proc([&] {
    std::vector<Row> all;
    for (int i = 1; i <= 100; ++i) {
      char code[8];
      // The zeros keep the codes in order as text, which typing a prefix relies on. The longest,
      // "R100", takes five bytes with its terminator.
      std::snprintf(code, sizeof code, "R%03d", i);
      all.push_back({ code, "Fila " + std::to_string(i) });
    }
    // The second argument sets the page to six rows.
    MemoryListSource rows(all, 6);
    w.bindList(1, &rows);
    runUntilClosed(w, log);
  });
  ASSERT_TRUE(spinUntil([&] { return backend().widget(w) != nullptr; }));
  auto* list = child<ListView>(w, "?BROWSE:1");
  QTableView* table = list->table();
  auto firstCode = [&] { return list->model()->index(0, 0).data().toString(); };
  // Reads the row the table itself shows as current, not the window's selection, so that waiting
  // on it waits for the screen to catch up.
  auto selectedCode = [&] { return list->model()->index(table->currentIndex().row(), 0).data().toString(); };
  EXPECT_EQ(list->model()->rowCount(), 6);
  EXPECT_TRUE(list->findChild<QScrollBar*>() != nullptr);

  table->setFocus();
  table->selectRow(5);
  // The window has to know that its sixth row is selected before Down is pressed, because that is
  // what makes the key a scroll and not a move within the page.
  ASSERT_TRUE(spinUntil([&] { return w.selected(1) == 6; }));
  QTest::keyClick(table, Qt::Key_Down);  // past the page's last row
  // The page moves by one row, from R001-R006 to R002-R007, and the selection stays on its last
  // row.
  ASSERT_TRUE(spinUntil([&] { return firstCode() == "R002"; }));
  EXPECT_EQ(selectedCode(), "R007");
  EXPECT_EQ(list->model()->rowCount(), 6);

  QTest::keyClick(table, Qt::Key_PageDown);
  // A whole page further: R002 + 6 = R008.
  ASSERT_TRUE(spinUntil([&] { return firstCode() == "R008"; }));

  // The keys add up to one prefix and case is ignored: "r05" stands for R05, and the first code
  // that begins so is R050.
  QTest::keyClicks(table, "r05");  // typed on the list: located
  ASSERT_TRUE(spinUntil([&] { return selectedCode() == "R050"; }));
  EXPECT_TRUE(log.has(Event::Kind::Locate, 1));

  QTest::keyClick(table, Qt::Key_End);
  // The last page is R095 to R100, so the final row is at index 5 and the page is still full.
  ASSERT_TRUE(spinUntil([&] { return list->model()->index(5, 0).data().toString() == "R100"; }));
  screenshot(backend(), w, "long-list");

  backend().widget(w)->close();
  proc.join();
  EXPECT_TRUE(log.has(Event::Kind::Scroll, 1));
}

// A main window with menus. The tests fetch its menu actions by place in this list, from 1: 1 is
// File, 2 the printer set-up, 3 Exit, 4 Help and 5 to 7 the Help items, so a new entry in between
// shifts those numbers. An item belongs to the menu its parent names.
WindowResource frameWindow() {
  return { .name = "Kelvo$Kelvo002",
           .label = "P1$APPFRAME",
           .title = "Consultas de Mantenimiento",
           .at = { 0, 0, 310, 193 },
           .font = { "Microsoft Sans Serif", 8 },
           .resizable = true,
           .maximizable = true,
           .frame = true,
           .wallpaper = "fondo.jpg",
           .statusBar = { 100, 60 },
           .controls = {
               { .use = "?FILEMENU", .kind = Kind::Menu, .text = "&File" },
               { .use = "?PRINTSETUP",
                 .kind = Kind::Item,
                 .text = "P&rint Setup...",
                 .status = "Setup Printer",
                 .parent = "?FILEMENU",
                 .std = StdAction::PrintSetup },
               { .use = "?EXIT",
                 .kind = Kind::Item,
                 .text = "E&xit",
                 .status = "Exit this application",
                 .parent = "?FILEMENU",
                 .std = StdAction::Close },
               { .use = "?HELPMENU", .kind = Kind::Menu, .text = "&Help", .status = "Windows Help" },
               { .use = "?HELPINDEX",
                 .kind = Kind::Item,
                 .text = "&Contents",
                 .status = "View the contents of the help file",
                 .parent = "?HELPMENU",
                 .std = StdAction::HelpIndex },
               { .use = "?HELPSEARCH",
                 .kind = Kind::Item,
                 .text = "&Search for Help On...",
                 .status = "Search for help on a subject",
                 .parent = "?HELPMENU",
                 .std = StdAction::HelpSearch },
               { .use = "?HELPONHELP",
                 .kind = Kind::Item,
                 .text = "&How to Use Help",
                 .status = "How to use Windows Help",
                 .parent = "?HELPMENU",
                 .std = StdAction::HelpOnHelp },
           } };
}

// Keeps the "&" of the mnemonics and the order of the menu, so that a comparison covers both.
QStringList texts(const QList<QAction*>& actions) {
  QStringList out;
  for (QAction* a : actions) out << a->text();
  return out;
}

TEST_F(QtTest, frameWindowHasItsMenusStatusTextsAndBackgroundPicture) {
  Window w(frameWindow(), "mconsulta");
  w.setBackend(backend());
  EventLog log;
  ProcedureThread proc([&] {
    w.alert(kAltF11);
    runUntilClosed(w, log);
  });
  ASSERT_TRUE(spinUntil([&] { return backend().widget(w) != nullptr; }));
  auto* frame = qobject_cast<QMainWindow*>(backend().widget(w));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowTitle(), "Consultas de Mantenimiento");
  const Units u;
  auto* content = static_cast<Content*>(frame->centralWidget());
  EXPECT_FALSE(content->wallpaper().isNull());
  // The designed size is that of the content area; the menu bar and the status bar come on top of
  // it.
  EXPECT_EQ(content->size(), QSize(u.x(310), u.y(193)));

  EXPECT_EQ(texts(frame->menuBar()->actions()), QStringList({ "&File", "&Help" }));
  QAction* help = backend().menuAction(w, 4);
  EXPECT_EQ(help->statusTip(), "Windows Help");
  EXPECT_EQ(texts(help->menu()->actions()), QStringList({ "&Contents", "&Search for Help On...", "&How to Use Help" }));
  QAction* printSetup = backend().menuAction(w, 2);
  EXPECT_EQ(texts(backend().menuAction(w, 1)->menu()->actions()), QStringList({ "P&rint Setup...", "E&xit" }));
  // Sends the frame the same status tip that pointing at the item would, without moving a mouse.
  printSetup->showStatusText(frame);
  EXPECT_EQ(frame->statusBar()->currentMessage(), "Setup Printer");

  QTest::keyClick(frame, Qt::Key_F11, Qt::AltModifier);
  ASSERT_TRUE(spinUntil([&] { return log.has(Event::Kind::AlertKey, -1, kAltF11); }));
  screenshot(backend(), w, "frame-window");
  if (const QString shots = qEnvironmentVariable("KELVO_QT_SCREENSHOTS"); !shots.isEmpty()) {
    QMenu* file = backend().menuAction(w, 1)->menu();
    // popup() returns at once, where exec() would wait for a choice, so the menu can be grabbed
    // and hidden again here.
    file->popup(frame->mapToGlobal(QPoint(0, frame->menuBar()->height())));
    file->grab().save(shots + "/frame-file-menu.png");
    file->hide();
  }

  backend().menuAction(w, 3)->trigger();  // E&xit: the standard close
  proc.join();
  EXPECT_TRUE(log.has(Event::Kind::CloseWindow));
  EXPECT_EQ(backend().widget(w), nullptr);
}

// Finds the first visible top-level widget of type D, or null, which lets it be polled until a
// dialog opens. Hidden ones are passed over because a dialog already answered may not have been
// deleted yet.
template <class D>
D* openDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<D*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// The frame's standard items: the printer set-up opens the standard printer dialog; the Help
// menu's items open the help viewer on the contents, on its search, and on how to use help.
TEST_F(QtTest, theFramesPrintSetupAndHelpItemsOpenThePrinterDialogAndTheHelpViewer) {
  // The pages have to exist before the Help items are triggered. mkdir's result is not looked at,
  // since it is also false for a folder that is already there; a folder that could not be made
  // shows up when the first page fails to open.
  QDir(resourceDir()).mkdir(QStringLiteral("help"));
  for (const char* page : { "index", "buscar", "ayuda" }) {
    QFile f(resourceDir() + "/help/" + page + ".html");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // arg() replaces both %1, so each page's title is its own file name, and the title is how the
    // test tells which page the viewer has loaded.
    f.write(QStringLiteral("<html><head><title>%1</title></head><body>%1</body></html>").arg(page).toUtf8());
  }
  Window w(frameWindow(), "mconsulta");
  w.setBackend(backend());
  ProcedureThread proc([&] {
    w.open();
    // The loop reacts to nothing but the close, so whatever the menu items open is the back end's
    // doing and not the procedure's.
    while (w.waitEvent().kind != Event::Kind::CloseWindow) {
    }
    w.close();
  });
  ASSERT_TRUE(spinUntil([&] { return backend().widget(w) != nullptr; }));

  backend().menuAction(w, 2)->trigger();  // P&rint Setup...
  QPrintDialog* printer = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (printer = openDialog<QPrintDialog>()) != nullptr; }));
  EXPECT_EQ(printer->windowTitle(), "Configurar impresora");
  printer->reject();

  const struct {
    int item;
    const char* title;
  } items[] = { { 5, "index" }, { 6, "buscar" }, { 7, "ayuda" } };
  for (const auto& i : items) {
    backend().menuAction(w, i.item)->trigger();
    // The viewer is looked up again on each try, since it may not exist before the first item. The
    // three titles differ, so the page left by the previous item can't satisfy the wait.
    ASSERT_TRUE(spinUntil([&] {
      auto* viewer = qobject_cast<HelpViewer*>(backend().helpViewer());
      return viewer && viewer->isVisible() && viewer->browser()->documentTitle() == i.title;
    })) << i.title;
  }
  auto* viewer = qobject_cast<HelpViewer*>(backend().helpViewer());
  EXPECT_TRUE(viewer->searchField()->isVisible()) << "the search was shown";
  viewer->close();
  backend().menuAction(w, 3)->trigger();
  proc.join();
}

// message() and pickDate() hold the procedure's thread until the person answers, while this thread
// finds each dialog and answers it. The dialogs therefore have to be handled in the order in which
// the procedure asks for them.
TEST_F(QtTest, blockingDialogsAnswerTheWindowThread) {
  Window w(listWindow(), "Kevlo:SlcARE");
  w.setBackend(backend());
  std::atomic<int> answer{ -1 };
  // cancelled starts out with a date, so that finding it empty at the end proves that the second
  // pickDate returned nothing.
  std::optional<rt::Date> picked, cancelled = rt::Date{ 1 };
  std::atomic<int> step{ 0 };
  ProcedureThread proc([&] {
    w.open();
    // A "|" in the text becomes a line break in the box, and the button set decides which buttons
    // it has. No default is named here, and the box is expected to take Yes.
    answer = w.message(Message{ .text = "Define Seguridad en Kelvo| para el Procedimiento :| ? "
                                        "Kevlo:SlcARE",
                                .caption = "KELVO VERSION 5.3",
                                .icon = Icon::Exclamation,
                                .buttons = kYes | kCancel });
    // Switched on before the pickers open and off after them, so that the cursor can be checked
    // while the first picker is still waiting.
    w.waitCursor(true);
    step = 1;
    picked = w.pickDate(rt::dateFromYmd(2024, 3, 15));
    cancelled = w.pickDate(rt::dateFromYmd(2024, 3, 15));
    w.waitCursor(false);
    w.close();
  });
  MessageDialog* box = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (box = openDialog<MessageDialog>()) != nullptr; }));
  EXPECT_EQ(box->text(), "Define Seguridad en Kelvo\n para el Procedimiento :\n ? Kevlo:SlcARE");
  EXPECT_EQ(box->windowTitle(), "KELVO VERSION 5.3");
  EXPECT_EQ(box->icon(), QMessageBox::Warning);
  EXPECT_EQ(box->parentWidget(), backend().widget(w)) << "modal to its window only";
  QStringList buttons;
  for (QAbstractButton* b : box->buttons()) buttons << b->text();
  // The order of a message box's buttons depends on the platform's style, so they are sorted
  // before comparing.
  buttons.sort();
  EXPECT_EQ(buttons, QStringList({ "&Sí", "Cancelar" }));
  EXPECT_EQ(box->defaultButton()->text(), "&Sí");
  if (!qEnvironmentVariableIsEmpty("KELVO_QT_SCREENSHOTS"))
    box->grab().save(qEnvironmentVariable("KELVO_QT_SCREENSHOTS") + "/message.png");
  box->defaultButton()->click();
  ASSERT_TRUE(spinUntil([&] { return answer == kYes; }));

  DatePickerDialog* picker = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (picker = openDialog<DatePickerDialog>()) != nullptr; }));
  EXPECT_EQ(step.load(), 1);
  EXPECT_TRUE(spinUntil([&] { return backend().widget(w)->cursor().shape() == Qt::WaitCursor; }));
  EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2024, 3, 15));
  // A date other than the one offered, so that the answer must come from the calendar and not from
  // the argument.
  picker->calendar()->setSelectedDate(QDate(2024, 4, 2));
  if (!qEnvironmentVariableIsEmpty("KELVO_QT_SCREENSHOTS"))
    picker->grab().save(qEnvironmentVariable("KELVO_QT_SCREENSHOTS") + "/date-picker.png");
  picker->accept();
  ASSERT_TRUE(spinUntil([&] {
    auto* next = openDialog<DatePickerDialog>();
    // The accepted picker may still be found for a moment, so the second one is recognised by
    // being a different object.
    return next && next != picker;
  }));
  openDialog<DatePickerDialog>()->reject();
  proc.join();
  EXPECT_EQ(picked, rt::dateFromYmd(2024, 4, 2));
  EXPECT_EQ(cancelled, std::nullopt);
}

// The wait cursor waits a moment before it shows, so that the page reads of a scroll, each
// a fraction of a millisecond, do not make it flicker; a read that lasts shows it.
TEST_F(QtTest, theWaitCursorShowsOnlyOnceAReadHasLastedAMoment) {
  Window w(listWindow(), "Kevlo:SlcARE");
  w.setBackend(backend());
  std::atomic<int> step{ 0 };
  std::atomic<bool> done{ false };
  ProcedureThread proc([&] {
    w.open();
    w.waitCursor(true);
    step = 1;
    // If an assertion fails before done is set, the limit still ends the loop, so the procedure's
    // thread finishes instead of holding up the join for ever.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    w.waitCursor(false);
    w.close();
  });
  ASSERT_TRUE(spinUntil([&] { return step.load() == 1 && backend().widget(w) != nullptr; }));
  // step is set after waitCursor(true), so the request is already queued by now; handling it here
  // means that the next check sees a request received but not yet shown.
  QCoreApplication::processEvents();  // the queued request to show it
  EXPECT_NE(backend().widget(w)->cursor().shape(), Qt::WaitCursor) << "not at once";
  EXPECT_TRUE(spinUntil([&] { return backend().widget(w)->cursor().shape() == Qt::WaitCursor; }));
  // Set only after the cursor has been seen, because the procedure then switches it off.
  done = true;
  proc.join();
}

// A list whose long read stops only when cancelled, as a view's read does.
class SlowRows : public MemoryListSource {
 public:
  using MemoryListSource::MemoryListSource;
  // Does no more than raise the flag, which the procedure's loop polls; it is atomic because the
  // loop runs on the window's thread while Cancelar is clicked on another.
  void cancel() override { cancelled = true; }
  std::atomic<bool> cancelled{ false };
};

// A read that keeps the wait cursor on past half a second shows a progress dialog whose
// Cancelar stops it; a quick one shows none.
TEST_F(QtTest, aLongReadShowsAProgressDialogThatCancelsIt) {
  WindowResource r{ .name = "Kelvo$Test09",
                    .title = "Totales",
                    .at = { 0, 0, 160, 100 },
                    .controls = {
                        { .use = "?BROWSE:1",
                          .kind = Kind::List,
                          .at = { 4, 4, 150, 90 },
                          .list = { .columns = { { .heading = "Código", .width = 40 } }, .queueFields = 1 } } } };
  Window w(r, "Kevlo:Totales");
  w.setBackend(backend());
  SlowRows rows({ { "A" }, { "B" } });
  std::atomic<int> step{ 0 };
  bool stopped = false;
  ProcedureThread proc([&] {
    w.bindList(1, &rows);
    w.open();
    // Switching the cursor off again has to drop the progress dialog that was due, not just the
    // cursor.
    w.waitCursor(true);  // a quick read
    w.waitCursor(false);
    step = 1;
    w.waitCursor(true);  // a long one: until cancelled
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!rows.cancelled && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stopped = rows.cancelled;
    w.waitCursor(false);
    step = 2;
    // Keeps the window open after the read, so that the dialog can be seen to go because the read
    // ended and not because its window did.
    while (w.waitEvent().kind != Event::Kind::CloseWindow) {
    }
    w.close();
  });
  // Looks for the dialog beneath the window's own widget and gives null while there is no widget,
  // no dialog or a hidden one, so it serves to wait both for its coming and for its going.
  auto progress = [&]() -> QProgressDialog* {
    QWidget* top = backend().widget(w);
    auto* p = top ? top->findChild<QProgressDialog*>("progress") : nullptr;
    return p && p->isVisible() ? p : nullptr;
  };
  ASSERT_TRUE(spinUntil([&] { return step.load() >= 1 && backend().widget(w) != nullptr; }));
  // By now the quick read is over and the long one may have begun; 100 ms is well short of the
  // half second after which the dialog is due.
  QTest::qWait(100);
  EXPECT_EQ(progress(), nullptr) << "a quick read shows no progress";
  QProgressDialog* dialog = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (dialog = progress()) != nullptr; }));
  EXPECT_EQ(dialog->labelText(), QString::fromUtf8("Leyendo los datos…"));
  screenshot(backend(), w, "progress");
  auto* cancel = dialog->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "&Cancelar");
  cancel->click();
  ASSERT_TRUE(spinUntil([&] { return step.load() == 2; }));
  EXPECT_TRUE(stopped);
  // Step 2 says that the procedure has switched the cursor off; the dialog closes on this thread,
  // possibly a little later.
  ASSERT_TRUE(spinUntil([&] { return progress() == nullptr; }));
  backend().widget(w)->close();
  proc.join();
}

// A column the person drags to another width reaches the window (to be kept in its settings);
// widths the window sets (restored from them) are shown.
TEST_F(QtTest, columnWidthsGoBothWaysBetweenThePersonAndTheWindow) {
  const WindowResource r = codeNameList("Kelvo$Test10", "Anchos", 200);
  Window w(r, "Kevlo:Anchos");
  w.setBackend(backend());
  EventLog log;
  ProcedureThread proc([&] {
    MemoryListSource rows(std::vector<Row>{ { "A", "Uno" } });
    w.bindList(1, &rows);
    runUntilClosed(w, log);
  });
  ASSERT_TRUE(spinUntil([&] { return backend().widget(w) != nullptr; }));
  auto* list = child<ListView>(w, "?BROWSE:1");
  ASSERT_NE(list, nullptr);
  // The widget carries its view as a property. The view's units are the ones this window was laid
  // out with, so widths convert to pixels and back with the same factor.
  auto* view = qobject_cast<WindowView*>(backend().widget(w)->property("kelvoView").value<QObject*>());
  ASSERT_NE(view, nullptr);
  const DialogUnits& du = view->units();
  // The drag sets pixels and the window has to hold 70 units again, so the width makes a round
  // trip through du.
  list->header()->resizeSection(0, du.x(70));  // as a drag ends
  // The window has no widths of its own until a column is changed, so a list that is no longer
  // empty means that the drag has arrived.
  ASSERT_TRUE(spinUntil([&] { return !w.columnWidths(1).empty(); }));
  EXPECT_EQ(w.columnWidths(1), (std::vector<int>{ 70, 0 })) << "the other column is as designed";

  // A 0 stands for the designed width: the first column returns from the dragged 70 to its 40
  // units while the second takes 150.
  w.setColumnWidths(1, { 0, 150 });
  ASSERT_TRUE(spinUntil([&] { return list->header()->sectionSize(1) == du.x(150); }));
  EXPECT_EQ(list->header()->sectionSize(0), du.x(40));
  backend().widget(w)->close();
  proc.join();
}

}  // namespace
}  // namespace kelvo::ui::qt::test
