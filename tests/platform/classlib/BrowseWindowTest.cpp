// Lists inside a window run by its window manager, driven by the headless back end as a
// person would: the select button, following lists, tabs, the toolbar, the pop-up.

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/classlib/INIClass.h"
#include "platform/classlib/WindowFrame.h"
#include "tests/platform/classlib/ListFixture.h"
#include "tests/support/SqliteWriter.h"

namespace kelvo::classlib::testing {
namespace {

using Json = nlohmann::json;

// A window manager that lets a test look in after each selection or accepted control.
class TestWindow : public WindowManager {
 public:
  // All these hooks start empty and each is tested before it is called, so a test sets just the
  // ones it needs. They have to be set before Run, and what they capture by reference must live
  // until Run returns.
  std::function<void(int control)> onSelection, onAccepted;
  std::function<void()> onOpen;
  std::function<void(const ui::Event&)> afterEvent;
  // The base class handles the event first, so the hook sees the list where the event has left it.
  // That is how the pop-up test can read the selected row right after each menu choice.
  int TakeEvent() override {
    const int level = WindowManager::TakeEvent();
    if (afterEvent) afterEvent(CurrentEvent());
    return level;
  }
  // The hook follows the base call, so by then the lists hold their first rows and a test can
  // count the reads that opening cost. The level is passed on unchanged, so looking in doesn't
  // alter the flow.
  int TakeWindowEvent() override {
    const int level = WindowManager::TakeWindowEvent();
    if (CurrentEvent().kind == ui::Event::Kind::OpenWindow && onOpen) onOpen();
    return level;
  }
  // The tests count on the following lists being up to date by the time this runs: a hook on a
  // parent list reads the child's new rows straight away. The control number tells which list the
  // selection belongs to.
  int TakeNewSelection() override {
    if (onSelection) onSelection(CurrentEvent().control);
    return Level::Benign;
  }
  // The hook runs ahead of the base handling. The locator test shows that the list has already
  // moved by this point, so what is read here is the result of the accepted entry.
  int TakeAccepted() override {
    if (onAccepted) onAccepted(CurrentEvent().control);
    return WindowManager::TakeAccepted();
  }
};

class BrowseWindowTest : public PlantTest {
 protected:
  // The whole script is queued before Run starts, and Run then takes its events from it. The lines
  // therefore have to bring the window to an end themselves, by a close, a selection or a refused
  // choice. Calling endCall afterwards finishes the exchange before a test looks at the output or
  // at the failure state.
  int run(WindowManager& wm, const std::vector<std::string>& script) {
    for (const auto& line : script) backend.addLine(line);
    const int response = wm.Run();
    backend.endCall();
    return response;
  }
  // The data of every `rows` line printed.
  std::vector<std::vector<std::string>> printedRows() const {
    // Output lines of other kinds have no "rows" key and are passed over, so the result has one
    // entry for each `rows` command, in script order. A row is reduced to its first two columns,
    // as in "1/M3", so a list printed this way needs at least two.
    std::vector<std::vector<std::string>> all;
    for (const auto& line : out) {
      const Json j = Json::parse(line);
      if (!j.contains("rows")) continue;
      std::vector<std::string> rows;
      for (const auto& r : j["data"]) rows.push_back(r[0].get<std::string>() + "/" + r[1].get<std::string>());
      all.push_back(rows);
    }
    return all;
  }
  // MAQ:DESCRIPCION comes from the joined table, so the view passed in must declare the MAQ join.
  // The callers set SelectControl and HideSelect before calling, since Init is done in here. The
  // ASSERT leaves just this helper when it fails, not the test that called it.
  void preventiveList(BrowseClass& list, ViewManager& view, WindowManager& wm) {
    ASSERT_EQ(list.Init(kBrowse, view, list.Queue(), dt40::RelateMSI(), wm), Level::Benign);
    list.AddSortOrder(nullptr, "MSI:MSILLAVE");
    list.AddField("MSI:NRO_MAQUINA");
    list.AddField("MSI:PERIOD");
    list.AddField("MAQ:DESCRIPCION");
  }
  // The fuels of the equipment, and below them the consumption of the fuel list's equipment.
  struct FuelWindow {
    // The order of the members matters: they are destroyed in reverse, so the lists go before the
    // views they read and before the window manager they were added to.
    TestWindow wm;
    ViewManager eqcView{ ViewDecl{ .primary = "EQC" }, dt40::Access };
    ViewManager nocView{ ViewDecl{ .primary = "NOC" }, dt40::Access };
    BrowseClass fuels, consumption;
  };
  std::unique_ptr<FuelWindow> fuelWindow() {
    // On the heap the manager, views and lists keep their addresses when the pointer is handed to
    // the caller, after Init has tied them to one another.
    auto f = std::make_unique<FuelWindow>();
    f->wm.SetWindow(*window);
    // EXPECT is used here because the ASSERT macros return without a value, which a function
    // returning a pointer can't do.
    EXPECT_EQ(f->fuels.Init(kBrowse, f->eqcView, f->fuels.Queue(), dt40::RelateEQC(), f->wm), Level::Benign);
    f->fuels.AddSortOrder(nullptr, "EQC:EQCLLAVE");
    f->fuels.AddField("EQC:NRO_MAQUINA");
    f->fuels.AddField("EQC:COMB");
    BrowseClass& c = f->consumption;
    EXPECT_EQ(c.Init(kList, f->nocView, c.Queue(), dt40::RelateNOC(), f->wm), Level::Benign);
    c.AddSortOrder(nullptr, "NOC:NOCLLAVE");
    // The range is given the address of the EQC buffer's field, not a value. Selecting a fuel row
    // loads that buffer, so the consumption list is limited to the equipment of whichever row is
    // current when it is read.
    c.AddRange("NOC:NRO_MAQUINA", &dt40::EQC().NRO_MAQUINA);
    c.AddField("NOC:NRO_MAQUINA");
    c.AddField("NOC:COMB");
    return f;
  }
};

TEST_P(BrowseWindowTest, theSelectButtonEndsWithResponseOneAndTheChosenRowInTheViewsBuffers) {
  TestWindow wm;
  wm.SetWindow(*window);
  // The request and the list's SelectControl together make the select button usable. HideSelect
  // would hide it without such a request, which is why its visibility is checked before the script
  // runs.
  wm.SetRequest(SelectRecord);
  ViewManager view(ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } } } },
                   dt40::Access);
  BrowseClass list;
  list.SelectControl = kSelect;
  list.HideSelect = true;
  preventiveList(list, view, wm);
  EXPECT_TRUE(window->visible(kSelect));
  // In MSILLAVE order the rows begin M1/P1, M1/P2, M2/P1, so row 3 is period P1 of M2. The join
  // must have followed that row as well, which the description "Prensa" proves.
  EXPECT_EQ(run(wm, { "select ?BROWSE:1 3", "press ?Select:2" }), RequestCompleted);
  EXPECT_FALSE(backend.failed()) << backend.firstError();
  EXPECT_EQ(dt40::MSI().NRO_MAQUINA.str(), "M2");
  // The buffer holds the period padded to its length, so the trailing blank is part of the
  // expected text.
  EXPECT_EQ(dt40::MSI().PERIOD.str(), "P1 ");
  EXPECT_EQ(dt40::MAQ().DESCRIPCION.str(), "Prensa");
}

