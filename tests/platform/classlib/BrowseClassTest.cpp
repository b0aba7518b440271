// Lists driven directly, on both engines: paging, ranges, record checks, totals, locators,
// resets.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/dt40/Variables.h"
#include "tests/platform/classlib/ListFixture.h"

namespace kelvo::classlib::testing {
namespace {

using ui::ScrollAction;

// The fixture that the suites below share. Cells are compared as text, with columns joined by a
// slash: rows() gives the whole list, shown() the visible page and selected() the current row. A
// number after the list limits the columns taken, so selected(list, 1) is the first column alone
// and rows(list) gives "M1/P2" from two. Trailing blanks survive in these texts, which is why
// "A05" and "A05 " count as two different rows.
class BrowseTest : public PlantTest {
 protected:
  // Lists of a loop's cases get a window manager of their own (declared before them): a
  // window manager keeps its lists until it ends.
  void bind(BrowseClass& list, ViewManager& view, const char* primary, int control = kBrowse, std::size_t page = 5,
            WindowManager* wm = nullptr) {
    // The list works on its own queue, and `primary` has to name a table the data module knows,
    // since the result of Relate is dereferenced. A failed ASSERT leaves bind() itself and not the
    // test that called it.
    ASSERT_EQ(list.Init(control, view, list.Queue(), *dt40::Relate(primary), wm ? *wm : manager), Level::Benign);
    list.SetPageSize(page);
  }
  // The area codes expected in key order, 58 in all: A01 to A57 plus "A05 ", which sorts between
  // "A05" and "A06". From there on the index equals the number in the code, so all[32] is "A32".
  // The stored code with the blank checks that paging neither merges the two rows nor skips one of
  // them.
  static std::vector<std::string> areas() {
    std::vector<std::string> a;
    for (int i = 1; i <= 57; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "A%02d", i);
      a.emplace_back(code);
      if (i == 5) a.emplace_back("A05 ");
    }
    return a;
  }
  void areaList(BrowseClass& list, ViewManager& view, std::size_t page = 5, WindowManager* wm = nullptr) {
    bind(list, view, "ARE", kBrowse, page, wm);
    // The sort order comes first because ranges and locators added afterwards belong to it;
    // callers that need a locator add it once this helper is done.
    list.AddSortOrder(nullptr, "ARE:ARELLAVE");
    list.AddField("ARE:AREA");
    list.AddField("ARE:DESCRIPCION");
  }
};

TEST_P(BrowseTest, pagingForwardAndBackReturnsEveryRowExactlyOnceInKeyOrder) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass list;
  constexpr std::size_t P = 5;
  areaList(list, view, P);
  list.Reset(true);
  const std::vector<std::string> all = areas();
  const std::size_t n = all.size();

  // One row at a time, down then up: the queue holds about a page on each side only.
  const std::size_t readBefore = view.RowsRead();
  std::vector<std::string> down{ selected(list, 1) };
  // Three steps more than there are rows, so that the scroll also runs against the end. There the
  // selection stays put and nothing is appended, so `down` equals the 58 codes if no row was
  // skipped or repeated.
  for (std::size_t i = 0; i < n + 3; ++i) {
    list.scroll(ScrollAction::Down);
    if (selected(list, 1) != down.back()) down.push_back(selected(list, 1));
    // With pages of 5 the queue may hold 25 of the 58 rows at most. A list that kept whatever it
    // had read would pass this limit long before the bottom.
    EXPECT_LE(list.Queue().size(), 5 * P);
  }
  EXPECT_EQ(down, all);
  // The limit is 58 + 2 * 5 = 68 rows for the whole way down. Re-reading a page at each step would
  // cost several hundred.
  EXPECT_LE(view.RowsRead() - readBefore, n + 2 * P);  // each row read about once on the way
  EXPECT_TRUE(list.page().atBottom);
  std::vector<std::string> up{ selected(list, 1) };
  for (std::size_t i = 0; i < n + 3; ++i) {
    list.scroll(ScrollAction::Up);
    if (selected(list, 1) != up.back()) up.push_back(selected(list, 1));
    EXPECT_LE(list.Queue().size(), 5 * P);
  }
  // The walk starts on the last row, so the expected order is the plain reverse. Coming back up,
  // rows dropped from the queue on the way down have to be read again in the opposite direction.
  EXPECT_EQ(up, std::vector<std::string>(all.rbegin(), all.rend()));
  EXPECT_TRUE(list.page().atTop);

  // A page at a time, down then up: each page is the next window of rows, the last one full.
  auto slice = [&](std::size_t from) {
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(from),
                                    all.begin() + static_cast<std::ptrdiff_t>(from + P));
  };
  std::vector<std::size_t> tops;
  for (std::size_t top = 0;; top += P) {
    // The last page is held back so that it stays full. With 58 rows and pages of 5 the tops are
    // 0, 5, ... 50 and then 53, not 55, which would show three rows.
    tops.push_back(std::min(top, n - P));
    EXPECT_EQ(shown(list, 1), slice(tops.back())) << "page at " << tops.back();
    if (top >= n - P) break;
    list.scroll(ScrollAction::PageDown);
  }
  EXPECT_TRUE(list.page().atBottom);
  // Starts one past the last page, which is already showing, and makes as many page-ups as there
  // were page-downs.
  for (auto it = tops.rbegin() + 1; it != tops.rend(); ++it) {
    list.scroll(ScrollAction::PageUp);
    // Going up, pages are counted from the last top and not from the tops met on the way down: 53
    // gives 48, 43, ... 3 and then 0. The final step is singled out because 53 - 5 * 11 would wrap
    // around in unsigned arithmetic.
    const std::size_t top = *it == 0 ? 0 : tops.back() - P * static_cast<std::size_t>(it - tops.rbegin());
    EXPECT_EQ(shown(list, 1), slice(top));
  }
  EXPECT_EQ(shown(list, 1), slice(0));
}

TEST_P(BrowseTest, openingReadsAboutTwoPagesInOneStatementAndCountsNothing) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass list;
  areaList(list, view, 5);
  list.Reset(true);
  EXPECT_EQ(shown(list, 1), (std::vector<std::string>{ "A01", "A02", "A03", "A04", "A05" }));
  EXPECT_EQ(view.Queries(), 1u);
  EXPECT_LE(view.RowsRead(), 10u);
  // Without COUNT or OFFSET the cost of opening doesn't grow with the table: the database neither
  // counts the rows nor walks over skipped ones.
  EXPECT_EQ(view.LastSql().find("COUNT"), std::string::npos);
  EXPECT_EQ(view.LastSql().find("OFFSET"), std::string::npos);
  EXPECT_TRUE(list.page().atTop);
  EXPECT_FALSE(list.page().atBottom);
  EXPECT_EQ(dt40::ARE().AREA.str(), "A01");  // the selected row is in the buffer
}

TEST_P(BrowseTest, firstAndLastJumpBySeekReadingAPageOrTwo) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass list;
  areaList(list, view, 5);
  list.Reset(true);
  std::size_t before = view.RowsRead();
  list.scroll(ScrollAction::Bottom);
  // The jump fills a whole page backwards from the last key and puts the selection on its last
  // line, where PageDown would also have ended.
  EXPECT_EQ(shown(list, 1), (std::vector<std::string>{ "A53", "A54", "A55", "A56", "A57" }));
  EXPECT_EQ(selected(list, 1), "A57");
  EXPECT_LE(view.RowsRead() - before, 10u);
  EXPECT_TRUE(list.page().atBottom);
  EXPECT_EQ(dt40::ARE().AREA.str(), "A57");
  // Moves off the last row first, so that the jump to the top starts from a selection inside the
  // page.
  list.scroll(ScrollAction::Up);
  EXPECT_EQ(selected(list, 1), "A56");
  before = view.RowsRead();
  list.scroll(ScrollAction::Top);
  EXPECT_EQ(selected(list, 1), "A01");
  EXPECT_LE(view.RowsRead() - before, 10u);
}

TEST_P(BrowseTest, aForcedResetOfTheSameRowsReadsItsTotalAndOnePageAndKeepsTheSelectedRow) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass list;
  areaList(list, view, 5);
  std::int64_t count = -1;
  list.AddTotal(Total::Count, "", &count);
  list.Reset(true);
  list.scroll(ScrollAction::Down);
  list.scroll(ScrollAction::Down);
  ASSERT_EQ(selected(list, 1), "A03");
  // Near the top: the count and one page, as a hand-written query would.
  std::size_t before = view.Queries();
  // The order is already 1, so it is the force flag that makes SetSort read again and answer 1.
  // The same call without force answers 0.
  EXPECT_EQ(list.SetSort(1, true), 1);
  // Exactly two queries: one for the total and one for the page. Looking up the kept row
  // separately would be a third.
  EXPECT_EQ(view.Queries() - before, 2u);
  EXPECT_EQ(selected(list, 1), "A03");
  EXPECT_EQ(shown(list, 1), (std::vector<std::string>{ "A01", "A02", "A03", "A04", "A05" }));
  // 57 numbered codes and the one stored with a trailing blank.
  EXPECT_EQ(count, 58);
  // Deep in the list: around the kept row, still on its line of the page.
  for (int i = 0; i < 30; ++i) list.scroll(ScrollAction::Down);
  const std::vector<std::string> page = shown(list, 1);
  const std::string row = selected(list, 1);
  before = view.Queries();
  EXPECT_EQ(list.SetSort(1, true), 1);
  // One query more than near the top is allowed here, because the page has rows to fetch on both
  // sides of the kept one.
  EXPECT_LE(view.Queries() - before, 3u);
  EXPECT_EQ(selected(list, 1), row);
  EXPECT_EQ(shown(list, 1), page);
}

