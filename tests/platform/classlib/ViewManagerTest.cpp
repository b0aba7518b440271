// Views and keyset seeks, on both engines: the SQL the lists page with.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/CheckSql.h"
#include "tests/platform/classlib/ListFixture.h"

namespace kelvo::classlib::testing {
namespace {

using keyset::Direction;

// Strings come out unchanged, trailing blanks included, so "M1" and "M1 " stay distinct in the
// expected lists. A value of none of the three types gives "NULL".
std::string cell(const rt::Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
  return "NULL";
}

class ViewTest : public PlantTest {
 protected:
  // More missing dates, so that seeks cross them in the middle of a key too.
  void more(db::Connection& w) override {
    using dt40::testing::insertRow;
    // M4 gets an undated period beside a dated one, and M8 has two undated ones, so missing dates
    // occur both next to dates and next to each other.
    insertRow(w, "MSI", { { "NRO_MAQUINA", text("M4") }, { "PERIOD", text("P2") } });
    insertRow(w, "MSI", { { "NRO_MAQUINA", text("M4") }, { "PERIOD", text("P3") }, { "F_MP", day(2024, 1, 1) } });
    insertRow(w, "MSI", { { "NRO_MAQUINA", text("M8") }, { "PERIOD", text("P1") } });
    insertRow(w, "MSI", { { "NRO_MAQUINA", text("M8") }, { "PERIOD", text("P2") } });
    // The trailing blank makes this a row of its own beside M1/P1, though both join to the same
    // equipment.
    insertRow(w, "MSI", { { "NRO_MAQUINA", text("M1 ") }, { "PERIOD", text("P1") }, { "F_MP", day(2024, 2, 29) } });
  }

  // What `shown` makes of each row of MSILLAVE order under the condition `sql` with one text
  // bound, `limit` rows at most (0: all).
  static std::vector<std::string> rowsShown(ViewManager& view, const std::string& sql, const std::string& bound,
                                            std::size_t limit,
                                            const std::function<std::string(const std::vector<rt::Value>&)>& shown) {
    std::vector<std::string> got;
    const auto& order = view.PrimaryDecl().findKey("MSI:MSILLAVE")->columns;
    EXPECT_EQ(view.Read({ order, Direction::Forward, { sql, { { rt::FieldType::CString, bound } } }, limit },
                        [&](const std::vector<rt::Value>& row) {
                          got.push_back(shown(row));
                          return Level::Benign;
                        }),
              Level::Benign);
    return got;
  }

  // The lines of the engine's plan for the read `q` of `view`: `explain` before its SQL, the
  // text of each row's column `column`.
  static std::vector<std::string> planOf(ViewManager& view, const ViewManager::Query& q, const std::string& explain,
                                         int column) {
    auto plan = view.Primary().Source().connection().prepare(explain + " " + view.ReadSql(q, view.Engine()));
    std::vector<std::string> lines;
    while (plan->step()) lines.push_back(plan->getText(column));
    return lines;
  }

  // 20,000 more preventives, twenty per equipment, dated over 700 days: enough for
  // PostgreSQL's planner to weigh the indexes.
  void insertDatedPlan() {
    scratch().openWritable()->execute(
        "INSERT INTO MSI (NRO_MAQUINA, PERIOD, F_MP) SELECT 'X' || lpad((i / 20)::text, 5, '0'), lpad((i % 20)::text, "
        "2, '0'), DATE '2024-01-01' + (i % 700) FROM generate_series(1, 20000) i; ANALYZE MSI");
  }

