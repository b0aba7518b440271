// The classification condition and order made from GLO:QCL, and what they select: the same
// rows, in the same order, as an independent query with the same ranges, paged forward and
// back, whatever a person typed as a bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/data/Classifications.h"
#include "kelvo/launchers/ClassificationTexts.h"
#include "platform/classlib/SqlCondition.h"
#include "platform/dt40/Declarations.h"
#include "platform/dt40/Schema.h"
#include "tests/platform/classlib/ListFixture.h"

namespace kelvo::launchers {
namespace {

// One choice made in the classification window. `identifier` must be one that
// data::classifications() knows, since listOf looks it up there; `cns` is the priority, and
// `desde` and `hasta` are the lower and upper bounds, both inclusive.
struct Chosen {
  const char* identifier;
  rt::Long cns;
  const char *desde, *hasta;
};

// GLO:QCL as the classification window loads it (in load order, priority 0), then each
// classification given its priority and bounds as the form writes them back.
rt::Queue<dt40::QCLEntry> listOf(const std::vector<Chosen>& chosen) {
  // Built with the same helpers in two passes, because the order of the queue is part of what is
  // tested: first everything at priority 0, then each choice moved to its place.
  rt::Queue<dt40::QCLEntry> q;
  rt::Long loaded = 0;
  for (const data::Classification& c : data::classifications()) {
    dt40::QCLEntry e;
    e.CLASIFICA = c.identifier;
    e.CAMPO = c.column;
    // The load number, counting from 1, settles equal priorities: with Grupo and Sucursal both at
    // 1, Sucursal comes first because it was loaded first, although the test names Grupo first.
    e.LOADED = ++loaded;
    data::addInOrder(q, e);
  }
  for (const Chosen& c : chosen) {
    // Looked up again for each choice, since putInOrder may have moved entries. An identifier
    // given twice therefore changes the same entry twice and the last values hold, which is how a
    // case sets Area to 1 and then back to 0.
    const std::size_t pos = q.find([&](const dt40::QCLEntry& e) { return e.CLASIFICA.view() == c.identifier; });
    dt40::QCLEntry e = q.get(pos);
    e.CNS = c.cns;
    e.DESDE = c.desde;
    e.HASTA = c.hasta;
    data::putInOrder(q, pos, e);
  }
  return q;
}

TEST(ClassificationTexts, oneRangePerChosenClassificationInPriorityOrder) {
  struct Case {
    std::vector<Chosen> chosen;
    std::string filter, order;
  };
  // Ranges are joined by "And" and the two halves of a range by "AND", so the comparison also
  // fixes the letter case. In the third case Sucursal is named first with priority 2 and Area
  // second with 1, and Area leads in both texts.
  const std::vector<Case> cases = {
    { {}, "", "" },
    { { { "Area", 1, "01", "05" } }, "A.AREA >= '01' AND A.AREA <= '05'", "A.AREA" },
    { { { "Sucursal", 2, "A", "A" }, { "Area", 1, "01", "05" } },
      "A.AREA >= '01' AND A.AREA <= '05' And A.SUCURSAL >= 'A' AND A.SUCURSAL <= 'A'",
      "A.AREA,A.SUCURSAL" },
    { { { "SubGrupo", 3, "BOMB", "CAMI" }, { "Depto", 1, "D1", "D2" }, { "Nivel", 2, "N1", "N1" } },
      "A.DPTO >= 'D1' AND A.DPTO <= 'D2' And A.NIVEL >= 'N1' AND A.NIVEL <= 'N1' And A.SUBGRUPO >= 'BOMB' AND "
      "A.SUBGRUPO <= 'CAMI'",
      "A.DPTO,A.NIVEL,A.SUBGRUPO" },
    // Priorities 0 and below never reach the texts; one set back to 0 drops out.
    { { { "Area", 0, "01", "05" }, { "Grupo", -3, "EP", "EP" }, { "Oficio", 4, "MEC", "MEC" } },
      "A.OFICIO >= 'MEC' AND A.OFICIO <= 'MEC'",
      "A.OFICIO" },
    { { { "Area", 1, "01", "05" }, { "Oficio", 2, "MEC", "MEC" }, { "Area", 0, "01", "05" } },
      "A.OFICIO >= 'MEC' AND A.OFICIO <= 'MEC'",
      "A.OFICIO" },
    // An empty bound is still written, as the literal of an empty text.
    { { { "Area", 1, "", "" } }, "A.AREA >= '' AND A.AREA <= ''", "A.AREA" },
    { { { "Area", 1, "O'Brien", "');DROP TABLE MSI;--" } },
      "A.AREA >= 'O''Brien' AND A.AREA <= ''');DROP TABLE MSI;--'",
      "A.AREA" },
    // Equal priorities: in load order.
    { { { "Grupo", 1, "G", "G" }, { "Sucursal", 1, "S", "S" } },
      "A.SUCURSAL >= 'S' AND A.SUCURSAL <= 'S' And A.GRUPO >= 'G' AND A.GRUPO <= 'G'",
      "A.SUCURSAL,A.GRUPO" },
  };
  for (const Case& c : cases) {
    const ClassificationTexts t = buildClassificationTexts(listOf(c.chosen));
    EXPECT_EQ(t.filter, c.filter);
    EXPECT_EQ(t.order, c.order);
    // An empty `refused` is what tells a list with nothing chosen, which also gives empty texts,
    // from one that was turned down.
    EXPECT_EQ(t.refused, "");
    // Every condition it builds is one the view accepts.
    EXPECT_EQ(classlib::checkSqlCondition(t.filter, *dt40::findTable("MSI")), std::nullopt) << t.filter;
  }
}

TEST(ClassificationTexts, theFirstColumnOfTheOrderIsAsStoredTheOthersInCapitals) {
  // Filled by hand because listOf takes its columns from data::classifications(), where they are
  // already in capitals and the difference would not show.
  rt::Queue<dt40::QCLEntry> q;
  for (auto [campo, cns] : std::vector<std::pair<const char*, rt::Long>>{ { "a.area", 1 }, { "a.dpto", 2 } }) {
    dt40::QCLEntry e;
    e.CAMPO = campo;
    e.CNS = cns;
    q.add(e);
  }
  const ClassificationTexts t = buildClassificationTexts(q);
  // The first column keeps its small letters and the second is raised to capitals. The filter
  // raises both, and the bounds that were never set come out as empty literals.
  EXPECT_EQ(t.order, "a.area,A.DPTO");
  EXPECT_EQ(t.filter, "A.AREA >= '' AND A.AREA <= '' And A.DPTO >= '' AND A.DPTO <= ''");
}

// Zona has priority 2, which would be enough to include it, but its CAMPO is empty and there is
// nothing to compare or sort by. It is dropped without a refusal, and `included` counts Area
// alone.
TEST(ClassificationTexts, anEntryWithNoColumnNeverReachesTheTexts) {
  rt::Queue<dt40::QCLEntry> q = listOf({ { "Area", 1, "01", "02" } });
  dt40::QCLEntry unknown;
  unknown.CLASIFICA = "Zona";
  unknown.CNS = 2;
  unknown.DESDE = "Z";
  data::addInOrder(q, unknown);
  const ClassificationTexts t = buildClassificationTexts(q);
  EXPECT_EQ(t.filter, "A.AREA >= '01' AND A.AREA <= '02'");
  EXPECT_EQ(t.order, "A.AREA");
  EXPECT_EQ(t.included, 1u);
}

TEST(ClassificationTexts, aBoundNoLiteralCarriesOrTextsTooLongGiveNothingAndTheReason) {
  // The byte FF can't occur in UTF-8 text. One such bound empties both texts, not just its own
  // range, so a caller never gets a condition with a part silently left out.
  const ClassificationTexts bad = buildClassificationTexts(listOf({ { "Area", 1, "01", "ok\xFF" } }));
  EXPECT_EQ(bad.filter, "");
  EXPECT_EQ(bad.order, "");
  EXPECT_NE(bad.refused.find("UTF-8"), std::string::npos) << bad.refused;

  rt::Queue<dt40::QCLEntry> many;
  // Each range takes 77 characters and each " And " 5, so 150 entries come to 150 * 77 + 149 * 5 =
  // 12295, beyond the 10039 that the reason names. The order text has 1649 characters and is given
  // up along with the filter.
  for (int i = 0; i < 150; ++i) {
    dt40::QCLEntry e;
    e.CAMPO = "A.SUBGRUPO";
    e.CNS = 1;
    e.DESDE = "12345678901234567890";
    e.HASTA = "12345678901234567890";
    many.add(e);
  }
  const ClassificationTexts tooLong = buildClassificationTexts(many);
  EXPECT_EQ(tooLong.filter, "");
  EXPECT_EQ(tooLong.order, "");
  EXPECT_NE(tooLong.refused.find("10039"), std::string::npos) << tooLong.refused;
}

TEST(ClassificationTexts, theTrcStatementIsWholeWhateverTheCompany) {
  EXPECT_EQ(trcStatement("KELVO"), "SELECT * FROM TRC  WHERE  TRC.COMPANIA = 'KELVO' ORDER BY TRC.INDICE ");
  // A company made of quotes is the longest case for its length, because each quote is doubled
  // inside the literal: 300 become 600. The statement must come out complete, with its ORDER BY,
  // at well over 255 characters.
  const std::string longCompany(300, '\'');
  const std::string s = trcStatement(longCompany);
  EXPECT_GT(s.size(), 255u);
  EXPECT_EQ(s, "SELECT * FROM TRC  WHERE  TRC.COMPANIA = '" + std::string(600, '\'') + "' ORDER BY TRC.INDICE ");
}

// ---- on the database

using classlib::testing::PlantTest;

class ByLocationTest : public PlantTest {
 protected:
  // Adds to the rows PlantTest has already written: 3 areas * 2 branches * 3 departments * 4
  // machines = 72. The last test line counts on that number.
  void more(db::Connection& w) override {
    // 72 preventives over three areas (one of them O'Brien), two branches, three departments.
    const std::vector<std::string> areas = { "01", "05", "O'Brien" };
    int n = 0;
    for (const std::string& area : areas)
      for (const char* sucursal : { "S1", "S2" })
        for (const char* dpto : { "D1", "D2", "D3" })
          for (int k = 0; k < 4; ++k) {
            char nro[16];
            // Numbers run on through all the loops, from L001 to L072, so each added row can be
            // told apart in the lists compared later.
            std::snprintf(nro, sizeof nro, "L%03d", ++n);
            dt40::testing::insertRow(w, "MSI",
                                     { { "NRO_MAQUINA", std::string(nro) },
                                       { "PERIOD", std::string(k % 2 ? "P1" : "P2") },
                                       { "AREA", area },
                                       { "SUCURSAL", std::string(sucursal) },
                                       { "DPTO", std::string(dpto) } });
          }
  }
  // The rows an independent query gives, bounds bound as parameters.
  std::vector<std::string> expected(const std::vector<Chosen>& chosen) {
    // Reads through a connection of its own with plain SQL, so it shares neither the view nor the
    // literals being tested.
    auto conn = scratch().openReadOnly();
    // The 1=1 lets each range begin with AND, the first one included.
    std::string where = "1=1", order;
    for (const Chosen& c : chosen) {
      // Stored columns carry the alias, as in "A.AREA"; this query has none, so the first two
      // characters are cut and AREA remains.
      const std::string col(data::findClassification(c.identifier)->column.substr(2));
      where += " AND " + col + " >= ? AND " + col + " <= ?";
      order += col + ", ";
    }
    // The fixed columns settle the order among rows with equal classifications. Without them the
    // database could return those rows in any order and the comparison would mean nothing.
    auto st = conn->prepare("SELECT NRO_MAQUINA, PERIOD FROM MSI WHERE " + where + " ORDER BY " + order +
                            "DPTO, NRO_MAQUINA, PERIOD");
    // Parameters are numbered from 1 and taken in the same order as the ranges above, two for
    // each.
    int p = 0;
    for (const Chosen& c : chosen) {
      st->bindText(++p, c.desde);
      st->bindText(++p, c.hasta);
    }
    std::vector<std::string> out;
    while (st->step()) out.push_back(st->getText(0) + "/" + st->getText(1));
    return out;
  }
};

TEST_P(ByLocationTest, theConsultationListsWhatAnIndependentQueryGivesPagedForwardAndBack) {
  classlib::ViewManager view(classlib::ViewDecl{ .primary = "MSI" }, dt40::Access);
  classlib::BrowseClass list;
  ASSERT_EQ(list.Init(classlib::testing::kBrowse, view, list.Queue(), dt40::RelateMSI(), manager),
            classlib::Level::Benign);
  // Four rows are far fewer than the larger cases select, so scrolling has to fetch further pages
  // in both directions.
  list.SetPageSize(4);
  rt::CString<10040> filter, order;
  // The list is given the addresses of the two texts, not their contents. Each case can then
  // assign new texts and call Reset, with no second Configure.
  list.Configure({ .orders = { { .key = "MSI:MSILLAVE2" } },
                   .fields = { "MSI:NRO_MAQUINA", "MSI:PERIOD" },
                   .sqlFilter = &filter,
                   .sqlOrder = &order });
  // The cases cover one and two ranges, priorities that agree with the load order, a bound with a
  // quote, a bound that looks like SQL, and an empty lower bound, which lets in whatever sorts up
  // to "01".
  const std::vector<std::vector<Chosen>> cases = {
    { { "Area", 1, "01", "05" } },
    { { "Sucursal", 1, "S2", "S2" }, { "Area", 2, "05", "O'Brien" } },
    { { "Area", 1, "O'Brien", "O'Brien" } },
    { { "Area", 1, "');DROP TABLE MSI;--", "');DROP TABLE MSI;--" } },  // matches nothing
    { { "Area", 1, "", "01" }, { "Depto", 2, "D2", "D3" }, { "Sucursal", 3, "S1", "S1" } },
  };
  for (const auto& chosen : cases) {
    // expected() sorts by the choices in the order it gets them, so it needs them by priority,
    // while listOf gets them as written and has to find that order itself.
    std::vector<Chosen> byPriority = chosen;
    std::sort(byPriority.begin(), byPriority.end(), [](const Chosen& a, const Chosen& b) { return a.cns < b.cns; });
    const ClassificationTexts t = buildClassificationTexts(listOf(chosen));
    SCOPED_TRACE(t.filter);
    filter = t.filter;
    order = t.order;
    list.Reset(false);
    const std::vector<std::string> want = expected(byPriority);
    EXPECT_EQ(rows(list), want);
    if (want.empty()) {
      // With no rows there is nothing to select, so the scrolling below is skipped.
      EXPECT_TRUE(list.Empty());
      continue;
    }
    list.scroll(ui::ScrollAction::Top);
    std::vector<std::string> down{ selected(list) };
    // Two steps more than there are rows: at the end the selection should stay put, and a repeated
    // row is not recorded, so the extra steps would reveal a row too many.
    for (std::size_t i = 0; i < want.size() + 2; ++i) {
      list.scroll(ui::ScrollAction::Down);
      if (selected(list) != down.back()) down.push_back(selected(list));
    }
    EXPECT_EQ(down, want);
    // Starts from the last row, where the way down ended, and must meet the same rows in reverse.
    std::vector<std::string> up{ selected(list) };
    for (std::size_t i = 0; i < want.size() + 2; ++i) {
      list.scroll(ui::ScrollAction::Up);
      if (selected(list) != up.back()) up.push_back(selected(list));
    }
    EXPECT_EQ(up, std::vector<std::string>(want.rbegin(), want.rend()));
  }
  EXPECT_FALSE(backend.failed());
  // Nothing typed changed the data: every preventive is still there.
  filter = "";
  order = "";
  // With both texts empty the list shows the whole table again: the fixture's own preventives plus
  // the 72 added here.
  list.Reset(false);
  EXPECT_EQ(rows(list).size(), classlib::testing::preventives().size() + 72);
}

KELVO_INSTANTIATE_ENGINES(ByLocationTest);

}  // namespace
}  // namespace kelvo::launchers

