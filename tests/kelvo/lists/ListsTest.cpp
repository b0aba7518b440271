// The area and department lists through their exported entries, driven headless, on a
// database of each engine with the security service answering from its own tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kelvo/frame/Current.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/module/Module.h"
#include "platform/classlib/ToolbarClass.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Schema.h"
#include "platform/grd55/Admin.h"
#include "platform/grd55/Grd55.h"
#include "platform/grd55/Schema.h"
#include "tests/kelvo/frame/FrameSupport.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

using nlohmann::json;
using test::Headless;

// One case per list window: what differs between the two is data.
struct ListCase {
  std::string entry;      // "KEVLO:SLCARE"
  std::string procedure;  // "Kevlo:SlcARE"
  std::string table;      // "ARE"
  std::string heading;    // heading of the code column
  std::string tab;        // text of the one tab
  std::size_t shown;      // characters of the code the picture shows
  std::size_t nameShown;  // characters of the description the picture shows
  std::string longCode;   // a code longer than the picture
  std::string longName;
};

// Both long codes are cut on screen: ADMINISTRACION-CENTR shows as ADM and 100 as 10.
// "Administración central" has 22 characters and is cut after 20, while "Gerencia General" fits
// its 30. A new list window needs only a row here, plus its table in code(), name() and the column
// choice of SetUp.
const std::vector<ListCase> kLists{
  { "KEVLO:SLCARE", "Kevlo:SlcARE", "ARE", "Area", "Area", 3, 20, "ADMINISTRACION-CENTR", "Administración central" },
  { "KEVLO:SLCDPT", "Kevlo:SlcDPT", "DPT", "Dpto", "Departamento", 2, 30, "100", "Gerencia General" },
};

// The codes each table holds, in key order once sorted: more than a page of them.
std::vector<std::string> codesOf(const ListCase& c) {
  std::vector<std::string> codes{ c.longCode, "M1", "Z" };
  for (int i = 10; i < 40; ++i) codes.push_back("K" + std::to_string(i));
  // 33 codes in all. The long code sorts first in both tables, then K10 to K39, M1 and Z; the
  // tests rely on this for row numbers, so K12 is row 4.
  std::sort(codes.begin(), codes.end());
  return codes;
}
// Each row's description carries its full code, which tells apart rows such as K20 and K21 that
// both show as K2 in the department list.
std::string nameOf(const ListCase& c, const std::string& code) {
  return code == c.longCode ? c.longName : "Nombre de " + code;
}

