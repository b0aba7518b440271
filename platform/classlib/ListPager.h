#pragma once
// A list's row buffer and its paging: the rows shown plus about a page on each side, read
// from a RowReader a page at a time in either direction by key position, never by counting.
// Knows nothing of views or record buffers, so that it can be driven by any reader.
//
// Reading forward and backward are one piece of code each: a Side is the queue seen from
// the end a move goes towards, and every move is written once against it.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/classlib/BrowseQueue.h"
#include "platform/classlib/Keyset.h"
#include "platform/runtime/Types.h"
#include "platform/ui/Events.h"

namespace kelvo::classlib {

// A row's place in the list's order: the values of the order's columns.
using Position = std::vector<rt::Value>;

// Where a list's rows come from.
class RowReader {
 public:
  virtual ~RowReader() = default;
  // Up to `want` rows (at least one) of the range in `direction`, after `from` (nullptr:
  // from the range's first row in that direction); with `inclusive` also the row at `from`.
  // Appends them to `out` in reading order; `end` tells that the range ran out. Answers
  // Level::Benign, or Level::Fatal when the read failed (`out` is then not to be used).
  virtual int read(keyset::Direction direction, const Position* from, bool inclusive, std::size_t want,
                   std::vector<BrowseQueue::Entry>& out, bool& end) = 0;
  // The position of a row read.
  virtual Position positionOf(const BrowseQueue::Entry& entry) const = 0;
};

class ListPager {
 public:
  using Entry = BrowseQueue::Entry;
  explicit ListPager(RowReader& reader) : reader_(reader) {}

  void SetQueue(BrowseQueue& queue) { queue_ = &queue; }
  BrowseQueue& Queue() const { return *queue_; }
  // What a move calls for more rows at an edge (the list's overridable Fetch); by default
  // Extend.
  void SetFetch(std::function<int(keyset::Direction, std::size_t)> fetch) { fetch_ = std::move(fetch); }
  void SetPageSize(std::size_t rows) { page_ = rows ? rows : 1; }
  std::size_t PageSize() const { return page_; }

  // Every operation answers the read's level; a failed read leaves the rows as they were.
  // The rows at the range's end in `towards` (Backward: the first rows; Forward: the last),
  // that end's row selected.
  int FillAtEnd(keyset::Direction towards);
  // The row at `at` (or the first after it) selected `offset` rows down the page, the rows
  // after it and above it what the page needs.
  int FillAround(const Position& at, std::size_t offset, bool inclusive);
  // The same rows read again with `kept` still selected `offset` rows down the page: from
  // the range's first row in one read when it was there, else around it.
  int Refill(const Entry& kept, std::size_t offset);
  // Up to `rows` more rows past the edge in `direction`; rows far from the page dropped.
  int Extend(keyset::Direction direction, std::size_t rows);
  int Move(ui::ScrollAction action);
  // Row `row` (1-based) of the page selected; false when there is no such row.
  bool Select(std::size_t row);
  // A move made of several fills (a locator trying spellings) is all or nothing: after Hold()
  // the rows as they were before the first fill that replaces them are kept aside;
  // Release(true) puts them back, Release(false) drops them. Nothing is copied.
  void Hold();
  void Release(bool putBack);

  bool Empty() const { return rows().empty(); }
  bool Filled() const { return filled_; }
  std::size_t Top() const { return top_; }            // first row shown, index into the queue
  std::size_t Selected() const { return selected_; }  // meaningless when empty
  std::size_t ShownEnd() const;                       // one past the last row shown
  bool HeadKnown() const { return headKnown_; }
  bool TailKnown() const { return tailKnown_; }
  bool AtTop() const { return top_ == 0 && (headKnown_ || Empty()); }
  bool AtBottom() const { return ShownEnd() >= rows().size() && (tailKnown_ || Empty()); }
  Entry* SelectedEntry() { return Empty() ? nullptr : &rows()[selected_]; }
  const Entry* SelectedEntry() const { return Empty() ? nullptr : &rows()[selected_]; }

 private:
  class Side;
  std::deque<Entry>& rows() { return queue_->entries_; }
  const std::deque<Entry>& rows() const { return queue_->entries_; }
  void keepInView();
  void trimBehind(Side& side);
  void replacing();  // the rows are about to be replaced whole

  struct State {
    std::deque<Entry> rows;
    std::size_t top = 0, selected = 0;
    bool headKnown = false, tailKnown = false, filled = false;
  };

  RowReader& reader_;
  BrowseQueue* queue_ = nullptr;
  std::function<int(keyset::Direction, std::size_t)> fetch_;
  std::size_t page_ = 10;
  std::size_t top_ = 0, selected_ = 0;
  bool headKnown_ = false;  // the queue's first row is the range's first
  bool tailKnown_ = false;  // the queue's last row is the range's last
  bool filled_ = false;     // filled from the reader at least once
  bool holding_ = false;
  std::optional<State> held_;  // the rows before the first fill since Hold()
};

}  // namespace kelvo::classlib
