#pragma once
// The lists' views, one per list and per thread. The first time a window procedure runs on
// a thread it sets its views up there and marks them as set up on that thread; when the
// thread ends, exactly the views marked on it are closed. A thread that never ran the
// window closes none of its views.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::frame {

// A view as the frame sees it; the list layer's views implement it.
class ThreadView {
 public:
  virtual ~ThreadView() = default;
  // The thread that set the view up is ending.
  virtual void Close() = 0;
};

// The calling thread's view kept under `key` (the address of its declaration, which lives as
// long as the program), made by `make` the first time this thread asks for it.
ThreadView& threadView(const void* key, const std::function<std::unique_ptr<ThreadView>()>& make);

// The views of one window procedure (one static object per procedure that has lists).
class WindowViews {
 public:
  using Views = std::vector<std::unique_ptr<ThreadView>>;
  // `make` builds the procedure's views on the calling thread.
  WindowViews(std::string procedure, std::function<Views()> make);
  WindowViews(const WindowViews&) = delete;
  WindowViews& operator=(const WindowViews&) = delete;

  const std::string& Procedure() const { return procedure_; }

  // Sets the views up on the calling thread unless they are already; answers them.
  Views& SetUp();
  // Whether they are set up on the calling thread (the thread's mark).
  bool SetUpHere() const;
  // The calling thread's views; set up first when they are not.
  template <class View>
  View& view(std::size_t index) {
    return static_cast<View&>(*SetUp().at(index));
  }

 private:
  std::string procedure_;
  std::function<Views()> make_;
};

}  // namespace kelvo::frame
