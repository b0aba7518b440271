/*
 * Serves each move or refill of a list from the rows already queued where it can, and otherwise by
 * reading more of the range. Extensions add rows at one edge and trim the far one; fills replace
 * the queue whole. Page start and selection are queue indices, so they are shifted whenever rows
 * enter or leave at the front. Every fill finishes its reads before it calls replacing() and
 * changes any state, which is why a fatal read leaves the list as it was and why Hold and Release
 * can undo a run of fills.
 */
#include "platform/classlib/ListPager.h"

#include <algorithm>
#include <iterator>

#include "platform/classlib/Level.h"

namespace kelvo::classlib {

using keyset::Direction;

namespace {
Direction opposite(Direction d) { return d == Direction::Forward ? Direction::Backward : Direction::Forward; }
}  // namespace

// The queue seen from the end that reading in `direction` goes towards: index 0 is the
// row furthest behind, "ahead" is past the last row. Forward this is the queue as it is;
// Backward it is the queue turned round.
class ListPager::Side {
 public:
  Side(ListPager& pager, Direction direction) : p_(pager), forward_(direction == Direction::Forward) {}

  std::size_t size() const { return p_.rows().size(); }
  std::size_t selected() const { return turned(p_.selected_); }
  void select(std::size_t i) { p_.selected_ = size() ? turned(i) : 0; }
  // The page's first row, counted from behind.
  std::size_t top() const { return forward_ ? p_.top_ : size() - std::min(size(), p_.top_ + p_.page_); }
  // The page start counted from behind becomes a queue index: backward, with 30 rows, a page of 10
  // and i = 15, top_ is 30 - 15 - 10 = 5. Where fewer rows remain it stops at 0 instead of
  // wrapping below it.
  void setTop(std::size_t i) { p_.top_ = forward_ ? i : (size() > i + p_.page_ ? size() - i - p_.page_ : 0); }
  std::size_t lastTop() const { return size() > p_.page_ ? size() - p_.page_ : 0; }
  std::size_t rowsAhead() const { return size() > top() + p_.page_ ? size() - top() - p_.page_ : 0; }
  std::size_t rowsBehind() const { return top(); }
  bool& aheadKnown() { return forward_ ? p_.tailKnown_ : p_.headKnown_; }
  bool& behindKnown() { return forward_ ? p_.headKnown_ : p_.tailKnown_; }
  const Entry& last() const { return forward_ ? p_.rows().back() : p_.rows().front(); }

