#pragma once
// Running `kelvo script` as a program from a test: the script on standard input, each JSON
// line of its output parsed. Header-only; the test names the executable (KELVO_EXECUTABLE).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/dt40/Schema.h"
#include "platform/grd55/Demo.h"
#include "platform/grd55/Schema.h"
#include "platform/runtime/Text.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::test {

inline std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct ScriptRun {
  int status = -1;
  std::vector<nlohmann::json> lines;
  std::string out, err;
  std::vector<nlohmann::json> with(const std::string& key) const {
    std::vector<nlohmann::json> found;
    for (const auto& l : lines)
      if (l.contains(key)) found.push_back(l);
    return found;
  }
  const nlohmann::json& last() const { return lines.back(); }
};

// Runs `executable script` on database `url` as `user` (password by KELVO_PASSWORD), with
// its files in `dir` and its settings there too unless `settings` names a file; `environment`
// ("VAR=value ...") goes before the command. Every line of its output must be JSON.
inline ScriptRun runKelvoScript(const std::string& executable, const std::filesystem::path& dir, const std::string& url,
                                const std::string& user, const std::string& password, const std::string& script,
                                const std::string& settings = {}, const std::string& environment = {}) {
  const std::filesystem::path in = dir / "script.txt", out = dir / "out.txt", err = dir / "err.txt";
  std::ofstream(in, std::ios::binary) << script;
  const std::string cmd = environment + " KELVO_SCRIPT_TIMEOUT=120 KELVO_PASSWORD=" + shellQuoted(password) + " " +
                          shellQuoted(executable) + " script --db " + shellQuoted(url) + " --settings " +
                          shellQuoted(settings.empty() ? (dir / "Kelvo.INI").string() : settings) + " --user " +
                          shellQuoted(user) + " < " + shellQuoted(in.string()) + " > " + shellQuoted(out.string()) +
                          " 2> " + shellQuoted(err.string());
  const int raw = std::system(cmd.c_str());
  ScriptRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::stringstream so, se;
  so << std::ifstream(out).rdbuf();
  se << std::ifstream(err).rdbuf();
  r.out = so.str();
  r.err = se.str();
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NO_THROW(r.lines.push_back(nlohmann::json::parse(line))) << "no es JSON: " << line;
  }
  return r;
}

// What `kelvo script` logs in with: the security service's schema and the demo users with
// `password`.
inline void addScriptUsers(db::Connection& w, const std::string& password) {
  grd55::createSecuritySchema(w);
  grd55::addDemoUsers(w, password);
}

// The URL a script connects to `scratch` with: on PostgreSQL as a role that may only SELECT
// (dropped with the database).
inline std::string scriptUrl(ScratchDatabase& scratch, db::Connection& w) {
  if (scratch.engine() != db::Engine::PostgreSQL) return scratch.url();
  const std::string role = uniqueName("kelvo_lector");
  scratch.dropRoleAtEnd(role);
  const std::string rolePassword = randomPassword();
  dt40::grantReadOnlyRole(w, role, rolePassword);
  grd55::grantSecurityReadOnly(w, role);
  return scratch.urlAs(role, rolePassword);
}

// Makes `scratch` a database `kelvo script` logs into: the data module's schema, the script's
// users, then the test's rows (`fill`). Answers the URL the script connects with.
inline std::string scriptDatabase(ScratchDatabase& scratch, const std::string& password,
                                  const std::function<void(db::Connection&)>& fill) {
  auto w = scratch.openWritable();
  dt40::createSchema(*w);
  addScriptUsers(*w, password);
  fill(*w);
  return scriptUrl(scratch, *w);
}

#ifdef KELVO_EXECUTABLE
// A test of `kelvo script` run as a program on a database of each engine that the test makes
// in its SetUp (makeDatabase), with the script's settings and files in a directory of its own.
class ScriptTest : public EngineTest {
 protected:
  // After EngineTest::SetUp, unless the engine is skipped.
  void makeDatabase(const std::function<void(db::Connection&)>& fill) {
    password = randomPassword();
    url = scriptDatabase(scratch(), password, fill);
    dir = std::filesystem::temp_directory_path() / uniqueName("kelvo_script_");
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    EngineTest::TearDown();
  }
  ScriptRun run(const std::string& user, const std::string& script) const {
    return runKelvoScript(KELVO_EXECUTABLE, dir, url, user, password, script);
  }

  std::string password, url;
  std::filesystem::path dir;
};
#endif

// The control of a window dump with use label `use` (any case); null when there is none.
inline nlohmann::json dumpedControl(const nlohmann::json& dump, std::string_view use) {
  for (const auto& c : dump.at("controls"))
    if (rt::equalNoCase(c.at("use").get<std::string>(), use)) return c;
  return nlohmann::json();
}

}  // namespace kelvo::test
