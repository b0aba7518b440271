#pragma once
// A small preventive plan on a database of each engine, made to show the panel's and the
// consultations' edge cases, with the module's windows driven headless and every procedure
// allowed by a fixed security answerer.
//
//   EQ-1  Prensa hidráulica   M (type P, due 2026-03-10, done "S"): crews C1 1.5/1.25 and
//                               C2 1.5/1.25, instructions 1-2, material ACE-10
//                             S (type U, due 2026-03-15): crew C1 4/4.5, instruction 1,
//                               material FIL-20
//   EQ-2  Torno               M (type P, due 2026-03-20): nothing assigned
//   EQ-3  Compresor           no preventives; readings of no unit
//   ASO-1 Bomba auxiliar      A (type P), M (type P): crew C2 on M
//   ASO-2 (not in MAQ)        M (type P)
//   MAQA: EQ-1 -> ASO-1, ASO-2
//   UOM:  EQ-1 HR 123.7, EQ-1 KM 500.5, EQ-1 ZZ 7.5 (ZZ not in UOP)

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "kelvo/frame/Call.h"
#include "kelvo/frame/Current.h"
#include "kelvo/module/Module.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Schema.h"
#include "platform/runtime/Date.h"
#include "tests/kelvo/frame/FrameSupport.h"
#include "tests/platform/dt40/Rows.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::test {

inline rt::Date day(int y, int m, int d) { return rt::dateFromYmd(y, m, d); }

// The plan above's rows, into a database with the data module's schema.
inline void insertPlan(db::Connection& w) {
  w.begin();
  using dt40::testing::insertRow;
  auto maq = [&](const char* n, const char* d) { insertRow(w, "MAQ", { { "NRO_MAQUINA", n }, { "DESCRIPCION", d } }); };
  maq("EQ-1", "Prensa hidráulica");
  maq("EQ-2", "Torno");
  maq("EQ-3", "Compresor");
  maq("ASO-1", "Bomba auxiliar");
  for (auto [p, d] : { std::pair{ "M", "Mensual" }, { "S", "Semestral" }, { "A", "Anual" } })
    insertRow(w, "TPE", { { "PERIOD", p }, { "DESCRIP", d } });
  auto msi = [&](const char* n, const char* p, const char* desc, rt::Date f, const char* tipo, const char* cumpl) {
    insertRow(w, "MSI",
              { { "NRO_MAQUINA", n },
                { "PERIOD", p },
                { "DESCRIPCION", desc },
                { "F_MP", std::int64_t{ f } },
                { "TIPO_MP", tipo },
                { "ESTADO", "A" },
                { "CUMPL", cumpl },
                { "UO_Q_REF", 100.4 },
                { "UO_AP", 50.6 },
                { "UO_Q_ALERTA", 90.5 } });
  };
  msi("EQ-1", "M", "Cambio de aceite", day(2026, 3, 10), "P", "S");
  msi("EQ-1", "S", "Revisión general", day(2026, 3, 15), "U", "N");
  msi("EQ-2", "M", "Lubricación", day(2026, 3, 20), "P", "N");
  msi("ASO-1", "A", "Overhaul anual", day(2026, 6, 1), "P", "N");
  msi("ASO-1", "M", "Limpieza", day(2026, 4, 1), "P", "S");
  msi("ASO-2", "M", "Inspección", day(2026, 4, 2), "P", "N");
  for (auto [c, d, s] :
       { std::tuple{ "C1", "Mecánicos", "Pérez" }, { "C2", "Eléctricos", "Gómez" }, { "C3", "Sin tareas", "Ruiz" } })
    insertRow(w, "TCU", { { "NMB_CUAD", c }, { "DESCRIP", d }, { "SUPERVISOR", s } });
  auto cua = [&](const char* n, const char* p, const char* c, double e, double r) {
    insertRow(w, "CUA",
              { { "NRO_MAQUINA", n }, { "PERIOD", p }, { "NMB_CUAD", c }, { "HORAS_EST", e }, { "HORAS_REAL", r } });
  };
  cua("EQ-1", "M", "C1", 1.5, 1.25);
  cua("EQ-1", "M", "C2", 1.5, 1.25);
  cua("EQ-1", "S", "C1", 4, 4.5);
  cua("ASO-1", "M", "C2", 2, 0);
  for (auto [e, a, n] :
       { std::tuple{ "E1", "Alvarez", "Ana" }, { "E2", "Benitez", "Bruno" }, { "E3", "Castro", "Carla" } })
    insertRow(w, "TTR", { { "EMPLEADO", e }, { "APPELLIDO", a }, { "NOMBRE", n } });
  for (auto [c, e] : { std::pair{ "C1", "E1" }, { "C1", "E2" }, { "C2", "E3" } })
    insertRow(w, "TCT", { { "NMB_CUAD", c }, { "EMPLEADO", e } });
  for (auto [i, t] : { std::pair{ 10, "Drenar el aceite" }, { 11, "Cargar aceite nuevo" }, { 12, "Revisar sellos" } })
    insertRow(w, "TIN", { { "NRO_INST", std::int64_t{ i } }, { "INSTRUCCION", t } });
  auto ins = [&](const char* n, const char* p, int sec, int inst) {
    insertRow(w, "INS",
              { { "NRO_MAQUINA", n },
                { "PERIOD", p },
                { "SEC", std::int64_t{ sec } },
                { "NRO_INST", std::int64_t{ inst } } });
  };
  ins("EQ-1", "M", 1, 10);
  ins("EQ-1", "M", 2, 11);
  ins("EQ-1", "S", 1, 12);
  for (auto [m, d] : { std::pair{ "ACE-10", "Aceite hidráulico" }, { "FIL-20", "Filtro de aire" } })
    insertRow(w, "TMA", { { "MATERIAL", m }, { "DESCRIPCION", d } });
  auto mat = [&](const char* n, const char* p, const char* m, double e, double r) {
    insertRow(w, "MAT", { { "NRO_MAQUINA", n }, { "PERIOD", p }, { "MATERIAL", m }, { "Q_EST", e }, { "Q_REAL", r } });
  };
  mat("EQ-1", "M", "ACE-10", 20, 18.5);
  mat("EQ-1", "S", "FIL-20", 1, 0);
  insertRow(w, "MAQA", { { "NRO_MAQ_P", "EQ-1" }, { "NRO_MAQ_H", "ASO-1" } });
  insertRow(w, "MAQA", { { "NRO_MAQ_P", "EQ-1" }, { "NRO_MAQ_H", "ASO-2" } });
  for (auto [u, d] : { std::pair{ "HR", "Horas de uso" }, { "KM", "Kilómetros" } })
    insertRow(w, "UOP", { { "UO", u }, { "DESCRIPCION", d } });
  auto uom = [&](const char* u, double q) {
    insertRow(
        w, "UOM",
        { { "NRO_MAQUINA", "EQ-1" }, { "UO", u }, { "F_REPORTE", std::int64_t{ day(2026, 2, 1) } }, { "UO_Q", q } });
  };
  uom("HR", 123.7);
  uom("KM", 500.5);
  uom("ZZ", 7.5);
  w.commit();
}

