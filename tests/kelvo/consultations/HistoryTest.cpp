// The maintenance history consultations through their exported entries, headless, on a
// database of each engine: which history rows each shows, their computed texts, and the
// detail panel tied to the selected row by equipment, period and date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/data/ModuleVariables.h"
#include "platform/runtime/Date.h"
#include "tests/kelvo/support/ModuleWindowTest.h"

namespace kelvo {
namespace {

using nlohmann::json;

// EQ-1's monthly service on 10 and 20 March (reported by units, then by period, preventive
// then corrective), its weekly one on 9 March with no crews; each row its own children.
class HistoryTest : public test::ModuleWindowTest {
 protected:
  // The rows are written before open(), so the module starts on a filled database. The tests count
  // on these rows by position: in the full history EQ-1 gives rows 1 to 3, ordered by period and
  // then date.
  void SetUp() override {
    ModuleWindowTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself
    // before it touches the database.
    if (IsSkipped()) return;
    put("HMP", { "NRO_MAQUINA", "PERIOD", "F_MP", "DESCRIPCION", "CLASE", "TIPO_MP" },
        { { "EQ-1", "MEN", "2026-03-10", "Mensual de marzo", "P", "U" },
          { "EQ-1", "MEN", "2026-03-20", "Reparación", "C", "" },
          { "EQ-1", "SEM", "2026-03-09", "Semanal", "P", "X" },
          { "EQ-2", "MEN", "2026-03-21", "Otro equipo", "P", "U" } });
    // Rows 1 and 2 of the history share equipment and period and differ in date alone, so a panel
    // that ignored F_MP would mix AA and BB with CC.
    put("HCD", { "NRO_MAQUINA", "PERIOD", "F_MP", "NMB_CUAD", "HORAS_EST", "HORAS_REAL" },
        { { "EQ-1", "MEN", "2026-03-10", "AA", "1.5", "1" },
          { "EQ-1", "MEN", "2026-03-10", "BB", "1.5", "2" },
          { "EQ-1", "MEN", "2026-03-20", "CC", "2.5", "0.5" } });
    put("HIN", { "NRO_MAQUINA", "PERIOD", "F_MP", "SEC", "INSTRUCCION" },
        { { "EQ-1", "MEN", "2026-03-10", "1", "Revisar del 10" },
          { "EQ-1", "MEN", "2026-03-20", "1", "Revisar del 20" } });
    put("TCU", { "NMB_CUAD", "DESCRIP" }, { { "AA", "Mecánica" }, { "BB", "Eléctrica" }, { "CC", "Soldadura" } });
    // BB has two workers and AA one, so the workers window's list shows which crew it was given.
    put("TCT", { "NMB_CUAD", "EMPLEADO" }, { { "AA", "E1" }, { "BB", "E2" }, { "BB", "E3" } });
    open();
  }
  // Cell c of each row, counted from 0. The rows are copied into a local, so the loop does not
  // depend on how long the value returned by control lives. A cell that is not a string makes get
  // throw.
  static std::vector<std::string> column(const json& dump, const char* list, std::size_t c) {
    std::vector<std::string> out;
    const json rows = control(dump, list)["rows"];
    for (const json& row : rows) out.push_back(row[c].get<std::string>());
    return out;
  }
};

TEST_P(HistoryTest, eachHistoryRowShowsOnlyItsOwnChildrenAndItsRoundedHourTotals) {
  struct Case {
    int row;
    std::vector<std::string> crews, instructions;
    std::string estimated, real, shownAs;
  };
  const std::vector<Case> cases{
    { 1, { "AA", "BB" }, { "Revisar del 10" }, "3", "3", "Operativas" },  // 1.5 + 1.5
    { 2, { "CC" }, { "Revisar del 20" }, "3", "1", "Periodicidad" },      // 2.5, 0.5
    { 3, {}, {}, "0", "0", "Periodicidad" },                              // no crews
  };
  std::string script;
  // One selection and one dump per case in a single visit, so dump i belongs to case i and
  // anything left over from the previous row would show.
  for (const Case& c : cases) script += "select ?Browse:1 " + std::to_string(c.row) + "\ndump\n";
  ASSERT_TRUE(call("KEVLO:SLCHMP", script + "close\n"));
  // Guards the indexing by case below.
  ASSERT_EQ(dumps().size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].row);
    const json d = dumps()[i];
    EXPECT_EQ(column(d, "?List:2", 0), cases[i].crews);
    EXPECT_EQ(column(d, "?List", 1), cases[i].instructions);
    EXPECT_EQ(shown(d, "?LOC:H_ES"), cases[i].estimated);
    EXPECT_EQ(shown(d, "?LOC:H_R"), cases[i].real);
    const json history = control(d, "?Browse:1");
    // row counts from 1 as the script does, the JSON array from 0. Type U reads Operativas; the
    // empty type and X both read Periodicidad.
    EXPECT_EQ(history["rows"][cases[i].row - 1][6], cases[i].shownAs);
  }
}