TEST_P(BrowseTest, recordChecksHandedToTheDatabaseGiveTheRowsAndTotalsOfTheRowByRowCheck) {
  // The checks get the addresses of these two variables, so the values assigned in the loop before
  // Reset are the ones applied. They have to outlive the lists that hold the pointers.
  rt::Long lo = 0, hi = 0;
  // Amounts by "equipment/period", taken from the rows the plant was filled with, so the expected
  // sums follow the fixture and aren't written twice. Keys keep stored blanks, as in "M5 /P1".
  const std::map<std::string, double> uo = [] {
    std::map<std::string, double> m;
    for (const Preventive& p : preventives()) m[std::string(p.nro) + "/" + p.period] = p.uo;
    return m;
  }();
  struct Case {
    const char* name;
    // Loaded into `lo` and `hi` for the case. Cases that compare with a fixed value leave both at
    // 0, where they have no effect; "date at most" reads the upper one alone and "date at least"
    // the lower one.
    rt::Date from, to;
    std::function<void(BrowseClass&)> declare;
    std::vector<std::string> expected;
  };
  // In this key's order the row without a date comes first, which is why M4/P1 leads the expected
  // lists that contain it.
  auto byDate = [](BrowseClass& l) { l.AddSortOrder(nullptr, "MSI:MSILLAVE6"); };
  auto between = [&](BrowseClass& l) {
    byDate(l);
    l.CheckBetween("MSI:F_MP", &lo, &hi);
  };
  const rt::Date mar1 = date(2024, 3, 1), mar10 = date(2024, 3, 10), mar15 = date(2024, 3, 15),
                 mar31 = date(2024, 3, 31), apr1 = date(2024, 4, 1);
  const std::vector<Case> cases = {
    { "dates between, both bounds included",
      mar1,
      mar31,
      between,
      { "M1/P2", "M6/P1", "M7/P1", "M2/P1 ", "M2/P2", "M5 /P1", "M3/P1" } },
    { "and of type P",
      mar1,
      mar31,
      [&](BrowseClass& l) {
        // Checks add up: a row has to pass all those declared. Of the seven rows between the
        // dates, three are also of type P.
        between(l);
        l.CheckEquals("MSI:TIPO_MP", "P");
      },
      { "M1/P2", "M2/P1 ", "M3/P1" } },
    { "from day 0 takes the rows with no date", 0, mar10, between, { "M4/P1", "M1/P1", "M1/P2", "M6/P1", "M7/P1" } },
    { "both dates 0: only the rows with no date", 0, 0, between, { "M4/P1" } },
    { "lower date after the upper one", apr1, mar1, between, {} },
    { "type different from P",
      0,
      0,
      [&](BrowseClass& l) {
        byDate(l);
        l.CheckDiffers("MSI:TIPO_MP", "P");
      },
      { "M6/P1", "M7/P1", "M2/P2", "M5 /P1" } },
    { "state different from R",
      0,
      0,
      [&](BrowseClass& l) {
        byDate(l);
        l.CheckDiffers("MSI:ESTADO", "R");
      },
      { "M4/P1", "M1/P1", "M6/P1", "M7/P1", "M2/P1 ", "M5 /P1", "M3/P1", "M3/P2" } },
    { "date at most, no date counting as 0",
      0,
      mar15,
      [&](BrowseClass& l) {
        byDate(l);
        l.CheckAtMost("MSI:F_MP", &hi);
      },
      { "M4/P1", "M1/P1", "M1/P2", "M6/P1", "M7/P1", "M2/P1 ", "M2/P2" } },
    { "date at least",
      mar31,
      0,
      [&](BrowseClass& l) {
        byDate(l);
        l.CheckAtLeast("MSI:F_MP", &lo);
      },
      { "M3/P1", "M3/P2" } },
    { "no date equals day 0",
      0,
      0,
      [&](BrowseClass& l) {
        byDate(l);
        l.CheckEquals("MSI:F_MP", &lo);
      },
      { "M4/P1" } },
    { "a lone blank is no type",
      0,
      0,
      [&](BrowseClass& l) {
        byDate(l);
        l.CheckEquals("MSI:TIPO_MP", "");
      },
      { "M7/P1", "M5 /P1" } },
    { "a period with a trailing blank is the same period",
      0,
      0,
      [&](BrowseClass& l) {
        byDate(l);
        l.CheckEquals("MSI:PERIOD", "P1");
      },
      { "M4/P1", "M1/P1", "M6/P1", "M7/P1", "M2/P1 ", "M5 /P1", "M3/P1" } },
    { "a check that filters every row",
      0,
      0,
      [&](BrowseClass& l) {
        byDate(l);
        l.CheckEquals("MSI:TIPO_MP", "X");
      },
      {} },
    { "a range that matches nothing",
      0,
      0,
      [&](BrowseClass& l) {
        l.AddSortOrder(nullptr, "MSI:MSILLAVE");
        l.AddRange("MSI:NRO_MAQUINA", "M9");
      },
      {} },
    { "a range on a code, trailing blanks not counting",
      0,
      0,
      [&](BrowseClass& l) {
        l.AddSortOrder(nullptr, "MSI:MSILLAVE");
        l.AddRange("MSI:NRO_MAQUINA", "M5");
      },
      { "M5 /P1" } },
  };
  for (const Case& c : cases) {
    // Each case runs twice on new objects, once with the checks put into the SQL and once applied
    // to each row read. Both must agree on rows, sum, count and emptiness, down to how NULL dates
    // and trailing blanks compare.
    for (bool pushed : { true, false }) {
      SCOPED_TRACE(std::string(c.name) + (pushed ? " (in the database)" : " (row by row)"));
      lo = c.from;
      hi = c.to;
      WindowManager wm;
      wm.SetWindow(*window);
      ViewManager view(ViewDecl{ .primary = "MSI" }, dt40::Access);
      BrowseClass list;
      bind(list, view, "MSI", kBrowse, 3, &wm);
      // Has to be set before Reset, which is where the list chooses how it reads and totals.
      list.SetPushDown(pushed);
      c.declare(list);
      list.AddField("MSI:NRO_MAQUINA");
      list.AddField("MSI:PERIOD");
      // Starting both totals at -1 tells a total of zero, as in the cases without rows, from a
      // total that was not written.
      double total = -1;
      list.AddTotal(Total::Sum, "MSI:UO_Q_REF", &total);
      std::int64_t count = -1;
      list.AddTotal(Total::Count, "", &count);
      list.Reset(true);
      EXPECT_EQ(rows(list), c.expected);
      double expectedTotal = 0;
      // at() throws for a key the plant doesn't hold, so a mistyped expected row stops the test
      // instead of adding zero. The sums are then compared exactly, which needs amounts whose sum
      // doesn't depend on the order of addition.
      for (const auto& k : c.expected) expectedTotal += uo.at(k);
      EXPECT_EQ(total, expectedTotal);
      EXPECT_EQ(count, static_cast<std::int64_t>(c.expected.size()));
      // Proves that the two passes really took different ways; without it both could run the same
      // one and agree trivially.
      EXPECT_EQ(list.TotalsInDatabase(), pushed);
      EXPECT_EQ(list.Empty(), c.expected.empty());
      // A page shown either way is the first rows of the same list.
      std::vector<std::string> first(c.expected.begin(),
                                     c.expected.begin() + std::min<std::ptrdiff_t>(3, c.expected.size()));
      EXPECT_EQ(shown(list), first);
    }
  }
  EXPECT_TRUE(errors.reports.empty());
}

TEST_P(BrowseTest, eachSortOrderReadsInItsKeyAndTheSelectedRowStaysWhenTheOrderChanges) {
  ViewManager view(ViewDecl{ .primary = "NRP" }, dt40::Access);
  BrowseClass list;
  bind(list, view, "NRP", kBrowse, 10);
  // AddSortOrder answers the number of the new order, counted from 1, and that number is what
  // SetSort takes.
  EXPECT_EQ(list.AddSortOrder(nullptr, "NRP:NRPLLAVE1"), 1);
  EXPECT_EQ(list.AddSortOrder(nullptr, "NRP:NRPLLAVE2"), 2);
  EXPECT_EQ(list.AddSortOrder(nullptr, "NRP:NRPLLAVE"), 3);
  EXPECT_EQ(list.AddSortOrder(nullptr, ""), 4);  // the view's own order: the first key
  list.AddField("NRP:N_SALIDA");
  list.AddField("NRP:NRO_MAQUINA");
  list.AddField("NRP:PROVEEDOR");
  const std::vector<std::pair<int, std::vector<std::string>>> cases = {
    { 1, { "2/M1/T3", "5/M1/T1", "3/M2/T1", "4/M2/T2", "1/M3/T2" } },
    { 2, { "3/M2/T1", "5/M1/T1", "1/M3/T2", "4/M2/T2", "2/M1/T3" } },
    { 3, { "1/M3/T2", "2/M1/T3", "3/M2/T1", "4/M2/T2", "5/M1/T1" } },
    { 4, { "1/M3/T2", "2/M1/T3", "3/M2/T1", "4/M2/T2", "5/M1/T1" } },
  };
  for (const auto& [order, expected] : cases) {
    // Answers 1 because each order differs from the one before. That holds for the step from 3 to
    // 4 as well, although both give the same rows: the order's number counts, not its result.
    EXPECT_EQ(list.SetSort(order, false), 1) << order;
    EXPECT_EQ(list.Order(), order);
    EXPECT_EQ(rows(list, 3), expected) << order;
  }
  // Rows are selected by their line in the queue, counted from 1.
  list.select(4);  // 4/M2/T2
  ASSERT_EQ(selected(list, 3), "4/M2/T2");
  EXPECT_EQ(list.SetSort(1, false), 1);
  EXPECT_EQ(selected(list, 3), "4/M2/T2");
  EXPECT_EQ(list.SetSort(1, false), 0);  // nothing changed
  // An unknown order is refused even when forced, and the list keeps order 1 with its rows.
  EXPECT_EQ(list.SetSort(9, true), 0);   // no such order
  EXPECT_EQ(list.Order(), 1);
}

