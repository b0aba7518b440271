/*
 * Tests the security service against a scratch database: login, access checks, control rules and
 * the writer that stores them. login and O_VERIFI leave their results in values held per thread,
 * which the tests read back through loginState, currentRights and the data module's variables,
 * while LEERSPR and LEERSCC return their answer directly. Several tests change rows through the
 * fixture's writer and ask again, so the answers have to follow the stored rows. When the security
 * data cannot be read, access is refused, the control functions give a fixed answer, and
 * lastSecurityError holds the reason.
 */
#include <thread>

#include "platform/dt40/Database.h"
#include "platform/dt40/Variables.h"

#include "tests/platform/grd55/Fixture.h"

namespace kelvo::grd55::test {
namespace {

class Grd55Security : public SecurityFixture {};

TEST_P(Grd55Security, loginWithTheRightPasswordFillsTheLoginValues) {
  LoginResult r = login("ana", password(), "APP1");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.message, "");
  // Only the user and the application come from the caller; the group, the option text and the
  // company have to be looked up during login.
  const LoginState expected{ "ana", "APP1", "G1", "9.9 prueba", "07" };
  EXPECT_EQ(r.state, expected);
  EXPECT_EQ(loginState(), expected);
}

TEST_P(Grd55Security, loginNameIgnoresCaseAndTrailingBlanks) {
  LoginResult r = login("ANA  ", password(), "app1");
  ASSERT_TRUE(r.ok) << r.message;
  // The state takes the stored spelling, not the typed one: "ANA  " and "app1" become "ana" and
  // "APP1".
  EXPECT_EQ(loginState().user, "ana");
  EXPECT_EQ(loginState().application, "APP1");
}

TEST_P(Grd55Security, refusedLoginsGiveOneMessageAndChangeNothing) {
  // Somebody is logged in first, so that a refusal which cleared the state would show as well as
  // one which replaced it.
  ASSERT_TRUE(login("beto", password(), "APP1").ok);
  const LoginState before = loginState();
  struct Case {
    const char* what;
    std::string user, password;
  };
  const std::vector<Case> cases = {
    { "wrong password", "ana", password() + "x" },
    { "empty password", "ana", "" },
    { "unknown user", "nadie", password() },
    { "inactive user", "inactivo", password() },
    { "blank user", "", password() },
  };
  for (const auto& c : cases) {
    LoginResult r = login(c.user, c.password, "APP1");
    EXPECT_FALSE(r.ok) << c.what;
    // The same text for an unknown user, an inactive one and a wrong password keeps the answer
    // from telling which of them it was.
    EXPECT_EQ(r.message, kLoginRefused) << c.what;
    EXPECT_EQ(loginState(), before) << c.what;
  }
}

TEST_P(Grd55Security, aStoredHashAskingForAnInsaneCostIsAFailedLoginThatTellsTheAdministrator) {
  const LoginState before = loginState();
  auto st = writer().prepare("SELECT CLAVE_HASH FROM GRD_USUARIO WHERE USUARIO_NORM = 'ANA'");
  ASSERT_TRUE(st->step());
  std::string hash = st->getText(0);
  // Releases the finished select before the row it read is updated.
  st.reset();
  const std::string own = "m=65536,t=2,p=1";
  // Without this cost in the text, find would give npos and the replace below would throw instead
  // of failing with the hash shown.
  ASSERT_NE(hash.find(own), std::string::npos) << hash;
  // Only the cost changes; salt and hash stay, so the text keeps its form but is over the cap that
  // hashWithinBounds applies.
  hash.replace(hash.find(own), own.size(), "m=1048576,t=20,p=1");
  auto up = writer().prepare("UPDATE GRD_USUARIO SET CLAVE_HASH = ? WHERE USUARIO_NORM = 'ANA'");
  up->bindText(1, hash);
  up->step();
  LoginResult r = login("ana", password(), "APP1");
  EXPECT_FALSE(r.ok);
  // The usual refusal has to come first in the message, with the hint about the administrator
  // after it.
  EXPECT_EQ(r.message.rfind(std::string(kLoginRefused), 0), 0u) << r.message;
  EXPECT_NE(r.message.find("administrador"), std::string::npos) << r.message;
  EXPECT_EQ(loginState(), before);
  EXPECT_TRUE(login("beto", password(), "APP1").ok) << "other users are not touched";
}

TEST_P(Grd55Security, loginFillsTheDataModulesVariablesOnEveryThreadThatAdoptsIt) {
  ASSERT_TRUE(login("ana", password(), "APP1").ok);
  EXPECT_EQ(dt40::GRD().USUARIO.str(), "ana");
  // view() shows the field at its full width, "APP1" and eight blanks for twelve characters, while
  // str() on the user name gives it without padding.
  EXPECT_EQ(dt40::GRD().APLICACION.view(), "APP1        ");
  EXPECT_EQ(dt40::GRD().GRUPO.view(), "G1  ");
  EXPECT_EQ(rt::clip(dt40::GRD().CNFOPCION.view()), "9.9 prueba");
  EXPECT_EQ(dt40::GLO().CIAUSR.str(), "07");
  std::string before, after, company;
  // The login variables are separate for each thread: the new one starts with an empty user
  // although this one is logged in, and adoptLogin fills them there. The values are carried out in
  // strings and compared after the join.
  std::thread t([&] {
    before = dt40::GRD().USUARIO.str();
    adoptLogin();
    after = dt40::GRD().USUARIO.str();
    company = dt40::GLO().CIAUSR.str();
  });
  t.join();
  EXPECT_EQ(before, "");
  EXPECT_EQ(after, "ana");
  EXPECT_EQ(company, "07");
  logout();
  EXPECT_EQ(dt40::GRD().USUARIO.str(), "");
}

TEST_P(Grd55Security, accessCheckSetsTheDataModulesRightsVariables) {
  ASSERT_EQ(O_VERIFI("Kevlo:SlcARE", "APP1", "ana"), 1);
  const auto& g = dt40::GRD();
  // A sum of 2 with A_ADI and A_BOR at 1 leaves 0 for A_MOD and A_VERONLY.
  EXPECT_EQ(g.A_ADI + g.A_MOD + g.A_BOR + g.A_VERONLY, 2);
  EXPECT_EQ(g.A_ADI, 1);
  EXPECT_EQ(g.A_BOR, 1);
  ASSERT_EQ(O_VERIFI("Kevlo:SlcDPT", "APP1", "beto"), 1);
  // g is a reference, so it shows the second check's result. beto is allowed in without one of the
  // four rights, and the rights of the check before must not remain.
  EXPECT_EQ(g.A_ADI + g.A_MOD + g.A_BOR + g.A_VERONLY, 0);
}

TEST_P(Grd55Security, loginToAnUnknownApplicationIsRefused) {
  LoginResult r = login("ana", password(), "OTRA");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message, "");
  // The password is right here, yet nothing of the login may be kept once the application is not
  // found.
  EXPECT_EQ(loginState(), LoginState{});
}