// The cases take away one condition for selecting at a time: the request, the list's link to the
// button, the button being enabled, or a row to choose. Each script still presses the button and
// then closes, so RequestCancelled shows that the press did not complete the request.
TEST_P(BrowseWindowTest, withoutASelectButtonOrASelectRequestTheWindowNeverEndsWithResponseOne) {
  struct Case {
    const char* name;
    int request;
    int selectControl;
    bool greyed;       // the rights disable the button
    const char* only;  // a range value (empty: all rows)
    std::vector<std::string> script;
    bool selectShown;
  };
  const std::vector<Case> cases = {
    { "not called to select", 0, kSelect, false, "", { "select ?BROWSE:1 2", "press ?Select:2", "close" }, false },
    { "called to view only", ViewRecord, kSelect, false, "", { "press ?Select:2", "close" }, false },
    { "a list without a select button",
      SelectRecord,
      0,
      false,
      "",
      { "select ?BROWSE:1 2", "press ?Select:2", "close" },
      true },
    { "the select button greyed", SelectRecord, kSelect, true, "", { "press ?Select:2", "close" }, true },
    { "nothing to choose", SelectRecord, kSelect, false, "M9", { "press ?Select:2", "close" }, true },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins with empty output, a reset back end and a new window, because a button
    // hidden or greyed by one case would otherwise carry over into the next.
    out.clear();
    backend.reset();
    window = std::make_unique<ui::Window>(listsWindow(), "Test:Lists");
    window->setBackend(backend);
    TestWindow wm;
    wm.SetWindow(*window);
    wm.SetRequest(c.request);
    if (c.greyed) window->setDisabled(kSelect, true);
    ViewManager view(
        ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } } } },
        dt40::Access);
    BrowseClass list;
    list.SelectControl = c.selectControl;
    // With no SelectControl the list has no button to hide, so the button stays visible in that
    // case although pressing it selects nothing.
    list.HideSelect = c.selectControl != 0;
    preventiveList(list, view, wm);
    // A literal value fixes the range for the whole run. No preventive belongs to M9, so the list
    // opens empty. The range is added before Run so that the first read already respects it.
    if (*c.only) list.AddRange("MSI:NRO_MAQUINA", c.only);
    EXPECT_EQ(window->visible(kSelect), c.selectShown);
    EXPECT_EQ(run(wm, c.script), RequestCancelled);
  }
}

