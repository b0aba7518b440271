#pragma once
// The back end shows window models to a person (Qt) or to a script (headless).
//
// Threads: every call below is made on the window's own thread (the thread that runs the
// window procedure). attach/detach/changed must not block on the back end's own thread
// for long: a back end with its own GUI thread queues the work there and reads the model
// through Window's getters, which are safe from any thread. The blocking dialogs block the
// window's thread until the person answers; the back end shows them on its own thread.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Types.h"
#include "platform/ui/Resource.h"

namespace kelvo::ui {

class Window;

// Message box buttons, combined as flags.
enum Button : unsigned {
  kNoButton = 0,
  kOk = 1,
  kYes = 2,
  kNo = 4,
  kCancel = 8,
};
enum class Icon { None, Exclamation, Question, Information, Stop };

std::string_view buttonName(Button b);  // "ok", "yes", "no", "cancel"; "" for none
std::string_view iconName(Icon icon);   // "exclamation", ...; "" for None

struct Message {
  std::string text{};  // "|" starts a new line
  std::string caption{};
  Icon icon = Icon::None;
  unsigned buttons = kOk;
  Button defaultButton = kNoButton;  // kNoButton: the first offered
};

// The text as shown: each "|" turned into a line break.
std::string messageLines(std::string_view text);

// One item of a pop-up menu. "&" marks the letter that chooses it from the keyboard.
struct PopupItem {
  std::string text{};
  bool enabled = true;
  std::string shortcut{};  // the key that does the same on the list ("Home", "PgDown"); "": none
};

// The item's text without its "&" marks ("&&" stands for one "&"), as the person reads it.
std::string popupItemLabel(std::string_view text);

// Where text the person asked for goes (a list's rows as CSV).
enum class TextDelivery {
  Copy,    // onto the clipboard
  Export,  // into a file the person names
};

// The formats a list can be exported in.
enum class FileFormat {
  Csv,         // comma-separated, as a program reads it (RFC 4180)
  CsvSpanish,  // for a spreadsheet in Spanish: semicolons, decimal comma, UTF-8 with a BOM
  Xlsx,        // a workbook, dates as dates and numbers as numbers
  Pdf,         // the list as a printed report
};
std::string_view fileFormatName(FileFormat format);    // "csv", "csv-es", "xlsx", "pdf"
std::string_view fileFormatSuffix(FileFormat format);  // "csv", "csv", "xlsx", "pdf"

struct Report;

// What changed in a window model, for a back end to redraw.
struct Change {
  enum class What {
    Control,  // hide / disable / required / text / font of `control`
    Value,    // the text shown by `control` (variable redisplayed, typed text)
    Rows,     // the rows or the selected row of list `control`
    Tab,      // the selected tab of sheet `control`
    Focus,    // the focus moved to `control`
    Title,
    Placement,  // the window's position or size
    Columns,    // the column widths of list `control`
    Alerts,
    Timer,
  };
  What what = What::Control;
  int control = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // The window opens: show it. Called from Window::open.
  virtual void attach(Window& window) = 0;
  // The window closes: take it away. Called from Window::close (and ~Window).
  virtual void detach(Window& window) = 0;
  // The model changed; redraw what `change` names.
  virtual void changed(Window& window, const Change& change) = 0;

  // The window is waiting and its input queue is empty: return once an input may have
  // arrived. The default blocks on the queue; a back end whose thread is the caller's
  // turns its own event loop here; the headless one plays the next script action.
  virtual void waitForInput(Window& window);

  // Blocking dialogs. `owner` may be null (no window open).
  virtual Button message(Window* owner, const Message& message) = 0;
  // The runtime's stop dialog: a fatal message; returns once the person acknowledged it.
  virtual void stop(Window* owner, std::string_view text) = 0;
  // Date picker: the chosen date, or nullopt when the person cancelled.
  virtual std::optional<rt::Date> pickDate(Window* owner, rt::Date current) = 0;
  // A read is running (calls nest, each on answered by an off): the wait cursor, and on a
  // desktop a progress dialog once it runs past half a second, whose cancel is
  // Window::cancelReads(). Called around every read a list makes, so it must not wait for a
  // display.
  virtual void waitCursor(Window* owner, bool on) = 0;
  // A pop-up menu over control `control` of `owner` (a list: at the mouse, or at its selected
  // row when asked for from the keyboard): the index of the chosen item in `items`, or nullopt
  // when the person chose none. A disabled item cannot be chosen.
  virtual std::optional<std::size_t> popup(Window& owner, int control, const std::vector<PopupItem>& items) = 0;
  // Hands text to the person: Copy puts it on the clipboard, Export asks for a file and writes
  // it there (UTF-8, replacing the file only once the whole text is written). `text` makes the
  // text on the window's thread, only once it has somewhere to go, so a long text is not made
  // for nothing; nullopt when it could not be made whole (a read stopped or failed), and then
  // nothing is delivered. False when nothing was delivered: that, the person cancelling, or an
  // error they were told about (in Spanish, in a message box).
  using TextMaker = std::function<std::optional<std::string>()>;
  virtual bool deliverText(Window& owner, TextDelivery kind, const TextMaker& text) = 0;

  // Writes a file the person names, in one of `formats` (they choose, where more than one is
  // offered): `write` writes the chosen format to the path it is given, a temporary file in
  // the same folder (writeFileSafely) that takes the chosen name only once `write` answered
  // "" — else the reason, in Spanish, which the person is told, or nullopt when the rows
  // could not all be read (a read stopped), and then nothing is told. An existing file is
  // replaced only when the person said so. False when nothing was written. The default
  // delivers nothing.
  using FileWriter = std::function<std::optional<std::string>(FileFormat format, const std::string& path)>;
  virtual bool deliverFile(Window& owner, const std::vector<FileFormat>& formats, const FileWriter& write);
  // Prints a report (a print preview, then the printer). The rows are read on the window's
  // thread, under the wait cursor, before anything is shown; a read that stopped shows nothing.
  // False when nothing was printed. The default prints nothing.
  virtual bool print(Window& owner, const Report& report);

  // Printer set-up, help contents, the window's help (StdAction::Help)... (the Close action is the Window's own).
  virtual void standardAction(Window& window, StdAction action);
  // The area a window may occupy, in the window's dialog units (for placements that would
  // fall off the screen).
  virtual Rect desktop(const Window& window) const;
};

// The process-wide back end for windows opened from now on. Set by the host; until then
// (and in tests) a headless back end with an empty script, writing to standard output.
Backend& currentBackend();
void setCurrentBackend(Backend* backend);  // nullptr: back to the default headless one

// Dialogs through the back end of `owner` (or the current one when owner is null).
Button messageBox(const Message& message, Window* owner = nullptr);
void stopDialog(std::string_view text, Window* owner = nullptr);
std::optional<rt::Date> datePicker(rt::Date current, Window* owner = nullptr);
void setWaitCursor(bool on, Window* owner = nullptr);

}  // namespace kelvo::ui