TEST_P(Grd55Security, accessCheckAllowsOnlyWhatARuleAllowsAndSetsThatProceduresRights) {
  struct Case {
    const char* what;
    std::string procedure, application, user;
    rt::Byte allowed;
    Rights rights;
  };
  // A rule for the user beats the rule of the group in both directions, and having no rule at all
  // is a refusal. The first row's { 1, 0, 1, 0 } is what the test above sees as A_ADI and A_BOR;
  // an empty {} is no rights.
  const std::vector<Case> cases = {
    { "group rule", "Kevlo:SlcARE", "APP1", "ana", 1, { 1, 0, 1, 0 } },
    { "other procedure, other rights", "Kevlo:SlcDPT", "APP1", "beto", 1, { 0, 0, 0, 0 } },
    { "group refuses", "Kevlo:SlcARE", "APP1", "inactivo", 0, {} },
    { "user rule allows over the group's refusal", "Kevlo:SlcARE", "APP1", "beto", 1, { 0, 1, 0, 0 } },
    { "user rule refuses over the group's allowance", "Kevlo:SlcDPT", "APP1", "ana", 0, {} },
    { "known procedure without any rule", "Kevlo:SlcTCU", "APP1", "ana", 0, {} },
    { "unknown procedure", "Kevlo:SlcNRP", "APP1", "ana", 0, {} },
    { "unknown application", "Kevlo:SlcARE", "OTRA", "ana", 0, {} },
    { "unknown user", "Kevlo:SlcARE", "APP1", "nadie", 0, {} },
    { "blank user", "Kevlo:SlcARE", "APP1", "", 0, {} },
    { "blank procedure", "", "APP1", "ana", 0, {} },
    { "names ignore case and trailing blanks", "KEVLO:slcare   ", "app1 ", "ANA ", 1, { 1, 0, 1, 0 } },
  };
  for (const auto& c : cases) {
    // Starting from four ones shows that a refused check clears the rights and does not just leave
    // them alone.
    setCurrentRights({ 1, 1, 1, 1 });
    EXPECT_EQ(O_VERIFI(c.procedure, c.application, c.user), c.allowed) << c.what;
    EXPECT_EQ(currentRights(), c.rights) << c.what;
  }
}

