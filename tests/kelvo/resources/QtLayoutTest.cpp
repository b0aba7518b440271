// Every window of the module on the Qt back end, offscreen: each control it shows stands
// inside the window's client area, whatever the size its text gives a control of no size of
// its own. KELVO_QT_SCREENSHOTS=DIR saves a picture of each window there (the back end's
// own pictures, named after the procedure: here, the resource).
#include <gtest/gtest.h>

#include <QWidget>
#include <atomic>
#include <thread>

#include "kelvo/resources/Resources.h"
#include "platform/ui/Window.h"
#include "platform/ui/qt/QtBackend.h"
#include "tests/support/QtSupport.h"

namespace kelvo {
namespace {

[[maybe_unused]] const auto* const kQt = ::testing::AddGlobalTestEnvironment(new test::QtEnvironment);

TEST(QtLayout, everyControlOfEveryWindowStandsInsideItsWindow) {
  ui::qt::QtBackend backend({ .resourceDir = resources::filesDirectory() });
  int checked = 0;
  for (const ui::WindowResource* r : resources::all()) {
    SCOPED_TRACE(r->name);
    ui::Window w(*r, r->name);
    w.setBackend(backend);
    std::atomic<bool> finished{ false };
    std::thread procedure([&] {
      w.open();
      while (w.waitEvent().kind != ui::Event::Kind::CloseWindow) {
      }
      w.close();
      finished = true;
    });
    QWidget* top = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (top = backend.widget(w)) != nullptr && top->isVisible(); }));
    QWidget* content = top->findChild<QWidget*>("content");
    ASSERT_NE(content, nullptr);
    for (QWidget* c : content->findChildren<QWidget*>()) {
      if (!c->property("kelvoControl").isValid() || !c->isVisibleTo(top)) continue;
      const QRect at(c->mapTo(content, QPoint(0, 0)), c->size());
      EXPECT_TRUE(content->rect().contains(at))
          << c->objectName().toStdString() << " at " << at.x() << "," << at.y() << " " << at.width() << "x"
          << at.height() << " in " << content->width() << "x" << content->height();
      ++checked;
    }
    top->close();
    ASSERT_TRUE(test::spinUntil([&] { return finished.load(); }));
    procedure.join();
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace kelvo