namespace kelvo::launchers {
namespace {

class LoadTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the code
    // below would go on with no database to use.
    if (IsSkipped()) return;
    {
      // The block ends the writable connection before the module is pointed at the same database.
      auto w = scratch().openWritable();
      dt40::createSchema(*w);
      using dt40::testing::insertRow;
      auto dtr = [&](const char* i, const char* c, const char* n, int cia) {
        insertRow(*w, "DTR",
                  { { "INDICE", std::string(i) },
                    { "CLASIFICA", std::string(c) },
                    { "NOMBRE", std::string(n) },
                    { "IND_CIA", std::int64_t{ cia } } });
      };
      dtr("01", "Sucursal", "Sucursal de la empresa", 1);
      dtr("02", "AREA", "", 0);      // no label; identifier in capitals
      dtr("11", "Zona", "Zona", 0);  // none of the ten
      // The rows go in from the highest index to the lowest, so a list in index order can't come
      // from the order of insertion.
      for (const std::string& company : { std::string("CIA1"), kQuotes })
        for (const char* i : { "11", "03", "02", "01" })  // 03 has no definition
          insertRow(*w, "TRC", { { "COMPANIA", company }, { "INDICE", std::string(i) } });
      // CIA2 has a single row, which shows that the company in the condition really limits the
      // result.
      insertRow(*w, "TRC", { { "COMPANIA", std::string("CIA2") }, { "INDICE", std::string("02") } });
    }
    // Tables still open on this thread would belong to the previous database, so they are closed
    // before the new one is named. TearDown keeps the same order before the base class finishes.
    dt40::closeThreadTables();
    dt40::setDatabase(scratch().url());
  }
  void TearDown() override {
    dt40::closeThreadTables();
    dt40::setDatabase("");
    EngineTest::TearDown();
  }
  // Flattens an entry to "identifier|prompt|column|IND_CIA|priority", so that a failure prints
  // readable text and one comparison covers both content and order.
  static std::vector<std::string> entries(const rt::Queue<dt40::QCLEntry>& q) {
    std::vector<std::string> out;
    for (const auto& e : q)
      out.push_back(std::string(e.CLASIFICA.view()) + "|" + std::string(rt::clip(e.PROMPT.view())) + "|" +
                    std::string(e.CAMPO.view()) + "|" + std::to_string(e.IND_CIA) + "|" + std::to_string(e.CNS));
    return out;
  }
  // As long a company code as TRC holds, every character a quote: its literal doubles them.
  inline static const std::string kQuotes = std::string(20, '\'');
};

