#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Date.h"
#include "tests/platform/classlib/TestTable.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::classlib::testing {
namespace {

const rt::Date d1 = rt::dateFromYmd(2024, 1, 1);
const rt::Date d2 = rt::dateFromYmd(2024, 1, 2);

// Codes that differ only by trailing blanks or by a character below the blank, and missing
// dates, so that a key read that drops, repeats or misorders a row shows.
class FileManagerTest : public kelvo::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    auto w = scratch().openWritable();
    createT(*w);
    insertT(*w, "B", d2, 1);
    insertT(*w, "A ", 0, 2);
    insertT(*w, "A", 0, 3);
    insertT(*w, "A", d1, 4);
    insertT(*w, "C", 0, 5);
    insertT(*w, "A!", d2, 6);
    insertT(*w, "A", d2, 7);
    insertT(*w, "B", d1, 8);
    source = std::make_unique<UrlSource>(scratch().url());
    file = std::make_unique<FileManager>(tDecl(), tRef(rec), *source);
    file->SetErrors(&errors);
  }
  void TearDown() override {
    file.reset();
    source.reset();
    EngineTest::TearDown();
  }

  // N of every row from the current position to the end.
  std::vector<int> readAll() {
    std::vector<int> ns;
    for (int guard = 0; guard < 100; ++guard) {
      int level = file->Next();
      if (level == Level::Notify) return ns;
      EXPECT_EQ(level, Level::Benign) << file->ErrorText();
      if (level != Level::Benign) return ns;
      ns.push_back(rec.N);
    }
    ADD_FAILURE() << "Next() never reported the end";
    return ns;
  }

  TRecord rec;
  RecordingErrors errors;
  std::unique_ptr<UrlSource> source;
  std::unique_ptr<FileManager> file;
};

TEST_P(FileManagerTest, readsEveryRowOnceInTheOrderOfTheKeyComponentsWhateverTheBatch) {
  ASSERT_EQ(file->Open(), Level::Benign);
  struct Case {
    const char* key;
    std::vector<int> order;
  };
  const std::vector<Case> cases = {
    // CODE then N: "A" < "A " < "A!" (code point order, a blank sorts before '!').
    { "T:TLLAVE", { 3, 4, 7, 2, 6, 1, 8, 5 } },
    // DAY first, no date before every date, then CODE, N.
    { "T:TLLAVE2", { 3, 2, 5, 4, 8, 7, 6, 1 } },
  };
  for (const auto& c : cases) {
    for (std::size_t batch : { 1u, 2u, 3u, 64u }) {
      file->SetBatchSize(batch);
      file->ClearBuffer();
      ASSERT_EQ(file->Set(c.key), Level::Benign);
      EXPECT_EQ(readAll(), c.order) << c.key << " batch " << batch;
    }
  }
  EXPECT_TRUE(errors.reports.empty());
}

TEST_P(FileManagerTest, setStartsAtTheFirstRowAtOrAfterTheBufferKeyValues) {
  ASSERT_EQ(file->Open(), Level::Benign);
  file->SetBatchSize(2);
  struct Case {
    const char* key;
    std::string code;
    rt::Date day;
    int n;
    std::vector<int> rest;
  };
  const std::vector<Case> cases = {
    { "T:TLLAVE2", "", d2, 0, { 7, 6, 1 } },
    { "T:TLLAVE2", "B", d1, 0, { 8, 7, 6, 1 } },
    { "T:TLLAVE2", "A", 0, 3, { 3, 2, 5, 4, 8, 7, 6, 1 } },
    { "T:TLLAVE2", "B", 0, 0, { 5, 4, 8, 7, 6, 1 } },
    { "T:TLLAVE", "A  ", 0, 0, { 3, 4, 7, 2, 6, 1, 8, 5 } },  // trailing blanks of the buffer do not count
    { "T:TLLAVE", "A!", 0, 0, { 6, 1, 8, 5 } },
    { "T:TLLAVE", "B", 0, 5, { 8, 5 } },
    { "T:TLLAVE", "D", 0, 0, {} },
  };
  for (const auto& c : cases) {
    file->ClearBuffer();
    rec.CODE.assign(c.code);
    rec.DAY = c.day;
    rec.N = c.n;
    ASSERT_EQ(file->Set(c.key), Level::Benign);
    EXPECT_EQ(readAll(), c.rest) << c.key << " from '" << c.code << "' " << c.day << " " << c.n;
  }
}

