// The check an SQL condition handed to a view passes: the primary table's columns,
// literals and plain operators, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/SqlCondition.h"
#include "platform/dt40/Declarations.h"

namespace kelvo::classlib {
namespace {

// The lookup's pointer is dereferenced unchecked, so the data module must declare a table of this
// name.
const TableDecl& msi() { return *dt40::findTable("MSI"); }

TEST(SqlCondition, acceptsConditionsOfTheGrammar) {
  // A blank condition passes, as no condition at all. A doubled quote stays inside its literal: in
  // '''); DROP TABLE MSI; --' the second and third quotes are one quote character, so the
  // semicolon and the dashes are text.
  const std::vector<std::string> good = {
    "",
    "   ",
    "A.AREA >= '01' AND A.AREA <= '05' And A.SUCURSAL >= 'A' AND A.SUCURSAL <= 'A'",
    "A.AREA >= '' AND A.AREA <= ''",
    "a.area = 'O''Brien'",
    "A.AREA >= '''); DROP TABLE MSI; --' AND A.AREA <= 'x'",
    "sucursal <> 'S1' or not (A.DPTO = 'D1')",
    "NOT NOT A.DPTO = 'D1'",
    "A.UO_Q_REF BETWEEN 1 AND 2.5",
    "A.UO_Q_REF NOT BETWEEN -1 AND +2",
    "A.DPTO IN ('D1', 'D2') AND A.NIVEL NOT IN (-1, 2, NULL)",
    "UPPER(A.DESCRIPCION) LIKE '%BOMBA%' AND A.TIPO_MP NOT LIKE 'U'",
    "A.F_MP IS NULL OR A.F_MP IS NOT NULL",
    "((A.AREA = '1') OR (A.AREA = '2')) AND (A.DPTO = 'D')",
    "(A.UO_Q_REF) * 2 > 3",
    "(A.UO_Q_REF + 1) / 2 >= A.UO_AP - 1",
    "RTRIM(A.AREA) || 'x' = SUBSTR(A.SUCURSAL, 1, 2) || COALESCE(A.NIVEL, '')",
    "LENGTH(TRIM(A.AREA)) != 0\n\tAND LOWER(REPLACE(A.AREA, 'a', 'b')) < 'z'",
  };
  // No value means accepted; EXPECT lets the remaining conditions run after a failure.
  for (const std::string& c : good) EXPECT_EQ(checkSqlCondition(c, msi()), std::nullopt) << c;
}

TEST(SqlCondition, refusesAnythingElseWithItsReason) {
  struct Case {
    // Matched as a substring, so the rest of the message may be reworded.
    std::string condition, reason;  // a part of the reason
  };
  // Here '' closes at once, so the semicolon after it is outside the literal. The null character's
  // case gives its length, 13, because a plain C string would end at the null and test an unclosed
  // literal instead. The hundred parentheses balance, so it is their depth that is refused.
  const std::vector<Case> bad = {
    { "A.AREA IN (SELECT AREA FROM ARE)", "literales" },
    { "A.AREA = (SELECT MAX(AREA) FROM ARE)", "SELECT" },
    { "EXISTS (SELECT 1 FROM MAQ)", "EXISTS" },
    { "A.AREA = ARE.AREA", "ARE.AREA" },
    { "B.AREA = '1'", "B.AREA" },
    { "MAQ.DESCRIPCION = 'x'", "MAQ.DESCRIPCION" },
    { "A.NADA = 1", "A.NADA" },
    { "A.AREA = '1'; DROP TABLE MSI", ";" },
    { "A.AREA = '1' -- y el resto", "comentarios" },
    { "A.AREA = '1' /* y el resto */", "comentarios" },
    { "A.AREA >= ''); DROP TABLE MSI; --'", ";" },
    { "A.AREA = 'abierto", "cerrado" },
    { "\"AREA\" = '1'", "\"" },
    { "A.AREA = ?", "?" },
    { std::string("A.AREA = '1\0'", 13), "nulo" },
    { "A.AREA = '1' UNION SELECT * FROM GRDUSR", "UNION" },
    { "A.AREA = '1' OR 1=1 LIMIT 1", "LIMIT" },
    { "A.AREA = '1' AND", "final" },
    { "A.AREA", "comparación" },
    { "(A.AREA = '1'", "«)»" },
    { "A.AREA = '1')", "sobra" },
    { "SLEEP(10) = 0", "SLEEP" },
    { "pg_read_file('/etc/passwd') = ''", "PG_READ_FILE" },
    { "A.AREA = 1e5", "número" },
    { "A.AREA = x'41'", "X" },
    { std::string(100, '(') + "A.AREA = '1'" + std::string(100, ')'), "paréntesis" },
  };
  for (const Case& c : bad) {
    const auto reason = checkSqlCondition(c.condition, msi());
    // ASSERT, because the next line dereferences the reason, which must not happen on an empty
    // optional.
    ASSERT_TRUE(reason.has_value()) << c.condition;
    EXPECT_NE(reason->find(c.reason), std::string::npos) << c.condition << " → " << *reason;
  }
}

}  // namespace
}  // namespace kelvo::classlib
