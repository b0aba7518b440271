// The plan consultations through `kelvo script`, run as a program on the plan fixture of each
// engine (PostgreSQL read by a role that may only SELECT), logged in as the demo
// administrator: every window opens and dumps with its title, headings and formatted values,
// and a script walks from an equipment to a preventive's crews.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kelvo/module/Module.h"
#include "tests/kelvo/consultations/PlanFixture.h"
#include "tests/support/KelvoScript.h"

namespace kelvo {
namespace {

using nlohmann::json;

class ConsultationsScriptTest : public test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    if (IsSkipped()) return;
    makeDatabase(test::insertPlan);
  }

  // The JSON lines of the script's run as the demo administrator; fails the test unless it
  // exits 0.
  std::vector<json> run(const std::string& script) const {
    const test::ScriptRun r = ScriptTest::run("admin", script);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return r.lines;
  }
  static std::vector<json> dumps(const std::vector<json>& lines, std::string_view procedure) {
    std::vector<json> out;
    for (const auto& l : lines)
      if (l.contains("window") && l["window"] == procedure) out.push_back(l);
    return out;
  }
  static json control(const json& dump, std::string_view use) { return test::Headless::control(dump, use); }
};

struct WindowCase {
  std::string entry, procedure, set, title, list;
  std::string group, heading;  // of the list's first column
  json firstRow;
};

TEST_P(ConsultationsScriptTest, everyPlanWindowOpensAndDumpsItsTitleHeadingsAndFormattedValues) {
  const std::vector<WindowCase> cases{
    { "KEVLO:SLCMSIUOP",
      "Kevlo:SlcMSIUOP",
      "",
      "Consulta de Preventivos",
      "?BROWSE:1",
      "Preventivo",
      "Maquina",
      { "ASO-1", "Bomba auxiliar", "A", "Anual", "01.06.26", "A", "N", "100", "51", "91" } },
    { "KELVO:SLCMSIPRGFECH",
      "Kelvo:SlcMSIprgfech",
      "set GLO:FECHA_D 2026-03-01\nset GLO:FECHA_H 2026-03-31\n",
      "Preventivos Programados",
      "?BROWSE:1",
      "Preventivo",
      "",
      { "EQ-1", "Prensa hidráulica", "M", "Mensual", "A", "S", "10.03.2026", "100", "51" } },
    { "KEVLO:SLCMSIMAQ",
      "Kevlo:SlcMSIMAQ",
      "set GLO:NRO_MAQUINA EQ-1\n",
      "Consulta de Preventivos del Equipo",
      "?LIST:2",
      "",
      "Cuadrilla",
      { "C1", "Mecánicos", "Pérez", "1.5", "1.3" } },
    { "KEVLO:SLCMSICUA",
      "Kevlo:SlcMSICUA",
      "set GLO:NMB_CUAD C2\n",
      "Relación de Preventivos por Cuadrilla",
      "?BROWSE:1",
      "Preventivo",
      "Máquina",
      { "ASO-1", "Bomba auxiliar", "M", "Mensual", "Limpieza", "2.0", "0.0", "\u00B9", "ASO-1", "M" } },
    { "KEVLO:SLCMAQA",
      "Kevlo:SlcMAQA",
      "set GLO:NRO_MAQUINA EQ-1\n",
      "Relación de Equipos Asociados",
      "?LIST",
      "",
      "Máquina",
      { "ASO-1", "A", "Anual", "Overhaul anual", "01.06.26", "A", "N", "100" } },
    // No classification chosen: every preventive in department order (none has one here).
    { "KEVLO:SLCMSIUBICACION",
      "Kevlo:SlcMSIubicacion",
      "",
      "Consulta de Preventivos por Localización",
      "?BROWSE:1",
      "Preventivo",
      "",
      { "ASO-1", "Bomba auxiliar", "A", "Anual", "Overhaul anual", "01.06.2026", "A", "N", "100", "P",
        "Periodicidad" } },
    { "KEVLO:SLCUOM",
      "Kevlo:SlcUOM",
      "set GLO:NRO_MAQUINA EQ-1\n",
      "Unidades Operativas Por Equipo",
      "?BROWSE:1",
      "Unidad Operativa",
      "",
      { "HR", "Horas de uso", "01.02.26", "124" } },
  };
  std::string script;
  for (const WindowCase& c : cases) script += c.set + "call " + c.entry + "\n  dump\n  close\nend\n";
  const auto lines = run(script);
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto d = dumps(lines, c.procedure);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["title"], c.title);
    const json list = control(d[0], c.list);
    ASSERT_FALSE(list.is_null());
    EXPECT_EQ(list["columns"][0], (json{ { "group", c.group }, { "heading", c.heading } }));
    ASSERT_FALSE(list["rows"].empty());
    EXPECT_EQ(list["rows"][0], c.firstRow);
  }
}

TEST_P(ConsultationsScriptTest, aScriptTypesAnEquipmentMovesToAPreventiveAndOpensItsCrews) {
  const auto lines =
      run("set GLO:NRO_MAQUINA \"\"\n"
          "call KEVLO:SLCMAQA\n"
          "  type ?GLO:NRO_MAQUINA EQ-1\n"
          "  accept ?GLO:NRO_MAQUINA\n"
          "  select ?LIST 2\n"
          "  dump\n"
          "  press ?BUTTON7\n"
          "  expect Kevlo:SlcCUA\n"
          "  dump\n"
          "  close\n"
          "  close\n"
          "end\n");
  const auto maqa = dumps(lines, "Kevlo:SlcMAQA"), cua = dumps(lines, "Kevlo:SlcCUA");
  ASSERT_EQ(maqa.size(), 1u);
  ASSERT_EQ(cua.size(), 1u);
  EXPECT_EQ(control(maqa[0], "?LIST")["rows"][1][1], "M");
  const json rows = control(cua[0], "?BROWSE:1")["rows"];
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "C2");
}

KELVO_INSTANTIATE_ENGINES(ConsultationsScriptTest);

}  // namespace
}  // namespace kelvo
