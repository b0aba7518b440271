// The equipment selector on the Qt back end, offscreen: typing an equipment number on its list
// with real key events, fast and slow, lands on the number typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/dt40/DT40.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Schema.h"
#include "platform/dt40/Variables.h"
#include "platform/runtime/Text.h"
#include "platform/tebo9/Tebo9.h"
#include "platform/ui/qt/ListView.h"
#include "platform/ui/qt/QtBackend.h"
#include "tests/support/QtSupport.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

[[maybe_unused]] const auto* const kQt = ::testing::AddGlobalTestEnvironment(new test::QtEnvironment);

using test::spinUntil;

ui::qt::ListView* selectorList() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == QString::fromUtf8("Selección de Equipos"))
      return w->findChild<ui::qt::ListView*>("?BROWSE:1");
  return nullptr;
}

QString selectedNumber(ui::qt::ListView* list) {
  const std::size_t row = list->page().selected;
  return row == 0 ? QString() : list->model()->index(static_cast<int>(row) - 1, 0).data().toString();
}

// What the window system sends for a double-click: press, release, press, double-click, release.
void doubleClick(QWidget* w, QPoint at) {
  QTest::mouseClick(w, Qt::LeftButton, {}, at);
  QTest::mousePress(w, Qt::LeftButton, {}, at);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &dbl);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

class QtSlcMAQ : public ::testing::TestWithParam<int> {};

// "cmi" typed one key per interval: each key reaches the locator once, whatever the interval
// (keys joined by the list view and appended again once landed on CFR-0001).
TEST_P(QtSlcMAQ, typingANumberOnTheListLandsOnItAtAnyTypingSpeed) {
  const int interval = GetParam();
  test::ScratchDatabase db(db::Engine::SQLite);
  {
    auto w = db.openWritable();
    dt40::createSchema(*w);
    w->execute(
        "INSERT INTO MAQ (NRO_MAQUINA, DESCRIPCION) VALUES ('CAT-0001', 'Cargador'), ('CCM-0001', 'Compresor'), "
        "('CFR-0001', 'Camión frigorífico'), ('CMI-0001', 'Camión minero'), ('CMI-0002', 'Camión minero 2'), "
        "('EXC-0001', 'Excavadora')");
  }
  dt40::setDatabase(db.url());
  ui::qt::QtBackend backend;
  ui::setCurrentBackend(&backend);

  std::atomic<bool> finished{ false };
  int response = 0;
  std::string chosen;
  std::thread procedure([&] {
    dt40::MAQ().NRO_MAQUINA.assign("");
    dt40::GlobalRequest() = 4;
    tebo9::SLCMAQ();
    response = dt40::GlobalResponse();
    chosen = std::string(rt::clip(dt40::MAQ().NRO_MAQUINA.view()));
    dt40::closeThreadTables();
    finished = true;
  });

  ui::qt::ListView* list = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    list = selectorList();
    return list && list->model()->rowCount() == 6;
  }));
  list->table()->setFocus();
  QStringList tips;
  QObject::connect(list, &ui::qt::ListView::typedChanged, [&](const QString& t) { tips << t; });
  for (char key : std::string("cmi")) {
    QTest::keyClick(list->table(), key);
    QTest::qWait(interval);
  }
  ASSERT_TRUE(spinUntil([&] { return list->page().typed == "CMI"; })) << list->page().typed;
  EXPECT_EQ(selectedNumber(list), "CMI-0001");
  EXPECT_EQ(tips.last(), "CMI") << "what is sought is shown while typing";
  if (const QString dir = qEnvironmentVariable("KELVO_QT_SCREENSHOTS"); !dir.isEmpty() && interval == 50)
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/equipment-selector-typing.png", "PNG");

  // A backspace takes the last key back: "CM" still stands on CMI-0001.
  QTest::keyClick(list->table(), Qt::Key_Backspace);
  ASSERT_TRUE(spinUntil([&] { return list->page().typed == "CM"; }));
  EXPECT_EQ(selectedNumber(list), "CMI-0001");

  // Double-clicking the row chooses it, as the select button does.
  const QPoint at = list->table()->visualRect(list->model()->index(3, 0)).center();
  doubleClick(list->table()->viewport(), at);
  ASSERT_TRUE(spinUntil([&] { return finished.load(); }));
  procedure.join();
  EXPECT_EQ(response, 1);
  EXPECT_EQ(chosen, "CMI-0001");

  ui::setCurrentBackend(nullptr);
  dt40::setDatabase({});
}

INSTANTIATE_TEST_SUITE_P(Intervals, QtSlcMAQ, ::testing::Values(50, 1000),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

}  // namespace
}  // namespace kelvo
