// `kelvo script` run as a program against a demo database made here, as outside checks run it.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/Session.h"
#include "platform/db/Driver.h"
#include "platform/runtime/Date.h"
#include "tests/support/KelvoScript.h"
#include "tests/support/TestDatabases.h"
#include "tools/DemoDb.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Three random_device values in hex, joined without padding, so the length varies: 0xa, 0x1f and
// 0x3 would give "a1f3".
std::string randomText() {
  std::random_device rd;
  std::ostringstream out;
  out << std::hex << rd() << rd() << rd();
  return out.str();
}

// Reads in binary so that comparisons are exact. A file that cannot be opened gives an empty
// string, not an error.
std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using Result = kelvo::test::ScriptRun;

// `kelvo script` on `dbUrl` with its files in `dir`: test::runKelvoScript of the program here.
Result runKelvoScript(const std::string& dbUrl, const fs::path& dir, const std::string& user,
                      const std::string& password, const std::string& script, const std::string& settings = {},
                      const std::string& environment = {}) {
  // The helper takes the directory before the URL, the reverse of this wrapper. fs::path and
  // std::string convert into each other on POSIX, so the compiler may not catch a swap.
  return kelvo::test::runKelvoScript(KELVO_EXECUTABLE, dir, dbUrl, user, password, script, settings, environment);
}

// One demo database for the whole suite: making it is the slow part.
class KelvoScript : public ::testing::Test {
 protected:
  // The order matters: the directory must exist and KELVO_DEMO_PASSWORD must be set before the
  // database is made, and the bytes kept in made_ are read before a test has run. The process
  // number in the directory name keeps parallel runs apart. An error is stored here and asserted
  // in SetUp.
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("kelvo-script-" + std::to_string(::getpid())));
    fs::create_directories(*dir_);
    password_ = new std::string(randomText());
    ::setenv("KELVO_DEMO_PASSWORD", password_->c_str(), 1);
    setupError_ = new std::string(kelvo::host::ensureDemoDatabase(*dir_ / "demo.db"));
    made_ = new std::string(fileBytes(*dir_ / "demo.db"));
  }
  static void TearDownTestSuite() {
    // With an error_code, a directory that cannot be removed does not throw out of the teardown.
    // The directory goes before dir_, which names it.
    std::error_code ec;
    fs::remove_all(*dir_, ec);
    delete dir_;
    delete password_;
    delete setupError_;
    delete made_;
  }
  // A fatal failure here makes gtest skip the test body, so a database that could not be made
  // shows as this one message in each test.
  void SetUp() override { ASSERT_EQ(*setupError_, "") << "no se pudo crear la base de demostración"; }
  // Whatever a script did, the demo database is byte for byte as it was made, and nothing
  // was put beside it.
  void TearDown() override {
    // Compared inside EXPECT_TRUE so that a difference does not print two whole binary files.
    // Tests that need a damaged database must therefore work on a copy.
    EXPECT_TRUE(fileBytes(db()) == *made_) << "la base de demostración cambió";
    for (const char* beside : { ".bak", "-journal", "-wal" })
      EXPECT_FALSE(fs::exists(db().string() + beside)) << beside;
  }

  static fs::path db() { return *dir_ / "demo.db"; }
  Result run(const std::string& script, const std::string& user = "admin",
             const std::optional<std::string>& password = std::nullopt, const std::string& settings = {}) {
    // No password given means the suite's random one, the one the demo database was made with; a
    // test of a wrong password passes its own.
    return runKelvoScript(db().string(), *dir_, user, password.value_or(*password_), script, settings);
  }
  // The message lines' texts.
  static std::vector<std::string> messages(const Result& r) {
    // Results of print, dump and call are skipped and the order is kept, so m[0] is the first
    // message whatever else was printed around it.
    std::vector<std::string> out;
    for (const Json& j : r.lines)
      if (j.contains("message")) out.push_back(j["message"]["text"].get<std::string>());
    return out;
  }

  static fs::path* dir_;
  static std::string* password_;
  static std::string* setupError_;
  static std::string* made_;
};

fs::path* KelvoScript::dir_ = nullptr;
std::string* KelvoScript::password_ = nullptr;
std::string* KelvoScript::setupError_ = nullptr;
std::string* KelvoScript::made_ = nullptr;

