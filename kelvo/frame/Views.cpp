#include "kelvo/frame/Views.h"

#include <utility>

#include "platform/dt40/Variables.h"

namespace kelvo::frame {

namespace {

// The calling thread's views, by key; destroyed when the thread ends, closing them (latest
// set up first).
struct ThreadViews {
  std::vector<std::pair<const void*, std::unique_ptr<ThreadView>>> keyed;

  ~ThreadViews() {
    for (auto k = keyed.rbegin(); k != keyed.rend(); ++k) {
      try {
        k->second->Close();
      } catch (...) {
        // A thread's end must not fail; the view is dropped anyway.
      }
    }
  }

  ThreadView* find(const void* key) {
    for (auto& [k, view] : keyed)
      if (k == key) return view.get();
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

// A procedure's views kept as one: closed in reverse order.
struct ViewSet : ThreadView {
  WindowViews::Views views;
  explicit ViewSet(WindowViews::Views v) : views(std::move(v)) {}
  void Close() override {
    for (auto v = views.rbegin(); v != views.rend(); ++v) {
      try {
        (*v)->Close();
      } catch (...) {
      }
    }
  }
};

}  // namespace

ThreadView& threadView(const void* key, const std::function<std::unique_ptr<ThreadView>()>& make) {
  ThreadViews& t = threadViews();
  if (ThreadView* v = t.find(key)) return *v;
  t.keyed.emplace_back(key, make());
  return *t.keyed.back().second;
}

WindowViews::WindowViews(std::string procedure, std::function<Views()> make)
    : procedure_(std::move(procedure)), make_(std::move(make)) {}

WindowViews::Views& WindowViews::SetUp() {
  ThreadView& set = threadView(this, [this] { return std::make_unique<ViewSet>(make_ ? make_() : Views{}); });
  return static_cast<ViewSet&>(set).views;
}

bool WindowViews::SetUpHere() const { return threadViews().find(this) != nullptr; }

}  // namespace kelvo::frame
