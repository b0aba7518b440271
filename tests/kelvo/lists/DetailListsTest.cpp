// The fuel, accident, crew, worker, instruction and material lists through their exported
// entries, driven headless on a small database of each engine: date windows, totals by the
// database, child lists that follow their parent, select buttons, and rows that belong to
// one preventive only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/data/ModuleVariables.h"
#include "kelvo/frame/Current.h"
#include "kelvo/module/Module.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Schema.h"
#include "platform/dt40/Variables.h"
#include "platform/grd55/Demo.h"
#include "platform/grd55/Grd55.h"
#include "platform/grd55/Schema.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "tests/kelvo/frame/FrameSupport.h"
#include "tests/kelvo/lists/DetailFixture.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

using nlohmann::json;
using test::Headless;

rt::Long day(int y, int m, int d) { return rt::dateFromYmd(y, m, d); }

// Runs each list entry headless against a scratch database filled from detailFixture(). The
// entries take their input from shared buffers (the GLO dates and crew code, the MSI key, the CUA
// crew), so a test sets those first, then uses call() to run a script, and last reads the window
// dumps and GlobalResponse().
class DetailListsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so without this check the
    // steps below would still run.
    if (IsSkipped()) return;
    password = test::randomPassword();
    auto w = scratch().openWritable();
    dt40::createSchema(*w);
    grd55::createSecuritySchema(*w);
    grd55::addDemoUsers(*w, password);
    for (const std::string& sql : test::detailFixture()) w->execute(sql);
    // The writing connection is let go before the module is entered on the same database.
    w.reset();
    test::enterModule(scratch().url(), errors);
    auto r = grd55::login("consulta", password, "KELVO");
    // A fatal failure in SetUp keeps the test body from running, so no list is tested without a
    // session.
    ASSERT_TRUE(r.ok) << r.message;
  }
  void TearDown() override {
    // Googletest calls TearDown after a skipped or failed SetUp too, so this can run with no
    // enterModule() before it.
    test::leaveModule();
    // GLO is shared by the whole process: the dates or crew code one test sets would otherwise
    // reach the next.
    data::GLO() = {};
    EngineTest::TearDown();
  }
  // Calls the entry with `request` and `script`; fresh output each time.
  void call(std::string_view entry, std::string_view script, int request = 0) {
    // Output of an earlier call has to go, because dump(0) is taken as the first window of this
    // call.
    ui.lines.clear();
    ui.backend.reset();
    dt40::GlobalRequest() = static_cast<rt::Byte>(request);
    // Zeroed so that the answer of an earlier call cannot pass for this one's.
    dt40::GlobalResponse() = 0;
    ui.script(script);
    // A failed ASSERT leaves this helper only; the test goes on to its own checks.
    ASSERT_TRUE(module::call(entry));
    ASSERT_FALSE(ui.backend.failed()) << ui.backend.firstError();
  }
  std::vector<json> dumps() const { return ui.with("window"); }
  // Throws when the script dumped fewer than i + 1 windows, which ends the test with an error
  // instead of reading past the end.
  json dump(std::size_t i = 0) const { return dumps().at(i); }
  static json rows(const json& dump, std::string_view list) { return Headless::control(dump, list)["rows"]; }
  static std::string text(const json& dump, std::string_view control) {
    return Headless::control(dump, control)["text"].get<std::string>();
  }
  // Column `c` (0-based) of every row shown.
  static std::vector<std::string> column(const json& dump, std::string_view list, std::size_t c) {
    std::vector<std::string> out;
    for (const auto& row : rows(dump, list)) out.push_back(row.at(c).get<std::string>());
    return out;
  }
  // Sets the two key fields of the MSI buffer that tell the lists which preventive they belong to;
  // it must come before call(). The record need not exist in MSI: the tests also pass keys that
  // match nothing.
  static void preventive(std::string_view machine, std::string_view period) {
    dt40::MSI().NRO_MAQUINA.assign(machine);
    dt40::MSI().PERIOD.assign(period);
  }
  // Asks the database directly over a connection of its own, so the figure owes nothing to the
  // list's totals. The query must give a row; its first column, number 0, is read.
  double scalarReal(const std::string& sql) {
    auto c = scratch().openWritable();
    auto s = c->prepare(sql);
    EXPECT_TRUE(s->step());
    return s->getReal(0);
  }

  std::string password;
  Headless ui;
  test::RecordingErrors errors;
};

using Strings = std::vector<std::string>;

