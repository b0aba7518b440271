// The operations that show something: GRD045 (definition editor), O_TRAERTF (technical sheet),
// O_CALENDAR (date picker), through a presenter standing in for the windows.
#include "platform/dt40/Schema.h"
#include "platform/dt40/Variables.h"
#include "platform/runtime/Date.h"
#include "tests/platform/grd55/Fixture.h"

namespace kelvo::grd55::test {
namespace {

// Installs the recording presenter and a writer factory on top of the seeded database. The base
// TearDown removes both, which the factory needs because its lambda captures this.
class Grd55Operations : public SecurityFixture {
 protected:
  void SetUp() override {
    SecurityFixture::SetUp();
    if (IsSkipped()) return;
    presenter_ = std::make_shared<RecordingPresenter>();
    setPresenter(presenter_);
    // Counts only the connections the service itself asks for; editors that tests construct
    // directly get theirs from scratch() and leave the count alone.
    setWriterFactory([this] {
      ++writersOpened_;
      return scratch().openWritable();
    });
  }

  static GrdQueueCtl labels(std::initializer_list<const char*> names) {
    GrdQueueCtl q;
    for (const char* n : names) q.add({ rt::String<41>(n) });
    return q;
  }

  std::shared_ptr<RecordingPresenter> presenter_;
  int writersOpened_ = 0;
};

TEST_P(Grd55Operations, editorShowsTheHandedLabelsWithTheirRulesGroupByGroup) {
  // Six labels go in and four rows come out: the blank one is dropped, and ?select:2 falls
  // together with ?Select:2 because case is ignored. A row keeps the spelling handed first, so
  // ?HELP stays in capitals while still finding the rule stored as ?Help. The procedure name is
  // matched without regard to case too.
  ControlRightsEditor editor(scratch().openWritable(), "APP1", "kevlo:slcare",
                             { "?Select:2", "?Close", "?HELP", "  ", "?select:2", "?Nueva" }, "ana");
  EXPECT_EQ(editor.groups(), (std::vector<std::string>{ "G1", "G2" }));
  EXPECT_EQ(editor.group(), "G1");
  EXPECT_TRUE(editor.controlRightsActive());
  const std::vector<EditorRow> g1 = {
    { "?Select:2", '1', 'D' }, { "?Close", '2', 'd' }, { "?HELP", '1', ' ' }, { "?Nueva", ' ', ' ' }
  };
  EXPECT_EQ(editor.rows(), g1);
  ASSERT_TRUE(editor.selectGroup("g2"));
  const std::vector<EditorRow> g2 = {
    { "?Select:2", '2', ' ' }, { "?Close", ' ', ' ' }, { "?HELP", ' ', ' ' }, { "?Nueva", ' ', ' ' }
  };
  EXPECT_EQ(editor.rows(), g2);
  // An unknown group returns false and leaves the selection where it was.
  EXPECT_FALSE(editor.selectGroup("G9"));
  EXPECT_EQ(editor.group(), "G2");
}

TEST_P(Grd55Operations, editorRefusesBadRulesAndKeepsTheRow) {
  ControlRightsEditor editor(scratch().openWritable(), "APP1", "Kevlo:SlcARE", { "?Help" }, "ana");
  struct Case {
    std::string noExec, view;
  };
  for (const auto& c : std::vector<Case>{ { "3", "" }, { "12", "" }, { "1", "DD" }, { "x", "D" }, { "1", "\t" } }) {
    // setRule returns an empty string on success and a message otherwise; a refused call must
    // leave the row at its stored 1 and blank.
    EXPECT_NE(editor.setRule(0, c.noExec, c.view), "") << c.noExec << "/" << c.view;
    EXPECT_EQ(editor.rows()[0], (EditorRow{ "?Help", '1', ' ' }));
  }
  EXPECT_NE(editor.setRule(5, "1", ""), "");
  EXPECT_FALSE(editor.modified());
  // Input is normalised before it is kept: the blanks around 2 are trimmed and d becomes D. Rules
  // already stored are not rewritten this way, as the fixture's 2d for ?Close shows in the test
  // above.
  EXPECT_EQ(editor.setRule(0, " 2 ", "d"), "");
  EXPECT_EQ(editor.rows()[0], (EditorRow{ "?Help", '2', 'D' }));
  EXPECT_TRUE(editor.modified());
}

TEST_P(Grd55Operations, grd045WritesTheSecurityTablesThroughItsOwnConnection) {
  // A maintenance table beside the security tables, which the editor must leave alone.
  writer().execute("CREATE TABLE ARE (AREA VARCHAR(3) NOT NULL, DESCRIPCION VARCHAR(30) NOT NULL)");
  writer().execute("INSERT INTO ARE (AREA, DESCRIPCION) VALUES ('A1', 'Taller')");
  ASSERT_TRUE(login("ana", password(), "APP1").ok);
  // GRD045 receives only the two queues, so the window whose rules are edited comes from the
  // current procedure set here.
  setCurrentProcedure("Kevlo:SlcARE");
  // Runs inside GRD045, when it hands the editor to the presenter. The changes to G1 and then to
  // G2 are both held until the single save() writes them.
  presenter_->onEditor = [](ControlRightsEditor& e) {
    EXPECT_EQ(e.procedure(), "Kevlo:SlcARE");
    ASSERT_EQ(e.rows().size(), 2u);
    EXPECT_EQ(e.setRule(0, "", ""), "");    // ?Select:2: rule removed
    EXPECT_EQ(e.setRule(1, "1", "d"), "");  // ?Help: greyed instead of hidden
    ASSERT_TRUE(e.selectGroup("G2"));
    EXPECT_EQ(e.setRule(1, "2", "x"), "");
    EXPECT_EQ(e.save(), "");
  };
  GrdQueueCtl controls = labels({ "?Select:2", "?Help" });
  GrdQueueCmp fields;
  GRD045(controls, fields);

  EXPECT_EQ(presenter_->editorRuns, 1);
  EXPECT_EQ(writersOpened_, 1);
  // What the module reads now, through its read-only connection.
  EXPECT_EQ(reader().access(), db::Access::ReadOnly);
  EXPECT_EQ(LEERSCC("G1", "?Select:2", "Kevlo:SlcARE", "APP1"), "  ");
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1D");
  EXPECT_EQ(LEERSCC("G2", "?Help", "Kevlo:SlcARE", "APP1"), "2X");
  // A label that was not handed keeps its rule; the maintenance table is as it was.
  EXPECT_EQ(LEERSCC("G1", "?Close", "Kevlo:SlcARE", "APP1"), "2d");
  EXPECT_EQ(count("SELECT COUNT(*) FROM ARE WHERE AREA = 'A1' AND DESCRIPCION = 'Taller'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ARE"), 1);
}

TEST_P(Grd55Operations, grd045OpensNothingForAUserWhoMayNotUseIt) {
  ASSERT_TRUE(login("beto", password(), "APP1").ok);
  setCurrentProcedure("Kevlo:SlcARE");
  // These stand for the rights of the window that calls GRD045. The refusal has to come from
  // GRD045's own check of beto, whose group G2 is refused, and that check must not overwrite them.
  setCurrentRights({ 0, 1, 0, 0 });
  GrdQueueCtl controls = labels({ "?Help" });
  GrdQueueCmp fields;
  GRD045(controls, fields);
  EXPECT_EQ(presenter_->editorRuns, 0);
  EXPECT_EQ(writersOpened_, 0);
  EXPECT_EQ(currentRights(), (Rights{ 0, 1, 0, 0 }));  // the calling window's rights are kept
}

// The editor goes by the signed-in user alone: what the GRD: variables say changes nothing.
TEST_P(Grd55Operations, grd045GoesByTheSessionNotByTheVariablesAndSaysWhenItRefuses) {
  ASSERT_TRUE(login("beto", password(), "APP1").ok);
  dt40::GRD().USUARIO.assign("ana");  // what a script could once do
  dt40::GRD().GRUPO.assign("G1");
  setCurrentProcedure("Kevlo:SlcARE");
  GrdQueueCtl controls = labels({ "?Help" });
  GrdQueueCmp fields;
  GRD045(controls, fields);
  EXPECT_EQ(presenter_->editorRuns, 0);
  EXPECT_EQ(writersOpened_, 0);
  EXPECT_EQ(presenter_->errors,
            (std::vector<std::string>{ "No tiene autorización para abrir «Definición de Seguridad»." }));

  ASSERT_TRUE(login("ana", password(), "APP1").ok);
  // The reverse of the case above: the variable names a refused user, yet the session of ana still
  // opens the editor.
  dt40::GRD().USUARIO.assign("beto");
  setCurrentProcedure("Kevlo:SlcARE");
  GRD045(controls, fields);
  EXPECT_EQ(presenter_->editorRuns, 1);
}

TEST_P(Grd55Operations, editorSavesNothingOnceItsUserMayNoLongerEditTheSecurity) {
  ControlRightsEditor editor(scratch().openWritable(), "APP1", "Kevlo:SlcARE", { "?Help" }, "ana");
  ASSERT_EQ(editor.setRule(0, "2", "D"), "");
  // Withdraws every GRD045 permission after the editor was opened, so save() must check the user
  // again at that moment instead of relying on the state at opening.
  writer().execute("UPDATE GRD_DERECHO SET PERMITIDO = 0 WHERE PROCESO_NORM = 'GRD045'");
  EXPECT_EQ(editor.save(), "No tiene autorización para modificar la seguridad de Kelvo: no se guardó nada.");
  EXPECT_TRUE(editor.modified());
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1 ");
  // beto holds no GRD045 right, yet neither the constructor nor setRule stops him; the refusal
  // comes from save().
  ControlRightsEditor stranger(scratch().openWritable(), "APP1", "Kevlo:SlcARE", { "?Help" }, "beto");
  ASSERT_EQ(stranger.setRule(0, "", ""), "");
  EXPECT_NE(stranger.save(), "");
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1 ");
}

TEST_P(Grd55Operations, aRefusalNamesTheWindowAndAnUnreadableSecuritySaysWhy) {
  EXPECT_EQ(O_VERIFI("Kevlo:SlcDPT", "APP1", "ana"), 0);
  showRefusal("Kevlo:SlcDPT", "APP1");
  // The fixture defines no procedure of this name, so the message shows the name itself where the
  // first one shows a title.
  EXPECT_EQ(O_VERIFI("Kevlo:SlcXYZ", "APP1", "ana"), 0);
  showRefusal("Kevlo:SlcXYZ", "APP1");
  // With the rights table gone, O_VERIFI must answer 0 rather than allow, and showRefusal must
  // report the read failure instead of a plain refusal.
  writer().execute("DROP TABLE GRD_DERECHO");
  EXPECT_EQ(O_VERIFI("Kevlo:SlcARE", "APP1", "ana"), 0);
  showRefusal("Kevlo:SlcARE", "APP1");
  ASSERT_EQ(presenter_->errors.size(), 3u);
  EXPECT_EQ(presenter_->errors[0], "No tiene autorización para abrir «Departamentos».");
  EXPECT_EQ(presenter_->errors[1], "No tiene autorización para abrir «Kevlo:SlcXYZ».");
  // rfind with position 0 tests for a prefix; the text after it depends on the failure and is not
  // compared.
  EXPECT_EQ(presenter_->errors[2].rfind("No se pudo leer la seguridad de Kelvo: ", 0), 0u) << presenter_->errors[2];
}

TEST_P(Grd55Operations, editorThatCannotWriteSavesNothingAndSaysSo) {
  // The read-only connection stands in for a writer that cannot write.
  ControlRightsEditor editor(scratch().openReadOnly(), "APP1", "Kevlo:SlcARE", { "?Help" }, "ana");
  ASSERT_EQ(editor.setRule(0, "2", "D"), "");
  EXPECT_NE(editor.save(), "");
  EXPECT_TRUE(editor.modified());
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1 ");
}

TEST_P(Grd55Operations, definingARuleTurnsOnTheProceduresControlRightsUnlessTurnedOff) {
  {
    ControlRightsEditor editor(scratch().openWritable(), "APP1", "Kevlo:SlcDPT", { "?Help" }, "ana");
    // The fixture stores this procedure with control rights off. The first rule set switches them
    // on in the editor, and save() writes the flag along with the rule.
    EXPECT_FALSE(editor.controlRightsActive());
    ASSERT_EQ(editor.setRule(0, "1", ""), "");
    EXPECT_TRUE(editor.controlRightsActive());
    ASSERT_EQ(editor.save(), "");
  }
  EXPECT_EQ(LEERSPR("Kevlo:SlcDPT", "APP1"), "1");
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcDPT", "APP1"), "1 ");
  {
    ControlRightsEditor editor(scratch().openWritable(), "APP1", "Kevlo:SlcDPT", { "?Help", "?Close" }, "ana");
    // The order matters: an explicit off must hold against the rule set afterwards, although the
    // stored flag is 1 by now. The rule is still saved, so the last two checks read flag 0 next to
    // 1D.
    editor.setControlRightsActive(false);
    ASSERT_EQ(editor.setRule(1, "1", "D"), "");
    EXPECT_FALSE(editor.controlRightsActive());
    ASSERT_EQ(editor.save(), "");
  }
  EXPECT_EQ(LEERSPR("Kevlo:SlcDPT", "APP1"), "0");
  EXPECT_EQ(LEERSCC("G1", "?Close", "Kevlo:SlcDPT", "APP1"), "1D");
}

TEST_P(Grd55Operations, technicalSheetTellsTitleRulesAndTheUsersRights) {
  ASSERT_TRUE(login("ana", password(), "APP1").ok);
  O_TRAERTF("Kevlo:SlcARE", "Kelvo", "APP1", "Kevlo_SlcARE");
  ASSERT_EQ(presenter_->sheets.size(), 1u);
  const TechnicalSheet& s = presenter_->sheets[0];
  EXPECT_TRUE(s.known);
  EXPECT_EQ(s.title, "Areas ó Secciones");
  EXPECT_EQ(s.sheetName, "Kevlo_SlcARE");
  // Allowed, followed by the four rights of G1. The sheet's text words the first two, 1 and 0, as
  // "agregar sí" and "modificar no".
  EXPECT_EQ(s.access, (Access{ true, { 1, 0, 1, 0 } }));
  EXPECT_EQ(s.controls.size(), 3u);
  const std::string text = s.text();
  for (const char* part : { "Kevlo:SlcARE", "Areas ó Secciones", "Kevlo_SlcARE", "ana", "G1", "agregar sí",
                            "modificar no", "?Select:2  1D  deshabilitado", "?Help  1   oculto", "activas" })
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  EXPECT_NE(s.caption().find("Kevlo:SlcARE"), std::string::npos);
}

TEST_P(Grd55Operations, technicalSheetOfAnUnknownProcedureOrUnreadableSecuritySaysSo) {
  ASSERT_TRUE(login("ana", password(), "APP1").ok);
  O_TRAERTF("Kevlo:SlcXYZ", "Kelvo", "APP1", "Kevlo_SlcXYZ");
  // A provider that returns null plays the unreachable database. It is installed after the login,
  // which has to read the tables itself.
  setConnectionProvider([] { return nullptr; });
  O_TRAERTF("Kevlo:SlcARE", "Kelvo", "APP1", "Kevlo_SlcARE");
  ASSERT_EQ(presenter_->sheets.size(), 2u);
  EXPECT_FALSE(presenter_->sheets[0].known);
  EXPECT_FALSE(presenter_->sheets[0].access.allowed);
  EXPECT_NE(presenter_->sheets[0].text().find("no definido"), std::string::npos);
  EXPECT_NE(presenter_->sheets[1].error, "");
  EXPECT_NE(presenter_->sheets[1].text().find("No se pudo leer la seguridad"), std::string::npos);
}

TEST_P(Grd55Operations, calendarStoresThePickedDateAndKeepsItWhenCancelled) {
  rt::Long date = rt::dateFromYmd(2024, 3, 1);
  presenter_->dateAnswer = rt::dateFromYmd(2024, 3, 15);
  O_CALENDAR(date);
  EXPECT_EQ(date, rt::dateFromYmd(2024, 3, 15));
  presenter_->dateAnswer.reset();
  O_CALENDAR(date);
  EXPECT_EQ(date, rt::dateFromYmd(2024, 3, 15));
  // Each dialog must open on the date the variable held at that moment, so the second starts from
  // the 15th picked in the first.
  EXPECT_EQ(presenter_->datesAsked,
            (std::vector<rt::Date>{ rt::dateFromYmd(2024, 3, 1), rt::dateFromYmd(2024, 3, 15) }));
}

TEST_P(Grd55Operations, moduleReadOnlyRoleReadsTheSecurityAndCannotChangeIt) {
  if (engine() != db::Engine::PostgreSQL) GTEST_SKIP() << "sólo PostgreSQL tiene roles";
  // PostgreSQL roles belong to the whole server, not to one database, so a scratch database does
  // not isolate the name and it has to be unique.
  const std::string role = kelvo::test::uniqueName("kelvo_lector");
  const std::string rolePassword = kelvo::test::randomPassword();
  // Registered before the role is created, so the clean-up is in place even if a later step
  // throws.
  scratch().dropRoleAtEnd(role);
  dt40::createSchema(writer());
  dt40::grantReadOnlyRole(writer(), role, rolePassword);
  grantSecurityReadOnly(writer(), role);
  auto asRole = db::Connection::open(scratch().urlAs(role, rolePassword), db::Access::ReadOnly);
  setConnectionProvider([&] { return asRole.get(); });
  EXPECT_EQ(O_VERIFI("Kevlo:SlcARE", "APP1", "ana"), 1);
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1 ");
  EXPECT_TRUE(login("ana", password(), "APP1").ok);
  // Opened read-write so that the DELETE is refused by the role's privileges and not by the
  // connection's own mode.
  auto roleWriter = db::Connection::open(scratch().urlAs(role, rolePassword), db::Access::ReadWrite);
  EXPECT_THROW(roleWriter->execute("DELETE FROM GRD_CONTROL"), db::Error);
  EXPECT_THROW(grantSecurityReadOnly(writer(), "x; DROP TABLE GRD_CONTROL"), std::invalid_argument);
}

KELVO_INSTANTIATE_ENGINES(Grd55Operations);

}  // namespace
}  // namespace kelvo::grd55::test