TEST_P(LoadTest, theCompanysClassificationsAreListedInIndexOrder) {
  rt::Queue<dt40::QCLEntry> q;
  std::string error;
  // AREA has no NOMBRE, so its identifier stands in as the prompt, and it finds its column
  // although the definition is written "Area". Zona has no column and is listed with an empty one.
  // Index 03 has no DTR row and is left out. Priorities start at 0.
  const std::vector<std::string> want = { "Sucursal|Sucursal de la empresa|A.SUCURSAL|1|0", "AREA|AREA|A.AREA|0|0",
                                          "Zona|Zona||0|0" };
  // The same queue is loaded again without being emptied, so each load has to replace what the one
  // before left. The second company's literal holds 40 quotes for its 20.
  for (const std::string& company : { std::string("CIA1"), kQuotes }) {
    ASSERT_EQ(loadClassifications(q, company, error), 0) << error;
    EXPECT_EQ(entries(q), want);
  }
  ASSERT_EQ(loadClassifications(q, "CIA2", error), 0);
  EXPECT_EQ(entries(q), std::vector<std::string>{ "AREA|AREA|A.AREA|0|0" });
  // Finding no rows is a success with an empty list, not an error.
  ASSERT_EQ(loadClassifications(q, "NINGUNA", error), 0);  // a company with no rows
  EXPECT_TRUE(q.empty());
  ASSERT_EQ(loadClassifications(q, "x' OR '1'='1", error), 0);  // a literal, not SQL
  EXPECT_TRUE(q.empty());
}

TEST_P(LoadTest, aStatementTheDriverRefusesLeavesTheListEmptyAndSaysWhy) {
  {
    auto w = scratch().openWritable();
    w->execute("DROP TABLE TRC");
  }
  // Closing the tables and naming the database again makes the next access start afresh, on a
  // database where TRC no longer exists.
  dt40::closeThreadTables();
  dt40::setDatabase(scratch().url());
  dt40::testing::RecordingErrors errors;
  dt40::AccessTRC().SetErrors(&errors);
  rt::Queue<dt40::QCLEntry> q;
  // One entry is put in beforehand, so the empty list below shows that a failed load clears what
  // was there.
  q.add({});
  std::string error;
  EXPECT_EQ(loadClassifications(q, "CIA1", error), 3);
  EXPECT_TRUE(q.empty());
  EXPECT_NE(error.find("TRC"), std::string::npos) << error;
  // `errors` is local to this test and the table manager outlives it, so the pointer has to be
  // taken back before the test returns.
  dt40::AccessTRC().SetErrors(nullptr);
}

KELVO_INSTANTIATE_ENGINES(LoadTest);

}  // namespace
}  // namespace kelvo::launchers
