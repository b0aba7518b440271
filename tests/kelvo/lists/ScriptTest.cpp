// The area and department lists and the date dialogs' roads through `kelvo script`, run as a
// program on a database of each engine made here (PostgreSQL read by a role that may only
// SELECT), with the demo users: consulta has no control rule on the lists, taller has
// "?Select:2" of the area list greyed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/dt40/Schema.h"
#include "platform/grd55/Demo.h"
#include "platform/grd55/Schema.h"
#include "platform/runtime/Text.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Far more areas than a page; the second is longer than the column's picture.
std::vector<std::string> areaCodes() {
  std::vector<std::string> codes{ "A01", "ADMINISTRACION-CENTR" };
  char buf[8];
  for (int i = 1; i <= 148; ++i) {
    std::snprintf(buf, sizeof buf, "N%03d", i);
    codes.push_back(buf);
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}
std::string areaName(const std::string& code) { return "Área " + code; }
// A row as the list shows it: "@s3" and "@s20" cut the code and the name.
json shownArea(const std::string& code) {
  return json::array({ rt::utf8Left(code, 3), std::string(rt::clip(rt::utf8Left(areaName(code), 20))) });
}

struct ScriptRun {
  int status = -1;
  std::vector<json> lines;
  std::string out, err;
  std::vector<json> with(const std::string& key) const {
    std::vector<json> found;
    for (const auto& l : lines)
      if (l.contains(key)) found.push_back(l);
    return found;
  }
};

class ListsScriptTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    password = test::randomPassword();
    url = scratch().url();
    auto w = scratch().openWritable();
    dt40::createSchema(*w);
    grd55::createSecuritySchema(*w);
    grd55::addDemoUsers(*w, password);
    auto insert = w->prepare("INSERT INTO ARE (AREA, DESCRIPCION) VALUES (?, ?)");
    for (const std::string& code : areaCodes()) {
      insert->reset();
      insert->bindText(1, code);
      insert->bindText(2, areaName(code));
      insert->step();
    }
    w->execute("INSERT INTO DPT (DPTO, DESCRIPCION) VALUES ('01', 'Operaciones'), ('100', 'Gerencia General')");
    // Repairs out: expected back on 10 and 20 March 2026, and one returned.
    w->execute(
        "INSERT INTO NRP (N_SALIDA, NRO_MAQUINA, PROVEEDOR, F_SALIDA, F_ESTIMADA, ESTADO, DESCRIPCION) VALUES "
        "(1, 'EQ-B', 'TAL-2', '2026-03-01', '2026-03-10', '', 'Bomba'), "
        "(2, 'EQ-A', 'TAL-1', '2026-03-01', '2026-03-20', 'E', 'Motor'), "
        "(3, 'EQ-D', 'TAL-1', '2026-03-01', '2026-03-15', 'R', 'Alternador')");
    if (engine() == db::Engine::PostgreSQL) {
      const std::string role = test::uniqueName("kelvo_lector");
      scratch().dropRoleAtEnd(role);
      const std::string rolePassword = test::randomPassword();
      dt40::grantReadOnlyRole(*w, role, rolePassword);
      grd55::grantSecurityReadOnly(*w, role);
      url = scratch().urlAs(role, rolePassword);
    }
    dir = fs::temp_directory_path() / test::uniqueName("kelvo_lists_script_");
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
    EngineTest::TearDown();
  }

  ScriptRun run(const std::string& user, const std::string& script) {
    const fs::path in = dir / "script.txt", out = dir / "out.txt", err = dir / "err.txt";
    std::ofstream(in) << script;
    const std::string cmd = "KELVO_SCRIPT_TIMEOUT=120 KELVO_PASSWORD=" + shellQuoted(password) + " " +
                            shellQuoted(KELVO_EXECUTABLE) + " script --db " + shellQuoted(url) + " --settings " +
                            shellQuoted((dir / "Kelvo.INI").string()) + " --user " + shellQuoted(user) + " < " +
                            shellQuoted(in.string()) + " > " + shellQuoted(out.string()) + " 2> " +
                            shellQuoted(err.string());
    const int raw = std::system(cmd.c_str());
    ScriptRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream so, se;
    so << std::ifstream(out).rdbuf();
    se << std::ifstream(err).rdbuf();
    r.out = so.str();
    r.err = se.str();
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_NO_THROW(r.lines.push_back(json::parse(line))) << "no es JSON: " << line;
    }
    return r;
  }
  static json control(const json& dump, std::string_view use) {
    for (const auto& c : dump.at("controls"))
      if (rt::equalNoCase(c.at("use").get<std::string>(), use)) return c;
    return json();
  }

  std::string password, url;
  fs::path dir;
};

