/*
 * Turns a page request into keyset statements on the view and filters the rows as they arrive.
 * Scan does the work: it runs the segments of a seek in turn, and when a statement comes back full
 * it seeks again from the last row read. read is Scan with a collector that stops once the page is
 * full. An order and a view must be set first; without either, Scan reports the end with no rows.
 */
#include "platform/classlib/ViewRowReader.h"

#include <algorithm>

#include "platform/classlib/CheckSql.h"
#include "platform/classlib/Level.h"
#include "platform/classlib/RelationManager.h"

namespace kelvo::classlib {

void ViewRowReader::SetOrder(std::vector<std::size_t> columns, std::vector<SqlFragment> arms, SqlFragment conditions) {
  order_ = Order{ std::move(columns), std::move(arms), std::move(conditions) };
}

// Ceiling for the batch doubling in Scan. Without a relation manager it is 256.
std::size_t ViewRowReader::growLimit() const {
  return relate_ && relate_->QuickScan() ? RelationManager::kQuickScanBatch : 256;
}

// Needs an order and a view. Values follow the order's columns, the same layout as `last` in Scan,
// so the result can be passed back as `from`.
Position ViewRowReader::positionOf(const BrowseQueue::Entry& e) const {
  Position p;
  p.reserve(order_->columns.size());
  for (std::size_t c : order_->columns) p.push_back(e.VIEWPOSITION.at(view_->PrimaryColumn(c)));
  return p;
}

int ViewRowReader::Scan(keyset::Direction dir, const Position* from, bool inclusive, std::size_t want,
                        const std::function<int(BrowseQueue::Entry&&)>& take, bool& end) {
  end = false;
  if (!order_ || !view_) {
    end = true;
    return Level::Benign;
  }
  const TableDecl& d = view_->PrimaryDecl();
  const std::vector<std::size_t>& columns = order_->columns;
  // PostgreSQL reading by the seek alone takes the dated rows before a position in one range
  // (Keyset.h).
  const SqlFragment& conditions = order_->conditions;
  const bool datedInOneRange = view_->Engine() == db::Engine::PostgreSQL && order_->arms.empty() &&
                               conditions.binds.empty() && (conditions.sql.empty() || conditions.sql == "1=1") &&
                               view_->SqlFilter().empty();
  std::optional<Position> pos;
  if (from) pos = *from;
  bool incl = inclusive;
  std::size_t got = 0;
  // A page asks for what it still needs; rows the check leaves out make the next batch
  // larger. A whole read asks for everything at once.
  std::size_t limit = std::max<std::size_t>(want, 1);
  BrowseQueue::Entry entry;
  for (;;) {
    const std::vector<SqlFragment> segments = pos ? keyset::seek(d, columns, *pos, dir, incl, "A", datedInOneRange)
                                                  : std::vector<SqlFragment>{ { "1=1", {} } };
    bool restart = false;
    for (const SqlFragment& segment : segments) {
      ViewManager::Query q;
      q.order = columns;
      q.direction = dir;
      q.where = bothSql(order_->conditions, segment);
      q.arms = order_->arms;
      q.limit = want ? std::max(limit, want > got ? want - got : 1) : 0;
      std::size_t n = 0, accepted = 0;
      bool stop = false;
      Position last(columns.size());
      const int r = view_->Read(q, [&](std::vector<rt::Value>& row) {
        ++n;
        // Noted before accept_ runs, because accept_ may move the values out of the row. Rejected
        // rows count too, so the next seek gets past them.
        if (want)
          for (std::size_t i = 0; i < last.size(); ++i) last[i] = row[view_->PrimaryColumn(columns[i])];
        const int v = accept_(row, entry);
        if (v == Level::Notify) return Level::Benign;
        if (v != Level::Benign) return Level::Fatal;
        ++accepted;
        ++got;
        if (take(std::move(entry)) != Level::Benign) {
          stop = true;
          return Level::Notify;
        }
        return Level::Benign;
      });
      // Tested before r, so a read that was cut short on purpose is not taken for a failed one.
      // `end` stays false even if the row taken was the last.
      if (stop) return Level::Benign;
      if (r != Level::Benign) return Level::Fatal;
      if (!q.limit || n < q.limit) continue;  // the segment is done: on to the next one
      // More rows may follow in this segment: seek again after the last one read.
      pos = std::move(last);
      // The row at pos has already been offered; an inclusive seek would offer it twice.
      incl = false;
      restart = true;
      // With want 20, a ceiling of 256 and some rows rejected, the batches go 20, 40, 80, 160,
      // 256. A want of 300 is above the ceiling and stays at 300.
      if (accepted < n) limit = std::min(limit * 2, std::max(growLimit(), limit));
      break;
    }
    if (!restart) {
      end = true;
      return Level::Benign;
    }
  }
}

int ViewRowReader::read(keyset::Direction dir, const Position* from, bool inclusive, std::size_t want,
                        std::vector<BrowseQueue::Entry>& out, bool& end) {
  out.clear();
  // Handled here because Scan takes 0 to mean every row.
  if (want == 0) {
    end = false;
    return Level::Benign;
  }
  return Scan(
      dir, from, inclusive, want,
      [&](BrowseQueue::Entry&& e) {
        out.push_back(std::move(e));
        return out.size() >= want ? Level::Notify : Level::Benign;
      },
      end);
}

}  // namespace kelvo::classlib