  // "NRO/PERIOD" of each row the seek's segments give, segment after segment.
  std::vector<std::string> seekRows(ViewManager& view, const std::vector<std::size_t>& order,
                                    const std::vector<rt::Value>& position, Direction direction, bool inclusive,
                                    bool oneRange = false) {
    std::vector<std::string> out;
    for (const SqlFragment& segment :
         keyset::seek(view.PrimaryDecl(), order, position, direction, inclusive, "A", oneRange)) {
      ViewManager::Query q{ order, direction, segment, 0 };
      EXPECT_EQ(view.Read(q,
                          [&](const std::vector<rt::Value>& row) {
                            out.push_back(cell(row[0]) + "/" + cell(row[1]));
                            return Level::Benign;
                          }),
                Level::Benign);
    }
    return out;
  }
};

TEST_P(ViewTest, seeksFromEveryRowGiveExactlyTheRowsAfterAndBeforeItInKeyOrder) {
  ViewManager view(ViewDecl{ .primary = "MSI" }, dt40::Access);
  const TableDecl& msi = view.PrimaryDecl();
  for (const char* key : { "MSI:MSILLAVE6", "MSI:MSILLAVE3", "MSI:MSILLAVE" }) {
    SCOPED_TRACE(key);
    const std::vector<std::size_t> order = msi.findKey(key)->columns;
    std::vector<std::vector<rt::Value>> all;
    ASSERT_EQ(view.Read({ order, Direction::Forward, { "1=1", {} }, 0 },
                        [&](const std::vector<rt::Value>& row) {
                          all.push_back(row);
                          return Level::Benign;
                        }),
              Level::Benign);
    ASSERT_EQ(all.size(), preventives().size() + 5);
    std::vector<std::string> names;
    for (const auto& r : all) names.push_back(cell(r[0]) + "/" + cell(r[1]));
    std::vector<std::string> reversed(names.rbegin(), names.rend());
    EXPECT_EQ(seekRows(view, order, {}, Direction::Backward, false), reversed);

    for (std::size_t i = 0; i < all.size(); ++i) {
      SCOPED_TRACE(names[i]);
      std::vector<rt::Value> at;
      for (std::size_t c : order) at.push_back(all[i][c]);
      const auto from = names.begin() + static_cast<std::ptrdiff_t>(i);
      EXPECT_EQ(seekRows(view, order, at, Direction::Forward, false), std::vector<std::string>(from + 1, names.end()));
      EXPECT_EQ(seekRows(view, order, at, Direction::Forward, true), std::vector<std::string>(from, names.end()));
      // Backward, with the dated rows before a date in one range or the same day first.
      for (bool oneRange : { false, true })
        EXPECT_EQ(seekRows(view, order, at, Direction::Backward, false, oneRange),
                  std::vector<std::string>(std::make_reverse_iterator(from), names.rend()))
            << (oneRange ? "one range" : "the day first");
      // A position on the first column alone (a locator): from the first row that has it.
      std::size_t first = i;
      while (first > 0 && all[first - 1][order[0]] == all[i][order[0]]) --first;
      EXPECT_EQ(seekRows(view, order, { at[0] }, Direction::Forward, true),
                std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(first), names.end()));
    }
  }
}

TEST_P(ViewTest, joinsMatchCodesWithoutTrailingBlanksAndLeaveMissingRowsBlank) {
  ViewManager view(
      ViewDecl{ .primary = "MSI",
                .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } },
                           { .key = "TPE:TPELLAVE", .from = { "MSI:PERIOD" }, .fields = { "DESCRIP" } } } },
      dt40::Access);
  const auto maq = view.Find("MAQ:DESCRIPCION");
  const auto tpe = view.Find("TPE:DESCRIP");
  ASSERT_TRUE(maq && tpe);
  EXPECT_FALSE(view.Find("TPE:PERIOD"));  // not read
  // The whole row set and a page (which PostgreSQL joins in its own shape).
  for (std::size_t limit : { 0, 20 }) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    const auto got = rowsShown(view, "RTRIM(A.PERIOD) = ?", "P1", limit, [&](const std::vector<rt::Value>& row) {
      return cell(row[0]) + "=" + cell(row[maq->column]) + "," + cell(row[tpe->column]);
    });
    // M2's period is "P1 ": the catalogue's "P1" all the same.
    EXPECT_EQ(got, (std::vector<std::string>{ "M1=Torno,Mensual", "M1 =Torno,Mensual", "M2=Prensa,Mensual",
                                              "M3=Grúa,Mensual", "M4=NULL,Mensual", "M5 =Fresa,Mensual",
                                              "M6=NULL,Mensual", "M7=NULL,Mensual", "M8=NULL,Mensual" }));
  }
}

