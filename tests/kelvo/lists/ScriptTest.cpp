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
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "tests/kelvo/lists/DetailFixture.h"
#include "tests/support/KelvoScript.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Far more areas than a page; the second is longer than the column's picture.
std::vector<std::string> areaCodes() {
  // The second code is 20 characters long, while the list's code column shows three. Sorted, it
  // follows "A01" ('0' sorts before 'D') and precedes the N codes, so it is row 2 of the list; the
  // tests rely on that place.
  std::vector<std::string> codes{ "A01", "ADMINISTRACION-CENTR" };
  char buf[8];
  for (int i = 1; i <= 148; ++i) {
    std::snprintf(buf, sizeof buf, "N%03d", i);
    codes.push_back(buf);
  }
  // Sorted so that the vector can serve directly as the expected key order. With 148 numbered
  // codes and the two above there are 150 areas, and the last is "N148".
  std::sort(codes.begin(), codes.end());
  return codes;
}
std::string areaName(const std::string& code) { return "Área " + code; }
// A row as the list shows it: "@s3" and "@s20" cut the code and the name.
json shownArea(const std::string& code) {
  // The shown code is not unique: "N140" to "N148" all show as "N14", and the name beside it tells
  // them apart, as in "N14", "Área N148". Compare whole rows, not the code alone.
  return json::array({ rt::utf8Left(code, 3), std::string(rt::clip(rt::utf8Left(areaName(code), 20))) });
}

using test::ScriptRun;

// Gives each test a freshly filled database and a scratch directory, then lets it run scripts
// against them through run(). A test sees the program from outside: its exit status and the
// records it prints, which ScriptRun::with picks out by kind.
class ListsScriptTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so it has to be checked
    // here before a database is used.
    if (IsSkipped()) return;
    password = test::randomPassword();
    // The callback fills the tables through a connection that may write. The url that comes back,
    // with this password, is what the scripts later connect with.
    url = test::scriptDatabase(scratch(), password, [&](db::Connection& w) {
      auto insert = w.prepare("INSERT INTO ARE (AREA, DESCRIPCION) VALUES (?, ?)");
      for (const std::string& code : areaCodes()) {
        // One prepared statement serves all the areas, so it is reset before the next pair of
        // values is bound. Parameters count from 1.
        insert->reset();
        insert->bindText(1, code);
        insert->bindText(2, areaName(code));
        insert->step();
      }
      // The department "100" is one character longer than the list's code column shows; it comes
      // out as "10" in the test of the hidden button.
      w.execute("INSERT INTO DPT (DPTO, DESCRIPCION) VALUES ('01', 'Operaciones'), ('100', 'Gerencia General')");
      for (const std::string& sql : test::detailFixture()) w.execute(sql);
      // Repairs out: expected back on 10 and 20 March 2026, and one returned.
      w.execute(
          "INSERT INTO NRP (N_SALIDA, NRO_MAQUINA, PROVEEDOR, F_SALIDA, F_ESTIMADA, ESTADO, DESCRIPCION) VALUES "
          "(1, 'EQ-B', 'TAL-2', '2026-03-01', '2026-03-10', '', 'Bomba'), "
          "(2, 'EQ-A', 'TAL-1', '2026-03-01', '2026-03-20', 'E', 'Motor'), "
          "(3, 'EQ-D', 'TAL-1', '2026-03-01', '2026-03-15', 'R', 'Alternador')");
    });
    // Set only once the skip check is passed, so an empty dir tells TearDown that no directory was
    // made.
    dir = fs::temp_directory_path() / test::uniqueName("kelvo_lists_script_");
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // gtest calls TearDown after a skipped SetUp too, and then dir is still empty. The error_code
    // overload keeps a failed removal from throwing out of the teardown.
    if (!dir.empty()) fs::remove_all(dir, ec);
    EngineTest::TearDown();
  }

  // Both demo users log in with the same generated password, so a test changes rights by naming
  // another user and nothing else.
  ScriptRun run(const std::string& user, const std::string& script) {
    return test::runKelvoScript(KELVO_EXECUTABLE, dir, url, user, password, script);
  }
  static json control(const json& dump, std::string_view use) { return test::dumpedControl(dump, use); }

  std::string password, url;
  fs::path dir;
};

// The script counts rows from 1 and the dump from 0, so "select ?BROWSE:1 2" and rows[1] are the
// same area. Its cell reads "ADM", yet the fields printed after the call hold all 20 characters:
// the choice returns the record, not the text on show.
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
  // An assertion rather than an expectation, because calls[0] is read next.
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

