// The frame against a real database: its tables opened and closed, and the security service
// itself answering from its tables.
#include <gtest/gtest.h>

#include "kelvo/frame/Current.h"
#include "kelvo/frame/Procedure.h"
#include "kelvo/resources/Resources.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Schema.h"
#include "platform/grd55/Admin.h"
#include "platform/grd55/Grd55.h"
#include "platform/grd55/Schema.h"
#include "tests/kelvo/frame/FrameSupport.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

using test::Headless;
using ui::Kind;

// The spec below finds this window by its name, "Kelvo$Test002", so the two strings must stay
// equal.
const ui::WindowResource kDbWindow{
    .name = "Kelvo$Test002",
    .title = "Ventana con tablas",
    .at = {0, 0, 200, 100},
    .controls = {
        {.use = "?Select:2", .kind = Kind::Button, .text = "&Seleccionar"},
        {.use = "?Lookup", .kind = Kind::Button, .text = "&Buscar"},
        {.use = "?Close", .kind = Kind::Button, .text = "&Cerrar"},
    },
};

// The primary table is TPE, and openRelated brings in the tables related to it, MSI among them.
// The control rule of group TALL names "?Select:2", one of the guarded controls here.
const frame::WindowSpec kSlcTPE{
  .procedure = "Test:SlcTPE",
  .resource = "Kelvo$Test002",
  .closeControl = "?Close",
  .guarded = { "?Select:2", "?Close" },
  .tables = { .primary = "TPE", .openRelated = true },
};

// Takes the place of the service's own windows and keeps what it was asked to show, so that a test
// can tell a refusal from silence. pickDate answers as if no date had been chosen.
class RecordingPresenter : public grd55::Presenter {
 public:
  std::vector<grd55::TechnicalSheet> sheets;
  std::vector<std::string> told;  // what the service told the person
  int editorRuns = 0;
  void showTechnicalSheet(const grd55::TechnicalSheet& s) override { sheets.push_back(s); }
  void runEditor(grd55::ControlRightsEditor&) override { ++editorRuns; }
  void showError(std::string_view text, std::string_view) override { told.emplace_back(text); }
  std::optional<rt::Date> pickDate(rt::Date) override { return std::nullopt; }
};

// The maintenance tables and a small security definition in one database of each engine:
// group CONS may open Test:SlcTPE holding no right; group TALL holds {1,0,0,0} there, and
// "?Select:2" is greyed for it; nobody may open GRD045; user "fuera" may open nothing.
class FrameDatabaseTest : public test::EngineTest {
 protected:
  // Everything is written in one transaction, which must be committed before the connection is
  // closed, and the module is entered only after that, so it finds the definition complete. The
  // window resource is added first because procedures look it up by name.
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    resources::add(kDbWindow);
    password = test::randomPassword();
    auto w = scratch().openWritable();
    dt40::createSchema(*w);
    grd55::createSecuritySchema(*w);
    grd55::SecurityWriter sw(*w);
    grd55::Transaction tx(*w);
    sw.putApplication("KELVO", "Kelvo", "2.1 prueba");
    sw.putGroup("CONS", "Consulta");
    sw.putGroup("TALL", "Taller");
    sw.putUser("consulta", "Consulta", password, "CONS", "C1");
    sw.putUser("taller", "Taller", password, "TALL", "C1");
    sw.putUser("fuera", "Fuera", password, "CONS", "C1");
    sw.putProcedure("KELVO", "Test:SlcTPE", "Periodicidades", true);
    sw.putProcedure("KELVO", "GRD045", "Definición de Seguridad");
    sw.putRight("KELVO", "Test:SlcTPE", grd55::Subject::Group, "CONS", true, { 0, 0, 0, 0 });
    sw.putRight("KELVO", "Test:SlcTPE", grd55::Subject::Group, "TALL", true, { 1, 0, 0, 0 });
    // "fuera" belongs to CONS, which may open the window, so this refusal for the user alone has
    // to outweigh the group's right.
    sw.putRight("KELVO", "Test:SlcTPE", grd55::Subject::User, "fuera", false);
    sw.putControlRule("KELVO", "TALL", "Test:SlcTPE", "?Select:2", '1', 'D');
    tx.commit();
    w.reset();
    test::enterModule(scratch().url(), errors);
    grd55::setPresenter(presenter);
  }
  // The presenter is taken away before the module is left and the database goes.
  void TearDown() override {
    grd55::setPresenter(nullptr);
    test::leaveModule();
    EngineTest::TearDown();
  }
  // The ASSERT leaves only this helper: after a failed login the calling test still goes on, with
  // the failure recorded.
  void login(std::string_view user) {
    auto r = grd55::login(user, password, "KELVO");
    ASSERT_TRUE(r.ok) << r.message;
  }

  std::string password;
  Headless ui;
  test::RecordingErrors errors;
  std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
};

