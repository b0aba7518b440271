// The window procedure frame, driven through the headless back end with a test window and a
// security answerer of fixed rules.
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "kelvo/frame/Current.h"
#include "kelvo/frame/Procedure.h"
#include "kelvo/frame/Views.h"
#include "kelvo/resources/Resources.h"
#include "platform/classlib/INIClass.h"
#include "platform/dt40/Variables.h"
#include "platform/ui/Window.h"
#include "tests/kelvo/frame/FrameSupport.h"

namespace kelvo {
namespace {

using test::FakeSecurity;
using test::Headless;
using ui::Kind;

// The use labels here are the keys that the rest of the file works with: kSpec names its guarded,
// close and help controls by them, scripts press them and dumps are searched by them. A label
// changed here has to change in those places too. "?Entry" and "?Lookup" stand outside the guarded
// list, so no rights question is expected for them.
const ui::WindowResource kTestWindow{
    .name = "Kelvo$Test001",
    .label = "P1$QUICKWINDOW",
    .title = "Ventana de prueba",
    .at = {10, 10, 200, 120},
    .resizable = true,
    .controls = {
        {.use = "?Entry", .kind = Kind::Entry, .picture = "s10", .at = {4, 4, 60, 10}},
        {.use = "?Select:2", .kind = Kind::Button, .text = "&Seleccionar", .at = {4, 20, 50, 14}},
        {.use = "?Lookup", .kind = Kind::Button, .text = "&Buscar", .at = {60, 20, 50, 14}},
        {.use = "?Close", .kind = Kind::Button, .text = "&Cerrar", .at = {116, 20, 50, 14}},
        {.use = "?Help", .kind = Kind::Button, .text = "&Ayuda", .at = {170, 20, 26, 14}},
    },
};

// The order of `guarded` is part of what the tests check: the LEERSCC calls and the labels
// collected in ControlQueue() are both compared with "?Select:2", "?Close", "?Help" in this
// sequence. `resource` must equal the name of kTestWindow, which SetUp registers before a window
// runs.
const frame::WindowSpec kSpec{
  .procedure = "Test:SlcTST",
  .resource = "Kelvo$Test001",
  .firstField = 1,
  .closeControl = "?Close",
  .guarded = { "?Select:2", "?Close", "?Help" },
  .helpControl = "?Help",
};

// A fresh thread state for each test: login values, protocol variables, CurrentErrors.
class FrameTest : public ::testing::Test {
 protected:
  // The request and response variables outlive a window, so a value left by the previous test
  // would change how the next one starts; both go back to 0 here. `security` has already installed
  // itself in its constructor and needs just its list of allowed procedures. GRD045 is on that
  // list so that the editor opens unless a test takes it off.
  void SetUp() override {
    resources::add(kTestWindow);
    test::setLogin("ana", "TALL");
    dt40::GlobalRequest() = 0;
    dt40::GlobalResponse() = 0;
    frame::setCurrentErrors(&errors);
    frame::setCurrentSettings(nullptr);
    security.allowed = { "Test:SlcTST", "GRD045" };
  }
  // The frame holds plain pointers to `errors` and to the settings. They are cleared here because
  // those objects are destroyed right after TearDown.
  void TearDown() override {
    frame::setCurrentErrors(nullptr);
    frame::setCurrentSettings(nullptr);
  }

  // Gives a null JSON value when nothing was dumped, so a test can tell "no window appeared" from
  // "the window looked wrong".
  nlohmann::json firstDump() {
    auto dumps = ui.with("window");
    return dumps.empty() ? nlohmann::json() : dumps.front();
  }

