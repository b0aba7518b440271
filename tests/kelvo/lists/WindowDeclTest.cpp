// The wiring a window declares instead of writing: entries and displays bound by their use
// labels, a lookup entry with its selector, a button that opens another window, a date
// picker, required entries, a reset after an entry is accepted and a window variable
// holding a total. Driven headless on a database of each engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/data/ModuleVariables.h"
#include "kelvo/frame/Call.h"
#include "kelvo/frame/Current.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/resources/Resources.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Schema.h"
#include "platform/dt40/Variables.h"
#include "platform/runtime/Date.h"
#include "platform/ui/Window.h"
#include "tests/kelvo/frame/FrameSupport.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

using nlohmann::json;
using ui::Kind;

// The use labels are the link between this layout and kWiredDecl below: entries and displays are
// bound to the variable their label names, and the declaration refers to controls by the same
// labels. Its name must match the declaration's resource. The declaration's firstField picks a
// control by number, so the order of the controls matters too.
const ui::WindowResource kWired{
    .name = "Kelvo$Test010",
    .title = "Ventana declarada",
    .at = {0, 0, 200, 160},
    .controls = {
        {.use = "?GLO:NRO_MAQUINA", .kind = Kind::Entry, .picture = "s12", .at = {4, 4, 56, 8}},
        {.use = "?CallLookup", .kind = Kind::Button, .text = "...", .at = {62, 4, 9, 8}},
        {.use = "?MAQ:DESCRIPCION", .kind = Kind::String, .picture = "s40", .at = {4, 14}},
        {.use = "?GLO:NMB_CUAD", .kind = Kind::Entry, .picture = "s2", .at = {4, 24, 20, 8}},
        {.use = "?Browse:1", .kind = Kind::List, .at = {4, 34, 190, 60},
         .list = {.columns = {{.source = "TCU:NMB_CUAD", .heading = "Cuadrilla", .width = 30, .picture = "s2"},
                              {.source = "TCU:DESCRIP", .heading = "Descripción", .width = 80, .picture = "s20"}}}},
        {.use = "?LOC:CUENTA", .kind = Kind::String, .picture = "n4", .at = {4, 96}},
        {.use = "?GLO:FECHA_D", .kind = Kind::Entry, .picture = "d6.", .at = {4, 106, 40, 8}},
        {.use = "?Button6", .kind = Kind::Button, .text = "C", .at = {46, 106, 10, 8}},
        {.use = "?GLO:FECHA_H", .kind = Kind::Entry, .picture = "d6.", .at = {60, 106, 40, 8}, .required = true},
        {.use = "?Button1", .kind = Kind::Button, .text = "Abrir", .at = {4, 120, 40, 12}},
        {.use = "?Close", .kind = Kind::Button, .text = "Salir", .at = {150, 140, 40, 12}},
    },
};

// What the selector does, and what it saw.
struct Selector {
  std::string answer;             // the equipment chosen; "": none
  std::vector<std::string> seen;  // "request|MAQ:NRO_MAQUINA" per call
} selector;

// Plays the part of a selector window. It notes the request and the number in the MAQ buffer on
// entry, then reports its result through GlobalResponse. With an empty answer it leaves the buffer
// as it was, so a caller must look at the response to know whether a choice was made.
void selectEquipment() {
  selector.seen.push_back(std::to_string(dt40::GlobalRequest()) + "|" +
                          std::string(rt::clip(dt40::MAQ().NRO_MAQUINA.view())));
  // The request is taken up once read, so it cannot leak into the next window.
  dt40::GlobalRequest() = 0;
  if (selector.answer.empty()) {
    dt40::GlobalResponse() = kResponseCancelled;
    return;
  }
  dt40::MAQ().NRO_MAQUINA.assign(selector.answer);
  dt40::GlobalResponse() = kResponseCompleted;
}

