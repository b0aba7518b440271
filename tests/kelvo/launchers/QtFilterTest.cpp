// The classification filter on the Qt back end, offscreen: the classification list, the form
// with a range typed, the consultation and the location viewer, as a person drives them.
// KELVO_QT_SCREENSHOTS=DIR saves a picture of each window there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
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
#include "tests/kelvo/launchers/FilterFixture.h"
#include "tests/support/QtSupport.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

// Registered during static initialisation, before the tests run; GoogleTest takes ownership of the
// environment, so nothing here deletes it.
[[maybe_unused]] const auto* const kQt = ::testing::AddGlobalTestEnvironment(new test::QtEnvironment);

using test::screenshot;
using test::spinUntil;
using test::topLevel;

// Types into an entry as a person does, and leaves it.
void typeInto(QWidget* top, const char* use, const QString& text) {
  auto* edit = top->findChild<QLineEdit*>(use);
  ASSERT_NE(edit, nullptr) << use;
  edit->setFocus();
  // With the old text selected, the first key replaces it instead of adding to it.
  edit->selectAll();
  QTest::keyClicks(edit, text);
  // Key clicks alone do not end the edit, so the signal is raised by hand; the form's reaction to
  // leaving an entry, such as Desde filling Hasta, depends on it.
  emit edit->editingFinished();
}

TEST(QtFilter, theClassificationsTheFormTheConsultationAndTheViewer) {
  test::QtModule qt([](db::Connection& w) { test::fillFilterPlant(w, "CIA1"); },
                    { "Kelvo:WinClaMSI", "Kelvo:FrmClaMSI", "Kevlo:SlcMSIubicacion", "Kevlo:WndVerUBC" });
  // CIAUSR has to be the company the plant was filled for, and is set before the call because the
  // windows opened by it work for that company. The procedure stays open while the test drives its
  // windows, and is joined at the end.
  test::QtProcedure procedure([] {
    dt40::GLO().CIAUSR = "CIA1";
    module::call("KELVO:WINCLAMSI");
  });

  QWidget* top = nullptr;
  ui::qt::ListView* list = nullptr;
  // Window and list are looked up again on each turn, since neither need exist at first; two rows
  // mean that both classifications have arrived.
  ASSERT_TRUE(spinUntil([&] {
    top = topLevel("Seleccion de Campos de Clasificacion");
    list = top ? top->findChild<ui::qt::ListView*>("?LIST1") : nullptr;
    return list && list->model()->rowCount() == 2;
  })) << "the classification list did not show";
  EXPECT_EQ(list->model()->index(1, 1).data().toString(), QString::fromUtf8("Área"));
  list->table()->selectRow(1);
  // The table counts rows from 0 and the page from 1, so table row 1 is selected == 2. The wait
  // comes before the button is pressed, because the form opens for the selected classification.
  ASSERT_TRUE(spinUntil([&] { return list->page().selected == 2; }));
  screenshot(top, "clasificaciones.png");

  top->findChild<QPushButton*>("?IndicarClasificacion")->click();
  QWidget* form = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (form = topLevel("Asignar Clasificacion")) != nullptr; }));
  auto* priority = form->findChild<QSpinBox*>("?QCL:CNS");
  ASSERT_NE(priority, nullptr);
  // A priority above 0 is what makes the classification count as chosen. setValue does not emit
  // editingFinished, so that follows by hand.
  priority->setValue(1);
  emit priority->editingFinished();
  typeInto(form, "?QCL:DESDE", "02");
  // Checked before Hasta is typed over; afterwards the copied value could no longer be seen.
  ASSERT_TRUE(spinUntil([&] { return form->findChild<QLineEdit*>("?QCL:HASTA")->text() == "02"; }))
      << "leaving Desde fills Hasta";
  typeInto(form, "?QCL:HASTA", "O'Brien");
  QCoreApplication::processEvents();
  screenshot(form, "formulario.png");
  form->findChild<QPushButton*>("?Button2")->click();
  // The form closes first and the list is refreshed after it, so each is waited for; column 2
  // holds the lower bound.
  ASSERT_TRUE(spinUntil([&] { return topLevel("Asignar Clasificacion") == nullptr; }));
  ASSERT_TRUE(spinUntil([&] { return list->model()->index(1, 2).data().toString() == "02"; }));
  screenshot(top, "clasificaciones-elegidas.png");

  top->findChild<QPushButton*>("?ContinuarInforme")->click();
  QWidget* consultation = nullptr;
  ui::qt::ListView* preventives = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    consultation = topLevel("Consulta de Preventivos por Localización");
    preventives = consultation ? consultation->findChild<ui::qt::ListView*>("?BROWSE:1") : nullptr;
    return preventives && preventives->model()->rowCount() > 0;
  })) << "the consultation did not show its preventives";
  // Only Area has a range, so both branches qualify. Area 02 holds M5 to M8, of which M6 and M8
  // are in D1, and the lower number comes first.
  EXPECT_EQ(preventives->model()->index(0, 0).data().toString(), "M6") << "area 02, department D1 first";
  screenshot(consultation, "consulta-localizacion.png");
  consultation->findChild<QPushButton*>("?BUTTON3")->click();
  QWidget* viewer = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (viewer = topLevel("Ver Localizacion de Preventivos")) != nullptr; }));
  // The window can be up before its description is filled in, so the text itself is awaited; it is
  // the description stored for area code 02.
  ASSERT_TRUE(spinUntil([&] {
    auto* d = viewer->findChild<QLabel*>("?LOC:DESCRIPCION_2");
    return d && d->text() == QString::fromUtf8("Área 02");
  }));
  // The prompt must exist and be hidden: looking only for invisibility would say nothing about a
  // control that had been renamed.
  auto* unused = viewer->findChild<QWidget*>("?MSI:DPTO:PROMPT");
  ASSERT_NE(unused, nullptr);
  EXPECT_FALSE(unused->isVisible()) << "the company does not classify by department";
  screenshot(viewer, "ubicacion.png");

  // Windows are closed from the innermost outwards, each seen gone before the one beneath it is
  // used. Cancelling the classification list ends the procedure, which lets the join succeed, and
  // the collected errors are read only after that.
  viewer->findChild<QPushButton*>("?Close")->click();
  ASSERT_TRUE(spinUntil([&] { return topLevel("Ver Localizacion de Preventivos") == nullptr; }));
  consultation->findChild<QPushButton*>("?CLOSE")->click();
  ASSERT_TRUE(spinUntil([&] { return topLevel("Consulta de Preventivos por Localización") == nullptr; }));
  top->findChild<QPushButton*>("?Cancel")->click();
  ASSERT_TRUE(procedure.join());
  EXPECT_TRUE(qt.errors.messages.empty());
}

}  // namespace
}  // namespace kelvo
