/*
 * Gives each list test a filled database, an error recorder and a headless window, and turns
 * browse lists into strings that a test can compare. SetUp writes the rows through a writable
 * connection, then points the data module at the same database and builds the window from the
 * static resource. The row builders feed insertRow with rt::Value cells, and the table contents
 * deliberately disagree on blanks and missing partners. Tests derive from PlantTest and add rows
 * by overriding its hook, which runs before the module is given the database.
 */
#pragma once
// A small plant for the list tests, on every engine: areas enough for several pages (one
// code with a trailing blank beside the same code without it), preventives built to catch
// off-by-one dates, missing dates and codes with trailing blanks, their crews and instructions,
// fuels and consumptions, repairs. And a window with two lists to show them in.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/Locators.h"
#include "platform/classlib/ViewManager.h"
#include "platform/classlib/WindowManager.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Schema.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Decimal.h"
#include "platform/ui/Window.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "tests/platform/dt40/Rows.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::classlib::testing {

inline rt::Value text(const std::string& s) { return s; }
// Gives a date as a column value for insertRow, widened to std::int64_t; the function below gives
// the same day as a plain rt::Date, for comparing with fields.
inline rt::Value day(int y, int m, int d) { return std::int64_t{ rt::dateFromYmd(y, m, d) }; }
inline rt::Date date(int y, int m, int d) { return rt::dateFromYmd(y, m, d); }

// Controls of listsWindow(), in order.
enum Control { kBrowse = 1, kSelect, kList, kSheet, kTab1, kTab2, kTab3, kTotal, kClose, kHelp, kLocator, kList3 };

// Columns without pictures show a queue field as it is (codes keep their trailing blanks).
inline ui::ListFormat plainColumns(int n, int queueFields) {
  // Headings are numbered from 1, so n = 3 gives C1, C2 and C3. The queue field count is passed
  // apart from the column count, so a list can carry fields that it does not show.
  ui::ListFormat f;
  for (int i = 0; i < n; ++i) f.columns.push_back({ .heading = "C" + std::to_string(i + 1), .width = 30 });
  f.queueFields = queueFields;
  return f;
}

// The order of the controls here must match the Control enum, which counts from 1: ?LIST is third
// (kList = 3) and ?LIST:3 is twelfth (kList3 = 12). A control inserted in the middle shifts every
// later number, so add it to both places at once. The resource is a function static, built on the
// first call and shared by reference from then on.
inline const ui::WindowResource& listsWindow() {
  static const ui::WindowResource
      r{ .name = "Test$Lists",
         .label = "P1$QUICKWINDOW",
         .title = "Listas de prueba",
         .at = { 0, 0, 300, 240 },
         .font = { .face = "MS Sans Serif", .size = 8 },
         .controls = {
             { .use = "?BROWSE:1", .kind = ui::Kind::List, .at = { 4, 20, 290, 60 }, .list = plainColumns(3, 3) },
             { .use = "?Select:2", .kind = ui::Kind::Button, .text = "&Seleccionar" },
             { .use = "?LIST", .kind = ui::Kind::List, .at = { 4, 100, 290, 60 }, .list = plainColumns(3, 3) },
             { .use = "?CurrentTab", .kind = ui::Kind::Sheet, .at = { 2, 2, 296, 200 } },
             { .use = "?Tab1", .kind = ui::Kind::Tab, .text = "Uno", .parent = "?CurrentTab" },
             { .use = "?Tab2", .kind = ui::Kind::Tab, .text = "Dos", .parent = "?CurrentTab" },
             { .use = "?Tab3", .kind = ui::Kind::Tab, .text = "Tres", .parent = "?CurrentTab" },
             { .use = "?LOC:TOTAL", .kind = ui::Kind::String, .picture = "n10.2" },
             { .use = "?Close", .kind = ui::Kind::Button, .text = "Salir" },
             { .use = "?Help", .kind = ui::Kind::Button, .text = "Ayuda" },
             { .use = "?NRP:N_SALIDA", .kind = ui::Kind::Entry, .picture = "n6" },
             { .use = "?LIST:3", .kind = ui::Kind::List, .at = { 4, 170, 290, 30 }, .list = plainColumns(3, 3) },
         } };
  return r;
}

