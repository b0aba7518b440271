// The windows with a lookup entry (associated equipment, operating-unit readings, preventives
// by crew) and their detail buttons, driven headless on both engines: the equipment through
// the real selector, the crew selector and the called windows through a stand-in.
#include <string>
#include <vector>

#include "kelvo/data/ModuleVariables.h"
#include "tests/kelvo/consultations/PlanFixture.h"

namespace kelvo {
namespace {

using Lines = std::vector<std::string>;

// Gives each test empty entries to start from. The windows take their equipment and crew from
// these two globals when they open, so a test that needs a value assigns it before its call.
class EntriesTest : public test::PlanFixture {
 protected:
  void SetUp() override {
    PlanFixture::SetUp();
    data::GLO().NRO_MAQUINA.assign("");
    data::GLO().NMB_CUAD.assign("");
  }
};

// One visit to the associated-equipment window. The test appends the dump and the close to script
// itself, so a case holds just the person's actions. An empty focus means the focus is not
// checked, not that no control has it.
struct EntryCase {
  const char* name;
  std::string start;   // GLO:NRO_MAQUINA when the window opens
  std::string script;  // what the person does, then one dump of the window
  std::string number;  // GLO:NRO_MAQUINA afterwards
  std::string shown;   // the entry's text
  std::string description;
  Lines associated;
  std::string focus;
};

// When the selector is closed without a choice, the global keeps the typed EQ- while the
// description and the list still belong to EQ-1, so entry and lists are expected to differ in that
// case.
TEST_P(EntriesTest, theEquipmentEntryFetchesAKnownNumberAndAsksTheSelectorForAnUnknownOne) {
  // ASO-2 is linked to EQ-1 but has no MAQ row, so its description cell is empty; lines() still
  // joins that cell, which leaves the trailing bar.
  const Lines eq1{ "ASO-1|Bomba auxiliar", "ASO-2|" };
  const std::vector<EntryCase> cases{
    { "an existing number fills the lists without the selector", "",
      "type ?GLO:NRO_MAQUINA EQ-1\naccept ?GLO:NRO_MAQUINA\n", "EQ-1", "EQ-1", "Prensa hidráulica", eq1, "" },
    { "an unknown number opens the selector, and a choice replaces it", "",
      "type ?GLO:NRO_MAQUINA EQ-\naccept ?GLO:NRO_MAQUINA\nexpect Tebo9:SlcMAQ\nlocate ?BROWSE:1 EQ-1\npress "
      "?SELECT:2\n",
      "EQ-1", "EQ-1", "Prensa hidráulica", eq1, "" },
    { "no choice leaves the typed number and the focus in the entry", "EQ-1",
      "type ?GLO:NRO_MAQUINA EQ-\naccept ?GLO:NRO_MAQUINA\nexpect Tebo9:SlcMAQ\nclose\n", "EQ-", "EQ-",
      "Prensa hidráulica", eq1, "?GLO:NRO_MAQUINA" },
    { "clearing the entry shows empty lists and no description",
      "EQ-1",
      "type ?GLO:NRO_MAQUINA \"\"\naccept ?GLO:NRO_MAQUINA\n",
      "",
      "",
      "",
      {},
      "" },
    { "the lookup button opens the selector on the number there",
      "EQ-2",
      "press ?CALLLOOKUP\nexpect Tebo9:SlcMAQ\npress ?SELECT:2\n",
      "EQ-2",
      "EQ-2",
      "Torno",
      {},
      "" },
    { "the window opens on the equipment of the last use", "EQ-1", "", "EQ-1", "EQ-1", "Prensa hidráulica", eq1, "" },
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    data::GLO().NRO_MAQUINA.assign(c.start);
    // Another window left another equipment in the buffer.
    dt40::MAQ().NRO_MAQUINA.assign("EQ-3");
    // In the case that clears the entry the expected description is empty; a window that merely
    // displayed the record buffer would show Compresor there.
    dt40::MAQ().DESCRIPCION.assign("Compresor");
    // The scripts that open the selector also leave it, by ?SELECT:2 or close, so the dump and
    // close added here reach the window under test.
    call("KEVLO:SLCMAQA", c.script + "dump\nclose\n");
    const auto d = dumpOf("Kevlo:SlcMAQA");
    // dumpOf returns a null value when the window left no dump; the test stops here because the
    // checks below read fields of d.
    ASSERT_FALSE(d.is_null());
    EXPECT_EQ(std::string(rt::clip(data::GLO().NRO_MAQUINA.view())), c.number);
    EXPECT_EQ(text(d, "?GLO:NRO_MAQUINA"), c.shown);
    EXPECT_EQ(text(d, "?MAQ:DESCRIPCION"), c.description);
    EXPECT_EQ(lines(d, "?BROWSE:1"), c.associated);
    if (!c.focus.empty()) EXPECT_EQ(d["focus"], c.focus);
  }
}

TEST_P(EntriesTest, associatedEquipmentShowsItsTitleColumnsAndTheSelectedUnitsPreventives) {
  data::GLO().NRO_MAQUINA.assign("EQ-1");
  // Two dumps of one visit: the first with ASO-1 highlighted above, the second after moving to row
  // 2, ASO-2. Rows in scripts count from 1.
  call("KEVLO:SLCMAQA", "dump\nselect ?BROWSE:1 2\ndump\nclose\n");
  const auto first = dumpOf("Kevlo:SlcMAQA", 0), second = dumpOf("Kevlo:SlcMAQA", 1);
  EXPECT_EQ(first["title"], "Relación de Equipos Asociados");
  // headings() writes group/heading, so a column outside any group starts with the slash.
  EXPECT_EQ(headings(first, "?LIST"), (Lines{ "/Máquina", "/Périodo", "/Descripción", "/Descripción", "/Fecha Próxima",
                                              "/Estado", "/Cumplido", "/Unidades Operativas" }));
  // The periods come in key order, A before M. The last cell is UO_Q_REF, stored as 100.4 and
  // shown as the whole number 100.
  EXPECT_EQ(lines(first, "?LIST"),
            (Lines{ "ASO-1|A|Anual|Overhaul anual|01.06.26|A|N|100", "ASO-1|M|Mensual|Limpieza|01.04.26|A|S|100" }));
  EXPECT_EQ(lines(second, "?LIST"), (Lines{ "ASO-2|M|Mensual|Inspección|02.04.26|A|N|100" }));
  EXPECT_EQ(control(first, "?SELECT:2")["visible"], false);
}

struct ButtonCase {
  std::string entry, window, button, expected;
};

TEST_P(EntriesTest, theDetailButtonsActOnThePreventiveHighlightedBelowAndOnNoneWhenThereIsNone) {
  const std::vector<ButtonCase> cases{
    { "KEVLO:SLCMAQA", "EQ-1", "?BUTTON8", "KEVLO:SLCMAT|ASO-1|M" },
    { "KEVLO:SLCMAQA", "EQ-1", "?BUTTON6", "KEVLO:SLCINS|ASO-1|M" },
    { "KEVLO:SLCMAQA", "EQ-1", "?BUTTON7", "KEVLO:SLCCUA|ASO-1|M" },
    { "KEVLO:SLCMAQA", "EQ-2", "?BUTTON7", "KEVLO:SLCCUA||" },
    { "KEVLO:SLCUOM", "EQ-1", "?BUTTON8", "KEVLO:SLCMAT|EQ-1|S" },
    { "KEVLO:SLCUOM", "EQ-1", "?BUTTON6", "KEVLO:SLCINS|EQ-1|S" },
    { "KEVLO:SLCUOM", "EQ-1", "?BUTTON7", "KEVLO:SLCCUA|EQ-1|S" },
    { "KEVLO:SLCUOM", "EQ-3", "?BUTTON7", "KEVLO:SLCCUA||" },
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.entry + " " + c.window + " " + c.button);
    data::GLO().NRO_MAQUINA.assign(c.window);
    // Built anew for each case, so calls starts empty, and its destructor gives the module its own
    // caller back before the next case. With no preventive both buffer fields must be empty, hence
    // expected values such as KEVLO:SLCCUA||.
    test::PlanFixture::StandIn called({ "MSI:NRO_MAQUINA", "MSI:PERIOD" });
    // In these cases EQ-2 has no associated equipment and EQ-3 has no preventives, so the lower
    // list has no second row to select.
    const bool rows = c.window != "EQ-2" && c.window != "EQ-3";
    // Another row above than the first (a reading; not in SlcMAQA, whose first unit has two
    // preventives), the second preventive below; nothing to choose when there are none.
    const std::string above = c.entry == "KEVLO:SLCUOM" ? "select ?BROWSE:1 2\n" : "";
    call(c.entry, (rows ? above + "select ?LIST 2\n" : "") + "press " + c.button + "\nclose\n");
    EXPECT_EQ(called.calls, Lines{ c.expected });
    // take() stores the request before it sets it to 0, so this is the value the window under test
    // passed on.
    EXPECT_EQ(called.requests, std::vector<int>{ 0 });
  }
}

TEST_P(EntriesTest, theCrewsButtonOpensThatPreventivesCrews) {
  data::GLO().NRO_MAQUINA.assign("EQ-1");
  call("KEVLO:SLCMAQA", "select ?LIST 2\npress ?BUTTON7\ndump\nclose\nclose\n");
  const auto d = dumpOf("Kevlo:SlcCUA");
  ASSERT_FALSE(d.is_null());
  // Must come before the indexing below, which needs at least one row.
  ASSERT_FALSE(rows(d, "?BROWSE:1").empty());
  EXPECT_EQ(rows(d, "?BROWSE:1")[0][0], "C2");
  EXPECT_EQ(rows(d, "?BROWSE:1").size(), 1u);
}

TEST_P(EntriesTest, readingsOfAnEquipmentInKeyOrderWithWholeNumbersAndTheEquipmentsPreventives) {
  data::GLO().NRO_MAQUINA.assign("EQ-1");
  // Three dumps of one visit: on opening, after locating K, and after changing the equipment to
  // EQ-2, which has a preventive but no readings.
  call("KEVLO:SLCUOM",
       "dump\nlocate ?BROWSE:1 K\ndump\ntype ?GLO:NRO_MAQUINA EQ-2\naccept ?GLO:NRO_MAQUINA\ndump\nclose\n");
  const auto first = dumpOf("Kevlo:SlcUOM", 0), located = dumpOf("Kevlo:SlcUOM", 1), none = dumpOf("Kevlo:SlcUOM", 2);
  EXPECT_EQ(first["title"], "Unidades Operativas Por Equipo");
  EXPECT_EQ(headings(first, "?BROWSE:1"),
            (Lines{ "Unidad Operativa/", "Unidad Operativa/", "/Fecha Reporte", "/Cantidad" }));
  // A unit missing from UOP still shows, with no description.
  EXPECT_EQ(lines(first, "?BROWSE:1"),
            (Lines{ "HR|Horas de uso|01.02.26|124", "KM|Kilómetros|01.02.26|501", "ZZ||01.02.26|8" }));
  // The stored 100.4, 50.6 and 90.5 are rounded to whole numbers, halves upwards, as the readings
  // above are: 500.5 becomes 501.
  EXPECT_EQ(lines(first, "?LIST"),
            (Lines{ "EQ-1|M|Cambio de aceite|A|S|100|51|91", "EQ-1|S|Revisión general|A|N|100|51|91" }));
  // The letter K is enough to reach KM, the second of HR, KM and ZZ.
  EXPECT_EQ(control(located, "?BROWSE:1")["selected"], 2);
  // No readings: the equipment's preventives all the same.
  EXPECT_EQ(lines(none, "?BROWSE:1"), Lines{});
  EXPECT_EQ(lines(none, "?LIST"), (Lines{ "EQ-2|M|Lubricación|A|N|100|51|91" }));
}

// One visit to the preventives-by-crew window, opened on crew C1. crew is the global afterwards
// and shown the entry's text; as with the equipment cases, an empty focus is not checked.
struct CrewCase {
  const char* name;
  std::string script;
  std::string chosen;  // what the crew selector chooses; "": nothing
  Lines calls;         // the selector's calls, with TCU:NMB_CUAD then
  std::string crew, shown, supervisor, focus;
  Lines assignments;  // equipment|period|mark
};

TEST_P(EntriesTest, theCrewEntryFetchesAKnownCodeAndAsksTheCrewSelectorForAnUnknownOne) {
  // The mark stands on rows whose CUMPL is S in the plan. C1 and C2 share EQ-1 M, but C2 also has
  // ASO-1 M and lacks EQ-1 S, so the lists tell which crew is on view.
  const Lines c1{ "EQ-1|M|\u00B9", "EQ-1|S|" }, c2{ "ASO-1|M|\u00B9", "EQ-1|M|\u00B9" };
  const std::vector<CrewCase> cases{
    { "an existing code fills the list and the supervisor without the selector",
      "type ?GLO:NMB_CUAD C2\naccept ?GLO:NMB_CUAD\n",
      "",
      {},
      "C2",
      "C2",
      "Gómez",
      "",
      c2 },
    { "an unknown code opens the selector, and a choice replaces it",
      "type ?GLO:NMB_CUAD C9\naccept ?GLO:NMB_CUAD\n",
      "C2",
      { "KEVLO:SLCTCU|C9" },
      "C2",
      "C2",
      "Gómez",
      "",
      c2 },
    { "no choice leaves the typed code and the focus in the entry",
      "type ?GLO:NMB_CUAD C9\naccept ?GLO:NMB_CUAD\n",
      "",
      { "KEVLO:SLCTCU|C9" },
      "C9",
      "C9",
      "Pérez",
      "?GLO:NMB_CUAD",
      c1 },
    { "clearing the code shows an empty list",
      "type ?GLO:NMB_CUAD \"\"\naccept ?GLO:NMB_CUAD\n",
      "",
      {},
      "",
      "",
      "",
      "",
      {} },
    { "the lookup button opens the selector on the code there",
      "press ?CALLLOOKUP\n",
      "C2",
      { "KEVLO:SLCTCU|C1" },
      "C2",
      "C2",
      "Gómez",
      "",
      c2 },
  };
  for (const CrewCase& c : cases) {
    SCOPED_TRACE(c.name);
    data::GLO().NMB_CUAD.assign("C1");
    test::PlanFixture::StandIn selector({ "TCU:NMB_CUAD" }, [&](std::string_view) {
      if (c.chosen.empty()) return;
      dt40::TCU().NMB_CUAD.assign(c.chosen);
      // The key field is set first because the fetch looks the crew up by it. The fetch brings in
      // the rest of the record, such as the supervisor, as a real selector would leave it.
      dt40::AccessTCU().TryFetch(dt40::keys::TCU_TCULLAVE());
      dt40::GlobalResponse() = kResponseCompleted;
    });
    call("KEVLO:SLCMSICUA", c.script + "dump\nclose\n");
    const auto d = dumpOf("Kevlo:SlcMSICUA");
    EXPECT_EQ(selector.calls, c.calls);
    EXPECT_EQ(std::string(rt::clip(data::GLO().NMB_CUAD.view())), c.crew);
    EXPECT_EQ(text(d, "?GLO:NMB_CUAD"), c.shown);
    EXPECT_EQ(text(d, "?TCU:SUPERVISOR"), c.supervisor);
    // Cells 0, 2 and 7 of each row are the equipment, the period and the done mark; the full row
    // is checked in the next test.
    Lines shown;
    for (const auto& r : rows(d, "?BROWSE:1"))
      shown.push_back(r[0].get<std::string>() + "|" + r[2].get<std::string>() + "|" + r[7].get<std::string>());
    EXPECT_EQ(shown, c.assignments);
    if (!c.focus.empty()) EXPECT_EQ(d["focus"], c.focus);
  }
}

TEST_P(EntriesTest, preventivesByCrewMarkTheDoneOnesAndShowEachPeriodsOwnInstructionsAndMaterials) {
  data::GLO().NMB_CUAD.assign("C1");
  test::PlanFixture::StandIn workers({ "CUA:NMB_CUAD" });
  call("KEVLO:SLCMSICUA", "dump\nselect ?BROWSE:1 2\ndump\npress ?BUTTON5\nclose\n");
  const auto first = dumpOf("Kevlo:SlcMSICUA", 0), second = dumpOf("Kevlo:SlcMSICUA", 1);
  EXPECT_EQ(first["title"], "Relación de Preventivos por Cuadrilla");
  // Hours show one decimal, so the stored 1.25 reads 1.3. The second row has an empty mark, hence
  // the two bars in a row before EQ-1.
  EXPECT_EQ(lines(first, "?BROWSE:1"),
            (Lines{ "EQ-1|Prensa hidráulica|M|Mensual|Cambio de aceite|1.5|1.3|\u00B9|EQ-1|M",
                    "EQ-1|Prensa hidráulica|S|Semestral|Revisión general|4.0|4.5||EQ-1|S" }));
  EXPECT_EQ(text(first, "?TCU:SUPERVISOR"), "Pérez");
  // The last cell is the period, which shows that the instructions are those of EQ-1 M alone; the
  // second dump must have just the S row.
  EXPECT_EQ(lines(first, "?LIST"), (Lines{ "00001|00010|Drenar el aceite||M", "00002|00011|Cargar aceite nuevo||M" }));
  EXPECT_EQ(lines(first, "?LIST:3"), (Lines{ "ACE-10|Aceite hidráulico|20.0|18.5|M" }));
  EXPECT_EQ(lines(second, "?LIST"), (Lines{ "00001|00012|Revisar sellos||S" }));
  EXPECT_EQ(lines(second, "?LIST:3"), (Lines{ "FIL-20|Filtro de aire|1.0|0.0|S" }));
  EXPECT_EQ(workers.calls, Lines{ "KEVLO:SLCTCT|C1" });
  EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
}

// A TEST_P suite needs an instantiation to run; this one supplies the database engines as its
// parameter.
KELVO_INSTANTIATE_ENGINES(EntriesTest);

}  // namespace
}  // namespace kelvo
