// The plan consultations through `kelvo script`, run as a program on the plan fixture of each
// engine (PostgreSQL read by a role that may only SELECT), logged in as the demo
// administrator: every window opens and dumps with its title, headings and formatted values,
// and a script walks from an equipment to a preventive's crews.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kelvo/module/Module.h"
#include "platform/grd55/Demo.h"
#include "platform/grd55/Schema.h"
#include "tests/kelvo/consultations/PlanFixture.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so each
// one closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class ConsultationsScriptTest : public test::EngineTest {
 protected:
  // A skip in the base SetUp returns only from the base, so it has to be tested here as well. On
  // that path dir stays empty and TearDown has nothing to remove.
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    password = test::randomPassword();
    url = scratch().url();
    auto w = scratch().openWritable();
    test::writePlan(*w);
    grd55::createSecuritySchema(*w);
    grd55::addDemoUsers(*w, password);
    // The tables must exist before the rights on them are granted, so this follows the schema and
    // the rows. The role is put down for dropping before it is created, so a failure in the grants
    // still leaves it to be cleaned up. From here on url logs in as that role, and the program
    // under test never gets the writable connection.
    if (engine() == db::Engine::PostgreSQL) {
      const std::string role = test::uniqueName("kelvo_lector");
      scratch().dropRoleAtEnd(role);
      const std::string rolePassword = test::randomPassword();
      dt40::grantReadOnlyRole(*w, role, rolePassword);
      grd55::grantSecurityReadOnly(*w, role);
      url = scratch().urlAs(role, rolePassword);
    }
    dir = fs::temp_directory_path() / test::uniqueName("kelvo_consultations_script_");
    fs::create_directories(dir);
  }
  // Also runs after a skip or a failed SetUp, hence the check on dir. The error_code overload
  // keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
    EngineTest::TearDown();
  }

  // The JSON lines of the script's run; fails the test unless it exits 0.
  std::vector<json> run(const std::string& script) {
    const fs::path in = dir / "script.txt", out = dir / "out.txt", err = dir / "err.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program reads it.
    std::ofstream(in) << script;
    // The two variables are set for this one command only, and the password travels in the
    // environment instead of among the arguments. Each value that could hold blanks or quotes goes
    // through shellQuoted.
    const std::string cmd = "KELVO_SCRIPT_TIMEOUT=120 KELVO_PASSWORD=" + shellQuoted(password) + " " +
                            shellQuoted(KELVO_EXECUTABLE) + " script --db " + shellQuoted(url) + " --settings " +
                            shellQuoted((dir / "Kelvo.INI").string()) + " --user admin < " + shellQuoted(in.string()) +
                            " > " + shellQuoted(out.string()) + " 2> " + shellQuoted(err.string());
    // system() gives a wait status and not the exit code, so it is taken apart with WIFEXITED and
    // WEXITSTATUS below. A program ended by a signal therefore fails too.
    const int raw = std::system(cmd.c_str());
    std::stringstream so, se;
    // Inserting an empty file sets the stream's fail bit, but str() still returns the empty text,
    // so a silent program causes no trouble here.
    so << std::ifstream(out).rdbuf();
    se << std::ifstream(err).rdbuf();
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. Parsing therefore
    // goes on after a bad exit, and a line that is not JSON makes json::parse throw.
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << so.str() << se.str();
    std::vector<json> lines;
    std::istringstream text(so.str());
    for (std::string line; std::getline(text, line);) lines.push_back(json::parse(line));
    return lines;
  }
  // Keeps the dumps in the order they were made. contains() has to come first: reading a missing
  // key of a const json with [] is undefined.
  static std::vector<json> dumps(const std::vector<json>& lines, std::string_view procedure) {
    std::vector<json> out;
    for (const auto& l : lines)
      if (l.contains("window") && l["window"] == procedure) out.push_back(l);
    return out;
  }
  static json control(const json& dump, std::string_view use) { return test::Headless::control(dump, use); }

  std::string password, url;
  fs::path dir;
};

// One window to open: entry is the name the script calls, procedure the mixed-case name its dump
// carries, set the script lines that prepare the GLO variables, and list the control whose
// headings and first row are compared.
struct WindowCase {
  std::string entry, procedure, set, title, list;
  std::string group, heading;  // of the list's first column
  json firstRow;
};

TEST_P(ConsultationsScriptTest, everyPlanWindowOpensAndDumpsItsTitleHeadingsAndFormattedValues) {
  // Expected cells are the formatted texts, so the formats count as well: the scheduled
  // preventives show a four-digit year, "10.03.2026", where other windows show "01.06.26", and
  // hours keep their decimal, as in "2.0".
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
  // All the windows are opened one after another by a single run of the program. The GLO variables
  // are set before each call, and each window is closed before the next one opens, so every
  // procedure leaves exactly one dump.
  for (const WindowCase& c : cases) script += c.set + "call " + c.entry + "\n  dump\n  close\nend\n";
  const auto lines = run(script);
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto d = dumps(lines, c.procedure);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["title"], c.title);
    const json list = control(d[0], c.list);
    ASSERT_FALSE(list.is_null());
    // The comparison is of whole objects, so a column with any further key would fail. The extra
    // parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(list["columns"][0], (json{ { "group", c.group }, { "heading", c.heading } }));
    // Has to be fatal, since the next line reads row 0.
    ASSERT_FALSE(list["rows"].empty());
    EXPECT_EQ(list["rows"][0], c.firstRow);
  }
}

TEST_P(ConsultationsScriptTest, aScriptTypesAnEquipmentMovesToAPreventiveAndOpensItsCrews) {
  // The equipment number starts empty, so what the list shows comes from the typed EQ-1 once
  // accept completes the entry. The script counts rows from 1, so "select ?LIST 2" is rows[1] in
  // the dump. The first close ends the crews window opened by ?BUTTON7, the second the equipment
  // window beneath it.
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
  // The dump is taken before the button is pressed, so this confirms which preventive was
  // selected: the second row, period "M".
  EXPECT_EQ(control(maqa[0], "?LIST")["rows"][1][1], "M");
  const json rows = control(cua[0], "?BROWSE:1")["rows"];
  // A single crew, C2, shows that the crews window was opened for the selected preventive and not
  // for the whole plan.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "C2");
}

KELVO_INSTANTIATE_ENGINES(ConsultationsScriptTest);

}  // namespace
}  // namespace kelvo