TEST_P(BrowseWindowTest, aChildListFollowsEachChangeOfTheParentsSelectedRow) {
  const auto f = fuelWindow();
  TestWindow& wm = f->wm;
  BrowseClass& consumption = f->consumption;
  // It starts at -1, a sum the data cannot give, so a total that was never computed can't be
  // mistaken for the 0 expected of an empty list.
  double gallons = -1;
  consumption.AddTotal(Total::Sum, "NOC:Q_GALONES", &gallons);

  struct Seen {
    std::vector<std::string> rows;
    double gallons;
    std::size_t refills;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  std::size_t opened = 0;
  // The reads made while opening are noted here and subtracted later, so the counts in `seen`
  // begin at 0 and grow just with the selections.
  wm.onOpen = [&] { opened = consumption.Refills(); };
  wm.onSelection = [&](int control) {
    if (control == kBrowse) seen.push_back({ rows(consumption), gallons, consumption.Refills() - opened });
  };
  EXPECT_EQ(
      run(wm, { "select ?BROWSE:1 2", "select ?BROWSE:1 3", "select ?BROWSE:1 4", "select ?BROWSE:1 1", "close" }),
      RequestCancelled);
  EXPECT_FALSE(backend.failed()) << backend.firstError();
  const std::vector<std::string> m1 = { "M1/D1", "M1/D1", "M1/G1" };
  // The refill count is cumulative. Row 2 is still M1, so the range value is unchanged and the
  // count stays 0. Row 3 moves to M2 and makes it 1, row 4 moves to M3 and makes it 2, and going
  // back to M1 makes it 3, with the total summed again to 16.75.
  EXPECT_EQ(seen, (std::vector<Seen>{ { m1, 16.75, 0 },  // the other fuel of M1: the same rows, not re-read
                                      { { "M2/D1" }, 7.5, 1 },
                                      { {}, 0, 2 },  // M3 has no consumption
                                      { m1, 16.75, 3 } }));
}

TEST_P(BrowseWindowTest, aFollowingListReadsOnceWhenTheWindowOpensAndOnceWhenItIsResetByForce) {
  const auto f = fuelWindow();
  TestWindow& wm = f->wm;
  BrowseClass& consumption = f->consumption;
  ViewManager& nocView = f->nocView;
  std::size_t atOpen = 0, queriesAtOpen = 0, byReset = 0, queriesByReset = 0;
  // Both counters are read before and after the reset, so opening and reset are measured apart.
  // The range value is the same throughout, so the second read can come just from the force flag.
  // Counting refills and queries separately shows that one refill costs one query.
  wm.onOpen = [&] {
    atOpen = consumption.Refills();
    queriesAtOpen = nocView.Queries();
    wm.Reset(true);
    byReset = consumption.Refills() - atOpen;
    queriesByReset = nocView.Queries() - queriesAtOpen;
    EXPECT_EQ(rows(consumption), (std::vector<std::string>{ "M1/D1", "M1/D1", "M1/G1" }));
  };
  EXPECT_EQ(run(wm, { "close" }), RequestCancelled);
  // Opening: read as it follows the fuel list's first row, not once more by the opening's
  // own forced reset.
  EXPECT_EQ(atOpen, 1u);
  EXPECT_EQ(queriesAtOpen, 1u);
  EXPECT_EQ(byReset, 1u);
  EXPECT_EQ(queriesByReset, 1u);
}

TEST_P(BrowseWindowTest, aChainOfListsFollowsEvenWhenTheGrandchildWasAddedFirst) {
  TestWindow wm;
  wm.SetWindow(*window);
  // The crew's own row under the crews under the preventives; the last list is added to
  // the window before the one it follows.
  ViewManager tcuView(ViewDecl{ .primary = "TCU" }, dt40::Access);
  // This list takes its range from the CUA buffer, which the crews list fills in turn from the
  // selected preventive. If the lists were refreshed simply in the order they were added, this one
  // would look up the crew of the previous CUA row.
  BrowseClass crew;
  ASSERT_EQ(crew.Init(kList3, tcuView, crew.Queue(), dt40::RelateTCU(), wm), Level::Benign);
  crew.AddSortOrder(nullptr, "TCU:TCULLAVE");
  crew.AddRange("TCU:NMB_CUAD", &dt40::CUA().NMB_CUAD);
  crew.AddField("TCU:NMB_CUAD");
  crew.AddField("TCU:DESCRIP");
  ViewManager msiView(
      ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } } } },
      dt40::Access);
  BrowseClass plan;
  preventiveList(plan, msiView, wm);
  ViewManager cuaView(ViewDecl{ .primary = "CUA" }, dt40::Access);
  BrowseClass crews;
  ASSERT_EQ(crews.Init(kList, cuaView, crews.Queue(), dt40::RelateCUA(), wm), Level::Benign);
  crews.AddSortOrder(nullptr, "CUA:CUALLAVE");
  // The range follows the relation between the two tables and so narrows the crews to the
  // equipment. The period is compared row by row on top of that, which is why M1/P1 gives C1 and
  // C2 but M1/P2 gives C1 alone.
  crews.AddRange("CUA:NRO_MAQUINA", dt40::RelateCUA(), dt40::RelateMSI());
  crews.CheckEquals("CUA:PERIOD", &dt40::MSI().PERIOD);
  crews.AddField("CUA:NMB_CUAD");
  crews.AddField("CUA:PERIOD");

  std::vector<std::string> seen;
  // One string joins the state of the three lists at the same moment, as "plan | crews | crew", so
  // a list that lagged behind its parent would show up as a mixed line.
  auto look = [&] {
    std::string s = selected(plan) + " |";
    for (const auto& r : rows(crews)) s += " " + r;
    return s + " | " + selected(crew);
  };
  wm.onOpen = [&] { seen.push_back(look()); };
  // Both parents are watched: a move in the middle list must refresh the last one while the first
  // stays where it is.
  wm.onSelection = [&](int control) {
    if (control == kBrowse || control == kList) seen.push_back(look());
  };
  EXPECT_EQ(run(wm, { "select ?BROWSE:1 2", "select ?BROWSE:1 1", "select ?LIST 2", "select ?BROWSE:1 3", "close" }),
            RequestCancelled);
  // Selecting the second crew changes just the last part, from C1 to C2. Moving on to M2 then
  // changes all three, and the crew is read for C3 rather than for the C2 chosen before. The two
  // blanks after M2/P1 are the padding of the period and the separator.
  EXPECT_EQ(seen, (std::vector<std::string>{ "M1/P1 | C1/P1 C2/P1 | C1/Mecánicos",  // as the window opens
                                             "M1/P2 | C1/P2 | C1/Mecánicos", "M1/P1 | C1/P1 C2/P1 | C1/Mecánicos",
                                             "M1/P1 | C1/P1 C2/P1 | C2/Eléctricos",
                                             "M2/P1  | C3/P1 | C3/Soldadores" }));  // "P1 " is P1
}

// The repairs list orders by the tab chosen: the second tab by equipment, the third by
// workshop, otherwise by exit number.
struct RepairsByTab : Browse<RepairsByTab> {
  // SetSort takes the number of a sort order counted from 1, in the order the AddSortOrder calls
  // were made. The sheet is asked for its tab each time, so no copy of the choice can go stale,
  // and `force` is passed on as received.
  int ResetSort(bool force) override {
    const int tab = Manager->Window()->selectedTab(kSheet);
    return SetSort(tab == 2 ? 1 : tab == 3 ? 2 : 3, force);
  }
};

TEST_P(BrowseWindowTest, choosingATabChoosesTheSortOrder) {
  TestWindow wm;
  wm.SetWindow(*window);
  ViewManager view(ViewDecl{ .primary = "NRP" }, dt40::Access);
  RepairsByTab list;
  ASSERT_EQ(list.Init(kBrowse, view, list.Queue(), dt40::RelateNRP(), wm), Level::Benign);
  // The sequence of these three calls must match the numbers in RepairsByTab::ResetSort: 1 is by
  // equipment, 2 by workshop and 3 by exit number. Swapping two of them would put the wrong order
  // behind a tab.
  list.AddSortOrder(nullptr, "NRP:NRPLLAVE1");
  list.AddSortOrder(nullptr, "NRP:NRPLLAVE2");
  list.AddSortOrder(nullptr, "NRP:NRPLLAVE");
  list.AddField("NRP:N_SALIDA");
  list.AddField("NRP:NRO_MAQUINA");
  list.AddField("NRP:PROVEEDOR");
  EXPECT_EQ(run(wm, { "rows ?BROWSE:1", "tab ?CurrentTab 2", "rows ?BROWSE:1", "tab ?CurrentTab 3", "rows ?BROWSE:1",
                      "tab ?CurrentTab 1", "rows ?BROWSE:1", "close" }),
            RequestCancelled);
  EXPECT_FALSE(backend.failed()) << backend.firstError();
  const std::vector<std::string> byNumber = { "1/M3", "2/M1", "3/M2", "4/M2", "5/M1" };
  // The first and last prints must agree, which shows that returning to tab 1 restores the opening
  // order. By equipment, the rows 2/M1 and 5/M1 come first, then 3/M2 and 4/M2, then 1/M3.
  EXPECT_EQ(printedRows(), (std::vector<std::vector<std::string>>{ byNumber,
                                                                   { "2/M1", "5/M1", "3/M2", "4/M2", "1/M3" },
                                                                   { "3/M2", "5/M1", "1/M3", "4/M2", "2/M1" },
                                                                   byNumber }));
}

