#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/classlib/ViewManager.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Schema.h"
#include "platform/runtime/Date.h"
#include "tests/platform/dt40/Rows.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::dt40 {
namespace {

using classlib::Level::Benign;
using classlib::Level::Fatal;
using classlib::Level::Notify;
using testing::insertRow;
using testing::RecordingErrors;

rt::Value text(const char* s) { return std::string(s); }
// Dates travel as a 64-bit day number; the field's declared type, not the value, makes it a date
// when it is bound.
rt::Value day(int y, int m, int d) { return std::int64_t{ rt::dateFromYmd(y, m, d) }; }

// A small plan whose keys all order it differently: by number, by department, by number
// then date, by date (one preventive has no date, one number a trailing blank).
class ManagersTest : public kelvo::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The base SetUp may skip the test, but that only marks it: without this return the lines
    // below would go on to use the scratch database.
    if (IsSkipped()) return;
    auto w = scratch().openWritable();
    createSchema(*w);
    auto msi = [&](const char* n, const char* p, rt::Value f, const char* dpto) {
      insertRow(*w, "MSI",
                { { "NRO_MAQUINA", text(n) }, { "PERIOD", text(p) }, { "F_MP", f }, { "DPTO", text(dpto) } });
    };
    msi("M2", "P1", day(2024, 3, 1), "D1");
    msi("M1", "P2", day(2024, 1, 15), "D2");
    msi("M1", "P1", day(2024, 2, 1), "D3");
    // The number is stored with its blank, and std::monostate leaves the date null. The first must
    // still find "M3" in MAQ, the second must sort before every date.
    msi("M3 ", "P1", std::monostate{}, "D1");
    msi("M0", "P9", day(2024, 1, 15), "D0");
    // Sixteen characters, the most that MAQ holds and four more than fit in MSI.
    insertRow(*w, "MAQ", { { "NRO_MAQUINA", text("ABCDEFGHIJKLMNOP") }, { "DESCRIPCION", text("Grúa de 16") } });
    insertRow(*w, "MAQ", { { "NRO_MAQUINA", text("M1") }, { "DESCRIPCION", text("Torno") } });
    insertRow(*w, "MAQ", { { "NRO_MAQUINA", text("M3") }, { "DESCRIPCION", text("Prensa") } });
    // Written out of order, so that a sorted result can come only from the ORDER BY of the
    // statement.
    for (auto [cia, ind] :
         std::vector<std::pair<const char*, const char*>>{ { "C1", "02" }, { "C2", "01" }, { "C1", "01" } })
      insertRow(*w, "TRC", { { "COMPANIA", text(cia) }, { "INDICE", text(ind) } });
    setDatabase(scratch().url());
  }
  void TearDown() override {
    // Closed first, while the scratch database still exists, so that no connection of this thread
    // is left on it when the base class tears down.
    closeThreadTables();
    // The managers live on after the fixture, and the error manager given to them may be its
    // member errors. Without this they would keep a pointer to a destroyed object.
    SetErrorsAll(nullptr);
    setDatabase("");
    EngineTest::TearDown();
  }

  // Reads all of MSI in the order of the key. Set starts from the values in the buffer, so the
  // record is blanked first; a value left from an earlier read would cut off the rows before it.
  std::vector<std::string> readMsi(const KeyDecl& key) {
    std::vector<std::string> rows;
    MSI() = MSIRecord{};
    EXPECT_EQ(AccessMSI().Set(key), Benign);
    // Ends on any level but Benign, the end of the rows and a failure alike. A failed read shows
    // as a list that is too short.
    for (int level; (level = AccessMSI().Next()) == Benign;)
      rows.push_back(MSI().NRO_MAQUINA.str() + "/" + MSI().PERIOD.str());
    return rows;
  }

  RecordingErrors errors;
};