// Reproductions of what a hostile or careless script once could do. Each must end cleanly,
// and TearDown checks the database is untouched.
TEST_F(KelvoScript, aScriptCannotBecomeAnotherUserAndARefusedWindowSaysWhich) {
  Result r = run("set GRD:USUARIO admin\n", "restringido");
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.lines.size(), 1u) << r.out;
  EXPECT_NE(r.last()["error"].get<std::string>().find("GRD:USUARIO"), std::string::npos) << r.out;
  // The name in small letters checks that the refusal does not depend on how the name is spelt.
  // GLO:CIAUSR shows that it reaches beyond the GRD names.
  for (const char* name : { "GRD:GRUPO", "grd:aplicacion", "GLO:CIAUSR", "GRD:A_ADI" }) {
    Result other = run(std::string("set ") + name + " X\n", "restringido");
    EXPECT_EQ(other.status, 1) << name << other.out;
  }

  // The output is the message, the call's result and the print, in that order. GlobalResponse 2 is
  // how a refused call reports itself, and the last print shows that the script goes on as the
  // same user afterwards.
  r = run("call KEVLO:SLCDPT\n  answer ok\nend\nprint GRD:USUARIO\n", "restringido");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(messages(r), (std::vector<std::string>{ "No tiene autorización para abrir «Departamentos»." }));
  EXPECT_EQ(r.lines[1]["call"], "KEVLO:SLCDPT");
  EXPECT_EQ(r.lines[1]["GlobalResponse"], 2);
  EXPECT_EQ(r.last()["value"], "restringido");
}

TEST_F(KelvoScript, altF12ForAUserWhoMayNotEditSecuritySaysSoAndWritesNothing) {
  Result r = run("call KEVLO:SLCARE\n  key alt+f12\n  answer yes\n  answer ok\n  dump\n  close\nend\n", "restringido");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto m = messages(r);
  // Two messages, one for each answer: the first is met by "answer yes", the second is the refusal
  // met by "answer ok". The dump after them is therefore lines[2].
  ASSERT_EQ(m.size(), 2u) << r.out;
  EXPECT_EQ(m[1], "No tiene autorización para abrir «Definición de Seguridad».");
  EXPECT_EQ(r.lines[2]["window"], "Kevlo:SlcARE") << "the window is still there";
}

TEST_F(KelvoScript, anExportNeverWritesTheDatabaseTheSettingsOrAnExistingFileUnlessTold) {
  const fs::path out = *dir_ / "areas.csv";
  // A file that already exists, with a known text that has to survive the thirty refused runs
  // below (five writers, six targets).
  std::ofstream(out) << "lo de antes";
  const std::string settings = (*dir_ / "Kelvo.INI").string();
  // Every writer: CSV, Spanish CSV, XLSX, the PDF export and print.
  for (const auto& [item, format] :
       { std::pair{ "Exportar", "" }, std::pair{ "Exportar", " csv-es" }, std::pair{ "Exportar", " xlsx" },
         std::pair{ "\"Exportar PDF\"", "" }, std::pair{ "Imprimir", "" } })
    for (const std::string& target : { db().string(), (*dir_ / "." / "demo.db").string(), settings, out.string(),
                                       std::string("/dev/null"), dir_->string() }) {
      // The second target is the database again with "/./" in its path, so comparing path texts
      // would not be enough to recognise it. The last two are a device and a directory, which are
      // not files to be replaced.
      Result r = run("call KEVLO:SLCARE\n  popup ?Browse:1 " + std::string(item) + " \"" + target + "\"" + format +
                         "\n  answer ok\n  close\nend\n",
                     "consulta");
      ASSERT_EQ(r.status, 0) << item << target << r.out << r.err;
      const auto m = messages(r);
      ASSERT_EQ(m.size(), 1u) << item << target << r.out;
      // rfind from position 0 tests for a prefix: the message must begin with the path as the
      // script gave it, while the reason after the colon is left open.
      EXPECT_EQ(m[0].rfind("No se pudo guardar el archivo «" + target + "»: ", 0), 0u) << m[0];
    }
  std::ifstream in(out);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "lo de antes");

  // The same export with the word "overwrite" must replace the text, which shows that the refusals
  // above came from the missing word and not from an export that cannot write at all.
  Result r = run("call KEVLO:SLCARE\n  popup ?Browse:1 Exportar \"" + out.string() + "\" overwrite\n  close\nend\n",
                 "consulta");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::ifstream again(out);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(again), {}), "lo de antes");
}