// The plan above into a new database.
inline void writePlan(db::Connection& w) {
  dt40::createSchema(w);
  insertPlan(w);
}

class PlanFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    writePlan(*scratch().openWritable());
    enterModule(scratch().url(), errors);
    setLogin("consulta", "CONS");
    for (const module::Export& e : module::exports()) security.allowed.insert(std::string(e.procedure));
  }
  void TearDown() override {
    leaveModule();
    EngineTest::TearDown();
  }

  // Calls the entry with `script`; fresh output each time. The script must not fail.
  void call(std::string_view entry, std::string_view script, int request = 0) {
    ui.lines.clear();
    ui.backend.reset();
    errors.messages.clear();
    dt40::GlobalRequest() = static_cast<rt::Byte>(request);
    dt40::GlobalResponse() = 0;
    ui.script(script);
    ASSERT_TRUE(module::call(entry));
    ASSERT_FALSE(ui.backend.failed()) << ui.backend.firstError();
  }
  std::vector<nlohmann::json> dumps() const { return ui.with("window"); }
  // Dump n (0-based) of the procedure's window.
  nlohmann::json dumpOf(std::string_view procedure, std::size_t n = 0) const {
    std::size_t seen = 0;
    for (const auto& d : dumps())
      if (d["window"] == procedure && seen++ == n) return d;
    return {};
  }
  static nlohmann::json control(const nlohmann::json& dump, std::string_view use) {
    return Headless::control(dump, use);
  }
  static nlohmann::json rows(const nlohmann::json& dump, std::string_view list) { return control(dump, list)["rows"]; }
  static std::string text(const nlohmann::json& dump, std::string_view use) {
    return control(dump, use)["text"].get<std::string>();
  }
  // A list's rows as "a|b|c" strings, for short comparisons.
  static std::vector<std::string> lines(const nlohmann::json& dump, std::string_view list) {
    std::vector<std::string> out;
    for (const auto& r : rows(dump, list)) {
      std::string line;
      for (const auto& c : r) line += (line.empty() ? "" : "|") + c.get<std::string>();
      out.push_back(line);
    }
    return out;
  }
  static std::vector<std::string> headings(const nlohmann::json& dump, std::string_view list) {
    std::vector<std::string> out;
    const nlohmann::json columns = control(dump, list)["columns"];
    for (const auto& c : columns) out.push_back(c["group"].get<std::string>() + "/" + c["heading"].get<std::string>());
    return out;
  }

  // Stands in for the windows the one under test calls by entry: records each call with the
  // buffer values `seen` names at that moment, then does what `act` says (a selector's
  // choice), as a window that reads other rows would. Restores the module's caller after.
  class StandIn {
   public:
    using Act = std::function<void(std::string_view entry)>;
    explicit StandIn(std::vector<std::string> seen, Act act = {}) : seen_(std::move(seen)), act_(std::move(act)) {
      instance = this;
      frame::setCaller(&StandIn::take);
    }
    ~StandIn() {
      frame::setCaller(&module::call);
      instance = nullptr;
    }
    static bool take(std::string_view entry) {
      std::string line(entry);
      for (const std::string& name : instance->seen_) line += "|" + dt40::variable(name)->text();
      instance->calls.push_back(line);
      instance->requests.push_back(dt40::GlobalRequest());
      dt40::GlobalRequest() = 0;
      dt40::GlobalResponse() = kResponseCancelled;
      if (instance->act_) instance->act_(entry);
      return true;
    }
    std::vector<std::string> calls;
    std::vector<int> requests;

   private:
    std::vector<std::string> seen_;
    Act act_;
    static inline StandIn* instance = nullptr;
  };

  Headless ui;
  RecordingErrors errors;
  FakeSecurity security;
};

}  // namespace kelvo::test
