#pragma once
// What a person does to a window (Input, posted by a back end from any thread) and what the
// window procedure sees (Event, returned by Window::waitEvent on the window's own thread).
//
// The split keeps every change of the model on the window's thread: a back end never
// touches a Window's state, it only posts Inputs; the window takes them in order, applies
// them (typed text, chosen row, chosen tab) and turns those that matter to the program into
// Events. Inputs on a hidden or disabled control, a key that is not alerted, or a row that
// is not shown are dropped there, as a person could not have produced them.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Resource.h"

namespace kelvo::ui {

// Key codes: the Alt modifier (0x400) plus the virtual-key code.
inline constexpr int kAltModifier = 0x400;
inline constexpr int kKeyF11 = 0x7A;
inline constexpr int kKeyF12 = 0x7B;
inline constexpr int kAltF11 = kAltModifier + kKeyF11;  // 1146
inline constexpr int kAltF12 = kAltModifier + kKeyF12;  // 1147

enum class ScrollAction { Up, Down, PageUp, PageDown, Top, Bottom };
std::string_view scrollName(ScrollAction action);  // "up", "down", "pageup", ...

struct Input {
  enum class Kind {
    Type,     // text typed into an entry, not yet accepted (`control`, `text`)
    Accept,   // an entry left / a button or menu item pressed (`control`)
    Select,   // a row chosen on a list (`control`, `number`: 1-based among the rows shown)
    Tab,      // a tab chosen on a sheet (`control`, `number`: 1-based among its tabs)
    Scroll,   // a list scrolled (`control`, `scroll`)
    Locate,   // text typed on a list (`control`, `text`)
    Popup,    // the person asked for a list's pop-up menu (`control`): right-click, menu key
    Key,      // a key pressed (`number`: key code)
    Focus,    // the focus moved to `control`
    Move,     // the window was moved or resized (`at`, dialog units)
    Columns,  // the person set the widths of list `control`'s columns (`widths`, dialog units)
    Close,    // the window's close box
    Timer,    // the window's timer ran out
    Wake,     // nothing: wakes a waiting window (Window::post(Event) from another thread)
  };
  Kind kind = Kind::Close;
  int control = 0;
  std::string text{};
  int number = 0;
  ScrollAction scroll = ScrollAction::Down;
  Rect at{};
  std::vector<int> widths{};

  static Input type(int control, std::string text) { return make(Kind::Type, control, std::move(text)); }
  static Input accept(int control) { return make(Kind::Accept, control); }
  static Input select(int list, int row) { return make(Kind::Select, list, {}, row); }
  static Input tab(int sheet, int n) { return make(Kind::Tab, sheet, {}, n); }
  static Input scrollList(int list, ScrollAction a) {
    Input in = make(Kind::Scroll, list);
    in.scroll = a;
    return in;
  }
  static Input locate(int list, std::string text) { return make(Kind::Locate, list, std::move(text)); }
  static Input popup(int list) { return make(Kind::Popup, list); }
  static Input key(int code) { return make(Kind::Key, 0, {}, code); }
  static Input focus(int control) { return make(Kind::Focus, control); }
  static Input move(Rect at) {
    Input in = make(Kind::Move);
    in.at = at;
    return in;
  }
  static Input columns(int list, std::vector<int> widths) {
    Input in = make(Kind::Columns, list);
    in.widths = std::move(widths);
    return in;
  }
  static Input close() { return make(Kind::Close); }
  static Input timer() { return make(Kind::Timer); }
  static Input wake() { return make(Kind::Wake); }

 private:
  static Input make(Kind kind, int control = 0, std::string text = {}, int number = 0) {
    Input in;
    in.kind = kind;
    in.control = control;
    in.text = std::move(text);
    in.number = number;
    return in;
  }
};

struct Event {
  enum class Kind {
    OpenWindow,    // first event of every window
    Accepted,      // `control` accepted: an entry's text taken into its variable, a button pressed
    NewSelection,  // `control` is a list (another row chosen) or a sheet (another tab chosen)
    AlertKey,      // an alerted key was pressed: `key`
    CloseWindow,   // the person closed the window (close box, a Close standard action)
    Scroll,        // `control` (a list) was scrolled: `scroll`
    Locate,        // `text` was typed on `control` (a list)
    Popup,         // the person asked for the pop-up menu of `control` (a list); the list's
                   // program shows it through the back end (Window::popup)
    Timer,
  };
  Kind kind = Kind::OpenWindow;
  int control = 0;  // 1-based control number; 0 for window events
  int key = 0;
  ScrollAction scroll = ScrollAction::Down;
  std::string text{};

  bool operator==(const Event&) const = default;
};
std::string_view eventName(Event::Kind kind);  // "accepted", "newselection", ...

// A window's queue of Inputs: any thread pushes, the window's thread takes.
class InputQueue {
 public:
  void push(Input input);
  void pushFront(Input input);
  std::optional<Input> tryPop();
  Input pop();                // blocks until an input arrives
  void waitNonEmpty() const;  // blocks until an input is queued, taking none
  bool empty() const;
  std::size_t size() const;
  // Called (on the pushing thread, after the input is queued) on every push; a back end
  // that turns its own event loop while the window waits uses it to stop that loop.
  void onPush(std::function<void()> wake);

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable ready_;
  std::deque<Input> inputs_;
  std::function<void()> wake_;
};

}  // namespace kelvo::ui