// The preventives: (number, period, next date, type, state, reference units).
struct Preventive {
  const char* nro;
  const char* period;
  // An rt::Value and not an rt::Date, so that std::monostate can stand for a missing date.
  rt::Value fmp;
  const char* tipo;
  const char* estado;
  // The amounts are all multiples of 0.25, which a double holds exactly, so totals can be compared
  // without a tolerance: M1 gives 1.5 + 2.25 = 3.75, and all ten rows give 257.
  double uo;
};
inline const std::vector<Preventive>& preventives() {
  static const std::vector<Preventive> p = {
    { "M1", "P1", day(2024, 2, 29), "P", "A", 1.5 },  // a day before 1 March
    { "M1", "P2", day(2024, 3, 1), "P", "R", 2.25 },  // on 1 March
    { "M2", "P1 ", day(2024, 3, 15), "P", "A", 4 },   // period with a trailing blank
    { "M2", "P2", day(2024, 3, 15), "U", "R", 8.5 },  { "M3", "P1", day(2024, 3, 31), "P", "A", 16 },  // on 31 March
    { "M3", "P2", day(2024, 4, 1), "P", "A", 32 },                                                     // a day after
    { "M4", "P1", std::monostate{}, "P", "A", 64 },                                                    // no date
    { "M5 ", "P1", day(2024, 3, 20), " ", "A", 128 },  // number with a blank, type a lone blank
    { "M6", "P1", day(2024, 3, 10), "p", "A", 0.5 },   // lower case type
    { "M7", "P1", day(2024, 3, 10), "", "", 0.25 },    // no type
  };
  return p;
}