TEST_F(KelvoScript, aSettingsPathThatIsNoSettingsFileIsRefusedAndLeftAsItIs) {
  const fs::path fifo = *dir_ / "fifo", folder = *dir_ / "carpeta", link = *dir_ / "enlace";
  // Opening a fifo for reading waits until someone opens it for writing, so a run that simply
  // opened its settings path would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(folder);
  fs::create_symlink(folder, link);
  for (const fs::path& p : { fifo, folder, link, db() }) {
    Result r = run("print GlobalRequest\n", "consulta", std::nullopt, p.string());
    EXPECT_EQ(r.status, 2) << p << r.out;
    // A single line, the error: the print never ran, so the settings path is checked before the
    // script starts. Status 2 sets this apart from status 1, an error inside the script.
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    EXPECT_EQ(r.last()["error"].get<std::string>().rfind(
                  "No se puede usar «" + p.string() + "» como archivo de configuración: ", 0),
              0u)
        << r.out;
    EXPECT_FALSE(fs::exists(p.string() + ".bak")) << p;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(folder));
  // is_symlink looks at the link itself, so this fails if the link was replaced by a file or a
  // real directory.
  EXPECT_TRUE(fs::is_symlink(link));
  fs::remove(fifo);
  fs::remove(link);
  // fs::remove deletes a directory only when it is empty and throws otherwise, so this also shows
  // that nothing was written into the folder, either directly or through the link.
  fs::remove(folder);
}

