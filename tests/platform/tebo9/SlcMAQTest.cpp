// The equipment selector and its contract with the caller, driven headless on a database of
// each engine: the request in GlobalRequest, response 1 with the chosen row in the MAQ record
// buffer, anything else no choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/Level.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Schema.h"
#include "platform/dt40/Variables.h"
#include "platform/runtime/Text.h"
#include "platform/tebo9/Tebo9.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

using nlohmann::json;

// Both kinds of report land in one list, in the order they come; a file error is kept as "table:
// text". The answer Fatal or Notify goes back to the code that reported, which decides from it how
// to go on.
class RecordingErrors : public classlib::ErrorClass {
 public:
  std::vector<std::string> reports;
  int TakeFileError(std::string_view text, std::string_view table) override {
    reports.push_back(std::string(table) + ": " + std::string(text));
    return classlib::Level::Fatal;
  }
  int ThrowMessage(std::string_view text) override {
    reports.emplace_back(text);
    return classlib::Level::Notify;
  }
};

// Equipment numbers in key order: more than a page, one as long as the field holds.
std::vector<std::string> numbers() {
  std::vector<std::string> out;
  // The padding keeps four digits, so 9 gives CAT-0009 and 10 gives CAT-0010. With equal widths,
  // text order and number order agree, which the tests rely on when they take this list as key
  // order.
  for (int i = 1; i <= 20; ++i) out.push_back("CAT-" + std::string(i < 10 ? "000" : "00") + std::to_string(i));
  for (int i = 1; i <= 6; ++i) out.push_back("EXC-000" + std::to_string(i));
  out.push_back("GRU-TORRE-000001");
  return out;
}
// Derived from the number, so a test can tell that number and description came from the same row.
std::string descriptionOf(const std::string& number) { return "Equipo " + number; }

class SlcMAQTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be asked for here
    // before a database is touched.
    if (IsSkipped()) return;
    auto w = scratch().openWritable();
    dt40::createSchema(*w);
    auto insert = w->prepare("INSERT INTO MAQ (NRO_MAQUINA, DESCRIPCION) VALUES (?, ?)");
    for (const std::string& n : numbers()) {
      // The one prepared statement serves all rows; it is reset before new values are bound and
      // stepped.
      insert->reset();
      insert->bindText(1, n);
      insert->bindText(2, descriptionOf(n));
      insert->step();
    }
    // The writing connection is given up before the procedures are pointed at the same database.
    w.reset();
    dt40::setDatabase(scratch().url());
    dt40::SetErrorsAll(&errors);
    tebo9::Init(&errors, nullptr);
    ui::setCurrentBackend(&backend);
  }
  // Undoes SetUp, and also runs after a skipped one. The handler and the backend are members of
  // this fixture, so the global pointers to them must be cleared before it is destroyed.
  void TearDown() override {
    ui::setCurrentBackend(nullptr);
    tebo9::Kill();
    dt40::SetErrorsAll(nullptr);
    dt40::closeThreadTables();
    dt40::setDatabase({});
    EngineTest::TearDown();
  }

  // The caller's side: the number typed into MAQ:NRO_MAQUINA, the request, the call.
  void callSelector(std::string_view typed, int request, std::string_view script) {
    // A test may call several times; without this, with() would still find the dumps of the call
    // before.
    lines.clear();
    backend.reset();
    dt40::MAQ().NRO_MAQUINA.assign(typed);
    // A marker no row in the table has: finding it afterwards shows that the buffer was left or
    // put back as it was.
    dt40::MAQ().DESCRIPCION.assign("lo que tenía");
    dt40::GlobalRequest() = static_cast<rt::Byte>(request);
    // Starts at 0, so a 1 or 2 read afterwards was set by this call.
    dt40::GlobalResponse() = 0;
    // The script has to be queued first, since SLCMAQ returns only when its window has ended.
    backend.addScript(script);
    tebo9::SLCMAQ();
  }
  // Output lines are told apart by a key they hold: "window" for a dump, "rows" for a full
  // listing. They come back in output order.
  std::vector<json> with(const std::string& key) const {
    std::vector<json> out;
    for (const auto& l : lines)
      if (l.contains(key)) out.push_back(l);
    return out;
  }
  // Names compare without regard to case. A control that is not in the dump gives null, which
  // equals neither true nor false, so a visibility check on it fails.
  static json control(const json& dump, std::string_view use) {
    for (const auto& c : dump.at("controls"))
      if (rt::equalNoCase(c.at("use").get<std::string>(), use)) return c;
    return json();
  }
  static std::string selectedNumber(const json& dump) {
    const json list = control(dump, "?Browse:1");
    // "selected" counts from 1 and the JSON array from 0; column 0 holds the number. The list must
    // have a selection, since 0 stands for none.
    return list["rows"][list["selected"].get<int>() - 1][0].get<std::string>();
  }
  static std::string number() { return std::string(rt::clip(dt40::MAQ().NRO_MAQUINA.view())); }
  static std::string description() { return std::string(rt::clip(dt40::MAQ().DESCRIPCION.view())); }

  RecordingErrors errors;
  std::vector<json> lines;
  // Each output line is parsed as it arrives. `lines` is declared above, so it exists before the
  // backend can write to it and is destroyed after it.
  ui::HeadlessBackend backend{ [this](const std::string& line) { lines.push_back(json::parse(line)); } };
};

