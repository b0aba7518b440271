/*
 * Generates the demo security data on a scratch database and then asks the service the questions a
 * window would ask. The fixture has already stored application APP1 with three users, so user
 * counts here include them. Data goes in through the writer, while logins and right checks use the
 * provider's read-only connection. O_VERIFI answers whether a window may open and also leaves the
 * rights it found as the current ones, so they are read straight after it.
 */
#include <cstdlib>

#include "platform/grd55/Demo.h"
#include "tests/platform/grd55/Fixture.h"

namespace kelvo::grd55::test {
namespace {

// The module's 32 window procedures, as its export table names them.
const std::vector<std::string> kWindows = {
  "Kevlo:SlcEQC",        "mconsulta",           "Kevlo:SlcTCTHMP",  "Kevlo:SlcHMP",          "Kevlo:SlcHMPMAQ",
  "Kevlo:SlcINS",        "Kevlo:SlcMAQA",       "Kevlo:SlcCUA",     "Kevlo:SlcMAT",          "Kevlo:SlcTCU",
  "Kevlo:SlcMSICUA",     "Kevlo:SlcTCT",        "Kevlo:SlcMSIMAQ",  "Kevlo:SlcMSIUOP",       "Kevlo:WndSlcMAQ",
  "Kelvo:SlcMSIprgfech", "Kelvo:WndEntreFecha", "Kevlo:SlcHMPfech", "Kevlo:SlcNAC",          "Kevlo:SlcNOC",
  "Kelvo:FrmClaMSI",     "Kelvo:WinClaMSI",     "Kevlo:WndVerUBC",  "Kevlo:SlcMSIubicacion", "Kevlo:SlcARE",
  "Kevlo:SlcDPT",        "Kevlo:SlcUOM",        "Kevlo:SlcNRPpend", "Kevlo:WndSlcNRPpend",   "Kevlo:SlcNRP",
  "Kevlo:SlcNRPvenc",    "Kevlo:WndSlcNRPvenc",
};

class Grd55Demo : public SecurityFixture {};

TEST_P(Grd55Demo, demoUsersLogInWithTheGivenPassword) {
  addDemoUsers(writer(), password());
  struct Case {
    std::string user, group;
  };
  for (const auto& c : std::vector<Case>{
           { "admin", "ADM" }, { "consulta", "CONS" }, { "taller", "TALL" }, { "restringido", "REST" } }) {
    // No application is passed, and the state must still come back with KELVO; the login of ana
    // further down names APP1 explicitly.
    LoginResult r = login(c.user, password());
    ASSERT_TRUE(r.ok) << c.user << ": " << r.message;
    EXPECT_EQ(r.state.user, c.user);
    EXPECT_EQ(r.state.application, "KELVO");
    EXPECT_EQ(r.state.group, c.group);
    EXPECT_FALSE(r.state.configuration.empty());
    EXPECT_EQ(r.state.company, "KELVO-MINERA");
    EXPECT_FALSE(login(c.user, password() + "!").ok) << c.user;
  }
  // The fixture's own application is left alone.
  EXPECT_TRUE(login("ana", password(), "APP1").ok);
}

TEST_P(Grd55Demo, adminMayOpenEveryWindowWithEveryRightAndTheEditor) {
  addDemoUsers(writer(), password());
  for (const auto& w : kWindows) {
    EXPECT_EQ(O_VERIFI(w, "KELVO", "admin"), 1) << w;
    EXPECT_EQ(currentRights(), (Rights{ 1, 1, 1, 1 })) << w;
  }
  // GRD045 is the security editor and not an entry of kWindows, so it needs a check of its own.
  EXPECT_EQ(O_VERIFI("GRD045", "KELVO", "admin"), 1);
}

TEST_P(Grd55Demo, consultaOpensEveryWindowHoldingNoRight) {
  addDemoUsers(writer(), password());
  for (const auto& w : kWindows) {
    // All four rights are granted before each call, so an O_VERIFI that merely left the old rights
    // in place would be noticed.
    setCurrentRights({ 1, 1, 1, 1 });
    EXPECT_EQ(O_VERIFI(w, "KELVO", "consulta"), 1) << w;
    EXPECT_EQ(currentRights(), Rights{}) << w;
  }
  EXPECT_EQ(O_VERIFI("GRD045", "KELVO", "consulta"), 0);
}

TEST_P(Grd55Demo, tallerHasControlsHiddenGreyedAndRuledForChanges) {
  addDemoUsers(writer(), password());
  for (const auto& w : kWindows) EXPECT_EQ(O_VERIFI(w, "KELVO", "taller"), 1) << w;
  EXPECT_EQ(O_VERIFI("GRD045", "KELVO", "taller"), 0);
  struct Case {
    std::string procedure, label, spr, scc;
  };
  const std::vector<Case> cases = {
    { "Kevlo:SlcARE", "?Select:2", "1", "1D" },        // greyed
    { "Kevlo:SlcARE", "?Help", "1", "1 " },            // hidden
    { "Kevlo:SlcARE", "?Close", "1", "  " },           // as designed
    { "Kevlo:SlcDPT", "?Select:2", "1", "2D" },        // greyed in a change request
    { "Kevlo:SlcCUA", "?Select:2", "1", "1d" },        // stored as "?SELECT:2", asked as the window spells it
    { "Kevlo:SlcTCU", "?Select:2", "1", "1 " },        // hidden
    { "Kevlo:SlcEQC", "?Help", "1", "1D" },            // greyed
    { "Kevlo:SlcNOC", "?Help", "1", "1 " },            // hidden
    { "Kevlo:SlcNAC", "?Help", "1", "1D" },            // greyed
    { "Kevlo:SlcTCT", "?Help", "1", "1 " },            // hidden
    { "Kevlo:SlcTCTHMP", "?Help", "1", "2D" },         // stored as "?HELP"
    { "Kevlo:SlcMAT", "?Select:2", "1", "2D" },        // greyed in a change request
    { "Kevlo:SlcMAT", "?Help", "1", "1D" },            // greyed
    { "Kelvo:WndEntreFecha", "?Button5", "1", "1 " },  // hidden
    { "Kevlo:SlcNRP", "?NRP:PROVEEDOR", "1", "2D" },   // greyed in a change request
    { "Kevlo:SlcINS", "?Select:2", "0", "1 " },        // defined but not active
    { "Kevlo:SlcHMP", "?Button4", "0", "  " },
  };
  // LEERSPR gives the procedure's on/off flag and LEERSCC the two rule characters, blank where
  // nothing is set. The answers are independent: Kevlo:SlcINS returns flag 0 together with the
  // rule "1 ", so a caller that applies rules has to look at both.
  for (const auto& c : cases) {
    EXPECT_EQ(LEERSPR(c.procedure, "KELVO"), c.spr) << c.procedure;
    EXPECT_EQ(LEERSCC("TALL", c.label, c.procedure, "KELVO"), c.scc) << c.procedure << " " << c.label;
  }
  // Other groups see those controls as designed.
  EXPECT_EQ(LEERSCC("ADM", "?Select:2", "Kevlo:SlcARE", "KELVO"), "  ");
}

TEST_P(Grd55Demo, restringidoIsRefusedSomeWindowsAndAllowedOthers) {
  addDemoUsers(writer(), password());
  int allowed = 0, refused = 0;
  // The conditional yields one of the two counters itself, so the ++ outside the brackets raises
  // allowed for a non-zero answer and refused for 0.
  for (const auto& w : kWindows) (O_VERIFI(w, "KELVO", "restringido") ? allowed : refused)++;
  EXPECT_GT(allowed, 0);
  EXPECT_GT(refused, 0);
  EXPECT_EQ(O_VERIFI("Kevlo:SlcARE", "KELVO", "restringido"), 1);
  EXPECT_EQ(currentRights(), (Rights{ 0, 0, 0, 1 }));
  EXPECT_EQ(O_VERIFI("Kevlo:SlcHMP", "KELVO", "restringido"), 0);
  EXPECT_EQ(O_VERIFI("Kevlo:SlcNRP", "KELVO", "restringido"), 0);
  // Its group may open the department list; a rule of the user's own refuses it.
  EXPECT_EQ(O_VERIFI("Kevlo:SlcDPT", "KELVO", "restringido"), 0);
  EXPECT_EQ(O_VERIFI("GRD045", "KELVO", "restringido"), 0);
}

TEST_P(Grd55Demo, generatingAgainReplacesTheUsersAndTheirPassword) {
  addDemoUsers(writer(), password());
  const std::string second = kelvo::test::randomPassword();
  addDemoUsers(writer(), second);
  EXPECT_FALSE(login("taller", password()).ok);
  EXPECT_TRUE(login("taller", second).ok);
  // Three users from the fixture plus four demo users; a second run that added rows instead of
  // replacing them would give 11.
  EXPECT_EQ(count("SELECT COUNT(*) FROM GRD_USUARIO"), 3 + 4);
}

TEST_P(Grd55Demo, usersWithoutAPasswordAreNotGenerated) {
  EXPECT_THROW(addDemoUsers(writer(), ""), std::invalid_argument);
  const char* saved = std::getenv("KELVO_DEMO_PASSWORD");
  // Copied because the pointer from getenv may become invalid once the variable is changed; after
  // that, saved only tells whether it was set at all.
  const std::string keep = saved ? saved : "";
  unsetenv("KELVO_DEMO_PASSWORD");
  try {
    addDemoUsersFromEnvironment(writer());
    ADD_FAILURE() << "no error without KELVO_DEMO_PASSWORD";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("KELVO_DEMO_PASSWORD"), std::string::npos);
  }
  if (saved) setenv("KELVO_DEMO_PASSWORD", keep.c_str(), 1);
  // Both refused calls must fail before anything is written: no KELVO application row, and only
  // the fixture's three users.
  EXPECT_EQ(count("SELECT COUNT(*) FROM GRD_APLICACION WHERE APLICACION = 'KELVO'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM GRD_USUARIO"), 3);
}

TEST_P(Grd55Demo, passwordFromTheEnvironmentIsTheUsersPassword) {
  const std::string pw = kelvo::test::randomPassword();
  const char* saved = std::getenv("KELVO_DEMO_PASSWORD");
  const std::string keep = saved ? saved : "";
  setenv("KELVO_DEMO_PASSWORD", pw.c_str(), 1);
  addDemoUsersFromEnvironment(writer());
  // This test has set the variable itself, so one that did not exist before must be removed again,
  // not just left alone as in the test above.
  if (saved)
    setenv("KELVO_DEMO_PASSWORD", keep.c_str(), 1);
  else
    unsetenv("KELVO_DEMO_PASSWORD");
  EXPECT_TRUE(login("consulta", pw).ok);
}

// TEST_P bodies run only for instantiated parameters; without this line none of the tests above
// would run.
KELVO_INSTANTIATE_ENGINES(Grd55Demo);

}  // namespace
}  // namespace kelvo::grd55::test
