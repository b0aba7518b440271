// `kelvo script` run as a program against a demo database made here, as outside checks run it.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/Session.h"
#include "platform/dt40/Schema.h"
#include "platform/grd55/Demo.h"
#include "platform/grd55/Schema.h"
#include "platform/runtime/Date.h"
#include "tests/support/TestDatabases.h"
#include "tools/DemoDb.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string randomText() {
  std::random_device rd;
  std::ostringstream out;
  out << std::hex << rd() << rd() << rd();
  return out.str();
}

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Result {
  int status = -1;
  std::vector<Json> lines;
  std::string out, err;
  const Json& last() const { return lines.back(); }
};

// Runs `kelvo script` on `dbUrl` with the script on standard input, its files in `dir`;
// every line of its standard output must be JSON.
Result runKelvoScript(const std::string& dbUrl, const fs::path& dir, const std::string& user,
                      const std::string& password, const std::string& script) {
  const fs::path in = dir / "script.txt", out = dir / "out.txt", err = dir / "err.txt";
  std::ofstream(in) << script;
  const std::string cmd = "KELVO_SCRIPT_TIMEOUT=120 KELVO_PASSWORD=" + quoted(password) + " " +
                          quoted(KELVO_EXECUTABLE) + " script --db " + quoted(dbUrl) + " --settings " +
                          quoted((dir / "Kelvo.INI").string()) + " --user " + quoted(user) + " < " +
                          quoted(in.string()) + " > " + quoted(out.string()) + " 2> " + quoted(err.string());
  const int raw = std::system(cmd.c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream o(out), e(err);
  std::stringstream so, se;
  so << o.rdbuf();
  se << e.rdbuf();
  r.out = so.str();
  r.err = se.str();
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NO_THROW(r.lines.push_back(Json::parse(line))) << "no es JSON: " << line;
  }
  return r;
}

// One demo database for the whole suite: making it is the slow part.
class KelvoScript : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("kelvo-script-" + std::to_string(::getpid())));
    fs::create_directories(*dir_);
    password_ = new std::string(randomText());
    ::setenv("KELVO_DEMO_PASSWORD", password_->c_str(), 1);
    setupError_ = new std::string(kelvo::host::ensureDemoDatabase(*dir_ / "demo.db"));
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(*dir_, ec);
    delete dir_;
    delete password_;
    delete setupError_;
  }
  void SetUp() override { ASSERT_EQ(*setupError_, "") << "no se pudo crear la base de demostración"; }

  Result run(const std::string& script, const std::string& user = "admin",
             const std::optional<std::string>& password = std::nullopt) {
    return runKelvoScript((*dir_ / "demo.db").string(), *dir_, user, password.value_or(*password_), script);
  }

  static fs::path* dir_;
  static std::string* password_;
  static std::string* setupError_;
};

fs::path* KelvoScript::dir_ = nullptr;
std::string* KelvoScript::password_ = nullptr;
std::string* KelvoScript::setupError_ = nullptr;

TEST_F(KelvoScript, runsAScriptAndPrintsJsonLines) {
  Result r =
      run("# variables by name\n"
          "set GLO:FECHA_D 2024-01-31\n"
          "print GLO:FECHA_D\n"
          "set GLO:FECHA_H 0\n"
          "print GLO:FECHA_H\n"
          "set GlobalRequest 4\n"
          "print GlobalRequest\n"
          "call MCONSULTA\n"
          "  expect mconsulta\n"
          "  dump\n"
          "  close\n"
          "end\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(r.lines.size(), 5u) << r.out;
  EXPECT_EQ(r.lines[0], (Json{ { "print", "GLO:FECHA_D" }, { "value", "2024-01-31" } }));
  EXPECT_EQ(r.lines[1], (Json{ { "print", "GLO:FECHA_H" }, { "value", 0 } }));
  EXPECT_EQ(r.lines[2], (Json{ { "print", "GlobalRequest" }, { "value", 4 } }));
  EXPECT_EQ(r.lines[3]["window"], "mconsulta");
  EXPECT_TRUE(r.lines[3]["controls"].is_array());
  EXPECT_EQ(r.lines[4]["call"], "MCONSULTA");
  EXPECT_TRUE(r.lines[4]["GlobalResponse"].is_number());
  EXPECT_EQ(r.lines[4]["GlobalRequest"], 0);  // the window took the request and cleared it
}

// The equipment selector is an entry of its own: typed on, chosen, the row in the MAQ buffer.
TEST_F(KelvoScript, theEquipmentSelectorIsCalledByItsEntryName) {
  Result r =
      run("set GlobalRequest 4\n"
          "call TEBO9:SLCMAQ\n"
          "  expect Tebo9:SlcMAQ\n"
          "  locate ?Browse:1 cmi\n"
          "  press ?Select:2\n"
          "end\n"
          "print MAQ:NRO_MAQUINA\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(r.lines.size(), 2u) << r.out;
  EXPECT_EQ(r.lines[0]["GlobalResponse"], 1);
  EXPECT_EQ(r.lines[1]["value"], "CMI-0001");
}

TEST_F(KelvoScript, aWindowLeftOpenEndsWithAnErrorNotAHang) {
  Result r = run("call MCONSULTA\n  dump\nend\nprint GlobalResponse\n");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.status, 3) << "el guion no terminó solo: lo paró el temporizador";
  ASSERT_FALSE(r.lines.empty()) << r.err;
  EXPECT_TRUE(r.last().contains("error")) << r.out;
  for (const Json& j : r.lines) EXPECT_FALSE(j.contains("print")) << "se siguió tras el error: " << j;
}

TEST_F(KelvoScript, stopsAtTheFirstErrorOfTheScript) {
  Result r = run("print GlobalRequest\nfrobnicate\nprint GlobalRequest\n");
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.lines.size(), 2u) << r.out;
  EXPECT_TRUE(r.lines[1].contains("error"));
}

