/*
 * Feeds short scripts to a ScriptRunner and checks both the JSON lines it emits and the state the
 * scripts leave in the target. play() runs one script against a FakeTarget, whose windows wait for
 * events in loops of their own, so a scripted call lasts until the lines under it have closed its
 * window. The variable table is the shared state: set writes it, print reads it, and the target's
 * call() leaves its response there for the runner to report. Single tests follow scripts that
 * succeed, and a parameterised suite runs the ones that must stop with an error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/ScriptRunner.h"
#include "platform/ui/Window.h"

namespace {

using kelvo::host::ScriptRunner;
using kelvo::host::ScriptTarget;
namespace ui = kelvo::ui;
using Json = nlohmann::json;

// The static local is built on first use and lives until the program ends, so the returned
// reference stays valid. ?Nombre has to stay first in the list, because a test reads its text from
// controls[0] of a dump.
const ui::WindowResource& outerResource() {
  static const ui::WindowResource r{ .name = "Test$Outer",
                                     .title = "Exterior",
                                     .controls = {
                                         { .use = "?Nombre", .kind = ui::Kind::Entry, .picture = "s10" },
                                         { .use = "?Abrir", .kind = ui::Kind::Button, .text = "&Abrir" },
                                         { .use = "?Preguntar", .kind = ui::Kind::Button, .text = "&Preguntar" },
                                         { .use = "?Close", .kind = ui::Kind::Button, .text = "&Cerrar" } } };
  return r;
}

// There is no ?Close here: the window ends through ?Select, which responds 1, or through a close
// event, which responds 2.
const ui::WindowResource& innerResource() {
  static const ui::WindowResource r{ .name = "Test$Inner",
                                     .title = "Interior",
                                     .controls = {
                                         { .use = "?Select", .kind = ui::Kind::Button, .text = "&Seleccionar" } } };
  return r;
}

// A target with two windows of its own: TEST:OUTER (whose ?Abrir opens TEST:INNER on the same
// thread and whose ?Preguntar asks a question) and a variable table.
class FakeTarget : public ScriptTarget {
 public:
  // The JSON type of each starting value decides what set() accepts: the two Global variables are
  // numbers and take only text that converts to one, while NOMBRE takes any string.
  std::map<std::string, Json> vars{ { "GlobalRequest", 0 }, { "GlobalResponse", 0 }, { "NOMBRE", "" } };
  // Not reset between calls, so a second TEST:OUTER on the same target begins with the text the
  // first one left.
  std::string name;  // what ?Nombre holds
  int answeredYes = 0;

  bool hasEntry(std::string_view entry) const override {
    return entry == "TEST:OUTER" || entry == "TEST:INNER" || entry == "TEST:NOTHING";
  }
  // GlobalRequest goes back to 0 before anything runs, so the line printed for a call shows 0
  // whatever a script set earlier. GlobalResponse is not cleared here; each of the three entries
  // writes its own.
  void call(std::string_view entry) override {
    vars["GlobalRequest"] = 0;
    if (entry == "TEST:OUTER") outer();
    if (entry == "TEST:INNER") inner();
    if (entry == "TEST:NOTHING") vars["GlobalResponse"] = 2;  // refused: shows nothing
  }
  // The lookup is exact, including case. A missing name is reported through the returned Read
  // rather than thrown, and its text ends up in the script's error line.
  Read get(std::string_view n) const override {
    auto it = vars.find(std::string(n));
    if (it == vars.end()) return Read{ false, {}, "variable o campo desconocido" };
    return Read{ true, it->second, {} };
  }
  // Returns the error text, or an empty string when the value was stored.
  std::string set(std::string_view n, std::string_view value) override {
    auto it = vars.find(std::string(n));
    if (it == vars.end()) return "variable o campo desconocido";
    if (it->second.is_number()) {
      // std::stoi throws for text without a number, such as "muchos", and for one that does not
      // fit an int. Both give the same message, and the old value stays because the assignment is
      // never reached.
      try {
        it->second = std::stoi(std::string(value));
      } catch (...) {
        return "no es un número";
      }
    } else {
      it->second = std::string(value);
    }
    return {};
  }

 private:
  // Writes the shared variables only after the loop: inner() stores its own GlobalResponse on the
  // way, and the outer response must be the one that remains.
  void outer() {
    ui::Window w(outerResource(), "Test:Outer");
    w.bind(w.find("?Nombre"), ui::bindVariable(name));
    w.open();
    // 2 unless some visit to the inner window ended with ?Select. Once 1, it stays 1 even if a
    // later visit is closed without selecting.
    int response = 2;
    for (;;) {
      ui::Event e = w.waitEvent();
      if (e.kind == ui::Event::Kind::CloseWindow) break;
      // An accepted ?Nombre passes this test but matches none of the branches below. Its text
      // arrives through the binding, not through the event.
      if (e.kind != ui::Event::Kind::Accepted) continue;
      if (e.control == w.find("?Close")) break;
      if (e.control == w.find("?Abrir")) {
        // This loop waits here until the inner window is closed, so the script lines in between
        // act on the inner window.
        inner();
        if (vars["GlobalResponse"] == 1) response = 1;
      }
      if (e.control == w.find("?Preguntar")) {
        ui::Message m{
          .text = "¿Seguro?|Diga", .caption = "KELVO", .icon = ui::Icon::Question, .buttons = ui::kYes | ui::kCancel
        };
        // Cancel leaves the counter alone, so a test can tell which answer reached the window.
        if (w.message(m) == ui::kYes) ++answeredYes;
      }
    }
    w.close();
    vars["NOMBRE"] = name;
    vars["GlobalResponse"] = response;
  }
  void inner() {
    ui::Window w(innerResource(), "Test:Inner");
    w.open();
    int response = 2;
    for (;;) {
      ui::Event e = w.waitEvent();
      if (e.kind == ui::Event::Kind::CloseWindow) break;
      if (e.kind == ui::Event::Kind::Accepted && e.control == w.find("?Select")) {
        response = 1;
        break;
      }
    }
    w.close();
    vars["GlobalResponse"] = response;
  }
};

struct Outcome {
  bool ok = false;
  std::vector<Json> lines;
  // The first error text, or empty when there is none, which lets assertions stream it without
  // checking first.
  std::string error() const {
    for (const Json& j : lines)
      if (j.contains("error")) return j["error"];
    return {};
  }
  int errors() const {
    int n = 0;
    for (const Json& j : lines) n += j.contains("error") ? 1 : 0;
    return n;
  }
};

// run is declared before runner, so the vector the callback fills by reference is still alive for
// as long as the runner exists.
Outcome play(FakeTarget& target, std::string_view script) {
  Outcome run;
  ScriptRunner runner(target, [&run](const std::string& line) {
    // Every line is one JSON object: parse() throws otherwise and fails the test.
    run.lines.push_back(Json::parse(line));
  });
  run.ok = runner.run(script);
  return run;
}

TEST(ScriptRunner, setAndPrintGoThroughTheTargetsVariables) {
  FakeTarget t;
  // Four script lines give two output lines, because set prints nothing. The quotes keep both
  // words in one value, and 4 comes back as a JSON number, not as text.
  Outcome r = play(t, "set GlobalRequest 4\nprint GlobalRequest\nset NOMBRE \"dos palabras\"\nprint NOMBRE\n");
  ASSERT_TRUE(r.ok) << r.error();
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0], (Json{ { "print", "GlobalRequest" }, { "value", 4 } }));
  EXPECT_EQ(r.lines[1], (Json{ { "print", "NOMBRE" }, { "value", "dos palabras" } }));
}

TEST(ScriptRunner, aCallDrivesItsWindowAndPrintsTheProtocolVariables) {
  FakeTarget t;
  // The lower-case test:outer, ?nombre and ?close show that windows and controls are matched
  // without regard to case. The dump is printed while the call is still running, so it comes
  // before the call's own line. The response is 2 because ?Abrir was never pressed.
  Outcome r = play(t,
                   "call TEST:OUTER\n"
                   "  expect test:outer\n"
                   "  type ?nombre Ana\n"
                   "  accept ?Nombre\n"
                   "  dump\n"
                   "  press ?close\n"
                   "end\n"
                   "print NOMBRE\n");
  ASSERT_TRUE(r.ok) << r.error();
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[0]["window"], "Test:Outer");
  EXPECT_EQ(r.lines[0]["controls"][0]["text"], "Ana");
  EXPECT_EQ(r.lines[1], (Json{ { "call", "TEST:OUTER" }, { "GlobalResponse", 2 }, { "GlobalRequest", 0 } }));
  EXPECT_EQ(r.lines[2]["value"], "Ana");
}

TEST(ScriptRunner, theLinesOfACallDriveNestedWindowsInOrder) {
  FakeTarget t;
  // ?Select makes inner() store 1, outer() remembers it, and the later close still reports 1
  // instead of the default 2. Each expect also proves which window is in front at that point.
  Outcome r = play(t,
                   "call TEST:OUTER\n"
                   "  press ?Abrir\n"
                   "  expect Test:Inner\n"
                   "  press ?Select\n"
                   "  expect Test:Outer\n"
                   "  close\n"
                   "end\n");
  ASSERT_TRUE(r.ok) << r.error();
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0]["GlobalResponse"], 1);
}

TEST(ScriptRunner, aMessageBoxIsPrintedAndAnsweredByTheScript) {
  FakeTarget t;
  // The message is printed when it opens, ahead of the line for the finished call.
  Outcome r = play(t, "call TEST:OUTER\n press ?Preguntar\n answer yes\n close\nend\n");
  ASSERT_TRUE(r.ok) << r.error();
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0]["message"]["caption"], "KELVO");
  EXPECT_EQ(r.lines[0]["message"]["buttons"], (Json{ "yes", "cancel" }));
  EXPECT_EQ(t.answeredYes, 1);
}

// Each script fails; the run ends with exactly one error line, which names the script line
// where it happened (the call's `end` when the script ran out), nothing after it runs, and
// whatever window was open got closed (the call returned).
struct Failing {
  const char* name;
  const char* script;
  const char* errorPart;
  // Counted from 1 over the whole script, including the call line itself.
  int line;
};

class FailingScript : public ::testing::TestWithParam<Failing> {};

TEST_P(FailingScript, endsWithOneErrorAndRunsNothingAfterIt) {
  FakeTarget t;
  // The two extra lines go after the script, so the expected line numbers do not shift. If the run
  // went on past the error, NOMBRE would become "despues".
  Outcome r = play(t, std::string(GetParam().script) + "set NOMBRE despues\nprint NOMBRE\n");
  EXPECT_FALSE(r.ok);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_TRUE(r.lines.back().contains("error")) << r.lines.back();
  EXPECT_EQ(r.errors(), 1);
  EXPECT_NE(r.error().find(GetParam().errorPart), std::string::npos) << r.error();
  EXPECT_TRUE(r.error().starts_with("línea " + std::to_string(GetParam().line) + ": ")) << r.error();
  EXPECT_NE(t.vars["NOMBRE"], "despues");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingScript,
    ::testing::Values(
        Failing{ "windowLeftOpen", "call TEST:OUTER\n dump\nend\n", "ventana abierta", 3 },
        Failing{ "nestedWindowLeftOpen", "call TEST:OUTER\n press ?Abrir\nend\n", "ventana abierta", 3 },
        Failing{ "unknownVerbInCall", "call TEST:OUTER\n wiggle\n close\nend\n", "wiggle", 2 },
        Failing{ "unknownControl", "call TEST:OUTER\n press ?NoExiste\n close\nend\n", "?NoExiste", 2 },
        Failing{ "actionAfterTheWindowClosed", "call TEST:OUTER\n close\n dump\nend\n", "sin ventana abierta", 3 },
        Failing{ "actionWhenNoWindowOpens", "call TEST:NOTHING\n dump\nend\n", "sin ventana abierta", 2 },
        Failing{ "actionOutsideACall", "dump\n", "no hay ninguna ventana abierta", 1 },
        Failing{ "unknownVerb", "hello\n", "verbo desconocido", 1 },
        Failing{ "unknownEntry", "call TEST:NADA\nend\n", "entrada desconocida", 1 },
        Failing{ "unknownVariable", "print NADA\n", "desconocido", 1 },
        Failing{ "valueThatDoesNotFit", "set GlobalRequest muchos\n", "no es un número", 1 },
        Failing{ "messageLeftUnanswered", "call TEST:OUTER\n press ?Preguntar\nend\n", "mensaje abierto", 3 },
        Failing{ "failedExpect", "call TEST:OUTER\n expect Test:Inner\n close\nend\n", "Test:Inner", 2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptRunner, anEmptyCallOfAWindowThatShowsNothingSucceeds) {
  FakeTarget t;
  Outcome r = play(t, "call TEST:NOTHING\nend\n");
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.lines[0]["GlobalResponse"], 2);
}

}  // namespace