// The dump holds the rows the list has loaded, while "rows" walks the whole list, so the two
// answers differ in size. Leaving by "close" without a choice gives response 2.
TEST_P(ListsScriptTest, rowsOfTheAreaListReturnsEveryRowInKeyOrder) {
  const ScriptRun r = run("consulta", "call KEVLO:SLCARE\n  dump\n  rows ?BROWSE:1\n  close\nend\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  json expected = json::array();
  for (const std::string& code : areaCodes()) expected.push_back(shownArea(code));
  ASSERT_EQ(r.with("rows").size(), 1u) << r.out;
  EXPECT_EQ(r.with("rows")[0]["data"], expected);
  // Shows that the list really was paged. If one page held all 150 areas, the comparison above
  // would not prove that "rows" goes past it.
  EXPECT_LT(control(r.with("window").at(0), "?BROWSE:1")["rows"].size(), expected.size());
  EXPECT_EQ(r.with("call").at(0)["GlobalResponse"], 2);
}

// Two separate causes are told apart here: rights grey the button but leave it visible, while a
// call without the select request (4) hides it. The hidden case uses consulta, which has no rule
// on the lists, so the rights cannot be what hides it.
TEST_P(ListsScriptTest, theSelectButtonIsGreyedForTheWorkshopGroupAndHiddenWithoutTheSelectRequest) {
  const ScriptRun greyed = run("taller", "set GlobalRequest 4\ncall KEVLO:SLCARE\n  dump\n  close\nend\n");
  ASSERT_EQ(greyed.status, 0) << greyed.out << greyed.err;
  const json select = control(greyed.with("window").at(0), "?SELECT:2");
  EXPECT_EQ(select["visible"], true);
  EXPECT_EQ(select["enabled"], false);

  // Needs a run of its own, because the refused press makes the whole script end with a non-zero
  // status.
  const ScriptRun refused = run("taller", "set GlobalRequest 4\ncall KEVLO:SLCARE\n  press ?SELECT:2\nend\n");
  EXPECT_NE(refused.status, 0) << "a greyed button cannot be pressed";

  const ScriptRun hidden = run("consulta", "call KEVLO:SLCDPT\n  dump\n  close\nend\n");
  ASSERT_EQ(hidden.status, 0) << hidden.out << hidden.err;
  EXPECT_EQ(control(hidden.with("window").at(0), "?SELECT:2")["visible"], false);
  // The code "100" is cut to two characters by the column, hence "10". The rows also show key
  // order, "01" before "100".
  EXPECT_EQ(control(hidden.with("window").at(0), "?BROWSE:1")["rows"],
            (json::array({ json::array({ "01", "Operaciones" }), json::array({ "10", "Gerencia General" }) })));
  EXPECT_EQ(hidden.with("call").at(0)["GlobalResponse"], 2);
}

// The three popup items run in one call and build on each other: "último" moves to the last area,
// the export writes the whole list wherever the cursor stands, and "seleccionar" then returns the
// area moved to. The printed value is the full "N148", though the list shows "N14".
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
  // Opened in binary so that the carriage returns reach the comparison on any platform. getline
  // splits at the line feed and leaves "\r" at the end of each line.
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // 150 areas and one heading make 151 lines. Checked with an assertion because front() and back()
  // are read below.
  ASSERT_EQ(lines.size(), areaCodes().size() + 1) << "the heading and every area";
  EXPECT_EQ(lines.front(), "Area,Descripción\r");
  // The file carries the cells as the list shows them, not the stored fields: the last line is
  // "N14,Área N148" and a carriage return.
  const json last = shownArea(areaCodes().back());
  EXPECT_EQ(lines.back(), last[0].get<std::string>() + "," + last[1].get<std::string>() + "\r");

  const ScriptRun greyed =
      run("taller", "set GlobalRequest 4\ncall KEVLO:SLCARE\n  popup ?BROWSE:1 seleccionar\nend\n");
  EXPECT_NE(greyed.status, 0) << "the rights grey the item with the button";
  // The popup's items are printed although the script then fails, so a failed run can still show
  // why: the item is there, with enabled false.
  const json items = greyed.with("popup").at(0)["popup"]["items"];
  EXPECT_NE(std::find(items.begin(), items.end(), json{ { "text", "Seleccionar" }, { "enabled", false } }), items.end())
      << items;
}