TEST_P(ManagersTest, eachMsiKeyReadsThePlanInTheOrderOfItsComponents) {
  ASSERT_EQ(RelateMSI().Open(), Benign);
  // With batches of two, the five rows take three batches, so the order also has to hold where one
  // batch ends and the next begins.
  AccessMSI().SetBatchSize(2);
  struct Case {
    const KeyDecl& key;
    std::vector<std::string> order;
  };
  // Ties show the later components. By department, D1 holds both M2 and "M3 ", which follow in
  // order of number. By date, M0/P9 and M1/P2 share 15 January and again go by number, after the
  // undated "M3 " and before 1 February and 1 March.
  const std::vector<Case> cases = {
    { keys::MSI_MSILLAVE(), { "M0/P9", "M1/P1", "M1/P2", "M2/P1", "M3 /P1" } },
    { keys::MSI_MSILLAVE2(), { "M0/P9", "M2/P1", "M3 /P1", "M1/P2", "M1/P1" } },  // DPTO first
    { keys::MSI_MSILLAVE3(), { "M0/P9", "M1/P2", "M1/P1", "M2/P1", "M3 /P1" } },  // number, then date
    { keys::MSI_MSILLAVE6(), { "M3 /P1", "M0/P9", "M1/P2", "M1/P1", "M2/P1" } },  // F_MP first, no date first
  };
  for (const auto& c : cases) EXPECT_EQ(readMsi(c.key), c.order) << c.key.name;

  // From a date on: the dates of the range start.
  MSI() = MSIRecord{};
  // No row has this date. The read passes over the undated row and the two of 15 January and
  // begins at M1/P1 of 1 February.
  MSI().F_MP = rt::dateFromYmd(2024, 1, 20);
  ASSERT_EQ(AccessMSI().Set("MSI:MSILLAVE6"), Benign);
  ASSERT_EQ(AccessMSI().Next(), Benign);
  EXPECT_EQ(MSI().NRO_MAQUINA.str(), "M1");
  EXPECT_EQ(MSI().F_MP, rt::dateFromYmd(2024, 2, 1));
}

TEST_P(ManagersTest, tryFetchReadsOneRowByTheKeyIntoTheBuffer) {
  ASSERT_EQ(RelateMAQ().Open(), Benign);
  ASSERT_EQ(RelateA_MAQ().Open(), Benign);
  struct Case {
    std::string number;
    int level;
    std::string description;
  };
  // Trailing blanks do not count in a comparison, but upper and lower case do, on both engines.
  const std::vector<Case> cases = {
    { "ABCDEFGHIJKLMNOP", Benign, "Grúa de 16" },
    { "M1", Benign, "Torno" },
    { "M1   ", Benign, "Torno" },
    { "ABCDEFGHIJKL", Notify, "sin cambio" },  // the 12-character cut is another number
    { "m1", Notify, "sin cambio" },
  };
  for (const auto& c : cases) {
    MAQ().NRO_MAQUINA.assign(c.number);
    // A marker: if it is still there after a Notify, a fetch that finds nothing has left the other
    // fields of the buffer alone.
    MAQ().DESCRIPCION.assign("sin cambio");
    EXPECT_EQ(AccessMAQ().TryFetch(keys::MAQ_MAQLLAVE()), c.level) << c.number;
    EXPECT_EQ(MAQ().DESCRIPCION.str(), c.description) << c.number;
  }
  // The preventive "M3 " (stored with a blank) finds its equipment "M3" and A_MAQ, a
  // buffer of its own over the same table, leaves MAQ alone.
  MAQ() = MAQRecord{};
  A_MAQ().NRO_MAQUINA.assign("M3 ");
  EXPECT_EQ(AccessA_MAQ().TryFetch("A_MAQ:MAQLLAVE"), Benign);
  EXPECT_EQ(A_MAQ().DESCRIPCION.str(), "Prensa");
  EXPECT_TRUE(MAQ().DESCRIPCION.empty());
}