// The maintenance and security tables: group CONS may open both lists with no control
// rule; GRIS has "?Select:2" ruled "1"/"D", OCUL "1"/blank, DOS "2"/"D".
class ListsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The base may have skipped the test; returning here keeps the rest from running on.
    if (IsSkipped()) return;
    password = test::randomPassword();
    auto w = scratch().openWritable();
    dt40::createSchema(*w);
    grd55::createSecuritySchema(*w);
    {
      // The writer and its transaction live in a block of their own, so both are finished before
      // the inserts below use the same connection.
      grd55::SecurityWriter sw(*w);
      grd55::Transaction tx(*w);
      sw.putApplication("KELVO", "Kelvo", "2.1 prueba");
      struct Group {
        std::string code, user, rule;
      };
      // The rule is two characters, passed on one by one; the blank in "1 " is therefore part of
      // it. An empty text means the group gets no rule.
      const std::vector<Group> groups{
        { "CONS", "consulta", "" }, { "GRIS", "gris", "1D" }, { "OCUL", "oculto", "1 " }, { "DOS", "dos", "2D" }
      };
      for (const auto& [group, user, rule] : groups) {
        sw.putGroup(group, group);
        sw.putUser(user, group, password, group, "C1");
      }
      for (const ListCase& c : kLists) {
        sw.putProcedure("KELVO", c.procedure, c.procedure, true);
        // Every group gets the right to open both procedures, so what the tests see differ between
        // users comes from the control rule alone.
        for (const auto& [group, user, rule] : groups) {
          sw.putRight("KELVO", c.procedure, grd55::Subject::Group, group, true, { 1, 0, 0, 0 });
          // The empty check also guards the indexing: CONS has no characters to take.
          if (!rule.empty()) sw.putControlRule("KELVO", group, c.procedure, "?Select:2", rule[0], rule[1]);
        }
      }
      tx.commit();
    }
    for (const ListCase& c : kLists) {
      const std::string codeColumn = c.table == "ARE" ? "AREA" : "DPTO";
      // The table and column names are joined into the SQL because a parameter can stand only for
      // a value; the code and description are bound.
      auto insert = w->prepare("INSERT INTO " + c.table + " (" + codeColumn + ", DESCRIPCION) VALUES (?, ?)");
      for (const std::string& code : codesOf(c)) {
        // The statement was stepped in the previous pass and has to be reset before it is bound
        // and run again.
        insert->reset();
        insert->bindText(1, code);
        insert->bindText(2, nameOf(c, code));
        insert->step();
      }
    }
    // The prepared inserts ended with their loop; now the connection goes, before the module is
    // entered on the same database.
    w.reset();
    test::enterModule(scratch().url(), errors);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the module is left before the base class cleans up.
    test::leaveModule();
    EngineTest::TearDown();
  }
  // Nobody is logged in by SetUp, so each test does it before its first call. A test may log in
  // again for another user while the module stays entered.
  void login(std::string_view user) {
    auto r = grd55::login(user, password, "KELVO");
    ASSERT_TRUE(r.ok) << r.message;
  }
  // Calls the entry with `request` and `script`; fresh output each time.
  void call(const ListCase& c, int request, std::string_view script) {
    ui.lines.clear();
    ui.backend.reset();
    dt40::GlobalRequest() = static_cast<rt::Byte>(request);
    // Without this, a call that set no answer would show the one before it.
    dt40::GlobalResponse() = 0;
    ui.script(script);
    // Only the entry's existence is asserted. Whether the script ran to its end is left to each
    // test, since several expect a step to fail.
    ASSERT_TRUE(module::call(c.entry));
  }
  std::vector<json> dumps() const { return ui.with("window"); }
  // Reads the record buffer the window leaves behind, without its trailing blanks, so it gives the
  // whole code whatever the screen showed.
  static std::string code(const ListCase& c) {
    return std::string(rt::clip(c.table == "ARE" ? dt40::ARE().AREA.view() : dt40::DPT().DPTO.view()));
  }
  static std::string name(const ListCase& c) {
    return std::string(rt::clip(c.table == "ARE" ? dt40::ARE().DESCRIPCION.view() : dt40::DPT().DESCRIPCION.view()));
  }
  // The cut counts characters and not bytes, which matters for text with accents.
  static std::string cut(const ListCase& c, const std::string& code) { return rt::utf8Left(code, c.shown); }
  static json shownRow(const ListCase& c, const std::string& code) {
    // The description is cut first and clipped after, because a cut can fall just behind a blank.
    return json::array({ cut(c, code), std::string(rt::clip(rt::utf8Left(nameOf(c, code), c.nameShown))) });
  }
  // The row number (1-based) of a code among the rows shown first.
  static int rowOf(const ListCase& c, const std::string& code) {
    // Valid only for codes on the first page. A code that is not in the list gives a row past the
    // last one, 34, instead of an error.
    const auto codes = codesOf(c);
    return static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin()) + 1;
  }

  std::string password;
  Headless ui;
  test::RecordingErrors errors;
};

TEST_P(ListsTest, withoutTheSelectRequestTheSelectButtonIsHiddenAndTheWindowEndsCancelled) {
  login("consulta");
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.entry);
    // The button depends on the select request alone: no request and the two other requests must
    // all hide it.
    for (int request : { 0, kRequestChange, kRequestViewOnly }) {
      SCOPED_TRACE(request);
      // The dump comes first, so the window's state is on record before the press that has to
      // fail.
      call(c, request, "dump\nselect ?Browse:1 2\npress ?Select:2\n");
      ASSERT_EQ(dumps().size(), 1u);
      EXPECT_EQ(Headless::control(dumps()[0], "?Select:2")["visible"], false);
      EXPECT_TRUE(ui.backend.failed()) << "a hidden button cannot be pressed";
      EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
      // The request is used up by the window, so it cannot carry over to the next one called.
      EXPECT_EQ(dt40::GlobalRequest(), 0);
    }
  }
}

TEST_P(ListsTest, selectButtonEndsWithTheChosenRowWholeInTheBufferThoughItsCodeIsCutOnScreen) {
  login("consulta");
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.entry);
    const int row = rowOf(c, c.longCode);
    // One dump before choosing the row and one after, so the button is checked as the window
    // opened and the selection once it was made.
    call(c, kRequestSelect, "dump\nselect ?Browse:1 " + std::to_string(row) + "\ndump\npress ?Select:2\n");
    ASSERT_FALSE(ui.backend.failed()) << ui.backend.firstError();
    ASSERT_EQ(dumps().size(), 2u);
    const json list = Headless::control(dumps()[1], "?Browse:1");
    EXPECT_EQ(Headless::control(dumps()[0], "?Select:2")["visible"], true);
    EXPECT_EQ(list["columns"], (json::array({ { { "group", "" }, { "heading", c.heading } },
                                              { { "group", "" }, { "heading", "Descripción" } } })));
    EXPECT_EQ(list["selected"], row);
    EXPECT_EQ(list["rows"][row - 1], shownRow(c, c.longCode));
    EXPECT_EQ(dt40::GlobalResponse(), kResponseCompleted);
    // The screen shows only ADM or 10; the caller gets ADMINISTRACION-CENTR or 100, because the
    // value comes from the record and not from the text of the cell.
    EXPECT_EQ(code(c), c.longCode);
    EXPECT_EQ(name(c), c.longName);
  }
}

