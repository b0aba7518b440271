/*
 * Checks how a script run is started, stopped and explained. A table of argument lists goes
 * through parseScriptArguments, which answers with options or with an error text; the password
 * file has a test of its own because it needs a real file. The Watchdog tests cover both ways it
 * can end, firing in a child process and being destroyed in time. The last test reads the help
 * through scriptMain, with string streams in place of the standard ones.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/ScriptMain.h"
#include "host/ScriptParser.h"

namespace {

using kelvo::host::parseScriptArguments;

struct Case {
  const char* name;
  std::vector<std::string> args;
  // The password from the environment. nullopt means not set, which is an error when no password
  // file is named; an empty string is a password like any other, as stdinByDefault shows.
  std::optional<std::string> env;
  bool ok;
  const char* user;
  const char* password;
  // Empty when no script file is to be opened, for a lone "-" as for no name at all.
  const char* script;
  const char* db;
  const char* errorPart;
};

class ScriptArguments : public ::testing::TestWithParam<Case> {};

TEST_P(ScriptArguments, areReadAsTheUsageSays) {
  const Case& c = GetParam();
  auto r = parseScriptArguments(c.args, c.env);
  ASSERT_EQ(r.options.has_value(), c.ok) << r.error;
  if (!c.ok) {
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    return;
  }
  EXPECT_EQ(r.options->user, c.user);
  EXPECT_EQ(r.options->password, c.password);
  EXPECT_EQ(r.options->scriptFile, c.script);
  EXPECT_EQ(r.options->database, c.db);
}

// unreadablePasswordFile also has "pw" in its environment, so its failure shows that a named file
// that cannot be read does not fall back to the environment.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptArguments,
    ::testing::Values(
        Case{ "everything",
              { "--db", "x.db", "--settings", "k.ini", "--user", "admin", "s.txt" },
              "pw",
              true,
              "admin",
              "pw",
              "s.txt",
              "x.db",
              "" },
        Case{ "stdinByDash", { "--user", "taller", "-" }, "pw", true, "taller", "pw", "", "", "" },
        Case{ "stdinByDefault", { "--user", "taller" }, "", true, "taller", "", "", "", "" },
        Case{ "noUser", { "s.txt" }, "pw", false, "", "", "", "", "Falta el usuario" },
        Case{ "noPassword", { "--user", "admin" }, std::nullopt, false, "", "", "", "", "KELVO_PASSWORD" },
        Case{ "optionWithoutValue", { "--user" }, "pw", false, "", "", "", "", "Falta el valor de --user" },
        Case{ "unknownOption", { "--user", "a", "--fast" }, "pw", false, "", "", "", "", "--fast" },
        Case{ "twoScripts", { "--user", "a", "one", "two" }, "pw", false, "", "", "", "", "two" },
        Case{ "unreadablePasswordFile",
              { "--user", "a", "--password-file", "/nonexistent/pw" },
              "pw",
              false,
              "",
              "",
              "",
              "",
              "/nonexistent/pw" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptArgumentsFile, passwordFileWinsOverTheEnvironmentAndLosesItsLineEnd) {
  const auto path = std::filesystem::temp_directory_path() / ("kelvo-pw-" + std::to_string(::getpid()));
  { std::ofstream(path) << "secreto con blancos\r\nsegunda linea\n"; }
  // The stream above was a temporary, so the file is flushed and closed by now. Of its two lines
  // the first alone is the password: the CR LF goes, the inner blanks stay.
  auto r = parseScriptArguments({ "--user", "admin", "--password-file", path.string() }, std::string("otra"));
  std::filesystem::remove(path);
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->password, "secreto con blancos");
}

}  // namespace

namespace {

TEST(WatchdogDeathTest, endsARunThatDoesNotEndWithItsOwnStatusAfterSayingWhy) {
  // The threadsafe style starts the test binary afresh for the child instead of going on from a
  // bare fork. The loop below never ends by itself, so the watchdog alone can end the child; its
  // callback writes to stderr because that is the stream EXPECT_EXIT matches.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        kelvo::host::Watchdog w(std::chrono::seconds(1), [] { std::fputs("{\"error\":\"parado\"}\n", stderr); });
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
      },
      ::testing::ExitedWithCode(kelvo::host::kScriptTimedOut), "parado");
}

TEST(Watchdog, disarmedInTimeLetsTheRunGoOn) {
  bool fired = false;
  {
    // Leaving the scope destroys the watchdog long before its 600 seconds, and `fired` is declared
    // outside because the callback refers to it.
    kelvo::host::Watchdog w(std::chrono::seconds(600), [&] { fired = true; });
  }
  EXPECT_FALSE(fired);
}

}  // namespace

namespace {

// --help goes to standard output and names every verb a script may use, how to quote, and
// every exit status with its number.
TEST(ScriptHelp, namesEveryVerbQuotingAndTheExitCodesOnStandardOutput) {
  std::ostringstream out, err;
  EXPECT_EQ(kelvo::host::scriptMain({ "--help" }, out, err), kelvo::host::kScriptOk);
  EXPECT_EQ(err.str(), "");
  const std::string help = out.str();
  std::vector<std::string> verbs{ "set", "print", "call", "end" };
  for (std::string_view v : kelvo::host::inCallVerbs()) verbs.emplace_back(v);
  // A verb must start a line after two blanks and be followed by a blank or a line end, so "end"
  // is not found inside a longer word or in running text.
  for (const std::string& verb : verbs)
    EXPECT_TRUE(help.find("\n  " + verb + " ") != std::string::npos ||
                help.find("\n  " + verb + "\n") != std::string::npos)
        << verb;
  EXPECT_NE(help.find("comillas dobles"), std::string::npos);
  for (int code :
       { kelvo::host::kScriptOk, kelvo::host::kScriptFailed, kelvo::host::kScriptUsage, kelvo::host::kScriptTimedOut })
    EXPECT_NE(help.find("\n  " + std::to_string(code) + "  "), std::string::npos) << code;
}

}  // namespace
