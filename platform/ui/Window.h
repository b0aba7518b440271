#pragma once
// The window model: a window's controls in resource order with their properties, the
// variables and lists bound to them, its input queue and its modal loop.
//
// Threads: the window belongs to the thread that runs its window procedure ("the window's
// thread"): bindings, list sources and everything that changes the model run there. Back
// ends read the model from their own threads through the const getters below (each takes
// the window's lock and returns a copy) and talk to the window only by post(Input).
//
// Controls are numbered from 1 in resource order, as the window code refers to them
// ("control 5"); find() gives the number of a use label, compared without regard to case.
// A number outside 1..controlCount() throws std::out_of_range: it is a programming error.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Types.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Events.h"
#include "platform/ui/ListSource.h"
#include "platform/ui/Resource.h"

namespace kelvo::ui {

// Thrown by waitEvent when the back end gives up on a window that did not close when asked
// (a script that ran out, or failed, while the window stayed open): it unwinds the window
// procedure so that nothing hangs.
class WindowAborted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A copy of one control's state, for back ends and dumps.
struct ControlState {
  int number = 0;
  Kind kind = Kind::Label;
  std::string use;
  int parent = 0;         // control number of the sheet / tab / menu / option it stands on; 0: none
  bool hidden = false;    // its own property
  bool disabled = false;  // its own property
  bool visible = false;   // not hidden, nor any parent
  bool enabled = false;   // not disabled, nor any parent
  bool required = false;
  std::string text;      // its caption (settable)
  std::string shown;     // what the person sees: an entry's typed text or its variable through
                         // its picture, a display's variable through its picture, else the caption
  bool pending = false;  // typed text not yet taken into the variable
  int tab = 0;           // a sheet: its selected tab, 1-based among its tabs; 0: none
  bool checked = false;  // a check box whose variable is not 0; a radio whose value its group holds
};

class Window {
 public:
  // The resource must outlive the window; a temporary one is kept by the window itself.
  explicit Window(const WindowResource& resource, std::string procedure = {});
  explicit Window(WindowResource&& resource, std::string procedure = {});
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();  // closes the window if it is open

  // ---- identity
  const WindowResource& resource() const { return *resource_; }
  const std::string& procedure() const { return procedure_; }
  void setProcedure(std::string procedure);
  std::string title() const;
  void setTitle(std::string title);

  // ---- controls
  int controlCount() const { return static_cast<int>(controls_.size()); }
  int find(std::string_view use) const;  // 0 when no control has that label
  const ControlDef& def(int control) const;
  Kind kind(int control) const { return def(control).kind; }
  int parent(int control) const;
  std::vector<int> children(int control) const;  // 0: the top-level controls
  Font font(int control) const;                  // the control's, or the window's

  bool hidden(int control) const;
  void setHidden(int control, bool hidden = true);
  bool disabled(int control) const;
  void setDisabled(int control, bool disabled = true);
  bool required(int control) const;
  void setRequired(int control, bool required = true);
  std::string text(int control) const;
  void setText(int control, std::string text);
  // Neither it nor a parent hidden. A control on a tab that is not the selected one still
  // counts as visible: the property is what the program and the rights set.
  bool visible(int control) const;
  bool enabled(int control) const;  // neither it nor a parent disabled
  bool usable(int control) const { return visible(control) && enabled(control); }
  std::string shownText(int control) const;
  ControlState state(int control) const;
  std::vector<ControlState> states() const;  // every control, in order

  // ---- variables (window thread)
  // Binds an entry, display string, spin, combo, check or option group to its variable
  // and shows it.
  void bind(int control, Binding binding);
  const Binding* binding(int control) const;  // nullptr when the control is not bound
  // The update step: every entry's typed text is read through its picture into its
  // variable. A text that does not read (an impossible date, letters in a number) leaves
  // the variable as it was and stays typed, and is reported to the person in Spanish.
  // False when some text was refused.
  bool update();
  // The same for one control (what accepting it does). True when there was nothing typed.
  bool take(int control);
  // Redisplay: every bound control shows its variable again and every list re-reads its
  // page. An entry keeps what the person typed unless its variable changed meanwhile.
  void display();
  void display(int control);

  // ---- lists (window thread, except listPage / selected)
  void bindList(int control, ListSource* source);  // not owned; nullptr unbinds
  ListSource* listSource(int control) const;
  ListPage listPage(int control) const;  // the page last read
  std::size_t selected(int list) const;  // 1-based among the rows shown; 0: none
  // The program chooses a row (1-based among the rows shown); no event is produced.
  void select(int list, std::size_t row);
  // Every row of the list's whole view (source's allRows), or the page when unbound.
  std::vector<Row> allRows(int list);