TEST_P(BrowseTest, rangesOfBothKindsKeepTheRowsOfTheCurrentValues) {
  // A field equal to another field's current value: the consumption of the equipment in
  // the EQC buffer.
  ViewManager nocView(ViewDecl{ .primary = "NOC" }, dt40::Access);
  BrowseClass consumption;
  bind(consumption, nocView, "NOC", kBrowse, 10);
  consumption.AddSortOrder(nullptr, "NOC:NOCLLAVE");
  // Passes the address of the buffer field and not its value, so the list can compare the current
  // contents at each Reset.
  consumption.AddRange("NOC:NRO_MAQUINA", &dt40::EQC().NRO_MAQUINA);
  consumption.AddField("NOC:COMB");
  consumption.AddField("NOC:FECHA");
  consumption.AddField("NOC:N_CONSUMO");
  // Through a relation: the crews of the preventive in the MSI buffer (the relation fixes
  // the equipment; the period is the list's check), and the instructions, whose range runs
  // up to and including the period.
  ViewManager cuaView(ViewDecl{ .primary = "CUA" }, dt40::Access);
  BrowseClass crews;
  bind(crews, cuaView, "CUA", kList, 10);
  crews.AddSortOrder(nullptr, "CUA:CUALLAVE");
  crews.AddRange("CUA:NRO_MAQUINA", dt40::RelateCUA(), dt40::RelateMSI());
  // This compares with a live buffer field too. Between the first two cases the crews' range stays
  // on M1 and just this value moves from P1 to P2, so a change in a check must be enough for an
  // unforced Reset to re-read.
  crews.CheckEquals("CUA:PERIOD", &dt40::MSI().PERIOD);
  crews.AddField("CUA:NMB_CUAD");
  crews.AddField("CUA:PERIOD");
  ViewManager insView(ViewDecl{ .primary = "INS" }, dt40::Access);
  BrowseClass instructions;
  bind(instructions, insView, "INS", kList, 10);
  instructions.AddSortOrder(nullptr, "INS:INSLLAVE");
  instructions.AddRange("INS:PERIOD", dt40::RelateINS(), dt40::RelateMSI());
  instructions.AddField("INS:PERIOD");
  instructions.AddField("INS:SEC");

  struct Case {
    const char *equipment, *nro, *period;
    std::vector<std::string> consumption, crews, instructions;
  };
  // Date cells come out as the bare day number, so the expected texts are built from the same
  // numbers.
  const std::string d0105 = std::to_string(date(2024, 1, 5)), d0201 = std::to_string(date(2024, 2, 1)),
                    d0106 = std::to_string(date(2024, 1, 6)), d0110 = std::to_string(date(2024, 1, 10));
  // The third case gives the equipment as "M2 " and still finds the row of M2. In the last one the
  // instructions are empty although other equipment has period P1, which shows that their range
  // fixes the equipment as well as the period.
  const std::vector<Case> cases = {
    { "M1", "M1", "P1", { "D1/" + d0105, "D1/" + d0201, "G1/" + d0106 }, { "C1/P1", "C2/P1" }, { "P1/1", "P1/2" } },
    { "M2", "M1", "P2", { "D1/" + d0110 }, { "C1/P2" }, { "P2/1" } },
    { "M2 ", "M2", "P1", { "D1/" + d0110 }, { "C3/P1" }, { "P1/1" } },
    { "M3", "M9", "P1", {}, {}, {} },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.equipment) + " " + c.nro + "/" + c.period);
    dt40::EQC().NRO_MAQUINA.assign(c.equipment);
    dt40::MSI().NRO_MAQUINA.assign(c.nro);
    dt40::MSI().PERIOD.assign(c.period);
    // Not forced: the lists have to notice by themselves that the values behind their ranges and
    // checks moved.
    for (BrowseClass* l : { &consumption, &crews, &instructions }) l->Reset(false);
    EXPECT_EQ(rows(consumption), c.consumption);
    EXPECT_EQ(rows(crews), c.crews);
    EXPECT_EQ(rows(instructions), c.instructions);
  }
}

TEST_P(BrowseTest, aResetReReadsOnlyWhereARangeValueOrTheOrderChangedAndAlwaysWhenForced) {
  ViewManager view(ViewDecl{ .primary = "NOC" }, dt40::Access);
  BrowseClass list;
  bind(list, view, "NOC");
  list.AddSortOrder(nullptr, "NOC:NOCLLAVE");
  list.AddRange("NOC:NRO_MAQUINA", &dt40::EQC().NRO_MAQUINA);
  // The range above went to the first order, the last one added at that point. This second order
  // has none, which the final step relies on.
  list.AddSortOrder(nullptr, "NOC:NOCLLAVE2");
  list.AddField("NOC:COMB");
  dt40::EQC().NRO_MAQUINA.assign("M1");
  struct Step {
    const char* what;
    std::function<void()> act;
    // The total number of fills so far, not those of the step. The steps build on one another, so
    // a new one that causes a read raises the numbers of those after it.
    std::size_t refills;
  };
  // A re-read depends on what a value means and not on its bytes: "M2" and "M2 " select the same
  // rows and count as unchanged. A value that the current order doesn't use, like M3 at the end,
  // causes no read either.
  const std::vector<Step> steps = {
    { "first reset", [&] { list.Reset(true); }, 1 },
    { "nothing changed", [&] { list.Reset(false); }, 1 },
    { "the range value changed",
      [&] {
        dt40::EQC().NRO_MAQUINA.assign("M2");
        list.Reset(false);
      },
      2 },
    { "then nothing again", [&] { list.Reset(false); }, 2 },
    { "the same code with a trailing blank",
      [&] {
        dt40::EQC().NRO_MAQUINA.assign("M2 ");
        list.Reset(false);
      },
      2 },
    { "forced", [&] { list.Reset(true); }, 3 },
    { "the same order chosen again", [&] { list.SetSort(1, false); }, 3 },
    { "another order", [&] { list.SetSort(2, false); }, 4 },
    { "its own range is none",
      [&] {
        dt40::EQC().NRO_MAQUINA.assign("M3");
        list.Reset(false);
      },
      4 },
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(list.Refills(), s.refills) << s.what;
  }
}

