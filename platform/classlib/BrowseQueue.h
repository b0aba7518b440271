#pragma once
// The rows a list holds: those shown plus about a page on each side, in view order.

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/runtime/Types.h"
#include "platform/ui/ListSource.h"

namespace kelvo::classlib {

class BrowseClass;
class ListPager;

class BrowseQueue {
 public:
  struct Entry {
    std::vector<rt::Value> fields;        // the queue fields, in AddField order
    rt::Byte MARK = 0;                    // row mark, kept by the list
    std::vector<rt::Value> VIEWPOSITION;  // the row as the view read it (its key position and
                                          // what goes back into the record buffers)
    ui::Row cells;                        // the fields as the columns show them (once shown)
  };
  // The queue's view-position field, as the window frame hands it to Init.
  struct PositionField {};
  PositionField VIEWPOSITION;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry& get(std::size_t pos) const { return entries_.at(pos - 1); }  // 1-based
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  friend class BrowseClass;
  friend class ListPager;
  std::deque<Entry> entries_;
};

}  // namespace kelvo::classlib