TEST_P(HistoryTest, theDatedHistoryListsTheDaysOfItsRangeBothIncluded) {
  struct Case {
    const char *from, *to;
    std::vector<std::string> dates;
  };
  // The plan also has rows on 9 and 21 March, one day outside the first range on either side, so
  // an error of one day at a bound would add a date. Reversed bounds give an empty list.
  const std::vector<Case> cases{ { "2026-03-10", "2026-03-20", { "10.03.2026", "20.03.2026" } },
                                 { "2026-03-09", "2026-03-09", { "09.03.2026" } },
                                 { "2026-03-20", "2026-03-10", {} } };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + ".." + c.to);
    data::GLO().FECHA_D = *rt::dateFromIso(c.from);
    data::GLO().FECHA_H = *rt::dateFromIso(c.to);
    ASSERT_TRUE(call("KEVLO:SLCHMPFECH", "dump\nclose\n"));
    EXPECT_EQ(column(dumps().at(0), "?Browse:1", 4), c.dates);
  }
}

TEST_P(HistoryTest, theEquipmentsHistoryTellsPreventiveFromCorrective) {
  data::GLO().NRO_MAQUINA.assign("EQ-1");
  ASSERT_TRUE(call("KEVLO:SLCHMPMAQ", "dump\nclose\n"));
  const json d = dumps().at(0);
  // The rows are 10 March with class P, 20 March with C and the weekly one with P. Three entries
  // also show that the row of EQ-2 is left out.
  EXPECT_EQ(column(d, "?Browse:1", 6), (std::vector<std::string>{ "Preventivo", "Correctivo", "Preventivo" }));
  EXPECT_EQ(shown(d, "?GLO:NRO_MAQUINA"), "EQ-1");
}

TEST_P(HistoryTest, workersButtonShowsTheSelectedCrewOnEveryPressAndNothingForNoCrew) {
  // Three presses in one visit: on the crew highlighted at opening, on the second crew, and on
  // history row 3, which has none. Each workers window is closed before the next step, and the
  // last close ends the history window.
  ASSERT_TRUE(call("KEVLO:SLCHMP",
                   "press ?Button4\nexpect Kevlo:SlcTCTHMP\ndump\nclose\n"
                   "select ?List:2 2\npress ?Button4\nexpect Kevlo:SlcTCTHMP\ndump\nclose\n"
                   "select ?Browse:1 3\npress ?Button4\nexpect Kevlo:SlcTCTHMP\ndump\nclose\nclose\n"));
  std::vector<json> workers;
  const auto all = dumps();
  // Keeps the workers window's dumps in the order of the presses, whatever other windows dumped.
  for (const json& d : all)
    if (d["window"] == "Kevlo:SlcTCTHMP") workers.push_back(d);
  ASSERT_EQ(workers.size(), 3u);
  EXPECT_EQ(shown(workers[0], "?GLO:NMB_CUAD"), "AA");
  EXPECT_EQ(column(workers[0], "?Browse:1", 0), (std::vector<std::string>{ "E1" }));
  EXPECT_EQ(shown(workers[1], "?GLO:NMB_CUAD"), "BB");
  EXPECT_EQ(column(workers[1], "?Browse:1", 0), (std::vector<std::string>{ "E2", "E3" }));
  // The press before handed on BB, so the crew must be emptied here; a value left in place would
  // list E2 and E3 again.
  EXPECT_EQ(shown(workers[2], "?GLO:NMB_CUAD"), "") << "an empty crews list hands on no crew";
  EXPECT_TRUE(control(workers[2], "?Browse:1")["rows"].empty());
}

KELVO_INSTANTIATE_ENGINES(HistoryTest);

}  // namespace
}  // namespace kelvo