TEST_P(BrowseTest, locatorsOfBothKindsMoveToTheFirstRowFromTheTypedText) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass steps;
  areaList(steps, view);
  StepLocatorClass step;
  steps.AddLocator(step);
  // The locator's field has to be part of the sort order's key, so Init comes after the order and
  // the locator were added.
  step.Init(0, "ARE:AREA", false, steps);
  steps.Reset(true);
  // The target is the first row at or after the typed text: "A3" gives A30, and the blank tells
  // "A05 " from "A05". "B" lies past the last code and ends on A57, while the empty text goes back
  // to A01. "a1" finds A10 although this locator was set up with the case flag off.
  for (auto [typed, expected] : std::vector<std::pair<const char*, const char*>>{ { "A3", "A30" },
                                                                                  { "A05", "A05" },
                                                                                  { "A05 ", "A05 " },
                                                                                  { "A2", "A20" },
                                                                                  { "a1", "A10" },
                                                                                  { "B", "A57" },
                                                                                  { "", "A01" } }) {
    steps.locate(typed);
    EXPECT_EQ(selected(steps, 1), expected) << typed;
    // The row found becomes the top line of the page. A57 is the exception, because the page is
    // kept full and then begins four rows earlier, at A53.
    EXPECT_EQ(shown(steps, 1).front(), std::string(expected) == "A57" ? "A53" : expected) << typed;
    EXPECT_EQ(dt40::ARE().AREA.str(), expected);
  }
  StepLocatorClass noCase;
  ViewManager view2(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass upper;
  areaList(upper, view2);
  upper.AddLocator(noCase);
  noCase.Init(0, "ARE:AREA", true, upper);
  upper.Reset(true);
  upper.locate("a1");
  EXPECT_EQ(selected(upper, 1), "A10");

  ViewManager view3(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass incremental;
  areaList(incremental, view3);
  IncrementalLocatorClass inc;
  incremental.AddLocator(inc);
  inc.Init(0, "ARE:AREA", false, incremental);
  incremental.Reset(true);
  incremental.locate("A");
  EXPECT_EQ(selected(incremental, 1), "A01");
  // The typed pieces add up: "A", then "A4", then "A42". A step locator would take the "4" as the
  // whole text.
  incremental.locate("4");
  EXPECT_EQ(selected(incremental, 1), "A40");
  incremental.locate("2");
  EXPECT_EQ(selected(incremental, 1), "A42");
  incremental.scroll(ScrollAction::Down);  // moving otherwise starts the text again
  // Had the old text been kept, the list would now seek "A42A1" and stay on A43, where the scroll
  // left it.
  incremental.locate("A1");
  EXPECT_EQ(selected(incremental, 1), "A10");
}

TEST_P(BrowseTest, aLocatorOnADateOrAfterARangedComponentSeeksWithinTheRange) {
  ViewManager byDateView(ViewDecl{ .primary = "MSI" }, dt40::Access);
  BrowseClass byDate;
  bind(byDate, byDateView, "MSI", kBrowse, 3);
  byDate.AddSortOrder(nullptr, "MSI:MSILLAVE6");
  StepLocatorClass day;
  byDate.AddLocator(day);
  day.Init(0, "MSI:F_MP", false, byDate);
  byDate.AddField("MSI:NRO_MAQUINA");
  byDate.AddField("MSI:PERIOD");
  byDate.Reset(true);
  // Three spellings of a date are understood, including a year of two digits. No row is dated 16
  // March, so M5, the next one, is selected. Text that is no date leaves the selection alone; it
  // is tried after a hit on M1/P2 because a seek to day 0 would move to M4/P1.
  for (auto [typed, expected] : std::vector<std::pair<const char*, const char*>>{ { "15.03.2024", "M2/P1 " },
                                                                                  { "16.03.24", "M5 /P1" },
                                                                                  { "2024-03-01", "M1/P2" },
                                                                                  { "no es fecha", "M1/P2" } }) {
    byDate.locate(typed);
    EXPECT_EQ(selected(byDate), expected) << typed;
  }

  ViewManager oneView(ViewDecl{ .primary = "MSI" }, dt40::Access);
  BrowseClass one;
  bind(one, oneView, "MSI", kList, 3);
  one.AddSortOrder(nullptr, "MSI:MSILLAVE");
  // The range fixes the first component of the key, so the locator compares the period among the
  // rows of M3 and doesn't run on into M4.
  one.AddRange("MSI:NRO_MAQUINA", "M3");
  StepLocatorClass period;
  one.AddLocator(period);
  period.Init(0, "MSI:PERIOD", false, one);
  one.AddField("MSI:NRO_MAQUINA");
  one.AddField("MSI:PERIOD");
  one.Reset(true);
  one.locate("P2");
  EXPECT_EQ(selected(one), "M3/P2");
  one.locate("P0");
  EXPECT_EQ(selected(one), "M3/P1");
  one.locate("P9");  // past the range's last row: the last row
  EXPECT_EQ(selected(one), "M3/P2");
  EXPECT_EQ(rows(one), (std::vector<std::string>{ "M3/P1", "M3/P2" }));

  StepLocatorClass wrong;
  one.AddLocator(wrong);
  EXPECT_THROW(wrong.Init(0, "MSI:DESCRIPCION", false, one), std::invalid_argument);  // not in the key
}

// A list whose record check is its own code: the totals pass runs row by row.
struct CountingCheck : Browse<CountingCheck> {
  // Notes whether a pass ran in quick scan, then fails or cancels at a chosen row counted from 0.
  // Rows are counted while `failAt` or `cancelAt` is set, so the test sets one at a time and puts
  // `seen` back to 0 first. With failAt = 1 the second row read answers Fatal.
  int ValidateRecord() override {
    quickScan = quickScan || dt40::RelateCUA().QuickScan();
    if (failAt >= 0 && seen++ == failAt) return Level::Fatal;
    // Unlike the failure, a cancel doesn't return here: the row still gets its normal answer, and
    // the list has to find out by itself that the read was called off.
    if (cancelAt >= 0 && seen++ == cancelAt) Cancel();
    return BrowseClass::ValidateRecord();
  }
  bool quickScan = false;
  int failAt = -1, cancelAt = -1, seen = 0;
};

TEST_P(BrowseTest, theTotalsPassRunsInQuickScanModeAndAFatalReadLeavesTotalsAndRowsAsTheyWere) {
  ViewManager view(ViewDecl{ .primary = "CUA" }, dt40::Access);
  CountingCheck list;
  bind(list, view, "CUA", kBrowse, 2);
  list.AddSortOrder(nullptr, "CUA:CUALLAVE");
  list.AddField("CUA:NMB_CUAD");
  list.AddField("CUA:PERIOD");
  double estimated = -1;
  list.AddTotal(Total::Sum, "CUA:HORAS_EST", &estimated);
  list.Reset(true);
  EXPECT_EQ(estimated, 16.0);
  EXPECT_FALSE(list.TotalsInDatabase());
  EXPECT_TRUE(list.quickScan);
  // The mode belongs to the table's relation and not to the list, so leaving it on would change
  // how others read that table. It is checked again after the failed pass.
  EXPECT_FALSE(dt40::RelateCUA().QuickScan());
  const auto page = shown(list);

  // A value that no sum of these rows gives: a pass that stored a partial or a fresh total would
  // overwrite it.
  estimated = 99;
  list.seen = 0;
  list.failAt = 1;
  // Forced, yet the answer is 0: the read failed, and both the total and the page shown are those
  // from before.
  EXPECT_EQ(list.SetSort(1, true), 0);
  EXPECT_EQ(estimated, 99);
  EXPECT_EQ(shown(list), page);
  EXPECT_FALSE(dt40::RelateCUA().QuickScan());

  list.failAt = -1;
  list.seen = 0;
  list.cancelAt = 0;
  EXPECT_EQ(list.SetSort(1, true), 0);  // cancelled on the first row
  EXPECT_EQ(estimated, 99);
  // Covers both tries above: neither the Fatal answered by the check itself nor the cancel reaches
  // the error reports.
  EXPECT_TRUE(errors.reports.empty());
  list.cancelAt = -1;
  EXPECT_EQ(list.SetSort(1, true), 1);
  EXPECT_EQ(estimated, 16.0);
}

// Derived lists that keep or replace the class library's own record check.
struct QueueOnly : Browse<QueueOnly> {
  void SetQueueRecord() override { BrowseClass::SetQueueRecord(); }
};
struct OwnCheck : Browse<OwnCheck> {
  int ValidateRecord() override { return BrowseClass::ValidateRecord(); }
};
// Derives from BrowseClass directly, so nothing tells the list whether the record check was
// replaced. It then takes the careful way and totals row by row. Other tests use it to force that
// way.
struct Plain : BrowseClass {};

TEST_P(BrowseTest, totalsAreSummedByTheDatabaseUnlessAnOwnRecordCheckMayStandInTheWay) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<BrowseClass>()> make;
    // `pushDown` is what the test allows and `inDatabase` what the list then does. The two differ
    // for the lists with an own or an undeclared record check.
    bool pushDown, inDatabase;
  };
  const std::vector<Case> cases = {
    { "the class library's list", [] { return std::make_unique<BrowseClass>(); }, true, true },
    { "an override of the queue record only", [] { return std::make_unique<QueueOnly>(); }, true, true },
    { "an own ValidateRecord", [] { return std::make_unique<OwnCheck>(); }, true, false },
    { "derived without saying", [] { return std::make_unique<Plain>(); }, true, false },
    { "checks not handed to the database", [] { return std::make_unique<BrowseClass>(); }, false, false },
  };
  dt40::MSI().NRO_MAQUINA.assign("M1");
  dt40::MSI().PERIOD.assign("P1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowManager wm;
    wm.SetWindow(*window);
    ViewManager view(ViewDecl{ .primary = "CUA" }, dt40::Access);
    auto list = c.make();
    bind(*list, view, "CUA", kBrowse, 5, &wm);
    list->SetPushDown(c.pushDown);
    list->AddSortOrder(nullptr, "CUA:CUALLAVE");
    list->AddRange("CUA:NRO_MAQUINA", dt40::RelateCUA(), dt40::RelateMSI());
    list->CheckEquals("CUA:PERIOD", &dt40::MSI().PERIOD);
    list->AddField("CUA:NMB_CUAD");
    rt::Decimal<4, 0> hours;
    double real = 0;
    list->AddTotal(Total::Sum, "CUA:HORAS_EST", &hours);
    list->AddTotal(Total::Sum, "CUA:HORAS_REAL", &real);
    list->Reset(true);
    EXPECT_EQ(list->TotalsInDatabase(), c.inDatabase);
    // The sum is formed first and put into the variable's zero decimals afterwards: 1.5 + 2.5 = 4.
    // Dropping the decimals of each row would give 1 + 2 = 3, and rounding them up 2 + 3 = 5.
    EXPECT_EQ(hours.scaled(), 4);  // 1.5 + 2.5, no places
    EXPECT_EQ(real, 3.0);
  }
}

