// The row buffer and its paging, driven by a reader over rows in memory: no database.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/classlib/Level.h"
#include "platform/classlib/ListPager.h"

namespace kelvo::classlib::testing {
namespace {

using keyset::Direction;
using ui::ScrollAction;

// Rows are their keys; the set may change between reads, as a table does under a list.
class FakeReader : public RowReader {
 public:
  std::set<std::int64_t> keys;
  std::size_t reads = 0;
  bool fail = false;

  int read(Direction d, const Position* from, bool inclusive, std::size_t want, std::vector<BrowseQueue::Entry>& out,
           bool& end) override {
    ++reads;
    out.clear();
    if (fail) return Level::Fatal;
    std::vector<std::int64_t> in(keys.begin(), keys.end());
    if (d == Direction::Backward) std::reverse(in.begin(), in.end());
    for (std::int64_t k : in) {
      if (from) {
        const std::int64_t at = std::get<std::int64_t>(from->front());
        const bool past = d == Direction::Forward ? k > at : k < at;
        if (!past && !(inclusive && k == at)) continue;
      }
      if (out.size() == want) {
        end = false;
        return Level::Benign;
      }
      out.push_back({ {}, 0, { k }, {} });
    }
    end = true;
    return Level::Benign;
  }
  Position positionOf(const BrowseQueue::Entry& e) const override { return e.VIEWPOSITION; }
};

std::int64_t keyOf(const BrowseQueue::Entry* e) { return e ? std::get<std::int64_t>(e->VIEWPOSITION.front()) : -1; }

std::vector<std::int64_t> shown(const ListPager& p) {
  std::vector<std::int64_t> out;
  for (std::size_t i = p.Top(); i < p.ShownEnd(); ++i) out.push_back(keyOf(&p.Queue().get(i + 1)));
  return out;
}

class PagerTest : public ::testing::Test {
 protected:
  void make(std::int64_t rows, std::size_t page) {
    for (std::int64_t k = 1; k <= rows; ++k) reader.keys.insert(k * 10);
    pager.SetQueue(queue);
    pager.SetPageSize(page);
  }
  // Moves until the selected row stops changing; every selected row, in order.
  std::vector<std::int64_t> walk(ScrollAction action) {
    std::vector<std::int64_t> seen{ keyOf(pager.SelectedEntry()) };
    for (;;) {
      EXPECT_EQ(pager.Move(action), Level::Benign);
      EXPECT_LE(queue.size(), 5 * pager.PageSize()) << "the buffer stays bounded";
      const std::int64_t k = keyOf(pager.SelectedEntry());
      if (k == seen.back()) return seen;
      seen.push_back(k);
    }
  }
  std::vector<std::int64_t> all(bool backwards = false) const {
    std::vector<std::int64_t> v(reader.keys.begin(), reader.keys.end());
    if (backwards) std::reverse(v.begin(), v.end());
    return v;
  }