// The other windows the declared button opens: "entry|GLO:NRO_MAQUINA|MAQ:DESCRIPCION" as they were when it called.
std::vector<std::string> opened;
// Noting the variables at the moment of the call is what lets a test prove that the button's
// copying and clearing came before it. Returns true for the one entry it knows.
bool openWindow(std::string_view entry) {
  opened.push_back(std::string(entry) + "|" + std::string(rt::clip(data::GLO().NRO_MAQUINA.view())) + "|" +
                   std::string(rt::clip(dt40::MAQ().DESCRIPCION.view())));
  return entry == "KEVLO:OTRA";
}

// One list of crews limited to the crew in GLO:NMB_CUAD, with a count of its rows kept in
// LOC:CUENTA, a variable the window itself owns. A change of crew therefore has to pass through a
// reset to reach both the rows and the total.
const lists::WindowDecl kWiredDecl{
  .lists = { { .view = { .primary = "TCU" },
               .list = "?Browse:1",
               .orders = { { .key = "TCU:TCULLAVE",
                             .ranges = { { .field = "TCU:NMB_CUAD", .equals = "GLO:NMB_CUAD" } } } },
               .totals = { { classlib::Total::Count, "", "LOC:CUENTA" } } } },
  .locals = { { "LOC:CUENTA", lists::Local::Long } },
  .buttons = { { .control = "?Button1",
                 .call = "KEVLO:OTRA",
                 .copy = { { "GLO:NMB_CUAD", "GLO:NRO_MAQUINA" } },
                 .clear = { "MAQ" } } },
  .lookups = { { .entry = "?GLO:NRO_MAQUINA",
                 .key = "MAQ:MAQLLAVE",
                 .field = "MAQ:NRO_MAQUINA",
                 .selector = &selectEquipment,
                 .button = "?CallLookup" } },
  .dates = { { .button = "?Button6", .entry = "?GLO:FECHA_D" } },
  .frame = { .procedure = "Test:Declarada",
             .resource = "Kelvo$Test010",
             .firstField = 4,  // the focus starts away from the lookup entry
             .tables = { .use = { "MAQ" } } },
};

// Records where the focus is after each accepted control.
class Wired : public lists::ListWindow {
 public:
  Wired() : ListWindow(kWiredDecl) {}
  std::vector<std::string> focusAfter;

 protected:
  int TakeAccepted() override {
    // The base goes first because it may move the focus, as after a failed lookup or a blank
    // required entry. Reading the focus before it would record where it was, not where it went.
    const int level = ListWindow::TakeAccepted();
    focusAfter.push_back(TheWindow().def(TheWindow().focus()).use);
    return level;
  }
};

// Replaces the calendar. The date goes in as the starting day and comes back as the chosen one;
// "given" staying at -1 means that no button asked for it.
class Picker : public test::FakeSecurity {
 public:
  rt::Long given = -1, answer = 0;
  void O_CALENDAR(rt::Long& date) override {
    given = date;
    date = answer;
  }
};