TEST_P(BrowseTest, aTotalItsVariableCannotHoldIsSaidAndTheVariableKeepsItsValue) {
  for (bool inDatabase : { true, false }) {
    SCOPED_TRACE(inDatabase ? "in the database" : "row by row");
    // Exactly one message is expected in each pass, so the first pass's message has to go.
    errors.messages.clear();
    WindowManager wm;
    wm.SetWindow(*window);
    ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
    std::unique_ptr<BrowseClass> list = inDatabase ? std::make_unique<BrowseClass>() : std::make_unique<Plain>();
    bind(*list, view, "ARE", kBrowse, 5, &wm);
    list->AddSortOrder(nullptr, "ARE:ARELLAVE");
    list->AddField("ARE:AREA");
    rt::Decimal<1, 0> digit;  // one digit: 58 rows do not fit
    // The 7 stands for the caller's earlier value. It has to survive whole: neither cut to the
    // last digit of 58 nor set to zero.
    ASSERT_TRUE(digit.assign(7));
    list->AddTotal(Total::Count, "", &digit);
    list->Reset(true);
    EXPECT_EQ(list->TotalsInDatabase(), inDatabase);
    EXPECT_EQ(digit.scaled(), 7);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find("no cabe"), std::string::npos) << errors.messages[0];
    EXPECT_EQ(shown(*list, 1).size(), 5u);  // the list itself is shown all the same
  }
}

TEST_P(BrowseTest, anEmptyListClearsItsPrimaryBufferAndLeavesTheJoinedOnes) {
  ViewManager view(ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } } } },
                   dt40::Access);
  BrowseClass list;
  bind(list, view, "MSI");
  list.AddSortOrder(nullptr, "MSI:MSILLAVE");
  rt::CString<13> equipment = "M2";
  list.AddRange("MSI:NRO_MAQUINA", &equipment);
  list.AddField("MSI:PERIOD");
  list.Reset(true);
  EXPECT_EQ(dt40::MSI().NRO_MAQUINA.str(), "M2");
  EXPECT_EQ(dt40::MAQ().DESCRIPCION.str(), "Prensa");
  // Marks the joined buffer with a text the database doesn't hold, so that a clearing or a re-read
  // of it would show.
  dt40::MAQ().DESCRIPCION.assign("del llamador");
  equipment.assign("M9");
  list.Reset(false);
  EXPECT_TRUE(list.Empty());
  // With no row to show, the buffer of the list's own table is emptied, so a later action can't
  // work on M2, the row shown before.
  EXPECT_EQ(dt40::MSI().NRO_MAQUINA.str(), "");
  EXPECT_EQ(dt40::MAQ().DESCRIPCION.str(), "del llamador");
  EXPECT_TRUE(list.page().rows.empty());
  // Lines count from 1, so 0 means that no row is selected.
  EXPECT_EQ(list.page().selected, 0u);
}

TEST_P(BrowseTest, aDeclarationNamesTheDataModulesSharedVariables) {
  const ListDecl decl{ .list = "?LIST",
                       .orders = { { .key = "NOC:NOCLLAVE",
                                     .ranges = { { .field = "NOC:NRO_MAQUINA", .equals = "EQC:NRO_MAQUINA" } } } },
                       .fields = { "NOC:COMB" },
                       .checks = { { Check::AtLeast, "NOC:FECHA", "GLO:FECHA" } } };
  // Sets the resolver that turns names such as "GLO:FECHA" into variables. It must be in place
  // before Configure looks the names up.
  dt40::resolveListNames();
  ViewManager view(ViewDecl{ .primary = "NOC" }, dt40::Access);
  BrowseClass list;
  ASSERT_EQ(list.Init(decl, view, dt40::RelateNOC(), manager), Level::Benign);
  list.Configure(decl, {});
  dt40::EQC().NRO_MAQUINA.assign("M1");

  dt40::GLO().FECHA = date(2024, 1, 6);
  list.Reset(true);
  const auto fromTheSixth = rows(list, 1);
  EXPECT_EQ(fromTheSixth, (std::vector<std::string>{ "D1", "G1" }));
  dt40::GLO().FECHA = 0;
  // Day 0 as the lower bound lets in the row of 5 January too. The reset isn't forced: the changed
  // value of the check is enough to re-read.
  list.Reset(false);
  EXPECT_GT(rows(list, 1).size(), fromTheSixth.size());  // the variable is read at each reset
  // The resolver is shared by the whole process, so it is taken out again to keep later tests from
  // finding these names.
  SetNameResolver({});
}

TEST_P(BrowseTest, aListDeclaredAsDataReadsLikeOneBuiltCallByCall) {
  const ListDecl decl{ .list = "?LIST",
                       .orders = { { .key = "NOC:NOCLLAVE",
                                     .ranges = { { .field = "NOC:NRO_MAQUINA", .equals = "EQC:NRO_MAQUINA" } },
                                     .locator = { .kind = Locator::Step, .field = "NOC:COMB" } } },
                       .fields = { "NOC:COMB", "TCO:DESCRIP", "LOC:MARCA" },
                       .checks = { { Check::AtLeast, "NOC:FECHA", "GLO:DESDE" } },
                       .totals = { { Total::Sum, "NOC:Q_GALONES", "LOC:GALONES" },
                                   { Total::Count, "", "LOC:FILAS" } } };
  rt::Long desde = date(2024, 1, 6);
  // Knows one name and answers nullopt for the rest. The declaration's EQC field is known neither
  // here nor in the names given to Configure, so buffer fields are found without a resolver.
  SetNameResolver([&](std::string_view name) -> std::optional<ValueSource> {
    if (name == "GLO:DESDE") return ValueSource(&desde);
    return std::nullopt;
  });
  ViewManager view(ViewDecl{ .primary = "NOC", .joins = { { .key = "TCO:TCOLLAVE", .from = { "NOC:COMB" } } } },
                   dt40::Access);
  BrowseClass list;
  ASSERT_EQ(list.Init(decl, view, dt40::RelateNOC(), manager), Level::Benign);
  rt::CString<2> mark = "*";
  rt::Decimal<6, 2> gallons;
  rt::Long count = 0;
  // The window's own variables are passed by name and address, and capitals don't matter in the
  // names: "loc:filas" serves LOC:FILAS. The marker column and both totals go through these
  // pointers, so the variables must live as long as the list is used.
  list.Configure(decl, { { "LOC:MARCA", &mark }, { "LOC:GALONES", &gallons }, { "loc:filas", &count } });
  dt40::EQC().NRO_MAQUINA.assign("M1");
  list.Reset(true);
  // Taken out as soon as the list is configured and read. What follows shows that the locator
  // works without it, and that a second list given no names of its own is refused.
  SetNameResolver({});
  EXPECT_EQ(rows(list, 3), (std::vector<std::string>{ "D1/Diésel/*", "G1/Gasolina/*" }));
  EXPECT_EQ(gallons.toDouble(), 6.25);  // 2 + 4.25
  EXPECT_EQ(count, 2);
  // The locator came with the declaration. It seeks on the component after the ranged equipment,
  // so it stays within the rows of M1.
  list.locate("G");
  EXPECT_EQ(selected(list, 1), "G1");

  BrowseClass wrong;
  ASSERT_EQ(wrong.Init(decl, view, dt40::RelateNOC(), manager), Level::Benign);
  EXPECT_THROW(wrong.Configure(decl, {}), std::invalid_argument);  // LOC:MARCA is nobody's
}

TEST_P(BrowseTest, wrongNamesInAListAreRefusedAtOnce) {
  ViewManager view(ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } } } },
                   dt40::Access);
  BrowseClass list;
  bind(list, view, "MSI");
  EXPECT_THROW(list.AddRange("MSI:NRO_MAQUINA", "M1"), std::invalid_argument);  // before any order
  EXPECT_THROW(list.AddSortOrder(nullptr, "MSI:NOLLAVE"), std::invalid_argument);
  list.AddSortOrder(nullptr, "MSI:MSILLAVE");
  EXPECT_THROW(list.AddRange("MAQ:NRO_MAQUINA", "M1"), std::invalid_argument);  // not the primary's
  EXPECT_THROW(list.AddField("MSI:NADA"), std::invalid_argument);
  EXPECT_THROW(list.CheckEquals("TPE:PERIOD", "P1"), std::invalid_argument);  // not in the view
  // A total needs a variable to be written to, and a constant offers none.
  EXPECT_THROW(list.AddTotal(Total::Sum, "MSI:UO_AP", ValueSource("constante")), std::invalid_argument);
  EXPECT_THROW(list.AddRange("MSI:PERIOD", dt40::RelateMSI(), dt40::RelateTCU()), std::invalid_argument);
  BrowseClass notAList;
  // A control that can't carry the list is answered with Fatal by Init, whereas the wrong names
  // above throw.
  EXPECT_EQ(notAList.Init(kSelect, view, notAList.Queue(), dt40::RelateMSI(), manager), Level::Fatal);
}