  // Declared first, so it is destroyed last: the back end stays current until the security
  // answerer and the error recorder are gone.
  Headless ui;
  FakeSecurity security;
  test::RecordingErrors errors;
};

// With nothing allowed, O_VERIFI answers 0 and the run has to end before the window opens. The
// request is set beforehand so that its clearing can be seen, since it would otherwise be 0 from
// SetUp.
TEST_F(FrameTest, refusedAccessShowsNothingAndLeavesResponseCancelledAndRequestCleared) {
  security.allowed.clear();
  dt40::GlobalRequest() = kRequestSelect;
  ui.script("dump\nclose\n");

  frame::Procedure p(kSpec);
  frame::run(p);

  EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
  EXPECT_EQ(dt40::GlobalRequest(), 0);
  EXPECT_TRUE(ui.lines.empty()) << "nothing may be shown";
  // Both script lines, "dump" and "close", are still queued. One taken from the queue would mean
  // that the window had started to handle actions.
  EXPECT_EQ(ui.backend.pending(), 2u) << "the window never waited for an action";
  EXPECT_FALSE(p.FilesOpened());
  // LEERSPR belongs to the control rights, which are asked for after access has been granted.
  EXPECT_TRUE(security.callsOf("LEERSPR").empty());
  EXPECT_TRUE(errors.messages.empty()) << "the module shows no message of its own";
  EXPECT_EQ(errors.GetProcedureName(), "") << "the procedure name is popped again";
}

// The first O_VERIFI call is the one about the window itself; its three arguments come from the
// spec and from the login made in SetUp.
TEST_F(FrameTest, accessIsAskedWithTheProcedureApplicationAndUserAfterSettingProceso) {
  ui.script("close\n");
  frame::run(kSpec);
  ASSERT_FALSE(security.callsOf("O_VERIFI").empty());
  EXPECT_EQ(security.callsOf("O_VERIFI").front(), "O_VERIFI|Test:SlcTST|KELVO|ana");
  EXPECT_EQ(rt::clip(dt40::GRD().PROCESO.view()), "Test:SlcTST");
  EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
}

// The GRD: variables are what the service published; what they hold later changes nothing.
TEST_F(FrameTest, securityIsAskedForTheSignedInSessionWhateverTheVariablesHold) {
  security.rules["?Help"] = "1 ";
  auto& grd = dt40::GRD();
  // These values are written after the login and differ from it in user, group and application, so
  // a question built from the variables would show "admin", "ADM" or "OTRA" in the recorded calls.
  grd.USUARIO.assign("admin");
  grd.GRUPO.assign("ADM");
  grd.APLICACION.assign("OTRA");
  // Answering yes to Alt+F12 brings a second O_VERIFI, the one for GRD045, so the user passed on
  // that path is checked along with the window's own.
  ui.script("key alt+f12\nanswer yes\nclose\n");
  frame::run(kSpec);
  EXPECT_EQ(security.callsOf("O_VERIFI"),
            (std::vector<std::string>{ "O_VERIFI|Test:SlcTST|KELVO|ana", "O_VERIFI|GRD045|KELVO|ana" }));
  EXPECT_EQ(security.callsOf("LEERSPR"), (std::vector<std::string>{ "LEERSPR|Test:SlcTST|KELVO" }));
  // rfind with position 0 is a starts-with test. The bar after TALL keeps a longer group name that
  // begins with the same letters from matching.
  for (const std::string& call : security.callsOf("LEERSCC")) EXPECT_EQ(call.rfind("LEERSCC|TALL|", 0), 0u) << call;
}

// The caller's request is moved, not copied: after the run it is found in p.Request() while the
// global one is 0, so a procedure called later can't pick it up by mistake.
TEST_F(FrameTest, closeControlEndsTheWindowCancelledAndTheCallersRequestBecomesTheWindowsOwn) {
  dt40::GlobalRequest() = kRequestSelect;
  ui.script("press ?Close\n");
  frame::Procedure p(kSpec);
  frame::run(p);
  EXPECT_EQ(p.Request(), kRequestSelect);
  EXPECT_EQ(dt40::GlobalRequest(), 0);
  EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
  EXPECT_FALSE(ui.backend.failed()) << ui.backend.firstError();
}

// One row of the rights table: what the service answers, the request the window was opened with,
// and how ?Select:2 must then look in the dump.
struct RightsCase {
  std::string spr;  // LEERSPR's answer
  std::string scc;  // LEERSCC's answer for ?Select:2
  int request;      // the window's own request
  bool visible, enabled;
};

class ControlRightsTest : public FrameTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(ControlRightsTest, guardedControlIsHiddenOrDisabledByItsRule) {
  const RightsCase& c = GetParam();
  security.spr = c.spr;
  security.rules["?Select:2"] = c.scc;
  // Set before the run, because the window takes its request from the global variable when it
  // starts.
  dt40::GlobalRequest() = static_cast<rt::Byte>(c.request);
  ui.script("dump\nclose\n");

