// The other control kinds, several windows at once, and what the back end posts about the
// window itself (moves, F1).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "platform/ui/qt/Dialogs.h"
#include "tests/platform/ui_qt/QtFixture.h"

namespace kelvo::ui::qt::test {
namespace {

// The numbers follow the order of the controls in optionsWindow(), counted from 1, so a control
// added or moved there needs the same change here.
enum : int { kGroup = 1, kCheck, kOption, kRadioA, kRadioB, kSpin, kImage, kNotes, kCombo, kOpen };

// Each radio names its option in `parent` and carries in `value` what the option's variable holds
// when that radio is chosen, "P" or "C". The radios therefore get no binding of their own in
// runOptions(); the option has it.
WindowResource optionsWindow() {
  return { .name = "Kelvo$Test04",
           .title = "Opciones",
           .at = { 0, 0, 200, 140 },
           .font = { "Tahoma", 8 },
           .help = "imp0100",
           .statusBar = { 120 },
           .controls = {
               { .use = "?GROUP1", .kind = Kind::Group, .text = "Filtro", .at = { 4, 4, 192, 60 } },
               { .use = "?LOC:SOLOPEND", .kind = Kind::Check, .text = "Sólo pendientes", .at = { 10, 14, 80, 10 } },
               { .use = "?LOC:TIPO", .kind = Kind::Option, .text = "Tipo", .at = { 100, 12, 90, 46 } },
               { .use = "?TIPO:1",
                 .kind = Kind::Radio,
                 .text = "Preventivo",
                 .at = { 106, 24, 70, 10 },
                 .parent = "?LOC:TIPO",
                 .value = "P" },
               { .use = "?TIPO:2",
                 .kind = Kind::Radio,
                 .text = "Correctivo",
                 .at = { 106, 38, 70, 10 },
                 .parent = "?LOC:TIPO",
                 .value = "C" },
               { .use = "?LOC:DIAS",
                 .kind = Kind::Spin,
                 .picture = "n3",
                 .at = { 10, 30, 40, 12 },
                 .low = 0,
                 .high = 365,
                 .step = 1 },
               { .use = "?IMAGE1", .kind = Kind::Image, .at = { 10, 70, 16, 16 }, .icon = "select.ico" },
               { .use = "?LOC:NOTAS", .kind = Kind::Text, .at = { 30, 70, 166, 30 } },
               { .use = "?LOC:AREA",
                 .kind = Kind::Combo,
                 .picture = "s3",
                 .at = { 10, 106, 50, 12 },
                 .items = { "ADM", "MIN" } },
               { .use = "?OPEN", .kind = Kind::Button, .text = "Abrir", .at = { 150, 106, 46, 14 } },
           } };
}

WindowResource smallWindow() {
  return { .name = "Kelvo$Test05",
           .title = "Detalle",
           .at = { 0, 0, 120, 40 },
           .centred = true,
           .controls = { { .use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = { 36, 14, 48, 14 } } } };
}

// Ends on the close box; "Abrir" opens a window of the same thread, modal to this one.
void runOptions(Window& w, EventLog& log, Window* nested = nullptr) {
  // These live on the procedure's thread and are bound to the window while it is open, so
  // w.close() has to come before the function returns.
  std::int64_t pending = 0, days = 30;
  std::string type = "P", notes, area;
  w.bind(kCheck, bindVariable(pending));
  w.bind(kOption, bindVariable(type));
  w.bind(kSpin, bindVariable(days));
  w.bind(kNotes, bindVariable(notes));
  w.bind(kCombo, bindVariable(area));
  w.open();
  for (;;) {
    const Event e = w.waitEvent();
    log.add(e);
    if (e.kind == Event::Kind::CloseWindow) break;
    if (e.kind == Event::Kind::Accepted && e.control == kOpen && nested) {
      // Runs on the same thread, so no event of `w` is fetched until the nested window is closed.
      // The nested window's own events are dropped, not logged.
      nested->open();
      while (nested->waitEvent().kind != Event::Kind::CloseWindow) {
      }
      nested->close();
      // Logged after nested->close(), so a test that finds it knows that the nested window has
      // been closed. -1 is no control's number, which keeps the marker apart from events of real
      // controls.
      log.add(Event{ Event::Kind::Timer, -1 });  // marks the nested window's end
    }
  }
  w.close();
}

TEST_F(QtTest, checksRadiosSpinsAndTextsMirrorAndSetTheirVariables) {
  Window w(optionsWindow(), "Kelvo:Opciones");
  w.setBackend(backend());
  EventLog log;
  // The window's loop waits on its own thread while the test thread plays the person through the
  // Qt widgets. What a click causes therefore shows up later, and the checks wait for it with
  // spinUntil() instead of looking at once.
  ProcedureThread proc([&] { runOptions(w, log); });
  ASSERT_TRUE(spinUntil([&] { return backend().widget(w) != nullptr; }));

  auto* check = child<QCheckBox>(w, "?LOC:SOLOPEND");
  auto* radioA = child<QRadioButton>(w, "?TIPO:1");
  auto* radioB = child<QRadioButton>(w, "?TIPO:2");
  auto* spin = child<QSpinBox>(w, "?LOC:DIAS");
  ASSERT_TRUE(check && radioA && radioB && spin);
  EXPECT_NE(child<QGroupBox>(w, "?GROUP1"), nullptr);
  EXPECT_EQ(child<QGroupBox>(w, "?LOC:TIPO")->title(), "Tipo");
  EXPECT_FALSE(child<QLabel>(w, "?IMAGE1")->pixmap().isNull());
  EXPECT_NE(child<QPlainTextEdit>(w, "?LOC:NOTAS"), nullptr);
  auto* combo = child<QComboBox>(w, "?LOC:AREA");
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2) << "the choices come from the model";
  EXPECT_EQ(combo->itemText(1), "MIN");
  EXPECT_EQ(combo->currentText(), "") << "the entry shows its variable, not a choice";
  EXPECT_FALSE(check->isChecked());
  EXPECT_TRUE(radioA->isChecked()) << "the option's variable holds the first radio's value";
  EXPECT_EQ(spin->value(), 30);
  EXPECT_EQ(spin->minimum(), 0);
  EXPECT_EQ(spin->maximum(), 365);
  screenshot(backend(), w, "options");

