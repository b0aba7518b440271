/*
 * Gives scroll actions and events their text names, and carries Inputs from the threads that push
 * them to the one that takes them. One mutex guards both the deque and the wake callback, and the
 * condition variable tells waiters that something was queued.
 */
#include "platform/ui/Events.h"

namespace kelvo::ui {

std::string_view scrollName(ScrollAction action) {
  switch (action) {
    case ScrollAction::Up:
      return "up";
    case ScrollAction::Down:
      return "down";
    case ScrollAction::PageUp:
      return "pageup";
    case ScrollAction::PageDown:
      return "pagedown";
    case ScrollAction::Top:
      return "top";
    case ScrollAction::Bottom:
      return "bottom";
  }
  return "?";
}

std::string_view eventName(Event::Kind kind) {
  switch (kind) {
    case Event::Kind::OpenWindow:
      return "openwindow";
    case Event::Kind::Accepted:
      return "accepted";
    case Event::Kind::NewSelection:
      return "newselection";
    case Event::Kind::AlertKey:
      return "alertkey";
    case Event::Kind::CloseWindow:
      return "closewindow";
    case Event::Kind::Scroll:
      return "scroll";
    case Event::Kind::Locate:
      return "locate";
    case Event::Kind::Popup:
      return "popup";
    case Event::Kind::Timer:
      return "timer";
  }
  return "?";
}

void InputQueue::push(Input input) {
  // The callback is copied under the lock but run after it is released, since a callback that used
  // this queue would otherwise deadlock on the mutex.
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    inputs_.push_back(std::move(input));
    wake = wake_;
  }
  // A thread in waitNonEmpty() takes nothing, so waking just one waiter could leave a thread
  // blocked in pop() with an input queued.
  ready_.notify_all();
  if (wake) wake();
}

// The input goes ahead of those already waiting, so two calls in a row come out in reverse order.
void InputQueue::pushFront(Input input) {
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    inputs_.push_front(std::move(input));
    wake = wake_;
  }
  ready_.notify_all();
  if (wake) wake();
}

std::optional<Input> InputQueue::tryPop() {
  std::lock_guard lock(mutex_);
  if (inputs_.empty()) return std::nullopt;
  Input in = std::move(inputs_.front());
  inputs_.pop_front();
  return in;
}

Input InputQueue::pop() {
  std::unique_lock lock(mutex_);
  // The predicate is tested again after each wake-up, with the lock held, so front() always has an
  // element.
  ready_.wait(lock, [this] { return !inputs_.empty(); });
  Input in = std::move(inputs_.front());
  inputs_.pop_front();
  return in;
}

void InputQueue::waitNonEmpty() const {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [this] { return !inputs_.empty(); });
}

bool InputQueue::empty() const {
  std::lock_guard lock(mutex_);
  return inputs_.empty();
}

std::size_t InputQueue::size() const {
  std::lock_guard lock(mutex_);
  return inputs_.size();
}

// Replaces the earlier callback; an empty function turns it off. A push that had already copied
// the earlier one may still call it after this returns.
void InputQueue::onPush(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

}  // namespace kelvo::ui
