// The two value selectors and their contract with the caller, driven headless on a database
// of each engine: the classification in GLO:INDICE (and the company in GLO:CIAUSR), the
// request, response 1 with the chosen row in the buffer, anything else no choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/dt40/DT40.h"
#include "platform/dt40/Schema.h"
#include "platform/navi0/Navi0.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "tests/platform/dt40/Rows.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

using nlohmann::json;

// Gives each test a new schema with a few classified values, makes it the data module's database
// and registers the error recorder and the headless back end.
class SelectorsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    {
      // The block closes the writable connection before the selectors open the database on their
      // own.
      auto w = scratch().openWritable();
      dt40::createSchema(*w);
      using dt40::testing::insertRow;
      for (const char* code : { "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13" })
        insertRow(*w, "DTS",
                  { { "CLASIFICA", std::string("Area") },
                    { "CODIGO", std::string(code) },
                    { "DESCRIPCION", "Área " + std::string(code) } });
      // A value of another classification, which must not appear when Area is asked for.
      insertRow(*w, "DTS",
                { { "CLASIFICA", std::string("Depto") },
                  { "CODIGO", std::string("D1") },
                  { "DESCRIPCION", std::string("Otro") } });
      // Both companies get the same two codes, so only COMPANIA can keep their rows apart.
      for (const char* cia : { "CIA1", "CIA2" })
        for (const char* code : { "N", "S" })
          insertRow(*w, "DTX",
                    { { "CLASIFICA", std::string("Sucursal") },
                      { "CODIGO", std::string(code) },
                      { "COMPANIA", std::string(cia) },
                      { "DESCRIPCION", std::string(cia) + " " + code } });
    }
    // Tables still open on this thread would belong to the database used before, so they are
    // closed before the new one is set.
    dt40::closeThreadTables();
    dt40::setDatabase(scratch().url());
    dt40::SetErrorsAll(&errors);
    ui::setCurrentBackend(&backend);
  }
  // Withdraws the back end and the error recorder while they still exist, since both are members
  // of this object, and closes the tables before the scratch database goes.
  void TearDown() override {
    ui::setCurrentBackend(nullptr);
    dt40::SetErrorsAll(nullptr);
    dt40::closeThreadTables();
    dt40::setDatabase({});
    EngineTest::TearDown();
  }
  // Runs one selector from its request to its response. Output and back end are cleared first,
  // because a test calls this more than once, and the response starts at 0 so that an old 1 cannot
  // pass for a choice. The script has to be queued before the selector runs, as it returns only
  // when its window is closed.
  void call(void (*selector)(), int request, const std::string& script) {
    lines.clear();
    backend.reset();
    dt40::GlobalRequest() = static_cast<rt::Byte>(request);
    dt40::GlobalResponse() = 0;
    backend.addScript(script);
    selector();
    ASSERT_FALSE(backend.failed()) << backend.firstError() << " " << (lines.empty() ? "" : lines.front().dump());
  }
  // Gives the browse rows of the first dump in the output, or nothing if the script made none.
  std::vector<json> rowsShown() const {
    for (const auto& l : lines)
      if (l.contains("window"))
        for (const auto& c : l["controls"])
          if (c["use"] == "?BROWSE:1") return c["rows"];
    return {};
  }
  std::string selectedCode() const {
    for (const auto& l : lines)
      if (l.contains("window"))
        for (const auto& c : l["controls"])
          if (c["use"] == "?BROWSE:1") return c["rows"][c["selected"].get<int>() - 1][0];
    return "";
  }

  dt40::testing::RecordingErrors errors;
  // Declared before the back end that writes into it, so that it is built first and destroyed
  // last.
  std::vector<json> lines;
  ui::HeadlessBackend backend{ [this](const std::string& line) { lines.push_back(json::parse(line)); } };
};

TEST_P(SelectorsTest, theGeneralValuesOfTheClassificationOpenOnTheTypedCodeAndSelectLeavesTheRow) {
  dt40::GLO().INDICE = "Area";
  dt40::DTS() = {};
  dt40::DTS().CLASIFICA = "Area";
  // The typed code decides where the list opens; pressing select without moving has to return that
  // same row, now with its description.
  dt40::DTS().CODIGO = "07";
  call(&navi0::SLCDTS, 4, "dump\npress ?SELECT:2\n");
  EXPECT_EQ(selectedCode(), "07");
  EXPECT_EQ(dt40::GlobalResponse(), 1);
  // The selector uses up the request, so the caller has to set it again before the next call.
  EXPECT_EQ(dt40::GlobalRequest(), 0);
  EXPECT_EQ(std::string(dt40::DTS().CODIGO.view()), "07");
  EXPECT_EQ(std::string(dt40::DTS().DESCRIPCION.view()), "Área 07");

  dt40::DTS().CODIGO = "";
  // An empty code is a valid start too. The rows command returns the list under "data", which is
  // counted here to show that the value of Depto is left out.
  call(&navi0::SLCDTS, 4, "rows ?BROWSE:1\nclose\n");
  std::vector<std::string> codes;
  for (const auto& l : lines)
    if (l.contains("rows"))
      for (const auto& r : l["data"]) codes.push_back(r[0]);
  EXPECT_EQ(codes.size(), 13u);  // only Area's values
  EXPECT_EQ(dt40::GlobalResponse(), 2);
  EXPECT_EQ(std::string(dt40::DTS().CODIGO.view()), "");  // no choice: as the caller left it
}

TEST_P(SelectorsTest, thePerCompanyValuesAreTheUsersCompanysAndAnyOtherEndIsNoChoice) {
  dt40::GLO().INDICE = "Sucursal";
  dt40::GLO().CIAUSR = "CIA2";
  dt40::DTX() = {};
  dt40::DTX().CLASIFICA = "Sucursal";
  dt40::DTX().COMPANIA = "CIA2";
  // No row has the code X, so the list opens without a match, and closing it must leave the typed
  // text in the buffer.
  dt40::DTX().CODIGO = "X";
  call(&navi0::SLCDTX, 4, "dump\nclose\n");
  EXPECT_EQ(rowsShown(), (std::vector<json>{ json::array({ "N", "CIA2 N" }), json::array({ "S", "CIA2 S" }) }));
  EXPECT_EQ(dt40::GlobalResponse(), 2);
  EXPECT_EQ(std::string(dt40::DTX().CODIGO.view()), "X");
  // Row 2 is code S of CIA2. CIA1 has an S as well, so the description proves which company's row
  // was taken.
  call(&navi0::SLCDTX, 4, "select ?BROWSE:1 2\npress ?SELECT:2\n");
  EXPECT_EQ(dt40::GlobalResponse(), 1);
  EXPECT_EQ(std::string(dt40::DTX().DESCRIPCION.view()), "CIA2 S");
}

KELVO_INSTANTIATE_ENGINES(SelectorsTest);

}  // namespace
}  // namespace kelvo