// A catalogue holding every stored form of one code (the code with 0 to width blanks: here
// the empty code, five forms of a four-character key) gives a row of the view for each.
TEST_P(ViewTest, aCodeJoinGivesEveryStoredFormOfTheCodeTheCatalogueHolds) {
  {
    auto w = scratch().openWritable();
    using dt40::testing::insertRow;
    for (const char* form : { "", " ", "  ", "   ", "    " })
      insertRow(*w, "TPE", { { "PERIOD", text(form) }, { "DESCRIP", text("forma " + std::to_string(strlen(form))) } });
    insertRow(*w, "MSI", { { "NRO_MAQUINA", text("M9") }, { "PERIOD", text("  ") } });
  }
  ViewManager view(
      ViewDecl{ .primary = "MSI",
                .joins = { { .key = "TPE:TPELLAVE", .from = { "MSI:PERIOD" }, .fields = { "DESCRIP" } } } },
      dt40::Access);
  const auto tpe = view.Find("TPE:DESCRIP");
  ASSERT_TRUE(tpe);
  for (std::size_t limit : { 0, 20 }) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    auto got = rowsShown(view, "A.NRO_MAQUINA = ?", "M9", limit,
                         [&](const std::vector<rt::Value>& row) { return cell(row[tpe->column]); });
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{ "forma 0", "forma 1", "forma 2", "forma 3", "forma 4" }))
        << view.LastSql();
  }
}

TEST_P(ViewTest, loadPutsARowIntoTheBuffersOfEveryTableOfTheView) {
  ViewManager view(ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } } } },
                   dt40::Access);
  // A leftover value, so that finding "Prensa" later proves that Load wrote the joined table's
  // buffer.
  dt40::MAQ().DESCRIPCION.assign("antes");
  std::vector<rt::Value> m6;
  view.Read({ view.PrimaryDecl().findKey("MSI:MSILLAVE")->columns, Direction::Forward, { "1=1", {} }, 0 },
            [&](const std::vector<rt::Value>& row) {
              // Copied because the row is lent to the callback; Load needs it whole, joined
              // columns included, after the read has ended.
              if (cell(row[0]) == "M2") m6 = row;
              return Level::Benign;
            });
  ASSERT_FALSE(m6.empty());
  ASSERT_EQ(view.Load(m6), Level::Benign);
  EXPECT_EQ(dt40::MSI().NRO_MAQUINA.str(), "M2");
  EXPECT_EQ(dt40::MSI().F_MP, date(2024, 3, 15));
  EXPECT_EQ(dt40::MAQ().DESCRIPCION.str(), "Prensa");
}

TEST_P(ViewTest, aReadPagesTheDrivingTableBeforeJoiningAndNeverCountsOrSkips) {
  ViewManager view(ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } } } },
                   dt40::Access);
  const ViewManager::Query page{
    view.PrimaryDecl().findKey("MSI:MSILLAVE6")->columns, Direction::Forward, { "1=1", {} }, 20
  };
  // ReadSql gives the statement's text, so its shape is checked without running it.
  std::string sql = view.ReadSql(page, engine());
  // SQLite pages by walking the key's index through one join, with the limit on the join;
  // PostgreSQL (and SQLite under an SQL condition) pages the driving table first.
  if (engine() == db::Engine::SQLite) {
    // No subquery: the limit stands after the join in a single statement, and rows are taken as
    // the index yields them.
    EXPECT_EQ(sql.find("FROM (SELECT"), std::string::npos) << sql;
    EXPECT_GT(sql.find("LIMIT ?"), sql.find("LEFT JOIN")) << sql;
    // With an SQL condition set, SQLite takes the subquery form as well. The text is built again
    // so that the checks below hold for both engines.
    ASSERT_EQ(view.SetSqlFilter("NRO_MAQUINA <> ''"), Level::Benign);
    sql = view.ReadSql(page, engine());
  }
  const auto inner = sql.find("FROM (SELECT");
  // The position itself goes unused afterwards; its presence shows that the driving table is read
  // in a subquery.
  ASSERT_NE(inner, std::string::npos) << sql;
  EXPECT_LT(sql.find("LIMIT "), sql.find("LEFT JOIN")) << sql;  // the limit is inside, before the join
  // OFFSET would make later pages dearer by rereading the skipped rows, and COUNT would visit the
  // whole set.
  EXPECT_EQ(sql.find("OFFSET"), std::string::npos) << sql;
  EXPECT_EQ(sql.find("COUNT"), std::string::npos) << sql;
}