TEST_F(KelvoScript, aReadOnlySettingsFileIsKeptAndTheWindowsStillOpen) {
  // The name has a hyphen where the message has a blank, so the count of "solo lectura" below does
  // not pick up the path if stderr mentions it.
  const fs::path ini = *dir_ / "solo-lectura.ini";
  std::ofstream(ini) << "[Kevlo:SlcARE]\nXPos=3\nYPos=4\n";
  fs::permissions(ini, fs::perms::owner_read);
  Result r =
      run("call KEVLO:SLCARE\n  close\nend\ncall KEVLO:SLCDPT\n  close\nend\n", "admin", std::nullopt, ini.string());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::ifstream in(ini);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[Kevlo:SlcARE]\nXPos=3\nYPos=4\n");
  // Two windows are opened and closed in the run, yet the notice must appear exactly once, so a
  // single find would not be enough.
  std::size_t said = 0;
  for (std::size_t at = r.err.find("solo lectura"); at != std::string::npos; at = r.err.find("solo lectura", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << r.err;
  fs::permissions(ini, fs::perms::owner_all);
  fs::remove(ini);
}

TEST_F(KelvoScript, aDamagedSecurityRefusesEveryWindowAndSaysWhyUnlikeARefusal) {
  // Two ways for the rights to be unreadable: the table is gone, or it is there with a value that
  // cannot be read. Both must refuse the window even for admin, so a failed read never counts as
  // permission.
  const struct {
    const char* name;
    const char* damage;
  } cases[] = {
    { "dropped", "DROP TABLE GRD_DERECHO" },
    { "malformed", "UPDATE GRD_DERECHO SET PERMITIDO = 'sí'" },
  };
  for (const auto& c : cases) {
    const fs::path copy = *dir_ / (std::string(c.name) + ".db");
    fs::copy_file(db(), copy, fs::copy_options::overwrite_existing);
    // The damage goes to the copy, because TearDown compares the original. The connection is a
    // temporary, released before the script opens the same file.
    kelvo::db::Connection::open(copy.string(), kelvo::db::Access::ReadWrite)->execute(c.damage);
    Result r = runKelvoScript(copy.string(), *dir_, "admin", *password_, "call KEVLO:SLCARE\n  answer ok\nend\n");
    fs::remove(copy);
    ASSERT_EQ(r.status, 0) << c.name << r.out << r.err;
    const auto m = messages(r);
    ASSERT_EQ(m.size(), 1u) << r.out;
    // GlobalResponse is 2 as for a plain refusal, so the message text is what tells the two apart.
    EXPECT_EQ(m[0].rfind("No se pudo leer la seguridad de Kelvo: ", 0), 0u) << m[0];
    EXPECT_EQ(r.last()["GlobalResponse"], 2);
  }
}

// A table made an endless recursive view: the read stops at the time limit, says so, and the
// window can still be used and closed, long before the script's watchdog.
TEST_F(KelvoScript, aReadThatNeverEndsStopsAtTheTimeLimitAndTheWindowStaysUsable) {
  const fs::path copy = *dir_ / "endless.db";
  fs::copy_file(db(), copy, fs::copy_options::overwrite_existing);
  // The view takes the table's name and columns, so the window's query still fits it. x counts up
  // from 1 and the filter wants x < 0, so the read neither finds a row nor reaches an end.
  kelvo::db::Connection::open(copy.string(), kelvo::db::Access::ReadWrite)
      ->execute(
          "DROP TABLE ARE; CREATE VIEW ARE(AREA, DESCRIPCION) AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
          "SELECT x + 1 FROM n) SELECT 'A', 'B' FROM n WHERE x < 0");
  const fs::path ini = *dir_ / "limit.ini";
  // The limit of one second is given first by the environment with an empty settings file, then by
  // the settings file with no environment, so each source is shown to work alone.
  for (const auto& [settings, environment] :
       { std::pair{ std::string(), std::string("KELVO_READ_TIMEOUT=1") },
         std::pair{ std::string("[Kelvo]\nTiempoMaximoLectura=1\n"), std::string() } }) {
    std::ofstream(ini) << settings;
    const auto start = std::chrono::steady_clock::now();
    Result r = runKelvoScript(copy.string(), *dir_, "admin", *password_,
                              "call KEVLO:SLCARE\n  answer ok\n  dump\n  close\nend\n", ini.string(), environment);
    // A wide margin over the one-second limit: it allows for a slow machine and still fails if
    // only the script's own watchdog ended the run.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto m = messages(r);
    ASSERT_FALSE(m.empty()) << r.out;
    EXPECT_NE(m[0].find("La lectura superó el tiempo máximo de 1 s y se canceló"), std::string::npos) << m[0];
    // The dump is looked for in all the lines because the number of messages before it is not
    // fixed here.
    bool dumped = false;
    for (const Json& j : r.lines) dumped = dumped || (j.contains("window") && j["window"] == "Kevlo:SlcARE");
    EXPECT_TRUE(dumped) << r.out;
  }
  fs::remove(copy);
  fs::remove(ini);
}

TEST_F(KelvoScript, textWithANulOrMalformedUtf8IsRefusedBeforeAnySqlAndTheWindowStays) {
  // The length is given because a std::string made from the bare literal would stop at the NUL and
  // hold just "a".
  const std::string nul("a\0b", 3);
  Result r = run("call KEVLO:SLCARE\n  locate ?Browse:1 \"" + nul +
                     "\"\n  answer ok\n  locate ?Browse:1 \"\xff\xfe\"\n"
                     "  answer ok\n  dump\n  close\nend\n",
                 "consulta");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The bytes ff and fe never occur in UTF-8, so the second locate fails for a different reason
  // than the first. In a window a refused text is a message and the script goes on.
  EXPECT_EQ(messages(r),
            (std::vector<std::string>{ "No se puede buscar lo escrito: el texto contiene un carácter nulo.",
                                       "No se puede buscar lo escrito: el texto no es UTF-8 válido." }));
  EXPECT_EQ(r.lines[2]["window"], "Kevlo:SlcARE");
  // Outside a window the same text is an error that ends the script with status 1, since there is
  // no message to answer.
  r = run("set ARE:AREA \"" + nul + "\"\n", "consulta");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.last()["error"].get<std::string>().find("carácter nulo"), std::string::npos) << r.out;
}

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
  // Three prints, the dump and the call's result make five lines; the comment, set, expect and
  // close print nothing.
  ASSERT_EQ(r.lines.size(), 5u) << r.out;
  EXPECT_EQ(r.lines[0], (Json{ { "print", "GLO:FECHA_D" }, { "value", "2024-01-31" } }));
  // A date set to 0 comes back as the number 0, not as a date text, while a real date is printed
  // in the form it was set.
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
  // Status 3 would mean that the timer stopped the run. The script has to notice by itself that
  // its lines ran out with the window still open.
  EXPECT_NE(r.status, 3) << "el guion no terminó solo: lo paró el temporizador";
  ASSERT_FALSE(r.lines.empty()) << r.err;
  EXPECT_TRUE(r.last().contains("error")) << r.out;
  for (const Json& j : r.lines) EXPECT_FALSE(j.contains("print")) << "se siguió tras el error: " << j;
}

TEST_F(KelvoScript, stopsAtTheFirstErrorOfTheScript) {
  Result r = run("print GlobalRequest\nfrobnicate\nprint GlobalRequest\n");
  EXPECT_EQ(r.status, 1);
  // The first print has already run when the bad line is reached, and the second never does: a
  // script is not checked as a whole beforehand, so what came before an error stays done.
  ASSERT_EQ(r.lines.size(), 2u) << r.out;
  EXPECT_TRUE(r.lines[1].contains("error"));
}