TEST_P(BrowseWindowTest, aDeclaredOrderTabChoosesTheSortOrderByItsPlace) {
  TestWindow wm;
  wm.SetWindow(*window);
  // With orderTab set, tab n uses the n-th entry of `orders`, so no ResetSort override is needed.
  // The exit number therefore stands first here, while the test above adds it last and maps the
  // tabs by hand.
  const ListDecl decl{ .view = { .primary = "NRP" },
                       .list = "?BROWSE:1",
                       .orders = { { .key = "NRP:NRPLLAVE" }, { .key = "NRP:NRPLLAVE1" }, { .key = "NRP:NRPLLAVE2" } },
                       .fields = { "NRP:N_SALIDA", "NRP:NRO_MAQUINA", "NRP:PROVEEDOR" },
                       .orderTab = "?CurrentTab" };
  ViewManager view(decl.view, dt40::Access);
  BrowseClass list;
  // There are no AddSortOrder or AddField calls here: the orders, the fields and the tab all come
  // from the declaration, which is passed to Init and then to Configure.
  ASSERT_EQ(list.Init(decl, view, dt40::RelateNRP(), wm), Level::Benign);
  list.Configure(decl);
  EXPECT_EQ(run(wm, { "tab ?CurrentTab 2", "rows ?BROWSE:1", "tab ?CurrentTab 3", "rows ?BROWSE:1", "tab ?CurrentTab 1",
                      "rows ?BROWSE:1", "close" }),
            RequestCancelled);
  EXPECT_FALSE(backend.failed()) << backend.firstError();
  const std::vector<std::string> byNumber = { "1/M3", "2/M1", "3/M2", "4/M2", "5/M1" };
  EXPECT_EQ(printedRows(),
            (std::vector<std::vector<std::string>>{
                { "2/M1", "5/M1", "3/M2", "4/M2", "1/M3" }, { "3/M2", "5/M1", "1/M3", "4/M2", "2/M1" }, byNumber }));
}

TEST_P(BrowseWindowTest, theQueueFieldsAreTheColumnsSourcesThenTheCarriedOnes) {
  // This is a copy, so naming column sources here doesn't change the window the other tests use.
  // It is declared before the window built from it and so outlives it.
  ui::WindowResource resource = listsWindow();
  // Control numbers count from 1 and the vector from 0, hence the subtraction.
  auto& columns = resource.controls[kBrowse - 1].list.columns;
  columns[0].source = "NRP:NRO_MAQUINA";
  columns[1].source = "NRP:N_SALIDA";  // the third column has no source: the list's code fills it
  ui::Window w(resource, "Test:Columnas");
  w.setBackend(backend);
  TestWindow wm;
  wm.SetWindow(w);
  // No `fields` are given, so the queue fields come from the columns. The expected layout is
  // equipment at 0, exit number at 1, an empty value at 2 for the column without a source, and the
  // carried workshop at 3.
  const ListDecl decl{ .view = { .primary = "NRP" },
                       .list = "?BROWSE:1",
                       .orders = { { .key = "NRP:NRPLLAVE" } },
                       .carried = { "NRP:PROVEEDOR" } };
  ViewManager view(decl.view, dt40::Access);
  BrowseClass list;
  ASSERT_EQ(list.Init(decl, view, dt40::RelateNRP(), wm), Level::Benign);
  list.Configure(decl);
  std::vector<std::vector<rt::Value>> first;
  // Queue rows count from 1, so this is the first row. It is copied as the window opens because
  // the printed rows show just two columns and could not reveal the third or the carried field.
  wm.onOpen = [&] { first.push_back(list.Queue().get(1).fields); };
  EXPECT_EQ(run(wm, { "rows ?BROWSE:1", "close" }), RequestCancelled);
  EXPECT_FALSE(backend.failed()) << backend.firstError();
  EXPECT_EQ(printedRows(), (std::vector<std::vector<std::string>>{ { "M3/1", "M1/2", "M2/3", "M2/4", "M1/5" } }));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(first[0].size(), 4u);
  EXPECT_EQ(first[0][2], rt::Value{}) << "a column without a source";
  const auto* carried = std::get_if<std::string>(&first[0][3]);
  ASSERT_NE(carried, nullptr);
  // Clipping removes the trailing blanks, so a field holding nothing but padding would fail here
  // instead of passing as text.
  EXPECT_FALSE(rt::clip(*carried).empty()) << "the carried field comes after the columns";
}

// The frame of a window (a sibling library's selector): its tables and lists, the name on
// the error manager and the saved placement, all undone when it ends, by any road.
class FramedRepairs : public WindowFrame {
 public:
  // The base class is built first and is given just the error manager and the settings. The
  // declaration, view and list are built next, ahead of the constructor body, so AddList receives
  // finished objects. `decl` has to stay above `view`, which is built from it.
  FramedRepairs(ErrorClass& errors, INIClass& settings)
      : WindowFrame({ .procedure = "Test:Marco", .errors = &errors, .settings = &settings }) {
    AddTable(dt40::RelateNRP());
    AddList(list, decl, view, dt40::RelateNRP());
  }
  const ListDecl decl{ .view = { .primary = "NRP" },
                       .list = "?BROWSE:1",
                       .select = "?Select:2",
                       .orders = { { .key = "NRP:NRPLLAVE" } },
                       .fields = { "NRP:N_SALIDA", "NRP:NRO_MAQUINA" } };
  ViewManager view{ decl.view, dt40::Access };
  BrowseClass list;
  std::string nameWhileOpen;
  bool openWhileOpen = false;
  bool failOnSelect = false;