TEST_P(FileManagerTest, tryFetchFindsTheRowWhoseKeyEqualsTheBufferTrailingBlanksAside) {
  ASSERT_EQ(file->Open(), Level::Benign);
  struct Case {
    std::string code;
    int n;
    int level;
    std::string foundCode;
    rt::Date foundDay;
  };
  const std::vector<Case> cases = {
    { "A", 2, Level::Benign, "A ", 0 },  // stored with a trailing blank
    { "B  ", 8, Level::Benign, "B", d1 }, { "A!", 6, Level::Benign, "A!", d2 },
    { "A", 6, Level::Notify, "", 0 },     { "Z", 1, Level::Notify, "", 0 },
  };
  for (const auto& c : cases) {
    file->ClearBuffer();
    rec.CODE.assign(c.code);
    rec.N = c.n;
    rec.FLAG = 9;
    EXPECT_EQ(file->TryFetch("T:TLLAVE"), c.level) << c.code;
    if (c.level == Level::Benign) {
      EXPECT_EQ(rec.CODE.str(), c.foundCode);
      EXPECT_EQ(rec.DAY, c.foundDay);
      EXPECT_EQ(rec.FLAG, 0);
    } else {
      EXPECT_EQ(rec.CODE.str(), c.code.substr(0, 5)) << "a missing row leaves the buffer as it was";
      EXPECT_EQ(rec.FLAG, 9);
    }
  }
  EXPECT_TRUE(errors.reports.empty()) << "a try-fetch reports no message of its own";
}

TEST_P(FileManagerTest, aFetchThatFindsNothingIsReportedToTheErrorManager) {
  ASSERT_EQ(file->Open(), Level::Benign);
  rec.CODE.assign("Z");
  EXPECT_EQ(file->Fetch("T:TLLAVE"), Level::Notify);
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(errors.reports[0].table, "T");
  EXPECT_NE(errors.reports[0].text.find("T:TLLAVE"), std::string::npos) << errors.reports[0].text;
}

TEST_P(FileManagerTest, failuresAreReportedAndReturnFatalNeverThrown) {
  // Not open yet.
  EXPECT_EQ(file->TryFetch("T:TLLAVE"), Level::Fatal);
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_NE(errors.reports.back().text.find("no está abierta"), std::string::npos);

  ASSERT_EQ(file->Open(), Level::Benign);
  EXPECT_EQ(file->Next(), Level::Fatal) << "Next without Set";
  EXPECT_EQ(errors.reports.size(), 2u);
  EXPECT_EQ(file->TryFetch("T:NOSUCHKEY"), Level::Fatal);
  EXPECT_EQ(errors.reports.size(), 3u);

  // A value the field cannot hold: reported, buffer untouched.
  {
    auto w = scratch().openWritable();
    insertT(*w, "BIG", d1, 99, 300);
  }
  rec.CODE.assign("BIG");
  rec.N = 99;
  EXPECT_EQ(file->TryFetch("T:TLLAVE"), Level::Fatal);
  EXPECT_EQ(errors.reports.size(), 4u);
  EXPECT_NE(errors.reports.back().text.find("T:FLAG"), std::string::npos) << errors.reports.back().text;
  EXPECT_EQ(rec.DAY, 0) << "no field of the bad row reached the buffer";

  // The error manager's answer is what the operation returns.
  errors.answer = Level::Notify;
  EXPECT_EQ(file->TryFetch("T:TLLAVE"), Level::Notify);
  for (const auto& r : errors.reports) EXPECT_EQ(r.table, "T");
}

TEST_P(FileManagerTest, openingAMissingTableReportsAndLeavesItClosed) {
  TableDecl missing = tDecl();
  missing.prefix = missing.sqlName = "NOPE";
  TRecord other;
  FileManager nope(missing, RecordRef(&missing, &other, tFields, [](void*) {}), *source);
  nope.SetErrors(&errors);
  EXPECT_EQ(nope.Open(), Level::Fatal);
  EXPECT_FALSE(nope.IsOpen());
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(errors.reports[0].table, "NOPE");
  EXPECT_FALSE(nope.DriverErrorText().empty());
}

// The table is looked for once per connection: a later Open on the same connection takes it
// as found, a table gone meanwhile fails on its read (and is looked for again at the next
// Open), and a new connection looks again.
TEST_P(FileManagerTest, theTableIsCheckedOncePerConnectionAndAgainAfterAFailedReadOrANewConnection) {
  ASSERT_EQ(file->Open(), Level::Benign);
  file->Close();
  scratch().openWritable()->execute("DROP TABLE T");
  ASSERT_EQ(file->Open(), Level::Benign) << "checked already on this connection";
  rec.CODE.assign("A");
  EXPECT_EQ(file->TryFetch("T:TLLAVE"), Level::Fatal);
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(errors.reports[0].table, "T");
  EXPECT_EQ(errors.reports[0].text.rfind("Error al leer la tabla T", 0), 0u) << errors.reports[0].text;
  file->Close();
  EXPECT_EQ(file->Open(), Level::Fatal) << "a failed read makes the next Open look again";
  EXPECT_FALSE(file->IsOpen());
  ASSERT_EQ(errors.reports.size(), 2u);
  EXPECT_EQ(errors.reports[1].text.rfind("No se pudo abrir la tabla T", 0), 0u) << errors.reports[1].text;

  // Checked on one connection, the table is looked for again on the next.
  {
    auto w = scratch().openWritable();
    createT(*w);
  }
  source->connectionLost();
  ASSERT_EQ(file->Open(), Level::Benign);
  file->Close();
  scratch().openWritable()->execute("DROP TABLE T");
  source->connectionLost();
  EXPECT_EQ(file->Open(), Level::Fatal);
  EXPECT_EQ(errors.reports.size(), 3u);
}

