// The date-range dialog and the repair list on the Qt back end, offscreen: what a person sees
// of them. KELVO_QT_SCREENSHOTS=DIR saves a picture of each there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "kelvo/frame/Current.h"
#include "kelvo/module/Module.h"
#include "kelvo/resources/Resources.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Schema.h"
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

// One window of the module opened on the Qt back end over `rows` (SQL), in a thread of its
// own as the desktop runs it; closed with its "?CLOSE" button when the test ends.
class QtWindow {
 public:
  QtWindow(const std::string& entry, const std::string& procedure, const std::string& rows)
      : qt(
            [&](db::Connection& w) {
              if (!rows.empty()) w.execute(rows);
            },
            { procedure }),
        procedure_([entry] { module::call(entry); }) {}
  ~QtWindow() {
    if (top)
      if (auto* close = top->findChild<QPushButton*>("?CLOSE")) close->click();
  }
  // Waits for the window titled `title` until `ready` holds of it.
  bool shown(const QString& title, const std::function<bool(QWidget*)>& ready) {
    return spinUntil([&] {
      top = test::topLevel(title);
      return top && ready(top);
    });
  }
  void save(const QString& name) const { test::screenshot(top, name); }

  test::QtModule qt;
  QWidget* top = nullptr;

 private:
  test::QtProcedure procedure_;
};

TEST(QtWindows, theDateRangeDialogShowsItsFourButtonsWithTheirRunsOfBlanks) {
  QtWindow window("KELVO:WNDENTREFECHA", "Kelvo:WndEntreFecha", "");
  ASSERT_TRUE(window.shown("Consultas por Rango de Fechas",
                           [](QWidget* top) { return top->findChild<QPushButton*>("?BUTTON5") != nullptr; }));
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
  EXPECT_TRUE(window.qt.errors.messages.empty());
}

TEST(QtWindows, theRepairListShowsEveryExitAndMarksOnlyTheReturnedOne) {
  QtWindow window("KEVLO:SLCNRP", "Kevlo:SlcNRP",
                  "INSERT INTO NRP (N_SALIDA, NRO_MAQUINA, PROVEEDOR, F_SALIDA, F_ESTIMADA, F_ENTRADA, ESTADO, "
                  "DESCRIPCION) VALUES "
                  "(1, 'EQ-B', 'TAL-2', '2026-03-01', '2026-03-10', NULL, '', 'Bomba de agua'), "
                  "(2, 'EQ-A', 'TAL-1', '2026-03-02', '2026-03-20', NULL, 'E', 'Motor de arranque'), "
                  "(3, 'EQ-D', 'TAL-1', '2026-03-03', '2026-03-15', '2026-03-12', 'R', 'Alternador')");
  ui::qt::ListView* list = nullptr;
  ASSERT_TRUE(window.shown(QString::fromUtf8("Reparaciones Externas"), [&](QWidget* top) {
    list = top->findChild<ui::qt::ListView*>("?BROWSE:1");
    return list && list->model()->rowCount() == 3;
  }));
  int marked = 0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < list->model()->columnCount(); ++col)
      if (list->model()->index(row, col).data().toString() == QString::fromUtf8("¹")) {
        ++marked;
        EXPECT_EQ(list->model()->index(row, 0).data().toString().trimmed(), "3") << "only the returned exit";
      }
  EXPECT_EQ(marked, 1);
  // The state is the last column: it takes what the list has left, room for its heading.
  const int last = list->model()->columnCount() - 1;
  EXPECT_EQ(list->model()->headerData(last, Qt::Horizontal, Qt::DisplayRole).toString(), "Estado");
  EXPECT_GE(list->header()->sectionSize(last), list->header()->headingWidth(last));
  window.save("repairs.png");
  EXPECT_TRUE(window.qt.errors.messages.empty());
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
    crews = top->findChild<ui::qt::ListView*>("?LIST:2");
    return crews && crews->model()->rowCount() == 2;
  }));
  EXPECT_EQ(crews->model()->index(1, 1).data().toString().trimmed(), QString::fromUtf8("Eléctrica"));
  window.save("history.png");
  EXPECT_TRUE(window.qt.errors.messages.empty());
}

}  // namespace
}  // namespace kelvo
