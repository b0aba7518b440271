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
};

// Runs `executable script` on database `url` as `user` (password by KELVO_PASSWORD), with
// its settings and files in `dir`.
inline ScriptRun runKelvoScript(const std::string& executable, const std::filesystem::path& dir, const std::string& url,
                                const std::string& user, const std::string& password, const std::string& script) {
  const std::filesystem::path in = dir / "script.txt", out = dir / "out.txt", err = dir / "err.txt";
  std::ofstream(in) << script;
  const std::string cmd = "KELVO_SCRIPT_TIMEOUT=120 KELVO_PASSWORD=" + shellQuoted(password) + " " +
                          shellQuoted(executable) + " script --db " + shellQuoted(url) + " --settings " +
                          shellQuoted((dir / "Kelvo.INI").string()) + " --user " + shellQuoted(user) + " < " +
                          shellQuoted(in.string()) + " > " + shellQuoted(out.string()) + " 2> " +
                          shellQuoted(err.string());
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

// Makes `scratch` a database `kelvo script` logs into: the data module's and the security
// service's schemas, the demo users with `password`, then the test's rows (`fill`); on
// PostgreSQL it is read by a role that may only SELECT (dropped with the database). Answers
// the URL the script connects with.
inline std::string scriptDatabase(ScratchDatabase& scratch, const std::string& password,
                                  const std::function<void(db::Connection&)>& fill) {
  auto w = scratch.openWritable();
  dt40::createSchema(*w);
  grd55::createSecuritySchema(*w);
  grd55::addDemoUsers(*w, password);
  fill(*w);
  if (scratch.engine() != db::Engine::PostgreSQL) return scratch.url();
  const std::string role = uniqueName("kelvo_lector");
  scratch.dropRoleAtEnd(role);
  const std::string rolePassword = randomPassword();
  dt40::grantReadOnlyRole(*w, role, rolePassword);
  grd55::grantSecurityReadOnly(*w, role);
  return scratch.urlAs(role, rolePassword);
}

// The control of a window dump with use label `use` (any case); null when there is none.
inline nlohmann::json dumpedControl(const nlohmann::json& dump, std::string_view use) {
  for (const auto& c : dump.at("controls"))
    if (rt::equalNoCase(c.at("use").get<std::string>(), use)) return c;
  return nlohmann::json();
}

}  // namespace kelvo::test