 protected:
  int TakeWindowEvent() override {
    // The look is taken before the base class handles the opening event, so the procedure name
    // must be set and the table open by the time that event arrives.
    if (CurrentEvent().kind == ui::Event::Kind::OpenWindow) {
      nameWhileOpen = Errors()->GetProcedureName();
      openWhileOpen = dt40::Access("NRP")->IsOpen();
    }
    return WindowFrame::TakeWindowEvent();
  }
  int TakeEvent() override {
    // Thrown from inside event handling, this leaves the event loop by an exception rather than by
    // a close, which is the second way of ending that the test needs.
    if (failOnSelect && CurrentEvent().kind == ui::Event::Kind::NewSelection) throw std::runtime_error("roto");
    return WindowFrame::TakeEvent();
  }
};

TEST_P(BrowseWindowTest, aFramedWindowOpensItsTablesAndListsAndUndoesThemWhenItEndsOrFails) {
  // The process id keeps test processes that run at the same time from sharing one settings file.
  const auto file = std::filesystem::temp_directory_path() / ("marco-" + std::to_string(::getpid()) + ".ini");
  INIClass settings;
  settings.Init(file.string());
  for (bool fail : { false, true }) {
    SCOPED_TRACE(fail ? "a fault" : "closed");
    out.clear();
    ui::Window w(listsWindow(), "Test:Marco");
    w.setBackend(backend);
    FramedRepairs frame(errors, settings);
    frame.failOnSelect = fail;
    // The rows are printed before the selection that may throw, so the final check on the first
    // row holds in both passes.
    for (const char* line : { "rows ?BROWSE:1", "select ?BROWSE:1 2", "press ?Close" }) backend.addLine(line);
    std::string fault;
    // runFrame reports an exception through `fault` instead of letting it out, and the response is
    // RequestCancelled for a fault just as for a close. The text in `fault` is therefore what
    // tells the two passes apart.
    EXPECT_EQ(runFrame(frame, w, &fault), RequestCancelled);
    backend.endCall();
    EXPECT_EQ(fault, fail ? "roto" : "");
    EXPECT_EQ(frame.nameWhileOpen, "Test:Marco");
    EXPECT_TRUE(frame.openWhileOpen);
    // The frame object still exists at this point, so the undoing checked here and below was done
    // as the run ended and not by its destructor.
    EXPECT_EQ(errors.GetProcedureName(), "") << "the name is popped again";
    EXPECT_FALSE(dt40::Access("NRP")->IsOpen()) << "the table is closed again";
    EXPECT_TRUE(settings.TryFetch("Test:Marco", "Width").has_value()) << "the placement is saved";
    EXPECT_EQ(printedRows().at(0).at(0), "1/M3");
  }
  std::filesystem::remove(file);
}

TEST_P(BrowseWindowTest, aLocatorEntryMovesTheListWhenItIsAccepted) {
  TestWindow wm;
  wm.SetWindow(*window);
  // The entry is bound to the NRP buffer's own field, so a typed number lands there first and the
  // locator acts on it when the entry is accepted.
  window->bind(kLocator, ui::bindVariable(dt40::NRP().N_SALIDA));
  ViewManager view(ViewDecl{ .primary = "NRP" }, dt40::Access);
  BrowseClass list;
  ASSERT_EQ(list.Init(kBrowse, view, list.Queue(), dt40::RelateNRP(), wm), Level::Benign);
  list.AddSortOrder(nullptr, "NRP:NRPLLAVE");
  IncrementalLocatorClass locator;
  list.AddLocator(locator);
  locator.Init(kLocator, "NRP:N_SALIDA", false, list);
  list.AddField("NRP:N_SALIDA");
  list.AddField("NRP:NRO_MAQUINA");
  std::vector<std::string> seen;
  wm.onAccepted = [&](int control) {
    if (control == kLocator) seen.push_back(selected(list));
  };
  EXPECT_EQ(run(wm, { "type ?NRP:N_SALIDA 4", "accept ?NRP:N_SALIDA", "type ?NRP:N_SALIDA 9", "accept ?NRP:N_SALIDA",
                      "type ?NRP:N_SALIDA 0", "accept ?NRP:N_SALIDA", "close" }),
            RequestCancelled);
  // A value that exists selects its own row: 4 gives 4/M2. The value 9 is past the end and stops
  // on the last row, 5/M1, while 0 comes before the start and gives the first row, 1/M3.
  EXPECT_EQ(seen, (std::vector<std::string>{ "4/M2", "5/M1", "1/M3" }));
}

TEST_P(BrowseWindowTest, theToolbarsNavigationActsOnTheList) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass list;
  list.SelectControl = kSelect;
  list.HideSelect = true;
  // The request is set before Init, as in the other select tests. There is no Run here: Reset
  // fills the list and the toolbar is called directly, so the response is read from the manager
  // afterwards.
  manager.SetRequest(SelectRecord);
  ASSERT_EQ(list.Init(kBrowse, view, list.Queue(), dt40::RelateARE(), manager), Level::Benign);
  list.AddSortOrder(nullptr, "ARE:ARELLAVE");
  list.AddField("ARE:AREA");
  ToolbarClass toolbar;
  list.AddToolbarTarget(toolbar);
  list.Reset(true);
  rt::Long vcr = 0;
  struct Step {
    int action;
    std::string selected;
  };
  // The steps build on one another. A page is a move of five rows: A56 goes up to A51, and A01
  // goes down to "A05 ", because the code with a trailing blank is a row of its own after A05. One
  // row further down is then A06.
  for (const Step& s : std::vector<Step>{ { ToolbarClass::Bottom, "A57" },
                                          { ToolbarClass::Up, "A56" },
                                          { ToolbarClass::PageUp, "A51" },
                                          { ToolbarClass::Top, "A01" },
                                          { ToolbarClass::PageDown, "A05 " },
                                          { ToolbarClass::Down, "A06" } }) {
    EXPECT_TRUE(toolbar.Navigate(s.action, &vcr));
    EXPECT_EQ(selected(list, 1), s.selected);
    // The list's own selection and the page the window displays are held apart, so both are
    // compared. `selected` counts from 1 and 0 means no row, so it is checked before 1 is
    // subtracted from it.
    const ui::ListPage shownNow = window->listPage(kBrowse);  // what the window shows
    ASSERT_GT(shownNow.selected, 0u);
    EXPECT_EQ(shownNow.rows[shownNow.selected - 1][0], s.selected);
  }
  EXPECT_EQ(vcr, 0);
  EXPECT_TRUE(toolbar.Navigate(ToolbarClass::Select));
  EXPECT_EQ(manager.Response(), RequestCompleted);
  EXPECT_EQ(dt40::ARE().AREA.str(), "A06");
}