// PostgreSQL: ten pages of MSI read in `order` and `direction` (MSILLAVE forwards unless
// given) under the conditions `where(i)` (i = 1..10) show 10 rows each, and the statement ran
// its kept plan at least five times.
void expectPagesRunTheirKeptPlan(ViewManager& view, const std::function<SqlFragment(int)>& where,
                                 std::vector<std::size_t> order = {}, Direction direction = Direction::Forward) {
  if (order.empty()) order = view.PrimaryDecl().findKey("MSI:MSILLAVE")->columns;
  for (int i = 1; i <= 10; ++i) {
    std::size_t rows = 0;
    ASSERT_EQ(view.Read({ order, direction, where(i), 10 },
                        [&](const std::vector<rt::Value>&) {
                          ++rows;
                          return Level::Benign;
                        }),
              Level::Benign);
    EXPECT_EQ(rows, 10u) << "read " << i << ": " << view.LastSql();
  }
  auto plans = view.Primary().Source().connection().prepare(
      "SELECT generic_plans FROM pg_prepared_statements WHERE statement LIKE '%FROM MSI A%'");
  ASSERT_TRUE(plans->step());
  EXPECT_GE(plans->getInt(0), 5) << view.LastSql();
}

// PostgreSQL: a page read again and again under new values is planned for the values a few
// times only, then runs its kept plan.
TEST_P(ViewTest, onPostgresqlAPageReadAgainKeepsItsPlan) {
  if (engine() != db::Engine::PostgreSQL) GTEST_SKIP() << "PostgreSQL plans every read of a statement itself";
  {
    // Enough preventives for the planner to weigh the index: twenty per equipment.
    auto w = scratch().openWritable();
    // Integer division puts i = 140 to 159 under X00007 with periods 00 to 19, so a machine in the
    // middle has 20 rows, twice a page. ANALYZE refreshes the statistics the planner costs its
    // plans with.
    w->execute(
        "INSERT INTO MSI (NRO_MAQUINA, PERIOD) SELECT 'X' || lpad((i / 20)::text, 5, '0'), lpad((i % 20)::text, 2, "
        "'0') FROM generate_series(1, 20000) i; ANALYZE MSI");
  }
  ViewManager view(ViewDecl{ .primary = "MSI", .joins = { { .key = "TPE:TPELLAVE", .from = { "MSI:PERIOD" } } } },
                   dt40::Access);
  const KeyDecl& key = *view.PrimaryDecl().findKey("MSI:MSILLAVE");
  expectPagesRunTheirKeptPlan(view, [&](int i) {
    char machine[8];
    // For i = 1 to 10 this gives X00007 to X00070, zero-padded like the inserted codes. Six
    // characters and the terminator fit in the eight bytes.
    std::snprintf(machine, sizeof machine, "X%05d", i * 7);
    // One value for the key's first column leaves the period free, so all of a machine's rows
    // match.
    return keyEquals(view.PrimaryDecl(), key, { std::string(machine) }, 1, "A", leadingCodeForm(engine()));
  });
}

// PostgreSQL: a date check open on one side (up to a day, no date included) read again under
// new days keeps one plan too.
TEST_P(ViewTest, onPostgresqlAReadUpToADayKeepsItsPlan) {
  if (engine() != db::Engine::PostgreSQL) GTEST_SKIP() << "PostgreSQL plans every read of a statement itself";
  insertDatedPlan();
  ViewManager view(ViewDecl{ .primary = "MSI" }, dt40::Access);
  const FieldDecl& due = view.PrimaryDecl().fields[static_cast<std::size_t>(view.PrimaryDecl().fieldIndex("F_MP"))];
  expectPagesRunTheirKeptPlan(view,
                              [&](int i) { return checkSql(due, Check::AtMost, date(2024, 1, 10 + i), {}, engine()); });
}