  check->click();
  // Model and widget are both awaited, since the click is handled on the window's thread and has
  // not taken effect there when click() returns.
  ASSERT_TRUE(spinUntil([&] { return w.state(kCheck).checked && check->isChecked(); }));
  radioB->click();
  // The option's variable goes from "P" to "C", which has to check the second radio and uncheck
  // the first.
  ASSERT_TRUE(spinUntil([&] { return w.state(kRadioB).checked && !radioA->isChecked(); }));
  EXPECT_TRUE(log.has(Event::Kind::Accepted, kOption)) << "a radio is accepted as its option";

  spin->setFocus();
  // Up adds one `.step`, from 30 to 31. Return then completes the entry, and its Accepted event is
  // awaited before the text is read.
  QTest::keyClick(spin, Qt::Key_Up);
  QTest::keyClick(spin, Qt::Key_Return);
  ASSERT_TRUE(spinUntil([&] { return log.has(Event::Kind::Accepted, kSpin); }));
  // Searched for and not compared whole, as the picture n3 may pad the number with blanks.
  EXPECT_NE(w.shownText(kSpin).find("31"), std::string::npos) << w.shownText(kSpin);

  auto* notes = child<QPlainTextEdit>(w, "?LOC:NOTAS");
  notes->setFocus();
  QTest::keyClicks(notes, "Revisar");
  ASSERT_TRUE(spinUntil([&] { return w.state(kNotes).shown == "Revisar"; }));

  // The person moves the window: the model keeps its placement in dialog units.
  QWidget* top = backend().widget(w);
  const Rect before = w.placement();
  // The move is in pixels and the placement in dialog units, so a changed x is awaited and no
  // exact value. Width and height must still be the resource's 200 by 140: a move may not let the
  // size drift through rounding.
  top->move(top->pos() + QPoint(60, 40));
  ASSERT_TRUE(spinUntil([&] { return w.placement().x != before.x; }));
  EXPECT_EQ(w.placement().w, 200);
  EXPECT_EQ(w.placement().h, 140);

  QTest::keyClick(spin, Qt::Key_F1);  // F1 opens the help viewer
  ASSERT_TRUE(spinUntil([&] { return backend().helpViewer() && backend().helpViewer()->isVisible(); }));
  backend().helpViewer()->close();