TEST_P(FileManagerTest, onPostgresqlAFetchByKeyIsAKeptStatementNotACursor) {
  if (engine() != db::Engine::PostgreSQL) GTEST_SKIP() << "cursors and kept statements are PostgreSQL's";
  ASSERT_EQ(file->Open(), Level::Benign);
  rec.CODE = "B";
  rec.N = 8;
  ASSERT_EQ(file->TryFetch("T:TLLAVE"), Level::Benign);
  EXPECT_EQ(rec.DAY, d1);
  // A bounded read is kept prepared by the session under the driver's name; a streamed one
  // would have gone through DECLARE ... CURSOR, leaving no such statement.
  auto st = source->connection().prepare(
      "SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE '%FROM T WHERE%LIMIT 1'", db::ReadHint::Once);
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getInt(0), 1);
}

TEST_P(FileManagerTest, aTableClosedAndOpenedAgainReadsWithTheStatementsItGaveBack) {
  const KeyDecl& key = tDecl().keys[0];
  auto read = [&] {
    EXPECT_EQ(file->Open(), Level::Benign);
    rec = TRecord{};
    rec.CODE = "B";
    rec.N = 8;
    EXPECT_EQ(file->TryFetch(key), Level::Benign);
    EXPECT_EQ(rec.DAY, d1);
    rec = TRecord{};
    EXPECT_EQ(file->Set(key), Level::Benign);
    std::vector<int> ns = readAll();
    file->Close();
    return ns;
  };
  const std::vector<int> first = read();
  ASSERT_EQ(first.size(), 8u);
  const auto prepared = source->connection().poolCounts().prepared;
  EXPECT_GE(prepared, 2u);
  EXPECT_EQ(read(), first);
  EXPECT_EQ(source->connection().poolCounts().prepared, prepared);
}

TEST_P(FileManagerTest, openCountsPairOpensWithCloses) {
  EXPECT_EQ(file->Open(), Level::Benign);
  EXPECT_EQ(file->Open(), Level::Benign);
  EXPECT_EQ(file->OpenCount(), 2);
  file->Close();
  EXPECT_TRUE(file->IsOpen());
  file->Close();
  EXPECT_FALSE(file->IsOpen());
  EXPECT_EQ(file->Close(), Level::Benign) << "closing a closed table is harmless";
  EXPECT_EQ(file->UseFile(), Level::Benign);
  EXPECT_EQ(file->OpenCount(), 1);
  EXPECT_EQ(file->UseFile(), Level::Benign);
  EXPECT_EQ(file->OpenCount(), 1) << "a table in use is not opened again";
}

TEST_P(FileManagerTest, sqlStatementRowsLandInTheBufferByColumnName) {
  ASSERT_EQ(file->UseFile(), Level::Benign);
  ASSERT_EQ(file->SetSQL("SELECT N, FLAG, CODE FROM T  WHERE  T.CODE = 'B' ORDER BY T.N "), Level::Benign)
      << file->ErrorText();
  std::vector<std::string> rows;
  while (file->Next() == Level::Benign) rows.push_back(rec.CODE.str() + "/" + std::to_string(rec.N));
  EXPECT_EQ(rows, (std::vector<std::string>{ "B/1", "B/8" }));
  EXPECT_EQ(file->Next(), Level::Notify);

  // A column named after no field goes to the field at its position (here the first).
  ASSERT_EQ(file->SetSQL("SELECT 'XY' AS SOMETHING"), Level::Benign);
  ASSERT_EQ(file->Next(), Level::Benign);
  EXPECT_EQ(rec.CODE.str(), "XY");
  EXPECT_TRUE(errors.reports.empty());
}

TEST_P(FileManagerTest, aFailingSqlStatementGivesBothTextsToTheCaller) {
  ASSERT_EQ(file->UseFile(), Level::Benign);
  EXPECT_EQ(file->SetSQL("SELECT * FROM NO_SUCH_TABLE"), Level::Fatal);
  EXPECT_FALSE(file->ErrorText().empty());
  EXPECT_FALSE(file->DriverErrorText().empty());
  EXPECT_NE(file->ErrorText().find(file->DriverErrorText()), std::string::npos);
  EXPECT_EQ(file->Next(), Level::Fatal) << "no rows after a failed statement";

  // The module's connection is read-only: a writing statement fails and changes nothing.
  EXPECT_EQ(file->SetSQL("DELETE FROM T"), Level::Fatal);
  auto w = scratch().openWritable();
  auto count = w->prepare("SELECT COUNT(*) FROM T");
  ASSERT_TRUE(count->step());
  EXPECT_EQ(count->getInt(0), 8);
  // The statement's errors are the caller's to show (it stops with them); the other
  // failure above (Next) went to the error manager.
  EXPECT_EQ(errors.reports.size(), 1u);
}

KELVO_INSTANTIATE_ENGINES(FileManagerTest);

}  // namespace
}  // namespace kelvo::classlib::testing