  // ---- sheets
  std::vector<int> tabs(int sheet) const;   // control numbers of its tabs, in order
  int selectedTab(int sheet) const;         // 1-based among its tabs; 0: none
  int selectedTabControl(int sheet) const;  // control number of the selected tab; 0: none
  void selectTab(int sheet, int n);         // the program chooses; no event

  // ---- focus, placement, alerts, timer
  int focus() const;
  void setFocus(int control);
  Rect placement() const;  // dialog units
  void setPlacement(Rect at);
  // The widths the person gave list `control`'s columns: one per column of its format, in
  // dialog units, 0 for a column left as its resource has it; empty when none was changed.
  std::vector<int> columnWidths(int control) const;
  void setColumnWidths(int control, std::vector<int> widths);
  void alert(int key);
  void unalert(int key);
  bool alerted(int key) const;
  void setTimer(int hundredths);  // 0: no timer
  int timer() const;

  // ---- life
  // The back end this window opens on; by default the current one at construction.
  void setBackend(Backend& backend);
  Backend& backend() const { return *backend_; }
  // Shows the window on its back end; the first event is OpenWindow.
  void open();
  void close();
  bool isOpen() const;

  // ---- events
  // Any thread: what the person did.
  // From any thread. A close input also cancels the lists' reads in progress, so that a window
  // busy reading a long range still closes at once.
  void post(Input input);
  // From any thread: cancels the reads in progress of every list (ListSource::cancel).
  void cancelReads();
  // The program posts an event to itself (for example a select button ending the window);
  // it comes before any input still queued.
  void post(Event event);
  InputQueue& inputs() { return inputs_; }
  // Window thread: the next event for the program. Redisplays, then takes inputs in order,
  // waiting on the back end while there are none. Throws WindowAborted when the back end
  // gave the window up (see above).
  Event waitEvent();
  // Window thread: like waitEvent, but returns nullopt instead of waiting.
  std::optional<Event> pollEvent();
  // Back ends: waitEvent will throw WindowAborted from now on.
  void abort(std::string reason);

  // ---- dialogs, through this window's back end
  Button message(const Message& message);
  void stop(std::string_view text);
  std::optional<rt::Date> pickDate(rt::Date current);
  void waitCursor(bool on);
  // A pop-up menu over `control` (Backend::popup): the chosen item's index, or nullopt.
  std::optional<std::size_t> popup(int control, const std::vector<PopupItem>& items);
  // Text to the clipboard or a file the person names (Backend::deliverText).
  bool deliverText(TextDelivery kind, const Backend::TextMaker& text);
  // A file the person names, in a format they choose (Backend::deliverFile).
  bool deliverFile(const std::vector<FileFormat>& formats, const Backend::FileWriter& write);
  bool print(const Report& report);  // Backend::print
  void showHelp();                   // the window's help page (StdAction::Help)

 private:
  struct Control;
  Control& at(int control);
  const Control& at(int control) const;
  bool visibleLocked(int control) const;
  bool enabledLocked(int control) const;
  ControlState stateLocked(int control) const;
  std::string formatLocked(const Control& c, const rt::Value& value) const;
  void notify(Change::What what, int control = 0);
  std::optional<Event> apply(Input input);
  bool takeText(int control);
  void refreshValue(int control);
  void refreshList(int control);

  Window(std::unique_ptr<const WindowResource> owned, std::string procedure);

  std::unique_ptr<const WindowResource> owned_;  // a temporary resource, kept
  const WindowResource* resource_;
  std::string procedure_;
  Backend* backend_;

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::string title_;
  int focus_ = 0;
  Rect placement_;
  std::map<int, std::vector<int>> columnWidths_;
  std::set<int> alerts_;
  int timer_ = 0;
  bool open_ = false;
  std::string aborted_;  // reason; empty: not aborted
  std::deque<Event> posted_;
  InputQueue inputs_;
};

// The wait cursor of `window` (none for nullptr) while the guard lives: the span of a read.
class WaitCursor {
 public:
  explicit WaitCursor(Window* window) : window_(window) {
    if (window_) window_->waitCursor(true);
  }
  ~WaitCursor() {
    if (window_) window_->waitCursor(false);
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Window* window_;
};

}  // namespace kelvo::ui