// Each window of the fuel, accident, crew, worker, instruction and material lists, opened by
// a script with the values it reads set first: its title, and values shown through the
// pictures of its controls and columns.
TEST_P(ListsScriptTest, everyDetailListOpensAndShowsItsValuesThroughItsPictures) {
  // One expected text. With row and column at -1 it is compared with the control's own text;
  // otherwise both count from 0 and name a cell among the dumped rows of a list.
  struct Shown {
    const char* control;
    int row, column;  // -1: the control's own text
    const char* text;
  };
  // One window to open. The steps are script lines put between the call and the dump, so each must
  // end with a newline; an empty string dumps the window as it opens.
  struct Case {
    const char* entry;
    const char* title;
    const char* steps;
    std::vector<Shown> shown;
  };
  // All the cases go into one script in this order, and each adds exactly one dump and one call,
  // so results are matched to cases by index. A step that dumped or called again would shift the
  // ones after it.
  const std::vector<Case> cases{
    { "KEVLO:SLCEQC",
      "Combustible por Equipo",
      "select ?BROWSE:1 2\n",
      { { "?LOC:Q_GALONES", -1, -1, "16" },  // @n14.0
        { "?LOC:VALOR", -1, -1, "160.88" },  // @n14.2
        { "?LIST", 0, 2, "31.10.26" },       // @D5.
        { "?LIST", 0, 3, "10.00" },          // @n8.2
        { "?LIST", 1, 4, "10" } } },         // @n10
    { "KEVLO:SLCNOC",
      "Consumos de Combustible",
      "",
      { { "?GLO:FECHA_D", -1, -1, "01.11.26" },  // @d5.
        { "?GLO:FECHA_H", -1, -1, "30.11.26" },
        { "?LOC:Q_GALONES", -1, -1, "6" },                                                   // @n8.0
        { "?LOC:VALOR", -1, -1, "60.88" } } },                                               // @n10.2
    { "KEVLO:SLCNAC", "Accidentes de Máquinaria", "", { { "?BROWSE:1", 0, 3, "08:30" } } },  // @t1
    { "KEVLO:SLCTCU", "Cuadrillas", "", { { "?LOC:TOT_EMPL", -1, -1, "3" }, { "?BROWSE:1", 0, 3, "3" } } },
    { "KEVLO:SLCCUA",
      "Cuadrillas de Preventivo",
      "",
      { { "?MSI:NRO_MAQUINA", -1, -1, "CTA-0001" },
        { "?LOC:HE", -1, -1, "3" },
        { "?LOC:HR", -1, -1, "3" },
        { "?BROWSE:1", 1, 4, "1.0" } } },  // @n6.1
    { "KEVLO:SLCTCT", "Trabajadores por Cuadrilla", "", { { "?CUA:NMB_CUAD", -1, -1, "AA" } } },
    { "KEVLO:SLCTCTHMP",
      "Trabajadores de Cuadrilla",
      "",
      { { "?GLO:NMB_CUAD", -1, -1, "BB" }, { "?BROWSE:1", 0, 1, "Rojas" } } },
    { "KEVLO:SLCINS",
      "Instrucciones del preventivo",
      "",
      { { "?MSI:PERIOD", -1, -1, "1M" }, { "?BROWSE:1", 0, 1, "00010" } } },  // @N05
    { "KEVLO:SLCMAT", "Materiales de Preventivo", "", { { "?BROWSE:1", 0, 2, "4.5" } } },
  };
  // Set before the first call because the windows read these variables when they open. The two
  // crew variables differ so that a window reading the wrong one shows: "KEVLO:SLCTCT" has to show
  // AA from CUA:NMB_CUAD and "KEVLO:SLCTCTHMP" BB from GLO:NMB_CUAD.
  std::string script =
      "set GLO:FECHA_D 2026-11-01\nset GLO:FECHA_H 2026-11-30\nset GLO:NMB_CUAD BB\n"
      "set MSI:NRO_MAQUINA CTA-0001\nset MSI:PERIOD 1M\nset CUA:NMB_CUAD AA\n";
  for (const Case& c : cases) script += std::string("call ") + c.entry + "\n" + c.steps + "  dump\n  close\nend\n";
  const ScriptRun r = run("consulta", script);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto dumps = r.with("window");
  // Guards the indexing below, where dumps[i] is taken to belong to cases[i].
  ASSERT_EQ(dumps.size(), cases.size()) << r.out;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(dumps[i]["title"], c.title);
    EXPECT_EQ(r.with("call").at(i)["GlobalResponse"], 2);
    for (const Shown& s : c.shown) {
      SCOPED_TRACE(s.control);
      // The class name is needed: the local variable is already in scope within its own
      // initialiser and hides the member function.
      const json control = ListsScriptTest::control(dumps[i], s.control);
      if (s.row < 0)
        EXPECT_EQ(control["text"], s.text);
      else
        EXPECT_EQ(control["rows"].at(s.row).at(s.column), s.text);
    }
  }
}