TEST_P(Grd55Security, inactiveUserIsRefusedEvenWhereTheGroupIsAllowed) {
  // This first answer proves that the access exists, so the later 0 can only come from ACTIVO. It
  // also means that the check may not reuse an earlier answer.
  EXPECT_EQ(O_VERIFI("Kevlo:SlcDPT", "APP1", "beto"), 1);
  writer().execute("UPDATE GRD_USUARIO SET ACTIVO = 0 WHERE USUARIO_NORM = 'BETO'");
  EXPECT_EQ(O_VERIFI("Kevlo:SlcDPT", "APP1", "beto"), 0);
}

TEST_P(Grd55Security, controlRightsFlagIsOneOnlyForAnActiveKnownProcedure) {
  struct Case {
    std::string procedure, application, answer;
  };
  // Kevlo:SlcTCU answers "1" although no access rule names it, so this flag does not depend on who
  // may enter. Kevlo:SlcDPT is known but has the flag off, and the last two are an unknown
  // procedure and an unknown application.
  const std::vector<Case> cases = {
    { "Kevlo:SlcARE", "APP1", "1" }, { "kevlo:SLCARE  ", "app1", "1" }, { "Kevlo:SlcTCU", "APP1", "1" },
    { "Kevlo:SlcDPT", "APP1", "0" }, { "Kevlo:SlcNRP", "APP1", "0" },   { "Kevlo:SlcARE", "OTRA", "0" },
  };
  for (const auto& c : cases) EXPECT_EQ(LEERSPR(c.procedure, c.application), c.answer) << c.procedure;
}

TEST_P(Grd55Security, controlRuleAnswersBothCharactersIgnoringCaseAndTrailingBlanks) {
  struct Case {
    std::string group, label, procedure, application, answer;
  };
  // Two blanks mean that no rule was found, whichever part of the key fails to match. The label
  // has to match whole: "?Select" does not find the rule of "?Select:2". A blank second character
  // belongs to the answer, so "1 " must not be shortened to "1".
  const std::vector<Case> cases = {
    { "G1", "?Select:2", "Kevlo:SlcARE", "APP1", "1D" }, { "g1", "?SELECT:2  ", "KEVLO:SLCARE", "app1", "1D" },
    { "G1", "?help", "Kevlo:SlcARE", "APP1", "1 " },     { "G1", "?Close", "Kevlo:SlcARE", "APP1", "2d" },
    { "G2", "?Select:2", "Kevlo:SlcARE", "APP1", "2 " }, { "G2", "?Help", "Kevlo:SlcARE", "APP1", "  " },
    { "G1", "?Select:2", "Kevlo:SlcDPT", "APP1", "  " }, { "G9", "?Select:2", "Kevlo:SlcARE", "APP1", "  " },
    { "G1", "?Select:2", "Kevlo:SlcARE", "OTRA", "  " }, { "G1", "?Select", "Kevlo:SlcARE", "APP1", "  " },
  };
  for (const auto& c : cases)
    EXPECT_EQ(LEERSCC(c.group, c.label, c.procedure, c.application), c.answer) << c.group << " " << c.label;
}