// Records which tables are open while the window runs.
class TableWindow : public frame::Procedure {
 public:
  using Procedure::Procedure;
  bool tpe = false, msi = false;
  // Static because sub is passed as a plain function and has no window to write to. The value
  // therefore survives from test to test, and a test that reads it first sets it to -1.
  static inline int requestSeen = -1;
  // Plays the window behind the lookup button: it notes the request handed to it and returns as
  // cancelled.
  static void sub() {
    requestSeen = dt40::GlobalRequest();
    dt40::GlobalResponse() = kResponseCancelled;
  }

 protected:
  // The tables are already open at this point and closed again when run() returns, so their state
  // has to be noted here. AddLookup registers sub as the first lookup, the one that Run(1, ...)
  // calls.
  int InitLists() override {
    tpe = dt40::AccessTPE().IsOpen();
    msi = dt40::AccessMSI().IsOpen();
    AddLookup(&sub);
    return kLevelBenign;
  }
  // Only ?Lookup gets something extra. The base method is still called for each control, and
  // ?Close depends on it.
  int TakeAccepted() override {
    if (CurrentEvent().control == Control("?Lookup")) Run(1, kRequestSelect);
    return Procedure::TakeAccepted();
  }
};

TEST_P(FrameDatabaseTest, primaryRelationOpensWithItsRelatedTablesAndClosesAtTheEnd) {
  login("taller");
  // The script is queued before run(), which returns only when the window has closed. The
  // procedure object outlives the run, so its flags can be read afterwards.
  ui.script("close\n");
  TableWindow p(kSlcTPE);
  frame::run(p);
  EXPECT_TRUE(p.tpe);
  EXPECT_TRUE(p.msi) << "MSI is related to TPE";
  EXPECT_FALSE(dt40::AccessTPE().IsOpen());
  EXPECT_FALSE(dt40::AccessMSI().IsOpen());
  EXPECT_TRUE(errors.fileErrors.empty());
}

TEST_P(FrameDatabaseTest, moreRelationsOpenWithThePrimarysAndCloseWithIt) {
  login("taller");
  // Works on a copy, as kSlcTPE is shared by the other tests.
  frame::WindowSpec spec = kSlcTPE;
  spec.tables.also = { "ARE", "DPT" };
  struct Probe : public frame::Procedure {
    using Procedure::Procedure;
    bool are = false, dpt = false;
    int InitLists() override {
      are = dt40::AccessARE().IsOpen();
      dpt = dt40::AccessDPT().IsOpen();
      return kLevelBenign;
    }
  } p(spec);
  ui.script("close\n");
  frame::run(p);
  EXPECT_TRUE(p.are);
  EXPECT_TRUE(p.dpt);
  EXPECT_FALSE(dt40::AccessARE().IsOpen());
  EXPECT_FALSE(dt40::AccessDPT().IsOpen());
  EXPECT_FALSE(dt40::AccessTPE().IsOpen());
  EXPECT_TRUE(errors.fileErrors.empty());
}

// Security and tables are split over two databases: the login and the rights are still read from
// the scratch one, while the tables are sought in a database that has none. The refusal can thus
// come only from the tables and not from a missing right.
TEST_P(FrameDatabaseTest, tableThatCannotOpenIsReportedAndTheWindowNeverShows) {
  login("taller");
  // A database without the maintenance tables.
  test::ScratchDatabase bare(engine());
  {
    auto w = bare.openWritable();
    grd55::createSecuritySchema(*w);
  }
  auto w = scratch().openReadOnly();  // keep the login; only the tables' database changes
  // The tables are closed before the database changes, so that the run has to open them anew in
  // the bare one.
  dt40::closeThreadTables();
  grd55::setConnectionProvider([&] { return w.get(); });
  dt40::setDatabase(bare.url());
  ui.script("dump\n");
  frame::run(kSlcTPE);
  // The provider refers to the local connection, so it must be withdrawn before w goes out of
  // scope.
  grd55::setConnectionProvider({});
  EXPECT_FALSE(errors.fileErrors.empty());
  EXPECT_TRUE(ui.with("window").empty());
  EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
}

