// The repair lists and their date windows through their exported entries, headless, on a
// database of each engine: which repairs each list shows, in which order, and the dates the
// date windows hand on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/data/ModuleVariables.h"
#include "kelvo/frame/Codes.h"
#include "platform/runtime/Date.h"
#include "tests/kelvo/support/ModuleWindowTest.h"

namespace kelvo {
namespace {

using nlohmann::json;

// Six exits: on the lower and the upper bound of 10-20 March, a day before and after, one
// returned ("R"), one with no expected date and a blank state.
class RepairsTest : public test::ModuleWindowTest {
 protected:
  void SetUp() override {
    ModuleWindowTest::SetUp();
    if (IsSkipped()) return;
    put("NRP",
        { "N_SALIDA", "NRO_MAQUINA", "PROVEEDOR", "F_SALIDA", "F_ESTIMADA", "F_ENTRADA", "ESTADO", "DESCRIPCION" },
        {
            { "1", "EQ-B", "TAL-2", "2026-03-01", "2026-03-10", std::nullopt, "", "Bomba" },
            { "2", "EQ-A", "TAL-1", "2026-03-01", "2026-03-20", std::nullopt, "E", "Motor" },
            { "3", "EQ-C", "TAL-3", "2026-03-01", "2026-03-09", std::nullopt, "", "Radiador" },
            { "4", "EQ-A", "TAL-3", "2026-03-01", "2026-03-21", std::nullopt, "", "Chasis" },
            { "5", "EQ-D", "TAL-1", "2026-03-01", "2026-03-15", "2026-03-12", "R", "Alternador" },
            { "6", "EQ-E", "TAL-2", "2026-03-01", std::nullopt, std::nullopt, "", "Frenos" },
        });
    open();
  }
  static rt::Long day(const char* iso) { return *rt::dateFromIso(iso); }
  // The exit numbers of every row the list would show, in its order; `exit` is the column
  // that shows them.
  std::vector<std::string> exits(std::size_t exit) const {
    std::vector<std::string> out;
    const json data = ui.with("rows").at(0)["data"];
    for (const json& row : data) out.push_back(row[exit].get<std::string>());
    return out;
  }
};

struct PendingCase {
  std::string entry;
  const char *from, *to;
  std::vector<std::string> exits;  // by equipment, then exit
};

TEST_P(RepairsTest, pendingListsShowRepairsStillOutExpectedWithinTheirDatesBothIncluded) {
  const std::vector<PendingCase> cases{
    { "KEVLO:SLCNRPPEND", "2026-03-10", "2026-03-20", { "2", "1" } },
    { "KEVLO:SLCNRPPEND", "2026-03-10", "2026-03-10", { "1" } },
    { "KEVLO:SLCNRPPEND", "2026-03-20", "2026-03-10", {} },  // reversed bounds
    { "KEVLO:SLCNRPVENC", "2026-03-10", "2026-03-20", { "2", "1", "3", "6" } },
    { "KEVLO:SLCNRPVENC", "2026-03-10", "2026-03-09", { "3", "6" } },
    { "KEVLO:SLCNRPVENC", "2026-03-10", "2026-03-21", { "2", "4", "1", "3", "6" } },
  };
  for (const PendingCase& c : cases) {
    SCOPED_TRACE(c.entry + " " + c.from + ".." + c.to);
    data::GLO().FECHA_D = day(c.from);
    data::GLO().FECHA_H = day(c.to);
    ASSERT_TRUE(call(c.entry, "rows ?Browse:1\nclose\n"));
    EXPECT_EQ(exits(1), c.exits);
    EXPECT_EQ(data::GLO().FECHA_D, day(c.from)) << "the list leaves the dates as they were";
  }
}

TEST_P(RepairsTest, everyRepairIsListedInTheOrderOfItsTabAndOnlyReturnedOnesAreMarked) {
  struct TabCase {
    int tab;
    std::vector<std::string> exits;
  };
  const std::vector<TabCase> tabs{
    { 1, { "1", "2", "3", "4", "5", "6" } },  // "Por No. de Salida"
    { 2, { "2", "4", "1", "3", "5", "6" } },  // "Por Equipo"
    { 3, { "2", "5", "1", "6", "3", "4" } },  // "Por Taller de Servicio"
  };
  for (const TabCase& t : tabs) {
    SCOPED_TRACE(t.tab);
    ASSERT_TRUE(call("KEVLO:SLCNRP", "tab ?CurrentTab " + std::to_string(t.tab) + "\nrows ?Browse:1\nclose\n"));
    EXPECT_EQ(exits(0), t.exits);
    for (const json& row : ui.with("rows").at(0)["data"]) EXPECT_EQ(row[7], row[0] == "5" ? "¹" : "") << row.dump();
  }
}

TEST_P(RepairsTest, locatorEntryOfTheChosenOrderMovesToTheFirstRepairFromTheTypedValue) {
  data::GLO().FECHA_H = day("2026-03-31");
  ASSERT_TRUE(call("KEVLO:SLCNRPVENC", "type ?NRP:NRO_MAQUINA EQ-C\naccept ?NRP:NRO_MAQUINA\ndump\nclose\n"));
  const json list = control(dumps().at(0), "?Browse:1");
  EXPECT_EQ(list["rows"][list["selected"].get<int>() - 1][0], "EQ-C");

  ASSERT_TRUE(
      call("KEVLO:SLCNRP", "tab ?CurrentTab 3\ntype ?NRP:PROVEEDOR TAL-3\naccept ?NRP:PROVEEDOR\ndump\nclose\n"));
  const json byWorkshop = control(dumps().at(0), "?Browse:1");
  EXPECT_EQ(byWorkshop["rows"][byWorkshop["selected"].get<int>() - 1][0], "3");
}

TEST_P(RepairsTest, dateWindowHandsTheTypedDatesToItsListAndStaysOpenShowingThem) {
  // Typed dates are taken without leaving the entry; "Aceptar" twice with other dates in
  // between opens the list twice with the dates then shown.
  ASSERT_TRUE(call("KEVLO:WNDSLCNRPPEND",
                   "type ?GLO:FECHA_D 10.03.26\ntype ?GLO:FECHA_H 20.03.26\npress ?Button2\n"
                   "expect Kevlo:SlcNRPpend\nrows ?Browse:1\nclose\n"
                   "type ?GLO:FECHA_H 21.03.26\npress ?Button2\nexpect Kevlo:SlcNRPpend\nrows ?Browse:1\nclose\n"
                   "dump\nclose\n"));
  const auto rows = ui.with("rows");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["data"].size(), 2u);
  EXPECT_EQ(rows[1]["data"].size(), 3u);
  EXPECT_EQ(shown(lastDump("Kevlo:WndSlcNRPpend"), "?GLO:FECHA_H"), "21.03.26");
  EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);

  ASSERT_TRUE(call("KEVLO:WNDSLCNRPPEND", "dump\nclose\n"));
  EXPECT_EQ(shown(dumps().at(0), "?GLO:FECHA_D"), "10.03.26") << "reopened, the window shows the dates again";
}

TEST_P(RepairsTest, calendarButtonReplacesATypedDateAndAnUnreadableDateIsRefusedKeepingTheOld) {
  data::GLO().FECHA_H = day("2026-03-20");
  ASSERT_TRUE(call("KEVLO:WNDSLCNRPVENC",
                   "type ?GLO:FECHA_H 01.01.26\npress ?Button3\npick 2026-03-09\ndump\n"
                   "type ?GLO:FECHA_H 45.13.26\naccept ?GLO:FECHA_H\nanswer ok\ndump\nclose\n"));
  EXPECT_EQ(shown(dumps().at(0), "?GLO:FECHA_H"), "09.03.26");
  const auto messages = ui.with("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0]["message"]["text"].get<std::string>().find("45.13.26"), std::string::npos);
  EXPECT_EQ(data::GLO().FECHA_H, day("2026-03-09"));
}

KELVO_INSTANTIATE_ENGINES(RepairsTest);

}  // namespace
}  // namespace kelvo