// A date window with what each list must show for it. The totals are texts, as the window formats
// them: gallons without decimals, cost with two.
struct DateCase {
  const char* what;
  // Both days belong to the window; 0 stands for no date.
  rt::Long from, to;
  Strings noc;  // NOC:NRO_MAQUINA and date of each row, in date order
  Strings nac;  // NAC:FECHA shown, in date order
  std::string gallons, cost;
};

// The sums are rounded once, after adding. For November the gallons are 1.5 + 1.5 + 2.5 = 5.5,
// shown as 6, and the cost 10.25 + 20.5 + 30.125 = 60.875, shown as 60.88; rounding each row first
// would give 7 gallons.
TEST_P(DetailListsTest, dateWindowsListTheirRowsBetweenBothDatesIncludedWithTheTotalsOfThoseRows) {
  // The second case adds the rows dated one day outside November, 10 and 40 gallons, so 55.5 shows
  // as 56. Reversed dates match no row and total zero. With both dates 0 the undated rows are
  // listed: one consumption of 3 gallons and one accident.
  const std::vector<DateCase> cases{
    { "noviembre",
      day(2026, 11, 1),
      day(2026, 11, 30),
      { "01.11.26", "15.11.26", "30.11.26" },
      { "01.11.26", "30.11.26" },
      "6",
      "60.88" },
    { "un día fuera de cada lado",
      day(2026, 10, 31),
      day(2026, 12, 1),
      { "31.10.26", "01.11.26", "15.11.26", "30.11.26", "01.12.26" },
      { "31.10.26", "01.11.26", "30.11.26", "01.12.26" },
      "56",
      "560.88" },
    { "un solo día", day(2026, 11, 15), day(2026, 11, 15), { "15.11.26" }, {}, "2", "20.50" },
    { "fechas al revés", day(2026, 11, 30), day(2026, 11, 1), {}, {}, "0", "0.00" },
    { "ambas fechas 0", 0, 0, { "" }, { "" }, "3", "9.99" },
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both lists read their window from these shared dates, so one setting serves the two calls
    // below.
    data::GLO().FECHA_D = c.from;
    data::GLO().FECHA_H = c.to;
    call("KEVLO:SLCNOC", "dump\nclose\n");
    EXPECT_EQ(column(dump(), "?BROWSE:1", 3), c.noc);
    EXPECT_EQ(text(dump(), "?LOC:Q_GALONES"), c.gallons);
    EXPECT_EQ(text(dump(), "?LOC:VALOR"), c.cost);
    // A date of 0 shows as blank, not as a formatted day.
    EXPECT_EQ(text(dump(), "?GLO:FECHA_D"), c.from ? rt::Picture::parse("d5.")->format(c.from) : "");
    EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);

    // The same dates over the accidents, where the date is the first column instead of the fourth.
    call("KEVLO:SLCNAC", "dump\nclose\n");
    EXPECT_EQ(column(dump(), "?BROWSE:1", 0), c.nac);
    EXPECT_EQ(data::GLO().FECHA_D, c.from) << "the window leaves the dates as they were";
    EXPECT_EQ(data::GLO().FECHA_H, c.to);
  }
}

// A window of a single day leaves only accident 2, the one the fixture stores with a time of 8:30,
// so the whole row can be compared.
TEST_P(DetailListsTest, accidentsShowTheirTimeAsHoursAndMinutesUnderTheirHeadings) {
  data::GLO().FECHA_D = day(2026, 11, 1);
  data::GLO().FECHA_H = day(2026, 11, 1);
  call("KEVLO:SLCNAC", "dump\nclose\n");
  const json list = Headless::control(dump(), "?BROWSE:1");
  json headings = json::array();
  for (const auto& c : list["columns"]) headings.push_back(c["heading"]);
  // The two descriptions differ in the accent: "Descripcion" heads the machine's, "Descripción"
  // the accident's own. The comparison is exact, so the spelling and the order of the columns both
  // count.
  EXPECT_EQ(headings, (json::array({ "Fecha", "Máquina", "Descripcion", "Hora", "Turno", "Operador", "Descripción" })));
  EXPECT_EQ(list["rows"], (json::array({ json::array({ "01.11.26", "CTA-0001", "Camioneta doble cabina", "08:30", "MAÑ",
                                                       "Luis Rojas", "Choque en patio" }) })));
  EXPECT_EQ(dump()["title"], "Accidentes de Máquinaria");
}

