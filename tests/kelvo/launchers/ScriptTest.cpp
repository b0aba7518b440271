// The classification filter through `kelvo script`, run as a program on a database of each
// engine (PostgreSQL read by a role that may only SELECT): the classification window, the
// form, the consultation by location and the location viewer, and a hostile bound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/dt40/Schema.h"
#include "platform/grd55/Demo.h"
#include "platform/grd55/Schema.h"
#include "tests/kelvo/launchers/FilterFixture.h"
#include "tests/support/KelvoScript.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs scripts as a separate program and compares their JSON output with rows read straight from
// the database, so the expected lists do not pass through the filter being tested.
class FilterScriptTest : public test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be checked here
    // before a database is made.
    if (IsSkipped()) return;
    // The plant belongs to the demo company, so its classifications and preventives are those of
    // the company the scripts work under.
    makeDatabase([&](db::Connection& w) { test::fillFilterPlant(w, std::string(grd55::kDemoCompany)); });
  }
  test::ScriptRun run(const std::string& script) const { return ScriptTest::run("consulta", script); }
  // The preventives an independent query gives for the ranges, in the consultation's order.
  std::vector<std::string> preventives(const std::string& where, const std::string& order) {
    // Both arguments are pasted into the SQL as they stand: the caller doubles quotes inside
    // literals, and order is either empty or ends in a comma. "SUCURSAL, AREA, " gives ORDER BY
    // SUCURSAL, AREA, DPTO, NRO_MAQUINA, PERIOD, while "" starts at DPTO.
    auto conn = scratch().openReadOnly();
    auto st = conn->prepare("SELECT NRO_MAQUINA FROM MSI WHERE " + where + " ORDER BY " + order +
                            "DPTO, NRO_MAQUINA, PERIOD");
    std::vector<std::string> out;
    while (st->step()) out.push_back(st->getText(0));
    return out;
  }
  // Each row is an array of cells; the first is the equipment number, which is what preventives()
  // returns.
  static std::vector<std::string> firstColumn(const json& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r[0]);
    return out;
  }
};