  frame::Procedure p(kSpec);
  frame::run(p);

  const auto select = Headless::control(firstDump(), "?Select:2");
  // ASSERT and not EXPECT: control() gives null for a label it can't find, and reading "visible"
  // from a constant null value would throw instead of failing clearly.
  ASSERT_FALSE(select.is_null());
  EXPECT_EQ(select["visible"], c.visible);
  EXPECT_EQ(select["enabled"], c.enabled);
  // Unruled controls stay as designed; every label is still collected for the editor.
  EXPECT_EQ(Headless::control(firstDump(), "?Close")["visible"], true);
  EXPECT_EQ(Headless::control(firstDump(), "?Close")["enabled"], true);
  // The same three labels are expected for each row of the table, including the rows where
  // LEERSPR's answer turns the rules off. Collecting labels for the editor therefore can't depend
  // on the rights being applied.
  std::vector<std::string> labels;
  for (const auto& e : p.ControlQueue()) labels.emplace_back(rt::clip(e.NOMBRECONTROL.view()));
  EXPECT_EQ(labels, (std::vector<std::string>{ "?Select:2", "?Close", "?Help" }));
}

// A rule starting with "1" applies whatever the request: "1D" or "1d" disables, and anything else
// after the 1, or nothing, hides. A rule starting with "2" needs request 2 and disables with X or
// D, so "2X" acts for 2 but not for 0, 4 or 6, and "2 " does nothing. Blank, empty and "3D" leave
// the control alone. So does any rule when LEERSPR answers something other than "1". A hidden
// control still reports enabled as true.
INSTANTIATE_TEST_SUITE_P(
    Rules, ControlRightsTest,
    ::testing::Values(RightsCase{ "1", "1D", 0, true, false }, RightsCase{ "1", "1d", 0, true, false },
                      RightsCase{ "1", "1 ", 0, false, true }, RightsCase{ "1", "1X", 2, false, true },
                      RightsCase{ "1", "1", 0, false, true }, RightsCase{ "1", "2X", 2, true, false },
                      RightsCase{ "1", "2d", 2, true, false }, RightsCase{ "1", "2 ", 2, true, true },
                      RightsCase{ "1", "2X", 0, true, true }, RightsCase{ "1", "2X", 4, true, true },
                      RightsCase{ "1", "2X", 6, true, true }, RightsCase{ "1", "  ", 2, true, true },
                      RightsCase{ "1", "3D", 2, true, true }, RightsCase{ "1", "", 2, true, true },
                      RightsCase{ "0", "1D", 0, true, true }, RightsCase{ " ", "1 ", 0, true, true },
                      RightsCase{ "", "1 ", 0, true, true }, RightsCase{ "2", "1 ", 0, true, true }));

// callsOf() picks out one operation at a time, so this fixes the order of the LEERSCC calls among
// themselves and that LEERSPR is asked once per window, not once per control.
TEST_F(FrameTest, controlRightsAreAskedPerGuardedControlInOrderWithGroupLabelProcedureApplication) {
  ui.script("close\n");
  frame::run(kSpec);
  EXPECT_EQ(security.callsOf("LEERSPR"), (std::vector<std::string>{ "LEERSPR|Test:SlcTST|KELVO" }));
  EXPECT_EQ(security.callsOf("LEERSCC"), (std::vector<std::string>{ "LEERSCC|TALL|?Select:2|Test:SlcTST|KELVO",
                                                                    "LEERSCC|TALL|?Close|Test:SlcTST|KELVO",
                                                                    "LEERSCC|TALL|?Help|Test:SlcTST|KELVO" }));
}

// One LEERSPR answer of "0" saves the question for each of the three guarded controls.
TEST_F(FrameTest, controlRightsAreNotAskedWhenTheProcedureHasThemOff) {
  security.spr = "0";
  ui.script("close\n");
  frame::run(kSpec);
  EXPECT_TRUE(security.callsOf("LEERSCC").empty());
}

// A window whose "?Lookup" button opens procedure 1 with the select request.
class LookupWindow : public frame::Procedure {
 public:
  using Procedure::Procedure;
  // Static because subProcedure is passed as a plain function pointer and has no window object to
  // write to. It keeps its value between cases, so each test must reset it; -1 means that the
  // procedure was not called.
  static inline int requestSeen = -1;
  // Behaves as a called procedure does under the protocol: it reads its request, clears it and
  // leaves a response, which Run() hands back to the caller.
  static void subProcedure() {
    requestSeen = dt40::GlobalRequest();
    dt40::GlobalRequest() = 0;
    dt40::GlobalResponse() = kResponseCompleted;
  }
  int answer = 0;