  FakeReader reader;
  BrowseQueue queue;
  ListPager pager{ reader };
};

TEST_F(PagerTest, everyRowOnceInKeyOrderForwardsAndBackwardsAcrossPageEdges) {
  struct Case {
    std::int64_t rows;
    std::size_t page;
  };
  for (const Case c : { Case{ 1, 5 }, Case{ 5, 5 }, Case{ 6, 5 }, Case{ 23, 5 }, Case{ 100, 7 }, Case{ 40, 1 } }) {
    SCOPED_TRACE(::testing::Message() << c.rows << " rows, page " << c.page);
    reader.keys.clear();
    make(c.rows, c.page);
    ASSERT_EQ(pager.FillAtEnd(Direction::Backward), Level::Benign);
    EXPECT_TRUE(pager.AtTop());
    EXPECT_EQ(walk(ScrollAction::Down), all());
    EXPECT_TRUE(pager.AtBottom());
    EXPECT_EQ(walk(ScrollAction::Up), all(true));
    EXPECT_TRUE(pager.AtTop());

    // A page at a time: the pages tile the rows, the last one full.
    std::vector<std::int64_t> pages;
    for (;;) {
      const auto page = shown(pager);
      EXPECT_EQ(page.size(), std::min<std::size_t>(c.page, static_cast<std::size_t>(c.rows)));
      for (std::int64_t k : page)
        if (pages.empty() || k > pages.back()) pages.push_back(k);
      if (pager.AtBottom()) break;
      ASSERT_EQ(pager.Move(ScrollAction::PageDown), Level::Benign);
      EXPECT_LE(queue.size(), 5 * c.page);
    }
    EXPECT_EQ(pages, all());
    std::vector<std::int64_t> back;
    for (;;) {
      const auto page = shown(pager);
      for (auto it = page.rbegin(); it != page.rend(); ++it)
        if (back.empty() || *it < back.back()) back.push_back(*it);
      if (pager.AtTop()) break;
      ASSERT_EQ(pager.Move(ScrollAction::PageUp), Level::Benign);
      EXPECT_LE(queue.size(), 5 * c.page);
    }
    EXPECT_EQ(back, all(true));

    // The far end by one read, and back.
    ASSERT_EQ(pager.Move(ScrollAction::Bottom), Level::Benign);
    EXPECT_EQ(keyOf(pager.SelectedEntry()), all().back());
    EXPECT_TRUE(pager.AtBottom());
    ASSERT_EQ(pager.Move(ScrollAction::Top), Level::Benign);
    EXPECT_EQ(keyOf(pager.SelectedEntry()), all().front());
  }
}

TEST_F(PagerTest, rowsDeletedOrInsertedBetweenReadsAreSeenAsTheyAreAtTheRead) {
  make(30, 5);
  ASSERT_EQ(pager.FillAtEnd(Direction::Backward), Level::Benign);
  // Forwards: the last row held goes (the next read seeks past where it was), a row not
  // yet read goes, and one comes in ahead.
  reader.keys.erase(50);
  reader.keys.erase(120);
  reader.keys.insert(125);
  std::vector<std::int64_t> expected{ 10, 20, 30, 40, 50 };  // held before the changes
  for (std::int64_t k : reader.keys)
    if (k > 50) expected.push_back(k);
  EXPECT_EQ(walk(ScrollAction::Down), expected);

  // Backwards from the end: the first row held goes, a row above comes in.
  ASSERT_EQ(pager.Move(ScrollAction::Bottom), Level::Benign);
  std::vector<std::int64_t> held(queue.size());
  for (std::size_t i = 0; i < queue.size(); ++i) held[i] = keyOf(&queue.get(i + 1));
  reader.keys.erase(held.front());
  reader.keys.insert(35);
  std::vector<std::int64_t> up(held.rbegin(), held.rend());
  for (auto it = reader.keys.rbegin(); it != reader.keys.rend(); ++it)
    if (*it < held.front()) up.push_back(*it);
  EXPECT_EQ(walk(ScrollAction::Up), up);
}

TEST_F(PagerTest, aFailedReadLeavesTheRowsAsTheyWere) {
  make(30, 5);
  ASSERT_EQ(pager.FillAround({ std::int64_t{ 200 } }, 0, true), Level::Benign);
  const auto before = shown(pager);
  reader.fail = true;
  EXPECT_EQ(pager.Move(ScrollAction::Top), Level::Fatal);
  EXPECT_EQ(pager.Move(ScrollAction::Bottom), Level::Fatal);
  EXPECT_EQ(pager.FillAround({ std::int64_t{ 100 } }, 0, true), Level::Fatal);
  EXPECT_EQ(pager.Move(ScrollAction::PageDown), Level::Fatal);  // past the rows held
  EXPECT_EQ(pager.Move(ScrollAction::Down), Level::Benign);     // within them: no read
  EXPECT_EQ(keyOf(pager.SelectedEntry()), 210);
  EXPECT_EQ(pager.Move(ScrollAction::Up), Level::Benign);
  EXPECT_EQ(shown(pager), before);
  EXPECT_EQ(keyOf(pager.SelectedEntry()), 200);
  reader.fail = false;
  ASSERT_EQ(pager.Move(ScrollAction::Top), Level::Benign);
  EXPECT_EQ(shown(pager), (std::vector<std::int64_t>{ 10, 20, 30, 40, 50 }));
}

// Several fills as one move: put back together, or kept.
TEST_F(PagerTest, theFillsAfterHoldArePutBackTogetherOrKept) {
  make(30, 5);
  ASSERT_EQ(pager.FillAround({ std::int64_t{ 200 } }, 0, true), Level::Benign);
  const auto before = shown(pager);
  for (bool putBack : { true, false }) {
    SCOPED_TRACE(putBack ? "put back" : "kept");
    pager.Hold();
    ASSERT_EQ(pager.FillAround({ std::int64_t{ 100 } }, 0, true), Level::Benign);
    ASSERT_EQ(pager.Move(ScrollAction::Bottom), Level::Benign);
    pager.Release(putBack);
    EXPECT_EQ(shown(pager), putBack ? before : (std::vector<std::int64_t>{ 260, 270, 280, 290, 300 }));
    EXPECT_EQ(keyOf(pager.SelectedEntry()), putBack ? 200 : 300);
  }
  pager.Release(true);  // nothing held: nothing changes
  EXPECT_EQ(keyOf(pager.SelectedEntry()), 300);
}

TEST_F(PagerTest, aRowFoundByPositionIsShownAtItsOffsetWithThePageAroundIt) {
  make(30, 5);
  ASSERT_EQ(pager.FillAround({ std::int64_t{ 155 } }, 2, true), Level::Benign);
  EXPECT_EQ(shown(pager), (std::vector<std::int64_t>{ 140, 150, 160, 170, 180 }));
  EXPECT_EQ(keyOf(pager.SelectedEntry()), 160);
  // Past the last row: the last page, its last row selected.
  ASSERT_EQ(pager.FillAround({ std::int64_t{ 999 } }, 0, true), Level::Benign);
  EXPECT_EQ(keyOf(pager.SelectedEntry()), 300);
  EXPECT_TRUE(pager.AtBottom());
  // Near the end the page fills upwards.
  ASSERT_EQ(pager.FillAround({ std::int64_t{ 290 } }, 0, true), Level::Benign);
  EXPECT_EQ(shown(pager), (std::vector<std::int64_t>{ 260, 270, 280, 290, 300 }));
  EXPECT_EQ(keyOf(pager.SelectedEntry()), 290);
}

TEST_F(PagerTest, readingTheSameRowsAgainKeepsTheSelectedRowAndReadsOnceFromTheTop) {
  make(30, 5);
  ASSERT_EQ(pager.FillAtEnd(Direction::Backward), Level::Benign);
  ASSERT_EQ(pager.Move(ScrollAction::Down), Level::Benign);
  ASSERT_EQ(pager.Move(ScrollAction::Down), Level::Benign);
  BrowseQueue::Entry kept = *pager.SelectedEntry();
  reader.reads = 0;
  ASSERT_EQ(pager.Refill(kept, 2), Level::Benign);
  EXPECT_EQ(reader.reads, 1u);
  EXPECT_EQ(keyOf(pager.SelectedEntry()), 30);
  EXPECT_EQ(shown(pager), (std::vector<std::int64_t>{ 10, 20, 30, 40, 50 }));
  EXPECT_TRUE(pager.AtTop());

  // A row came in above it: it keeps its place on the page, the page around it.
  reader.keys.insert(15);
  ASSERT_EQ(pager.Refill(kept, 2), Level::Benign);
  EXPECT_EQ(keyOf(pager.SelectedEntry()), 30);
  EXPECT_EQ(shown(pager), (std::vector<std::int64_t>{ 15, 20, 30, 40, 50 }));

  // Deep in the list: read around it.
  ASSERT_EQ(pager.FillAround({ std::int64_t{ 200 } }, 0, true), Level::Benign);
  kept = *pager.SelectedEntry();
  ASSERT_EQ(pager.Refill(kept, 0), Level::Benign);
  EXPECT_EQ(keyOf(pager.SelectedEntry()), 200);
}

}  // namespace
}  // namespace kelvo::classlib::testing