// PostgreSQL: a page back over a dated key, from positions on other days, reads the page in
// its first read (the dated rows before the position are one range, whatever the day) and
// runs one kept plan, as the page forward does.
TEST_P(ViewTest, onPostgresqlAPageBackOverADateKeepsItsPlan) {
  if (engine() != db::Engine::PostgreSQL) GTEST_SKIP() << "PostgreSQL plans every read of a statement itself";
  insertDatedPlan();
  ViewManager view(ViewDecl{ .primary = "MSI" }, dt40::Access);
  const std::vector<std::size_t> order = view.PrimaryDecl().findKey("MSI:MSILLAVE6")->columns;
  expectPagesRunTheirKeptPlan(
      view,
      [&](int i) {
        // The row made from n: its day, equipment and period.
        const int n = 1000 * i + 7 * i;
        char machine[8], period[4];
        std::snprintf(machine, sizeof machine, "X%05d", n / 20);
        std::snprintf(period, sizeof period, "%02d", n % 20);
        const std::vector<rt::Value> at{ static_cast<std::int64_t>(date(2024, 1, 1) + n % 700), std::string(machine),
                                         std::string(period) };
        const auto segments = keyset::seek(view.PrimaryDecl(), order, at, Direction::Backward, false, "A", true);
        return segments.empty() ? SqlFragment{ "1=0", {} } : segments.front();
      },
      order, Direction::Backward);
}

// SQLite: every row of a date range in key order is found through the date's index and
// sorted once, never by walking the whole key order nor sorting twice.
TEST_P(ViewTest, aWholeRowSetUnderAConditionIsSoughtByTheConditionsIndexAndSortedOnce) {
  if (engine() != db::Engine::SQLite) GTEST_SKIP() << "the plan asked of SQLite";
  ViewManager view(ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } } } },
                   dt40::Access);
  const ViewManager::Query all{ view.PrimaryDecl().findKey("MSI:MSILLAVE")->columns,
                                Direction::Forward,
                                { "A.F_MP BETWEEN ? AND ?",
                                  { { rt::FieldType::Date, date(2024, 1, 1) },
                                    { rt::FieldType::Date, date(2024, 6, 30) } } },
                                0 };
  const std::vector<std::string> steps = planOf(view, all, "EXPLAIN QUERY PLAN", 3);
  int searchesByDate = 0, sorts = 0;
  for (const auto& step : steps) {
    searchesByDate += step.starts_with("SEARCH A USING INDEX MSILLAVE6");
    sorts += step.find("TEMP B-TREE FOR ORDER BY") != std::string::npos;
  }
  EXPECT_EQ(searchesByDate, 1) << ::testing::PrintToString(steps);
  EXPECT_EQ(sorts, 1) << ::testing::PrintToString(steps);
}

// SQLite: a page looks each row's catalogue row up through the catalogue's key, both for the
// whole row set and for a page, never through an index the engine builds for the read.
TEST_P(ViewTest, onSqliteACodeJoinSeeksTheCataloguesKey) {
  if (engine() != db::Engine::SQLite) GTEST_SKIP() << "the plan asked of SQLite";
  ViewManager view(ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } } } },
                   dt40::Access);
  for (std::size_t limit : { 0, 20 }) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    const ViewManager::Query q{
      view.PrimaryDecl().findKey("MSI:MSILLAVE")->columns, Direction::Forward, { "1=1", {} }, limit
    };
    const std::vector<std::string> steps = planOf(view, q, "EXPLAIN QUERY PLAN", 3);
    const auto has = [&](std::string_view what) {
      return std::any_of(steps.begin(), steps.end(), [&](const std::string& s) { return s.find(what) != s.npos; });
    };
    EXPECT_TRUE(has("SEARCH J1 USING INDEX MAQLLAVE (NRO_MAQUINA>? AND NRO_MAQUINA<?)"))
        << ::testing::PrintToString(steps);
    EXPECT_FALSE(has("AUTOMATIC")) << ::testing::PrintToString(steps);
  }
}