// The lower list is linked by machine and not by fuel. CTA-0001 has two rows above, DI and GA, and
// either one must bring its four consumptions: 10 + 1.5 + 1.5 + 2.5 = 15.5 gallons.
TEST_P(DetailListsTest, eitherFuelRowOfAnEquipmentShowsAllItsConsumptionAndTheDatabasesSums) {
  // The independent sums, by the database, rounded as the totals' places say.
  EXPECT_EQ(scalarReal("SELECT SUM(Q_GALONES) FROM NOC WHERE NRO_MAQUINA = 'CTA-0001'"), 15.5);
  // Comparing doubles exactly works here because 160.875 and the costs added to it are exact in
  // binary.
  EXPECT_EQ(scalarReal("SELECT SUM(VALOR) FROM NOC WHERE NRO_MAQUINA = 'CTA-0001'"), 160.875);
  // Rows come in machine order, then fuel: CFR-0002 is row 1, CTA-0001 rows 2 and 3, GEN-0003 row
  // 4. The script counts rows from 1 and the JSON from 0, hence row - 1 below.
  for (int row : { 2, 3 }) {
    SCOPED_TRACE(row);
    call("KEVLO:SLCEQC", "select ?BROWSE:1 " + std::to_string(row) + "\ndump\nclose\n");
    EXPECT_EQ(rows(dump(), "?BROWSE:1")[row - 1][0], "CTA-0001");
    EXPECT_EQ(rows(dump(), "?BROWSE:1")[row - 1][2], row == 2 ? "DI" : "GA");
    EXPECT_EQ(column(dump(), "?LIST", 2), (Strings{ "31.10.26", "01.11.26", "15.11.26", "30.11.26" }));
    EXPECT_EQ(column(dump(), "?LIST", 0), (Strings{ "DI", "DI", "GA", "GA" }));
    EXPECT_EQ(text(dump(), "?LOC:Q_GALONES"), "16");  // 15.5, half away from zero
    EXPECT_EQ(text(dump(), "?LOC:VALOR"), "160.88");  // 160.875
  }
  // 0.5 and 1.005 stored without places and with two: half away from zero, on the number as
  // written.
  call("KEVLO:SLCEQC", "select ?BROWSE:1 4\ndump\nclose\n");
  EXPECT_EQ(text(dump(), "?LOC:Q_GALONES"), "1");
  // Rounding the binary value, a little under 1.005, would give 1.00.
  EXPECT_EQ(text(dump(), "?LOC:VALOR"), "1.01");
  // The other equipment: its own rows, the undated one too.
  call("KEVLO:SLCEQC", "select ?BROWSE:1 1\ndump\nclose\n");
  // The undated row sorts before the dated one. Its 3 gallons and 9.99 count in the totals: 40 + 3
  // = 43 and 400 + 9.99 = 409.99.
  EXPECT_EQ(column(dump(), "?LIST", 2), (Strings{ "", "01.12.26" }));
  EXPECT_EQ(text(dump(), "?LOC:Q_GALONES"), "43");
  EXPECT_EQ(text(dump(), "?LOC:VALOR"), "409.99");
}

// The fixture makes each half of the key matter. CTA-0001 has crews under 1M and 6M, so filtering
// by machine alone would add ZZ to 1M; CFR-0002 also has a 1M, so filtering by period alone would
// list AA twice.
TEST_P(DetailListsTest, theCrewsOfAPreventiveAndTheirHourTotalsAreOnlyThoseOfItsPeriodicity) {
  struct Case {
    const char* machine;
    const char* period;
    Strings crews;
    std::string estimated, real;
  };
  // The last two keys, one absent from MSI and one blank, must give empty lists and totals of 0,
  // not every crew.
  const std::vector<Case> cases{
    { "CTA-0001", "1M", { "AA", "BB" }, "3", "3" },  // 1.5 + 1.5; 1.5 + 1.0 = 2.5
    { "CTA-0001", "6M", { "ZZ" }, "8", "7" },        // 7.25
    { "CFR-0002", "1M", { "AA" }, "2", "2" },
    { "CFR-0002", "6M", {}, "0", "0" },  // no such preventive
    { "", "", {}, "0", "0" },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.machine) + " " + c.period);
    preventive(c.machine, c.period);
    call("KEVLO:SLCCUA", "dump\nclose\n");
    EXPECT_EQ(column(dump(), "?BROWSE:1", 0), c.crews);
    EXPECT_EQ(text(dump(), "?LOC:HE"), c.estimated);
    EXPECT_EQ(text(dump(), "?LOC:HR"), c.real);
    // The window shows at its top the key it was called with, even when no preventive has it.
    EXPECT_EQ(text(dump(), "?MSI:NRO_MAQUINA"), c.machine);
    EXPECT_EQ(text(dump(), "?MSI:PERIOD"), c.period);
    // With no crew to follow, the worker list must be empty too.
    if (c.crews.empty()) EXPECT_TRUE(rows(dump(), "?LIST").empty());
  }
}