// Drives real windows in this process, with a headless interface, fake security and a recording
// error handler. The windows share global variables and record buffers, which outlive a test, so
// SetUp puts those used here back to known values.
class WindowDeclTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    resources::add(kWired);
    auto w = scratch().openWritable();
    dt40::createSchema(*w);
    w->execute("INSERT INTO MAQ (NRO_MAQUINA, DESCRIPCION) VALUES ('M1', 'Pala uno'), ('M2', 'Camión dos')");
    w->execute("INSERT INTO TCU (NMB_CUAD, DESCRIP) VALUES ('C1', 'Mecánicos'), ('C2', 'Eléctricos'), ('C3', 'Otros')");
    // The writing connection is given up before the module opens the same database.
    w.reset();
    test::enterModule(scratch().url(), errors);
    dt40::resolveListNames();
    frame::setSecurity(&security);
    // Declared buttons now call openWindow instead of opening real windows.
    frame::setCaller(&openWindow);
    // Must be the procedure name given in kWiredDecl's frame.
    security.allowed = { "Test:Declarada" };
    test::setLogin("ana", "TALL");
    data::GLO().NRO_MAQUINA.assign("");
    data::GLO().NMB_CUAD.assign("");
    data::GLO().FECHA_D = 0;
    // Any non-zero date will do. The entry is required, and a blank one would stop the button in
    // tests about something else.
    data::GLO().FECHA_H = 45000;
    dt40::MAQ().NRO_MAQUINA.assign("");
    dt40::MAQ().DESCRIPCION.assign("");
    selector = {};
    opened.clear();
  }
  void TearDown() override {
    // The frame holds pointers to this fixture's members, so they are taken back before the
    // fixture is destroyed.
    frame::setCaller(nullptr);
    frame::setSecurity(nullptr);
    test::leaveModule();
    EngineTest::TearDown();
  }
  // Runs the window with `script` (then closes it) at `request`.
  void runWith(std::string_view script, int request = 0) {
    dt40::GlobalRequest() = static_cast<rt::Byte>(request);
    // The closing line is added here so that run() returns; scripts passed in need not end with
    // it, but their last line must end with a newline.
    ui.script(std::string(script) + "close\n");
    frame::run(window);
    ASSERT_FALSE(ui.backend.failed()) << ui.backend.firstError();
  }
  // Reads the last dump, so a script with several shows its final state. Without a dump, or
  // without a text in the control, the result is "".
  std::string shown(std::string_view use) const {
    const auto dumps = ui.with("window");
    return dumps.empty() ? "" : test::Headless::control(dumps.back(), use).value("text", "");
  }
  // First column of the last "rows" printed; empty when none was.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    const auto printed = ui.with("rows");
    if (!printed.empty())
      for (const auto& r : printed.back()["data"]) out.push_back(r[0].get<std::string>());
    return out;
  }

  test::Headless ui;
  Picker security;
  test::RecordingErrors errors;
  Wired window;
};

// M2 exists in MAQ, so accepting the entry finds it by key and fills the bound description without
// a call to the selector.
TEST_P(WindowDeclTest, aKnownNumberIsFetchedWithoutTheSelectorAndItsDescriptionIsShown) {
  runWith("type ?GLO:NRO_MAQUINA M2\naccept ?GLO:NRO_MAQUINA\ndump\n");
  EXPECT_TRUE(selector.seen.empty());
  EXPECT_EQ(shown("?MAQ:DESCRIPCION"), "Camión dos");
  EXPECT_EQ(rt::clip(data::GLO().NRO_MAQUINA.view()), "M2");
}

struct LookupCase {
  std::string answer;  // what the selector chooses
  int request;         // the window's own request
  std::string seen;    // what the selector saw; "": not called
  std::string kept;    // GLO:NRO_MAQUINA afterwards
  std::string focus;   // the focus after the entry was accepted
};

// ZZ is not in MAQ, so accepting it starts the lookup. The selector is called with request 4 and
// the typed number already in the MAQ buffer, hence "4|ZZ". Without a choice the typed value stays
// and the focus returns to the entry, so the person can correct it.
TEST_P(WindowDeclTest, anUnknownNumberOpensTheSelectorAndOnlyAChoiceChangesTheEntry) {
  const std::vector<LookupCase> cases{
    { "ABCDEFGHIJKLMNOP", 0, "4|ZZ", "ABCDEFGHIJKL", "?GLO:NMB_CUAD" },  // cut to the variable's 12
    { "", 0, "4|ZZ", "ZZ", "?GLO:NRO_MAQUINA" },                         // no choice: back to the entry
    { "M1", kRequestViewOnly, "", "ZZ", "?GLO:NRO_MAQUINA" },            // a view-only window asks nobody
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.answer + "/" + std::to_string(c.request));
    selector = { c.answer, {} };
    data::GLO().NRO_MAQUINA.assign("");
    // A new window for each case, so that focusAfter holds the controls of this run alone. That is
    // also why runWith, which runs the fixture's window, is not used.
    Wired w;
    dt40::GlobalRequest() = static_cast<rt::Byte>(c.request);
    ui.script("type ?GLO:NRO_MAQUINA ZZ\naccept ?GLO:NRO_MAQUINA\nclose\n");
    frame::run(w);
    ASSERT_FALSE(ui.backend.failed()) << ui.backend.firstError();
    EXPECT_EQ(selector.seen, c.seen.empty() ? std::vector<std::string>{} : std::vector<std::string>{ c.seen });
    EXPECT_EQ(rt::clip(data::GLO().NRO_MAQUINA.view()), c.kept);
    ASSERT_FALSE(w.focusAfter.empty());
    EXPECT_EQ(w.focusAfter.back(), c.focus);
  }
}

