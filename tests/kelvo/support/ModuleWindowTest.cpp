/*
 * Builds a scratch database for a test, fills it and runs the module's exported entries against it
 * through a scripted headless interface. SetUp creates the tables and grants the group rights on
 * each exported procedure, keeping a writable connection through which put() inserts. open() gives
 * that connection up, hands the database to the module and logs the user in, so rows have to be
 * put in before it. call() then clears the recorded output, runs one entry and turns recorded
 * errors into test failures.
 */
#include "tests/kelvo/support/ModuleWindowTest.h"

#include "kelvo/frame/Current.h"
#include "kelvo/module/Module.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Schema.h"
#include "platform/grd55/Admin.h"
#include "platform/grd55/Grd55.h"
#include "platform/grd55/Schema.h"

namespace kelvo::test {

void ModuleWindowTest::SetUp() {
  EngineTest::SetUp();
  // A skip in the base set-up ends that function alone, so it has to be asked for again before the
  // database is touched.
  if (IsSkipped()) return;
  password = randomPassword();
  writer_ = scratch().openWritable();
  dt40::createSchema(*writer_);
  grd55::createSecuritySchema(*writer_);
  grd55::SecurityWriter sw(*writer_);
  grd55::Transaction tx(*writer_);
  sw.putApplication("KELVO", "Kelvo", "2.1 prueba");
  sw.putGroup("CONS", "Consulta");
  sw.putUser("consulta", "Consulta", password, "CONS", "C1");
  for (const module::Export& e : module::exports()) {
    sw.putProcedure("KELVO", e.procedure, e.title, true);
    sw.putRight("KELVO", e.procedure, grd55::Subject::Group, "CONS", true, { 1, 0, 0, 0 });
  }
  tx.commit();
}

void ModuleWindowTest::put(std::string_view table, const std::vector<std::string>& columns,
                           const std::vector<std::vector<Cell>>& rows) {
  std::string sql = "INSERT INTO " + std::string(table) + " (", marks;
  // Columns A and B give "(A, B) VALUES (?, ?)", one mark per column.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    sql += (i ? ", " : "") + columns[i];
    marks += i ? ", ?" : "?";
  }
  auto insert = writer_->prepare(sql + ") VALUES (" + marks + ")");
  for (const auto& row : rows) {
    insert->reset();
    for (std::size_t i = 0; i < row.size(); ++i)
      if (row[i])
        insert->bindText(static_cast<int>(i + 1), *row[i]);
      else
        insert->bindNull(static_cast<int>(i + 1));
    insert->step();
  }
}

void ModuleWindowTest::open() {
  writer_.reset();
  enterModule(scratch().url(), errors);
  auto r = grd55::login("consulta", password, "KELVO");
  ASSERT_TRUE(r.ok) << r.message;
}

void ModuleWindowTest::TearDown() {
  if (!IsSkipped()) {
    leaveModule();
  }
  writer_.reset();
  EngineTest::TearDown();
}

bool ModuleWindowTest::call(std::string_view entry, std::string_view script, int request) {
  ui.lines.clear();
  ui.backend.reset();
  dt40::GlobalRequest() = static_cast<rt::Byte>(request);
  dt40::GlobalResponse() = 0;
  ui.script(script);
  EXPECT_TRUE(module::call(entry)) << entry;
  // Recorded errors fail the test but do not change the answer, which speaks of the script alone.
  for (const std::string& m : errors.messages) ADD_FAILURE() << entry << ": " << m;
  for (const std::string& m : errors.fileErrors) ADD_FAILURE() << entry << ": " << m;
  errors.messages.clear();
  errors.fileErrors.clear();
  EXPECT_FALSE(ui.backend.failed()) << ui.backend.firstError();
  return !ui.backend.failed();
}

nlohmann::json ModuleWindowTest::lastDump(std::string_view procedure) const {
  nlohmann::json last;
  // Later matches replace earlier ones; without a match the result is a JSON null.
  for (const auto& d : dumps())
    if (rt::equalNoCase(d["window"].get<std::string>(), procedure)) last = d;
  return last;
}

}  // namespace kelvo::test