// The same 7.25 real hours that the total above shows as 7 show as 7.3 in the row, whose column
// keeps one decimal.
TEST_P(DetailListsTest, hoursShowWithOneDecimalUnderTheirGroup) {
  preventive("CTA-0001", "6M");
  call("KEVLO:SLCCUA", "dump\nclose\n");
  const json list = Headless::control(dump(), "?BROWSE:1");
  EXPECT_EQ(list["rows"][0], (json::array({ "ZZ", "Sin gente", "", "8.0", "7.3" })));
  // Both hour columns carry the same group heading, and each its own heading under it.
  EXPECT_EQ(list["columns"][3], (json{ { "group", "Horas" }, { "heading", "Estimadas" } }));
  EXPECT_EQ(list["columns"][4], (json{ { "group", "Horas" }, { "heading", "Reales" } }));
}

TEST_P(DetailListsTest, instructionsAndMaterialsAreThoseOfThePreventivesPeriodicity) {
  struct Case {
    const char* entry;
    const char* period;
    json rows;
  };
  // INS gives its second instruction the number 99, which TIN lacks. The row is kept but shows
  // 00000, so the number on screen comes from the TIN record looked up and not from INS. The 3M
  // case has no materials and must list none.
  const std::vector<Case> cases{
    { "KEVLO:SLCINS", "1M",
      json::array({ json::array({ "00001", "00010", "Cambiar aceite", "02.11.26" }),
                    json::array({ "00002", "00000", "", "" }) }) },  // no TIN row: no text
    { "KEVLO:SLCINS", "6M", json::array({ json::array({ "00001", "00011", "Revisar frenos", "" }) }) },
    { "KEVLO:SLCMAT", "1M", json::array({ json::array({ "ACE-15W40", "Aceite 15W40", "4.5", "4.0" }) }) },
    { "KEVLO:SLCMAT", "6M", json::array({ json::array({ "FIL-AIRE", "Filtro de aire", "1.0", "1.0" }) }) },
    { "KEVLO:SLCMAT", "3M", json::array() },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + c.period);
    preventive("CTA-0001", c.period);
    call(c.entry, "dump\nclose\n");
    EXPECT_EQ(rows(dump(), "?BROWSE:1"), c.rows);
    EXPECT_EQ(std::string(rt::clip(dt40::MSI().PERIOD.view())), c.period) << "the MSI buffer is left as it was";
  }
}

TEST_P(DetailListsTest, theWorkersFollowTheSelectedCrewWithTheirCount) {
  // The first dump shows the crew selected on opening. Going back to row 1 after the empty crew ZZ
  // checks that the worker list fills again.
  call("KEVLO:SLCTCU", "dump\nselect ?BROWSE:1 2\ndump\nselect ?BROWSE:1 3\ndump\nselect ?BROWSE:1 1\ndump\nclose\n");
  ASSERT_EQ(dumps().size(), 4u);
  EXPECT_EQ(column(dump(0), "?BROWSE:1", 0), (Strings{ "AA", "BB", "ZZ" }));
  const std::vector<Strings> workers{ { "E001", "E002", "E009" }, { "E003" }, {}, { "E001", "E002", "E009" } };
  // The count is of crew members in TCT, so E009 counts for AA although it has no TTR row.
  const Strings counts{ "3", "1", "0", "3" };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(column(dump(i), "?LIST", 0), workers[i]);
    EXPECT_EQ(text(dump(i), "?LOC:TOT_EMPL"), counts[i]);
  }
  // A worker code without its TTR row is listed with no names.
  EXPECT_EQ(rows(dump(0), "?LIST")[2], (json::array({ "E009", "", "" })));
  EXPECT_EQ(rows(dump(0), "?LIST")[0], (json::array({ "E001", "Pérez", "Juan" })));
}