TEST_F(KelvoScript, aWrongPasswordIsRefusedWithoutRunningTheScript) {
  Result r = run("print GlobalRequest\n", "admin", "no-es-la-clave");
  EXPECT_NE(r.status, 0);
  // One line and it is the error, so the print did not run: the login comes before the first
  // command.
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
  std::string url;
  {
    // Writable access is needed just to add the users and obtain the URL of the reading role; the
    // block releases this connection before the runs begin.
    auto w = scratch.openWritable();
    kelvo::test::addScriptUsers(*w, password);
    url = kelvo::test::scriptUrl(scratch, *w);
  }
  const fs::path dir = fs::temp_directory_path() / kelvo::test::uniqueName("kelvo_script_");
  fs::create_directories(dir);
  Result r = runKelvoScript(url, dir, "consulta", password,
                            "print GRD:USUARIO\ncall MCONSULTA\n  expect mconsulta\n  close\nend\n");
  // A user refused a window cannot become another, and is told which window was refused.
  Result refused =
      runKelvoScript(url, dir, "restringido", password,
                     "call KEVLO:SLCDPT\n  answer ok\nend\nset GRD:USUARIO admin\ncall KEVLO:SLCDPT\nend\n");
  // Bad text is refused the same way on both engines, before any SQL, the window kept.
  Result bad =
      runKelvoScript(url, dir, "consulta", password,
                     "call KEVLO:SLCARE\n  locate ?Browse:1 \"" + std::string("a\0b", 3) +
                         "\"\n  answer ok\n  locate ?Browse:1 \"\xc3\x28\"\n  answer ok\n  dump\n  close\nend\n");
  // Cleaned up before the checks, because a failing ASSERT returns at once and would leave the
  // directory behind.
  std::error_code ec;
  fs::remove_all(dir, ec);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(r.lines.size(), 2u) << r.out;
  EXPECT_EQ(r.lines[0], (Json{ { "print", "GRD:USUARIO" }, { "value", "consulta" } }));
  EXPECT_EQ(r.lines[1]["call"], "MCONSULTA");

  EXPECT_EQ(refused.status, 1) << refused.out;
  // The message, the call's result and the error of the set. The second call would have added a
  // line, so the run ended at the attempt to change the user.
  ASSERT_EQ(refused.lines.size(), 3u) << refused.out;
  EXPECT_EQ(refused.lines[0]["message"]["text"], "No tiene autorización para abrir «Departamentos».");
  EXPECT_EQ(refused.lines[1]["GlobalResponse"], 2);
  EXPECT_NE(refused.lines[2]["error"].get<std::string>().find("GRD:USUARIO"), std::string::npos) << refused.out;

  ASSERT_EQ(bad.status, 0) << bad.out << bad.err;
  // Two messages, the dump and the call's result. Here the malformed text is c3 followed by "(", a
  // two-byte start without its continuation byte, which a check for impossible bytes alone would
  // miss.
  ASSERT_EQ(bad.lines.size(), 4u) << bad.out;
  EXPECT_EQ(bad.lines[0]["message"]["text"], "No se puede buscar lo escrito: el texto contiene un carácter nulo.");
  EXPECT_EQ(bad.lines[1]["message"]["text"], "No se puede buscar lo escrito: el texto no es UTF-8 válido.");
  EXPECT_EQ(bad.lines[2]["window"], "Kevlo:SlcARE");
}

INSTANTIATE_TEST_SUITE_P(Engines, KelvoScriptOn, ::testing::ValuesIn(kelvo::test::allEngines()),
                         kelvo::test::EngineParamName{});

TEST(DemoDatabase, isNotMadeWithoutTheDemoPasswordAndNothingIsLeftBehind) {
  const fs::path dir = fs::temp_directory_path() / ("kelvo-nopw-" + std::to_string(::getpid()));
  const char* saved = std::getenv("KELVO_DEMO_PASSWORD");
  // Copied because the pointer from getenv need not stay valid once the variable is removed. It is
  // put back before the checks, so later tests see the environment as it was.
  std::string keep = saved ? saved : "";
  ::unsetenv("KELVO_DEMO_PASSWORD");
  const std::string problem = kelvo::host::ensureDemoDatabase(dir / "demo.db");
  if (saved) ::setenv("KELVO_DEMO_PASSWORD", keep.c_str(), 1);
  EXPECT_NE(problem.find("KELVO_DEMO_PASSWORD"), std::string::npos) << problem;
  EXPECT_FALSE(fs::exists(dir / "demo.db"));
  // The second name beside the database is checked as well, so a half-made file under it would
  // count as something left behind.
  EXPECT_FALSE(fs::exists(dir / "demo.db.nueva"));
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
