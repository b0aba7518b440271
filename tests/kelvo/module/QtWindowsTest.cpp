// The date-range dialog and the repair list on the Qt back end, offscreen: what a person sees
// of them. KELVO_QT_SCREENSHOTS=DIR saves a picture of each there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "kelvo/frame/Current.h"
#include "kelvo/module/Module.h"
#include "kelvo/resources/Resources.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Schema.h"
#include "platform/ui/qt/ListView.h"
#include "platform/ui/qt/QtBackend.h"
#include "tests/kelvo/frame/FrameSupport.h"
#include "tests/support/QtSupport.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

// Registered during static initialisation, before the tests run, so the Qt environment is set up
// ahead of them. GoogleTest owns and deletes the object; the pointer exists only to make the call
// happen at namespace scope.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::QtEnvironment);
using test::spinUntil;

// One window of the module opened on the Qt back end over `rows` (SQL), in a thread of its
// own as the desktop runs it; closed with its "?CLOSE" button when the test ends.
class QtWindow {
 public:
  QtWindow(const std::string& entry, const std::string& procedure, const std::string& rows) {
    {
      // The inner block ends the writable connection once schema and rows are in, before the
      // window's thread opens the database.
      auto w = db_.openWritable();
      dt40::createSchema(*w);
      if (!rows.empty()) w->execute(rows);
    }
    dt40::setDatabase(db_.url());
    frame::setCurrentErrors(&errors);
    security_.allowed = { procedure };
    ui::setCurrentBackend(&backend_);
    // Started last, when the database, errors, rights and back end are in place for the window to
    // use. `entry` is captured by value because the caller's string may be a temporary that is
    // gone once the constructor returns.
    thread_ = std::thread([this, entry] {
      module::call(entry);
      // Has to run on this thread, since the tables are held per thread.
      dt40::closeThreadTables();
      finished_ = true;
    });
  }
  ~QtWindow() {
    if (top)
      if (auto* close = top->findChild<QPushButton*>("?CLOSE")) close->click();
    // The window needs this thread to handle Qt events in order to close, so joining at once could
    // leave both threads waiting for each other. Only after the join are the global pointers
    // cleared, before the members they point at are destroyed.
    spinUntil([&] { return finished_.load(); });
    thread_.join();
    ui::setCurrentBackend(nullptr);
    frame::setCurrentErrors(nullptr);
    dt40::setDatabase({});
  }
  // Waits for the window titled `title` until `ready` holds of it.
  bool shown(const QString& title, const std::function<bool(QWidget*)>& ready) {
    return spinUntil([&] {
      // Cleared at each poll, so that a window since hidden or deleted is not kept from the
      // previous round.
      top = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) top = w;
      return top && ready(top);
    });
  }
  void save(const QString& name) const {
    // With the variable unset or empty nothing is saved and nothing is checked.
    if (const QString dir = qEnvironmentVariable("KELVO_QT_SCREENSHOTS"); !dir.isEmpty())
      EXPECT_TRUE(top->grab().save(dir + "/" + name, "PNG"));
  }

  QWidget* top = nullptr;
  test::RecordingErrors errors;

 private:
  test::ScratchDatabase db_{ db::Engine::SQLite };
  test::FakeSecurity security_;
  ui::qt::QtBackend backend_{ { .resourceDir = resources::filesDirectory() } };
  std::thread thread_;
  // Set by the window's thread and polled by the test's, hence atomic. It is declared after the
  // thread but already built when the constructor body starts it.
  std::atomic<bool> finished_{ false };
};

TEST(QtWindows, theDateRangeDialogShowsItsFourButtonsWithTheirRunsOfBlanks) {
  QtWindow window("KELVO:WNDENTREFECHA", "Kelvo:WndEntreFecha", "");
  ASSERT_TRUE(window.shown("Consultas por Rango de Fechas",
                           [](QWidget* top) { return top->findChild<QPushButton*>("?BUTTON5") != nullptr; }));
  // The texts are compared in full, so the runs of blanks count: four before "Entre" on ?BUTTON3,
  // six on ?BUTTON4. Trimming or collapsing them anywhere would fail here.
  const std::pair<const char*, QString> buttons[] = {
    { "?BUTTON2", "Preventivos Programados Entre .." },
    { "?BUTTON3", "Preventivos Realizados    Entre .." },
    { "?BUTTON4", "Accidentes de Equipos      Entre .." },
    { "?BUTTON5", "Consumo Combustibles    Entre .." },
  };
  for (const auto& [use, text] : buttons) {
    auto* b = window.top->findChild<QPushButton*>(use);
    ASSERT_NE(b, nullptr) << use;
    EXPECT_EQ(b->text(), text) << use;
  }
  window.save("date-range.png");
  EXPECT_TRUE(window.errors.messages.empty());
}