TEST_P(FilterScriptTest, fromTheClassificationsThroughTheFormToTheConsultationAndTheViewer) {
  // Area is filled in first but with priority 2, Sucursal second with priority 1, so the order of
  // the result has to come from the priorities and not from the order of entry.
  const test::ScriptRun r = run(R"(call KELVO:WINCLAMSI
  expect Kelvo:WinClaMSI
  dump
  select ?LIST1 2
  press ?IndicarClasificacion
  expect Kelvo:FrmClaMSI
  type ?QCL:CNS 2
  type ?QCL:DESDE 02
  accept ?QCL:DESDE
  type ?QCL:HASTA "O'Brien"
  accept ?QCL:HASTA
  press ?Button2
  expect Kelvo:WinClaMSI
  select ?LIST1 1
  press ?IndicarClasificacion
  expect Kelvo:FrmClaMSI
  type ?QCL:CNS 1
  type ?QCL:DESDE S2
  accept ?QCL:DESDE
  dump
  press ?Button2
  expect Kelvo:WinClaMSI
  dump
  press ?ContinuarInforme
  expect Kevlo:SlcMSIubicacion
  rows ?BROWSE:1
  select ?BROWSE:1 2
  press ?BUTTON3
  expect Kevlo:WndVerUBC
  dump
  close
  expect Kevlo:SlcMSIubicacion
  close
  expect Kelvo:WinClaMSI
  close
end
print GLO:FILTRADO
print GLO:ORDEN
)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto dumps = r.with("window");
  // In script order: the untouched list, the Sucursal form just after Desde was left, the list
  // with both ranges, and the viewer.
  ASSERT_EQ(dumps.size(), 4u) << r.out;
  // Loaded in index order: Sucursal (01), then Area (02); both at priority 0.
  EXPECT_EQ(test::dumpedControl(dumps[0], "?LIST1")["rows"],
            json::parse(R"([["0","Sucursal","","","A.SUCURSAL","","0","Sucursal","1"],
                            ["0","Área","","","A.AREA","","0","Area","0"]])"));
  // Leaving "Desde" with "Hasta" empty copies it.
  EXPECT_EQ(test::dumpedControl(dumps[1], "?QCL:HASTA")["text"], "S2");
  EXPECT_EQ(test::dumpedControl(dumps[2], "?LIST1")["rows"],
            json::parse(R"([["1","Sucursal","S2","S2","A.SUCURSAL","","1","Sucursal","1"],
                            ["2","Área","02","O'Brien","A.AREA","","2","Area","0"]])"));
  const auto rows = r.with("rows");
  ASSERT_EQ(rows.size(), 1u);
  // Branch S2 with areas 02, 03 and O'Brien, in two departments each, makes six: M8, M7, M12, M11,
  // M16, M15. Letters sort after digits, so O'Brien closes the range, and its quote is doubled for
  // the SQL literal.
  const std::vector<std::string> want =
      preventives("SUCURSAL >= 'S2' AND SUCURSAL <= 'S2' AND AREA >= '02' AND AREA <= 'O''Brien'", "SUCURSAL, AREA, ");
  ASSERT_EQ(want.size(), 6u);
  EXPECT_EQ(firstColumn(rows[0]["data"]), want);
  // The viewer: the second preventive's values, with the company's labels and descriptions.
  const json& viewer = dumps[3];
  // Row 2 of the consultation is M7: area 02, branch S2, department D2.
  EXPECT_EQ(test::dumpedControl(viewer, "?MSI:AREA:PROMPT")["text"], "Área");
  EXPECT_EQ(test::dumpedControl(viewer, "?MSI:AREA")["text"], "02");
  EXPECT_EQ(test::dumpedControl(viewer, "?LOC:DESCRIPCION_2")["text"], "Área 02");
  EXPECT_EQ(test::dumpedControl(viewer, "?MSI:SUCURSAL:PROMPT")["text"], "Sucursal");
  EXPECT_EQ(test::dumpedControl(viewer, "?LOC:DESCRIPCION_1")["text"], "Sucursal S2");
  EXPECT_EQ(test::dumpedControl(viewer, "?MSI:DPTO:PROMPT")["visible"], false);  // not used by the company
  // Only the label depends on the company's classifications; the value's own control stays visible
  // without it.
  EXPECT_EQ(test::dumpedControl(viewer, "?MSI:DPTO")["visible"], true);
  // Empty again once the consultation closed.
  const auto prints = r.with("print");
  ASSERT_EQ(prints.size(), 2u);
  EXPECT_EQ(prints[0]["value"], "");
  EXPECT_EQ(prints[1]["value"], "");
}

TEST_P(FilterScriptTest, aHostileBoundIsOnlyAValueItMatchesNothingAndChangesNothing) {
  // The same text goes into both bounds. It is no area code, so leaving either entry opens the
  // value selector, which the script closes before going on. The second half puts the
  // classification back to priority 0 and continues with nothing chosen, which brings up a message
  // to answer before the consultation.
  const test::ScriptRun r = run(R"(call KELVO:WINCLAMSI
  expect Kelvo:WinClaMSI
  select ?LIST1 2
  press ?IndicarClasificacion
  expect Kelvo:FrmClaMSI
  type ?QCL:CNS 1
  type ?QCL:DESDE "');DROP TABLE MSI;--"
  accept ?QCL:DESDE
  expect Navi0:SlcDTS
  close
  expect Kelvo:FrmClaMSI
  type ?QCL:HASTA "');DROP TABLE MSI;--"
  accept ?QCL:HASTA
  expect Navi0:SlcDTS
  close
  expect Kelvo:FrmClaMSI
  dump
  press ?Button2
  press ?ContinuarInforme
  expect Kevlo:SlcMSIubicacion
  rows ?BROWSE:1
  close
  select ?LIST1 2
  press ?IndicarClasificacion
  expect Kelvo:FrmClaMSI
  type ?QCL:CNS 0
  press ?Button2
  press ?ContinuarInforme
  answer ok
  expect Kevlo:SlcMSIubicacion
  rows ?BROWSE:1
  close
  close
end
)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // No value of the classification: the selector opened, and cancelling it kept the typed text.
  EXPECT_EQ(test::dumpedControl(r.with("window").at(0), "?QCL:DESDE")["text"], "');DROP TABLE MSI;--");
  const auto rows = r.with("rows");
  ASSERT_EQ(rows.size(), 2u);
  // Both bounds are the same text and no area equals it, so the range is empty; the statement
  // still runs and returns no rows.
  EXPECT_TRUE(rows[0]["data"].empty()) << rows[0];
  // No classification chosen: "No Indico Clasificacion", then every preventive, by department.
  const auto messages = r.with("message");
  ASSERT_EQ(messages.size(), 1u) << r.out;
  EXPECT_EQ(messages[0]["message"]["text"], "No Indico Clasificacion");
  // With no ranges the order starts at the department: the eight D1 preventives, then the eight
  // D2. Numbers compare as text, so M10 comes before M2.
  EXPECT_EQ(firstColumn(rows[1]["data"]), preventives("1=1", ""));
  EXPECT_EQ(preventives("1=1", "").size(), 16u);  // the table is all there
}

