#pragma once
// In-memory queue of entries (a list's rows, a window's working set). Positions are 1-based,
// as the windows count rows.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo::rt {

template <class Entry>
class Queue {
 public:
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  // Appends; returns the new entry's position.
  std::size_t add(const Entry& entry) {
    entries_.push_back(entry);
    return entries_.size();
  }
  // Inserts in key order, after the entries that compare equal (so adding in arrival order
  // keeps arrival order among equals); returns the new entry's position.
  template <class Less>
  requires std::predicate<Less&, const Entry&, const Entry&> std::size_t add(const Entry& entry, Less less) {
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, less);
    at = entries_.insert(at, entry);
    return static_cast<std::size_t>(at - entries_.begin()) + 1;
  }
  // Inserts so that the entry ends at `pos` (1 .. size()+1). False, nothing changed, otherwise.
  bool insert(std::size_t pos, const Entry& entry) {
    if (pos < 1 || pos > entries_.size() + 1) return false;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(pos - 1), entry);
    return true;
  }

  // The entry at `pos` (1 .. size()); std::out_of_range outside, since there is no entry to give.
  const Entry& get(std::size_t pos) const { return entries_.at(checked(pos)); }
  Entry& get(std::size_t pos) { return entries_.at(checked(pos)); }
  // Replaces the entry at `pos`. False, nothing changed, when there is none.
  bool put(std::size_t pos, const Entry& entry) {
    if (pos < 1 || pos > entries_.size()) return false;
    entries_[pos - 1] = entry;
    return true;
  }
  // Removes the entry at `pos`. False, nothing changed, when there is none.
  bool remove(std::size_t pos) {
    if (pos < 1 || pos > entries_.size()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos - 1));
    return true;
  }

  // Position of the first entry that satisfies `match`, 0 when none does.
  template <class Match>
  requires std::predicate<Match&, const Entry&> std::size_t find(Match match)
  const {
    auto it = std::find_if(entries_.begin(), entries_.end(), match);
    return it == entries_.end() ? 0 : static_cast<std::size_t>(it - entries_.begin()) + 1;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Stable: equal entries keep their order.
  template <class Less>
  requires std::predicate<Less&, const Entry&, const Entry&>
  void sort(Less less) { std::stable_sort(entries_.begin(), entries_.end(), less); }
  // Empties the queue.
  void free() { entries_.clear(); }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::size_t checked(std::size_t pos) const {
    if (pos < 1 || pos > entries_.size())
      throw std::out_of_range("Posición " + std::to_string(pos) + " fuera de la cola (" +
                              std::to_string(entries_.size()) + " elementos)");
    return pos - 1;
  }

  std::vector<Entry> entries_;
};

}  // namespace kelvo::rt
