/*
 * Wires three relation managers as parent, child and lookup over a scratch database, and checks
 * which tables stand open after each Open and Close. The fixture builds in layers: declarations
 * and one record, then the file managers, then the relation managers, and TearDown undoes them
 * from the top. Each relation is registered at both of its ends, so it can be followed from either
 * table. The tests differ in whether table L exists and whether related tables are asked for.
 */
#include <gtest/gtest.h>

#include "platform/classlib/RelationManager.h"
#include "tests/platform/classlib/TestTable.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::classlib::testing {
namespace {

// One letter is both prefix and SQL name, so the names in the relation declarations below fit the
// created tables.
TableDecl named(const std::string& name) {
  TableDecl t = tDecl();
  t.prefix = t.sqlName = name;
  return t;
}

// Three tables: P (parent) with child C and lookup L; the database holds P and C, and L
// only when asked.
class RelationManagerTest : public kelvo::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip in the base SetUp ends only that function, so this one must return by itself before
    // it touches the scratch database.
    if (IsSkipped()) return;
    auto w = scratch().openWritable();
    const bool pg = engine() == db::Engine::PostgreSQL;
    for (const char* t : { "P", "C" })
      w->execute(std::string("CREATE TABLE ") + t + " (CODE VARCHAR(5) " + (pg ? "COLLATE \"C\" " : "") +
                 "NOT NULL DEFAULT '', DAY " + (pg ? "DATE" : "TEXT") +
                 ", N INTEGER NOT NULL DEFAULT 0, FLAG INTEGER NOT NULL DEFAULT 0)");
    source = std::make_unique<UrlSource>(scratch().url());
    // The file managers take elements of refs only after this loop: while the vector still grew, a
    // reference to an element could dangle.
    for (auto* d : { &p, &c, &l }) refs.push_back(RecordRef(d, &rec, tFields, [](void*) {}));
    pf = std::make_unique<FileManager>(p, refs[0], *source);
    cf = std::make_unique<FileManager>(c, refs[1], *source);
    lf = std::make_unique<FileManager>(l, refs[2], *source);
    for (auto* f : { pf.get(), cf.get(), lf.get() }) f->SetErrors(&errors);
    pr = std::make_unique<RelationManager>(*pf);
    cr = std::make_unique<RelationManager>(*cf);
    lr = std::make_unique<RelationManager>(*lf);
    // The flag tells how the other side is seen: true puts it among Children(), false among
    // Lookups(). The two ends of a relation therefore carry opposite flags.
    pr->AddRelation(toChild, *cr, true);
    cr->AddRelation(toChild, *pr, false);
    pr->AddRelation(toLookup, *lr, false);
    lr->AddRelation(toLookup, *pr, true);
  }
  void TearDown() override {
    pr.reset(), cr.reset(), lr.reset(), pf.reset(), cf.reset(), lf.reset();
    source.reset();
    EngineTest::TearDown();
  }
  void createLookup() {
    auto w = scratch().openWritable();
    w->execute(
        "CREATE TABLE L (CODE VARCHAR(5) NOT NULL DEFAULT '', DAY DATE, N INTEGER NOT NULL DEFAULT 0, "
        "FLAG INTEGER NOT NULL DEFAULT 0)");
  }

  TableDecl p = named("P"), c = named("C"), l = named("L");
  RelationDecl toChild{ "P", "C", { { "CODE", "CODE" } }, "P:TLLAVE", "C:TLLAVE" };
  // Here P stands on the child side, with no key of its own named.
  RelationDecl toLookup{ "L", "P", { { "CODE", "CODE" } }, "L:TLLAVE", "" };
  TRecord rec;
  std::vector<RecordRef> refs;
  RecordingErrors errors;
  std::unique_ptr<UrlSource> source;
  std::unique_ptr<FileManager> pf, cf, lf;
  std::unique_ptr<RelationManager> pr, cr, lr;
};

TEST_P(RelationManagerTest, openWithoutOpenRelatedOpensOnlyItsOwnTable) {
  EXPECT_EQ(pr->Open(), Level::Benign);
  EXPECT_TRUE(pf->IsOpen());
  EXPECT_FALSE(cf->IsOpen());
  EXPECT_FALSE(lf->IsOpen());
  pr->Close();
  EXPECT_FALSE(pf->IsOpen());
}

TEST_P(RelationManagerTest, openRelatedOpensEveryRelatedTableAndCloseClosesThem) {
  createLookup();
  pr->SetOpenRelated();
  ASSERT_EQ(pr->Open(), Level::Benign);
  EXPECT_TRUE(pf->IsOpen());
  EXPECT_TRUE(cf->IsOpen());
  EXPECT_TRUE(lf->IsOpen());
  // Another window's open of the child survives this one's close.
  ASSERT_EQ(cr->Open(), Level::Benign);
  // C has been opened twice by now, through pr and by cr itself, so this close leaves it open and
  // cr's own close shuts it.
  pr->Close();
  EXPECT_FALSE(pf->IsOpen());
  EXPECT_TRUE(cf->IsOpen());
  EXPECT_FALSE(lf->IsOpen());
  cr->Close();
  EXPECT_FALSE(cf->IsOpen());
}

TEST_P(RelationManagerTest, aRelatedTableThatCannotOpenLeavesEverythingClosed) {
  pr->SetOpenRelated();  // L is missing from the database
  // P and C exist, so L alone makes the open fail; whatever was opened along the way must be shut
  // again.
  EXPECT_EQ(pr->Open(), Level::Fatal);
  EXPECT_FALSE(pf->IsOpen());
  EXPECT_FALSE(cf->IsOpen());
  EXPECT_FALSE(lf->IsOpen());
  ASSERT_FALSE(errors.reports.empty());
  EXPECT_EQ(errors.reports.back().table, "L");
}

TEST_P(RelationManagerTest, givesTheListLayerItsRelationsAndQuickScan) {
  ASSERT_EQ(pr->Children().size(), 1u);
  EXPECT_EQ(pr->Children()[0]->other, cr.get());
  ASSERT_EQ(pr->Lookups().size(), 1u);
  EXPECT_EQ(pr->Lookups()[0]->other, lr.get());
  // Compared by address: the manager hands back the very declaration it was given.
  EXPECT_EQ(cr->RelationWith("P")->decl, &toChild);
  EXPECT_EQ(pr->RelationWith("X"), nullptr);

  pr->SetQuickScan(true);
  EXPECT_TRUE(pr->QuickScan());
  EXPECT_GT(pf->BatchSize(), FileManager::kDefaultBatch);
  pr->SetQuickScan(false);
  EXPECT_EQ(pf->BatchSize(), FileManager::kDefaultBatch);
}

KELVO_INSTANTIATE_ENGINES(RelationManagerTest);

}  // namespace
}  // namespace kelvo::classlib::testing