TEST_P(BrowseTest, theViewsSqlConditionAndOrderApplyToTheRowsThePagingAndTheTotals) {
  // The consultation by location: the texts are read from variables each time the list
  // applies its filter and order; a refused one is set back to empty, with a stop message.
  ViewManager view(ViewDecl{ .primary = "MSI" }, dt40::Access);
  BrowseClass list;
  bind(list, view, "MSI", kBrowse, 2);
  rt::CString<200> filter, order;
  std::int64_t count = 0;
  list.Configure({ .orders = { { .key = "MSI:MSILLAVE" } },
                   .fields = { "MSI:NRO_MAQUINA", "MSI:PERIOD" },
                   .totals = { { Total::Count, "", &count } },
                   .sqlFilter = &filter,
                   .sqlOrder = &order });
  // `refused` marks a condition that the database rejects. Its order text is still applied: the
  // last case shows all ten rows sorted by state, as if no condition had been given.
  struct Case {
    const char *filter, *order;
    std::vector<std::string> expected;
    bool refused;
  };
  // Rows with equal values in the SQL order follow the key. Among M2 and M3, M2/P2 is the one in
  // state R and comes last, and the other three keep their key order.
  const std::vector<Case> cases = {
    { "A.NRO_MAQUINA >= 'M2' And A.NRO_MAQUINA <= 'M3'", "A.ESTADO", { "M2/P1 ", "M3/P1", "M3/P2", "M2/P2" }, false },
    { "", "", { "M1/P1", "M1/P2", "M2/P1 ", "M2/P2", "M3/P1", "M3/P2", "M4/P1", "M5 /P1", "M6/P1", "M7/P1" }, false },
    { "A.NADA = 1",
      "A.ESTADO,A.NRO_MAQUINA",
      { "M7/P1", "M1/P1", "M2/P1 ", "M3/P1", "M3/P2", "M4/P1", "M5 /P1", "M6/P1", "M1/P2", "M2/P2" },
      true },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    filter = c.filter;
    order = c.order;
    out.clear();
    // The stop message waits for an answer, so the answer must be queued before the Reset that
    // brings the message up.
    if (c.refused) backend.addLine("answer ok");
    list.Reset(false);  // a change of the texts is enough to re-read
    EXPECT_EQ(rows(list), c.expected);
    EXPECT_EQ(out.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_NE(out[0].find("\"icon\":\"stop\""), std::string::npos) << out[0];
      EXPECT_NE(out[0].find(c.filter), std::string::npos) << out[0];
      EXPECT_NE(out[0].find("A.NADA"), std::string::npos) << out[0];
    }
    EXPECT_FALSE(backend.failed());
    EXPECT_EQ(count, static_cast<std::int64_t>(c.expected.size()));
    EXPECT_TRUE(list.TotalsInDatabase());
    // Row by row through the pages: the same rows in the same order.
    list.scroll(ScrollAction::Top);
    // Starts at the first row and steps once per row with pages of two, so the walk crosses
    // several page borders. A condition or order left out of the follow-up reads would show as a
    // missing, foreign or misplaced row.
    std::vector<std::string> walked{ selected(list) };
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      list.scroll(ScrollAction::Down);
      if (selected(list) != walked.back()) walked.push_back(selected(list));
    }
    EXPECT_EQ(walked, c.expected);
  }
}

// A computed column: the window's variable worked out from the row, then the queue entry.
struct WithKind : Browse<WithKind> {
  void SetQueueRecord() override {
    kind.assign(dt40::MSI().TIPO_MP == "U" ? "Operativas" : "Periodicidad");
    // Has to come after the assignment: the base puts the fields and variables into the queue
    // entry as they are now. The other way round, each row would carry the text worked out for the
    // row before.
    BrowseClass::SetQueueRecord();
  }
  rt::CString<13> kind;
};

TEST_P(BrowseTest, computedColumnsAreWorkedOutInSetQueueRecordForEachRow) {
  ViewManager view(ViewDecl{ .primary = "MSI" }, dt40::Access);
  WithKind list;
  bind(list, view, "MSI");
  list.AddSortOrder(nullptr, "MSI:MSILLAVE");
  list.AddRange("MSI:NRO_MAQUINA", "M2");
  list.AddField("MSI:NRO_MAQUINA");
  list.AddField("MSI:PERIOD");
  // Added by address like any other column, so the variable is read anew for each row's entry.
  list.AddField(&list.kind);
  list.Reset(true);
  EXPECT_EQ(rows(list, 3), (std::vector<std::string>{ "M2/P1 /Periodicidad", "M2/P2/Operativas" }));
  EXPECT_EQ(shown(list, 3), rows(list, 3));
}

// An override that builds some rows' entries itself: those rows' fields start out NULL, not
// with the row before's values (a whole read builds every row in the same entry).
struct EveryOtherRow : BrowseClass {
  void SetQueueRecord() override {
    // The parity of the last character equals that of its digit, as '0' has an even code. clip()
    // drops the trailing blank first, so "A05 " counts as odd, like "A05". back() needs a code
    // that isn't blank.
    if (rt::clip(dt40::ARE().AREA.view()).back() % 2 == 0) BrowseClass::SetQueueRecord();
  }
};

TEST_P(BrowseTest, anOverrideThatLeavesTheBaseOutStartsFromNullFieldsOnEveryRow) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  EveryOtherRow list;
  areaList(list, view, 5);
  list.Reset(true);
  // A01, A02, ...: the base fills the even codes' entries only.
  const std::vector<std::string> expected{ "/", "A02/Área A02", "/", "A04/Área A04", "/", "/", "A06/Área A06", "/" };
  auto all = rows(list);
  ASSERT_GE(all.size(), expected.size());
  all.resize(expected.size());
  EXPECT_EQ(all, expected) << "a whole read";
  const auto page = shown(list);
  EXPECT_EQ(page, std::vector<std::string>(expected.begin(), expected.begin() + 5)) << "a page is built the same way";
}

TEST_P(BrowseTest, aListMayStartAtTheRowInItsRecordBuffer) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass list;
  areaList(list, view);
  list.SetStartAtBuffer(true);
  // The starting row is taken from the buffer when the list is read, so it has to be set before
  // Reset. A40 then becomes the top line and not just the selected one.
  dt40::ARE().AREA.assign("A40");
  list.Reset(true);
  EXPECT_EQ(selected(list, 1), "A40");
  EXPECT_EQ(shown(list, 1).front(), "A40");
  list.scroll(ScrollAction::Up);
  EXPECT_EQ(selected(list, 1), "A39");
  list.Reset(true);  // forced again: it stays on its row
  EXPECT_EQ(selected(list, 1), "A39");

  // A totals pass row by row comes first and must leave the starting row in the buffer.
  WindowManager wm;
  wm.SetWindow(*window);
  ViewManager view2(ViewDecl{ .primary = "ARE" }, dt40::Access);
  // This type forces the row-by-row pass, which runs all 58 rows through the same record buffer
  // that holds the starting code.
  Plain counted;
  bind(counted, view2, "ARE", kList, 5, &wm);
  counted.AddSortOrder(nullptr, "ARE:ARELLAVE");
  counted.AddField("ARE:AREA");
  std::int64_t n = 0;
  counted.AddTotal(Total::Count, "", &n);
  counted.SetStartAtBuffer(true);
  dt40::ARE().AREA.assign("A20");
  counted.Reset(true);
  EXPECT_FALSE(counted.TotalsInDatabase());
  EXPECT_EQ(n, 58);
  EXPECT_EQ(selected(counted, 1), "A20");
}

// A back end that counts the wait cursors reads turn on (on a desktop each shows a progress
// dialog once it lasts).
class WatchingBackend : public ui::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  // `depth` is the balance of on and off calls and must be back at 0 after a read, stopped or not.
  // `reads` counts the calls that turn the cursor on.
  void waitCursor(ui::Window*, bool on) override {
    depth += on ? 1 : -1;
    reads += on ? 1 : 0;
  }
  int depth = 0, reads = 0;
};

// An area list whose check is its own code: on the rows `slow` names it takes until the read
// is cancelled (or ten seconds), as a check the database cannot apply takes over a long range.
// The totals pass (quick scan) is never slow.
struct SlowCheck : Browse<SlowCheck> {
  // A slow row holds the read until the view says it was interrupted, and the time limit lets a
  // cancel that doesn't arrive end in a failed check and not in a hang. An empty `slow` is tested
  // before it is called and means no delay.
  int ValidateRecord() override {
    const std::string code(rt::clip(dt40::ARE().AREA.view()));
    if (slow && !dt40::Relate("ARE")->QuickScan() && slow(code)) {
      stuck = true;
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!View().Interrupted() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Generation 2 filters out the codes below A30, so the list must read past 30 rows before it
    // has one to show.
    if (generation == 2 && code < "A30") return Level::Notify;
    return BrowseClass::ValidateRecord();
  }
  std::function<bool(const std::string&)> slow;
  // Set by the reading thread and polled by the cancelling one, hence atomic. The other members
  // are set before that thread starts or after it has been joined.
  std::atomic<bool> stuck{ false };
  int generation = 1;
};

TEST_P(BrowseTest, aLongPagingReadShowsItsProgressAndCancellingItLeavesTheListAsItWas) {
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> slow;
    std::function<void(SlowCheck&, std::string& filter)> act;
    std::vector<std::string> afterRetry;  // the rows shown once the same is done again, not stopped
  };
  const std::vector<Case> cases = {
    { "a page down past the rows held",
      [](const std::string& c) { return c >= "A06"; },
      [](SlowCheck& l, std::string&) { l.scroll(ScrollAction::PageDown); },
      { "A05 ", "A06", "A07", "A08", "A09" } },
    { "a jump to the end",
      [](const std::string& c) { return c >= "A50"; },
      [](SlowCheck& l, std::string&) { l.scroll(ScrollAction::Bottom); },
      { "A53", "A54", "A55", "A56", "A57" } },
    // "a3" lands past every code (lower case sorts after upper case), then "A3" reads A30...
    { "a locator's second spelling",
      [](const std::string& c) { return c.starts_with("A3"); },
      [](SlowCheck& l, std::string&) { l.locate("a3"); },
      { "A30", "A31", "A32", "A33", "A34" } },
    { "a reset to rows the check keeps further on",
      [](const std::string&) { return true; },
      [](SlowCheck& l, std::string&) {
        l.generation = 2;
        l.Reset(false);
      },
      { "A30", "A31", "A32", "A33", "A34" } },
    { "a new SQL condition",
      [](const std::string&) { return true; },
      [](SlowCheck& l, std::string& filter) {
        filter = "A.AREA >= 'A40'";
        l.Reset(false);
      },
      { "A40", "A41", "A42", "A43", "A44" } },
  };
  WatchingBackend watching{ [](const std::string&) {} };
  // The window is shared with the fixture and `watching` is local to this test, so the fixture's
  // back end is put back at the end, before `watching` goes out of scope.
  window->setBackend(watching);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowManager wm;
    wm.SetWindow(*window);
    ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
    SlowCheck list;
    areaList(list, view, 5, &wm);
    StepLocatorClass locator;
    list.AddLocator(locator);
    locator.Init(0, "ARE:AREA", false, list);
    std::string filter;
    list.SetSqlFilterFrom(ValueSource::Function([&] { return rt::Value{ filter }; }));
    std::int64_t count = 0;
    list.AddTotal(Total::Count, "", &count);
    // The check reads `generation` without the list knowing. Naming it as a reset field is what
    // makes an unforced Reset notice the change.
    list.AddResetField(ValueSource::Function([&] { return rt::Value{ std::int64_t{ list.generation } }; }));
    list.Reset(true);
    list.scroll(ScrollAction::Down);
    const auto page = shown(list, 1);
    ASSERT_EQ(page, (std::vector<std::string>{ "A01", "A02", "A03", "A04", "A05" }));
    ASSERT_EQ(selected(list, 1), "A02");
    ASSERT_EQ(count, 58);

