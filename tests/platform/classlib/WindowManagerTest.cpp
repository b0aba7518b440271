// The window manager's run loop over a window model, driven by the headless back end.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/classlib/ToolbarClass.h"
#include "platform/classlib/TranslatorClass.h"
#include "platform/classlib/WindowManager.h"
#include "platform/db/ReadGroup.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Window.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace kelvo::classlib {
namespace {

using ui::Kind;

// Shared by the window tests below. Only ?Exit carries a standard action, so it closes the window
// without being registered; ?Ok, ?Cancel and ?Other merely raise an accepted event unless a test
// gives them a response with AddItem.
const ui::WindowResource kWindow{
    .name = "Test$Manager",
    .title = "Prueba",
    .at = {0, 0, 120, 60},
    .controls = {
        {.use = "?Code", .kind = Kind::Entry, .picture = "s10"},
        {.use = "?Ok", .kind = Kind::Button, .text = "&Aceptar"},
        {.use = "?Cancel", .kind = Kind::Button, .text = "&Cancelar"},
        {.use = "?Other", .kind = Kind::Button, .text = "&Otro"},
        {.use = "?Exit", .kind = Kind::Button, .text = "&Salir", .std = ui::StdAction::Close},
    },
};

class Harness : public ::testing::Test {
 protected:
  // Each line the back end writes must be valid JSON, since parse throws on anything else. The
  // callback captures this and fills lines, which is declared before backend and therefore
  // outlives it.
  Harness() : backend([this](const std::string& l) { lines.push_back(nlohmann::json::parse(l)); }) {
    ui::setCurrentBackend(&backend);
  }
  // The global pointer is cleared before the backend member is destroyed, so nothing is left
  // pointing at a dead object between tests.
  ~Harness() override { ui::setCurrentBackend(nullptr); }
  std::vector<nlohmann::json> lines;
  ui::HeadlessBackend backend;
};

// Records what the loop hands it; answers as told.
class Recorder : public WindowManager {
 public:
  int initAnswer = Level::Benign;
  std::vector<std::string> seen;
  int kills = 0;
  std::function<int()> onAccepted;