TEST_P(ManagersTest, aFailingFetchReportsThroughTheErrorManagerGivenWithSetErrors) {
  AccessMSI().SetErrors(&errors);
  ASSERT_EQ(RelateMSI().Open(), Benign);
  MSI().NRO_MAQUINA.assign("NADA");
  // TryFetch treats a missing row as an ordinary answer and stays silent; Fetch returns the same
  // level but reports it. Use TryFetch where the row may be absent.
  EXPECT_EQ(AccessMSI().TryFetch(keys::MSI_MSILLAVE()), Notify);
  EXPECT_TRUE(errors.reports.empty());
  EXPECT_EQ(AccessMSI().Fetch(keys::MSI_MSILLAVE()), Notify);
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(errors.reports[0].table, "MSI");

  // The table disappears under an open manager: the read fails and says why.
  scratch().openWritable()->execute("DROP TABLE MSI");
  // A failure is not an absence: here TryFetch reports too, and the level is Fatal instead of
  // Notify.
  EXPECT_EQ(AccessMSI().TryFetch(keys::MSI_MSILLAVE()), Fatal);
  ASSERT_EQ(errors.reports.size(), 2u);
  EXPECT_EQ(errors.reports[1].table, "MSI");
  EXPECT_NE(errors.reports[1].text.find("MSI"), std::string::npos);
  // Set succeeds although the table is gone, and the failure comes out at the first Next. A caller
  // that checks only Set would take a failed read for an empty one.
  EXPECT_EQ(AccessMSI().Set(keys::MSI_MSILLAVE()), Benign);
  EXPECT_EQ(AccessMSI().Next(), Fatal);
  EXPECT_EQ(errors.reports.size(), 3u);
}

// A view stays set up on its thread from one window to the next; when the thread's connection
// is replaced (another database named, or a lost one reopened) it must read through the new
// one, never through statements prepared on the connection that was closed.
TEST_P(ManagersTest, aViewKeptOnTheThreadReadsTheNewDatabaseAfterTheConnectionIsReplaced) {
  classlib::ViewManager view(classlib::ViewDecl{ .primary = "MSI" }, &Access);
  // Runs the one view again on each call and collects its first column. The view itself is not set
  // up anew, which is what the test depends on.
  auto numbers = [&] {
    std::vector<std::string> out;
    classlib::ViewManager::Query q{ .order = { 0, 1 } };
    EXPECT_EQ(view.Read(q,
                        [&](const std::vector<rt::Value>& row) {
                          out.push_back(std::get<std::string>(row.at(0)));
                          return Benign;
                        }),
              Benign);
    return out;
  };
  EXPECT_EQ(numbers().size(), 5u);
  // Same engine and schema but one row instead of five, so the count alone tells which database
  // was read.
  kelvo::test::ScratchDatabase other(GetParam());
  {
    auto w = other.openWritable();
    createSchema(*w);
    insertRow(*w, "MSI", { { "NRO_MAQUINA", text("OTRA") }, { "PERIOD", text("P1") } });
  }
  // The passes read one row from the other database, five from the first, then one from the other
  // again.
  for (int i = 0; i < 3; ++i) {  // new connections, some maybe where the old ones were
    closeThreadTables();
    setDatabase(i % 2 ? scratch().url() : other.url());
    EXPECT_EQ(numbers().size(), i % 2 ? 5u : 1u) << i;
  }
  // The last pass left this thread connected to the other database, which is destroyed at the end
  // of the test, so the connection has to go before it.
  closeThreadTables();
}

TEST_P(ManagersTest, openingOnAMissingDatabaseReportsAndReturnsFatal) {
  SetErrorsAll(&errors);
  for (std::string url : { std::string("/no/existe/kelvo.db"), std::string() }) {
    closeThreadTables();
    setDatabase(url);
    // Each pass must see one report of its own, not those of the pass before.
    errors.reports.clear();
    EXPECT_EQ(RelateMSI().Open(), Fatal) << url;
    EXPECT_FALSE(AccessMSI().IsOpen());
    ASSERT_EQ(errors.reports.size(), 1u) << url;
    EXPECT_EQ(errors.reports[0].table, "MSI");
    EXPECT_FALSE(errors.reports[0].text.empty());
  }
  // Naming a good database again is enough.
  setDatabase(scratch().url());
  EXPECT_EQ(RelateMSI().Open(), Benign);
}