TEST_P(Grd55Security, securityTablesThatCannotBeReadRefuseEverything) {
  // A database without the security tables.
  kelvo::test::ScratchDatabase empty(engine());
  auto emptyReader = empty.openReadOnly();
  // The provider hands out a plain pointer, so emptyReader has to live until the provider is
  // replaced further down.
  setConnectionProvider([&] { return emptyReader.get(); });
  setCurrentRights({ 1, 1, 1, 1 });
  EXPECT_EQ(O_VERIFI("Kevlo:SlcARE", "APP1", "ana"), 0);
  EXPECT_EQ(currentRights(), Rights{});
  EXPECT_NE(lastSecurityError().find("No se pudo leer la seguridad"), std::string::npos);
  // An unreadable flag counts as "1", control rights on, and an unreadable rule as "1 ", the code
  // the editor shows as hidden. A failure therefore restricts the controls and does not free them.
  EXPECT_EQ(LEERSPR("Kevlo:SlcARE", "APP1"), "1");
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1 ");
  LoginResult r = login("ana", password(), "APP1");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message, "");

  // No connection at all.
  setConnectionProvider([] { return nullptr; });
  EXPECT_EQ(O_VERIFI("Kevlo:SlcARE", "APP1", "ana"), 0);
  EXPECT_NE(lastSecurityError(), "");
  // Kevlo:SlcDPT answers "0" when the tables can be read, and G2 has no rule for ?Help, so this
  // "1" and the "1 " below can only be the fallback.
  EXPECT_EQ(LEERSPR("Kevlo:SlcDPT", "APP1"), "1");
  EXPECT_EQ(LEERSCC("G2", "?Help", "Kevlo:SlcARE", "APP1"), "1 ");
  EXPECT_FALSE(login("ana", password(), "APP1").ok);
}

TEST_P(Grd55Security, oneMissingRightsTableRefusesEvenKnownUsersAndProcedures) {
  ASSERT_EQ(O_VERIFI("Kevlo:SlcARE", "APP1", "ana"), 1);
  EXPECT_EQ(lastSecurityError(), "");
  // The user, the group and the procedure can still be found; only the table of rights is gone,
  // and that alone has to refuse.
  writer().execute("DROP TABLE GRD_DERECHO");
  EXPECT_EQ(O_VERIFI("Kevlo:SlcARE", "APP1", "ana"), 0);
  EXPECT_EQ(currentRights(), Rights{});
  EXPECT_NE(lastSecurityError(), "");
  // A refusal by the rules is no error.
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1 ");
  // The control rule is read without GRD_DERECHO, and its success empties the error that the
  // failed check left behind.
  EXPECT_EQ(lastSecurityError(), "");
}