TEST_P(SlcMAQTest, calledToSelectItOpensOnTheTypedNumberAndSelectLeavesTheChosenRowInTheBuffer) {
  struct Case {
    std::string typed, opensOn;
  };
  // EXC-00035 sorts after EXC-0003, which is its prefix, and before EXC-0004, so the list opens on
  // the latter.
  const std::vector<Case> cases{
    { "EXC-0003", "EXC-0003" },   // a known number
    { "EXC-00035", "EXC-0004" },  // unknown: where it would be
    { "", "CAT-0001" },           // none typed: the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The dump comes before the press, because the press ends the window.
    callSelector(c.typed, 4, "dump\npress ?Select:2\n");
    ASSERT_FALSE(backend.failed()) << backend.firstError();
    ASSERT_EQ(with("window").size(), 1u);
    EXPECT_EQ(control(with("window")[0], "?Select:2")["visible"], true);
    EXPECT_EQ(selectedNumber(with("window")[0]), c.opensOn);
    EXPECT_EQ(dt40::GlobalResponse(), 1);
    // The request is used up by the call, so it cannot leak into the next procedure.
    EXPECT_EQ(dt40::GlobalRequest(), 0);
    EXPECT_EQ(number(), c.opensOn);
    EXPECT_EQ(description(), descriptionOf(c.opensOn));
  }
}

TEST_P(SlcMAQTest, theRowChosenOnTheListIsTheOneReturnedWhole) {
  callSelector("", 4, "select ?Browse:1 3\npress ?Select:2\n");
  ASSERT_FALSE(backend.failed()) << backend.firstError();
  EXPECT_EQ(dt40::GlobalResponse(), 1);
  // Row 3 of the list is index 2 here: CAT-0003.
  EXPECT_EQ(number(), numbers()[2]);

  // No number is just "GRU"; the next one in key order is the 16-character one.
  callSelector("GRU", 4, "dump\npress ?Select:2\n");
  ASSERT_FALSE(backend.failed()) << backend.firstError();
  EXPECT_EQ(selectedNumber(with("window")[0]), "GRU-TORRE-000001") << "the picture shows all 16 characters";
  EXPECT_EQ(number(), "GRU-TORRE-000001");
}

// A row accepted on the list (double-clicked) is chosen as the select button chooses it; with
// the select button hidden (view only) it chooses nothing.
TEST_P(SlcMAQTest, aRowAcceptedOnTheListIsChosenOnlyWhenTheSelectButtonIsUsable) {
  callSelector("", 4, "select ?Browse:1 2\naccept ?Browse:1\n");
  ASSERT_FALSE(backend.failed()) << backend.firstError();
  EXPECT_EQ(dt40::GlobalResponse(), 1);
  EXPECT_EQ(number(), numbers()[1]);

  // Under request 6 the accept does not end the window, so the script must close it itself. The
  // buffer keeps the empty number it was called with.
  callSelector("", 6, "select ?Browse:1 2\naccept ?Browse:1\nclose\n");
  ASSERT_FALSE(backend.failed()) << backend.firstError();
  EXPECT_EQ(dt40::GlobalResponse(), 2);
  EXPECT_EQ(number(), "");
}

