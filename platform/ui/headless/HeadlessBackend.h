#pragma once
// Headless back end: windows are driven by script actions and inspected as JSON lines.
//
// Actions are taken in order, one at a time, whenever a window waits for input or opens a
// dialog, so they always act on the active window: the innermost window open on the
// waiting thread (a window opened from a button of another waits in its own loop, and the
// actions that follow drive it until it closes). Verbs (the in-call verbs of `kelvo script`):
//
//   expect PROCEDURE   fails unless the waiting window is that procedure's
//   dump               prints the window (Dump.h)
//   rows LIST          prints {"rows": LIST, "data": [[...]]}: every row of the whole view
//   select LIST N      chooses row N (1-based) of the rows shown
//   type CONTROL TEXT  types TEXT into an entry (not yet accepted)
//   accept CONTROL     accepts a control (an entry's text is read into its variable)
//   press CONTROL      presses a button, menu item, check box or radio
//   tab SHEET N        chooses the N-th tab of a sheet
//   locate LIST TEXT   types TEXT on a list
//   key alt+f11|alt+f12
//   popup LIST ITEM [FILE [FORMAT] [overwrite]]   opens the list's pop-up menu and chooses the
//                      item whose text is ITEM (case, "&" and a closing "..." do not count);
//                      the menu prints {"popup": {"list", "items": [{"text", "enabled"}]}}.
//                      Copying prints {"csv": TEXT}; exporting writes FILE in FORMAT (csv,
//                      csv-es, xlsx; without it, xlsx for a name ending in .xlsx, else csv) and
//                      prints {"export": FILE, "format": FORMAT}, or prints {"csv": TEXT} when
//                      no FILE is given; "Exportar PDF..." and "Imprimir..." write FILE as a
//                      PDF ({"export"...} / {"print": FILE}). An existing FILE is replaced only
//                      with `overwrite` (a message box says so); the open database, the
//                      settings file and what is not a regular file never are (rt::SafeFile).
//   answer yes|no|ok|cancel   answers the open message box (cancel also closes the date picker)
//   pick YYYY-MM-DD    answers the open date picker
//   close              closes the window
//
// Every message box prints {"message": {"text", "caption", "icon", "buttons"}} when it opens
// ("text" with its "|" shown as line breaks). An error prints {"error": TEXT} once and makes
// the run fail: the remaining actions are dropped and whatever is open is closed (windows
// get a close, message boxes their Cancel / No / OK, the date picker no date). Errors:
// an unknown verb or control, an action the window cannot take (a hidden or disabled
// control: a person could not use it, so no event is produced; a row or tab that is not
// there; typing into what is not an entry; a list that opens no pop-up menu, a menu item that
// is not there or is disabled), an answer with no dialog open or a dialog
// answered by another verb, a failed expect, the runtime's stop dialog, and a window still
// waiting when no action is left ("the script ran out with a window open"). A window that
// does not close when asked is abandoned with WindowAborted, so a run never hangs.
//
// Controls on a tab that is not the selected one can be used without choosing the tab first
// (only the hide and disable properties count). Timers never fire and the wait cursor is not
// shown: runs are deterministic.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Types.h"
#include "platform/ui/Backend.h"