TEST_P(ListsTest, closeButtonEndsCancelledEvenWhenCalledToSelect) {
  login("consulta");
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.entry);
    // A row is chosen first, so the answer shows that choosing a row is not yet selecting it.
    call(c, kRequestSelect, "select ?Browse:1 3\npress ?Close\n");
    ASSERT_FALSE(ui.backend.failed()) << ui.backend.firstError();
    EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
  }
}

// A user and the state in which the group's rule must leave ?Select:2.
struct RuleCase {
  std::string user;
  bool visible, enabled;
};

TEST_P(ListsTest, controlRulesOfTheUsersGroupGreyOrHideTheSelectButtonWhichThenCannotSelect) {
  const std::vector<RuleCase> rules{
    { "gris", true, false },    // "1" with "D": greyed
    { "oculto", false, true },  // "1" with a blank: hidden
  };
  for (const RuleCase& r : rules) {
    login(r.user);
    for (const ListCase& c : kLists) {
      SCOPED_TRACE(r.user + " " + c.entry);
      // The window is called to select, which would show the button and let it work; only the rule
      // can take it away.
      call(c, kRequestSelect, "dump\nselect ?Browse:1 2\npress ?Select:2\n");
      ASSERT_EQ(dumps().size(), 1u);
      const json select = Headless::control(dumps()[0], "?Select:2");
      EXPECT_EQ(select["visible"], r.visible);
      // Hiding does not grey: the hidden button still reports itself enabled, so both properties
      // have to be checked.
      EXPECT_EQ(select["enabled"], r.enabled);
      EXPECT_TRUE(ui.backend.failed()) << "the button cannot be used";
      EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
    }
  }
}

// DOS differs from GRIS only in the first character of its rule, 2 instead of 1, with the same D.
// That alone must keep the button enabled here.
TEST_P(ListsTest, ruleTwoLeavesTheSelectButtonAloneWhenTheWindowIsCalledToSelect) {
  login("dos");
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.entry);
    call(c, kRequestSelect, "dump\npress ?Select:2\n");
    ASSERT_FALSE(ui.backend.failed()) << ui.backend.firstError();
    EXPECT_EQ(Headless::control(dumps()[0], "?Select:2")["enabled"], true);
    EXPECT_EQ(dt40::GlobalResponse(), kResponseCompleted);
    // The script chooses no row, so this is the one selected on opening: the first in key order,
    // which is the long code.
    EXPECT_EQ(code(c), codesOf(c).front());
  }
}

TEST_P(ListsTest, theSheetHasOneTabAndChoosingItKeepsTheListAsItWas) {
  login("consulta");
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.entry);
    call(c, kRequestSelect, "select ?Browse:1 4\ndump\ntab ?CurrentTab 1\ndump\npress ?Select:2\n");
    ASSERT_FALSE(ui.backend.failed()) << ui.backend.firstError();
    ASSERT_EQ(dumps().size(), 2u);
    EXPECT_EQ(Headless::control(dumps()[0], "?CurrentTab")["selected"], 1);
    EXPECT_EQ(Headless::control(dumps()[0], "?Tab1")["text"], c.tab);
    // The whole control is compared, rows and selected row together, so choosing the tab may
    // neither refill the list elsewhere nor move the selection.
    EXPECT_EQ(Headless::control(dumps()[1], "?Browse:1"), Headless::control(dumps()[0], "?Browse:1"));
    EXPECT_EQ(code(c), codesOf(c)[3]);

    // A call of its own, because a failing step would spoil the checks of the script above.
    call(c, kRequestSelect, "tab ?CurrentTab 2\n");
    EXPECT_TRUE(ui.backend.failed()) << "there is no second tab";
  }
}

TEST_P(ListsTest, stepLocatorGoesToTheFirstCodeStartingWithEachTextTypedOnItsOwn) {
  login("consulta");
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.entry);
    // "K2" then "M": a step locator searches each text alone, so the second lands on "M1".
    call(c, kRequestSelect, "locate ?Browse:1 K2\ndump\nlocate ?Browse:1 M\ndump\npress ?Select:2\n");
    ASSERT_FALSE(ui.backend.failed()) << ui.backend.firstError();
    ASSERT_EQ(dumps().size(), 2u);
    // Gives the code shown in the selected row. It goes by the dump's own "selected", counted from
    // 1, and not by rowOf(), since a locator can move the list to another page.
    auto selectedCode = [&](const json& dump) {
      const json list = Headless::control(dump, "?Browse:1");
      return list["rows"][list["selected"].get<int>() - 1][0].get<std::string>();
    };
    // Compared as shown: the department list has K20 on screen as K2.
    EXPECT_EQ(selectedCode(dumps()[0]), cut(c, "K20"));
    EXPECT_EQ(selectedCode(dumps()[1]), cut(c, "M1"));
    // The buffer tells the full code of the row the second search reached.
    EXPECT_EQ(code(c), "M1");
  }
}