// PostgreSQL: a page under an order no index serves is sorted on the table's columns alone;
// the codes its catalogues are looked up by are worked out for the page's rows, after the sort.
TEST_P(ViewTest, onPostgresqlAPageWorksItsCatalogueCodesOutAfterItsSort) {
  if (engine() != db::Engine::PostgreSQL) GTEST_SKIP() << "the plan asked of PostgreSQL";
  ViewManager view(ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } } } },
                   dt40::Access);
  std::vector<std::size_t> order{ static_cast<std::size_t>(view.PrimaryDecl().fieldIndex("AREA")) };
  for (std::size_t c : view.PrimaryDecl().findKey("MSI:MSILLAVE")->columns) order.push_back(c);
  const ViewManager::Query page{ order, Direction::Forward, { "1=1", {} }, 20 };
  const std::vector<std::string> lines = planOf(view, page, "EXPLAIN (VERBOSE, COSTS OFF)", 0);
  // Each node's "Output:" line follows it.
  int sorts = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].find("Sort") == std::string::npos || lines[i].find("Sort Key") != std::string::npos) continue;
    ++sorts;
    EXPECT_EQ(lines[i + 1].find("rtrim"), std::string::npos) << ::testing::PrintToString(lines);
  }
  EXPECT_GE(sorts, 1) << ::testing::PrintToString(lines);
}

TEST_P(ViewTest, anSqlConditionIsTriedAtOnceAndARefusedOneLeavesNone) {
  ViewManager view(ViewDecl{ .primary = "MSI" }, dt40::Access);
  // Sets a good condition first, so that the refusal further down has something to clear.
  EXPECT_EQ(view.SetSqlFilter("A.NRO_MAQUINA >= 'M3' And A.NRO_MAQUINA <= 'M4'"), Level::Benign);
  std::vector<std::string> got;
  view.Read({ view.PrimaryDecl().findKey("MSI:MSILLAVE")->columns, Direction::Forward, { "1=1", {} }, 0 },
            [&](const std::vector<rt::Value>& row) {
              got.push_back(cell(row[0]) + "/" + cell(row[1]));
              return Level::Benign;
            });
  // M3 and M4 with all their periods, both ends included; P2 and P3 of M4 are the rows more()
  // adds.
  EXPECT_EQ(got, (std::vector<std::string>{ "M3/P1", "M3/P2", "M4/P1", "M4/P2", "M4/P3" }));

  // The form is right but the column does not exist. The earlier condition is dropped too, not
  // kept, so a caller must set one again after a refusal.
  EXPECT_EQ(view.SetSqlFilter("A.NO_EXISTE = 1"), Level::Fatal);
  EXPECT_EQ(view.SqlFilter(), "");
  EXPECT_NE(view.ErrorText().find("Condición SQL no válida"), std::string::npos);
  EXPECT_TRUE(errors.reports.empty());  // the caller shows it

  // SQL the engine would run, but outside the grammar: refused before it reaches it.
  for (const char* outside : { "A.NRO_MAQUINA IN (SELECT NRO_MAQUINA FROM MAQ)", "A.NRO_MAQUINA = 'M3'; SELECT 1",
                               "A.NRO_MAQUINA = 'M3' -- ", "A.NRO_MAQUINA = MAQ.NRO_MAQUINA" }) {
    // Each is refused for its own cause: a subquery, a second statement, a comment, and a column
    // of another table.
    EXPECT_EQ(view.SetSqlFilter(outside), Level::Fatal) << outside;
    EXPECT_EQ(view.SqlFilter(), "") << outside;
    EXPECT_NE(view.ErrorText().find("Condición SQL no válida para MSI: "), std::string::npos) << view.ErrorText();
  }
}

TEST_P(ViewTest, anSqlOrderTakesColumnsOfThePrimaryTableOnly) {
  ViewManager view(ViewDecl{ .primary = "MSI" }, dt40::Access);
  // Lower case and ASC are accepted, and a column named twice keeps its first place: DPTO, AREA,
  // DPTO becomes DPTO, AREA.
  ASSERT_EQ(view.SetSqlOrder("A.DPTO, a.area ASC,A.DPTO"), Level::Benign);
  const TableDecl& msi = view.PrimaryDecl();
  EXPECT_EQ(view.SqlOrder(), (std::vector<std::size_t>{ static_cast<std::size_t>(msi.fieldIndex("DPTO")),
                                                        static_cast<std::size_t>(msi.fieldIndex("AREA")) }));
  // The first refusal meets the order set above and must empty it. DESC is refused as well, so an
  // order given here is an ascending one.
  for (const char* bad : { "A.DPTO DESC", "B.DPTO", "A.DPTO; DROP TABLE MSI", "LOWER(A.DPTO)" }) {
    EXPECT_EQ(view.SetSqlOrder(bad), Level::Fatal) << bad;
    EXPECT_TRUE(view.SqlOrder().empty()) << bad;
  }
}