  // Rows read in this side's direction go on past the last one.
  void append(std::vector<Entry>& more) {
    auto& q = p_.rows();
    for (auto& e : more) {
      if (forward_) {
        q.push_back(std::move(e));
      } else {
        q.push_front(std::move(e));
      }
    }
    // Rows pushed to the front move every index up, so top_ and selected_ follow to stay on the
    // same rows.
    if (!forward_) shift(more.size(), true);
  }
  // The caller must keep n within the rows behind the page, or the forward shift would wrap the
  // unsigned indices.
  void dropBehind(std::size_t n) {
    auto& q = p_.rows();
    if (forward_) {
      q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(n));
      shift(n, false);
    } else {
      q.erase(q.end() - static_cast<std::ptrdiff_t>(n), q.end());
    }
    // The edge row is no longer known to be the range's end, so a later move that way must read
    // again.
    behindKnown() = false;
  }
  // The queue holds `rows`, read in this side's direction from its far end.
  void assignFromFarEnd(std::vector<Entry>& rows) {
    auto& q = p_.rows();
    if (forward_) {
      q.assign(std::make_move_iterator(rows.rbegin()), std::make_move_iterator(rows.rend()));
    } else {
      q.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
  }

 private:
  std::size_t turned(std::size_t i) const { return forward_ ? i : size() - 1 - i; }
  void shift(std::size_t n, bool up) {
    p_.top_ = up ? p_.top_ + n : p_.top_ - n;
    p_.selected_ = up ? p_.selected_ + n : p_.selected_ - n;
  }

  ListPager& p_;
  bool forward_;
};

std::size_t ListPager::ShownEnd() const { return std::min(rows().size(), top_ + page_); }

// Moves the page as little as possible: with a page of 10 from row 0, selecting row 10 makes top_
// 1.
void ListPager::keepInView() {
  if (selected_ < top_) top_ = selected_;
  if (selected_ >= top_ + page_) top_ = selected_ - page_ + 1;
}

void ListPager::replacing() {
  // Only the first replacement after Hold() is kept; later fills overwrite intermediate rows that
  // nobody needs back.
  if (!holding_ || held_) return;
  held_ = State{ std::move(rows()), top_, selected_, headKnown_, tailKnown_, filled_ };
  rows().clear();
}

void ListPager::Hold() {
  holding_ = true;
  held_.reset();
}

void ListPager::Release(bool putBack) {
  // If no fill replaced the rows since Hold(), nothing was set aside and the current rows stay.
  if (putBack && held_) {
    rows() = std::move(held_->rows);
    top_ = held_->top;
    selected_ = held_->selected;
    headKnown_ = held_->headKnown;
    tailKnown_ = held_->tailKnown;
    filled_ = held_->filled;
  }
  holding_ = false;
  held_.reset();
}

int ListPager::FillAtEnd(Direction towards) {
  std::vector<Entry> got;
  bool end = false;
  // Reading away from the wanted end, with no start position, makes that end's row the first one
  // returned.
  if (reader_.read(opposite(towards), nullptr, false, page_, got, end) == Level::Fatal) return Level::Fatal;
  replacing();
  Side s(*this, towards);
  s.assignFromFarEnd(got);
  s.select(s.size() ? s.size() - 1 : 0);
  s.setTop(s.lastTop());
  s.aheadKnown() = true;
  s.behindKnown() = end;
  filled_ = true;
  return Level::Benign;
}

int ListPager::FillAround(const Position& at, std::size_t offset, bool inclusive) {
  offset = std::min(offset, page_ - 1);
  std::vector<Entry> ahead, behind;
  bool aheadEnd = false, behindEnd = false;
  if (reader_.read(Direction::Forward, &at, inclusive, page_ - offset, ahead, aheadEnd) == Level::Fatal)
    return Level::Fatal;
  // The last page is taken instead, and its last row is selected whatever the offset.
  if (ahead.empty()) return FillAtEnd(Direction::Forward);  // nothing at or after it: the last rows
  // A short read ahead is made up from above: page 10, offset 4 and 2 rows ahead at the end give 4
  // + (10 - 4 - 2) = 8 rows to read backward.
  const std::size_t above = offset + (aheadEnd ? page_ - offset - ahead.size() : 0);
  if (above > 0) {
    const Position first = reader_.positionOf(ahead.front());
    if (reader_.read(Direction::Backward, &first, false, above, behind, behindEnd) == Level::Fatal) return Level::Fatal;
  }
  replacing();
  auto& q = rows();
  q.clear();
  for (auto it = behind.rbegin(); it != behind.rend(); ++it) q.push_back(std::move(*it));
  for (auto& e : ahead) q.push_back(std::move(e));
  // With offset 0 and a full page ahead nothing is read backward, so the head stays unknown.
  headKnown_ = above > 0 && behindEnd;
  tailKnown_ = aheadEnd;
  selected_ = behind.size();
  top_ = selected_ >= offset ? selected_ - offset : 0;
  const std::size_t n = q.size();
  // Pulls the page up so that it isn't left partly blank; in the 8 + 2 case top_ goes from 4 to 0,
  // and the selected row sits 8 down instead of 4.
  if (top_ + page_ > n) top_ = n > page_ ? n - page_ : 0;
  filled_ = true;
  return Level::Benign;
}

int ListPager::Refill(const Entry& kept, std::size_t offset) {
  if (headKnown_ && top_ == 0) {
    // The page started at the range's first row: one read from there finds the kept row
    // where it was when nothing before it changed.
    std::vector<Entry> got;
    bool end = false;
    if (reader_.read(Direction::Forward, nullptr, false, page_, got, end) == Level::Fatal) return Level::Fatal;
    if (offset < got.size() && got[offset].VIEWPOSITION == kept.VIEWPOSITION) {
      replacing();
      rows().assign(std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
      top_ = 0;
      selected_ = offset;
      headKnown_ = true;
      tailKnown_ = end;
      filled_ = true;
      return Level::Benign;
    }
  }
  // The position is taken before the queue is replaced, so `kept` may be an entry of it. Reading
  // inclusively finds the same row, or the next one if it has gone.
  return FillAround(reader_.positionOf(kept), offset, true);
}

int ListPager::Extend(Direction direction, std::size_t count) {
  Side s(*this, direction);
  if (s.aheadKnown() || Empty() || count == 0) return Level::Benign;
  // The edge row is already queued, so the read starts after it, not at it.
  const Position from = reader_.positionOf(s.last());
  std::vector<Entry> more;
  bool end = false;
  if (reader_.read(direction, &from, false, count, more, end) == Level::Fatal) return Level::Fatal;
  s.append(more);
  s.aheadKnown() = end;
  trimBehind(s);
  return Level::Benign;
}

// Keeps about a page on each side of the one shown.
void ListPager::trimBehind(Side& s) {
  const std::size_t keep = 4 * page_;
  if (s.size() <= keep) return;
  // Only rows more than a page behind the shown one may go: with 50 rows, a page of 10 and 30
  // behind, far is 20 and drop is min(10, 20) = 10.
  const std::size_t far = s.rowsBehind() > page_ ? s.rowsBehind() - page_ : 0;
  const std::size_t drop = std::min(s.size() - keep, far);
  if (drop) s.dropBehind(drop);
}

int ListPager::Move(ui::ScrollAction action) {
  using A = ui::ScrollAction;
  const Direction d =
      action == A::Down || action == A::PageDown || action == A::Bottom ? Direction::Forward : Direction::Backward;
  // `s` computes its figures from the pager on each call, so they are current after a fetch has
  // added or trimmed rows.
  auto fetch = [&](std::size_t n) { return fetch_ ? fetch_(d, n) : Extend(d, n); };
  Side s(*this, d);
  int level = Level::Benign;
  switch (action) {
    case A::Down:
    case A::Up:
      if (Empty()) break;
      if (s.selected() + 1 >= s.size()) level = fetch(page_);
      if (level != Level::Fatal && s.selected() + 1 < s.size()) s.select(s.selected() + 1);
      keepInView();
      break;
    case A::PageDown:
    case A::PageUp: {
      if (Empty()) break;
      if (s.rowsAhead() < page_) level = fetch(page_ - s.rowsAhead());
      if (level == Level::Fatal) break;  // stopped or failed: the page stays where it was
      // Near the end the page advances less than its full length: 25 rows, a page of 10 and top 10
      // give 15, not 20.
      const std::size_t next = std::min(s.lastTop(), s.top() + page_);
      s.select(std::min(s.size() - 1, s.selected() + page_));
      s.setTop(next);
      keepInView();
      break;
    }
    case A::Top:
    case A::Bottom:
      // Without the range's end in the queue, a fresh fill there avoids reading everything in
      // between.
      if (!s.aheadKnown()) return FillAtEnd(d);
      s.select(s.size() ? s.size() - 1 : 0);
      s.setTop(s.lastTop());
      break;
  }
  return level;
}

bool ListPager::Select(std::size_t row) {
  // Row 0 would select the row above the page, and a short page has fewer rows than page_, hence
  // the check against ShownEnd().
  if (row == 0 || top_ + row > ShownEnd()) return false;
  selected_ = top_ + row - 1;
  return true;
}

}  // namespace kelvo::classlib
