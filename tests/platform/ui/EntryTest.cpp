/*
 * Checks how input passes through a Window to the program's data. Tests post an input, then poll
 * or wait, which makes the window handle it and hand back the event the program would see. For an
 * entry, typed text stays pending until an accept or update() reads it through the picture into
 * the bound variable; text that does not fit is refused with a message. For a list, the input
 * moves the bound source first, and only then does the event come out.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Date.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/TestWindows.h"

namespace kelvo::ui {
namespace {

using namespace test;

// Opens a window with one bound date. SetUp takes the OpenWindow event off the queue, so the next
// event a test polls comes from its own input.
class DateEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    window.setBackend(backend);
    window.bind(kDate, bindVariable(date));
    window.open();
    ASSERT_EQ(window.waitEvent().kind, Event::Kind::OpenWindow);
  }

  // Types `text` into the entry and accepts it; the event the program then sees, if any.
  std::optional<Event> typeAndAccept(const std::string& text) {
    // Typing alone gives no event and leaves the variable untouched; the accept makes the window
    // read the text. An empty result therefore means the text was refused.
    window.post(Input::type(kDate, text));
    window.post(Input::accept(kDate));
    return window.pollEvent();
  }

  // The window refers to the backend and the date, so both are declared before it and outlive it.
  RecordingBackend backend;
  rt::Long date = rt::dateFromYmd(2024, 3, 5);
  Window window{ listWindow(), "Test:WndEntreFecha" };
};

TEST_F(DateEntry, showsItsVariableThroughItsPicture) { EXPECT_EQ(window.shownText(kDate), "05.03.2024"); }

struct GoodDate {
  const char* typed;
  int y, m, d;
  const char* shown;
};

TEST_F(DateEntry, acceptedTypedTextIsReadThroughThePictureIntoTheVariable) {
  // The shown text is the picture's form of the date read, not what was typed: 1.2.24 becomes
  // 01.02.2024, and slashes and blanks are taken too.
  const GoodDate cases[] = {
    { "29.02.2024", 2024, 2, 29, "29.02.2024" },
    { "1.2.24", 2024, 2, 1, "01.02.2024" },
    { " 31/12/1999 ", 1999, 12, 31, "31.12.1999" },
  };
  for (const auto& c : cases) {
    auto e = typeAndAccept(c.typed);
    ASSERT_TRUE(e.has_value()) << c.typed;
    EXPECT_EQ(*e, (Event{ Event::Kind::Accepted, kDate }));
    EXPECT_EQ(date, rt::dateFromYmd(c.y, c.m, c.d)) << c.typed;
    EXPECT_EQ(window.shownText(kDate), c.shown);
    // Once read, the text no longer counts as pending, so a later display() shows the variable
    // again.
    EXPECT_FALSE(window.state(kDate).pending);
  }
  EXPECT_TRUE(backend.messages.empty());
  // Empty reads as no date.
  ASSERT_TRUE(typeAndAccept("").has_value());
  // No date is stored as 0 and shown as blank.
  EXPECT_EQ(date, 0);
  EXPECT_EQ(window.shownText(kDate), "");
}

TEST_F(DateEntry, impossibleDateKeepsTheVariableAndTheTypedTextAndIsReportedInSpanish) {
  // Days the calendar lacks, a day 0 with a month 13, and a word. The window is not reset between
  // them, so each one replaces the refused text before it.
  for (const char* typed : { "31.02.2024", "29.02.2023", "00.13.24", "mañana" }) {
    backend.messages.clear();
    const rt::Long before = date;
    EXPECT_FALSE(typeAndAccept(typed).has_value()) << typed;  // not accepted
    EXPECT_EQ(date, before) << typed;
    EXPECT_EQ(window.shownText(kDate), typed);
    EXPECT_TRUE(window.state(kDate).pending);
    // The focus stays on the entry, where the text can be corrected.
    EXPECT_EQ(window.focus(), kDate);
    ASSERT_EQ(backend.messages.size(), 1u) << typed;
    EXPECT_EQ(backend.messages[0].text, std::string("Fecha inválida: ") + typed);
    EXPECT_EQ(backend.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(backend.messages[0].buttons, unsigned{ kOk });
  }
  // The update step refuses it too, and a redisplay does not wipe what was typed.
  EXPECT_FALSE(window.update());
  window.display();
  EXPECT_EQ(window.shownText(kDate), "mañana");
}

TEST_F(DateEntry, updateStepTakesTypedTextWithoutAnAcceptedEvent) {
  window.post(Input::type(kDate, "10.10.2020"));
  // The poll is needed even though it gives no event: it is what makes the window handle the typed
  // text.
  EXPECT_FALSE(window.pollEvent().has_value());
  EXPECT_EQ(date, rt::dateFromYmd(2024, 3, 5));  // typed, not yet taken
  EXPECT_TRUE(window.update());
  EXPECT_EQ(date, rt::dateFromYmd(2020, 10, 10));
}

TEST_F(DateEntry, redisplayKeepsTypedTextUnlessTheProgramChangedTheVariable) {
  window.post(Input::type(kDate, "10.10.2020"));
  window.pollEvent();
  window.display();
  EXPECT_EQ(window.shownText(kDate), "10.10.2020");
  // The variable changed behind the pending text, and the program's value wins. In the display
  // before, it was unchanged, so the typed text stayed.
  date = rt::dateFromYmd(2021, 1, 2);  // a date picked meanwhile replaces what was typed
  window.display();
  EXPECT_EQ(window.shownText(kDate), "02.01.2021");
  EXPECT_FALSE(window.state(kDate).pending);
}

TEST_F(DateEntry, typingIntoADisplayStringDoesNothing) {
  rt::Decimal<4, 0> total;
  // The decimal has no places after the point, so 1234.4 is stored as 1234.
  ASSERT_TRUE(total.assign(1234.4));
  window.bind(kTotal, bindVariable(total));
  EXPECT_EQ(window.shownText(kTotal), "    1234");
  window.post(Input::type(kTotal, "99"));
  window.post(Input::accept(kTotal));
  // The typed text is dropped without an event, while the accept still reaches the program.
  EXPECT_EQ(window.pollEvent(), (Event{ Event::Kind::Accepted, kTotal }));
  EXPECT_EQ(window.shownText(kTotal), "    1234");
  EXPECT_EQ(total.toDouble(), 1234.0);
}

TEST(TextEntry, aTextLongerThanItsVariableIsCutAndShownCut) {
  RecordingBackend backend;
  WindowResource r{ .name = "Test$T",
                    .controls = { { .use = "?GLO:NRO_MAQUINA", .kind = Kind::Entry, .picture = "s12" } } };
  Window w(r);
  w.setBackend(backend);
  // Room for five characters and the terminator. The twelve typed ones fit the picture "s12", so
  // it is the variable that cuts them to MAQUI.
  rt::CString<6> var("AB");
  w.bind(1, bindVariable(var));
  w.open();
  w.post(Input::type(1, "MAQUINA-0001"));
  w.post(Input::accept(1));
  // Drains the queue: the OpenWindow event comes first, so a single poll would not reach the
  // accept.
  while (w.pollEvent()) {
  }
  EXPECT_EQ(var.str(), "MAQUI");
  EXPECT_EQ(w.shownText(1), "MAQUI");
}

TEST(NumberEntry, aNumberTooLargeForItsVariableIsRefusedAndKept) {
  RecordingBackend backend;
  WindowResource r{ .name = "Test$N", .controls = { { .use = "?N", .kind = Kind::Entry, .picture = "n6" } } };
  Window w(r);
  w.setBackend(backend);
  // A byte holds 0 to 255. The picture has room for 300, so the refusal comes from the variable's
  // range; the value must not wrap round to 44.
  rt::Byte var = 7;
  w.bind(1, bindVariable(var));
  w.open();
  w.post(Input::type(1, "300"));
  w.post(Input::accept(1));
  w.pollEvent();                            // OpenWindow
  EXPECT_FALSE(w.pollEvent().has_value());  // refused
  EXPECT_EQ(var, 7);
  EXPECT_EQ(w.shownText(1), "300");
  ASSERT_EQ(backend.messages.size(), 1u);
  EXPECT_EQ(backend.messages[0].text, "Valor fuera de rango: 300");
}

// The Window hands list input to the list's source before the program sees the event.
TEST(ListBinding, selectionScrollAndLocateReachTheSourceBeforeTheEvent) {
  RecordingBackend backend;
  Window w(listWindow());
  w.setBackend(backend);
  std::vector<Row> rows;
  for (int i = 1; i <= 12; ++i)
    rows.push_back({ "A" + std::to_string(i), "Area " + std::to_string(i), "x", std::to_string(i) });
  // Twelve rows in pages of five: the first page shows A1 to A5.
  MemoryListSource source(rows, 5);
  w.bindList(kBrowse, &source);
  w.open();
  ASSERT_EQ(w.waitEvent().kind, Event::Kind::OpenWindow);
  EXPECT_EQ(w.listPage(kBrowse).rows.size(), 5u);
  EXPECT_EQ(w.selected(kBrowse), 1u);

  w.post(Input::select(kBrowse, 4));
  EXPECT_EQ(w.waitEvent(), (Event{ Event::Kind::NewSelection, kBrowse }));
  EXPECT_EQ(source.current(), 4u);
  EXPECT_EQ(w.selected(kBrowse), 4u);

  // If it were not dropped, the wait below would return a NewSelection instead of the scroll.
  w.post(Input::select(kBrowse, 6));  // only 5 rows are shown: dropped
  w.post(Input::scrollList(kBrowse, ScrollAction::PageDown));
  Event e = w.waitEvent();
  EXPECT_EQ(e.kind, Event::Kind::Scroll);
  EXPECT_EQ(e.scroll, ScrollAction::PageDown);
  EXPECT_EQ(w.listPage(kBrowse).rows.front()[0], "A6");
  // The selection keeps its place on the page: row 4 of A1 to A5 becomes row 4 of A6 to A10, which
  // is 4 + 5 = 9 in the source.
  EXPECT_EQ(source.current(), 9u);

  // Found without regard to case: "a12" lands on A12, the last row.
  w.post(Input::locate(kBrowse, "a12"));
  e = w.waitEvent();
  EXPECT_EQ(e.kind, Event::Kind::Locate);
  EXPECT_EQ(e.text, "a12");
  EXPECT_EQ(source.current(), 12u);
  const ListPage page = w.listPage(kBrowse);
  EXPECT_EQ(page.rows[page.selected - 1][0], "A12");
  EXPECT_TRUE(page.atBottom);
  // The whole list, not just the page of five.
  EXPECT_EQ(w.allRows(kBrowse).size(), 12u);
}

TEST(ListBinding, theProgramChangingItsRowsShowsBeforeTheWindowWaits) {
  // Closes the window the first time it waits, noting what the list showed by then.
  struct ClosingBackend : RecordingBackend {
    // The close posted here lets waitEvent return; without any input it would go on waiting.
    void waitForInput(Window& w) override {
      rowsWhenWaiting = w.listPage(kBrowse).rows.size();
      w.post(Input::close());
    }
    std::size_t rowsWhenWaiting = 0;
  } backend;
  Window w(listWindow());
  w.setBackend(backend);
  MemoryListSource source({ { "A", "Uno", "", "1" } });
  w.bindList(kBrowse, &source);
  w.open();
  ASSERT_EQ(w.waitEvent().kind, Event::Kind::OpenWindow);
  // Nothing tells the window about the new row; it has to notice by itself before it waits.
  source.setRows({ { "A", "Uno", "", "1" }, { "B", "Dos", "", "2" } });
  // Forgets the changes from opening, so what is counted below comes from the next wait alone.
  backend.changes.clear();
  EXPECT_EQ(w.waitEvent().kind, Event::Kind::CloseWindow);
  EXPECT_EQ(backend.rowsWhenWaiting, 2u);
  // One notice for the list's rows is enough; a second would mean needless redrawing.
  ASSERT_EQ(backend.changes.size(), 1u);
  EXPECT_EQ(backend.changes[0].what, Change::What::Rows);
  EXPECT_EQ(backend.changes[0].control, kBrowse);
}

}  // namespace
}  // namespace kelvo::ui