TEST_P(ViewTest, aReadCancelledFromTheRowsStopsWithoutAReport) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  std::size_t seen = 0;
  const int level = view.Read({ view.PrimaryDecl().keys.front().columns, Direction::Forward, { "1=1", {} }, 0 },
                              [&](const std::vector<rt::Value>&) {
                                // The callback still answers Benign after interrupting, so the
                                // Fatal below comes from the interrupt and not from the callback's
                                // own level.
                                if (++seen == 3) view.Interrupt();
                                return Level::Benign;
                              });
  EXPECT_EQ(level, Level::Fatal);
  EXPECT_EQ(seen, 3u);
  // A cancelled read returns the same level as a failed one; the missing report is what tells them
  // apart here.
  EXPECT_TRUE(errors.reports.empty());
  // Cleared before the view is used again; the same read then reaches all 58 rows.
  view.ClearInterrupt();
  seen = 0;
  EXPECT_EQ(view.Read({ view.PrimaryDecl().keys.front().columns, Direction::Forward, { "1=1", {} }, 0 },
                      [&](const std::vector<rt::Value>&) {
                        ++seen;
                        return Level::Benign;
                      }),
            Level::Benign);
  EXPECT_EQ(seen, 58u);
}

TEST_P(ViewTest, aReadIsCancelledFromAnotherThreadWithoutAReport) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  // Two promises fix the order: first row, interrupt, then the rest of the read. Without them the
  // read could end before the other thread got to run.
  std::promise<void> started, cancelled;
  std::thread canceller([&] {
    started.get_future().wait();
    view.Interrupt();  // as the window's back end would, from its own thread
    cancelled.set_value();
  });
  std::size_t seen = 0;
  const int level = view.Read({ view.PrimaryDecl().keys.front().columns, Direction::Forward, { "1=1", {} }, 0 },
                              [&](const std::vector<rt::Value>&) {
                                // Only the first row signals, because a promise may be set once; a
                                // second set_value would throw.
                                if (++seen == 1) {
                                  started.set_value();
                                  // Holds the read inside its callback until Interrupt has
                                  // returned, so that exactly one row is seen on each run.
                                  cancelled.get_future().wait();
                                }
                                return Level::Benign;
                              });
  // Joined before the view and the promises leave scope, since the thread uses them by reference.
  canceller.join();
  EXPECT_EQ(level, Level::Fatal);
  EXPECT_EQ(seen, 1u);
  EXPECT_TRUE(errors.reports.empty());
}

TEST_P(ViewTest, aViewReadsTheThreadsNewDatabaseOnceTheOldConnectionIsClosed) {
  ViewManager view(ViewDecl{ .primary = "ARE" }, dt40::Access);
  // Reads one row with the same view each time; the code stays empty if no row comes.
  auto first = [&] {
    std::string code;
    view.Read({ view.PrimaryDecl().keys.front().columns, Direction::Forward, { "1=1", {} }, 1 },
              [&](const std::vector<rt::Value>& row) {
                code = cell(row[0]);
                return Level::Benign;
              });
    return code;
  };
  const std::string before = first();
  ASSERT_FALSE(before.empty());
  test::ScratchDatabase other(GetParam());
  {
    auto w = other.openWritable();
    dt40::createSchema(*w);
    dt40::testing::insertRow(*w, "ARE", { { "AREA", text("OTRA") } });
  }
  // The old connection is closed before the new address is set. The view is not rebuilt, so it has
  // to fetch the thread's connection again at its next read.
  dt40::closeThreadTables();
  dt40::setDatabase(other.url());
  EXPECT_EQ(first(), "OTRA");
  dt40::closeThreadTables();
  // Going back shows that the view is not tied to the second database either.
  dt40::setDatabase(scratch().url());
  EXPECT_EQ(first(), before);
}