// Needs the schema to be in place already. Tests may rely on exact counts and sums of these rows,
// so a row added here can change results in any test on the fixture; rows for one case belong in
// more().
inline void fillPlant(db::Connection& w) {
  using dt40::testing::insertRow;
  // Two digits with a leading zero make text order equal number order, A01 to A57. With the padded
  // A05 added after the loop the table holds 58 rows.
  for (int i = 1; i <= 57; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "A%02d", i);
    insertRow(w, "ARE", { { "AREA", text(code) }, { "DESCRIPCION", text(std::string("Área ") + code) } });
  }
  insertRow(w, "ARE", { { "AREA", text("A05 ") }, { "DESCRIPCION", text("Área A05 con blanco") } });
  // M4, M6 and M7 have preventives but no machine row, so a lookup from those finds no partner. M5
  // is stored here without the trailing blank that its preventive carries, so the two match only
  // when trailing blanks are set aside.
  for (auto [n, d] : std::vector<std::pair<const char*, const char*>>{
           { "M1", "Torno" }, { "M2", "Prensa" }, { "M3", "Grúa" }, { "M5", "Fresa" } })
    insertRow(w, "MAQ", { { "NRO_MAQUINA", text(n) }, { "DESCRIPCION", text(d) } });
  insertRow(w, "TPE", { { "PERIOD", text("P1") }, { "DESCRIP", text("Mensual") } });
  insertRow(w, "TPE", { { "PERIOD", text("P2") }, { "DESCRIP", text("Anual") } });
  // The description joins number and period as stored, blanks included: the first row gives
  // "Preventivo M1P1".
  for (const Preventive& p : preventives())
    insertRow(w, "MSI",
              { { "NRO_MAQUINA", text(p.nro) },
                { "PERIOD", text(p.period) },
                { "F_MP", p.fmp },
                { "TIPO_MP", text(p.tipo) },
                { "ESTADO", text(p.estado) },
                { "UO_Q_REF", p.uo },
                { "DESCRIPCION", text(std::string("Preventivo ") + p.nro + p.period) } });
  struct Crew {
    const char *nro, *period, *crew;
    double est, real;
  };
  // The crew of M2 is under "P1" while its preventive is under "P1 ", so it is found only when
  // trailing blanks do not count. M1 with P1 has two crews whose hours add up to 1.5 + 2.5 = 4
  // estimated and 1 + 2 = 3 real, the same as the single crew of M1 with P2.
  for (const Crew& c : std::vector<Crew>{ { "M1", "P1", "C1", 1.5, 1 },
                                          { "M1", "P1", "C2", 2.5, 2 },
                                          { "M1", "P2", "C1", 4, 3 },
                                          { "M2", "P1", "C3", 8, 5 } })
    insertRow(w, "CUA",
              { { "NRO_MAQUINA", text(c.nro) },
                { "PERIOD", text(c.period) },
                { "NMB_CUAD", text(c.crew) },
                { "HORAS_EST", c.est },
                { "HORAS_REAL", c.real } });
  for (auto [c, d] : std::vector<std::pair<const char*, const char*>>{
           { "C1", "Mecánicos" }, { "C2", "Eléctricos" }, { "C3", "Soldadores" } })
    insertRow(w, "TCU", { { "NMB_CUAD", text(c) }, { "DESCRIP", text(d) } });
  struct Ins {
    const char *nro, *period;
    int sec;
  };
  for (const Ins& i : std::vector<Ins>{ { "M1", "P1", 1 }, { "M1", "P1", 2 }, { "M1", "P2", 1 }, { "M2", "P1", 1 } })
    insertRow(w, "INS",
              { { "NRO_MAQUINA", text(i.nro) }, { "PERIOD", text(i.period) }, { "SEC", std::int64_t{ i.sec } } });
  // M1 takes two fuels, and M3 has a fuel but no consumption below, which gives a parent without
  // children.
  for (auto [n, c] : std::vector<std::pair<const char*, const char*>>{
           { "M1", "D1" }, { "M1", "G1" }, { "M2", "D1" }, { "M3", "D1" } })
    insertRow(w, "EQC", { { "NRO_MAQUINA", text(n) }, { "COMB", text(c) } });
  insertRow(w, "TCO", { { "COMB", text("D1") }, { "DESCRIP", text("Diésel") } });
  insertRow(w, "TCO", { { "COMB", text("G1") }, { "DESCRIP", text("Gasolina") } });
  struct Fuel {
    const char *nro, *comb;
    rt::Value fecha;
    double gallons, value;
    int n;
  };
  // Numbers and dates disagree on order: by date the consumptions run 1, 2, 4, 3. Gallons for M1
  // are 10.5 + 2 = 12.5 of D1 and 4.25 of G1, 16.75 together; with the 7.5 of M2 the table totals
  // 24.25.
  for (const Fuel& f : std::vector<Fuel>{ { "M1", "D1", day(2024, 1, 5), 10.5, 100, 1 },
                                          { "M1", "G1", day(2024, 1, 6), 4.25, 50, 2 },
                                          { "M1", "D1", day(2024, 2, 1), 2, 20, 3 },
                                          { "M2", "D1", day(2024, 1, 10), 7.5, 75, 4 } })
    insertRow(w, "NOC",
              { { "NRO_MAQUINA", text(f.nro) },
                { "COMB", text(f.comb) },
                { "FECHA", f.fecha },
                { "Q_GALONES", f.gallons },
                { "VALOR", f.value },
                { "N_CONSUMO", std::int64_t{ f.n } } });
  struct Repair {
    int n;
    const char *nro, *taller;
    rt::Value estimada;
    const char* estado;
  };
  // Inserted as 3, 1, 2, 5, 4, so that a list showing insertion order instead of key order is
  // noticed. Number 4 has no estimated date, and only number 1 has a state.
  for (const Repair& r : std::vector<Repair>{ { 3, "M2", "T1", day(2024, 3, 1), "" },
                                              { 1, "M3", "T2", day(2024, 3, 2), "R" },
                                              { 2, "M1", "T3", day(2024, 3, 3), "" },
                                              { 5, "M1", "T1", day(2024, 3, 4), "" },
                                              { 4, "M2", "T2", std::monostate{}, "" } })
    insertRow(w, "NRP",
              { { "N_SALIDA", std::int64_t{ r.n } },
                { "NRO_MAQUINA", text(r.nro) },
                { "PROVEEDOR", text(r.taller) },
                { "F_ESTIMADA", r.estimada },
                { "ESTADO", text(r.estado) } });
}