  // The base Init goes first and its non-zero answer wins; initAnswer counts only once the base
  // has succeeded.
  int Init() override {
    if (int l = WindowManager::Init(); l) return l;
    return initAnswer;
  }
  int Kill() override {
    ++kills;
    return WindowManager::Kill();
  }
  // The event is noted before the base handles it, so the event that ends the loop is in the list
  // too.
  int TakeWindowEvent() override {
    seen.push_back(std::string(ui::eventName(CurrentEvent().kind)));
    return WindowManager::TakeWindowEvent();
  }
  // Any answer but Benign returns before the base class is reached, and the base is where a
  // registered control's response takes effect. A test can thus hold back ?Ok by answering Notify.
  int TakeAccepted() override {
    seen.push_back("accepted " + Window()->def(CurrentEvent().control).use);
    if (onAccepted)
      if (int l = onAccepted(); l != Level::Benign) return l;
    return WindowManager::TakeAccepted();
  }
};

TEST_F(Harness, initAnsweringNonZeroMeansTheWindowNeverShows) {
  ui::Window w(kWindow, "prueba");
  Recorder m;
  m.SetWindow(w);
  m.initAnswer = Level::Fatal;
  // The dump is bait: had the window reached the back end, it would have written a line, so an
  // empty lines shows that the script was never played.
  backend.addScript("dump\n");
  EXPECT_EQ(m.Run(), RequestCancelled);
  EXPECT_FALSE(m.Opened());
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(m.kills, 1) << "Kill runs after a refused Init too";
}

TEST_F(Harness, registeredControlEndsTheWindowWithItsResponse) {
  ui::Window w(kWindow, "prueba");
  Recorder m;
  m.SetWindow(w);
  m.AddItem(w.find("?Ok"), RequestCompleted);
  m.AddItem(w.find("?Cancel"), RequestCancelled);
  // ?Other has no response registered, so the loop must survive it and go on to ?Ok. The
  // closewindow event is still delivered after the response has been decided.
  backend.addScript("press ?Other\npress ?Ok\n");
  EXPECT_EQ(m.Run(), RequestCompleted);
  EXPECT_EQ(m.seen, (std::vector<std::string>{ "openwindow", "accepted ?Other", "accepted ?Ok", "closewindow" }));
  EXPECT_FALSE(backend.failed()) << backend.firstError();
}

TEST_F(Harness, closingTheWindowOtherwiseEndsItCancelled) {
  for (const char* how : { "close\n", "press ?Exit\n" }) {
    // Window and manager are made anew for each way of closing, because a manager that has run is
    // left Dead.
    ui::Window w(kWindow, "prueba");
    Recorder m;
    m.SetWindow(w);
    backend.addScript(how);
    EXPECT_EQ(m.Run(), RequestCancelled) << how;
    EXPECT_TRUE(m.Dead());
  }
}

TEST_F(Harness, handlerAnsweringFatalEndsTheLoopAndNotifySkipsTheRest) {
  ui::Window w(kWindow, "prueba");
  Recorder m;
  m.SetWindow(w);
  m.AddItem(w.find("?Ok"), RequestCompleted);
  int presses = 0;
  // The first press is ?Ok and answers Notify, so its RequestCompleted is not applied; the second
  // is ?Other and answers Fatal, which ends the loop. Had Notify been ignored, Run would answer
  // RequestCompleted with presses at 1.
  m.onAccepted = [&] { return ++presses == 1 ? Level::Notify : Level::Fatal; };
  backend.addScript("press ?Ok\npress ?Other\n");
  EXPECT_EQ(m.Run(), RequestCancelled) << "Notify kept ?Ok from ending the window";
  EXPECT_EQ(presses, 2);
}

TEST_F(Harness, scriptRunningOutEndsTheWindowCancelledInsteadOfHanging) {
  ui::Window w(kWindow, "prueba");
  Recorder m;
  m.SetWindow(w);
  // With no script added, the back end has no event to give. It records that as a failure, which
  // is why failed() is expected to be true here.
  EXPECT_EQ(m.Run(), RequestCancelled);
  EXPECT_TRUE(backend.failed());
}

TEST_F(Harness, theHelpControlShowsTheWindowsHelpPageAndTheWindowGoesOn) {
  // A copy, so that the help page does not leak into the other tests through kWindow.
  ui::WindowResource r = kWindow;
  r.help = "imp0803a";
  ui::Window w(r, "prueba");
  Recorder m;
  m.SetWindow(w);
  m.SetHelpControl(w.find("?Other"));
  // Neither button has a response, so both presses leave the window open and the final close gives
  // RequestCancelled. Pressing ?Ok as well shows that an ordinary button adds no second help line.
  backend.addScript("press ?Other\npress ?Ok\nclose\n");
  EXPECT_EQ(m.Run(), RequestCancelled);
  std::vector<nlohmann::json> help;
  for (const auto& l : lines)
    if (l.contains("help")) help.push_back(l);
  EXPECT_EQ(help, (std::vector<nlohmann::json>{ { { "help", "imp0803a" } } })) << "only the help control asks for help";
  EXPECT_FALSE(backend.failed()) << backend.firstError();
}

TEST_F(Harness, firstFieldGetsTheFocusWhenTheWindowOpens) {
  ui::Window w(kWindow, "prueba");
  Recorder m;
  m.SetWindow(w);
  m.SetFirstField(w.find("?Cancel"));
  int focus = 0;
  m.onAccepted = [&] {
    // The focus has to be read while the window is open, hence inside the handler; Fatal then ends
    // the run.
    focus = w.focus();
    return Level::Fatal;
  };
  backend.addScript("press ?Other\n");
  m.Run();
  EXPECT_EQ(focus, w.find("?Cancel"));
}

TEST_F(Harness, runOfAProcedureNumberHandsTheRequestAndAnswersItsResponse) {
  Recorder m;
  std::vector<int> requests;
  m.AddProcedure([&](int r) {
    requests.push_back(r);
    return RequestCompleted;
  });
  m.AddProcedure([&](int r) {
    // Adding 100 marks which procedure ran. Run(2) and Run(3) both answer RequestCancelled, and
    // only this list tells a procedure's own answer from a number that has none.
    requests.push_back(100 + r);
    return RequestCancelled;
  });
  EXPECT_EQ(m.Run(1, SelectRecord), RequestCompleted);
  EXPECT_EQ(m.Run(2, ViewRecord), RequestCancelled);
  EXPECT_EQ(m.Run(3, SelectRecord), RequestCancelled) << "no such procedure";
  EXPECT_EQ(requests, (std::vector<int>{ SelectRecord, 100 + ViewRecord }));
}

// A component that counts the steps it is asked for.
struct Component : WindowComponent {
  int updates = 0, forced = 0, unforced = 0, kills = 0;
  void Update() override { ++updates; }
  void Reset(bool force) override { ++(force ? forced : unforced); }
  void Kill() override { ++kills; }
};

TEST_F(Harness, updateTakesTypedTextIntoItsVariableAndResetReachesEveryComponent) {
  ui::Window w(kWindow, "prueba");
  std::string code;
  w.bind(w.find("?Code"), ui::bindVariable(code));
  Recorder m;
  m.SetWindow(w);
  Component c;
  m.AddItem(c);
  bool updated = false;
  m.onAccepted = [&] {
    // These calls are made from a handler because the window must be open. Together with the
    // forced reset at opening they give forced 2 and unforced 1.
    updated = m.Update();
    m.Reset();
    m.Reset(true);
    return Level::Fatal;
  };
  backend.addScript("type ?Code ABC\npress ?Other\n");
  m.Run();
  EXPECT_TRUE(updated);
  EXPECT_EQ(code, "ABC");
  EXPECT_EQ(c.updates, 1);
  EXPECT_EQ(c.forced, 2) << "the window's opening resets with force too";
  EXPECT_EQ(c.unforced, 1);
  EXPECT_EQ(c.kills, 1);
  EXPECT_EQ(c.Manager, &m);
}

// Whether the thread's reads were held together (db::ReadGroup) at each step a component saw.
struct GroupWatcher : WindowComponent {
  std::vector<std::string> seen;
  std::function<void()> onReset;
  int TakeEvent(const ui::Event& e) override {
    seen.push_back(std::string(ui::eventName(e.kind)) + (db::ReadGroup::active() ? " held" : " free"));
    return Level::Benign;
  }
  void Reset(bool) override {
    seen.push_back(db::ReadGroup::active() ? "reset held" : "reset free");
    // The callback is emptied before it is called, so a later reset of the same component cannot
    // open the inner window again.
    if (onReset) std::exchange(onReset, nullptr)();
    seen.push_back(db::ReadGroup::active() ? "reset held" : "reset free");
  }
};

TEST_F(Harness, theListsResetTogetherAndNoWindowWaitsWithTheirReadsHeld) {
  ui::Window outerWindow(kWindow, "prueba");
  WindowManager outer;
  outer.SetWindow(outerWindow);
  GroupWatcher o;
  outer.AddItem(o);
  // The first reset opens another window (as a list's own step may), which waits for events.
  ui::Window innerWindow(kWindow, "otra");
  GroupWatcher i;
  // The inner window runs in the middle of the outer reset, while the reads are held. Its own
  // events must nevertheless find them free, and the outer reset must find them held again once
  // Run returns.
  o.onReset = [&] {
    WindowManager inner;
    inner.SetWindow(innerWindow);
    inner.AddItem(i);
    inner.Run();
  };
  // Both loops draw on one script. The inner window opens during the outer one's opening, so it
  // takes the first press and close, and the outer takes the second pair.
  backend.addScript("press ?Other\nclose\npress ?Other\nclose\n");
  outer.Run();
  EXPECT_EQ(i.seen, (std::vector<std::string>{ "openwindow free", "reset held", "reset held", "accepted free",
                                               "closewindow free" }));
  EXPECT_EQ(o.seen, (std::vector<std::string>{ "openwindow free", "reset held", "reset held", "accepted free",
                                               "closewindow free" }));
  EXPECT_FALSE(db::ReadGroup::active());
}

TEST_F(Harness, translatorChangesTheTextsBeforeTheWindowShows) {
  ui::Window w(kWindow, "prueba");
  TranslatorClass t;
  t.AddTranslation("Prueba", "Test");
  // The key has no ampersand although the button's text is &Aceptar, so the lookup must disregard
  // the accelerator mark; the translation brings its own. ?Cancel has no entry and keeps its text.
  t.AddTranslation("Aceptar", "&OK");
  Recorder m;
  m.SetWindow(w);
  m.AddItem(t);
  backend.addScript("dump\nclose\n");
  m.Run();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0]["title"], "Test");
  EXPECT_EQ(w.text(w.find("?Ok")), "&OK");
  EXPECT_EQ(w.text(w.find("?Cancel")), "&Cancelar");
}

