// The module's lifecycle and export table, through its host API. Lifecycle entries act once
// per process, so each scenario that calls them runs in a process of its own, where the
// module has just loaded.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kelvo/frame/Current.h"
#include "kelvo/module/Module.h"
#include "kelvo/module/Objects.h"
#include "kelvo/module/Siblings.h"
#include "kelvo/resources/Resources.h"
#include "platform/classlib/FuzzyClass.h"
#include "platform/classlib/INIClass.h"
#include "platform/classlib/TranslatorClass.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Schema.h"
#include "platform/grd55/Admin.h"
#include "platform/grd55/Grd55.h"
#include "platform/grd55/Schema.h"
#include "platform/tebo9/Tebo9.h"
#include "tests/kelvo/frame/FrameSupport.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

// Runs `scenario` in a process of its own; its failed checks are printed there (and so shown
// here) and fail the test.
void inFreshModule(void (*scenario)()) {
  // The threadsafe style runs the test binary again for the child and takes it straight to this
  // test, so static objects are built anew there. The module's managers and flags, and the vectors
  // in SiblingLog, thus start as loading leaves them, whatever ran earlier in the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A failed check in the child is unknown to the parent, which sees only the exit code. The
  // reporter therefore catches failures from all threads into `results`, and its inner block ends
  // before they are read, so normal reporting is back by then. A failed ASSERT only returns from
  // `scenario`, so the loop still runs and the child exits with 1.
  EXPECT_EXIT(
      {
        ::testing::TestPartResultArray results;
        {
          ::testing::ScopedFakeTestPartResultReporter reporter(
              ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
          scenario();
        }
        int failed = 0;
        for (int i = 0; i < results.size(); ++i) {
          const auto& r = results.GetTestPartResult(i);
          if (!r.failed()) continue;
          ++failed;
          std::cerr << (r.file_name() ? r.file_name() : "") << ":" << r.line_number() << ": " << r.message() << "\n";
        }
        std::exit(failed ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Wraps the sibling entries so that their calls are recorded (and still made).
struct SiblingLog {
  // All state is static because the sibling table holds plain function pointers, which cannot
  // carry an object along.
  static inline std::vector<std::string> calls;
  static inline std::vector<module::Sibling> originals;
  static void record(std::string_view name, const void* errors, const void* settings) {
    // Writes a present argument as its letter and a null one as a dash: DT40 with errors but no
    // settings gives "DT40(E,-)". The letters don't tell which object came, so the raw pointers
    // are kept as well.
    calls.push_back(std::string(name) + "(" + (errors ? "E" : "-") + "," + (settings ? "S" : "-") + ")");
    lastErrors.push_back(errors);
    lastSettings.push_back(settings);
  }
  static inline std::vector<const void*> lastErrors, lastSettings;

  // One instantiation for each table place: the index is part of the function itself, which is how
  // a bare pointer knows which original to name and forward to.
  template <std::size_t I>
  static void init(classlib::ErrorClass* e, classlib::INIClass* s) {
    record(originals[I].name, e, s);
    originals[I].init(e, s);
  }
  template <std::size_t I>
  static void kill() {
    calls.push_back(std::string(originals[I].name) + ".KILL");
    originals[I].kill();
  }
  static void install() {
    auto& table = module::siblings();
    // The originals must be copied before the table is overwritten, as the wrappers forward
    // through this copy. A second install in the same process would copy the wrappers themselves,
    // and each would then call itself without end.
    originals = table;
    table[0] = { table[0].name, &init<0>, &kill<0> };
    table[1] = { table[1].name, &init<1>, &kill<1> };
    table[2] = { table[2].name, &init<2>, &kill<2> };
    table[3] = { table[3].name, &init<3>, &kill<3> };
  }
};

TEST(ModuleLoad, loadingBuildsTheOwnManagersAndMakesThemCurrent) {
  // Runs in the test process itself: the lifecycle tests below make their calls in child
  // processes, so here the managers and both flags are still as loading left them.
  EXPECT_EQ(&module::CurrentErrors(), &module::OwnErrors());
  EXPECT_EQ(&module::CurrentSettings(), &module::OwnSettings());
  EXPECT_EQ(module::OwnSettings().Path(), classlib::INIClass::ConfigDirectory() / "Kelvo.INI");
  EXPECT_EQ(module::OwnFuzzy().GetOption(1), 1);
  EXPECT_EQ(module::OwnFuzzy().GetOption(2), 0);
  EXPECT_EQ(frame::translator(), &module::OwnTranslator());
  EXPECT_EQ(module::OwnTranslator().Translate("&Cerrar"), "&Cerrar") << "texts pass as written";
  EXPECT_EQ(module::InitialisedFlag(), 0);
  EXPECT_EQ(module::ShutDownFlag(), 0);
}

TEST(ModuleLifecycle, initAdoptsTheHostsManagersAndCallsTheSiblingsInOrderWithTheArgumentsAsPassed) {
  inFreshModule([] {
    // Has to come before KELVO_INIT, or the sibling calls would go straight to the originals and
    // the log would stay empty.
    SiblingLog::install();
    test::RecordingErrors errors;
    classlib::INIClass settings;
    module::KELVO_INIT(&errors, &settings);
    EXPECT_EQ(&module::CurrentErrors(), &errors);
    EXPECT_EQ(&module::CurrentSettings(), &settings);
    EXPECT_EQ(SiblingLog::calls, (std::vector<std::string>{ "TEBO9(E,S)", "DT40(E,S)", "NAVI0(E,S)", "VORA(E,S)" }));
    // "E" in the log proves only a non-null pointer; this compares the address, so a sibling given
    // some other error manager would fail here.
    for (const void* e : SiblingLog::lastErrors) EXPECT_EQ(e, &errors);
    // The wrappers forward each call, so the real siblings hold the host's objects too, not just
    // the log.
    EXPECT_EQ(tebo9::Settings(), &settings);
    EXPECT_EQ(dt40::AccessMSI().Errors(), &errors);
  });
}

TEST(ModuleLifecycle, secondInitChangesNoReferenceAndCallsNoSibling) {
  inFreshModule([] {
    SiblingLog::install();
    test::RecordingErrors first, second;
    classlib::INIClass firstSettings, secondSettings;
    module::KELVO_INIT(&first, &firstSettings);
    // Passes different objects from the first call, so that adopting them would show in the
    // addresses below. The count of 4 is one call for each sibling, all from the first INIT.
    module::KELVO_INIT(&second, &secondSettings);
    EXPECT_EQ(&module::CurrentErrors(), &first);
    EXPECT_EQ(&module::CurrentSettings(), &firstSettings);
    EXPECT_EQ(SiblingLog::calls.size(), 4u);
    EXPECT_EQ(dt40::AccessMSI().Errors(), &first);
  });
}

TEST(ModuleLifecycle, killAfterInitLeavesNothingPointingAtTheHostsManagers) {
  inFreshModule([] {
    SiblingLog::install();
    {
      // Declared in an inner block so that they are destroyed before the checks. KELVO_KILL has to
      // run while they still exist; a reference kept past the block would dangle.
      test::RecordingErrors errors;
      classlib::INIClass settings;
      module::KELVO_INIT(&errors, &settings);
      module::KELVO_KILL();
    }  // the host's managers are gone
    EXPECT_EQ(&module::CurrentErrors(), &module::OwnErrors());
    EXPECT_EQ(&module::CurrentSettings(), &module::OwnSettings());
    // The log holds four INIT calls followed by the shutdowns in table order, so its last line
    // belongs to the fourth sibling.
    EXPECT_EQ(SiblingLog::calls.back(), "VORA.KILL");
  });
}

TEST(ModuleLifecycle, killWithoutInitStillCallsEachSiblingsShutdownOnce) {
  inFreshModule([] {
    SiblingLog::install();
    module::KELVO_KILL();
    // The second KILL must add nothing: comparing the whole list with exactly four lines would
    // show a repeated shutdown as a fifth. The shutdown flag is set even though INIT never ran,
    // and the initialised flag stays 0.
    module::KELVO_KILL();
    EXPECT_EQ(SiblingLog::calls, (std::vector<std::string>{ "TEBO9.KILL", "DT40.KILL", "NAVI0.KILL", "VORA.KILL" }));
    EXPECT_EQ(module::ShutDownFlag(), 1);
    EXPECT_EQ(module::InitialisedFlag(), 0);
    EXPECT_EQ(&module::CurrentErrors(), &module::OwnErrors()) << "KILL leaves the module's own objects alone";
  });
}

TEST(ModuleLifecycle, initWithNothingKeepsTheOwnManagersAndStillInitialisesEverything) {
  inFreshModule([] {
    SiblingLog::install();
    module::KELVO_INIT(nullptr, nullptr);
    EXPECT_EQ(&module::CurrentErrors(), &module::OwnErrors());
    EXPECT_EQ(&module::CurrentSettings(), &module::OwnSettings());
    // The nulls reach the siblings as passed, not replaced by the module's own managers. Even so
    // the table managers end up with the module's own errors, so null means "keep yours", not
    // "have none".
    EXPECT_EQ(SiblingLog::calls, (std::vector<std::string>{ "TEBO9(-,-)", "DT40(-,-)", "NAVI0(-,-)", "VORA(-,-)" }));
    EXPECT_EQ(dt40::AccessMSI().Errors(), &module::OwnErrors());
  });
}

// ---- the export table

TEST(ModuleExports, tableHoldsTheThirtyTwoWindowProceduresUnderTheirUpperCaseNames) {
  const auto& table = module::exports();
  ASSERT_EQ(table.size(), 32u);
  // A set drops duplicates, so its final size of 32 shows that no two windows share an entry name.
  std::set<std::string> entries;
  for (const auto& e : table) {
    entries.insert(std::string(e.entry));
    EXPECT_FALSE(e.title.empty()) << e.entry;
    EXPECT_NE(e.run, nullptr) << e.entry;
    EXPECT_GE(e.subsystem, 2) << e.entry;
    EXPECT_LE(e.subsystem, 5) << e.entry;
    if (e.entry != "MCONSULTA") {
      EXPECT_EQ(rt::upper(e.procedure), e.entry);
    }
  }
  EXPECT_EQ(entries.size(), 32u);
  EXPECT_EQ(table[1].entry, "MCONSULTA") << "the query frame is the second window (Kelvo$Kelvo002)";
  EXPECT_EQ(table[1].procedure, "mconsulta");
}

TEST(ModuleExports, everyWindowHasTheResourceOfItsPlaceInTheTable) {
  const auto& table = module::exports();
  // Resource numbers count from one and have three digits, while table places count from zero:
  // place 1 gives 002 and place 24 gives 025. Moving a row in the table therefore changes which
  // resource its window gets.
  EXPECT_EQ(module::resourceName(table[1]), "Kelvo$Kelvo002");
  EXPECT_EQ(module::resourceName(table[24]), "Kelvo$Kelvo025");
  for (const auto& e : table) EXPECT_NE(resources::find(module::resourceName(e)), nullptr) << e.entry;
}

struct GroupCase {
  std::string_view entry;
  int subsystem;
};

class ModuleGroups : public ::testing::TestWithParam<GroupCase> {};

// Two entries for each subsystem from 2 to 5. The prefixes KEVLO and KELVO both occur among the
// entry names, so a name has to be spelt as it stands here to be found.
TEST_P(ModuleGroups, entryIsGroupedByItsSubsystem) {
  const module::Export* e = module::findExport(GetParam().entry);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->subsystem, GetParam().subsystem);
}

INSTANTIATE_TEST_SUITE_P(Parts, ModuleGroups,
                         ::testing::Values(GroupCase{ "KEVLO:SLCARE", 2 }, GroupCase{ "KEVLO:SLCUOM", 2 },
                                           GroupCase{ "KEVLO:SLCMSIUOP", 3 }, GroupCase{ "KEVLO:SLCHMPFECH", 3 },
                                           GroupCase{ "KEVLO:SLCNRPVENC", 4 }, GroupCase{ "KEVLO:WNDSLCNRPPEND", 4 },
                                           GroupCase{ "KELVO:WNDENTREFECHA", 5 }, GroupCase{ "MCONSULTA", 5 }));

TEST(ModuleExports, entriesAreFoundWithoutRegardToCaseAndUnknownOnesAreNotCalled) {
  const module::Export* e = module::findExport("kevlo:slcare");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->procedure, "Kevlo:SlcARE");
  EXPECT_EQ(e->title, "Areas ó Secciones");
  EXPECT_EQ(module::findExport("KEVLO:NADA"), nullptr);
  EXPECT_FALSE(module::call("KEVLO:NADA"));
}

// ---- the query frame window through its entry, on a real database

class RecordingPresenter : public grd55::Presenter {
 public:
  // Keeps each sheet it is asked to show, so the test can count and read them after the window has
  // closed. The other requests are swallowed, and a date request is answered with no date.
  std::vector<grd55::TechnicalSheet> sheets;
  void showTechnicalSheet(const grd55::TechnicalSheet& s) override { sheets.push_back(s); }
  void runEditor(grd55::ControlRightsEditor&) override {}
  void showError(std::string_view, std::string_view) override {}
  std::optional<rt::Date> pickDate(rt::Date) override { return std::nullopt; }
};

// A database with the maintenance tables and a user, "nadie", who has no right anywhere.
struct QueryFrameWorld {
  test::ScratchDatabase scratch{ db::Engine::SQLite };
  std::string password = test::randomPassword();
  // The process number keeps the folders of test processes running at the same time apart.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kelvo-module-" + std::to_string(::getpid()));
  QueryFrameWorld() {
    auto w = scratch.openWritable();
    dt40::createSchema(*w);
    grd55::createSecuritySchema(*w);
    grd55::SecurityWriter sw(*w);
    sw.putApplication("KELVO", "Kelvo", "2.1 prueba");
    sw.putGroup("NADA", "Sin derechos");
    sw.putUser("nadie", "Nadie", password, "NADA", "C1");
    sw.putProcedure("KELVO", "mconsulta", "Kelvo");
    sw.putRight("KELVO", "mconsulta", grd55::Subject::Group, "NADA", false);
    // Lets go of the writable connection before the table layer is pointed at the same database.
    w.reset();
    dt40::setDatabase(scratch.url());
    // Clears what an earlier process with the same number may have left; a missing folder is no
    // error.
    std::filesystem::remove_all(dir);
  }
  ~QueryFrameWorld() {
    // The destructor body runs before the members are destroyed, so this thread's tables are
    // closed while the scratch database still exists.
    dt40::closeThreadTables();
    std::filesystem::remove_all(dir);
  }
};

TEST(ModuleQueryFrame, opensForUserWithNoRightIgnoresAltF12AndAnswersAltF11WithItsName) {
  inFreshModule([] {
    QueryFrameWorld world;
    auto presenter = std::make_shared<RecordingPresenter>();
    grd55::setPresenter(presenter);
    test::RecordingErrors errors;
    classlib::INIClass settings;
    // Puts the settings file in the scratch folder, so the window position saved by this test goes
    // there.
    settings.Init((world.dir / "Kelvo.INI").string());
    module::KELVO_INIT(&errors, &settings);
    auto login = grd55::login("nadie", world.password, "KELVO");
    ASSERT_TRUE(login.ok) << login.message;
    // Checks the premise: if the user had the right, the window opening below would prove nothing.
    EXPECT_EQ(grd55::O_VERIFI("mconsulta", "KELVO", "nadie"), 0) << "the user really has no right on it";

    test::Headless ui;
    // The script is given before the call because the window runs inside it and the results are
    // read once it has closed. Both keys come before the dump, so the dump shows the window still
    // open after them.
    ui.script("key alt+f12\nkey alt+f11\ndump\npress ?EXIT\n");
    ASSERT_TRUE(module::call("MCONSULTA"));

    EXPECT_FALSE(ui.backend.failed()) << ui.backend.firstError();
    const auto dumps = ui.with("window");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["window"], "mconsulta");
    EXPECT_EQ(dumps[0]["title"], "Kelvo");
    EXPECT_FALSE(test::Headless::control(dumps[0], "?HELPSEARCH").is_null());
    EXPECT_TRUE(ui.with("message").empty()) << "Alt+F12 does nothing here";
    ASSERT_EQ(presenter->sheets.size(), 1u);
    EXPECT_EQ(presenter->sheets[0].procedure, "mconsulta");
    EXPECT_EQ(presenter->sheets[0].sheetName, "mconsulta");
    EXPECT_EQ(dt40::GlobalResponse(), kResponseCancelled);
    EXPECT_TRUE(settings.TryFetch("mconsulta", "XPos").has_value()) << "its position is saved";
    EXPECT_FALSE(dt40::AccessTPE().IsOpen());
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_TRUE(errors.fileErrors.empty());
    grd55::setPresenter(nullptr);
  });
}

TEST(ModuleLifecycle, initWithOnlySettingsKeepsOwnErrorsForTablesAndWindowsSaveThroughTheHostsSettings) {
  inFreshModule([] {
    QueryFrameWorld world;
    classlib::INIClass settings;
    settings.Init((world.dir / "Host.INI").string());
    module::KELVO_INIT(nullptr, &settings);
    EXPECT_EQ(&module::CurrentErrors(), &module::OwnErrors());
    EXPECT_EQ(dt40::AccessTPE().Errors(), &module::OwnErrors());
    const classlib::ErrorClass* onAnotherThread = nullptr;
    // Table managers belong to a thread, so a fresh thread gets its own and must find the same
    // errors. The join makes its write to the pointer complete before the check reads it.
    std::thread([&] { onAnotherThread = dt40::AccessTPE().Errors(); }).join();
    EXPECT_EQ(onAnotherThread, &module::OwnErrors()) << "table managers of every thread";

    test::Headless ui;
    ui.script("close\n");
    ASSERT_TRUE(module::call("MCONSULTA"));
    // The two arguments are independent: with null errors the host's settings are still adopted,
    // and the closing window writes its position into them.
    EXPECT_TRUE(settings.TryFetch("mconsulta", "YPos").has_value());
    EXPECT_EQ(&module::CurrentSettings(), &settings);
  });
}

}  // namespace
}  // namespace kelvo
