#pragma once
// Small window resources and helpers shared by the window engine tests.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/Resource.h"
#include "platform/ui/Window.h"

namespace kelvo::ui::test {

// A selection list much like the area list: a list with a column group, a select button,
// a sheet with two tabs, a date entry on the first tab, a number display, an "open" button
// that opens another window, close and help buttons.
const WindowResource& listWindow();
// control numbers of listWindow()
enum ListWindowControl { kBrowse = 1, kSelect, kSheet, kTab1, kTab2, kDate, kTotal, kOpen, kClose, kHelp };

// A back end that records what it is told and answers dialogs as set.
class RecordingBackend : public Backend {
 public:
  void attach(Window& w) override { attached.push_back(&w); }
  void detach(Window& w) override { detached.push_back(&w); }
  void changed(Window&, const Change& c) override { changes.push_back(c); }
  Button message(Window*, const Message& m) override {
    messages.push_back(m);
    return answer;
  }
  void stop(Window*, std::string_view text) override { stops.emplace_back(text); }
  std::optional<rt::Date> pickDate(Window*, rt::Date) override { return picked; }
  void waitCursor(Window*, bool) override {}
  std::optional<std::size_t> popup(Window&, int control, const std::vector<PopupItem>& items) override {
    popups.push_back({ control, items });
    return chosen;
  }
  bool deliverText(Window&, TextDelivery kind, const TextMaker& text) override {
    const auto made = text();
    if (made) delivered.push_back({ kind, *made });
    return made.has_value();
  }

  std::vector<Window*> attached, detached;
  std::vector<Change> changes;
  std::vector<Message> messages;
  std::vector<std::string> stops;
  Button answer = kOk;
  std::optional<rt::Date> picked;
  std::vector<std::pair<int, std::vector<PopupItem>>> popups;
  std::optional<std::size_t> chosen;
  std::vector<std::pair<TextDelivery, std::string>> delivered;
};

// Runs an opened window's modal loop like a window procedure: every event goes to
// `onEvent` (false ends the loop); CloseWindow ends it. Returns the events seen.
std::vector<Event> runLoop(Window& window, const std::function<bool(Window&, const Event&)>& onEvent = {});

}  // namespace kelvo::ui::test
