/*
 * Feeds an InputQueue and several windows with input and checks which events come out, in what
 * order and on which thread. A test builds a Window from a resource, gives it a backend, opens it,
 * posts Input or Event values, and reads with waitEvent, pollEvent or runLoop. Opening yields an
 * OpenWindow event ahead of what was posted, so tests that read events take it off first or count
 * it. Controls are addressed by their place in the resource, starting at 1.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ui/Window.h"
#include "tests/platform/ui/TestWindows.h"

namespace kelvo::ui {
namespace {

using namespace test;

// Popping starts while the producer may not have pushed yet, so the test passes only if pop()
// waits on an empty queue rather than returning at once.
TEST(InputQueue, keepsOrderAcrossThreads) {
  InputQueue q;
  constexpr int kCount = 2000;
  std::thread producer([&] {
    for (int i = 0; i < kCount; ++i) q.push(Input::key(i));
  });
  // Values are gathered first and compared after join(): a failing ASSERT_EQ returns from the
  // test, and leaving with the thread still joinable would end the process through std::terminate.
  std::vector<int> got;
  for (int i = 0; i < kCount; ++i) got.push_back(q.pop().number);
  producer.join();
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(got[i], i);
  EXPECT_TRUE(q.empty());
}

// A back-end thread posts what the person does while the window's thread runs the modal
// loop: the window thread sees every event, in the order posted, and the loop ends on close.
TEST(ModalLoop, windowThreadTakesEventsPostedByTheBackendThreadInOrder) {
  RecordingBackend backend;
  Window w(listWindow(), "Test:SlcARE");
  w.setBackend(backend);
  w.alert(kAltF12);
  w.open();

  constexpr int kRounds = 300;
  std::thread gui([&] {
    for (int i = 0; i < kRounds; ++i) {
      w.post(Input::accept(i % 2 ? kHelp : kOpen));
      w.post(Input::key(kAltF11));  // not alerted: dropped
      w.post(Input::key(kAltF12));
    }
    w.post(Input::close());
  });
  // A default-made id stands for no running thread, so the comparison below also fails if the
  // callback was never called.
  std::thread::id loopThread;
  const std::vector<Event> seen = runLoop(w, [&](Window&, const Event&) {
    loopThread = std::this_thread::get_id();
    return true;
  });
  gui.join();

  EXPECT_EQ(loopThread, std::this_thread::get_id());
  // One OpenWindow, two events for each of the 300 rounds and one CloseWindow: 1 + 600 + 1 = 602.
  ASSERT_EQ(seen.size(), 1u + 2u * kRounds + 1u);
  EXPECT_EQ(seen.front().kind, Event::Kind::OpenWindow);
  for (int i = 0; i < kRounds; ++i) {
    // Index 0 holds OpenWindow, so round 0 sits at 1 and 2, and round 299 at 599 and 600, just
    // before the close at 601.
    const Event& accepted = seen[1 + 2 * i];
    const Event& key = seen[2 + 2 * i];
    ASSERT_EQ(accepted.kind, Event::Kind::Accepted) << i;
    ASSERT_EQ(accepted.control, i % 2 ? kHelp : kOpen) << i;
    ASSERT_EQ(key.kind, Event::Kind::AlertKey) << i;
    ASSERT_EQ(key.key, 1147);
  }
  EXPECT_EQ(seen.back().kind, Event::Kind::CloseWindow);
  EXPECT_FALSE(w.isOpen());
  EXPECT_EQ(backend.detached, (std::vector<Window*>{ &w }));
}

TEST(ModalLoop, openWindowComesFirstAndCloseEndsTheLoop) {
  RecordingBackend backend;
  Window w(listWindow());
  w.setBackend(backend);
  w.post(Input::accept(kHelp));  // queued before the window opened
  w.open();
  w.post(Input::close());
  // runLoop stops at CloseWindow, so this input stays unread and adds nothing to the three events
  // seen.
  w.post(Input::accept(kOpen));  // after the close: never reached
  const auto seen = runLoop(w);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].kind, Event::Kind::OpenWindow);
  EXPECT_EQ(seen[1], (Event{ Event::Kind::Accepted, kHelp }));
  EXPECT_EQ(seen[2].kind, Event::Kind::CloseWindow);
  EXPECT_EQ(backend.attached, (std::vector<Window*>{ &w }));
}

TEST(ModalLoop, eventsPostedByTheProgramComeBeforeQueuedInput) {
  RecordingBackend backend;
  Window w(listWindow());
  w.setBackend(backend);
  w.open();
  ASSERT_EQ(w.waitEvent().kind, Event::Kind::OpenWindow);
  w.post(Input::accept(kHelp));
  w.post(Event{ Event::Kind::Accepted, kSelect });
  EXPECT_EQ(w.waitEvent(), (Event{ Event::Kind::Accepted, kSelect }));
  EXPECT_EQ(w.waitEvent(), (Event{ Event::Kind::Accepted, kHelp }));
}

// What a person could not have done never reaches the program.
TEST(ModalLoop, inputOnHiddenOrDisabledControlsAndUnalertedKeysIsDropped) {
  RecordingBackend backend;
  Window w(listWindow());
  w.setBackend(backend);
  w.setHidden(kSelect);
  w.setDisabled(kOpen);
  w.setDisabled(kTab1);  // the date entry stands on it
  w.alert(kAltF11);
  w.open();
  ASSERT_EQ(w.waitEvent().kind, Event::Kind::OpenWindow);
  w.post(Input::accept(kSelect));
  w.post(Input::accept(kOpen));
  w.post(Input::accept(kDate));
  w.post(Input::key(kAltF12));
  // listWindow() has ten controls, so 99 names none of them.
  w.post(Input::accept(99));
  w.post(Input::key(kAltF11));
  // The five inputs before it yield nothing, so the first event to come out belongs to the sixth.
  // A key event carries control 0.
  EXPECT_EQ(w.waitEvent(), (Event{ Event::Kind::AlertKey, 0, kAltF11 }));
  w.unalert(kAltF11);
  w.post(Input::key(kAltF11));
  // pollEvent can report that there is nothing; waitEvent would have no event to return here.
  EXPECT_FALSE(w.pollEvent().has_value());
}

// A right-click or the menu key on a list is the program's to answer: it shows the menu
// through the back end, and hands text on through it too.
TEST(ModalLoop, aPopupAskedForOnAListReachesItsProgramWhichShowsItThroughTheBackend) {
  RecordingBackend backend;
  // The backend answers with index 1, which is the disabled item below: the window passes the
  // backend's answer on unchanged.
  backend.chosen = 1;
  Window w(listWindow());
  w.setBackend(backend);
  MemoryListSource rows({ { "A1", "Uno", "", "1" } });
  w.bindList(kBrowse, &rows);
  w.open();
  ASSERT_EQ(w.waitEvent().kind, Event::Kind::OpenWindow);
  w.post(Input::popup(kSelect));  // not a list
  w.post(Input::popup(kBrowse));
  EXPECT_EQ(w.waitEvent(), (Event{ Event::Kind::Popup, kBrowse }));
  EXPECT_EQ(w.popup(kBrowse, { { "&Primero", true }, { "&Copiar", false } }), std::optional<std::size_t>(1));
  ASSERT_EQ(backend.popups.size(), 1u);
  EXPECT_EQ(backend.popups[0].first, kBrowse);
  EXPECT_EQ(backend.popups[0].second[1].text, "&Copiar");
  EXPECT_FALSE(backend.popups[0].second[1].enabled);
  EXPECT_TRUE(w.deliverText(TextDelivery::Export, [] { return std::string("a,b\r\n"); }));
  ASSERT_EQ(backend.delivered.size(), 1u);
  EXPECT_EQ(backend.delivered[0], std::make_pair(TextDelivery::Export, std::string("a,b\r\n")));

  w.setHidden(kBrowse);
  w.post(Input::popup(kBrowse));
  EXPECT_FALSE(w.pollEvent().has_value());
  // A single & is taken out and a doubled one becomes a literal &, so "&&más" gives "&más".
  EXPECT_EQ(popupItemLabel("Ú&ltimo && &&más"), "Último & &más");
}

// The close box cancels a long read of the window's lists, so the window's thread gets to
// the close at once; other input does not.
TEST(ModalLoop, closingFromAnotherThreadCancelsTheListsReads) {
  struct CountingSource : MemoryListSource {
    // Atomic because cancel() can run on the posting thread while the object belongs to the test's
    // thread.
    std::atomic<int> cancels{ 0 };
    void cancel() override { ++cancels; }
  } source;
  RecordingBackend backend;
  Window w(listWindow());
  w.setBackend(backend);
  w.bindList(w.find("?BROWSE:1"), &source);
  w.open();
  std::thread person([&] {
    w.post(Input::key(kAltF11));
    w.post(Input::close());
  });
  person.join();
  // No event has been read by now, so the call came from posting itself. The count is one, not
  // two: the key posted first does not cancel.
  EXPECT_EQ(source.cancels.load(), 1);
}

TEST(ModalLoop, abortedWindowThrowsInsteadOfWaiting) {
  RecordingBackend backend;
  Window w(listWindow());
  w.setBackend(backend);
  w.open();
  ASSERT_EQ(w.waitEvent().kind, Event::Kind::OpenWindow);
  // join() puts the abort before the wait, so the outcome does not depend on thread timing. With
  // no input queued, the wait could not otherwise end.
  std::thread other([&] { w.abort("sin guion"); });
  other.join();
  EXPECT_THROW(w.waitEvent(), WindowAborted);
}

TEST(ModalLoop, tabChangeIsANewSelectionOnTheSheet) {
  RecordingBackend backend;
  Window w(listWindow());
  w.setBackend(backend);
  w.open();
  ASSERT_EQ(w.waitEvent().kind, Event::Kind::OpenWindow);
  w.post(Input::tab(kSheet, 1));  // already selected: nothing happens
  w.post(Input::tab(kSheet, 3));  // no such tab
  // The sheet has two tabs numbered from 1, so of the three posts just this one is both in range
  // and a change.
  w.post(Input::tab(kSheet, 2));
  EXPECT_EQ(w.waitEvent(), (Event{ Event::Kind::NewSelection, kSheet }));
  EXPECT_EQ(w.selectedTab(kSheet), 2);
}

}  // namespace
}  // namespace kelvo::ui

namespace kelvo::ui {
namespace {

using namespace test;

// A frame window's menu items are controls too; the standard Close action closes the
// frame and the other standard actions are the back end's, not the program's.
TEST(FrameMenu, standardActionsOfMenuItemsAreThePlatformsOwn) {
  struct StdBackend : RecordingBackend {
    void standardAction(Window&, StdAction a) override { actions.push_back(a); }
    std::vector<StdAction> actions;
  } backend;
  // By position the controls are numbered 1 to 5: ?FILEMENU, ?PRINTSETUP, ?EXIT, ?HELPMENU and
  // ?MINE.
  const WindowResource frame{ .name = "Test$Frame",
                              .label = "P1$APPFRAME",
                              .title = "Kelvo",
                              .at = { 0, 0, 310, 193 },
                              .frame = true,
                              .wallpaper = "fondo.jpg",
                              .controls = {
                                  { .use = "?FILEMENU", .kind = Kind::Menu, .text = "&File" },
                                  { .use = "?PRINTSETUP",
                                    .kind = Kind::Item,
                                    .text = "P&rint Setup...",
                                    .status = "Setup Printer",
                                    .parent = "?FILEMENU",
                                    .std = StdAction::PrintSetup },
                                  { .use = "?EXIT",
                                    .kind = Kind::Item,
                                    .text = "E&xit",
                                    .status = "Exit this application",
                                    .parent = "?FILEMENU",
                                    .std = StdAction::Close },
                                  { .use = "?HELPMENU", .kind = Kind::Menu, .text = "&Help", .status = "Windows Help" },
                                  { .use = "?MINE", .kind = Kind::Item, .text = "Mío", .parent = "?HELPMENU" },
                              } };
  Window w(frame, "mconsulta");
  w.setBackend(backend);
  w.open();
  w.post(Input::accept(2));
  w.post(Input::accept(5));
  w.post(Input::accept(3));
  // Item 2 goes to the backend, item 5 comes out as Accepted and item 3 becomes the close, which
  // leaves three events: OpenWindow, Accepted and CloseWindow.
  const auto seen = runLoop(w);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], (Event{ Event::Kind::Accepted, 5 }));
  EXPECT_EQ(seen[2].kind, Event::Kind::CloseWindow);
  EXPECT_EQ(backend.actions, (std::vector<StdAction>{ StdAction::PrintSetup }));
  EXPECT_EQ(w.children(1), (std::vector<int>{ 2, 3 }));
}

TEST(CheckAndOption, pressingStoresIntoTheirVariables) {
  RecordingBackend backend;
  const WindowResource
      r{ .name = "Test$Opt",
         .controls = {
             { .use = "?LOC:MARCA", .kind = Kind::Check, .text = "Marcar" },
             { .use = "?LOC:ORDEN", .kind = Kind::Option, .text = "Orden" },
             { .use = "?R1", .kind = Kind::Radio, .text = "Por código", .parent = "?LOC:ORDEN", .value = "C" },
             { .use = "?R2", .kind = Kind::Radio, .text = "Por nombre", .parent = "?LOC:ORDEN", .value = "N" },
         } };
  Window w(r);
  w.setBackend(backend);
  rt::Byte mark = 0;
  // Equal to the value of ?R1, so that radio button, control 3, is the one checked after opening.
  std::string order = "C";
  w.bind(1, bindVariable(mark));
  w.bind(2, bindVariable(order));
  w.open();
  EXPECT_TRUE(w.state(3).checked);
  EXPECT_FALSE(w.state(4).checked);
  w.post(Input::accept(1));
  // Control 4 is the radio button ?R2. Its press is reported on its parent, the option group 2,
  // and its value "N" goes into order.
  w.post(Input::accept(4));
  ASSERT_EQ(w.waitEvent().kind, Event::Kind::OpenWindow);
  EXPECT_EQ(w.waitEvent(), (Event{ Event::Kind::Accepted, 1 }));
  // The variable already holds the new value when waitEvent returns the event, so a program can
  // read it while handling the event.
  EXPECT_EQ(mark, 1);
  EXPECT_TRUE(w.state(1).checked);
  EXPECT_EQ(w.waitEvent(), (Event{ Event::Kind::Accepted, 2 }));  // the group is accepted
  EXPECT_EQ(order, "N");
  EXPECT_TRUE(w.state(4).checked);
  EXPECT_FALSE(w.state(3).checked);
}

}  // namespace
}  // namespace kelvo::ui