namespace kelvo::ui {

enum class Verb {
  Invalid,  // a line that did not parse; `text` holds the error, reported when reached
  Expect,
  Dump,
  Rows,
  Select,
  Type,
  Accept,
  Press,
  Tab,
  Locate,
  Key,
  Answer,
  Pick,
  Close,
  Popup,
};

struct Action {
  Verb verb = Verb::Invalid;
  std::string target{};                // CONTROL / LIST / SHEET / PROCEDURE, as written
  std::string text{};                  // TEXT, the pop-up's ITEM; for Invalid the error
  std::string file{};                  // popup: FILE
  std::optional<FileFormat> format{};  // popup: the export's format; none: by FILE's suffix
  bool overwrite = false;              // popup: FILE may be replaced
  int number = 0;                      // select N, tab N, key code
  Button button = kNoButton;           // answer
  rt::Date date = 0;                   // pick
  std::string line{};                  // the line it came from, for messages
  int lineNumber = 0;                  // its line in the script; 0: not known
};

// Splits a script line into words: blanks separate words, a word with blanks is written in
// double quotes (inside them \" is a quote and \\ a backslash), '#' outside quotes starts a
// comment. Throws ScriptError (Spanish) on an unclosed quote.
std::vector<std::string> splitScriptLine(std::string_view line);
// A script line as messages quote it: without its indentation and trailing blanks.
std::string scriptLineText(std::string_view line);

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One in-call action from a line; nullopt for a blank or comment line. Throws ScriptError
// (Spanish) for an unknown verb or wrong arguments.
std::optional<Action> parseAction(std::string_view line);

class HeadlessBackend : public Backend {
 public:
  using Sink = std::function<void(const std::string& jsonLine)>;
  // Output goes to `sink`, one JSON object per call; by default to standard output.
  explicit HeadlessBackend(Sink sink = {});

  void add(Action action);
  // Parses and adds a line; a line that does not parse is queued as an Invalid action and
  // reported when its turn comes, so output stays in script order. With the line's number in
  // the script, every error met while it is played begins "línea N: ".
  void addLine(std::string_view line, int lineNumber = 0);
  // The line errors name once no action is left (the script's `end` of the call).
  void setEndLine(int lineNumber);
  void addScript(std::string_view text);  // several lines
  std::size_t pending() const;            // actions not yet taken

  // The run's outcome.
  bool failed() const;
  std::string firstError() const;
  // Reports an error: prints {"error": text} (the first only) and makes the run fail.
  void fail(std::string_view text);
  // The caller's procedure returned: actions left over are "an action with no window open".
  // Returns false (and fails) when some were left.
  bool endCall();
  // Forget the outcome and any actions left (a new run).
  void reset();

  // Prints one JSON line through the sink (for the script runner's own lines).
  void print(const std::string& jsonLine);

  // The innermost open window (the one the next action drives), or null.
  Window* active() const;

  // Backend
  void attach(Window& window) override;
  void detach(Window& window) override;
  void changed(Window& window, const Change& change) override;
  void waitForInput(Window& window) override;
  Button message(Window* owner, const Message& message) override;
  void stop(Window* owner, std::string_view text) override;
  std::optional<rt::Date> pickDate(Window* owner, rt::Date current) override;
  void waitCursor(Window* owner, bool on) override;
  std::optional<std::size_t> popup(Window& owner, int control, const std::vector<PopupItem>& items) override;
  bool deliverText(Window& owner, TextDelivery kind, const TextMaker& text) override;
  bool deliverFile(Window& owner, const std::vector<FileFormat>& formats, const FileWriter& write) override;
  // Writes the report as a PDF to the file the pop-up action named.
  bool print(Window& owner, const Report& report) override;
  // Help prints {"help": CONTEXT} (the window's help context).
  void standardAction(Window& window, StdAction action) override;

 private:
  std::optional<Action> next();
  bool perform(Window& window, const Action& action);  // true: an input was posted
  int control(Window& window, const Action& action, const char* what);
  void tell(Window& owner, const std::string& error);  // a message box with the error

  Sink sink_;
  std::mutex printMutex_;  // one line at a time
  mutable std::mutex mutex_;
  std::deque<Action> actions_;
  std::vector<Window*> open_;       // in opening order; back() is the active one
  std::set<Window*> closing_;       // asked to close after a failure / the script ran out
  std::optional<Action> popup_;     // a popup action whose menu has not opened yet
  std::optional<Action> exportTo_;  // the pop-up action whose chosen item exports (its file)
  int line_ = 0;                    // the script line being played, for messages
  int endLine_ = 0;
  bool failed_ = false;
  std::string firstError_{};
};

}  // namespace kelvo::ui