TEST_P(ManagersTest, openRelatedOpensTheTablesAWindowNeedsAndCloseClosesThem) {
  struct Case {
    const char* table;
    std::vector<const char*> related;
  };
  const std::vector<Case> cases = {
    { "MSI", { "INS", "CUA", "MAT", "MAQ", "TPE" } },
    { "DTR", { "DTS", "DTX", "MTD" } },
    { "TCU", { "TCT", "CUA", "HCD" } },
    { "MAQ", { "MSI", "HMP", "MAQA", "EQC", "NOC", "NAC", "NRP", "UOM" } },
  };
  for (const auto& c : cases) {
    classlib::RelationManager& r = *Relate(c.table);
    // The request has to come before Open, which then opens the related tables in both directions:
    // for MSI its children INS, CUA and MAT and its lookups MAQ and TPE.
    r.SetOpenRelated();
    ASSERT_EQ(r.Open(), Benign) << c.table;
    for (const char* p : c.related) EXPECT_TRUE(Access(p)->IsOpen()) << c.table << " opens " << p;
    r.Close();
    // The manager is the same object in later cases and tests, so the request is withdrawn. CUA
    // and MSI turn up in more than one case, and each case must find its tables closed to prove
    // anything.
    r.SetOpenRelated(false);
    EXPECT_FALSE(Access(c.table)->IsOpen());
    for (const char* p : c.related) EXPECT_FALSE(Access(p)->IsOpen()) << c.table << " closes " << p;
  }
}

TEST_P(ManagersTest, theTableTakesADirectSqlStatementAndReadsItsRows) {
  ASSERT_EQ(AccessTRC().UseFile(), Benign);
  auto& conn = connection();
  // The statement is passed as finished text with no values bound, so the literal has to be quoted
  // by the connection it will run on.
  std::string statement =
      "SELECT * FROM TRC  WHERE  TRC.COMPANIA = " + conn.quoteLiteral("C1") + " ORDER BY TRC.INDICE ";
  ASSERT_EQ(AccessTRC().SetSQL(statement), Benign) << AccessTRC().ErrorText();
  std::vector<std::string> rows;
  while (AccessTRC().Next() == Benign) rows.push_back(TRC().COMPANIA.str() + ":" + TRC().INDICE.str());
  EXPECT_EQ(rows, (std::vector<std::string>{ "C1:01", "C1:02" }));

  // The module reads only: its own statements cannot write.
  EXPECT_EQ(AccessTRC().SetSQL("DELETE FROM TRC"), Fatal);
  EXPECT_FALSE(AccessTRC().DriverErrorText().empty());
  // Counted over a separate connection, so the answer is what the database holds and not what the
  // refused statement left behind.
  auto w = scratch().openWritable();
  auto count = w->prepare("SELECT COUNT(*) FROM TRC");
  ASSERT_TRUE(count->step());
  EXPECT_EQ(count->getInt(0), 3);
}

TEST_P(ManagersTest, eachThreadReadsIntoItsOwnBufferOverItsOwnConnection) {
  ASSERT_EQ(RelateMAQ().Open(), Benign);
  MAQ().NRO_MAQUINA.assign("M1");
  ASSERT_EQ(AccessMAQ().TryFetch(keys::MAQ_MAQLLAVE()), Benign);
  db::Connection* mine = &connection();

  // Start values that no correct run leaves in place: if the thread did not get as far as setting
  // them, the checks after the join fail.
  std::string otherDescription, otherBefore = "?";
  db::Connection* theirs = nullptr;
  int otherOpen = -1;
  // Writes to locals of the test by reference, without a lock; they are read only after join,
  // which orders the two threads.
  std::thread other([&] {
    otherBefore = MAQ().DESCRIPCION.str();
    otherOpen = AccessMAQ().IsOpen();
    if (RelateMAQ().Open() != Benign) return;
    MAQ().NRO_MAQUINA.assign("M3");
    if (AccessMAQ().TryFetch(keys::MAQ_MAQLLAVE()) == Benign) otherDescription = MAQ().DESCRIPCION.str();
    theirs = &connection();
    // Left open: the thread's end closes its tables and its connection.
  });
  other.join();
  EXPECT_EQ(otherBefore, "");
  EXPECT_EQ(otherOpen, 0);
  EXPECT_EQ(otherDescription, "Prensa");
  EXPECT_NE(theirs, nullptr);
  // Compared as addresses only. The other thread has ended and its connection is closed, so the
  // pointer must not be followed.
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(MAQ().DESCRIPCION.str(), "Torno");
  EXPECT_EQ(&connection(), mine);
}

