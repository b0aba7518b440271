// The security definition editor on the Qt back end, offscreen: its rules are choices named for
// what they do, and no label, choice or check box has its text cut.
// KELVO_QT_SCREENSHOTS=DIR saves a picture of it there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "platform/grd55/Windows.h"
#include "platform/ui/qt/QtBackend.h"
#include "tests/platform/grd55/Fixture.h"
#include "tests/support/QtSupport.h"

namespace kelvo::grd55::test {
namespace {

[[maybe_unused]] const auto* const kQt = ::testing::AddGlobalTestEnvironment(new kelvo::test::QtEnvironment);

QWidget* editorTop() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle().startsWith(QString::fromUtf8("Definición de Seguridad"))) return w;
  return nullptr;
}

class QtEditor : public SecurityFixture {};

TEST_P(QtEditor, speaksPlainWordsAndCutsNoText) {
  ui::qt::QtBackend backend;
  ui::setCurrentBackend(&backend);
  setPresenter(nullptr);
  setWriterFactory([this] { return scratch().openWritable(); });
  ASSERT_TRUE(login("ana", password(), "APP1").ok);

  QStringList choices, cut;
  bool seen = false;
  // The editor runs modally on this thread; the timer looks at it and then cancels it.
  QTimer look;
  look.setInterval(20);
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* top = editorTop();
    if (!top || seen) return;
    seen = true;
    for (auto* r : top->findChildren<QRadioButton*>()) choices << r->text().remove('&');
    for (QWidget* w : top->findChildren<QWidget*>()) {
      QString text;
      if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
      if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
      if (!text.isEmpty() && w->isVisible() && w->sizeHint().width() > w->width()) cut << text;
    }
    if (const QString dir = qEnvironmentVariable("KELVO_QT_SCREENSHOTS"); !dir.isEmpty())
      top->grab().save(dir + "/security-editor.png", "PNG");
    if (auto* cancel = top->findChild<QPushButton*>("?Cancelar")) cancel->click();
  });
  look.start();
  setCurrentProcedure("Kevlo:SlcARE");
  GrdQueueCtl controls;
  for (const char* l : { "?Select:2", "?Close", "?Help" }) controls.add({ rt::String<41>(l) });
  GrdQueueCmp fields;
  GRD045(controls, fields);
  look.stop();

  ASSERT_TRUE(seen) << "the editor did not show";
  EXPECT_EQ(choices, QStringList({ QString::fromUtf8("Sin restricción"), "Oculto", "Deshabilitado",
                                   "Deshabilitado al modificar" }));
  EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
  ui::setCurrentBackend(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, QtEditor, ::testing::Values(db::Engine::SQLite),
                         [](const auto&) { return std::string("sqlite"); });

}  // namespace
}  // namespace kelvo::grd55::test