TEST_P(ListsScriptTest, selectingAnAreaPrintsResponseOneAndTheWholeChosenCode) {
  const ScriptRun r = run("consulta",
                          "set GlobalRequest 4\n"
                          "call KEVLO:SLCARE\n"
                          "  expect Kevlo:SlcARE\n"
                          "  select ?BROWSE:1 2\n"
                          "  dump\n"
                          "  press ?SELECT:2\n"
                          "end\n"
                          "print ARE:AREA\n"
                          "print ARE:DESCRIPCION\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto calls = r.with("call");
  ASSERT_EQ(calls.size(), 1u) << r.out;
  EXPECT_EQ(calls[0]["GlobalResponse"], 1);
  const json list = control(r.with("window").at(0), "?BROWSE:1");
  EXPECT_EQ(list["rows"][1], shownArea("ADMINISTRACION-CENTR"));
  EXPECT_EQ(list["rows"][1][0], "ADM");
  const auto prints = r.with("print");
  ASSERT_EQ(prints.size(), 2u) << r.out;
  EXPECT_EQ(prints[0], (json{ { "print", "ARE:AREA" }, { "value", "ADMINISTRACION-CENTR" } }));
  EXPECT_EQ(prints[1], (json{ { "print", "ARE:DESCRIPCION" }, { "value", areaName("ADMINISTRACION-CENTR") } }));
}

TEST_P(ListsScriptTest, rowsOfTheAreaListReturnsEveryRowInKeyOrder) {
  const ScriptRun r = run("consulta", "call KEVLO:SLCARE\n  dump\n  rows ?BROWSE:1\n  close\nend\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  json expected = json::array();
  for (const std::string& code : areaCodes()) expected.push_back(shownArea(code));
  ASSERT_EQ(r.with("rows").size(), 1u) << r.out;
  EXPECT_EQ(r.with("rows")[0]["data"], expected);
  EXPECT_LT(control(r.with("window").at(0), "?BROWSE:1")["rows"].size(), expected.size());
  EXPECT_EQ(r.with("call").at(0)["GlobalResponse"], 2);
}

TEST_P(ListsScriptTest, theSelectButtonIsGreyedForTheWorkshopGroupAndHiddenWithoutTheSelectRequest) {
  const ScriptRun greyed = run("taller", "set GlobalRequest 4\ncall KEVLO:SLCARE\n  dump\n  close\nend\n");
  ASSERT_EQ(greyed.status, 0) << greyed.out << greyed.err;
  const json select = control(greyed.with("window").at(0), "?SELECT:2");
  EXPECT_EQ(select["visible"], true);
  EXPECT_EQ(select["enabled"], false);

  const ScriptRun refused = run("taller", "set GlobalRequest 4\ncall KEVLO:SLCARE\n  press ?SELECT:2\nend\n");
  EXPECT_NE(refused.status, 0) << "a greyed button cannot be pressed";

  const ScriptRun hidden = run("consulta", "call KEVLO:SLCDPT\n  dump\n  close\nend\n");
  ASSERT_EQ(hidden.status, 0) << hidden.out << hidden.err;
  EXPECT_EQ(control(hidden.with("window").at(0), "?SELECT:2")["visible"], false);
  EXPECT_EQ(control(hidden.with("window").at(0), "?BROWSE:1")["rows"],
            (json::array({ json::array({ "01", "Operaciones" }), json::array({ "10", "Gerencia General" }) })));
  EXPECT_EQ(hidden.with("call").at(0)["GlobalResponse"], 2);
}

TEST_P(ListsScriptTest, theAreaListsPopupMovesExportsAndSelectsOnlyWhereItsSelectButtonCan) {
  const fs::path file = dir / "áreas.csv";
  const ScriptRun r = run("consulta",
                          "set GlobalRequest 4\n"
                          "call KEVLO:SLCARE\n"
                          "  popup ?BROWSE:1 último\n"
                          "  popup ?BROWSE:1 exportar \"" +
                              file.string() +
                              "\"\n"
                              "  popup ?BROWSE:1 seleccionar\n"
                              "end\n"
                              "print ARE:AREA\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.with("call").at(0)["GlobalResponse"], 1);
  EXPECT_EQ(r.with("print").at(0)["value"], areaCodes().back());
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), areaCodes().size() + 1) << "the heading and every area";
  EXPECT_EQ(lines.front(), "Area,Descripción\r");
  const json last = shownArea(areaCodes().back());
  EXPECT_EQ(lines.back(), last[0].get<std::string>() + "," + last[1].get<std::string>() + "\r");

  const ScriptRun greyed =
      run("taller", "set GlobalRequest 4\ncall KEVLO:SLCARE\n  popup ?BROWSE:1 seleccionar\nend\n");
  EXPECT_NE(greyed.status, 0) << "the rights grey the item with the button";
  const json items = greyed.with("popup").at(0)["popup"]["items"];
  EXPECT_NE(std::find(items.begin(), items.end(), json{ { "text", "Seleccionar" }, { "enabled", false } }), items.end())
      << items;
}

// The dialog roads: dates typed (never leaving the entries) and a button pressed open the
// window named, which lists the rows of those dates; the dialog stays and shows them again.
struct RoadCase {
  std::string dialog;
  std::vector<std::pair<std::string, std::string>> typed;  // entry, date
  std::string button, opened;
  std::vector<std::string> equipment;  // of the rows listed
};

TEST_P(ListsScriptTest, theDateDialogsOpenTheirListsOnTheTypedDates) {
  const std::vector<RoadCase> roads{
    { "KEVLO:WNDSLCNRPPEND",
      { { "?GLO:FECHA_D", "10.03.26" }, { "?GLO:FECHA_H", "20.03.26" } },
      "?BUTTON2",
      "Kevlo:SlcNRPpend",
      { "EQ-A", "EQ-B" } },
    { "KEVLO:WNDSLCNRPPEND",
      { { "?GLO:FECHA_D", "11.03.26" }, { "?GLO:FECHA_H", "20.03.26" } },
      "?BUTTON2",
      "Kevlo:SlcNRPpend",
      { "EQ-A" } },
    { "KEVLO:WNDSLCNRPVENC", { { "?GLO:FECHA_H", "19.03.26" } }, "?BUTTON2", "Kevlo:SlcNRPvenc", { "EQ-B" } },
  };
  for (const RoadCase& c : roads) {
    SCOPED_TRACE(c.dialog + " " + c.typed.front().second);
    std::string script = "call " + c.dialog + "\n";
    for (const auto& [entry, date] : c.typed) script += "  type " + entry + " " + date + "\n";
    script += "  press " + c.button + "\n  expect " + c.opened + "\n  rows ?BROWSE:1\n  close\n  dump\n  close\nend\n";
    const ScriptRun r = run("consulta", script);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> equipment;
    const json rows = r.with("rows").at(0)["data"];
    for (const json& row : rows) equipment.push_back(row[0].get<std::string>());
    EXPECT_EQ(equipment, c.equipment) << r.out;
    const json dialog = r.with("window").at(0);
    for (const auto& [entry, date] : c.typed) EXPECT_EQ(control(dialog, entry)["text"], date) << entry;
  }
}

// The date-range dialog's four consultations, called on the dates typed; while one is not in
// this version, it says so by its procedure's name.
TEST_P(ListsScriptTest, theDateRangeDialogsButtonsCallTheirConsultationsOnTheTypedDates) {
  const std::vector<std::pair<std::string, std::string>> buttons{
    { "?BUTTON2", "(Kelvo:SlcMSIprgfech)" },
    { "?BUTTON3", "(Kevlo:SlcHMPfech)" },
    { "?BUTTON4", "(Kevlo:SlcNAC)" },
    { "?BUTTON5", "(Kevlo:SlcNOC)" },
  };
  for (const auto& [button, called] : buttons) {
    SCOPED_TRACE(button);
    const ScriptRun r = run("consulta",
                            "call KELVO:WNDENTREFECHA\n  type ?GLO:FECHA_D 10.03.26\n  type ?GLO:FECHA_H 20.03.26\n"
                            "  press " +
                                button + "\n  answer ok\n  close\nend\nprint GLO:FECHA_D\nprint GLO:FECHA_H\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_EQ(r.with("message").size(), 1u) << r.out;
    EXPECT_NE(r.with("message")[0]["message"]["text"].get<std::string>().find(called), std::string::npos) << r.out;
    const auto prints = r.with("print");
    ASSERT_EQ(prints.size(), 2u) << r.out;
    EXPECT_EQ(prints[0]["value"], "2026-03-10");
    EXPECT_EQ(prints[1]["value"], "2026-03-20");
  }
}

KELVO_INSTANTIATE_ENGINES(ListsScriptTest);

}  // namespace
}  // namespace kelvo
