// The preventive detail panel through the windows that attach it (the preventive
// consultation, the programmed preventives, the preventives of one equipment), driven
// headless on both engines.
#include <string>
#include <vector>

#include "kelvo/data/ModuleVariables.h"
#include "platform/runtime/Picture.h"
#include "tests/kelvo/consultations/PlanFixture.h"

namespace kelvo {
namespace {

using Lines = std::vector<std::string>;

// Adds nothing to the fixture; the separate name makes these tests a suite that can be
// instantiated for the engines.
class PanelTest : public test::PlanFixture {};

// The plan in MSILLAVE order: ASO-1 A, ASO-1 M, ASO-2 M, EQ-1 M, EQ-1 S, EQ-2 M (five rows on
// view).
struct SelectionCase {
  // Position in ?BROWSE:1, counted from 1 in the order given above.
  int row;
  std::string heading;
  Lines instructions, crews, materials;
  std::string estimated, real;
};

// The cases move through the rows within one visit, so each dump also shows that the lists and
// totals of the previous preventive were replaced. Row 1 has nothing assigned and must give empty
// lists and zero totals.
TEST_P(PanelTest, theThreeListsTheTotalsAndTheHeadingFollowTheSelectedPreventive) {
  const std::vector<SelectionCase> cases{
    { 1, "Overhaul anual", {}, {}, {}, "0", "0" },
    { 2, "Limpieza", {}, { "C2|Eléctricos|2.0|0.0|Gómez" }, {}, "2", "0" },
    // 1.5 + 1.5 estimated hours make 3; 1.25 + 1.25 real make 2.5, stored as 3.
    { 4,
      "Cambio de aceite",
      { "00001|00010|Drenar el aceite|", "00002|00011|Cargar aceite nuevo|" },
      { "C1|Mecánicos|1.5|1.3|Pérez", "C2|Eléctricos|1.5|1.3|Gómez" },
      { "ACE-10|Aceite hidráulico|20.0|18.5" },
      "3",
      "3" },
    // The other period of the same equipment: only its own rows; 4.5 real hours make 5.
    { 5,
      "Revisión general",
      { "00001|00012|Revisar sellos|" },
      { "C1|Mecánicos|4.0|4.5|Pérez" },
      { "FIL-20|Filtro de aire|1.0|0.0" },
      "4",
      "5" },
  };
  std::string script;
  for (const SelectionCase& c : cases) script += "select ?BROWSE:1 " + std::to_string(c.row) + "\ndump\n";
  call("KEVLO:SLCMSIUOP", script + "close\n");
  const auto shown = dumps();
  // Dumps and cases are matched by position below, so their numbers must agree first.
  ASSERT_EQ(shown.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SelectionCase& c = cases[i];
    SCOPED_TRACE(c.heading);
    const auto& d = shown[i];
    EXPECT_EQ(text(d, "?MSI:DESCRIPCION"), c.heading);
    EXPECT_EQ(lines(d, "?LIST"), c.instructions);
    // Each crew's 1.25 real hours read 1.3 here, while the total checked below comes from the
    // stored values.
    EXPECT_EQ(lines(d, "?LIST:2"), c.crews);
    EXPECT_EQ(lines(d, "?LIST:3"), c.materials);
    EXPECT_EQ(text(d, "?LOC:H_ES"), c.estimated);
    EXPECT_EQ(text(d, "?LOC:H_R"), c.real);
  }
}

TEST_P(PanelTest, theConsultationOpensWithItsTitleHeadingsGroupsAndFormattedRows) {
  call("KEVLO:SLCMSIUOP", "dump\nclose\n");
  const auto d = dumpOf("Kevlo:SlcMSIUOP");
  ASSERT_FALSE(d.is_null());
  EXPECT_EQ(d["title"], "Consulta de Preventivos") << d.dump();
  EXPECT_EQ(headings(d, "?BROWSE:1"),
            (Lines{ "Preventivo/Maquina", "Preventivo/Descripcion", "Preventivo/", "Preventivo/Descripción",
                    "/Fecha Próximo", "/Estado", "/Cumplido", "Unidades Operativas/Referencia",
                    "Unidades Operativas/Report.", "Unidades Operativas/Alerta" }));
  EXPECT_EQ(headings(d, "?LIST:2"),
            (Lines{ "/Cuadrilla", "/Descripción", "Horas/Estimadas", "Horas/Reales", "/Supervisor" }));
  EXPECT_EQ(headings(d, "?LIST:3"), (Lines{ "/Material", "/Descripción", "Cantidad/Estimada", "Cantidad/Real" }));
  // EQ-2 M, the sixth preventive, is missing because the dump holds the five rows on view. ASO-2
  // has no MAQ row and still shows, with an empty description.
  EXPECT_EQ(lines(d, "?BROWSE:1"),
            (Lines{ "ASO-1|Bomba auxiliar|A|Anual|01.06.26|A|N|100|51|91",
                    "ASO-1|Bomba auxiliar|M|Mensual|01.04.26|A|S|100|51|91", "ASO-2||M|Mensual|02.04.26|A|N|100|51|91",
                    "EQ-1|Prensa hidráulica|M|Mensual|10.03.26|A|S|100|51|91",
                    "EQ-1|Prensa hidráulica|S|Semestral|15.03.26|A|N|100|51|91" }))
      << testing::PrintToString(errors.fileErrors) << testing::PrintToString(errors.messages);
  // call() sets the response to 0 beforehand, so the cancelled value comes from closing the window
  // without a choice.
  EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
}

TEST_P(PanelTest, workersButtonOpensTheHighlightedCrewOrNoneAndThePanelStaysOnItsPreventive) {
  // A stand-in for the workers window that, as a list would, leaves other rows in the buffers.
  StandIn workers({ "CUA:NMB_CUAD" }, [](std::string_view) {
    dt40::MSI().NRO_MAQUINA.assign("EQ-2");
    dt40::MSI().PERIOD.assign("M");
    dt40::CUA().NMB_CUAD.assign("C3");
  });
  // The dump follows the first press, to show the panel right after the workers window returns.
  // The second press is made on ASO-1 A, which has no crews, and so must hand on an empty code,
  // though the buffer was left at C3.
  call("KEVLO:SLCMSIUOP",
       "select ?BROWSE:1 4\nselect ?LIST:2 2\npress ?BUTTON4\ndump\n"
       "select ?BROWSE:1 1\npress ?BUTTON4\nclose\n");
  EXPECT_EQ(workers.calls, (Lines{ "KEVLO:SLCTCT|C2", "KEVLO:SLCTCT|" }));
  const auto d = dumpOf("Kevlo:SlcMSIUOP");
  EXPECT_EQ(text(d, "?MSI:DESCRIPCION"), "Cambio de aceite");
  EXPECT_EQ(lines(d, "?LIST:2").size(), 2u);
  // The highlight must stay on C2, the second crew, as well as the rows.
  EXPECT_EQ(control(d, "?LIST:2")["selected"], 2);
  EXPECT_EQ(text(d, "?LOC:H_ES"), "3");
}

// Both bounds are put in the globals before the window opens; rows gives the expected preventives
// in display order.
struct RangeCase {
  const char* name;
  rt::Date from, to;
  Lines rows;  // equipment|period
};

TEST_P(PanelTest, programmedPreventivesAreThoseOfTypePDueFromTheFirstDayToTheLastBothIncluded) {
  using test::day;
  // The range from 11 to 19 March does contain EQ-1 S, due on the 15th, but its type is U. In the
  // last case key order would put ASO-1 first; its due date of 1 April puts it last.
  const std::vector<RangeCase> cases{
    { "due on either bound", day(2026, 3, 10), day(2026, 3, 20), { "EQ-1|M", "EQ-2|M" } },
    { "a day inside each bound leaves both out", day(2026, 3, 11), day(2026, 3, 19), {} },
    { "a one-day range", day(2026, 3, 10), day(2026, 3, 10), { "EQ-1|M" } },
    { "type U is never listed", day(2026, 3, 15), day(2026, 3, 15), {} },
    { "reversed bounds", day(2026, 3, 20), day(2026, 3, 10), {} },
    { "in date order", day(2026, 3, 9), day(2026, 4, 1), { "EQ-1|M", "EQ-2|M", "ASO-1|M" } },
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    data::GLO().FECHA_D = c.from;
    data::GLO().FECHA_H = c.to;
    call("KELVO:SLCMSIPRGFECH", "dump\nclose\n");
    const auto d = dumpOf("Kelvo:SlcMSIprgfech");
    Lines shown;
    // Cells 0 and 2 are the equipment and the period; the cell between them is the equipment's
    // description.
    for (const auto& r : rows(d, "?BROWSE:1")) shown.push_back(r[0].get<std::string>() + "|" + r[2].get<std::string>());
    EXPECT_EQ(shown, c.rows);
    // The expected text is made with the date picture d5., which writes 1 March 2026 as 01.03.26.
    EXPECT_EQ(text(d, "?GLO:FECHA_D"), rt::Picture::parse("d5.")->format(std::int64_t{ c.from }));
    // With no preventive to follow, the panel must be empty rather than keep the crews and hours
    // of the previous case.
    if (c.rows.empty()) {
      EXPECT_EQ(lines(d, "?LIST:2"), Lines{});
      EXPECT_EQ(text(d, "?LOC:H_ES"), "0");
    }
  }
}

TEST_P(PanelTest, programmedPreventivesShowTheirPanelAndColumns) {
  data::GLO().FECHA_D = test::day(2026, 3, 1);
  data::GLO().FECHA_H = test::day(2026, 3, 31);
  call("KELVO:SLCMSIPRGFECH", "dump\nclose\n");
  const auto d = dumpOf("Kelvo:SlcMSIprgfech");
  EXPECT_EQ(d["title"], "Preventivos Programados");
  EXPECT_EQ(text(d, "?GLO:FECHA_D"), "01.03.26");
  EXPECT_EQ(text(d, "?GLO:FECHA_H"), "31.03.26");
  // The list writes the year with four digits, the range entries with two. EQ-1 M is first because
  // it is due on the 10th, before EQ-2 M on the 20th.
  EXPECT_EQ(lines(d, "?BROWSE:1")[0], "EQ-1|Prensa hidráulica|M|Mensual|A|S|10.03.2026|100|51");
  EXPECT_EQ(lines(d, "?LIST:2"), (Lines{ "C1|Mecánicos|1.5|1.3|Pérez", "C2|Eléctricos|1.5|1.3|Gómez" }));
  EXPECT_EQ(text(d, "?LOC:H_R"), "3");
}

TEST_P(PanelTest, onePiecesPreventivesKeepAFractionOfAnHourAndListTheSelectedCrewsWorkers) {
  data::GLO().NRO_MAQUINA.assign("EQ-1");
  // Three dumps of one visit: on opening, with the second crew highlighted, and with the second
  // preventive highlighted.
  call("KEVLO:SLCMSIMAQ", "dump\nselect ?LIST:2 2\ndump\nselect ?BROWSE:1 2\ndump\nclose\n");
  const auto first = dumpOf("Kevlo:SlcMSIMAQ", 0), second = dumpOf("Kevlo:SlcMSIMAQ", 1),
             third = dumpOf("Kevlo:SlcMSIMAQ", 2);
  EXPECT_EQ(first["title"], "Consulta de Preventivos del Equipo");
  EXPECT_EQ(text(first, "?GLO:NRO_MAQUINA"), "EQ-1");
  EXPECT_EQ(text(first, "?MAQ:DESCRIPCION"), "Prensa hidráulica");
  // Every maintenance type, the type in the last column.
  EXPECT_EQ(lines(first, "?BROWSE:1"), (Lines{ "M|Mensual|Cambio de aceite|A|S|10.03.2026|100|P",
                                               "S|Semestral|Revisión general|A|N|15.03.2026|100|U" }));
  EXPECT_EQ(lines(first, "?LIST:2"), (Lines{ "C1|Mecánicos|Pérez|1.5|1.3", "C2|Eléctricos|Gómez|1.5|1.3" }));
  EXPECT_EQ(text(first, "?LOC:H_ES"), "3.0");
  // 1.25 + 1.25 stays 2.5 here, where the other windows' panel shows the same hours as 3.
  EXPECT_EQ(text(first, "?LOC:H_R"), "2.5");
  EXPECT_EQ(lines(first, "?LIST:4"), (Lines{ "E1|Alvarez|Ana", "E2|Benitez|Bruno" }));
  // The workers follow the crew list: C1 has E1 and E2, C2 has E3 alone.
  EXPECT_EQ(lines(second, "?LIST:4"), (Lines{ "E3|Castro|Carla" }));
  EXPECT_EQ(lines(third, "?LIST:2"), (Lines{ "C1|Mecánicos|Pérez|4.0|4.5" }));
  EXPECT_EQ(text(third, "?LOC:H_R"), "4.5");
}

TEST_P(PanelTest, anUnknownEquipmentShowsNoPreventivesAndNoDescriptionLeftFromAnotherWindow) {
  // Leaves a real equipment in the buffer, so a failed or omitted lookup that did not clear it
  // would show Torno.
  dt40::MAQ().NRO_MAQUINA.assign("EQ-2");
  dt40::MAQ().DESCRIPCION.assign("Torno");
  // An unknown number and an empty one must give the same result: no description, empty lists and
  // zero hours, the latter with this window's one decimal.
  for (const char* number : { "NO-EXISTE", "" }) {
    SCOPED_TRACE(number);
    data::GLO().NRO_MAQUINA.assign(number);
    call("KEVLO:SLCMSIMAQ", "dump\nclose\n");
    const auto d = dumpOf("Kevlo:SlcMSIMAQ");
    EXPECT_EQ(text(d, "?MAQ:DESCRIPCION"), "");
    EXPECT_EQ(lines(d, "?BROWSE:1"), Lines{});
    EXPECT_EQ(lines(d, "?LIST:2"), Lines{});
    EXPECT_EQ(lines(d, "?LIST:4"), Lines{});
    EXPECT_EQ(text(d, "?LOC:H_ES"), "0.0");
  }
}

KELVO_INSTANTIATE_ENGINES(PanelTest);

}  // namespace
}  // namespace kelvo