TEST_P(SlcMAQTest, anyEndButSelectIsNoChoiceAndLeavesTheCallersBufferAsItWas) {
  struct Case {
    int request;
    std::string script;
    bool selectShown;
  };
  const std::vector<Case> cases{
    { 4, "select ?Browse:1 5\npress ?Close\n", true },
    { 4, "select ?Browse:1 5\nclose\n", true },
    { 6, "dump\nselect ?Browse:1 5\npress ?Close\n", false },
    { 0, "dump\nselect ?Browse:1 5\npress ?Select:2\n", false },  // hidden: the press is refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The dump put in front makes the first "window" line the state on opening, whatever the
    // case's own script dumps later. The last case holds a refused press, so failed() is not
    // checked in this loop.
    callSelector("EXC-0002", c.request, "dump\n" + c.script);
    ASSERT_FALSE(with("window").empty());
    EXPECT_EQ(control(with("window")[0], "?Select:2")["visible"], c.selectShown);
    EXPECT_EQ(dt40::GlobalResponse(), 2);
    EXPECT_EQ(dt40::GlobalRequest(), 0);
    // Row 5, CAT-0005, was selected in the list, yet neither its number nor its description may
    // show up here.
    EXPECT_EQ(number(), "EXC-0002");
    EXPECT_EQ(description(), "lo que tenía");
  }
}

TEST_P(SlcMAQTest, incrementalLocatorAddsWhatIsTypedUntilTheListMovesOtherwise) {
  // "e" and "xc-0005" join into "exc-0005", matched without regard to case. After the select,
  // "CAT-001" must stand alone: it falls between CAT-0009 and CAT-0010 and lands on the latter.
  // Joined to the earlier text it would not.
  callSelector("", 4,
               "locate ?Browse:1 e\ndump\nlocate ?Browse:1 xc-0005\ndump\n"
               "select ?Browse:1 1\nlocate ?Browse:1 CAT-001\ndump\npress ?Select:2\n");
  ASSERT_FALSE(backend.failed()) << backend.firstError();
  const auto dumps = with("window");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(selectedNumber(dumps[0]), "EXC-0001");
  EXPECT_EQ(selectedNumber(dumps[1]), "EXC-0005");
  EXPECT_EQ(selectedNumber(dumps[2]), "CAT-0010") << "choosing a row starts the typed text again";
  EXPECT_EQ(number(), "CAT-0010");
}

TEST_P(SlcMAQTest, rowsOfTheWholeListComeOnceEachInKeyOrder) {
  callSelector("", 4, "dump\nrows ?Browse:1\nclose\n");
  ASSERT_FALSE(backend.failed()) << backend.firstError();
  json expected = json::array();
  for (const std::string& n : numbers()) expected.push_back(json::array({ n, descriptionOf(n) }));
  ASSERT_EQ(with("rows").size(), 1u);
  EXPECT_EQ(with("rows")[0]["data"], expected);
  // The page shown holds fewer than the 27 rows, so the full listing had to read beyond it.
  EXPECT_LT(control(with("window")[0], "?Browse:1")["rows"].size(), expected.size());
}

TEST_P(SlcMAQTest, aDatabaseWithoutTheEquipmentTableIsReportedAndEndsWithNoChoice) {
  // No schema is created in this one, so the MAQ table is missing.
  test::ScratchDatabase bare(engine());
  { auto w = bare.openWritable(); }
  // Tables this thread may hold open on the fixture's database are closed before the switch, so
  // the call has to open them on the bare one.
  dt40::closeThreadTables();
  dt40::setDatabase(bare.url());
  callSelector("EXC-0002", 4, "dump\n");
  EXPECT_TRUE(with("window").empty()) << "the window never shows";
  EXPECT_FALSE(errors.reports.empty());
  // The failure looks to the caller like any other end without a choice: response 2, typed number
  // kept.
  EXPECT_EQ(dt40::GlobalResponse(), 2);
  EXPECT_EQ(number(), "EXC-0002");
}

KELVO_INSTANTIATE_ENGINES(SlcMAQTest);

}  // namespace
}  // namespace kelvo
