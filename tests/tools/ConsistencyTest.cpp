// The demo database holds together: children have parents (but for the three gaps put there on
// purpose), codes come from their catalogues, keys are unique, texts fit their fields, and every
// case the windows care about is present.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dt40/Declarations.h"
#include "platform/runtime/Date.h"
#include "tests/tools/DemoFixture.h"
#include "tools/Model.h"

namespace kelvo::test {
namespace {

// One parent-child relation to check. `on` needs at least one pair, since the query would
// otherwise end in an empty WHERE and the test reads its first element.
struct Link {
  std::string child, parent;
  std::vector<std::pair<std::string, std::string>> on;  // child column, parent column
  std::int64_t orphans;                                 // rows of the child without a parent
};

// For CUA and MSI this gives: SELECT COUNT(*) FROM CUA c WHERE NOT EXISTS (SELECT 1 FROM MSI p
// WHERE p.NRO_MAQUINA = c.NRO_MAQUINA AND p.PERIOD = c.PERIOD). A NULL in a child column equals
// nothing, so such a row counts as an orphan.
std::string orphanQuery(const Link& link) {
  std::string sql =
      "SELECT COUNT(*) FROM " + link.child + " c WHERE NOT EXISTS (SELECT 1 FROM " + link.parent + " p WHERE ";
  for (std::size_t i = 0; i < link.on.size(); ++i) {
    // The inner parentheses build a std::string first; without them two character pointers would
    // be added, which does not compile.
    sql += (i ? " AND " : "") + ("p." + link.on[i].second + " = c." + link.on[i].first);
  }
  return sql + ")";
}

const std::vector<Link>& links() {
  using P = std::vector<std::pair<std::string, std::string>>;
  // The child's column comes first in each pair. The order matters for MAQA, whose two machine
  // columns are both named differently from the one in MAQ.
  const P machine{ { "NRO_MAQUINA", "NRO_MAQUINA" } };
  const P preventive{ { "NRO_MAQUINA", "NRO_MAQUINA" }, { "PERIOD", "PERIOD" } };
  // Adding F_MP ties a detail row to the history entry of its own date. Machine and period alone
  // would also accept a parent from another date.
  const P occasion{ { "NRO_MAQUINA", "NRO_MAQUINA" }, { "PERIOD", "PERIOD" }, { "F_MP", "F_MP" } };
  static const std::vector<Link> list = {
    { "CUA", "MSI", preventive, 0 },
    { "INS", "MSI", preventive, 0 },
    { "MAT", "MSI", preventive, 0 },
    { "HCD", "HMP", occasion, 0 },
    { "HIN", "HMP", occasion, 0 },
    { "HMT", "HMP", occasion, 0 },
    { "HMP", "MSI", preventive, 0 },
    { "MSI", "MAQ", machine, 0 },
    { "HMP", "MAQ", machine, 0 },
    { "MSI", "TPE", { { "PERIOD", "PERIOD" } }, 0 },
    { "HMP", "TPE", { { "PERIOD", "PERIOD" } }, 0 },
    { "CUA", "TCU", { { "NMB_CUAD", "NMB_CUAD" } }, 0 },
    { "HCD", "TCU", { { "NMB_CUAD", "NMB_CUAD" } }, 0 },
    { "TCT", "TCU", { { "NMB_CUAD", "NMB_CUAD" } }, 0 },
    { "MAT", "TMA", { { "MATERIAL", "MATERIAL" } }, 0 },
    { "HMT", "TMA", { { "MATERIAL", "MATERIAL" } }, 0 },
    { "NOC", "TCO", { { "COMB", "COMB" } }, 0 },
    { "EQC", "TCO", { { "COMB", "COMB" } }, 0 },
    { "NOC", "EQC", { { "NRO_MAQUINA", "NRO_MAQUINA" }, { "COMB", "COMB" } }, 0 },
    { "EQC", "MAQ", machine, 0 },
    { "UOM", "UOP", { { "UO", "UO" } }, 0 },
    { "UOM", "MAQ", machine, 0 },
    { "NRP", "MAQ", machine, 0 },
    { "NRP", "PRO", { { "PROVEEDOR", "PROVEEDOR" } }, 0 },
    { "NAC", "MAQ", machine, 0 },
    { "MAQA", "MAQ", { { "NRO_MAQ_P", "NRO_MAQUINA" } }, 0 },
    { "MAQA", "MAQ", { { "NRO_MAQ_H", "NRO_MAQUINA" } }, 0 },
    { "DTS", "DTR", { { "CLASIFICA", "CLASIFICA" } }, 0 },
    { "DTX", "DTR", { { "CLASIFICA", "CLASIFICA" } }, 0 },
    { "TRC", "DTR", { { "INDICE", "INDICE" } }, 0 },
    { "MTD", "DTR", { { "INDICE", "INDICE" } }, 0 },
    // The deliberate gaps: a worker who left but is still listed in a crew, and an
    // instruction withdrawn from the catalogue that one preventive still lists.
    { "TCT", "TTR", { { "EMPLEADO", "EMPLEADO" } }, 1 },
    { "INS", "TIN", { { "NRO_INST", "NRO_INST" } }, 1 },
  };
  return list;
}

using ConsistencyTest = DemoTest;

TEST_P(ConsistencyTest, everyChildRowHasItsParentExceptTheDeliberateGaps) {
  for (const auto& link : links()) {
    // The first child column is part of the trace because MAQA links to MAQ twice, by NRO_MAQ_P
    // and by NRO_MAQ_H.
    SCOPED_TRACE(link.child + " -> " + link.parent + " " + link.on.front().first);
    // An empty child table has no orphans either, so it would pass the next check without proving
    // anything.
    EXPECT_GT(scalar(conn(), "SELECT COUNT(*) FROM " + link.child), 0);
    // An exact comparison: a deliberate gap that disappears fails just as an additional orphan
    // does.
    EXPECT_EQ(scalar(conn(), orphanQuery(link)), link.orphans);
  }
}

TEST_P(ConsistencyTest, exactlyOneCrewHasNoWorkers) {
  EXPECT_EQ(
      scalar(conn(), "SELECT COUNT(*) FROM TCU t WHERE NOT EXISTS (SELECT 1 FROM TCT c WHERE c.NMB_CUAD = t.NMB_CUAD)"),
      1);
  // ... and that crew still has preventives assigned, so its empty list can be seen.
  EXPECT_GT(
      scalar(conn(), "SELECT COUNT(*) FROM CUA a WHERE NOT EXISTS (SELECT 1 FROM TCT c WHERE c.NMB_CUAD = a.NMB_CUAD)"),
      0);
}

// The ten classifications and the MSI column of each (the classification table of the module).
struct Classification {
  // Bound as a value against CLASIFICA, so its spelling must match the data.
  const char* identifier;
  // Spliced into the SQL, because a column name cannot be a parameter. It is not always the
  // identifier in capitals: "Depto" is kept in DPTO.
  const char* column;
};
constexpr Classification kClassifications[] = {
  { "Sucursal", "SUCURSAL" }, { "Area", "AREA" },         { "Seccion", "SECCION" }, { "Ubicacion", "UBICACION" },
  { "Depto", "DPTO" },        { "Oficio", "OFICIO" },     { "Nivel", "NIVEL" },     { "Ccosto", "CCOSTO" },
  { "Grupo", "GRUPO" },       { "SubGrupo", "SUBGRUPO" },
};

// For each classification, the DTR row says which table holds its codes. Two checks on MSI follow:
// every filled code must exist in that table, and a code must be filled just when the preventive's
// company uses the classification.
TEST_P(ConsistencyTest, classificationCodesComeFromTheirValueTablesForTheClassificationsTheCompanyUses) {
  // The loop finds a row for each of ten different identifiers, so a total of ten means one row
  // each and none left over.
  EXPECT_EQ(scalar(conn(), "SELECT COUNT(*) FROM DTR"), 10);
  for (const auto& c : kClassifications) {
    SCOPED_TRACE(c.identifier);
    auto q = conn().prepare("SELECT INDICE, IND_CIA, NOMBRE FROM DTR WHERE CLASIFICA = ?");
    q->bindText(1, c.identifier);
    // Asserted, since the columns read next need a row; a failure ends the test for the remaining
    // classifications too.
    ASSERT_TRUE(q->step());
    const std::string index = q->getText(0);
    const bool perCompany = q->getInt(1) != 0;
    EXPECT_FALSE(q->getText(2).empty());
    const std::string col = std::string("m.") + c.column;
    // The codes are either per company, in DTX, or common to all, in DTS. For "Area" per company
    // the subquery asks for a DTX row with CLASIFICA 'Area', the preventive's own COMPANIA and
    // CODIGO = m.AREA. Leaving out the company would accept a code that only another company has.
    const std::string values = perCompany ? "SELECT 1 FROM DTX v WHERE v.CLASIFICA = '" + std::string(c.identifier) +
                                                "' AND v.COMPANIA = m.COMPANIA AND v.CODIGO = " + col
                                          : "SELECT 1 FROM DTS v WHERE v.CLASIFICA = '" + std::string(c.identifier) +
                                                "' AND v.CODIGO = " + col;
    // Empty codes are passed over here; whether they may be empty is the business of the next
    // check.
    EXPECT_EQ(scalar(conn(), "SELECT COUNT(*) FROM MSI m WHERE " + col + " <> '' AND NOT EXISTS (" + values + ")"), 0);
    // Filled exactly when the preventive's company lists the classification in TRC.
    const std::string used = "SELECT 1 FROM TRC t WHERE t.COMPANIA = m.COMPANIA AND t.INDICE = '" + index + "'";
    // Both sides become 1 or 0, so "<>" counts the rows where they disagree: a code filled for a
    // classification the company does not list (1 and 0), or left empty for one it lists (0 and
    // 1). A NULL code falls to ELSE and counts as empty.
    EXPECT_EQ(scalar(conn(), "SELECT COUNT(*) FROM MSI m WHERE CASE WHEN " + col +
                                 " <> '' THEN 1 ELSE 0 END <> "
                                 "CASE WHEN EXISTS (" +
                                 used + ") THEN 1 ELSE 0 END"),
              0);
    // A classification that no preventive uses would satisfy the code check above without testing
    // it.
    EXPECT_GT(scalar(conn(), "SELECT COUNT(*) FROM MSI m WHERE " + col + " <> ''"), 0);
  }
  EXPECT_EQ(scalar(conn(), "SELECT COUNT(*) FROM TRC WHERE COMPANIA = 'KELVO-MINERA'"), 10);
  // With a single company, the per-company differences checked above could not show.
  EXPECT_GT(scalar(conn(), "SELECT COUNT(DISTINCT COMPANIA) FROM TRC"), 1);
  // Every preventive's company lists at least one classification. Together with the check in the
  // loop, this means that no preventive has all its codes empty.
  EXPECT_EQ(
      scalar(conn(), "SELECT COUNT(*) FROM MSI m WHERE NOT EXISTS (SELECT 1 FROM TRC t WHERE t.COMPANIA = m.COMPANIA)"),
      0);
}

// Groups each table by the columns of each declared key and counts the groups with more than one
// row. GROUP BY puts NULLs together, so two rows that both have NULL in the key count as
// duplicates, which a UNIQUE index would normally allow.
TEST_P(ConsistencyTest, everyDeclaredKeyIsUnique) {
  for (const auto& table : dt40::tables()) {
    if (table.isAlias()) continue;
    for (const auto& key : table.keys) {
      SCOPED_TRACE(key.name);
      std::string columns;
      // Makes a list such as "NRO_MAQUINA, PERIOD", used for both SELECT and GROUP BY. A key
      // without components would leave it empty and the SQL invalid.
      for (const auto& c : key.components) columns += (columns.empty() ? "" : ", ") + c;
      // The derived table is named d because PostgreSQL may refuse a subquery in FROM without an
      // alias.
      EXPECT_EQ(scalar(conn(), "SELECT COUNT(*) FROM (SELECT " + columns + " FROM " + table.sqlName + " GROUP BY " +
                                   columns + " HAVING COUNT(*) > 1) d"),
                0);
    }
  }
  // Natural keys the declarations make unique with a number of their own.
  EXPECT_EQ(scalar(conn(),
                   "SELECT COUNT(*) FROM (SELECT NRO_MAQUINA, COMB, FECHA FROM NOC GROUP BY NRO_MAQUINA, COMB, "
                   "FECHA HAVING COUNT(*) > 1) d"),
            0);
  // A machine may have several accidents on one day, but not two at the same HORA.
  EXPECT_EQ(scalar(conn(),
                   "SELECT COUNT(*) FROM (SELECT NRO_MAQUINA, FECHA, HORA FROM NAC GROUP BY NRO_MAQUINA, FECHA, "
                   "HORA HAVING COUNT(*) > 1) d"),
            0);
}

// Walks the declared fields rather than a list kept here, so a text field added to the
// declarations is checked without touching this test.
TEST_P(ConsistencyTest, everyTextFitsItsField) {
  for (const auto& table : dt40::tables()) {
    if (table.isAlias()) continue;
    for (const auto& f : table.fields) {
      if (!rt::isText(f.type)) continue;
      SCOPED_TRACE(table.prefix + ":" + f.name);
      const int chars = rt::textChars(f.type, f.size);
      // length() counts characters in both engines, not bytes, so "ó" takes one place although
      // UTF-8 stores it in two bytes. A NULL text has a NULL length and is not counted.
      EXPECT_EQ(scalar(conn(), "SELECT COUNT(*) FROM " + table.sqlName + " WHERE length(" + f.name + ") > " +
                                   std::to_string(chars)),
                0);
    }
  }
  // Equipment numbers of 16 characters exist in MAQ, and only there (no other table holds them).
  EXPECT_GT(scalar(conn(), "SELECT COUNT(*) FROM MAQ WHERE length(NRO_MAQUINA) = 16"), 0);
  // Short numbers must exist as well, so that the data does not consist of long ones alone.
  EXPECT_GT(scalar(conn(), "SELECT COUNT(*) FROM MAQ WHERE length(NRO_MAQUINA) <= 12"), 0);
}

struct Case {
  const char* what;
  const char* sql;  // a COUNT(*); each '?' is the reference date plus its offset in days
  // The first '?' takes the first offset and the second the other; left out, both mean the
  // reference date itself.
  int offsets[2] = { 0, 0 };
};

// Two dates are passed whatever the statement holds, so a case can have at most two '?'. With a
// reference date of 2026-12-22, offsets { 0, 14 } cover 2026-12-22 to 2027-01-05, and { 90, 0 }
// with "F_MP > ?" asks for dates after 2027-03-22.
std::int64_t count(db::Connection& conn, const Case& c) {
  return scalar(conn, c.sql, { fixtureToday() + c.offsets[0], fixtureToday() + c.offsets[1] });
}

// What the windows have to show, each at least once.
constexpr Case kPresent[] = {
  { "preventivo por periodicidad", "SELECT COUNT(*) FROM MSI WHERE TIPO_MP = 'P'" },
  { "preventivo por unidades", "SELECT COUNT(*) FROM MSI WHERE TIPO_MP = 'U'" },
  { "preventivo vencido", "SELECT COUNT(*) FROM MSI WHERE F_MP < ?" },
  { "preventivo en las próximas dos semanas", "SELECT COUNT(*) FROM MSI WHERE F_MP >= ? AND F_MP <= ?", { 0, 14 } },
  { "preventivo en meses", "SELECT COUNT(*) FROM MSI WHERE F_MP > ?", { 90, 0 } },
  { "preventivo cumplido", "SELECT COUNT(*) FROM MSI WHERE CUMPL = 'S'" },
  { "preventivo no cumplido", "SELECT COUNT(*) FROM MSI WHERE CUMPL = 'N'" },
  { "equipo con varias periodicidades",
    "SELECT COUNT(*) FROM (SELECT NRO_MAQUINA FROM MSI GROUP BY NRO_MAQUINA HAVING COUNT(*) > 1) d" },
  { "horas con fracción", "SELECT COUNT(*) FROM CUA WHERE HORAS_EST <> ROUND(HORAS_EST)" },
  { "cuadrilla con horas reales", "SELECT COUNT(*) FROM CUA WHERE HORAS_REAL > 0" },
  { "instrucción cumplida", "SELECT COUNT(*) FROM INS WHERE F_CUMPL IS NOT NULL" },
  { "instrucción pendiente", "SELECT COUNT(*) FROM INS WHERE F_CUMPL IS NULL" },
  { "historia preventiva", "SELECT COUNT(*) FROM HMP WHERE CLASE = 'P'" },
  { "historia correctiva", "SELECT COUNT(*) FROM HMP WHERE CLASE <> 'P'" },
  { "historia por unidades", "SELECT COUNT(*) FROM HMP WHERE TIPO_MP = 'U'" },
  { "historia por periodicidad", "SELECT COUNT(*) FROM HMP WHERE TIPO_MP <> 'U'" },
  { "misma periodicidad en varias fechas",
    "SELECT COUNT(*) FROM (SELECT NRO_MAQUINA, PERIOD FROM HMP GROUP BY NRO_MAQUINA, PERIOD HAVING COUNT(*) > 1) d" },
  { "reparación devuelta", "SELECT COUNT(*) FROM NRP WHERE ESTADO = 'R' AND F_ENTRADA IS NOT NULL" },
  { "reparación pendiente", "SELECT COUNT(*) FROM NRP WHERE ESTADO <> 'R' AND F_ENTRADA IS NULL AND F_ESTIMADA >= ?" },
  { "reparación vencida", "SELECT COUNT(*) FROM NRP WHERE ESTADO <> 'R' AND F_ESTIMADA < ?" },
  { "equipo con dos combustibles",
    "SELECT COUNT(*) FROM (SELECT NRO_MAQUINA FROM EQC GROUP BY NRO_MAQUINA HAVING COUNT(*) > 1) d" },
  { "equipo con equipos asociados",
    "SELECT COUNT(*) FROM (SELECT NRO_MAQ_P FROM MAQA GROUP BY NRO_MAQ_P HAVING COUNT(*) > 1) d" },
  { "lecturas en horas", "SELECT COUNT(*) FROM UOM WHERE UO = 'HR'" },
  { "lecturas en kilómetros", "SELECT COUNT(*) FROM UOM WHERE UO = 'KM'" },
  { "accidente con hora y turno", "SELECT COUNT(*) FROM NAC WHERE HORA > 0 AND TURNO <> '' AND OPERADOR <> ''" },
  { "consumo con galones y costo", "SELECT COUNT(*) FROM NOC WHERE Q_GALONES > 0 AND VALOR > 0" },
  { "supervisor de cuadrilla", "SELECT COUNT(*) FROM TCU WHERE SUPERVISOR <> ''" },
  { "texto con acentos", "SELECT COUNT(*) FROM MAQ WHERE DESCRIPCION LIKE '%ó%'" },
  { "dos periodicidades de un equipo, cada una con sus cuadrillas, instrucciones y materiales",
    "SELECT COUNT(*) FROM (SELECT m.NRO_MAQUINA FROM MSI m WHERE"
    " EXISTS (SELECT 1 FROM CUA c WHERE c.NRO_MAQUINA = m.NRO_MAQUINA AND c.PERIOD = m.PERIOD) AND"
    " EXISTS (SELECT 1 FROM INS c WHERE c.NRO_MAQUINA = m.NRO_MAQUINA AND c.PERIOD = m.PERIOD) AND"
    " EXISTS (SELECT 1 FROM MAT c WHERE c.NRO_MAQUINA = m.NRO_MAQUINA AND c.PERIOD = m.PERIOD)"
    " GROUP BY m.NRO_MAQUINA HAVING COUNT(*) > 1) d" },
  { "horas 1.5 + 1.5 en un preventivo",
    "SELECT COUNT(*) FROM (SELECT NRO_MAQUINA, PERIOD FROM CUA WHERE HORAS_EST = 1.5"
    " GROUP BY NRO_MAQUINA, PERIOD HAVING COUNT(*) > 1) d" },
  { "horas de un preventivo que suman media hora",
    "SELECT COUNT(*) FROM (SELECT NRO_MAQUINA, PERIOD FROM CUA GROUP BY NRO_MAQUINA, PERIOD"
    " HAVING SUM(HORAS_EST) * 2 = ROUND(SUM(HORAS_EST) * 2) AND SUM(HORAS_EST) <> ROUND(SUM(HORAS_EST))) d" },
};

// What must never be.
constexpr Case kAbsent[] = {
  { "devuelta sin fecha de entrega", "SELECT COUNT(*) FROM NRP WHERE ESTADO = 'R' AND F_ENTRADA IS NULL" },
  { "pendiente con fecha de entrega", "SELECT COUNT(*) FROM NRP WHERE ESTADO <> 'R' AND F_ENTRADA IS NOT NULL" },
  { "regreso estimado antes de la salida", "SELECT COUNT(*) FROM NRP WHERE F_ESTIMADA < F_SALIDA" },
  { "historia en el futuro", "SELECT COUNT(*) FROM HMP WHERE F_MP > ?" },
  { "accidente en el futuro", "SELECT COUNT(*) FROM NAC WHERE FECHA > ?" },
  { "tipo de mantenimiento desconocido", "SELECT COUNT(*) FROM MSI WHERE TIPO_MP NOT IN ('P', 'U')" },
  { "preventivo sin fecha", "SELECT COUNT(*) FROM MSI WHERE F_MP IS NULL" },
  { "preventivo sin cuadrilla",
    "SELECT COUNT(*) FROM MSI m WHERE NOT EXISTS (SELECT 1 FROM CUA c WHERE c.NRO_MAQUINA = m.NRO_MAQUINA AND c.PERIOD "
    "= m.PERIOD)" },
};

// One row, or one group, is enough for each case. The half-hour case needs a sum that is whole
// only when doubled: 1.5 + 1 = 2.5 counts because 5 is whole and 2.5 is not, while 1.5 + 1.5 = 3
// is whole already and 1.25 doubles to 2.5, so neither counts.
TEST_P(ConsistencyTest, everyCaseTheWindowsShowIsPresent) {
  for (const auto& c : kPresent) {
    // Names the case in the failure message, which would otherwise show only a count of zero.
    SCOPED_TRACE(c.what);
    EXPECT_GT(count(conn(), c), 0);
  }
}

// Rows on the first and last day show whether a range filter includes its ends, and rows one day
// outside show whether it lets too much through. nothingContradictsItself allows no accident after
// the reference date, so the typical range has to end at least one day before it.
TEST_P(ConsistencyTest, consumptionsAndAccidentsFallOnBothDaysOfTheTypicalRangeAndOnTheDayOutsideEach) {
  const tools::DateRange range = tools::typicalRange(fixtureToday());
  for (const char* table : { "NOC", "NAC" }) {
    for (rt::Date day : { range.first - 1, range.first, range.last, range.last + 1 }) {
      SCOPED_TRACE(std::string(table) + " " + rt::isoFromDate(day));
      // The table name has to be joined into the text, as only values can be bound; the date goes
      // in as a parameter.
      EXPECT_GT(scalar(conn(), std::string("SELECT COUNT(*) FROM ") + table + " WHERE FECHA = ?", { day }), 0);
    }
  }
}

// A comparison with NULL is not true, so a row without a date slips past the date comparisons.
// Missing dates therefore have cases of their own with IS NULL. Events dated on the reference date
// itself are allowed, since only later ones count as future.
TEST_P(ConsistencyTest, nothingContradictsItself) {
  for (const auto& c : kAbsent) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(count(conn(), c), 0);
  }
}

TEST_P(ConsistencyTest, scaleOneIsTheSmallDemo) {
  const auto equipment = scalar(conn(), "SELECT COUNT(*) FROM MAQ");
  const auto preventives = scalar(conn(), "SELECT COUNT(*) FROM MSI");
  const auto history = scalar(conn(), "SELECT COUNT(*) FROM HMP");
  // Ranges rather than exact counts leave room to add cases to the data, while the upper limits
  // catch a demo that has grown out of proportion. The lower limit is included and the upper one
  // is not: 24 to 99 machines, 200 to 999 preventives and 1000 to 9999 history rows.
  EXPECT_GE(equipment, 24);
  EXPECT_LT(equipment, 100);
  EXPECT_GE(preventives, 200);
  EXPECT_LT(preventives, 1000);
  EXPECT_GE(history, 1000);
  EXPECT_LT(history, 10000);
}

// The TEST_P bodies above run only through this line, once for each engine in allEngines().
KELVO_INSTANTIATE_ENGINES(ConsistencyTest);

}  // namespace
}  // namespace kelvo::test