TEST_P(FrameDatabaseTest, userRefusedBySecurityServiceGetsNoWindowAndTheServiceSaysWhich) {
  login("fuera");
  // A request is left waiting on purpose: the refused procedure must still consume it, leaving 0,
  // and answer as cancelled.
  dt40::GlobalRequest() = kRequestSelect;
  ui.script("dump\n");
  frame::run(kSlcTPE);
  EXPECT_TRUE(ui.lines.empty());
  EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
  EXPECT_EQ(dt40::GlobalRequest(), 0);
  EXPECT_FALSE(dt40::AccessTPE().IsOpen());
  EXPECT_EQ(presenter->told, (std::vector<std::string>{ "No tiene autorización para abrir «Periodicidades»." }));
}

TEST_P(FrameDatabaseTest, aSecurityThatCannotBeReadRefusesAndSaysWhyNotAsARefusal) {
  login("consulta");
  // Dropped after the login, so the login succeeds and only the reading of the rights fails.
  scratch().openWritable()->execute("DROP TABLE GRD_DERECHO");
  ui.script("dump\n");
  frame::run(kSlcTPE);
  EXPECT_TRUE(ui.lines.empty());
  EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
  ASSERT_EQ(presenter->told.size(), 1u);
  // Searching backwards from position 0 matches only at the start of the text. The remainder is
  // the database's own message and differs by engine, so it is left unchecked.
  EXPECT_EQ(presenter->told[0].rfind("No se pudo leer la seguridad de Kelvo: ", 0), 0u) << presenter->told[0];
}

// The window asks for a selection with kRequestSelect, but CONS holds {0, 0, 0, 0}, so the lookup
// receives kRequestViewOnly instead.
TEST_P(FrameDatabaseTest, userWithoutRightsOpensTheWindowAndHandsOnViewOnly) {
  login("consulta");
  TableWindow::requestSeen = -1;
  ui.script("dump\npress ?Lookup\nclose\n");
  TableWindow p(kSlcTPE);
  frame::run(p);
  ASSERT_EQ(ui.with("window").size(), 1u);
  EXPECT_EQ(TableWindow::requestSeen, kRequestViewOnly);
  // CONS has no control rule: the select button stays as designed.
  EXPECT_EQ(Headless::control(ui.with("window")[0], "?Select:2")["enabled"], true);
}

// TALL holds {1, 0, 0, 0}, and one right is enough for the selection request to reach the lookup
// unchanged. The rule on "?Select:2" greys the button without hiding it: visible stays true and
// enabled becomes false.
TEST_P(FrameDatabaseTest, groupRuleGreysTheControlAndRightsHandTheRequestOn) {
  login("taller");
  TableWindow::requestSeen = -1;
  ui.script("dump\npress ?Lookup\nclose\n");
  TableWindow p(kSlcTPE);
  frame::run(p);
  ASSERT_EQ(ui.with("window").size(), 1u);
  const auto select = Headless::control(ui.with("window")[0], "?Select:2");
  EXPECT_EQ(select["visible"], true);
  EXPECT_EQ(select["enabled"], false);
  EXPECT_EQ(TableWindow::requestSeen, kRequestSelect);
}

// Alt+F12 first puts up a question, the single "message" line, and the answer yes asks for GRD045,
// which nobody has been given. The service tells the user so, the editor does not run, and the
// dump that follows shows the window is still open.
TEST_P(FrameDatabaseTest, altF12YesByUserWhoMayNotOpenTheEditorIsToldSoAndTheWindowStays) {
  login("taller");
  ui.script("key alt+f12\nanswer yes\ndump\nclose\n");
  frame::run(kSlcTPE);
  EXPECT_FALSE(ui.backend.failed()) << ui.backend.firstError();
  EXPECT_EQ(presenter->editorRuns, 0);
  EXPECT_EQ(ui.with("message").size(), 1u);
  EXPECT_EQ(ui.with("window").size(), 1u);
  EXPECT_EQ(presenter->told,
            (std::vector<std::string>{ "No tiene autorización para abrir «Definición de Seguridad»." }));
}

TEST_P(FrameDatabaseTest, altF11AsksTheServiceForTheTechnicalSheet) {
  login("taller");
  ui.script("key alt+f11\nclose\n");
  frame::run(kSlcTPE);
  ASSERT_EQ(presenter->sheets.size(), 1u);
  EXPECT_EQ(presenter->sheets[0].procedure, "Test:SlcTPE");
  EXPECT_EQ(presenter->sheets[0].module, "Kelvo");
  // The sheet's name is the procedure's with the colon turned into an underscore: Test:SlcTPE
  // gives Test_SlcTPE.
  EXPECT_EQ(presenter->sheets[0].sheetName, "Test_SlcTPE");
}

KELVO_INSTANTIATE_ENGINES(FrameDatabaseTest);

}  // namespace
}  // namespace kelvo