 protected:
  // The first procedure added gets number 1, the number TakeAccepted passes to Run().
  int InitLists() override {
    AddLookup(&subProcedure);
    return kLevelBenign;
  }
  // The lookup runs first and the base class then handles the event as usual, so its own result is
  // what the window loop sees.
  int TakeAccepted() override {
    if (CurrentEvent().control == Control("?Lookup")) answer = Run(1, kRequestSelect);
    return Procedure::TakeAccepted();
  }
};

struct RequestCase {
  grd55::Rights rights;
  int handedOn;
};

class RequestSixTest : public FrameTest, public ::testing::WithParamInterface<RequestCase> {};

// The window asks for kRequestSelect in each case; what reaches the sub-procedure depends on the
// sum of the four rights. With a sum of 0 the request is replaced by kRequestViewOnly, and with 1
// or more it passes unchanged.
TEST_P(RequestSixTest, requestHandedToSubProceduresIsViewOnlyWhenTheRightsByteIsZero) {
  security.rights = GetParam().rights;
  LookupWindow::requestSeen = -1;
  ui.script("dump\npress ?Lookup\nclose\n");
  LookupWindow p(kSpec);
  frame::run(p);
  EXPECT_FALSE(firstDump().is_null()) << "a user with no rights still opens the window";
  EXPECT_EQ(LookupWindow::requestSeen, GetParam().handedOn);
  EXPECT_EQ(p.answer, kResponseCompleted);
  const auto& r = GetParam().rights;
  // The rights are added up as numbers: four rights of 1 give 4, and viewOnly alone gives 1.
  EXPECT_EQ(p.Rights(), r.add + r.change + r.erase + r.viewOnly);
}

// The second row is the one that surprises: a user whose single right is viewOnly has a sum of 1,
// not 0, so the select request is handed on as it is.
INSTANTIATE_TEST_SUITE_P(Rights, RequestSixTest,
                         ::testing::Values(RequestCase{ { 0, 0, 0, 0 }, kRequestViewOnly },
                                           RequestCase{ { 0, 0, 0, 1 }, kRequestSelect },
                                           RequestCase{ { 1, 0, 0, 0 }, kRequestSelect },
                                           RequestCase{ { 1, 1, 1, 1 }, kRequestSelect }));

// The three flags follow the order of the steps: the message is answered, then permission for
// GRD045 is asked, then the editor runs. Each step happens just when the one before it lets it.
struct HotKeyCase {
  std::string answer;  // to the Alt+F12 message
  bool editorAllowed;  // O_VERIFI("GRD045")
  bool editorAsked;    // O_VERIFI("GRD045") called
  bool editorRan;
};

class AltF12Test : public FrameTest, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(AltF12Test, securityHotKeyAsksThenOpensTheEditorOnlyWhenAllowed) {
  const HotKeyCase& c = GetParam();
  if (!c.editorAllowed) security.allowed.erase("GRD045");
  // The dump comes after the answer, so it can't be printed unless the window is still running
  // once the message and the editor are finished.
  ui.script("key alt+f12\nanswer " + c.answer + "\ndump\nclose\n");
  frame::Procedure p(kSpec);
  frame::run(p);