    // Stopped from another thread, as the progress dialog's Cancelar does, once the read is
    // stuck in the slow rows: the read was shown (the wait cursor), and the list, its row in
    // the buffers, its totals and its SQL condition are as they were.
    watching.reads = 0;
    // Set after the first read and the first step, so that these aren't held up. Emptying it again
    // later lets the repeated action run through.
    list.slow = c.slow;
    std::thread canceller([&] {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!list.stuck && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      window->cancelReads();
    });
    c.act(list, filter);
    // Joined before anything is checked, so that the cancel can't arrive in the middle of the
    // comparisons or hit the second try.
    canceller.join();
    EXPECT_TRUE(list.stuck);
    EXPECT_GE(watching.reads, 1);
    EXPECT_EQ(watching.depth, 0) << "every wait cursor turned off again";
    EXPECT_EQ(shown(list, 1), page);
    EXPECT_EQ(selected(list, 1), "A02");
    EXPECT_EQ(rt::clip(dt40::ARE().AREA.view()), "A02");
    // The locator case had taken in "a3"; a stopped search must not leave it as the text sought.
    EXPECT_EQ(list.page().typed, "");
    EXPECT_EQ(count, 58);
    EXPECT_EQ(view.SqlFilter(), "");
    EXPECT_TRUE(errors.reports.empty()) << "a cancel is no error";

    // The list goes on from there, and doing the same again, not stopped, does it.
    list.slow = {};
    list.scroll(ScrollAction::Down);
    EXPECT_EQ(selected(list, 1), "A03");
    // `filter` and `generation` still hold the new values from the stopped try, so assigning them
    // again changes nothing. The unforced Reset re-reads just because the list didn't note the
    // stopped values as applied.
    c.act(list, filter);
    EXPECT_EQ(shown(list, 1), c.afterRetry);
  }
  window->setBackend(backend);
}

// GoogleTest runs TEST_P cases for suites that are instantiated, and a derived fixture is a suite
// of its own. That is why each fixture further down repeats this line.
KELVO_INSTANTIATE_ENGINES(BrowseTest);

// Equipment numbers written by plain SQL with and without trailing blanks, at full width,
// blank and empty, and with a character below the blank after them.
class BlankCodesTest : public BrowseTest {
 protected:
  // The rows differ in their code and in N_CONSUMO, numbered from 101, so the number tells which
  // spelling was found: 101 to 103 are the three forms of M4, 104 has the tab, 106 is empty and
  // 107 a blank. In byte order the tab row falls between "M4" and "M4 ", so one plain span over
  // the key would catch it too.
  void more(db::Connection& w) override {
    const std::vector<std::string> codes = { "M4", "M4 ", "M4          ", "M4\t", " M4", "", " ", "M4X" };
    for (std::size_t i = 0; i < codes.size(); ++i)
      dt40::testing::insertRow(w, "NOC",
                               { { "NRO_MAQUINA", text(codes[i]) },
                                 { "COMB", text("D1") },
                                 { "FECHA", day(2024, 4, 1) },
                                 { "N_CONSUMO", static_cast<std::int64_t>(101 + i) } });
  }
};

TEST_P(BlankCodesTest, aRangeOnACodeShowsTheRowsOfAnRtrimQuery) {
  ViewManager view(ViewDecl{ .primary = "NOC" }, dt40::Access);
  BrowseClass list;
  bind(list, view, "NOC", kBrowse, 3);
  list.AddSortOrder(nullptr, "NOC:NOCLLAVE");
  list.AddRange("NOC:NRO_MAQUINA", &dt40::EQC().NRO_MAQUINA);
  list.AddField("NOC:N_CONSUMO");
  auto r = scratch().openReadOnly();
  // The yardstick is a plain query on a connection of its own, ordered by the stored columns as
  // the key is.
  auto q =
      r->prepare("SELECT N_CONSUMO FROM NOC WHERE RTRIM(NRO_MAQUINA) = ? ORDER BY NRO_MAQUINA, COMB, FECHA, N_CONSUMO");
  struct Case {
    std::string value;
    std::size_t rows;  // of the RTRIM query: the case must show something
  };
  for (const Case& c : std::vector<Case>{
           { "M4", 3 }, { "M4  ", 3 }, { "", 2 }, { " ", 2 }, { "M4\t", 1 }, { " M4", 1 }, { "M1", 3 }, { "M9", 0 } }) {
    SCOPED_TRACE("\"" + c.value + "\"");
    q->reset();
    // RTRIM works on the column's side alone, so the value has to lose its trailing blanks here.
    // clip() leaves a tab or a leading blank in place, as RTRIM does.
    q->bindText(1, rt::clip(c.value));
    std::vector<std::string> expected;
    while (q->step()) expected.push_back(std::to_string(q->getInt(0)));
    // Makes sure the yardstick itself found the rows meant, since two empty results would also be
    // equal.
    EXPECT_EQ(expected.size(), c.rows);
    dt40::EQC().NRO_MAQUINA.assign(c.value);
    list.Reset(false);
    EXPECT_EQ(rows(list, 1), expected);
  }
}

KELVO_INSTANTIATE_ENGINES(BlankCodesTest);

// Child rows of one equipment and period (and, for the history's crews, one date) with the
// equipment, the period or both stored with trailing blanks, up to full width; beside them
// codes that only start like them or hold a character below the blank, and other dates.
class BlankChildrenTest : public BrowseTest {
 protected:
  struct Child {
    const char *nro, *period;
    rt::Value fmp;
    const char* crew;
    double hours;
  };
  // Apart from the look-alike rows of crew C9, the hours are different powers of two, so a wrong
  // total tells which row is missing or extra. The nine matching rows of 1 March add up to 255.5.
  // Such sums are exact in a double and may be compared with EXPECT_EQ.
  void more(db::Connection& w) override {
    const rt::Value d1 = day(2024, 3, 1), d2 = day(2024, 3, 2), none;
    const std::vector<Child> rows = {
      { "M1", "P1", d1, "C1", 1 },     { "M1", "P1", d1, "C2", 2 },      { "M1", "P1", d1, "C7", 0.5 },
      { "M1", "P1 ", d1, "C3", 4 },    { "M1", "P1  ", d1, "C4", 8 },    { "M1 ", "P1", d1, "C5", 16 },
      { "M1 ", "P1", d1, "C0", 32 },   { "M1 ", "P1 ", d1, "C6", 64 },   { "M1          ", "P1", d1, "C8", 128 },
      { "M1", "P1", none, "C1", 256 }, { "M1 ", "P1", none, "C2", 512 }, { "M1", "P1", d2, "C1", 1024 },
      { "M1 ", "P1", d2, "C2", 2048 }, { "M10", "P1", d1, "C9", 1 },     { "M1\t", "P1", d1, "C9", 1 },
      { "M1", "P1\t", d1, "C9", 1 },   { "M1", "P10", d1, "C9", 1 },     { " M1", "P1", d1, "C9", 1 },
      { "M1", "P2", d1, "C1", 4096 },
    };
    using dt40::testing::insertRow;
    for (const Child& c : rows) {
      insertRow(w, "HCD",
                { { "NRO_MAQUINA", text(c.nro) },
                  { "PERIOD", text(c.period) },
                  { "F_MP", c.fmp },
                  { "NMB_CUAD", text(c.crew) },
                  { "HORAS_EST", c.hours } });
      // The preventives' crews have no date: one row per equipment, period and crew.
      if (c.fmp == d1 && std::string(c.crew) != "C1" && std::string(c.crew) != "C2")
        insertRow(w, "CUA",
                  { { "NRO_MAQUINA", text(c.nro) },
                    { "PERIOD", text(c.period) },
                    { "NMB_CUAD", text(c.crew) },
                    { "HORAS_EST", c.hours } });
    }
  }
};

