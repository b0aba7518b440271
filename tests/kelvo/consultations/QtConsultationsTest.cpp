// The preventive consultation, the consultation by location and the associated equipment on
// the Qt back end, offscreen: the panel's three lists with their group headings, the totals,
// the equipment entry and its lookup button. KELVO_QT_SCREENSHOTS=DIR saves a picture of
// each there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "kelvo/data/ModuleVariables.h"
#include "kelvo/resources/Resources.h"
#include "platform/ui/qt/ListView.h"
#include "platform/ui/qt/QtBackend.h"
#include "tests/kelvo/consultations/PlanFixture.h"
#include "tests/kelvo/frame/QtFrameSupport.h"
#include "tests/support/QtSupport.h"

namespace kelvo {
namespace {

// Static initialisation registers the environment before the tests run, and the pointer exists
// only to give that call something to initialise. GoogleTest takes ownership of the environment,
// so nothing here may delete it.
[[maybe_unused]] const auto* const kQt = ::testing::AddGlobalTestEnvironment(new test::QtEnvironment);

using test::spinUntil;
using test::topLevel;

QString headingOf(ui::qt::ListView* list, int column) {
  return list->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// A window procedure of the module on its own thread, shown by the Qt back end; its window
// is closed when the test ends.
class QtWindow {
 public:
  // The lambda holds its own copy of the entry name, because the procedure's thread may still need
  // it after the constructor has returned.
  QtWindow(std::string entry, const QString& title) : title_(title), procedure_([entry] { module::call(entry); }) {}
  // This body runs before the members are destroyed, so the window is told to close while
  // procedure_ still exists. If the window never appeared, topLevel gives null and there is
  // nothing to close.
  ~QtWindow() {
    if (QWidget* top = topLevel(title_)) top->close();
  }
  // Looked up by title on each call and not kept, so it gives null until the window is up. Two
  // windows with the same title could not be told apart here.
  QWidget* top() const { return topLevel(title_); }
  // Gives null while the window or the list does not exist yet, which lets the spinUntil
  // conditions call it from the very start and simply try again.
  ui::qt::ListView* list(const char* use) const {
    QWidget* t = top();
    return t ? t->findChild<ui::qt::ListView*>(use) : nullptr;
  }
  void screenshot(const QString& name) const { test::screenshot(top(), name + ".png"); }

 private:
  QString title_;
  test::QtProcedure procedure_;
};

class QtConsultations : public ::testing::Test {
 protected:
  // Allows every procedure the module exports, so a window that fails to open in these tests was
  // not turned away for lack of a right.
  void SetUp() override {
    test::setLogin("consulta", "CONS");
    for (const module::Export& e : module::exports()) qt.security.allowed.insert(std::string(e.procedure));
  }
  test::QtModule qt{ test::insertPlan, {} };
};

TEST_F(QtConsultations, thePreventiveConsultationShowsThePanelsListsUnderTheirGroupsAndTheTotals) {
  QtWindow w("KEVLO:SLCMSIUOP", "Consulta de Preventivos");
  // The window belongs to another thread, so the test polls until it has filled. Five rows are
  // asked for because row 3, counted from 0, is selected next.
  ASSERT_TRUE(spinUntil([&] {
    auto* plan = w.list("?BROWSE:1");
    return plan && plan->model()->rowCount() >= 5;
  })) << "the window did not show the plan";
  ui::qt::ListView* plan = w.list("?BROWSE:1");
  // Selecting a row refills the panel's lists, so the crews are awaited below before anything in
  // the panel is checked.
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
  // This list and the total below get no wait of their own: the test counts on them being filled
  // by the time the crews list shows its two rows.
  EXPECT_EQ(w.list("?LIST")->model()->rowCount(), 2);
  // Found as a plain widget first and cast afterwards, so a missing control and a control of
  // another class fail at different assertions.
  auto* estimated = w.top()->findChild<QWidget*>("?LOC:H_ES");
  ASSERT_NE(estimated, nullptr);
  auto* label = qobject_cast<QLabel*>(estimated);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().trimmed(), "3");
  w.screenshot("SlcMSIUOP");
}

TEST_F(QtConsultations, theAssociatedEquipmentShowsTheEntryItsLookupButtonAndTheUnitsPreventives) {
  // Must be set before the QtWindow is built, because the procedure reads the equipment number on
  // its own thread from then on.
  data::GLO().NRO_MAQUINA.assign("EQ-1");
  QtWindow w("KEVLO:SLCMAQA", QString::fromUtf8("Relación de Equipos Asociados"));
  // Both lists are awaited together, since the units and their preventives may fill at different
  // moments.
  ASSERT_TRUE(spinUntil([&] {
    auto* units = w.list("?BROWSE:1");
    auto* plan = w.list("?LIST");
    return units && plan && units->model()->rowCount() == 2 && plan->model()->rowCount() == 2;
  })) << "the window did not show the associated units and their preventives";
  auto* entry = w.top()->findChild<QLineEdit*>("?GLO:NRO_MAQUINA");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text().trimmed(), "EQ-1");
  auto* lookup = w.top()->findChild<QPushButton*>("?CALLLOOKUP");
  ASSERT_NE(lookup, nullptr);
  EXPECT_EQ(lookup->text(), "...");
  EXPECT_TRUE(lookup->isVisible());
  auto* description = qobject_cast<QLabel*>(w.top()->findChild<QWidget*>("?MAQ:DESCRIPCION"));
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->text().trimmed(), QString::fromUtf8("Prensa hidráulica"));
  EXPECT_EQ(headingOf(w.list("?LIST"), 1), QString::fromUtf8("Périodo"));
  for (const char* name : { "?BUTTON6", "?BUTTON7", "?BUTTON8" }) {
    auto* b = w.top()->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(b->isVisible()) << name;
  }
  w.screenshot("SlcMAQA");
}

TEST_F(QtConsultations, theConsultationByLocationShowsThePanelOfTheSelectedPreventive) {
  QtWindow w("KEVLO:SLCMSIUBICACION", QString::fromUtf8("Consulta de Preventivos por Localización"));
  ASSERT_TRUE(spinUntil([&] {
    auto* plan = w.list("?BROWSE:1");
    return plan && plan->model()->rowCount() >= 5;
  })) << "the window did not show the plan";
  // Same selection as in the preventive consultation, but here the crews list has its "Horas"
  // group starting at column 3 instead of 2.
  w.list("?BROWSE:1")->table()->selectRow(3);  // EQ-1 M: no department, so in key order
  ui::qt::ListView* crews = w.list("?LIST:2");
  ASSERT_NE(crews, nullptr);
  ASSERT_TRUE(spinUntil([&] { return crews->model()->rowCount() == 2; }));
  EXPECT_EQ(crews->header()->groupHeading(3), "Horas");
  EXPECT_EQ(w.list("?LIST")->model()->rowCount(), 2);
  EXPECT_EQ(w.list("?LIST:3")->model()->rowCount(), 1);
  auto* estimated = qobject_cast<QLabel*>(w.top()->findChild<QWidget*>("?LOC:H_ES"));
  ASSERT_NE(estimated, nullptr);
  EXPECT_EQ(estimated->text().trimmed(), "3");
  // findChild gives null when no such button exists, so this checks that the button is absent and
  // not merely hidden.
  EXPECT_EQ(w.top()->findChild<QPushButton*>("?BUTTON4"), nullptr) << "no workers button";
  auto* location = w.top()->findChild<QPushButton*>("?BUTTON3");
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->text(), "Consultar Ubicacion");
  w.screenshot("SlcMSIubicacion");
}

}  // namespace
}  // namespace kelvo
