// The consultation of preventives by location with its detail panel, headless on both
// engines: the preventives the classification texts choose, and under the selected one its
// instructions, crews with their hour totals and materials, each as an independent query
// over the same tables gives them.
#include <cmath>
#include <string>
#include <vector>

#include "platform/dt40/Variables.h"
#include "tests/kelvo/support/ModuleWindowTest.h"

namespace kelvo {
namespace {

using Lines = std::vector<std::string>;

// Builds five preventives, each identified by machine and period, with details spread unevenly so
// that some panels have empty lists. Tests set the classification texts, drive the window with a
// script and compare its dumps with plain queries.
class ByLocationTest : public test::ModuleWindowTest {
 protected:
  void SetUp() override {
    ModuleWindowTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the rows
    // would be written for a test that is not going to run.
    if (IsSkipped()) return;
    put("MAQ", { "NRO_MAQUINA", "DESCRIPCION" }, { { "E1", "Prensa" }, { "E2", "Torno" }, { "E3", "Bomba" } });
    put("TPE", { "PERIOD", "DESCRIP" }, { { "M", "Mensual" }, { "S", "Semestral" } });
    // Areas, branches and departments cross, so each classification gives a different order. By
    // department alone it is E1 S, E2 M, E3 S, E1 M, E3 M; with areas 01 to 02 it is E2 M, E1 M,
    // E1 S, E3 S.
    put("MSI", { "NRO_MAQUINA", "PERIOD", "AREA", "SUCURSAL", "DPTO", "TIPO_MP" },
        { { "E1", "M", "01", "S1", "D2", "P" },
          { "E1", "S", "02", "S2", "D1", "U" },
          { "E2", "M", "01", "S2", "D1", "P" },
          { "E3", "M", "03", "S2", "D2", "P" },
          { "E3", "S", "02", "S1", "D1", "P" } });
    put("TIN", { "NRO_INST", "INSTRUCCION" }, { { "10", "Drenar" }, { "11", "Cargar" }, { "12", "Revisar" } });
    // E1 has two periods with rows of their own; E2 M has a crew only, E3 S a material only.
    put("INS", { "NRO_MAQUINA", "PERIOD", "SEC", "NRO_INST" },
        { { "E1", "M", "2", "11" }, { "E1", "M", "1", "10" }, { "E1", "S", "1", "12" }, { "E3", "M", "1", "10" } });
    put("TCU", { "NMB_CUAD", "DESCRIP", "SUPERVISOR" },
        { { "C1", "Mecánicos", "Pérez" }, { "C2", "Eléctricos", "Gómez" } });
    // C2 is stored before C1, so the sorted list cannot come from insertion order. The hours test
    // rounding both ways: for E1 M the estimate is 2.25 + 1.5 = 3.75, shown as 4, and the real
    // total 3 + 1.25 = 4.25, also 4.
    put("CUA", { "NRO_MAQUINA", "PERIOD", "NMB_CUAD", "HORAS_EST", "HORAS_REAL" },
        { { "E1", "M", "C2", "2.25", "3" },
          { "E1", "M", "C1", "1.5", "1.25" },
          { "E1", "S", "C1", "4", "4.75" },
          { "E2", "M", "C2", "1", "0" } });
    put("TMA", { "MATERIAL", "DESCRIPCION" }, { { "ACE", "Aceite" }, { "FIL", "Filtro" } });
    put("MAT", { "NRO_MAQUINA", "PERIOD", "MATERIAL", "Q_EST", "Q_REAL" },
        { { "E1", "M", "ACE", "20", "18.5" }, { "E1", "S", "FIL", "1", "0" }, { "E3", "S", "ACE", "5", "5" } });
    // Comes after the rows, so the window code finds the data already in place.
    open();
  }
  // These texts are global and outlive the test, so they are emptied here; otherwise the next test
  // would start with this one's classification.
  void TearDown() override {
    dt40::GLO().FILTRADO = "";
    dt40::GLO().ORDEN = "";
    ModuleWindowTest::TearDown();
  }