  // Closing the widget reaches the loop as CloseWindow, without which runOptions() would not
  // return and join() would wait on.
  top->close();
  proc.join();
}

TEST_F(QtTest, windowsOfSeveralThreadsAreOpenAtOnceAndANestedOneIsModalToItsOwner) {
  Window first(optionsWindow(), "Kelvo:Uno");
  Window second(optionsWindow(), "Kelvo:Dos");
  Window nested(smallWindow(), "Kelvo:Detalle");
  for (Window* w : { &first, &second, &nested }) w->setBackend(backend());
  EventLog log1, log2;
  // Only this loop is given `nested`. The window gets its owner from the thread that opens it:
  // nothing here names `first` as its parent, yet the check of parentWidget() below expects it.
  ProcedureThread one([&] { runOptions(first, log1, &nested); });
  ProcedureThread two([&] { runOptions(second, log2); });
  ASSERT_TRUE(spinUntil([&] { return backend().widget(first) && backend().widget(second); }));
  EXPECT_EQ(backend().openWindows(), 2u);

  child<QCheckBox>(second, "?LOC:SOLOPEND")->click();
  ASSERT_TRUE(spinUntil([&] { return second.state(kCheck).checked; }));
  EXPECT_FALSE(first.state(kCheck).checked) << "each window has its own thread and variables";

  child<QPushButton>(first, "?OPEN")->click();
  ASSERT_TRUE(spinUntil([&] { return backend().widget(nested) != nullptr; }));
  QWidget* detail = backend().widget(nested);
  EXPECT_EQ(detail->parentWidget(), backend().widget(first));
  EXPECT_EQ(detail->windowModality(), Qt::WindowModal);
  // Qt::WindowModal blocks input to the dialog's parent chain and not to the whole application.
  // `second` has no part in that chain, so it must stay usable.
  EXPECT_EQ(backend().widget(second)->windowModality(), Qt::NonModal);

  // The other thread's window is still served while the nested one is open.
  child<QRadioButton>(second, "?TIPO:2")->click();
  ASSERT_TRUE(spinUntil([&] { return second.state(kRadioB).checked; }));

  detail->close();
  ASSERT_TRUE(spinUntil([&] { return log1.has(Event::Kind::Timer, -1); }));
  EXPECT_EQ(backend().widget(nested), nullptr);
  // Ends both outer loops, as each of them stops at its CloseWindow event; the joins depend on it.
  backend().closeAll();
  one.join();
  two.join();
  EXPECT_EQ(backend().openWindows(), 0u);
}

TEST_F(QtTest, stopDialogIsAcknowledgedOnce) {
  Window w(smallWindow(), "Kelvo:Detalle");
  w.setBackend(backend());
  // Written on the procedure's thread and read on the test's, hence atomic. It turns true only
  // after stop() has returned, so false further down proves that the call is still waiting for its
  // button.
  std::atomic<bool> back{ false };
  ProcedureThread proc([&] {
    w.open();
    w.stop("No se pudo abrir la tabla MSI|Error 2");
    back = true;
    w.close();
  });
  StopDialog* stop = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    // stop() hands out no pointer to its dialog, so the dialog is looked up among the visible
    // top-level widgets until it appears.
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<StopDialog*>(t); d && d->isVisible()) stop = d;
    return stop != nullptr;
  }));
  // A bar in the message becomes a line break in the dialog.
  EXPECT_EQ(stop->text(), "No se pudo abrir la tabla MSI\nError 2");
  EXPECT_EQ(stop->icon(), QMessageBox::Critical);
  ASSERT_EQ(stop->buttons().size(), 1);
  EXPECT_EQ(stop->buttons().front()->text(), "Aceptar");
  EXPECT_FALSE(back);
  stop->buttons().front()->click();
  proc.join();
  EXPECT_TRUE(back);
}

TEST_F(QtTest, quittingTheApplicationGivesUpOpenWindowsInsteadOfHanging) {
  Window w(smallWindow(), "Kelvo:Detalle");
  w.setBackend(backend());
  std::atomic<int> answer{ -1 };
  std::atomic<bool> aborted{ false };
  ProcedureThread proc([&] {
    try {
      w.open();
      // This call returns normally when the application ends, with an answer nobody clicked. It is
      // the waitEvent() after it that throws WindowAborted, so the procedure gets past the message
      // before it is given up.
      answer = w.message(
          Message{ .text = "¿Continuar?", .caption = "Kelvo", .icon = Icon::Question, .buttons = kYes | kNo });
      while (w.waitEvent().kind != Event::Kind::CloseWindow) {
      }
    } catch (const WindowAborted&) {
      aborted = true;
    }
    // Outside the try, so the window is closed whether the loop ended by itself or by the
    // exception.
    w.close();
  });
  // The message has to be on screen before the application ends; otherwise the test would not show
  // what becomes of a dialog that is already waiting.
  ASSERT_TRUE(spinUntil([] {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (qobject_cast<MessageDialog*>(t) && t->isVisible()) return true;
    return false;
  }));

  // The loop ends without asking the windows (quit() would ask them to close first).
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  QApplication::exec();
  proc.join();
  // Read after join(), when the procedure has finished. The initial -1 would mean that message()
  // never gave an answer.
  EXPECT_EQ(answer, kNo) << "an unanswered message gives its escape answer";
  EXPECT_TRUE(aborted);
}

}  // namespace
}  // namespace kelvo::ui::qt::test