// A move asked for reads the list's page and refreshes the lists that follow it in one read
// transaction: on SQLite another program cannot commit between the two.
TEST_P(BrowseWindowTest, aMoveReadsItsPageAndTheListsThatFollowInOneReadTransaction) {
  if (engine() != db::Engine::SQLite) GTEST_SKIP() << "the file's locks are SQLite's";
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass list;
  ASSERT_EQ(list.Init(kBrowse, view, list.Queue(), dt40::RelateARE(), manager), Level::Benign);
  list.AddSortOrder(nullptr, "ARE:ARELLAVE");
  list.AddField("ARE:AREA");
  list.Reset(true);
  // A list that follows the first: when it is refreshed, another program tries to write.
  test::SqliteWriter other(scratch().name());
  // Reset is called on this component when the manager refreshes what follows the list, which
  // makes it a probe running in the middle of a move.
  struct Follower : WindowComponent {
    test::SqliteWriter& other;
    std::vector<int> commits;
    explicit Follower(test::SqliteWriter& o) : other(o) {}
    // The condition matches no row, so the data stay as they are and just the result code counts.
    // SQLITE_BUSY means that the move was still holding the file when the follower was refreshed.
    void Reset(bool) override { commits.push_back(other.write("DELETE FROM ARE WHERE 1 = 0")); }
  } follower(other);
  // The follower is added after the first fill, so its record holds one entry for each of the two
  // moves below: one through the toolbar and one through the pop-up.
  manager.AddItem(follower);
  ToolbarClass toolbar;
  list.AddToolbarTarget(toolbar);
  EXPECT_TRUE(toolbar.Navigate(ToolbarClass::Bottom));
  EXPECT_EQ(list.TakePopup("top"), Level::Notify);
  EXPECT_EQ(follower.commits, (std::vector<int>{ SQLITE_BUSY, SQLITE_BUSY }));
  EXPECT_EQ(other.write("DELETE FROM ARE WHERE 1 = 0"), SQLITE_OK) << "nothing held once the move is done";
}

TEST_P(BrowseWindowTest, thePopupNavigatesSelectsAndExportsTheRowsAsCsv) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass list;
  list.UsePopup = true;
  ASSERT_EQ(list.Init(kBrowse, view, list.Queue(), dt40::RelateARE(), manager), Level::Benign);
  list.AddSortOrder(nullptr, "ARE:ARELLAVE");
  list.AddField("ARE:AREA");
  list.AddField("ARE:DESCRIPCION");
  list.Reset(true);
  std::vector<std::string> names;
  for (const auto& i : list.Popup.Items()) names.push_back(i.name);
  // No item for selecting appears because this list has no SelectControl. For the same reason
  // TakePopup("select") below is answered with Benign and does nothing.
  EXPECT_EQ(names, (std::vector<std::string>{ "top", "pageup", "up", "down", "pagedown", "bottom", "copy", "export",
                                              "print", "pdf" }));
  EXPECT_EQ(list.TakePopup("select"), Level::Benign);  // no select button: nothing
  EXPECT_EQ(list.TakePopup("bottom"), Level::Notify);
  EXPECT_EQ(selected(list, 1), "A57");

  // The output is emptied so that the CSV found below can come just from the copy.
  out.clear();
  EXPECT_EQ(list.TakePopup("copy"), Level::Notify);  // the back end gets the CSV
  std::string csv;
  for (const auto& line : out)
    if (const Json j = Json::parse(line); j.contains("csv")) csv = j["csv"].get<std::string>();
  std::vector<std::string> lines;
  // Each record ends in a carriage return and line feed, and the loop takes text just up to such
  // an end. A last record without its ending would be dropped and the count below would fail.
  for (std::size_t at = 0, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(csv.substr(at, end - at));
  ASSERT_EQ(lines.size(), 59u);
  EXPECT_EQ(lines[0], "C1,C2,C3");
  EXPECT_EQ(lines[1], "A01,Área A01,");
  EXPECT_EQ(lines[6], "\"A05 \",Área A05 con blanco,");  // a code with its blank, quoted
  EXPECT_EQ(lines[58], "A57,Área A57,");
  EXPECT_EQ(selected(list, 1), "A57");  // exporting leaves the list where it was
  EXPECT_EQ(dt40::ARE().AREA.str(), "A57");
}

// The items of every pop-up menu printed, as "text" or "(text)" when disabled.
std::vector<std::vector<std::string>> printedMenus(const std::vector<std::string>& out) {
  std::vector<std::vector<std::string>> menus;
  for (const auto& line : out) {
    const Json j = Json::parse(line);
    if (!j.contains("popup")) continue;
    std::vector<std::string> items;
    for (const auto& i : j["popup"]["items"]) {
      const std::string text = i["text"].get<std::string>();
      items.push_back(i["enabled"].get<bool>() ? text : "(" + text + ")");
    }
    menus.push_back(items);
  }
  return menus;
}

