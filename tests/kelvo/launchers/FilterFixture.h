/*
 * Writes one fixed set of rows into a test database for the company passed in, so that a test can
 * name the rows it expects in advance. Classifications go in first, then the company's links to
 * them, their values, one period, and a machine with one preventive for each mix of area, branch
 * and department. kAreas feeds both the area values and the preventives, so one more area means
 * four more preventives and other totals in the tests.
 */
#pragma once
// A small plant for the classification filter's tests: the company's two classifications
// (Sucursal per company, Area general), their values (one with a quote), and sixteen
// preventives over four areas, two branches and two departments.

#include <string>
#include <vector>

#include "platform/db/Driver.h"
#include "tests/platform/dt40/Rows.h"

namespace kelvo::test {

inline const std::vector<std::string> kAreas = { "01", "02", "03", "O'Brien" };

inline void fillFilterPlant(db::Connection& w, const std::string& cia) {
  using dt40::testing::insertRow;
  auto text = [](const std::string& s) { return rt::Value{ s }; };
  insertRow(w, "DTR",
            { { "INDICE", text("01") },
              { "CLASIFICA", text("Sucursal") },
              { "NOMBRE", text("Sucursal") },
              { "IND_CIA", std::int64_t{ 1 } } });
  insertRow(w, "DTR",
            { { "INDICE", text("02") },
              { "CLASIFICA", text("Area") },
              { "NOMBRE", text("Área") },
              { "IND_CIA", std::int64_t{ 0 } } });
  // Inserted as 02, 01, so a list that shows 01 first has been sorted and is not just in insertion
  // order.
  for (const char* i : { "02", "01" }) insertRow(w, "TRC", { { "COMPANIA", text(cia) }, { "INDICE", text(i) } });
  for (const std::string& a : kAreas)
    insertRow(w, "DTS", { { "CLASIFICA", text("Area") }, { "CODIGO", text(a) }, { "DESCRIPCION", text("Área " + a) } });
  // Branch values carry the company, matching IND_CIA 1 above; the area values have none, matching
  // IND_CIA 0.
  for (const char* s : { "S1", "S2" })
    insertRow(w, "DTX",
              { { "CLASIFICA", text("Sucursal") },
                { "CODIGO", text(s) },
                { "COMPANIA", text(cia) },
                { "DESCRIPCION", text(std::string("Sucursal ") + s) } });
  insertRow(w, "TPE", { { "PERIOD", text("P1") }, { "DESCRIP", text("Mensual") } });
  int n = 0;
  for (const std::string& a : kAreas)
    for (const char* s : { "S1", "S2" })
      for (const char* d : { "D2", "D1" }) {
        // The area turns slowest and the department fastest: area 01 gets M1 to M4, area 02 gets
        // M5 (S1, D2), M6 (S1, D1), M7 (S2, D2) and M8 (S2, D1). D1 therefore falls on the even
        // numbers.
        const std::string nro = "M" + std::to_string(++n);
        insertRow(w, "MAQ", { { "NRO_MAQUINA", text(nro) }, { "DESCRIPCION", text("Equipo " + nro) } });
        insertRow(w, "MSI",
                  { { "NRO_MAQUINA", text(nro) },
                    { "PERIOD", text("P1") },
                    { "AREA", text(a) },
                    { "SUCURSAL", text(s) },
                    { "DPTO", text(d) },
                    { "TIPO_MP", text(n % 3 ? "P" : "U") },
                    { "COMPANIA", text(cia) } });
      }
}

}  // namespace kelvo::test