TEST_P(ListsTest, rowsOfTheWholeListComeOnceEachInKeyOrderAcrossPages) {
  login("consulta");
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.entry);
    // "dump" gives the page on screen and "rows" the whole list, so one run supplies both sides of
    // the size check below.
    call(c, 0, "dump\nrows ?Browse:1\nclose\n");
    ASSERT_FALSE(ui.backend.failed()) << ui.backend.firstError();
    const auto rows = ui.with("rows");
    ASSERT_EQ(rows.size(), 1u);
    json expected = json::array();
    for (const std::string& code : codesOf(c)) expected.push_back(shownRow(c, code));
    // An exact comparison of all 33 rows: one repeated or lost where two pages meet, or out of
    // order, fails here.
    EXPECT_EQ(rows[0]["data"], expected);
    EXPECT_LT(Headless::control(dumps()[0], "?Browse:1")["rows"].size(), expected.size())
        << "the fixture must be larger than a page";
  }
}

TEST_P(ListsTest, altF12AsksToDefineTheSecurityOfTheListsOwnProcedure) {
  login("consulta");
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.entry);
    // The question must be answered before the script can go on; after the cancel the window is
    // still open, and it takes the dump and the close.
    call(c, kRequestSelect, "key alt+f12\nanswer cancel\ndump\nclose\n");
    ASSERT_FALSE(ui.backend.failed()) << ui.backend.firstError();
    const auto messages = ui.with("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["message"]["text"], "Define Seguridad en Kelvo\n para el Procedimiento :\n ? " + c.procedure);
    // The version is the one SetUp registered for the application.
    EXPECT_EQ(messages[0]["message"]["caption"], "KELVO VERSION 2.1 prueba");
    EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
  }
}

// The list window frame's own select guard, reached through the toolbar rather than the
// button: a greyed button selects nothing by any road.
class ToolbarSelect : public lists::ListWindow {
 public:
  explicit ToolbarSelect(const lists::WindowDecl& decl) : ListWindow(decl) {}
  // What the toolbar answered to the select; stays false if the window never opened.
  bool selected = false;

 protected:
  // Lets the window handle each event first and, on the opening one, asks the toolbar to select as
  // a user would. The level returned is the window's own, whatever the toolbar answered.
  int TakeWindowEvent() override {
    const int level = ListWindow::TakeWindowEvent();  // the list fills as the window opens
    if (CurrentEvent().kind == ui::Event::Kind::OpenWindow)
      selected = TheToolbar().Navigate(classlib::ToolbarClass::Select, VCRRequest());
    return level;
  }
};

// An area list reduced to what the select needs. It carries the procedure name Kevlo:SlcARE, under
// which SetUp stored the control rules, so that the rule of GRIS applies to it.
const lists::WindowDecl kToolbarWindow{
  .lists = { { .view = { .primary = "ARE" },
               .list = "?Browse:1",
               .select = "?Select:2",
               .orders = { { .key = "ARE:ARELLAVE" } } } },
  .frame = { .procedure = "Kevlo:SlcARE", .resource = "Kelvo$Kelvo025" },
};

TEST_P(ListsTest, toolbarSelectEndsTheWindowOnlyWhenTheSelectButtonIsUsable) {
  // Only the enabled flag is used in this test; both buttons are visible.
  for (const RuleCase& r : std::vector<RuleCase>{ { "consulta", true, true }, { "gris", true, false } }) {
    SCOPED_TRACE(r.user);
    login(r.user);
    ui.backend.reset();
    // Set by hand because the window is run directly and not through call().
    dt40::GlobalRequest() = kRequestSelect;
    // With a usable button the window ends while it opens and needs no script. With a greyed one
    // it stays open, and the script has to close it.
    ui.script(r.enabled ? "" : "close\n");
    ToolbarSelect w(kToolbarWindow);
    frame::run(w);
    EXPECT_EQ(w.selected, r.enabled);
    // The answer must agree with the toolbar's: a refused select leaves the window to end as
    // cancelled.
    EXPECT_EQ(dt40::GlobalResponse(), r.enabled ? kResponseCompleted : kResponseCancelled);
  }
}

// Runs the cases above once for each engine, each on a scratch database built anew by SetUp.
KELVO_INSTANTIATE_ENGINES(ListsTest);

}  // namespace
}  // namespace kelvo
