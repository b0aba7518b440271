// The preventive consultation and the associated equipment on the Qt back end, offscreen:
// the panel's three lists with their group headings, the totals, the equipment entry and its
// lookup button. KELVO_QT_SCREENSHOTS=DIR saves a picture of each there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "kelvo/resources/Resources.h"
#include "platform/ui/qt/ListView.h"
#include "platform/ui/qt/QtBackend.h"
#include "tests/kelvo/consultations/PlanFixture.h"

namespace kelvo {
namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kelvo_consultations_qt_tests";
    static char* argv[] = { name, nullptr };
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Turns the GUI loop until `done` holds; the bound only keeps a broken run from hanging.
bool spinUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  QCoreApplication::processEvents();
  return true;
}

QWidget* topLevel(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

QString headingOf(ui::qt::ListView* list, int column) {
  return list->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// A window procedure of the module on its own thread, shown by the Qt back end.
class QtWindow {
 public:
  QtWindow(std::string entry, const QString& title) : title_(title) {
    thread_ = std::thread([this, entry] {
      module::call(entry);
      dt40::closeThreadTables();
      finished = true;
    });
  }
  ~QtWindow() {
    if (QWidget* top = topLevel(title_)) top->close();
    spinUntil([this] { return finished.load(); });
    thread_.join();
  }
  QWidget* top() const { return topLevel(title_); }
  ui::qt::ListView* list(const char* use) const {
    QWidget* t = top();
    return t ? t->findChild<ui::qt::ListView*>(use) : nullptr;
  }
  void screenshot(const QString& name) const {
    if (const QString dir = qEnvironmentVariable("KELVO_QT_SCREENSHOTS"); !dir.isEmpty())
      EXPECT_TRUE(top()->grab().save(dir + "/" + name + ".png", "PNG"));
  }
  std::atomic<bool> finished{ false };

 private:
  QString title_;
  std::thread thread_;
};

class QtConsultations : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writePlan(*db.openWritable());
    dt40::setDatabase(db.url());
    frame::setCurrentErrors(&errors);
    test::setLogin("consulta", "CONS");
    for (const module::Export& e : module::exports()) security.allowed.insert(std::string(e.procedure));
    ui::setCurrentBackend(&backend);
  }
  void TearDown() override {
    ui::setCurrentBackend(nullptr);
    frame::setCurrentErrors(nullptr);
    dt40::setDatabase({});
  }
  test::ScratchDatabase db{ db::Engine::SQLite };
  test::RecordingErrors errors;
  test::FakeSecurity security;
  ui::qt::QtBackend backend{ { .resourceDir = resources::filesDirectory() } };
};

TEST_F(QtConsultations, thePreventiveConsultationShowsThePanelsListsUnderTheirGroupsAndTheTotals) {
  QtWindow w("KEVLO:SLCMSIUOP", "Consulta de Preventivos");
  ASSERT_TRUE(spinUntil([&] {
    auto* plan = w.list("?BROWSE:1");
    return plan && plan->model()->rowCount() >= 5;
  })) << "the window did not show the plan";
  ui::qt::ListView* plan = w.list("?BROWSE:1");
  plan->table()->selectRow(3);  // EQ-1 M: two crews
  ui::qt::ListView* crews = w.list("?LIST:2");
  ASSERT_NE(crews, nullptr);
  ASSERT_TRUE(spinUntil([&] { return crews->model()->rowCount() == 2; }));
  EXPECT_TRUE(plan->header()->twoRows());
  EXPECT_EQ(plan->header()->groupHeading(0), "Preventivo");
  EXPECT_EQ(plan->header()->groupHeading(8), "Unidades Operativas");
  EXPECT_EQ(crews->header()->groupHeading(2), "Horas");
  EXPECT_EQ(headingOf(crews, 3), "Reales");
  EXPECT_EQ(w.list("?LIST:3")->header()->groupHeading(2), "Cantidad");
  EXPECT_EQ(w.list("?LIST")->model()->rowCount(), 2);
  auto* estimated = w.top()->findChild<QWidget*>("?LOC:H_ES");
  ASSERT_NE(estimated, nullptr);
  auto* label = qobject_cast<QLabel*>(estimated);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().trimmed(), "3");
  w.screenshot("SlcMSIUOP");
}

}  // namespace
}  // namespace kelvo