// M1 exists, so accepting it would not ask; the button asks all the same. The typed M1 reaches the
// selector, then M2, the answer, replaces it in both the variable and the entry.
TEST_P(WindowDeclTest, aBlankNumberIsAcceptedWithoutAskingAndTheLookupButtonAsksAtOnce) {
  selector.answer = "M2";
  runWith("accept ?GLO:NRO_MAQUINA\n");
  EXPECT_TRUE(selector.seen.empty());
  runWith("type ?GLO:NRO_MAQUINA M1\npress ?CallLookup\ndump\n");
  EXPECT_EQ(selector.seen, std::vector<std::string>{ "4|M1" }) << "the typed number is taken first";
  EXPECT_EQ(rt::clip(data::GLO().NRO_MAQUINA.view()), "M2");
  EXPECT_EQ(shown("?GLO:NRO_MAQUINA"), "M2");
}

TEST_P(WindowDeclTest, theLookupsRowIsTheEntrysWhenTheWindowOpensAndNoneOnceTheEntryIsBlank) {
  struct Case {
    std::string named, shown;
  };
  // The buffer is filled with M2's row before each run. It has to give way to the row of the named
  // number, or to a blank description when the number is unknown or empty.
  for (const Case& c : { Case{ "M1", "Pala uno" }, Case{ "ZZ", "" }, Case{ "", "" } }) {
    SCOPED_TRACE(c.named);
    data::GLO().NRO_MAQUINA.assign(c.named);
    // What another window left in the buffer.
    dt40::MAQ().NRO_MAQUINA.assign("M2");
    dt40::MAQ().DESCRIPCION.assign("Camión dos");
    runWith("dump\n");
    EXPECT_EQ(shown("?MAQ:DESCRIPCION"), c.shown);
  }
  data::GLO().NRO_MAQUINA.assign("M1");
  // Starts with M1's description in place and then blanks the entry, so the row has to be dropped
  // while the window is open and not just when it starts.
  runWith("type ?GLO:NRO_MAQUINA \"\"\naccept ?GLO:NRO_MAQUINA\ndump\n");
  EXPECT_TRUE(selector.seen.empty());
  EXPECT_EQ(shown("?MAQ:DESCRIPCION"), "");
}

TEST_P(WindowDeclTest, theButtonTakesTheTypedValuesCopiesClearsCallsAndResets) {
  dt40::MAQ().DESCRIPCION.assign("queda");
  runWith("type ?GLO:NMB_CUAD C2\npress ?Button1\nrows ?Browse:1\n");
  // Read from left to right, the string proves the order. The typed C2 was stored and copied to
  // GLO:NRO_MAQUINA, and "queda" was cleared from MAQ, before the window was called.
  EXPECT_EQ(opened, std::vector<std::string>{ "KEVLO:OTRA|C2|" });
  EXPECT_EQ(rows(), std::vector<std::string>{ "C2" }) << "the reset re-read the list of the new range";
}