struct Target : ToolbarTarget {
  std::vector<int> actions;
  bool TakeToolbar(int action) override {
    actions.push_back(action);
    return true;
  }
};

TEST(Toolbar, navigationGoesToTheListLastWorkedOn) {
  ToolbarClass bar;
  Target a, b;
  bar.AddTarget(a, 3);
  bar.AddTarget(b, 7);
  rt::Long vcr = 0;
  // No list has been selected yet, so the action falls to the first target added.
  EXPECT_TRUE(bar.Navigate(ToolbarClass::Down, &vcr));
  // The 7 is the control number b was added with, which makes b the target of the next action.
  bar.TakeEvent(ui::Event{ ui::Event::Kind::NewSelection, 7 });
  EXPECT_TRUE(bar.Navigate(ToolbarClass::Bottom, &vcr));
  EXPECT_EQ(a.actions, (std::vector<int>{ ToolbarClass::Down }));
  EXPECT_EQ(b.actions, (std::vector<int>{ ToolbarClass::Bottom }));
  EXPECT_EQ(vcr, 0);
  bar.Kill();
  // Kill drops the targets, so there is nobody left to take the action and Navigate answers false.
  EXPECT_FALSE(bar.Navigate(ToolbarClass::Up));
}

}  // namespace
}  // namespace kelvo::classlib
