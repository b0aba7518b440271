#pragma once
// What the tests of the module's windows share: a database of each engine with the
// maintenance and security tables, a user that may open every window of the module, rows
// put in by the test, and the windows called through their exported entries, headless.
//
//   class RepairsTest : public test::ModuleWindowTest {};
//   TEST_P(RepairsTest, returnedRepairsAreMarked) {
//     put("NRP", {"N_SALIDA", "ESTADO"}, {{"1", "R"}});
//     open();
//     call("KEVLO:SLCNRP", "dump\nclose\n");
//     EXPECT_EQ(rowsOf(dumps()[0], "?BROWSE:1")[0][7], "¹");
//   }
//   KELVO_INSTANTIATE_ENGINES(RepairsTest);

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/kelvo/frame/FrameSupport.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::test {

class ModuleWindowTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rows of a table, by column name; a value written as std::nullopt is NULL. Before open().
  using Cell = std::optional<std::string>;
  void put(std::string_view table, const std::vector<std::string>& columns, const std::vector<std::vector<Cell>>& rows);
  // The database is given to the data module and the user "consulta" (group CONS, which may
  // open every window of the module holding the rights {1,0,0,0}) logged in.
  void open();

  // Calls an exported entry with `request` and drives it with `script`; the output starts
  // afresh each time. Answers whether the script ran without error.
  bool call(std::string_view entry, std::string_view script, int request = 0);
  std::vector<nlohmann::json> dumps() const { return ui.with("window"); }
  // The last dump of the window whose procedure is `procedure`.
  nlohmann::json lastDump(std::string_view procedure) const;
  static nlohmann::json control(const nlohmann::json& dump, std::string_view use) {
    return Headless::control(dump, use);
  }
  // The shown rows of a list of a dump, and one row's cells as text.
  static nlohmann::json rowsOf(const nlohmann::json& dump, std::string_view list) {
    return control(dump, list)["rows"];
  }
  // The text a display or entry shows.
  static std::string shown(const nlohmann::json& dump, std::string_view use) {
    return control(dump, use)["text"].get<std::string>();
  }

  Headless ui;
  RecordingErrors errors;
  std::string password;

 private:
  std::unique_ptr<db::Connection> writer_;
};

}  // namespace kelvo::test