// Here the crews come from CUA and not from the whole crew table, and the workers must still
// follow the row: the second crew of CTA-0001 1M is BB, with E003 alone.
TEST_P(DetailListsTest, theWorkersOfTheCrewChosenInTheCrewsOfAPreventive) {
  preventive("CTA-0001", "1M");
  call("KEVLO:SLCCUA", "select ?BROWSE:1 2\ndump\nclose\n");
  EXPECT_EQ(column(dump(), "?LIST", 0), (Strings{ "E003" }));
}

// A list called to select, with the fields the caller must find filled afterwards, both in the
// list's own record and in the ones looked up for it.
struct SelectCase {
  const char* entry;
  const char* machine;                                       // the preventive in the MSI buffer ("" for none)
  int row;                                                   // the row chosen
  std::vector<std::pair<const char*, const char*>> buffers;  // field, value after selecting
};

TEST_P(DetailListsTest, withTheSelectRequestTheChosenRowIsLeftInTheBuffersElseTheButtonIsHidden) {
  const std::vector<SelectCase> cases{
    { "KEVLO:SLCTCU", "", 2, { { "TCU:NMB_CUAD", "BB" }, { "TCU:DESCRIP", "Eléctricos" } } },
    { "KEVLO:SLCCUA",
      "CTA-0001",
      2,
      { { "CUA:NMB_CUAD", "BB" }, { "CUA:HORAS_REAL", "1" }, { "TCU:SUPERVISOR", "M. Soto" } } },
    { "KEVLO:SLCINS", "CTA-0001", 1, { { "INS:SEC", "1" }, { "TIN:INSTRUCCION", "Cambiar aceite" } } },
    { "KEVLO:SLCMAT", "CTA-0001", 1, { { "MAT:MATERIAL", "ACE-15W40" }, { "TMA:DESCRIPCION", "Aceite 15W40" } } },
  };
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.entry);
    preventive(c.machine, "1M");
    // No close is needed: pressing the select button ends the window.
    call(c.entry, "select ?BROWSE:1 " + std::to_string(c.row) + "\ndump\npress ?SELECT:2\n", kRequestSelect);
    EXPECT_EQ(Headless::control(dump(), "?SELECT:2")["visible"], true);
    EXPECT_EQ(dt40::GlobalResponse(), kResponseCompleted);
    // The buffer holds the plain value, not the list's picture of it: 1.0 real hours read back as
    // "1".
    for (const auto& [field, value] : c.buffers) EXPECT_EQ(dt40::field(field)->text(), value) << field;

    // The same entry without a request: the button is hidden and closing answers cancelled.
    call(c.entry, "dump\nclose\n");
    EXPECT_EQ(Headless::control(dump(), "?SELECT:2")["visible"], false);
    EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
  }
}

TEST_P(DetailListsTest, theWorkersOfACrewComeFromTheCuaBufferOrFromTheSharedCrewCode) {
  // SLCTCT takes its crew from this buffer; SLCTCTHMP, below, takes it from GLO.
  dt40::CUA().NMB_CUAD.assign("AA");
  call("KEVLO:SLCTCT", "dump\nclose\n");
  EXPECT_EQ(column(dump(), "?BROWSE:1", 0), (Strings{ "E001", "E002", "E009" }));
  EXPECT_EQ(text(dump(), "?CUA:NMB_CUAD"), "AA");
  EXPECT_EQ(dump()["title"], "Trabajadores por Cuadrilla");

  // BB goes first because the CUA buffer was set to AA above: a window reading that instead of GLO
  // would list the wrong workers. ZZ exists without workers and QQ does not exist; both give an
  // empty list.
  for (const auto& [crew, workers] : std::vector<std::pair<const char*, Strings>>{
           { "BB", { "E003" } }, { "AA", { "E001", "E002", "E009" } }, { "ZZ", {} }, { "QQ", {} } }) {
    SCOPED_TRACE(crew);
    data::GLO().NMB_CUAD.assign(crew);
    call("KEVLO:SLCTCTHMP", "dump\nclose\n");
    EXPECT_EQ(column(dump(), "?BROWSE:1", 0), workers);
    EXPECT_EQ(text(dump(), "?GLO:NMB_CUAD"), crew) << "the crew code still shown at the top";
    EXPECT_EQ(std::string(data::GLO().NMB_CUAD.view()), crew) << "the window leaves the variable as it was";
    EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
  }
}

// Supplies the engine parameter; the TEST_P cases above run through it, once for each engine.
KELVO_INSTANTIATE_ENGINES(DetailListsTest);

}  // namespace
}  // namespace kelvo