// The page's statement of a view that closed is the next view's; views reading the same SQL at
// the same time (one inside the other's read, or inside its own) each get one of their own.
TEST_P(ViewTest, viewsBorrowTheirStatementsFromTheConnectionsPoolOneReadAtATime) {
  const ViewDecl decl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } } } };
  // Built before the others but first read near the end, so it adds nothing to the counts until
  // then.
  ViewManager kept(decl, dt40::Access);
  const ViewManager::Query page{ kept.PrimaryDecl().findKey("MSI:MSILLAVE")->columns, Direction::Forward, {}, 3 };
  auto names = [&](ViewManager& view) {
    std::vector<std::string> out;
    EXPECT_EQ(view.Read(page,
                        [&](const std::vector<rt::Value>& row) {
                          out.push_back(cell(row[0]) + "/" + cell(row[1]));
                          return Level::Benign;
                        }),
              Level::Benign);
    return out;
  };
  // Asks for the connection anew at each call, so after a loss it reads the counts of the new
  // pool.
  auto pool = [] { return dt40::Access("MSI")->Source().connection().poolCounts(); };
  std::vector<std::string> expected;
  {
    ViewManager first(decl, dt40::Access);
    // The braces destroy this view after its read, which frees its statement for the next one.
    expected = names(first);
  }
  ASSERT_EQ(expected.size(), 3u);
  // Taken as a base, because the counts may already include other statements of this connection.
  const std::size_t prepared = pool().prepared;
  ViewManager second(decl, dt40::Access), third(decl, dt40::Access);
  EXPECT_EQ(names(second), expected);
  EXPECT_EQ(pool().prepared, prepared) << "the second view prepared the first one's page again";
  std::vector<std::string> outer;
  // Each outer row runs the same SQL twice while the outer statement stands on that row. Sharing
  // that statement would restart it and spoil the outer list.
  ASSERT_EQ(second.Read(page,
                        [&](const std::vector<rt::Value>& row) {
                          EXPECT_EQ(names(third), expected);
                          EXPECT_EQ(names(second), expected);
                          outer.push_back(cell(row[0]) + "/" + cell(row[1]));
                          return Level::Benign;
                        }),
            Level::Benign);
  EXPECT_EQ(outer, expected);
  // Three outer rows make six inner reads, yet two statements are added, not six: those prepared
  // are used again for later rows.
  EXPECT_EQ(pool().prepared, prepared + 2) << "third, and second's read inside its own, one each";

  // A connection that died goes with its pool: the views read on the new one.
  EXPECT_EQ(names(kept), expected);
  // Drops the connection under views that have read on it; they must not go back to their old
  // statements.
  dt40::Access("MSI")->Source().connectionLost();
  EXPECT_EQ(names(kept), expected);
  EXPECT_EQ(names(second), expected);
  // The new pool counts from zero. kept and second are both alive and need one statement each;
  // neither could take over the other's, hence no reuse.
  EXPECT_EQ(pool().prepared, 2u);
  EXPECT_EQ(pool().reused, 0u);
}

// The constructor itself throws, before any read: for an unknown table, an unknown key of a joined
// table, an unknown source column, and a join with no source column.
TEST_P(ViewTest, wrongNamesInAViewAreRefusedAtOnce) {
  EXPECT_THROW(ViewManager(ViewDecl{ .primary = "XXX" }, dt40::Access), std::invalid_argument);
  EXPECT_THROW(
      ViewManager(ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:NOLLAVE", .from = { "MSI:NRO_MAQUINA" } } } },
                  dt40::Access),
      std::invalid_argument);
  EXPECT_THROW(ViewManager(ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = { "MSI:NADA" } } } },
                           dt40::Access),
               std::invalid_argument);
  EXPECT_THROW(
      ViewManager(ViewDecl{ .primary = "MSI", .joins = { { .key = "MAQ:MAQLLAVE", .from = {} } } }, dt40::Access),
      std::invalid_argument);
}

// Parameterised tests run just when instantiated; this supplies the engine that GetParam returns.
KELVO_INSTANTIATE_ENGINES(ViewTest);

}  // namespace
}  // namespace kelvo::classlib::testing
