// The equipment and date-range launchers through their exported entries, headless, on a
// database of each engine: the number checked against the equipment table or chosen in the
// selector, and the values handed to the consultations they open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/data/ModuleVariables.h"
#include "kelvo/frame/Codes.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "tests/kelvo/support/ModuleWindowTest.h"

namespace kelvo {
namespace {

using nlohmann::json;

class LaunchersTest : public test::ModuleWindowTest {
 protected:
  void SetUp() override {
    ModuleWindowTest::SetUp();
    if (IsSkipped()) return;
    put("MAQ", { "NRO_MAQUINA", "DESCRIPCION" },
        { { "EQ-1", "Excavadora" }, { "EQ-2", "Grúa" }, { "EQ-LARGO-12345", "Número de catorce" } });
    open();
    data::GLO().NRO_MAQUINA.assign("");
  }
  std::string number() const { return std::string(rt::clip(data::GLO().NRO_MAQUINA.view())); }
  // Procedures of the windows dumped, in order.
  std::vector<std::string> windows() const {
    std::vector<std::string> out;
    for (const json& d : dumps()) out.push_back(d["window"].get<std::string>());
    return out;
  }
};

struct EntryCase {
  std::string name;
  std::string script;                // after the launcher opened
  std::vector<std::string> windows;  // dumped, in order
  std::string number;                // GLO:NRO_MAQUINA afterwards
};

TEST_P(LaunchersTest, equipmentEntryIsCheckedAgainstTheTableAndTheSelectorOpensOnlyForAnUnknownNumber) {
  const std::string launcher = "Kevlo:WndSlcMAQ", selector = "Tebo9:SlcMAQ";
  const std::vector<EntryCase> cases{
    { "known number, no selector",
      "type ?GLO:NRO_MAQUINA EQ-2\naccept ?GLO:NRO_MAQUINA\ndump\n",
      { launcher },
      "EQ-2" },
    { "blank, no selector", "type ?GLO:NRO_MAQUINA \"\"\naccept ?GLO:NRO_MAQUINA\ndump\n", { launcher }, "" },
    { "unknown, chosen in the selector",
      "type ?GLO:NRO_MAQUINA EQ-9\naccept ?GLO:NRO_MAQUINA\ndump\nlocate ?Browse:1 EQ-1\npress ?Select:2\ndump\n",
      { selector, launcher },
      "EQ-1" },
    { "unknown, selector cancelled: the typed number stays",
      "type ?GLO:NRO_MAQUINA EQ-9\naccept ?GLO:NRO_MAQUINA\ndump\nclose\ndump\n",
      { selector, launcher },
      "EQ-9" },
    { "lookup button, a long number cut to 12",
      "press ?CallLookup\ndump\nlocate ?Browse:1 EQ-L\npress ?Select:2\ndump\n",
      { selector, launcher },
      "EQ-LARGO-123" },
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    data::GLO().NRO_MAQUINA.assign("");
    ASSERT_TRUE(call("KEVLO:WNDSLCMAQ", c.script + "close\n"));
    EXPECT_EQ(windows(), c.windows);
    EXPECT_EQ(number(), c.number);
    EXPECT_EQ(shown(lastDump(launcher), "?GLO:NRO_MAQUINA"), c.number);
    EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
  }
  ASSERT_TRUE(call("KEVLO:WNDSLCMAQ", "dump\nclose\n"));
  EXPECT_EQ(shown(dumps().at(0), "?GLO:NRO_MAQUINA"), "EQ-LARGO-123") << "reopened, the last number is offered";
}

// (The date-range dialog's four buttons are driven by `kelvo script` in the lists' script test.)
TEST_P(LaunchersTest, theCalendarReplacesATypedDateAndTheDialogShowsTheDatesAgainWhenReopened) {
  data::GLO().FECHA_H = *rt::dateFromIso("2020-01-02");
  ASSERT_TRUE(call("KELVO:WNDENTREFECHA", "type ?GLO:FECHA_H 20.03.26\naccept ?GLO:FECHA_H\nclose\n"));
  ASSERT_TRUE(
      call("KELVO:WNDENTREFECHA", "type ?GLO:FECHA_D 01.01.26\npress ?Button6\npick 2026-02-03\ndump\nclose\n"));
  EXPECT_EQ(shown(dumps().at(0), "?GLO:FECHA_D"), "03.02.26") << "the calendar replaces a typed date";
  EXPECT_EQ(shown(dumps().at(0), "?GLO:FECHA_H"), "20.03.26") << "reopened, the dialog shows the dates again";
}

// "Actuales" opens the typed equipment's plan, "Historico" its history; what a consultation
// reads is what the module's variables hold when it is called.
TEST_P(LaunchersTest, eachButtonOpensTheTypedEquipmentsWindow) {
  struct Case {
    std::string button, opened;
  };
  for (const Case& c : std::vector<Case>{ { "?Button1", "Kevlo:SlcMSIMAQ" }, { "?Button2", "Kevlo:SlcHMPMAQ" } }) {
    SCOPED_TRACE(c.button);
    data::GLO().NRO_MAQUINA.assign("");
    ASSERT_TRUE(call("KEVLO:WNDSLCMAQ", "type ?GLO:NRO_MAQUINA EQ-2\npress " + c.button + "\nexpect " + c.opened +
                                            "\ndump\nclose\nclose\n"));
    EXPECT_EQ(shown(lastDump(c.opened), "?GLO:NRO_MAQUINA"), "EQ-2");
    EXPECT_EQ(number(), "EQ-2");
  }
}

KELVO_INSTANTIATE_ENGINES(LaunchersTest);

}  // namespace
}  // namespace kelvo
