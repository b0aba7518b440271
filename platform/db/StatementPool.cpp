#include "platform/db/StatementPool.h"

#include <utility>

namespace kelvo::db {

std::string StatementPool::keyOf(const std::string& sql, ReadHint hint) {
  const char tag = hint == ReadHint::Bounded ? 'B' : hint == ReadHint::Once ? 'O' : 'S';
  std::string key;
  key.reserve(sql.size() + 2);
  key += tag;
  key += ' ';
  key += sql;
  return key;
}

std::unique_ptr<Statement> StatementPool::take(const std::string& key) {
  const auto found = byKey_.find(key);
  if (found == byKey_.end()) return nullptr;
  const Entries::iterator entry = found->second;
  byKey_.erase(found);
  std::unique_ptr<Statement> st = std::move(entry->st);
  lru_.erase(entry);
  ++counts.reused;
  return st;
}

void StatementPool::put(std::string key, std::unique_ptr<Statement> st) noexcept {
  try {
    if (st->failed()) return;
    // No run left open (on PostgreSQL its cursor closed) and no value kept for the next user.
    st->reset();
    st->clearBindings();
    lru_.push_front({ std::move(key), std::move(st) });
    byKey_.emplace(lru_.front().key, lru_.begin());
    while (lru_.size() > capacity_) {
      const Entries::iterator oldest = std::prev(lru_.end());
      auto [from, to] = byKey_.equal_range(oldest->key);
      for (auto it = from; it != to; ++it) {
        if (it->second == oldest) {
          byKey_.erase(it);
          break;
        }
      }
      lru_.erase(oldest);
    }
  } catch (...) {
    // Not pooled: a statement that cannot be made ready again is freed (st, or the entry).
  }
}

}  // namespace kelvo::db