TEST_P(BrowseWindowTest, eachMovingItemOfThePopupMovesTheListAsItsToolbarButtonDoes) {
  TestWindow wm;
  wm.SetWindow(*window);
  wm.SetRequest(SelectRecord);
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass list;
  list.SelectControl = kSelect;
  list.HideSelect = true;
  list.UsePopup = true;
  ASSERT_EQ(list.Init(kBrowse, view, list.Queue(), dt40::RelateARE(), wm), Level::Benign);
  list.AddSortOrder(nullptr, "ARE:ARELLAVE");
  list.AddField("ARE:AREA");
  list.AddField("ARE:DESCRIPCION");
  std::vector<std::string> after, shownNow;
  // The filter keeps one entry for each pop-up choice, so the recorded rows line up with the
  // script's commands. An empty string stands for a page with no selected row.
  wm.afterEvent = [&](const ui::Event& e) {
    if (e.kind != ui::Event::Kind::Popup) return;
    after.push_back(selected(list, 1));
    const ui::ListPage page = window->listPage(kBrowse);  // what the person sees
    shownNow.push_back(page.selected ? page.rows[page.selected - 1][0] : "");
  };
  // The script names items by the text a person reads. Case is ignored, also for the accented
  // capital in "Último", and so is the ampersand. Names of more than one word need quotes. No
  // close is needed, since the last item ends the window by selecting.
  EXPECT_EQ(run(wm, { "popup ?BROWSE:1 último", "popup ?BROWSE:1 anterior", "popup ?BROWSE:1 \"página anterior\"",
                      "popup ?BROWSE:1 primero", "popup ?BROWSE:1 \"Página &siguiente\"", "popup ?BROWSE:1 SIGUIENTE",
                      "popup ?BROWSE:1 seleccionar" }),
            RequestCompleted);
  EXPECT_FALSE(backend.failed()) << backend.firstError();
  // The moves are those of the toolbar test with the same rows expected. A06 comes twice because
  // selecting acts on the current row without moving.
  const std::vector<std::string> expected = { "A57", "A56", "A51", "A01", "A05 ", "A06", "A06" };
  EXPECT_EQ(after, expected);
  EXPECT_EQ(shownNow, expected);
  EXPECT_EQ(dt40::ARE().AREA.str(), "A06");
  const auto menus = printedMenus(out);
  ASSERT_EQ(menus.size(), 7u);
  EXPECT_EQ(menus[0], (std::vector<std::string>{ "Primero", "Página anterior", "Anterior", "Siguiente",
                                                 "Página siguiente", "Último", "Seleccionar", "Copiar", "Exportar...",
                                                 "Imprimir...", "Exportar PDF..." }));
}

TEST_P(BrowseWindowTest, thePopupSelectsOnlyWhereTheSelectButtonCanBeUsed) {
  // A button that is hidden or not linked to the list leaves the item out of the menu. A button
  // that is there but can't be used, or an empty list, leaves the item in it but disabled.
  enum class Item { Absent, Enabled, Disabled };
  struct Case {
    const char* name;
    int request;
    int selectControl;
    bool greyed;
    const char* only;  // a range value (empty: all rows)
    Item select;
    int response;
  };
  const std::vector<Case> cases = {
    { "called to select", SelectRecord, kSelect, false, "", Item::Enabled, RequestCompleted },
    { "not called to select: the button hidden", 0, kSelect, false, "", Item::Absent, RequestCancelled },
    { "called to view only", ViewRecord, kSelect, false, "", Item::Absent, RequestCancelled },
    { "a list without a select button", SelectRecord, 0, false, "", Item::Absent, RequestCancelled },
    { "the select button greyed by the rights", SelectRecord, kSelect, true, "", Item::Disabled, RequestCancelled },
    { "nothing to choose", SelectRecord, kSelect, false, "Z99", Item::Disabled, RequestCancelled },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out.clear();
    backend.reset();
    window = std::make_unique<ui::Window>(listsWindow(), "Test:Lists");
    window->setBackend(backend);
    TestWindow wm;
    wm.SetWindow(*window);
    wm.SetRequest(c.request);
    ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
    BrowseClass list;
    list.SelectControl = c.selectControl;
    list.HideSelect = c.selectControl != 0;
    list.UsePopup = true;
    ASSERT_EQ(list.Init(kBrowse, view, list.Queue(), dt40::RelateARE(), wm), Level::Benign);
    list.AddSortOrder(nullptr, "ARE:ARELLAVE");
    if (*c.only) list.AddRange("ARE:AREA", c.only);
    list.AddField("ARE:AREA");
    if (c.greyed) window->setDisabled(kSelect, true);  // as the rights do, after Init
    // The script has no close. In the refused cases the back end is left in a failed state, which
    // is checked below, and the run still answers RequestCancelled.
    EXPECT_EQ(run(wm, { "popup ?BROWSE:1 seleccionar" }), c.response);
    const auto menus = printedMenus(out);
    ASSERT_EQ(menus.size(), 1u);
    const auto& items = menus[0];
    // A disabled item is printed in parentheses, so the two searches can't match the same entry.
    // When neither finds anything, the item is absent and both comparisons expect false.
    const bool enabled = std::find(items.begin(), items.end(), "Seleccionar") != items.end();
    const bool disabled = std::find(items.begin(), items.end(), "(Seleccionar)") != items.end();
    EXPECT_EQ(c.select == Item::Enabled, enabled);
    EXPECT_EQ(c.select == Item::Disabled, disabled);
    EXPECT_EQ(backend.failed(), c.select != Item::Enabled) << "choosing what is not offered is an error";
    if (*c.only) {
      EXPECT_EQ(items.front(), "(Primero)") << "an empty list has nowhere to move";
    }
  }
}

// Parameterized tests run just for the values they are instantiated with, so without this line
// none of the tests above would be run for an engine.
KELVO_INSTANTIATE_ENGINES(BrowseWindowTest);

// Copy and export give every row of the list as the person sees it: the columns with a width,
// their headings, numbers without their alignment blanks, commas and quotes quoted.
class BrowseCsvTest : public PlantTest {
 protected:
  // This row is added to the plant's own data to put a comma, quotes and a four-digit number into
  // one record. Its equipment sorts after the others, so the test can find it as the last line.
  void more(db::Connection& w) override {
    dt40::testing::insertRow(w, "MSI",
                             { { "NRO_MAQUINA", text("M8") },
                               { "PERIOD", text("P1") },
                               { "UO_Q_REF", 1234.5 },
                               { "DESCRIPCION", text("Torno \"grande\", norte") } });
  }
  static const ui::WindowResource& csvWindow() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for any window made from it. The period has a width of 0 and is therefore left out of
    // the CSV, but it still occupies one of the four queue fields.
    static const ui::WindowResource r{
      .name = "Test$Csv",
      .title = "Preventivos",
      .at = { 0, 0, 300, 120 },
      .controls = { { .use = "?BROWSE:1",
                      .kind = ui::Kind::List,
                      .at = { 4, 4, 290, 100 },
                      .list = { .columns = { { .heading = "Máquina", .width = 30, .picture = "@s4" },
                                             { .heading = "Descripción", .width = 120, .picture = "@s40" },
                                             { .heading = "Unidades", .width = 40, .picture = "@n10.2" },
                                             { .heading = "Período", .width = 0, .picture = "@s3" } },
                                .queueFields = 4 } } }
    };
    return r;
  }
};

