// The ten classifications and the order of GLO:QCL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/data/Classifications.h"
#include "platform/dt40/Declarations.h"

namespace kelvo::data {
namespace {

// Case and trailing blanks do not matter, but a leading blank does: "Ubicacion  " finds row 4 and
// " Area" finds nothing. The identifier is not the column name either: "Depto" leads to A.DPTO,
// while "Departamento" is unknown.
TEST(Classifications, anIdentifierFindsItsRowWithoutRegardToCase) {
  struct Case {
    const char* identifier;
    int row;  // 0: none
    const char* column;
  };
  for (const Case& c : std::vector<Case>{ { "Sucursal", 1, "A.SUCURSAL" },
                                          { "SUCURSAL", 1, "A.SUCURSAL" },
                                          { "area", 2, "A.AREA" },
                                          { "Ubicacion  ", 4, "A.UBICACION" },
                                          { "Depto", 5, "A.DPTO" },
                                          { "subgrupo", 10, "A.SUBGRUPO" },
                                          { "Departamento", 0, "" },
                                          { " Area", 0, "" },
                                          { "", 0, "" } }) {
    const Classification* found = findClassification(c.identifier);
    EXPECT_EQ(found ? found->row : 0, c.row) << c.identifier;
    if (found) {
      EXPECT_EQ(found->column, c.column);
    }
  }
}

// Rows are numbered from 1 without gaps. substr(2) drops the "A." prefix, so A.AREA must go with
// the field MSI:AREA and with a field AREA in the MSI table.
TEST(Classifications, eachRowNamesAColumnAndAFieldOfThePlan) {
  const auto* msi = dt40::findTable("MSI");
  ASSERT_NE(msi, nullptr);
  int row = 0;
  for (const Classification& c : classifications()) {
    EXPECT_EQ(c.row, ++row);
    EXPECT_EQ(std::string(c.field), "MSI:" + std::string(c.column.substr(2)));
    EXPECT_GE(msi->fieldIndex(c.column.substr(2)), 0) << c.column;
  }
}

// LOADED is the load number that decides between entries of equal CNS.
dt40::QCLEntry entry(const char* id, rt::Long cns, rt::Long loaded) {
  dt40::QCLEntry e;
  e.CLASIFICA = id;
  e.CNS = cns;
  e.LOADED = loaded;
  return e;
}
// Writes each identifier with its priority, so D at -2 reads "D-2 ".
std::string ids(const rt::Queue<dt40::QCLEntry>& q) {
  std::string s;
  for (const auto& e : q) s += std::string(e.CLASIFICA.view()) + std::to_string(e.CNS) + " ";
  return s;
}

TEST(Classifications, theListIsKeptByPriorityAndEqualPrioritiesInLoadOrder) {
  rt::Queue<dt40::QCLEntry> q;
  for (rt::Long i = 1; i <= 4; ++i) addInOrder(q, entry(std::string(1, static_cast<char>('A' + i - 1)).c_str(), 0, i));
  EXPECT_EQ(ids(q), "A0 B0 C0 D0 ");
  dt40::QCLEntry c = q.get(3);
  c.CNS = 1;
  // Positions count from 1, and the result is the entry's new position: C goes from 3 to 4, behind
  // the entries still at 0.
  EXPECT_EQ(putInOrder(q, 3, c), 4u);
  EXPECT_EQ(ids(q), "A0 B0 D0 C1 ");
  dt40::QCLEntry a = q.get(1);
  a.CNS = 1;
  EXPECT_EQ(putInOrder(q, 1, a), 3u);  // before C: loaded first
  EXPECT_EQ(ids(q), "B0 D0 A1 C1 ");
  dt40::QCLEntry d = q.get(2);
  d.CNS = -2;
  putInOrder(q, 2, d);
  EXPECT_EQ(ids(q), "D-2 B0 A1 C1 ");
  // This copy still has load number 1, so at priority 0 it goes back in front of B, which was
  // loaded second.
  a.CNS = 0;  // set back to 0
  putInOrder(q, 3, a);
  EXPECT_EQ(ids(q), "D-2 A0 B0 C1 ");
  // There is no position 9 among four entries: the result is 0 and the queue keeps its size.
  EXPECT_EQ(putInOrder(q, 9, a), 0u);
  EXPECT_EQ(q.size(), 4u);
}

}  // namespace
}  // namespace kelvo::data