// The dialog roads: dates typed (never leaving the entries) and a button pressed open the
// window named, which lists the rows of those dates; the dialog stays and shows them again.
struct RoadCase {
  std::string dialog;
  // Typed in this order, as day.month.year with a two-digit year.
  std::vector<std::pair<std::string, std::string>> typed;  // entry, date
  std::string button, opened;
  std::vector<std::string> equipment;  // of the rows listed
};

TEST_P(ListsScriptTest, theDateDialogsOpenTheirListsOnTheTypedDates) {
  // The fixture's open repairs are expected back on 10 March (EQ-B) and 20 March (EQ-A). The range
  // 10 to 20 lists both, so its two ends count; starting on the 11th drops EQ-B, and an end on the
  // 19th drops EQ-A. EQ-D, due on the 15th, lies within the first two ranges but is left out as
  // returned.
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
    // No accept follows the typing, so the button itself has to take over the typed dates before
    // it opens the list.
    for (const auto& [entry, date] : c.typed) script += "  type " + entry + " " + date + "\n";
    // The first close leaves the opened list and the second the dialog. The dump stands between
    // them, so it shows the dialog after its list has gone, which proves that it stayed open.
    script += "  press " + c.button + "\n  expect " + c.opened + "\n  rows ?BROWSE:1\n  close\n  dump\n  close\nend\n";
    const ScriptRun r = run("consulta", script);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> equipment;
    const json rows = r.with("rows").at(0)["data"];
    // Column 0 is the equipment. The order is compared as well: EQ-A comes first although its
    // repair has the higher number.
    for (const json& row : rows) equipment.push_back(row[0].get<std::string>());
    EXPECT_EQ(equipment, c.equipment) << r.out;
    const json dialog = r.with("window").at(0);
    // The dates must read exactly as typed, so returning from the list may neither clear nor
    // reformat them.
    for (const auto& [entry, date] : c.typed) EXPECT_EQ(control(dialog, entry)["text"], date) << entry;
  }
}