// A thread that is done hands its connection on (as the desktop's window threads do): the next
// thread reads over it. A connection of another database is never handed out.
TEST_P(ManagersTest, aThreadThatIsDoneHandsItsConnectionToTheNextThread) {
  auto readOnItsOwnThread = [](const char* number) {
    std::uint64_t serial = 0;
    std::string description;
    std::thread([&] {
      if (RelateMAQ().Open() == Benign) {
        MAQ().NRO_MAQUINA.assign(number);
        if (AccessMAQ().TryFetch(keys::MAQ_MAQLLAVE()) == Benign) description = MAQ().DESCRIPCION.str();
        serial = connection().serial();
      }
      releaseThreadConnection();
    }).join();
    return std::pair{ serial, description };
  };
  const auto [first, torno] = readOnItsOwnThread("M1");
  const auto [second, prensa] = readOnItsOwnThread("M3");
  EXPECT_EQ(torno, "Torno");
  EXPECT_EQ(prensa, "Prensa");
  ASSERT_NE(first, 0u);
  EXPECT_EQ(second, first) << "the second thread opened a connection of its own";

  // The same database under another name (the SQLite file by another path; PostgreSQL with a
  // parameter more): a connection of its own.
  const std::filesystem::path file(scratch().name());
  const std::string other =
      engine() == db::Engine::PostgreSQL
          ? scratch().url() + (scratch().url().find('?') == std::string::npos ? "?" : "&") + "application_name=otro"
          : (file.parent_path() / "." / file.filename()).string();
  setDatabase(other);
  const auto [third, again] = readOnItsOwnThread("M1");
  EXPECT_EQ(again, "Torno");
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
}

// A kept connection that can no longer serve is not handed out: its server session has ended
// (PostgreSQL), or another file was put under its file's name (SQLite). The next thread opens
// another and reads what is there now.
TEST_P(ManagersTest, aKeptConnectionThatCanNoLongerServeIsNotHandedOut) {
  auto readOnItsOwnThread = [](std::string& pid) {
    std::uint64_t serial = 0;
    std::string description;
    std::thread([&] {
      if (RelateMAQ().Open() == Benign) {
        MAQ().NRO_MAQUINA.assign("M3");
        if (AccessMAQ().TryFetch(keys::MAQ_MAQLLAVE()) == Benign) description = MAQ().DESCRIPCION.str();
        if (connection().engine() == db::Engine::PostgreSQL) {
          auto st = connection().prepare("SELECT pg_backend_pid()");
          if (st->step()) pid = st->getText(0);
        }
        serial = connection().serial();
      }
      releaseThreadConnection();
    }).join();
    return std::pair{ serial, description };
  };
  std::string pid;
  const auto [first, before] = readOnItsOwnThread(pid);
  ASSERT_EQ(before, "Prensa");
  std::string now = "Prensa";
  if (engine() == db::Engine::PostgreSQL) {
    ASSERT_FALSE(pid.empty());
    scratch().openWritable()->execute("SELECT pg_terminate_backend(" + pid + ")");
    // The test's server runs on this machine: once its process is gone, so is its end of the link.
    for (int i = 0; i < 400 && (kill(std::stoi(pid), 0) == 0 || errno != ESRCH); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } else {
    const std::string replacement = scratch().name() + ".nueva";
    {
      auto w = db::Connection::open(replacement, db::Access::Create);
      createSchema(*w);
      insertRow(*w, "MAQ", { { "NRO_MAQUINA", text("M3") }, { "DESCRIPCION", text("Prensa nueva") } });
    }
    std::filesystem::rename(replacement, scratch().name());
    now = "Prensa nueva";
  }
  const auto [second, after] = readOnItsOwnThread(pid);
  EXPECT_EQ(after, now);
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, first);
}

KELVO_INSTANTIATE_ENGINES(ManagersTest);

}  // namespace
}  // namespace kelvo::dt40