TEST_P(FilterScriptTest, aConditionOutsideTheGrammarIsRefusedShownAndEveryPreventiveListed) {
  // The raw string needs its own delimiter, because the condition ends in a parenthesis followed
  // by a quote, which would close a plain one. Setting the two variables directly and calling the
  // consultation alone hands it text that the classification window did not build.
  const test::ScriptRun r = run(R"script(set GLO:FILTRADO "A.AREA IN (SELECT AREA FROM ARE)"
set GLO:ORDEN "A.SUCURSAL; DROP TABLE MSI"
call KEVLO:SLCMSIUBICACION
  answer ok
  answer ok
  expect Kevlo:SlcMSIubicacion
  rows ?BROWSE:1
  close
end
)script");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto messages = r.with("message");
  // One refusal for each variable, hence the two answers in the script. The order is reported
  // first and the condition second, although they were set the other way round.
  ASSERT_EQ(messages.size(), 2u) << r.out;
  for (const auto& m : messages) EXPECT_EQ(m["message"]["icon"], "stop");
  EXPECT_NE(messages[0]["message"]["text"].get<std::string>().find("A.SUCURSAL; DROP TABLE MSI"), std::string::npos);
  EXPECT_NE(messages[1]["message"]["text"].get<std::string>().find("A.AREA IN (SELECT AREA FROM ARE)"),
            std::string::npos);
  // With both texts refused, the consultation falls back to the unfiltered list in its default
  // order, the same as when no classification is chosen.
  EXPECT_EQ(firstColumn(r.with("rows").at(0)["data"]), preventives("1=1", ""));
}

TEST_P(FilterScriptTest, theViewerWithoutAClassificationListShowsTheValuesWithNoLabels) {
  // The record's fields are set by hand and the viewer is called on its own, so no classification
  // window has run to supply labels.
  const test::ScriptRun r = run(R"(set MSI:AREA 02
set MSI:SUCURSAL S1
call KEVLO:WNDVERUBC
  dump
  close
end
)");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const json viewer = r.with("window").at(0);
  // All ten prompts are hidden, including those of Area and Sucursal, which the company does use:
  // the labels come from the classification list and not from the values.
  for (const char* f :
       { "SUCURSAL", "AREA", "SECCION", "UBICACION", "DPTO", "OFICIO", "NIVEL", "CCOSTO", "GRUPO", "SUBGRUPO" })
    EXPECT_EQ(test::dumpedControl(viewer, std::string("?MSI:") + f + ":PROMPT")["visible"], false) << f;
  EXPECT_EQ(test::dumpedControl(viewer, "?MSI:AREA")["text"], "02");
  EXPECT_EQ(test::dumpedControl(viewer, "?MSI:SUCURSAL")["text"], "S1");
  // Area 02 has a description in the plant, yet it stays blank here, since descriptions also
  // depend on the classification list.
  EXPECT_EQ(test::dumpedControl(viewer, "?LOC:DESCRIPCION_2")["text"], "");
  EXPECT_EQ(r.with("call").at(0)["GlobalResponse"], 2);
}

// Parameterised tests run only once instantiated; this repeats each one above for every engine.
KELVO_INSTANTIATE_ENGINES(FilterScriptTest);

}  // namespace
}  // namespace kelvo
