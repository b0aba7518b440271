// Classification values looked up for the form and the location viewer, on each engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/data/Classifications.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Schema.h"
#include "tests/platform/dt40/Rows.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::data {
namespace {

using dt40::testing::insertRow;

class LocationTest : public test::EngineTest {
 protected:
  // The inner block closes the writing connection before the tables are pointed at the same
  // database. Tables this thread still holds open are closed before setDatabase, so that none
  // stays on an earlier database. The MSI record outlives a test, which is why it is cleared
  // before its values are set.
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    {
      auto w = scratch().openWritable();
      dt40::createSchema(*w);
      auto dts = [&](const char* c, const char* code, const char* d) {
        insertRow(
            *w, "DTS",
            { { "CLASIFICA", std::string(c) }, { "CODIGO", std::string(code) }, { "DESCRIPCION", std::string(d) } });
      };
      auto dtx = [&](const char* c, const char* code, const char* cia, const char* d) {
        insertRow(*w, "DTX",
                  { { "CLASIFICA", std::string(c) },
                    { "CODIGO", std::string(code) },
                    { "COMPANIA", std::string(cia) },
                    { "DESCRIPCION", std::string(d) } });
      };
      dts("AREA", "01", "Mina");  // the values carry the identifier as the definition spells it
      dts("Depto", "D1", "Mantención");
      dtx("Sucursal", "S1", "CIA1", "Sucursal Norte");
      dtx("Sucursal", "S1", "CIA2", "Sucursal de la otra compañía");
    }
    dt40::closeThreadTables();
    dt40::setDatabase(scratch().url());
    dt40::MSI() = {};
    dt40::MSI().SUCURSAL = "S1";
    dt40::MSI().AREA = "01";
    dt40::MSI().DPTO = "D9";  // no description
    dt40::MSI().GRUPO = "EP";
  }
  // Mirrors SetUp: the tables are closed while their database is still the current one, and only
  // then is the database name cleared.
  void TearDown() override {
    dt40::closeThreadTables();
    dt40::setDatabase("");
    EngineTest::TearDown();
  }
  // With perCompany at 1 the description comes from DTX and depends on the company; with 0 it
  // comes from DTS.
  static dt40::QCLEntry entry(const char* id, const char* prompt, rt::Byte perCompany) {
    dt40::QCLEntry e;
    e.CLASIFICA = id;
    e.PROMPT = prompt;
    e.IND_CIA = perCompany;
    return e;
  }
  // Separates a line that is not shown, "-", from one shown without a description, such as
  // "Departamento=".
  static std::vector<std::string> shown(const std::array<LocationLine, 10>& lines) {
    std::vector<std::string> out;
    for (const LocationLine& l : lines) out.push_back(l.shown ? l.prompt + "=" + l.description : "-");
    return out;
  }
};

TEST_P(LocationTest, eachUsedClassificationShowsItsLabelAndTheDescriptionOfThePreventivesValue) {
  rt::Queue<dt40::QCLEntry> q;
  EXPECT_EQ(shown(describeLocation(q, "CIA1")), std::vector<std::string>(10, "-"));  // empty list

  q.add(entry("Sucursal", "Sucursal", 1));
  q.add(entry("AREA", "Área", 0));           // in capitals
  q.add(entry("Depto", "Departamento", 0));  // a value with no description
  q.add(entry("AREA", "Área", 0));           // listed twice
  q.add(entry("Zona", "Zona", 0));           // none of the ten
  // Each classification has a fixed line, whatever its place in the queue: Sucursal the first,
  // AREA the second, Depto the fifth. The second AREA adds no line, and Zona matches none of the
  // ten.
  EXPECT_EQ(shown(describeLocation(q, "CIA1")),
            (std::vector<std::string>{ "Sucursal=Sucursal Norte", "Área=Mina", "-", "-", "Departamento=", "-", "-", "-",
                                       "-", "-" }));
  // Code S1 exists for two companies, so the company picks the text. CIA3 has no such row, and its
  // description is empty instead of borrowed from another company.
  EXPECT_EQ(describeLocation(q, "CIA2")[0].description, "Sucursal de la otra compañía");
  EXPECT_EQ(describeLocation(q, "CIA3")[0].description, "");
}

TEST_P(LocationTest, aValueFetchedByItsKeyOrLeftAsTyped) {
  // The first argument picks the table, false for DTS and true for DTX, and 0 means the row was
  // found. The trailing blanks of "01  " do not hinder the match.
  EXPECT_EQ(fetchValue(false, "AREA", "01  ", ""), 0);
  EXPECT_EQ(valueDescription(false), "Mina");
  EXPECT_EQ(fetchValue(true, "Sucursal", "S1", "CIA2"), 0);
  EXPECT_EQ(valueDescription(true), "Sucursal de la otra compañía");
  // No row has S7, so the result is not 0. The record keeps the code and company that were asked
  // for, while the description left by the previous fetch is gone.
  EXPECT_EQ(fetchValue(true, "Sucursal", "S7", "CIA2"), 5);
  EXPECT_EQ(valueCode(true), "S7");  // what the selector opens on
  EXPECT_EQ(dt40::DTX().COMPANIA.view(), "CIA2");
  EXPECT_EQ(valueDescription(true), "");
}

KELVO_INSTANTIATE_ENGINES(LocationTest);

}  // namespace
}  // namespace kelvo::data