TEST_P(BrowseCsvTest, copyAndExportGiveEveryRowAsShownWithItsHeadingsQuotingCommasAndQuotes) {
  ui::Window csv(csvWindow(), "Test:Csv");
  csv.setBackend(backend);
  WindowManager wm;
  wm.SetWindow(csv);
  ViewManager view(ViewDecl{ .primary = "MSI" }, dt40::Access);
  BrowseClass list;
  list.UsePopup = true;
  ASSERT_EQ(list.Init(1, view, list.Queue(), dt40::RelateMSI(), wm), Level::Benign);
  list.AddSortOrder(nullptr, "MSI:MSILLAVE");
  // The fields are added in the order of the columns, since they are matched by position. The
  // period is added too, although its column isn't shown.
  for (const char* f : { "MSI:NRO_MAQUINA", "MSI:DESCRIPCION", "MSI:UO_Q_REF", "MSI:PERIOD" }) list.AddField(f);
  // The engine's number is part of the name as well as the process id, so the runs for different
  // engines don't write to the same directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("kelvo-csv-" + std::to_string(::getpid()) + "-" + std::to_string(static_cast<int>(GetParam())));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "preventivos.csv").string();
  for (const auto& line :
       { std::string("popup ?BROWSE:1 copiar"), "popup ?BROWSE:1 exportar \"" + file + "\"", std::string("close") })
    backend.addLine(line);
  EXPECT_EQ(wm.Run(), RequestCancelled);
  EXPECT_TRUE(backend.endCall()) << backend.firstError();

  std::string copied;
  bool exported = false;
  // The two commands report differently: the copy sends the CSV text itself, while the export
  // sends just the path of the file it wrote. The file's content is therefore read back further
  // down.
  for (const auto& line : out) {
    const Json j = Json::parse(line);
    if (j.contains("csv")) copied = j["csv"].get<std::string>();
    if (j.contains("export")) exported = j["export"] == file;
  }
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = copied.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(copied.substr(at, end - at));
  // The heading line, the plant's preventives and the one row added by `more`.
  ASSERT_EQ(lines.size(), 1 + preventives().size() + 1) << "every row, not only the page of " << list.PageSize();
  EXPECT_EQ(lines.front(), "Máquina,Descripción,Unidades");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "M1,Preventivo M1P1,1.50"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "M2,Preventivo M2P1,4.00"), lines.end());
  // The description contains a comma and quotes, so the whole value is quoted and each inner quote
  // is doubled. The number has no comma of its own and stays bare.
  EXPECT_EQ(lines.back(), "M8,\"Torno \"\"grande\"\", norte\",1234.50");
  EXPECT_TRUE(exported);
  // Binary mode keeps the line endings as written, so the file can be compared with the copied
  // text byte for byte.
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), copied) << "the file holds what was copied";
  std::filesystem::remove_all(dir);
}

// A list whose read is stopped (as the close box does from the GUI thread) at the third row
// it checks after the pop-up was asked for.
class StoppedList : public Browse<StoppedList> {
 public:
  // The count must be set to 0 before the base class takes the event, because the rows are read
  // while that call is running.
  int TakeEvent(const ui::Event& event) override {
    if (event.kind == ui::Event::Kind::Popup) checked = 0;
    return BrowseClass::TakeEvent(event);
  }
  // While `checked` is -1, the rows read to fill the window aren't counted. After a pop-up the
  // count goes 1, 2, 3 and the third row cancels the read. It then goes on past 3, so Cancel is
  // called once for each pop-up. The row itself is still judged by the base class.
  int ValidateRecord() override {
    if (checked >= 0 && ++checked == 3) Cancel();
    return BrowseClass::ValidateRecord();
  }
  int checked = -1;  // -1: not counting yet
};

TEST_P(BrowseCsvTest, anExportOrCopyStoppedWhileTheRowsAreReadDeliversNothingRatherThanPartOfTheList) {
  ui::Window csv(csvWindow(), "Test:Csv");
  csv.setBackend(backend);
  WindowManager wm;
  wm.SetWindow(csv);
  ViewManager view(ViewDecl{ .primary = "MSI" }, dt40::Access);
  StoppedList list;
  list.UsePopup = true;
  ASSERT_EQ(list.Init(1, view, list.Queue(), dt40::RelateMSI(), wm), Level::Benign);
  list.AddSortOrder(nullptr, "MSI:MSILLAVE");
  for (const char* f : { "MSI:NRO_MAQUINA", "MSI:DESCRIPCION", "MSI:UO_Q_REF", "MSI:PERIOD" }) list.AddField(f);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kelvo-stopped-" + std::to_string(::getpid()) + ".csv");
  // A file left by an earlier process with the same id would make the final check fail, so it is
  // removed first.
  std::filesystem::remove(file);
  // The export and the copy are each stopped in turn, since every pop-up restarts the count. The
  // copy and the close after the export also show that a stopped read leaves the window working.
  for (const auto& line : { "popup ?BROWSE:1 exportar \"" + file.string() + "\"", std::string("popup ?BROWSE:1 copiar"),
                            std::string("close") })
    backend.addLine(line);
  EXPECT_EQ(wm.Run(), RequestCancelled);
  EXPECT_TRUE(backend.endCall()) << backend.firstError() << ": stopping is not an error";
  for (const auto& line : out) {
    const Json j = Json::parse(line);
    EXPECT_FALSE(j.contains("csv") || j.contains("export")) << line;
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  // Without this the test could pass because no rows were read at all. The count belongs to the
  // last pop-up, the copy, and reaching 3 means that its Cancel was called.
  EXPECT_GE(list.checked, 3) << "the read was under way";
}

KELVO_INSTANTIATE_ENGINES(BrowseCsvTest);

}  // namespace
}  // namespace kelvo::classlib::testing