  EXPECT_FALSE(ui.backend.failed()) << ui.backend.firstError();
  const auto messages = ui.with("message");
  ASSERT_EQ(messages.size(), 1u);
  const auto& m = messages[0]["message"];
  EXPECT_EQ(m["text"], "Define Seguridad en Kelvo\n para el Procedimiento :\n ? Test:SlcTST");
  EXPECT_EQ(m["caption"], "KELVO VERSION 2.1 prueba");
  EXPECT_EQ(m["icon"], "exclamation");
  EXPECT_EQ(m["buttons"], nlohmann::json::array({ "yes", "cancel" }));

  // callsOf() adds a bar to what it is given, so this longer prefix counts the questions about the
  // editor and leaves out the window's own O_VERIFI call.
  EXPECT_EQ(security.callsOf("O_VERIFI|GRD045").size(), c.editorAsked ? 1u : 0u);
  if (c.editorAsked) {
    EXPECT_EQ(security.callsOf("O_VERIFI|GRD045").front(), "O_VERIFI|GRD045|KELVO|ana");
  }
  EXPECT_EQ(security.editorRuns, c.editorRan ? 1 : 0);
  if (c.editorRan) {
    EXPECT_EQ(security.editorLabels, (std::vector<std::string>{ "?Select:2", "?Close", "?Help" }));
    EXPECT_EQ(security.editorProcess, "Test:SlcTST");
  }
  // The window goes on as it was.
  ASSERT_EQ(ui.with("window").size(), 1u);
  EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
}

INSTANTIATE_TEST_SUITE_P(Answers, AltF12Test,
                         ::testing::Values(HotKeyCase{ "yes", true, true, true },
                                           HotKeyCase{ "yes", false, true, false },
                                           HotKeyCase{ "cancel", true, false, false }));

// The sheet name is the procedure name with its colon turned into an underscore; the procedure
// itself is still passed unchanged as the first argument.
TEST_F(FrameTest, altF11ShowsTheTechnicalSheetWithTheUnderscoredName) {
  ui.script("key alt+f11\nclose\n");
  frame::run(kSpec);
  EXPECT_EQ(security.callsOf("O_TRAERTF"),
            (std::vector<std::string>{ "O_TRAERTF|Test:SlcTST|Kelvo|KELVO|Test_SlcTST" }));
  EXPECT_EQ(frame::sheetName("Kevlo:SlcARE"), "Kevlo_SlcARE");
}

// "Test:Nada" is not among the allowed procedures either, yet one message is expected, while a
// refusal gives none. The resource must therefore be looked for before access is asked.
TEST_F(FrameTest, missingResourceSaysSoAndEndsCancelled) {
  const frame::WindowSpec spec{ .procedure = "Test:Nada", .resource = "Kelvo$Nada" };
  dt40::GlobalRequest() = kRequestSelect;
  frame::run(spec);
  EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
  EXPECT_EQ(dt40::GlobalRequest(), 0);
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_NE(errors.messages[0].find("Kelvo$Nada"), std::string::npos);
}

// ---- placement

class PlacedWindow : public frame::Procedure {
 public:
  using Procedure::Procedure;
  // Where SetAlerts moves the window to. When it is empty the window stays where the frame put it,
  // which is how the second run shows the restored place.
  std::optional<ui::Rect> moveTo;
  ui::Rect restored{};

