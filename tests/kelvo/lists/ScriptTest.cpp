// The area and department lists through `kelvo script`, run as a program on a database of
// each engine made here (PostgreSQL read by a role that may only SELECT), with the demo
// users: consulta has no control rule on the lists, taller has "?Select:2" of the area list
// greyed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/dt40/Schema.h"
#include "platform/grd55/Demo.h"
#include "platform/grd55/Schema.h"
#include "platform/runtime/Text.h"
#include "tests/support/KelvoScript.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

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

using test::ScriptRun;

class ListsScriptTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    password = test::randomPassword();
    url = test::scriptDatabase(scratch(), password, [&](db::Connection& w) {
      auto insert = w.prepare("INSERT INTO ARE (AREA, DESCRIPCION) VALUES (?, ?)");
      for (const std::string& code : areaCodes()) {
        insert->reset();
        insert->bindText(1, code);
        insert->bindText(2, areaName(code));
        insert->step();
      }
      w.execute("INSERT INTO DPT (DPTO, DESCRIPCION) VALUES ('01', 'Operaciones'), ('100', 'Gerencia General')");
    });
    dir = fs::temp_directory_path() / test::uniqueName("kelvo_lists_script_");
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
    EngineTest::TearDown();
  }

  ScriptRun run(const std::string& user, const std::string& script) {
    return test::runKelvoScript(KELVO_EXECUTABLE, dir, url, user, password, script);
  }
  static json control(const json& dump, std::string_view use) { return test::dumpedControl(dump, use); }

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

KELVO_INSTANTIATE_ENGINES(ListsScriptTest);

}  // namespace
}  // namespace kelvo
