#pragma once
// A list's rows as its view reads them: keyset seeks on the order's columns under the list's
// conditions (ranges, and checks handed to the database), each row loaded into the record
// buffers and offered to the list (its record check and its queue entry).

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/classlib/KeySql.h"
#include "platform/classlib/ListPager.h"
#include "platform/classlib/ViewManager.h"

namespace kelvo::classlib {

class RelationManager;

class ViewRowReader final : public RowReader {
 public:
  // The row is in the record buffers: Level::Benign takes it (with `entry` filled anew; its
  // values may be moved there, and `entry` may still hold a row taken before, whose storage
  // can be reused), Level::Notify leaves it out, anything else stops the read as failed.
  using Accept = std::function<int(std::vector<rt::Value>& row, BrowseQueue::Entry& entry)>;
  explicit ViewRowReader(Accept accept) : accept_(std::move(accept)) {}

  void SetView(ViewManager& view, const RelationManager* relate) {
    view_ = &view;
    relate_ = relate;
  }
  // The order the rows are read in (primary fields, unique together) and their conditions
  // (see ViewManager::Query).
  void SetOrder(std::vector<std::size_t> columns, std::vector<SqlFragment> arms, SqlFragment conditions);
  void ClearOrder() { order_.reset(); }

  // Rows from `from` (see RowReader::read), each offered and, when taken, handed to `take`
  // (Level::Benign: go on; Level::Notify: enough). `want` 0: every row, in one statement.
  int Scan(keyset::Direction direction, const Position* from, bool inclusive, std::size_t want,
           const std::function<int(BrowseQueue::Entry&&)>& take, bool& end);

  int read(keyset::Direction direction, const Position* from, bool inclusive, std::size_t want,
           std::vector<BrowseQueue::Entry>& out, bool& end) override;
  Position positionOf(const BrowseQueue::Entry& entry) const override;

 private:
  struct Order {
    std::vector<std::size_t> columns;
    std::vector<SqlFragment> arms;
    SqlFragment conditions;
  };
  std::size_t growLimit() const;

  Accept accept_;
  ViewManager* view_ = nullptr;
  const RelationManager* relate_ = nullptr;
  std::optional<Order> order_;
};

}  // namespace kelvo::classlib
