/*
 * Counts the groups nested on each thread and lists the connections that joined them. The last
 * group to go ends the listed members; a pause does the same after saving the count and setting it
 * to zero, and its destructor puts the count back.
 */
#include "platform/db/ReadGroup.h"

#include <algorithm>
#include <vector>

namespace kelvo::db {
namespace {

struct ThreadGroup {
  int depth = 0;
  std::vector<detail::GroupedReads*> members;

  void endAll() noexcept {
    // A member ending its transaction never joins again meanwhile: the depth is 0 here.
    std::vector<detail::GroupedReads*> ending;
    // Emptied first, so that a leaveReadGroup call made from endGroupedReads cannot change the
    // list being walked.
    ending.swap(members);
    for (detail::GroupedReads* m : ending) m->endGroupedReads();
  }
};

ThreadGroup& group() {
  thread_local ThreadGroup g;
  return g;
}

}  // namespace

ReadGroup::ReadGroup() { ++group().depth; }

ReadGroup::~ReadGroup() {
  ThreadGroup& g = group();
  if (--g.depth == 0) g.endAll();
}

bool ReadGroup::active() { return group().depth > 0; }

ReadGroup::Pause::Pause() : depth_(group().depth) {
  ThreadGroup& g = group();
  g.depth = 0;
  g.endAll();
}

ReadGroup::Pause::~Pause() { group().depth = depth_; }

namespace detail {

void joinReadGroup(GroupedReads& member) { group().members.push_back(&member); }

void leaveReadGroup(GroupedReads& member) noexcept {
  auto& m = group().members;
  m.erase(std::remove(m.begin(), m.end(), &member), m.end());
}

}  // namespace detail
}  // namespace kelvo::db