TEST_P(BlankChildrenTest, aChildListShowsPagesTotalsAndLocatesAsAnRtrimQueryWhereverTheBlanksAre) {
  auto r = scratch().openReadOnly();
  struct Shape {
    const char* table;
    bool dated;  // checked on F_MP too
    std::vector<JoinDecl> joins;
    std::string filter;  // the view's SQL condition
  };
  struct Case {
    std::string nro, period;
    rt::Date fmp;
    bool some;  // the RTRIM query's rows: the case must show something
  };
  const rt::Date d1 = date(2024, 3, 1);
  const std::vector<JoinDecl> crews = { { .key = "TCU:TCULLAVE", .from = { "CUA:NMB_CUAD" } } };
  for (const Shape& shape : { Shape{ "HCD", true, {}, "" }, Shape{ "CUA", false, crews, "" },
                              Shape{ "CUA", false, crews, "HORAS_EST <> 8" } }) {
    const std::string t = shape.table;
    for (const Case& c : std::vector<Case>{ { "M1", "P1", d1, true },
                                            { "M1 ", "P1  ", d1, true },
                                            { "M1", "P1", 0, true },
                                            { "M1", "P2", d1, true },
                                            { "M9", "P1", d1, false } }) {
      SCOPED_TRACE(t + " \"" + c.nro + "\" \"" + c.period + "\" " + std::to_string(c.fmp) + " " + shape.filter);
      std::vector<std::string> expected;
      double hours = 0;
      {
        // Day 0 stands for "no date" and becomes IS NULL, because F_MP = ? would match no NULL.
        // The third parameter exists for a dated shape with a real date, and just then is it
        // bound.
        auto q =
            r->prepare("SELECT NMB_CUAD, HORAS_EST FROM " + t + " WHERE RTRIM(NRO_MAQUINA) = ? AND RTRIM(PERIOD) = ?" +
                       (!shape.dated ? ""
                        : c.fmp      ? " AND F_MP = ?"
                                     : " AND F_MP IS NULL") +
                       (shape.filter.empty() ? "" : " AND " + shape.filter) + " ORDER BY NRO_MAQUINA, PERIOD" +
                       (shape.dated ? ", F_MP" : "") + ", NMB_CUAD");
        q->bindText(1, rt::clip(c.nro));
        q->bindText(2, rt::clip(c.period));
        if (shape.dated && c.fmp) q->bindDate(3, c.fmp);
        while (q->step()) {
          expected.push_back(q->getText(0));
          hours += q->getReal(1);
        }
      }
      ASSERT_EQ(!expected.empty(), c.some);

      WindowManager wm;
      wm.SetWindow(*window);
      ViewManager view(ViewDecl{ .primary = t, .joins = shape.joins }, dt40::Access);
      // Set on the view before the list is bound, so the condition has to reach the rows, the
      // pages and the totals alike.
      ASSERT_EQ(view.SetSqlFilter(shape.filter), Level::Benign);
      BrowseClass list;
      bind(list, view, shape.table, kBrowse, 3, &wm);
      list.AddSortOrder(nullptr, t + ":" + t + "LLAVE");
      // The function gives the value with its blanks, as in "M1 ", so the list itself must treat
      // it as "M1".
      list.AddRange(t + ":NRO_MAQUINA", ValueSource::Function([&] { return rt::Value{ c.nro }; }));
      list.CheckEquals(t + ":PERIOD", ValueSource::Function([&] { return rt::Value{ c.period }; }));
      if (shape.dated)
        list.CheckEquals(t + ":F_MP", ValueSource::Function([&] { return rt::Value{ std::int64_t{ c.fmp } }; }));
      StepLocatorClass crew;
      list.AddLocator(crew);
      crew.Init(0, t + ":NMB_CUAD", false, list);
      list.AddField(t + ":NMB_CUAD");
      double sum = 0;
      std::int64_t count = -1;
      list.AddTotal(Total::Sum, t + ":HORAS_EST", &sum);
      list.AddTotal(Total::Count, "", &count);
      list.Reset(true);

      EXPECT_TRUE(list.TotalsInDatabase());
      EXPECT_EQ(count, static_cast<std::int64_t>(expected.size()));
      EXPECT_EQ(sum, hours);
      EXPECT_EQ(rows(list, 1), expected);
      // SQLite reads a dated list as one arm per place a blank may be stored in.
      if (GetParam() == db::Engine::SQLite && !expected.empty()) {
        EXPECT_EQ(view.LastSql().find("UNION ALL") != std::string::npos, shape.dated);
      }
      if (expected.empty()) continue;

      // Row by row down and up, and the ends: every row once, in order, across the seams.
      std::vector<std::string> down{ selected(list, 1) };
      for (std::size_t i = 0; i < expected.size() + 2; ++i) {
        list.scroll(ScrollAction::Down);
        if (selected(list, 1) != down.back()) down.push_back(selected(list, 1));
      }
      EXPECT_EQ(down, expected);
      std::vector<std::string> up{ selected(list, 1) };
      for (std::size_t i = 0; i < expected.size() + 2; ++i) {
        list.scroll(ScrollAction::Up);
        if (selected(list, 1) != up.back()) up.push_back(selected(list, 1));
      }
      EXPECT_EQ(up, std::vector<std::string>(expected.rbegin(), expected.rend()));
      const std::size_t n = std::min<std::size_t>(3, expected.size());
      list.scroll(ScrollAction::Bottom);
      EXPECT_EQ(shown(list, 1),
                std::vector<std::string>(expected.end() - static_cast<std::ptrdiff_t>(n), expected.end()));
      list.scroll(ScrollAction::Top);
      EXPECT_EQ(shown(list, 1),
                std::vector<std::string>(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(n)));
      // The locator steps need the full set of spellings. Nine rows match M1 and P1, or eight
      // where the condition drops C4 with its 8 hours, so 8 is the smallest size that still
      // qualifies.
      if (expected.size() < 8) continue;

      // The locator seeks among the rows of the selected row's equipment and period as stored:
      // those stored without blanks, and those of an equipment stored with one.
      auto locate = [&](const char* typed) {
        list.locate(typed);
        return selected(list, 1);
      };
      EXPECT_EQ(locate("C7"), "C7");
      EXPECT_EQ(locate("C2"), "C2");
      // Moves into the group stored as "M1 " and "P1", which holds C0 and C5. From the first
      // group, with C1, C2 and C7, a search for C5 would stop at C7.
      for (std::size_t i = 0; i < expected.size() && selected(list, 1) != "C0"; ++i) list.scroll(ScrollAction::Down);
      EXPECT_EQ(locate("C5"), "C5");
      EXPECT_EQ(locate("C0"), "C0");
    }
  }
}

KELVO_INSTANTIATE_ENGINES(BlankChildrenTest);

// Codes of several letters beside the plant's A01..A57; the last starts with "T", and a lower-case
// "t" sorts after it.
class LocatorCaseTest : public BrowseTest {
 protected:
  void more(db::Connection& w) override {
    for (const char* code : { "TAL", "TRA" }) insertArea(w, code);
  }
  static void insertArea(db::Connection& w, const char* code) {
    dt40::testing::insertRow(w, "ARE", { { "AREA", text(code) }, { "DESCRIPCION", text(code) } });
  }
};

TEST_P(LocatorCaseTest, aTypedLetterFindsTheCodeStartingWithItWhateverItsCase) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass list;
  areaList(list, view);
  StepLocatorClass step;
  list.AddLocator(step);
  step.Init(0, "ARE:AREA", false, list);
  list.Reset(true);
  // "t" has no code at or after it, so the other spelling is tried and finds TAL. "9" sorts before
  // the letters and has no other case, so the first row at or after it is A01.
  for (auto [typed, expected] : std::vector<std::pair<const char*, const char*>>{
           { "t", "TAL" }, { "T", "TAL" }, { "tr", "TRA" }, { "a2", "A20" }, { "9", "A01" } }) {
    list.locate(typed);
    EXPECT_EQ(selected(list, 1), expected) << typed;
  }
  // A code only in lower case is found from its upper-case letter too.
  insertArea(*scratch().openWritable(), "b01");
  for (auto [typed, expected] :
       std::vector<std::pair<const char*, const char*>>{ { "B", "b01" }, { "t", "TAL" }, { "A", "A01" } }) {
    list.locate(typed);
    EXPECT_EQ(selected(list, 1), expected) << typed;
  }

  // Typed key by key, a backspace taking one back; what is sought is shown as typed.
  ViewManager view2(ViewDecl{ .primary = "ARE" }, dt40::Access);
  BrowseClass incremental;
  areaList(incremental, view2);
  IncrementalLocatorClass inc;
  incremental.AddLocator(inc);
  inc.Init(0, "ARE:AREA", false, incremental);
  incremental.Reset(true);
  // The sought text keeps the typed case although the match came through "T". Taking back the last
  // letter leaves the text empty and the selection on TAL, whereas an empty text given to the step
  // locator goes to the first row.
  for (auto [key, expected, sought] : std::vector<std::tuple<const char*, const char*, const char*>>{
           { "t", "TAL", "t" }, { "r", "TRA", "tr" }, { "\b", "TAL", "t" }, { "\b", "TAL", "" } }) {
    incremental.locate(key);
    EXPECT_EQ(selected(incremental, 1), expected) << key;
    EXPECT_EQ(incremental.page().typed, sought) << key;
  }
}

KELVO_INSTANTIATE_ENGINES(LocatorCaseTest);

}  // namespace
}  // namespace kelvo::classlib::testing