// The date-range dialog's four consultations, called on the dates typed: each opens on them.
TEST_P(ListsScriptTest, theDateRangeDialogsButtonsCallTheirConsultationsOnTheTypedDates) {
  // The steps hold everything between the press and the dialog's own close. They dump the opened
  // window but not the dialog, so the first dump belongs to the opened window.
  struct ButtonCase {
    std::string button, steps;
    std::string opened;  // the window dumped
    std::string shown;   // the first date as that window's picture shows it
  };
  // The same typed date looks different in one window: "Kevlo:SlcHMPfech" shows a four-digit year,
  // 10.03.2026, where the others show 10.03.26.
  const std::vector<ButtonCase> buttons{
    { "?BUTTON2", "  expect Kelvo:SlcMSIprgfech\n  dump\n  close\n", "Kelvo:SlcMSIprgfech", "10.03.26" },
    { "?BUTTON3", "  expect Kevlo:SlcHMPfech\n  dump\n  close\n", "Kevlo:SlcHMPfech", "10.03.2026" },
    { "?BUTTON4", "  expect Kevlo:SlcNAC\n  dump\n  close\n", "Kevlo:SlcNAC", "10.03.26" },
    { "?BUTTON5", "  expect Kevlo:SlcNOC\n  dump\n  close\n", "Kevlo:SlcNOC", "10.03.26" },
  };
  for (const ButtonCase& c : buttons) {
    SCOPED_TRACE(c.button);
    const ScriptRun r = run("consulta",
                            "call KELVO:WNDENTREFECHA\n  type ?GLO:FECHA_D 10.03.26\n  type ?GLO:FECHA_H 20.03.26\n"
                            "  press " +
                                c.button + "\n" + c.steps + "  close\nend\nprint GLO:FECHA_D\nprint GLO:FECHA_H\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // A message box would mean that the dialog or the consultation objected to the dates.
    EXPECT_TRUE(r.with("message").empty()) << r.out;
    const json opened = r.with("window").at(0);
    EXPECT_EQ(opened["window"], c.opened);
    // When the opened window has no such control the lookup gives null and the picture is not
    // compared. The variables printed below still check the dates for that case.
    if (const json from = control(opened, "?GLO:FECHA_D"); !from.is_null()) {
      EXPECT_EQ(from["text"], c.shown);
    }
    const auto prints = r.with("print");
    ASSERT_EQ(prints.size(), 2u) << r.out;
    // Printed after the dialog has ended, so the typed dates outlive it in the global variables.
    // They print in ISO form: 10.03.26 becomes 2026-03-10.
    EXPECT_EQ(prints[0]["value"], "2026-03-10");
    EXPECT_EQ(prints[1]["value"], "2026-03-20");
  }
}

// The text of a PDF, as poppler's pdftotext reads it; pages end with a form feed.
std::string pdfText(const fs::path& pdf) {
  // The text goes beside the PDF, inside the test's directory, so it is removed with the rest.
  const fs::path txt = pdf.string() + ".txt";
  // "-layout" keeps the columns of a row on one line, which the row parsing in the test depends
  // on. The paths are quoted for the shell.
  const std::string cmd =
      "pdftotext -layout " + test::shellQuoted(pdf.string()) + " " + test::shellQuoted(txt.string());
  // A missing or failing pdftotext gives an empty string, which the caller must check for.
  if (std::system(cmd.c_str()) != 0) return {};
  std::stringstream s;
  s << std::ifstream(txt).rdbuf();
  return s.str();
}

// Exports and prints the same list in one call, so the two files can be compared as text. One
// popup item is named by its full label, quoted because it contains a space.
TEST_P(ListsScriptTest, theAreaListAsAPdfHasEveryAreaInOrderUnderItsHeadingsWithPageNumbersAndThePrintDate) {
  const fs::path pdf = dir / "áreas.pdf", printed = dir / "impreso.pdf";
  const ScriptRun r = run("consulta",
                          "call KEVLO:SLCARE\n"
                          "  popup ?BROWSE:1 \"Exportar PDF...\" \"" +
                              pdf.string() +
                              "\"\n"
                              "  popup ?BROWSE:1 Imprimir \"" +
                              printed.string() +
                              "\"\n"
                              "  close\n"
                              "end\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.with("export").at(0)["export"], pdf.string());
  EXPECT_EQ(r.with("print").at(0)["print"], printed.string());
  const std::string text = pdfText(pdf);
  ASSERT_FALSE(text.empty()) << "pdftotext could not read it";
  EXPECT_EQ(pdfText(printed), text) << "printing without a display writes the same report";

  // Page by page: the title and headings on each, the areas in key order, as the list shows them.
  std::vector<std::string> pages;
  // A page is the text up to a form feed. What follows the last one is not a page and is dropped.
  for (std::size_t at = 0, end; (end = text.find('\f', at)) != std::string::npos; at = end + 1)
    pages.push_back(text.substr(at, end - at));
  ASSERT_GE(pages.size(), 2u) << "150 areas take more than a page";
  const rt::Ymd today = rt::ymdFromDate(rt::today());
  char printedOn[16];
  std::snprintf(printedOn, sizeof printedOn, "%02d/%02d/%04d", today.day, today.month, today.year);
  std::vector<std::string> rows;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    // The title's position must be that of the first character that is neither a blank nor a
    // newline, so nothing may stand above it on the page.
    EXPECT_EQ(pages[p].find("Areas ó Secciones"), pages[p].find_first_not_of(" \n")) << "page " << p + 1;
    EXPECT_NE(pages[p].find("Area"), std::string::npos);
    EXPECT_NE(pages[p].find("Descripción"), std::string::npos);
    EXPECT_NE(pages[p].find("Página " + std::to_string(p + 1)), std::string::npos) << pages[p];
    EXPECT_NE(pages[p].find(std::string("Impreso el ") + printedOn), std::string::npos);
    // Each line is split into its first word and the rest. "N14    Área N148" gives "N14|Área
    // N148"; title, heading and footer lines are passed over because what follows their first word
    // does not begin with "Área ".
    std::istringstream lines(pages[p]);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string code, rest;
      words >> code;
      // std::ws eats the padding between the columns, so the comparison does not depend on their
      // widths.
      std::getline(words >> std::ws, rest);
      if (rest.rfind("Área ", 0) == 0) rows.push_back(code + "|" + rest);
    }
  }
  std::vector<std::string> expected;
  for (const std::string& code : areaCodes()) {
    const json shown = shownArea(code);
    expected.push_back(shown[0].get<std::string>() + "|" + shown[1].get<std::string>());
  }
  // The rows were gathered across the page breaks, so an area lost, repeated or moved at a break
  // fails here.
  EXPECT_EQ(rows, expected);
}

KELVO_INSTANTIATE_ENGINES(ListsScriptTest);

}  // namespace
}  // namespace kelvo