// Table errors and messages, as the error manager is told them.
class ListErrors : public dt40::testing::RecordingErrors {
 public:
  // Copies the text, since a string_view may not outlive the call, and answers Notify without
  // showing anything.
  int ThrowMessage(std::string_view text) override {
    messages.emplace_back(text);
    return Level::Notify;
  }
  std::vector<std::string> messages;
};

// Every test gets the plant in a database of its own, read through the data module as the
// module reads it (a read-only connection of the test's thread).
class PlantTest : public kelvo::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be tested here before
    // the database is touched.
    if (IsSkipped()) return;
    {
      // The block ends the writable connection before the data module is pointed at the database.
      auto w = scratch().openWritable();
      dt40::createSchema(*w);
      fillPlant(*w);
      more(*w);
    }
    // Tables still open on this thread are closed before the database changes, so that none stays
    // tied to the earlier one.
    dt40::closeThreadTables();
    dt40::setDatabase(scratch().url());
    dt40::SetErrorsAll(&errors);
    // These are the eleven tables that fillPlant writes. Their buffers are cleared so that no test
    // starts from field values left by another; if more() fills a further table, clear its buffer
    // as well.
    for (const char* p : { "ARE", "MSI", "MAQ", "TPE", "CUA", "TCU", "INS", "EQC", "NOC", "TCO", "NRP" })
      dt40::Access(p)->ClearBuffer();
    window = std::make_unique<ui::Window>(listsWindow(), "Test:Lists");
    window->setBackend(backend);
    manager.SetWindow(*window);
  }
  // GoogleTest runs this after a skipped SetUp too, when window is still null and the reset does
  // nothing. The error recorder is a member of the fixture, so the data module must let go of it
  // before the fixture is destroyed.
  void TearDown() override {
    window.reset();
    dt40::closeThreadTables();
    dt40::SetErrorsAll(nullptr);
    dt40::setDatabase("");
    EngineTest::TearDown();
  }
  // More rows for a test's own cases.
  virtual void more(db::Connection&) {}

  // The list's rows as "cell/cell" (the first `cells` columns), every row of its view.
  static std::vector<std::string> rows(BrowseClass& list, std::size_t cells = 2) {
    std::vector<std::string> out;
    for (const auto& r : list.allRows()) {
      std::string s;
      // Joins with a slash only between cells and stops at the end of a short row. Blanks and
      // empty cells stay visible: "M2" and "P1 " give "M2/P1 ", and "M7" with an empty cell gives
      // "M7/".
      for (std::size_t i = 0; i < cells && i < r.size(); ++i) s += (i ? "/" : "") + r[i];
      out.push_back(s);
    }
    return out;
  }
  // The rows shown now.
  static std::vector<std::string> shown(BrowseClass& list, std::size_t cells = 2) {
    std::vector<std::string> out;
    // Reads the current page only, so the result depends on where the list has been scrolled,
    // unlike rows() above.
    for (const auto& r : list.page().rows) {
      std::string s;
      for (std::size_t i = 0; i < cells && i < r.size(); ++i) s += (i ? "/" : "") + r[i];
      out.push_back(s);
    }
    return out;
  }
  static std::string selected(BrowseClass& list, std::size_t cells = 2) {
    const auto* e = list.SelectedEntry();
    // No selection gives an empty string. With two cells a selected row of empty cells gives "/"
    // instead, but with cells = 1 the two cases look the same.
    if (!e) return "";
    std::string s;
    for (std::size_t i = 0; i < cells && i < e->cells.size(); ++i) s += (i ? "/" : "") + e->cells[i];
    return s;
  }

  ListErrors errors;
  std::vector<std::string> out;
  // The callback writes to out through this, so out is declared before the backend and, as members
  // are destroyed in reverse order, outlives it.
  ui::HeadlessBackend backend{ [this](const std::string& line) { out.push_back(line); } };
  std::unique_ptr<ui::Window> window;
  WindowManager manager;
};

}  // namespace kelvo::classlib::testing