// A damaged value is an error that refuses and says why, never read as some other answer.
TEST_P(Grd55Security, aDamagedValueRefusesAndSaysWhichValue) {
  // Each value is outside what its column may hold: 7 must not pass as a yes, nor -1 as a right.
  // The expected text names the value found and its table and column, so that the row can be
  // located.
  const struct {
    const char *damage, *undo, *value;
  } cases[] = {
    { "UPDATE GRD_DERECHO SET PERMITIDO = 7 WHERE SUJETO = 'G1' AND PROCESO_NORM = 'KEVLO:SLCARE'",
      "UPDATE GRD_DERECHO SET PERMITIDO = 1 WHERE SUJETO = 'G1' AND PROCESO_NORM = 'KEVLO:SLCARE'",
      "«7» en GRD_DERECHO.PERMITIDO" },
    { "UPDATE GRD_DERECHO SET A_BOR = -1 WHERE SUJETO = 'G1' AND PROCESO_NORM = 'KEVLO:SLCARE'",
      "UPDATE GRD_DERECHO SET A_BOR = 1 WHERE SUJETO = 'G1' AND PROCESO_NORM = 'KEVLO:SLCARE'",
      "«-1» en GRD_DERECHO.A_BOR" },
    { "UPDATE GRD_PROCEDIMIENTO SET SPRESTADO = 'Z' WHERE PROCESO_NORM = 'KEVLO:SLCARE'",
      "UPDATE GRD_PROCEDIMIENTO SET SPRESTADO = '1' WHERE PROCESO_NORM = 'KEVLO:SLCARE'",
      "«Z» en GRD_PROCEDIMIENTO.SPRESTADO" },
  };
  for (const auto& c : cases) {
    writer().execute(c.damage);
    EXPECT_EQ(O_VERIFI("Kevlo:SlcARE", "APP1", "ana"), 0) << c.damage;
    EXPECT_NE(
        lastSecurityError().find(std::string("No se pudo leer la seguridad de Kelvo: valor no válido ") + c.value),
        std::string::npos)
        << lastSecurityError();
    writer().execute(c.undo);
    // The undo puts the good value back for the next case, and the check shows that an earlier
    // error does not stick.
    EXPECT_EQ(O_VERIFI("Kevlo:SlcARE", "APP1", "ana"), 1) << c.undo;
  }
  writer().execute("UPDATE GRD_CONTROL SET SCCNOEJEC = 'X' WHERE CONTROL_NORM = '?HELP'");
  // "1 " is also what the undamaged rule answers, so the error text below is what proves that the
  // damage was noticed.
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1 ");
  EXPECT_NE(lastSecurityError().find("«X» en GRD_CONTROL.SCCNOEJEC"), std::string::npos) << lastSecurityError();
}

TEST_P(Grd55Security, rightsBelongToTheThreadThatAsked) {
  // Each thread reads through the data module's connection of that thread.
  setConnectionProvider({});
  dt40::setDatabase(scratch().url());
  ASSERT_EQ(O_VERIFI("Kevlo:SlcARE", "APP1", "ana"), 1);
  // The nines cannot come from a check, so they would show if the thread did not fill in its
  // results.
  Rights other{ 9, 9, 9, 9 };
  rt::Byte otherAnswer = 9;
  std::thread t([&] {
    other = currentRights();  // nothing asked on this thread yet
    otherAnswer = O_VERIFI("Kevlo:SlcARE", "APP1", "beto");
    other = currentRights();
    // The connection belongs to this thread, so it is closed here, before the thread ends.
    dt40::closeThreadTables();
  });
  t.join();
  EXPECT_EQ(otherAnswer, 1);
  EXPECT_EQ(other, (Rights{ 0, 1, 0, 0 }));
  // The check for beto ran later on the other thread, yet this thread still holds ana's rights.
  EXPECT_EQ(currentRights(), (Rights{ 1, 0, 1, 0 }));
}

TEST_P(Grd55Security, dataModulesReadOnlyConnectionIsTheDefaultAndCannotWrite) {
  setConnectionProvider({});
  dt40::setDatabase(scratch().url());
  db::Connection* c = readConnection();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->access(), db::Access::ReadOnly);
  // The connection itself rejects the statement with db::Error; changes have to go through a
  // writable connection such as the one SecurityWriter gets.
  EXPECT_THROW(c->execute("DELETE FROM GRD_CONTROL"), db::Error);
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1 ");
}