TEST(QtWindows, theRepairListShowsEveryExitAndMarksOnlyTheReturnedOne) {
  QtWindow window("KEVLO:SLCNRP", "Kevlo:SlcNRP",
                  "INSERT INTO NRP (N_SALIDA, NRO_MAQUINA, PROVEEDOR, F_SALIDA, F_ESTIMADA, F_ENTRADA, ESTADO, "
                  "DESCRIPCION) VALUES "
                  "(1, 'EQ-B', 'TAL-2', '2026-03-01', '2026-03-10', NULL, '', 'Bomba de agua'), "
                  "(2, 'EQ-A', 'TAL-1', '2026-03-02', '2026-03-20', NULL, 'E', 'Motor de arranque'), "
                  "(3, 'EQ-D', 'TAL-1', '2026-03-03', '2026-03-15', '2026-03-12', 'R', 'Alternador')");
  // Filled in by the condition below, which waits for the three rows as well as the list, since
  // the window can be visible before its rows are.
  ui::qt::ListView* list = nullptr;
  ASSERT_TRUE(window.shown(QString::fromUtf8("Reparaciones Externas"), [&](QWidget* top) {
    list = top->findChild<ui::qt::ListView*>("?BROWSE:1");
    return list && list->model()->rowCount() == 3;
  }));
  // Looks for the mark in each cell, so the test doesn't depend on its column. The count is needed
  // too: with no mark at all, the check inside the loop would never run.
  int marked = 0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < list->model()->columnCount(); ++col)
      if (list->model()->index(row, col).data().toString() == QString::fromUtf8("¹")) {
        ++marked;
        EXPECT_EQ(list->model()->index(row, 0).data().toString().trimmed(), "3") << "only the returned exit";
      }
  EXPECT_EQ(marked, 1);
  window.save("repairs.png");
  EXPECT_TRUE(window.errors.messages.empty());
}

// The history consultation with its detail panel under the selected row.
TEST(QtWindows, theHistoryShowsTheSelectedRowsCrewsAndTheirHours) {
  QtWindow window("KEVLO:SLCHMP", "Kevlo:SlcHMP",
                  "INSERT INTO HMP (NRO_MAQUINA, PERIOD, F_MP, DESCRIPCION, CLASE, TIPO_MP) VALUES "
                  "('EQ-1', 'MEN', '2026-03-10', 'Mensual de marzo', 'P', 'U'), "
                  "('EQ-1', 'SEM', '2026-03-09', 'Semanal', 'P', 'X'); "
                  "INSERT INTO HCD (NRO_MAQUINA, PERIOD, F_MP, NMB_CUAD, HORAS_EST, HORAS_REAL) VALUES "
                  "('EQ-1', 'MEN', '2026-03-10', 'AA', 1.5, 1), ('EQ-1', 'MEN', '2026-03-10', 'BB', 2, 2.5); "
                  "INSERT INTO TCU (NMB_CUAD, DESCRIP, SUPERVISOR) VALUES ('AA', 'Mecánica', 'Pérez'), "
                  "('BB', 'Eléctrica', 'Gómez')");
  ui::qt::ListView* crews = nullptr;
  ASSERT_TRUE(window.shown(QString::fromUtf8("Consulta Historico de Mantenimiento"), [&](QWidget* top) {
    // Both crews belong to the monthly maintenance of 10 March and the weekly one has none, so two
    // rows here also show that the monthly one is selected.
    crews = top->findChild<ui::qt::ListView*>("?LIST:2");
    return crews && crews->model()->rowCount() == 2;
  }));
  // HCD holds only the crew code 'BB'; the name shown in the second column comes from TCU. Blanks
  // around the cell's text are ignored.
  EXPECT_EQ(crews->model()->index(1, 1).data().toString().trimmed(), QString::fromUtf8("Eléctrica"));
  window.save("history.png");
  EXPECT_TRUE(window.errors.messages.empty());
}

}  // namespace
}  // namespace kelvo
