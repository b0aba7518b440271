#include "kelvo/frame/Views.h"

#include <utility>

#include "platform/dt40/Variables.h"

namespace kelvo::frame {

namespace {

// The calling thread's views of every window procedure that ran on it; destroyed when the
// thread ends, closing them (latest set up first).
struct ThreadViews {
  std::vector<std::pair<const WindowViews*, WindowViews::Views>> sets;
  std::vector<std::pair<const void*, std::unique_ptr<ThreadView>>> keyed;

  static void close(ThreadView& v) {
    try {
      v.Close();
    } catch (...) {
      // A thread's end must not fail; the view is dropped anyway.
    }
  }

  ~ThreadViews() {
    for (auto k = keyed.rbegin(); k != keyed.rend(); ++k) close(*k->second);
    for (auto set = sets.rbegin(); set != sets.rend(); ++set)
      for (auto v = set->second.rbegin(); v != set->second.rend(); ++v) close(**v);
  }

  WindowViews::Views* find(const WindowViews* owner) {
    for (auto& [w, views] : sets)
      if (w == owner) return &views;
    return nullptr;
  }
};

ThreadViews& threadViews() {
  // The thread's data module state is built first so that it is destroyed after the
  // views: a view closes while its tables and connection still exist.
  (void)dt40::GlobalRequest();
  thread_local ThreadViews views;
  return views;
}

}  // namespace

ThreadView& threadView(const void* key, const std::function<std::unique_ptr<ThreadView>()>& make) {
  ThreadViews& t = threadViews();
  for (auto& [k, view] : t.keyed)
    if (k == key) return *view;
  t.keyed.emplace_back(key, make());
  return *t.keyed.back().second;
}

WindowViews::WindowViews(std::string procedure, std::function<Views()> make)
    : procedure_(std::move(procedure)), make_(std::move(make)) {}

WindowViews::Views& WindowViews::SetUp() {
  ThreadViews& t = threadViews();
  if (Views* v = t.find(this)) return *v;
  Views views = make_ ? make_() : Views{};
  t.sets.emplace_back(this, std::move(views));
  return t.sets.back().second;
}

bool WindowViews::SetUpHere() const { return threadViews().find(this) != nullptr; }

}  // namespace kelvo::frame