  // The first column of each row an independent query gives; `sql` binds `params` in order.
  Lines query(const std::string& sql, const Lines& params = {}) {
    auto conn = scratch().openReadOnly();
    auto st = conn->prepare(sql);
    // Statement parameters count from 1 and the vector from 0.
    for (std::size_t i = 0; i < params.size(); ++i) st->bindText(static_cast<int>(i + 1), params[i]);
    Lines out;
    while (st->step()) out.push_back(st->getText(0));
    return out;
  }
  // Cells of column `col` of a list of a dump.
  static Lines column(const nlohmann::json& dump, std::string_view list, std::size_t col) {
    Lines out;
    for (const auto& r : rowsOf(dump, list)) out.push_back(r.at(col).get<std::string>());
    return out;
  }
};

// States one choice twice: filter and order in the form the window reads, and where, params and
// orderBy for the independent query.
struct TextsCase {
  const char* name;
  const char* filter;  // GLO:FILTRADO and GLO:ORDEN as the classification filter writes them
  const char* order;
  std::string where;  // the same choice, as a plain query states it
  Lines params;
  // Empty or ending in a comma and a space, because the fixed order by department, machine and
  // period is appended directly to it.
  std::string orderBy;
};

TEST_P(ByLocationTest, thePanelFollowsTheSelectedPreventiveOfWhatTheClassificationTextsChoose) {
  const std::vector<TextsCase> cases{
    { "no classification: every preventive by department", "", "", "1=1", {}, "" },
    { "one classification",
      "A.AREA >= '01' AND A.AREA <= '02'",
      "A.AREA",
      "AREA >= ? AND AREA <= ?",
      { "01", "02" },
      "AREA, " },
    { "two classifications in priority order",
      "A.SUCURSAL >= 'S2' AND A.SUCURSAL <= 'S2' And A.AREA >= '01' AND A.AREA <= '02'",
      "A.SUCURSAL,A.AREA",
      "SUCURSAL >= ? AND SUCURSAL <= ? AND AREA >= ? AND AREA <= ?",
      { "S2", "S2", "01", "02" },
      "SUCURSAL, AREA, " },
  };
  // COALESCE turns the missing sum of a preventive without crews, such as E3 M, into 0.
  const std::string sum =
      "SELECT COALESCE(SUM(HORAS_EST), 0), COALESCE(SUM(HORAS_REAL), 0) FROM CUA "
      "WHERE NRO_MAQUINA = ? AND PERIOD = ?";
  for (const TextsCase& c : cases) {
    SCOPED_TRACE(c.name);
    dt40::GLO().FILTRADO = c.filter;
    dt40::GLO().ORDEN = c.order;
    // With two classifications this keeps branch S2 and areas 01 to 02, giving E2 M and then E1 S;
    // E3 M is in S2 too but has area 03.
    const std::string from = " FROM MSI WHERE " + c.where + " ORDER BY " + c.orderBy + "DPTO, NRO_MAQUINA, PERIOD";
    // Both queries share the same rows and a complete order, so the same index in the two lists
    // means the same preventive.
    const Lines machines = query("SELECT NRO_MAQUINA" + from, c.params),
                periods = query("SELECT PERIOD" + from, c.params);
    // With no rows the loop below would compare nothing and the case would pass without testing
    // anything.
    ASSERT_FALSE(machines.empty());
    std::string script;
    // Rows are selected counting from 1, with one dump after each, so dump i belongs to preventive
    // i of the query.
    for (std::size_t i = 1; i <= machines.size(); ++i) script += "select ?BROWSE:1 " + std::to_string(i) + "\ndump\n";
    ASSERT_TRUE(call("KEVLO:SLCMSIUBICACION", script + "close\n"));
    const auto seen = dumps();
    ASSERT_EQ(seen.size(), machines.size());
    for (std::size_t i = 0; i < machines.size(); ++i) {
      const nlohmann::json& d = seen[i];
      const Lines key{ machines[i], periods[i] };
      SCOPED_TRACE(machines[i] + " " + periods[i]);
      // The whole list is compared in every dump, since moving the selection must not change its
      // rows.
      EXPECT_EQ(column(d, "?BROWSE:1", 0), machines);
      EXPECT_EQ(column(d, "?BROWSE:1", 2), periods);
      Lines sequences;
      // The number conversion drops any padding of the displayed sequence, so that it can equal
      // the plain text the query gives.
      for (const std::string& s : column(d, "?LIST", 0)) sequences.push_back(std::to_string(std::stoi(s)));
      EXPECT_EQ(sequences, query("SELECT SEC FROM INS WHERE NRO_MAQUINA = ? AND PERIOD = ? ORDER BY SEC", key));
      EXPECT_EQ(column(d, "?LIST:2", 0),
                query("SELECT NMB_CUAD FROM CUA WHERE NRO_MAQUINA = ? AND PERIOD = ? ORDER BY NMB_CUAD", key));
      EXPECT_EQ(column(d, "?LIST:3", 0),
                query("SELECT MATERIAL FROM MAT WHERE NRO_MAQUINA = ? AND PERIOD = ? ORDER BY MATERIAL", key));
      auto conn = scratch().openReadOnly();
      auto hours = conn->prepare(sum);
      hours->bindText(1, key[0]);
      hours->bindText(2, key[1]);
      ASSERT_TRUE(hours->step());
      // The window shows whole hours, so the exact sum is rounded before comparing: 4.75 for E1 S
      // becomes 5.
      EXPECT_EQ(shown(d, "?LOC:H_ES"), std::to_string(std::lround(hours->getReal(0))));
      EXPECT_EQ(shown(d, "?LOC:H_R"), std::to_string(std::lround(hours->getReal(1))));
    }
  }
}

TEST_P(ByLocationTest, theLocationViewerShowsTheSelectedPreventiveAndLeavesThePanelAsItWas) {
  dt40::GLO().FILTRADO = "A.AREA >= '02' AND A.AREA <= '03'";
  dt40::GLO().ORDEN = "A.AREA";
  // Row 2 is E3 S. The panel is dumped before the viewer opens and again after it closes, with the
  // viewer's own dump in between.
  ASSERT_TRUE(call("KEVLO:SLCMSIUBICACION",
                   "select ?BROWSE:1 2\ndump\npress ?BUTTON3\nexpect Kevlo:WndVerUBC\ndump\nclose\n"
                   "expect Kevlo:SlcMSIubicacion\ndump\nclose\n"));
  const auto seen = dumps();
  ASSERT_EQ(seen.size(), 3u);
  const nlohmann::json &before = seen[0], &viewer = seen[1], &after = seen[2];
  // Area 02 first (E1 S, E3 S, by department then preventive), then 03.
  EXPECT_EQ(column(before, "?BROWSE:1", 0), (Lines{ "E1", "E3", "E3" }));
  EXPECT_EQ(control(before, "?BUTTON4"), nlohmann::json()) << "no workers button";
  EXPECT_EQ(column(before, "?LIST:3", 0), Lines{ "ACE" });
  EXPECT_EQ(viewer["window"], "Kevlo:WndVerUBC");
  EXPECT_EQ(shown(viewer, "?MSI:AREA"), "02");
  // Row 1, E1 S, has the same area and department but branch S2, so S1 is what proves the viewer
  // followed the selection.
  EXPECT_EQ(shown(viewer, "?MSI:SUCURSAL"), "S1");
  EXPECT_EQ(shown(viewer, "?MSI:DPTO"), "D1");
  for (const char* use : { "?BROWSE:1", "?LIST", "?LIST:2", "?LIST:3", "?LOC:H_ES", "?LOC:H_R" })
    EXPECT_EQ(control(after, use), control(before, use)) << use;
}

// The TEST_P bodies get their engine as a parameter from here.
KELVO_INSTANTIATE_ENGINES(ByLocationTest);

}  // namespace
}  // namespace kelvo