// The crew starts blank, which matches no row of TCU, so the first count is 0. Accepting C3
// narrows the list to its single row and the count becomes 1.
TEST_P(WindowDeclTest, acceptingABoundEntryResetsTheWindowAndTheTotalFollows) {
  runWith("rows ?Browse:1\ndump\ntype ?GLO:NMB_CUAD C3\naccept ?GLO:NMB_CUAD\nrows ?Browse:1\ndump\n");
  EXPECT_EQ(rows(), std::vector<std::string>{ "C3" });
  EXPECT_EQ(shown("?LOC:CUENTA"), "1");
  const auto dumps = ui.with("window");
  ASSERT_EQ(dumps.size(), 2u);
  // shown() gives the last dump, so the count before the change is read from the first dump
  // directly.
  EXPECT_EQ(test::Headless::control(dumps[0], "?LOC:CUENTA").value("text", ""), "0");
}

TEST_P(WindowDeclTest, aBlankRequiredEntryStopsTheButtonWithAMessageAndTheFocusOnIt) {
  // Zero is the blank date. The entry is not touched by the script, so it is the press itself that
  // has to check it.
  data::GLO().FECHA_H = 0;
  // The message box waits for an answer; "answer ok" closes it so that the script can go on.
  runWith("press ?Button1\nanswer ok\n");
  EXPECT_TRUE(opened.empty());
  const auto messages = ui.with("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["message"]["text"], "Falta un dato obligatorio.");
  ASSERT_FALSE(window.focusAfter.empty());
  EXPECT_EQ(window.focusAfter.back(), "?GLO:FECHA_H");
}

TEST_P(WindowDeclTest, theDatePickerStartsAtTheTypedDateAndStoresTheDayChosen) {
  security.answer = 45123;
  // The date is typed but not accepted, so the picker button must take it over before opening the
  // calendar, which then starts at 2 January 2020.
  runWith("type ?GLO:FECHA_D 02.01.2020\npress ?Button6\n");
  EXPECT_EQ(security.given, *rt::dateFromIso("2020-01-02"));
  EXPECT_EQ(data::GLO().FECHA_D, 45123);
}

// Declarations outlive their windows (their lists' views are kept per thread).
lists::WindowDecl withButton(lists::ButtonDecl button) {
  // Copies the working declaration and swaps its one button for the given one, so a failure can
  // come from that button alone.
  lists::WindowDecl decl = kWiredDecl;
  decl.buttons = { std::move(button) };
  return decl;
}
// Built from kWiredDecl during static initialisation, which follows the order of definition within
// a file; keep these below it.
const lists::WindowDecl kUnknownName =
    withButton({ .control = "?Button1", .copy = { { "GLO:NADA", "GLO:NMB_CUAD" } } });
const lists::WindowDecl kUnknownControl = withButton({ .control = "?Button9", .call = "KEVLO:OTRA" });

TEST_P(WindowDeclTest, wiringThatNamesWhatTheWindowLacksFailsWhenTheWindowStarts) {
  struct Case {
    // A reference, so that the namespace-level declaration itself is run and not a copy that would
    // end with the loop.
    const lists::WindowDecl& decl;
    std::string said;
  };
  for (const Case& c : std::vector<Case>{ { kUnknownName, "nombre desconocido «GLO:NADA»" },
                                          { kUnknownControl, "no hay control «?Button9»" } }) {
    SCOPED_TRACE(c.said);
    // Messages and printed lines pile up from one run to the next, so both are emptied; otherwise
    // the second case would count the first one's message.
    errors.messages.clear();
    ui.lines.clear();
    ui.script("dump\nclose\n");
    // Runs the declaration directly, without a Wired, because no focus needs recording.
    lists::run(c.decl);
    EXPECT_TRUE(ui.with("window").empty()) << "the window never waited for the person";
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find(c.said), std::string::npos) << errors.messages[0];
    // To the caller a failed start looks like a cancelled window, so it does not take the record
    // buffers for a choice.
    EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
  }
}

KELVO_INSTANTIATE_ENGINES(WindowDeclTest);

}  // namespace
}  // namespace kelvo
