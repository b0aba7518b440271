#pragma once
// The free statements of one connection (behind Connection::borrow), by SQL text and read
// hint, the least recently given back dropped first beyond its capacity. The connection's
// thread only.

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/db/Driver.h"

namespace kelvo::db {

class StatementPool {
 public:
  explicit StatementPool(std::size_t capacity) : capacity_(capacity) {}

  static std::string keyOf(const std::string& sql, ReadHint hint);
  // A free statement of `key`, now no longer in the pool; nullptr when there is none.
  std::unique_ptr<Statement> take(const std::string& key);
  // Ends its run and clears its values first; a failed statement (or one that fails to reset)
  // is dropped instead.
  void put(std::string key, std::unique_ptr<Statement> st) noexcept;
  std::size_t size() const { return lru_.size(); }
  // Statements of the connection on loan now (Connection::borrow, PooledStatement::giveBack).
  std::size_t lent = 0;

  Connection::PoolCounts counts;

 private:
  struct Entry {
    std::string key;
    std::unique_ptr<Statement> st;
  };
  using Entries = std::list<Entry>;  // most recently given back first

  std::size_t capacity_;
  Entries lru_;
  std::unordered_multimap<std::string, Entries::iterator> byKey_;
};

}  // namespace kelvo::db