TEST_P(Grd55Security, writerRefusesBadDefinitionsAndWritesNothing) {
  SecurityWriter w(writer());
  using Write = std::function<void()>;
  // The calls are kept as functions and run only in the loop below, after the rows are counted.
  // "GRUPO" has five characters for a group field of four, and '3' is no first code of a control
  // rule, where the stored ones are '1' and '2'.
  const std::vector<std::pair<const char*, Write>> cases = {
    { "blank group", [&] { w.putGroup("  ", "x"); } },
    { "group too long", [&] { w.putGroup("GRUPO", "x"); } },
    { "user name longer than GRD:USUARIO holds",
      [&] { w.putUser(std::string(21, 'u'), "U", password(), "G1", "07"); } },
    { "user of an unknown group", [&] { w.putUser("carla", "Carla", password(), "G9", "07"); } },
    { "user without password", [&] { w.putUser("carla", "Carla", "", "G1", "07"); } },
    { "procedure of an unknown application", [&] { w.putProcedure("OTRA", "Kevlo:SlcARE", "x"); } },
    { "procedure name too long", [&] { w.putProcedure("APP1", std::string(26, 'p'), "x"); } },
    { "right on an unknown procedure", [&] { w.putRight("APP1", "Kevlo:SlcNRP", Subject::Group, "G1", true); } },
    { "right for an unknown group", [&] { w.putRight("APP1", "Kevlo:SlcARE", Subject::Group, "G9", true); } },
    { "rule with a wrong SCCNOEJEC", [&] { w.putControlRule("APP1", "G1", "Kevlo:SlcARE", "?Help", '3', ' '); } },
    { "rule with a control character", [&] { w.putControlRule("APP1", "G1", "Kevlo:SlcARE", "?Help", '1', '\t'); } },
    { "rule on a blank label", [&] { w.putControlRule("APP1", "G1", "Kevlo:SlcARE", " ", '1', ' '); } },
    { "rule for an unknown group", [&] { w.putControlRule("APP1", "G9", "Kevlo:SlcARE", "?Help", '1', ' '); } },
  };
  // The row counts of the five tables are added up, so a row left behind by a refused write raises
  // the total.
  const long long before = count("SELECT COUNT(*) FROM GRD_CONTROL") + count("SELECT COUNT(*) FROM GRD_USUARIO") +
                           count("SELECT COUNT(*) FROM GRD_DERECHO") + count("SELECT COUNT(*) FROM GRD_GRUPO") +
                           count("SELECT COUNT(*) FROM GRD_PROCEDIMIENTO");
  // std::invalid_argument shows that the writer's own checks refused the values, and not the
  // database with a db::Error.
  for (const auto& [what, write] : cases) EXPECT_THROW(write(), std::invalid_argument) << what;
  const long long after = count("SELECT COUNT(*) FROM GRD_CONTROL") + count("SELECT COUNT(*) FROM GRD_USUARIO") +
                          count("SELECT COUNT(*) FROM GRD_DERECHO") + count("SELECT COUNT(*) FROM GRD_GRUPO") +
                          count("SELECT COUNT(*) FROM GRD_PROCEDIMIENTO");
  EXPECT_EQ(after, before);
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1 ");
}

TEST_P(Grd55Security, passwordsAreStoredOnlyAsArgon2idHashes) {
  auto st = writer().prepare("SELECT CLAVE_HASH FROM GRD_USUARIO");
  int rows = 0;
  while (st->step()) {
    ++rows;
    const std::string hash = st->getText(0);
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find(password()), std::string::npos);
  }
  // An empty result would pass the loop without testing anything, so the number of users is
  // checked too.
  EXPECT_EQ(rows, 3);
}

KELVO_INSTANTIATE_ENGINES(Grd55Security);

}  // namespace
}  // namespace kelvo::grd55::test