TEST_F(KelvoScript, aWrongPasswordIsRefusedWithoutRunningTheScript) {
  Result r = run("print GlobalRequest\n", "admin", "no-es-la-clave");
  EXPECT_NE(r.status, 0);
  ASSERT_EQ(r.lines.size(), 1u) << r.out;
  EXPECT_TRUE(r.lines[0].contains("error"));
}

// The same run on each engine, the module reading as a role that may only SELECT.
class KelvoScriptOn : public kelvo::test::EngineTest {};

TEST_P(KelvoScriptOn, aDemoDatabaseOfTheEngineReadByARoleThatMaySelectOnly) {
  const kelvo::db::Engine engine = GetParam();
  kelvo::test::ScratchDatabase& scratch = this->scratch();
  kelvo::tools::DemoRequest request;
  request.dbUrl = scratch.url();
  request.config.today = kelvo::rt::today();
  kelvo::tools::makeDemoDatabase(request);
  const std::string password = kelvo::test::randomPassword();
  std::string url = scratch.url();
  {
    auto w = scratch.openWritable();
    kelvo::grd55::createSecuritySchema(*w);
    kelvo::grd55::addDemoUsers(*w, password);
    if (engine == kelvo::db::Engine::PostgreSQL) {
      const std::string role = kelvo::test::uniqueName("kelvo_lector");
      scratch.dropRoleAtEnd(role);
      const std::string rolePassword = kelvo::test::randomPassword();
      kelvo::dt40::grantReadOnlyRole(*w, role, rolePassword);
      kelvo::grd55::grantSecurityReadOnly(*w, role);
      url = scratch.urlAs(role, rolePassword);
    }
  }
  const fs::path dir = fs::temp_directory_path() / kelvo::test::uniqueName("kelvo_script_");
  fs::create_directories(dir);
  Result r = runKelvoScript(url, dir, "consulta", password,
                            "print GRD:USUARIO\ncall MCONSULTA\n  expect mconsulta\n  close\nend\n");
  std::error_code ec;
  fs::remove_all(dir, ec);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(r.lines.size(), 2u) << r.out;
  EXPECT_EQ(r.lines[0], (Json{ { "print", "GRD:USUARIO" }, { "value", "consulta" } }));
  EXPECT_EQ(r.lines[1]["call"], "MCONSULTA");
}

INSTANTIATE_TEST_SUITE_P(Engines, KelvoScriptOn, ::testing::ValuesIn(kelvo::test::allEngines()),
                         kelvo::test::EngineParamName{});

TEST(DemoDatabase, isNotMadeWithoutTheDemoPasswordAndNothingIsLeftBehind) {
  const fs::path dir = fs::temp_directory_path() / ("kelvo-nopw-" + std::to_string(::getpid()));
  const char* saved = std::getenv("KELVO_DEMO_PASSWORD");
  std::string keep = saved ? saved : "";
  ::unsetenv("KELVO_DEMO_PASSWORD");
  const std::string problem = kelvo::host::ensureDemoDatabase(dir / "demo.db");
  if (saved) ::setenv("KELVO_DEMO_PASSWORD", keep.c_str(), 1);
  EXPECT_NE(problem.find("KELVO_DEMO_PASSWORD"), std::string::npos) << problem;
  EXPECT_FALSE(fs::exists(dir / "demo.db"));
  EXPECT_FALSE(fs::exists(dir / "demo.db.nueva"));
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