 protected:
  // Reads the placement from a step of the opening that must come after the frame has restored it;
  // an earlier step would see the designed 10, 10, 200, 120.
  void AddToolbarTargets(int) override { restored = TheWindow().placement(); }
  void SetAlerts() override {
    if (moveTo) TheWindow().setPlacement(*moveTo);
  }
};

class PlacementTest : public FrameTest {
 protected:
  // The base SetUp clears the current settings, so it has to run before they are set here.
  void SetUp() override {
    FrameTest::SetUp();
    // The process id and the test name give each test its own directory, so tests running at the
    // same time don't read each other's placements.
    dir = std::filesystem::temp_directory_path() / ("kelvo-frame-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    settings.Init((dir / "Kelvo.INI").string());
    frame::setCurrentSettings(&settings);
  }
  void TearDown() override {
    FrameTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  classlib::INIClass settings;
};

// Two separate window objects share just the settings, so the second can know the rectangle 33,
// 44, 180, 100 from nowhere but what the first saved on closing.
TEST_F(PlacementTest, placementIsSavedUnderTheProcedureAndRestoredNextTime) {
  ui.script("close\n");
  PlacedWindow first(kSpec);
  first.moveTo = ui::Rect{ 33, 44, 180, 100 };
  frame::run(first);
  EXPECT_EQ(settings.TryFetch("Test:SlcTST", "XPos"), "33");
  EXPECT_EQ(settings.TryFetch("Test:SlcTST", "Height"), "100");

  ui.script("close\n");
  PlacedWindow second(kSpec);
  frame::run(second);
  EXPECT_EQ(second.restored, (ui::Rect{ 33, 44, 180, 100 }));
}

// No script is needed, since a refused window never waits for an action. The INI file must not
// even be created.
TEST_F(PlacementTest, refusedWindowSavesNothing) {
  security.allowed.clear();
  frame::run(kSpec);
  EXPECT_FALSE(std::filesystem::exists(dir / "Kelvo.INI"));
}

// ---- per-thread views

struct ViewLog {
  // Guards both lists, which are written from the thread that runs the window. Each view adds one
  // entry, so a set of two views adds two.
  std::mutex mutex;
  std::vector<std::thread::id> setUp, closed;
};
ViewLog viewLog;

// Remembers the thread that created it and logs that id on Close, whichever thread makes the call.
class FakeView : public frame::ThreadView {
 public:
  FakeView() : thread_(std::this_thread::get_id()) {}
  void Close() override {
    std::lock_guard lock(viewLog.mutex);
    viewLog.closed.push_back(thread_);
  }

 private:
  std::thread::id thread_;
};

// Makes two views per set-up, so one set-up logs two ids and a repeated one would log four. The
// lock is held for the whole function, which works because FakeView's constructor doesn't take it;
// the mutex can't be locked twice by one thread.
frame::WindowViews testViews("Test:SlcTST", [] {
  std::lock_guard lock(viewLog.mutex);
  frame::WindowViews::Views v;
  for (int i = 0; i < 2; ++i) {
    viewLog.setUp.push_back(std::this_thread::get_id());
    v.push_back(std::make_unique<FakeView>());
  }
  return v;
});

TEST_F(FrameTest, viewsAreSetUpOnTheThreadThatRunsTheWindowAndClosedExactlyWhenItEnds) {
  frame::WindowSpec spec = kSpec;
  spec.views = &testViews;
  viewLog.setUp.clear();
  viewLog.closed.clear();
  // One close for each of the two runs on the same thread.
  ui.script("close\nclose\n");

  std::thread::id runner;
  bool markedInside = false;
  std::thread a([&] {
    runner = std::this_thread::get_id();
    // The login is published in the calling thread's variables, so the one made in SetUp doesn't
    // serve this thread.
    test::setLogin("ana", "TALL");
    frame::setCurrentErrors(&errors);
    frame::run(spec);
    frame::run(spec);  // a second run on the thread sets nothing up again
    // SetUpHere() answers for the thread that calls it, so it has to be asked in here.
    markedInside = testViews.SetUpHere();
  });
  // The views close when their thread ends, so the count is taken after the join. The join also
  // makes `runner` and `markedInside` readable here without a lock.
  a.join();
  const std::size_t closedByA = viewLog.closed.size();
  std::thread b([] { test::setLogin("beto", "TALL"); });  // never runs the window
  b.join();

  EXPECT_TRUE(markedInside);
  EXPECT_FALSE(testViews.SetUpHere()) << "the test's own thread never ran the window";
  EXPECT_EQ(viewLog.setUp, (std::vector<std::thread::id>{ runner, runner }));
  EXPECT_EQ(viewLog.closed, (std::vector<std::thread::id>{ runner, runner }));
  EXPECT_EQ(viewLog.closed.size(), closedByA) << "a thread that never ran the window closes nothing";
}

}  // namespace
}  // namespace kelvo
