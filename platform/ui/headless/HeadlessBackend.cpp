/*
 * Runs windows from a queue of script actions and prints what a person would see as one JSON
 * object per line. waitForInput performs actions until one posts an input to the window, while
 * messages, calendars and menus take their answers from the same queue. A popup action waits in
 * popup_ until its menu opens, then in exportTo_ until the chosen item delivers text, a file or a
 * print. The first failure empties the queue; from then on dialogs give cautious answers and a
 * waiting window is asked to close once, then aborted. Helpers such as fail, failed and next lock
 * mutex_ themselves, so callers release it first.
 */
#include "platform/ui/headless/HeadlessBackend.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/runtime/SafeFile.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Dump.h"
#include "platform/ui/Report.h"
#include "platform/ui/Window.h"

namespace kelvo::ui {

namespace {

// An indent of -1 keeps the object on one line. Bytes that are not valid UTF-8 come out as the
// replacement character; the default handler would throw instead.
std::string jsonLine(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool isEditable(Kind k) { return k == Kind::Entry || k == Kind::Text || k == Kind::Spin || k == Kind::Combo; }

// A pop-up item as a script names it: no "&", nor the "..." that says it asks for more.
std::string itemName(std::string_view text) {
  // popup passes both the script's option and each item's text through here, so `Exportar` finds
  // an item shown as `Exportar...`. Only a name longer than the dots is cut, so an item that is
  // nothing but dots keeps them.
  std::string name = popupItemLabel(text);
  for (std::string_view dots : { std::string_view("..."), std::string_view("\u2026") })
    if (name.size() > dots.size() && name.ends_with(dots)) name.resize(name.size() - dots.size());
  return std::string(rt::clip(name));
}

bool isPressable(Kind k) { return k == Kind::Button || k == Kind::Item || k == Kind::Check || k == Kind::Radio; }

// What a closed dialog gives when the run has failed: the most cautious button offered.
Button fallback(const Message& m) {
  // The order is the rule: with Yes and No offered it gives No, with Yes and OK it gives OK. The
  // message's default button counts only when none of these four is offered.
  for (Button b : { kCancel, kNo, kOk, kYes })
    if (m.buttons & b) return b;
  return m.defaultButton;
}

}  // namespace

HeadlessBackend::HeadlessBackend(Sink sink) : sink_(std::move(sink)) {
  // Without a sink the lines go to standard output, flushed one by one so that a program reading
  // them through a pipe gets each as it happens.
  if (!sink_) sink_ = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
}

void HeadlessBackend::add(Action action) {
  std::lock_guard lock(mutex_);
  actions_.push_back(std::move(action));
}

// A line that can't be read is queued as an Invalid action instead of failing here, so the actions
// before it still run and the error comes up in its turn with its line number. Blank and comment
// lines queue nothing.
void HeadlessBackend::addLine(std::string_view line, int lineNumber) {
  try {
    if (auto a = parseAction(line)) {
      a->lineNumber = lineNumber;
      add(std::move(*a));
    }
  } catch (const ScriptError& e) {
    Action bad;
    bad.verb = Verb::Invalid;
    bad.text = e.what();
    bad.line = scriptLineText(line);
    bad.lineNumber = lineNumber;
    add(std::move(bad));
  }
}

// Cuts at each '\n'. A newline at the very end leaves nothing to add, and the '\r' of a CRLF
// ending counts as a blank when the line is split.
void HeadlessBackend::addScript(std::string_view text) {
  while (!text.empty()) {
    const auto nl = text.find('\n');
    addLine(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

std::size_t HeadlessBackend::pending() const {
  std::lock_guard lock(mutex_);
  return actions_.size();
}

bool HeadlessBackend::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

std::string HeadlessBackend::firstError() const {
  std::lock_guard lock(mutex_);
  return firstError_;
}

// Has a lock of its own, so lines from different threads don't mix and the sink runs without this
// function holding the queue's lock.
void HeadlessBackend::print(const std::string& line) {
  std::lock_guard lock(printMutex_);
  sink_(line);
}

// The line next() puts into line_ when the queue is empty, so that an error about a script that
// ran out points at its end.
void HeadlessBackend::setEndLine(int lineNumber) {
  std::lock_guard lock(mutex_);
  endLine_ = lineNumber;
}

// Every failure drops the remaining actions, but only the first is kept and printed. With line_ at
// 7, "X" becomes "línea 7: X"; a text that already begins with "línea " keeps its own number.
// Printing waits until the lock is released, because firstError() takes it again.
void HeadlessBackend::fail(std::string_view text) {
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    actions_.clear();
    if (!failed_) {
      failed_ = true;
      firstError_ = line_ > 0 && !text.starts_with("línea ")
                        ? "línea " + std::to_string(line_) + ": " + std::string(text)
                        : std::string(text);
      first = true;
    }
  }
  if (first) print(jsonLine({ { "error", firstError() } }));
}

// For the end of a call: an action still queued had no window to act on and is a failure. It is
// copied, not removed, and its line number goes into line_ first so that the error names that
// line. Also false when the run had failed before.
bool HeadlessBackend::endCall() {
  std::optional<Action> left;
  {
    std::lock_guard lock(mutex_);
    if (!actions_.empty()) left = actions_.front();
    if (left) line_ = left->lineNumber;
  }
  if (left) fail("Acción sin ventana abierta: " + left->line);
  return !failed();
}

// Forgets the script, its pending choices and its error so that another can run. open_ is left
// alone: windows leave it through detach.
void HeadlessBackend::reset() {
  std::lock_guard lock(mutex_);
  actions_.clear();
  closing_.clear();
  popup_.reset();
  exportTo_.reset();
  failed_ = false;
  firstError_.clear();
  line_ = endLine_ = 0;
}

// The window attached last among those still open, or nullptr when there is none.
Window* HeadlessBackend::active() const {
  std::lock_guard lock(mutex_);
  return open_.empty() ? nullptr : open_.back();
}

// nullopt means either that the run has failed or that the script ran out; callers ask failed() to
// tell them apart. Taking an action moves line_ to it, so later errors carry its number.
std::optional<Action> HeadlessBackend::next() {
  std::lock_guard lock(mutex_);
  if (failed_) return std::nullopt;
  if (actions_.empty()) {
    line_ = endLine_;  // the script ran out: at its end
    return std::nullopt;
  }
  Action a = std::move(actions_.front());
  actions_.pop_front();
  line_ = a.lineNumber;
  return a;
}

void HeadlessBackend::attach(Window& window) {
  std::lock_guard lock(mutex_);
  open_.push_back(&window);
}

void HeadlessBackend::detach(Window& window) {
  std::lock_guard lock(mutex_);
  // Removes the window wherever it stands in the list, not just from the end.
  open_.erase(std::remove(open_.begin(), open_.end(), &window), open_.end());
  // Without this, a later window created at the same address would be taken as already asked to
  // close and be aborted at its first wait.
  closing_.erase(&window);
}

void HeadlessBackend::changed(Window&, const Change&) {}

void HeadlessBackend::waitCursor(Window*, bool) {}

// Called when the window has no input left. It returns after posting one input or aborting the
// window; actions that post nothing, such as dump or expect, are done on the spot and the loop
// goes on.
void HeadlessBackend::waitForInput(Window& window) {
  std::optional<Action> unopened;
  {
    std::lock_guard lock(mutex_);
    // popup() empties popup_ when a menu opens, so a value still here means the last popup input
    // opened none. exportTo_ is dropped as well, so that a file named for one menu choice can't
    // reach a later export.
    unopened.swap(popup_);
    exportTo_.reset();
  }
  if (unopened) {
    // The window took the input and waits again without having shown a menu.
    fail("La lista " + unopened->target + " no tiene menú emergente");
  }
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (closing_.count(&window)) {
        // Asked to close and still waiting: give it up rather than hang.
        window.abort("La ventana " + window.procedure() + " no se cerró");
        return;
      }
    }
    std::optional<Action> action = next();
    if (!action) {
      // After an earlier failure the queue is empty too; that error stays the one reported.
      if (!failed()) fail("El guion se acabó con una ventana abierta: " + window.procedure());
      {
        std::lock_guard lock(mutex_);
        // Marked before the close is posted: the window gets this one chance, and if it waits here
        // again the check above aborts it.
        closing_.insert(&window);
      }
      window.post(Input::close());
      return;
    }
    if (perform(window, *action)) return;
  }
}

// Finds the action's control, or fails and gives 0, which is no control's number. `what` is the
// Spanish verb phrase for the errors; passing nullptr also skips the tests for hidden and
// disabled.
int HeadlessBackend::control(Window& window, const Action& action, const char* what) {
  const int n = window.find(action.target);
  if (n == 0) {
    fail("Control desconocido en " + window.procedure() + ": " + action.target);
    return 0;
  }
  if (what == nullptr) return n;
  if (!window.visible(n)) {
    fail(std::string("No se puede ") + what + " " + action.target + ": el control está oculto");
    return 0;
  }
  if (!window.enabled(n)) {
    fail(std::string("No se puede ") + what + " " + action.target + ": el control está deshabilitado");
    return 0;
  }
  return n;
}

// True when an input was posted and the window must run to handle it. False when the action is
// finished or has failed; after a failure the caller's next() gives nothing and the window is
// closed.
bool HeadlessBackend::perform(Window& window, const Action& a) {
  auto wrongKind = [&](int n, const char* what) {
    fail(std::string("No se puede ") + what + " " + a.target + ": es un control de tipo " +
         std::string(kindName(window.kind(n))));
  };
  switch (a.verb) {
    case Verb::Invalid:
      fail(a.text);
      return false;
    case Verb::Expect:
      if (!rt::equalNoCase(window.procedure(), a.target))
        fail("Se esperaba la ventana " + a.target + " y está abierta " + window.procedure());
      return false;
    case Verb::Dump:
      print(dumpLine(window));
      return false;
    case Verb::Rows: {
      // Rows can be read from a hidden or disabled list, hence the nullptr. They are the list's
      // whole view, not just the page shown.
      const int n = control(window, a, nullptr);
      if (n == 0) return false;
      if (window.kind(n) != Kind::List) {
        wrongKind(n, "leer las filas de");
        return false;
      }
      nlohmann::ordered_json j;
      j["rows"] = a.target;
      j["data"] = rowsJson(window, n, window.allRows(n));
      print(jsonLine(j));
      return false;
    }
    case Verb::Select: {
      const int n = control(window, a, "elegir una fila de");
      if (n == 0) return false;
      if (window.kind(n) != Kind::List) {
        wrongKind(n, "elegir una fila de");
        return false;
      }
      const std::size_t shown = window.listPage(n).rows.size();
      // Rows count from 1 within the page last read, not the whole view: with 10 rows shown,
      // `select ?L 11` fails even if the list has more. The parser has refused numbers below 1, so
      // the cast can't wrap.
      if (static_cast<std::size_t>(a.number) > shown) {
        fail("La lista " + a.target + " muestra " + std::to_string(shown) + " filas: no hay fila " +
             std::to_string(a.number));
        return false;
      }
      window.post(Input::select(n, a.number));
      return true;
    }
    case Verb::Type: {
      const int n = control(window, a, "escribir en");
      if (n == 0) return false;
      // A read-only entry is refused here along with the kinds that take no typing.
      if (!isEditable(window.kind(n)) || window.def(n).readOnly) {
        wrongKind(n, "escribir en");
        return false;
      }
      window.post(Input::type(n, a.text));
      return true;
    }
    // Takes a control of any kind, whereas press accepts only buttons, menu items, check boxes and
    // radios. Both post the same input.
    case Verb::Accept: {
      const int n = control(window, a, "aceptar");
      if (n == 0) return false;
      window.post(Input::accept(n));
      return true;
    }
    case Verb::Press: {
      const int n = control(window, a, "pulsar");
      if (n == 0) return false;
      if (!isPressable(window.kind(n))) {
        wrongKind(n, "pulsar");
        return false;
      }
      window.post(Input::accept(n));
      return true;
    }
    case Verb::Tab: {
      const int n = control(window, a, "cambiar de pestaña en");
      if (n == 0) return false;
      if (window.kind(n) != Kind::Sheet) {
        wrongKind(n, "cambiar de pestaña en");
        return false;
      }
      const auto tabs = window.tabs(n);
      if (static_cast<std::size_t>(a.number) > tabs.size()) {
        fail("La hoja " + a.target + " tiene " + std::to_string(tabs.size()) + " pestañas: no hay pestaña " +
             std::to_string(a.number));
        return false;
      }
      // control() has tested only the sheet; the tab is a control with its own hidden and disabled
      // state. Tabs count from 1 in the script, hence the subtraction.
      if (!window.usable(tabs[static_cast<std::size_t>(a.number - 1)])) {
        fail("La pestaña " + std::to_string(a.number) + " de " + a.target + " está oculta o deshabilitada");
        return false;
      }
      window.post(Input::tab(n, a.number));
      return true;
    }
    case Verb::Locate: {
      const int n = control(window, a, "buscar en");
      if (n == 0) return false;
      if (window.kind(n) != Kind::List) {
        wrongKind(n, "buscar en");
        return false;
      }
      window.post(Input::locate(n, a.text));
      return true;
    }
    case Verb::Key:
      window.post(Input::key(a.number));
      return true;
    case Verb::Popup: {
      const int n = control(window, a, "abrir el menú de");
      if (n == 0) return false;
      if (window.kind(n) != Kind::List) {
        wrongKind(n, "abrir el menú de");
        return false;
      }
      {
        std::lock_guard lock(mutex_);
        // Stored before the input is posted, because popup() looks here for the choice as soon as
        // the window opens its menu.
        popup_ = a;
      }
      window.post(Input::popup(n));
      return true;
    }
    case Verb::Answer:
      // An open message takes its answer straight from the queue, so one that gets this far has no
      // message to answer. The same goes for pick and the calendar.
      fail("No hay ningún mensaje abierto: " + a.line);
      return false;
    case Verb::Pick:
      fail("No hay ningún calendario abierto: " + a.line);
      return false;
    case Verb::Close:
      window.post(Input::close());
      return true;
  }
  return false;
}

// Prints the message before looking for its answer, so it shows even in a run that has failed. The
// next action must be an answer naming a button the message offers; anything else fails the run
// and gives the fallback button.
Button HeadlessBackend::message(Window*, const Message& m) {
  nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
  for (Button b : { kYes, kNo, kOk, kCancel })
    if (m.buttons & b) buttons.push_back(std::string(buttonName(b)));
  nlohmann::ordered_json body;
  body["text"] = messageLines(m.text);
  body["caption"] = m.caption;
  body["icon"] = std::string(iconName(m.icon));
  body["buttons"] = std::move(buttons);
  print(jsonLine({ { "message", std::move(body) } }));

  if (failed()) return fallback(m);
  std::optional<Action> a = next();
  if (!a) {
    fail("El guion se acabó con un mensaje abierto: " + messageLines(m.text));
    return fallback(m);
  }
  if (a->verb != Verb::Answer) {
    // An Invalid action carries its own parse error, which says more than that an answer was
    // expected.
    fail(a->verb == Verb::Invalid ? a->text : "Hay un mensaje abierto; se esperaba answer: " + a->line);
    return fallback(m);
  }
  if (!(m.buttons & a->button)) {
    fail("El mensaje no ofrece el botón " + std::string(buttonName(a->button)));
    return fallback(m);
  }
  return a->button;
}

// Ends the script: the text becomes the run's error unless one was recorded before.
void HeadlessBackend::stop(Window*, std::string_view text) { fail(text); }

// nullopt stands for a cancelled calendar as well as for a failed run. A script cancels with
// `answer cancel`; other answers are failures.
std::optional<rt::Date> HeadlessBackend::pickDate(Window*, rt::Date) {
  if (failed()) return std::nullopt;
  std::optional<Action> a = next();
  if (!a) {
    fail("El guion se acabó con el calendario abierto");
    return std::nullopt;
  }
  if (a->verb == Verb::Pick) return a->date;
  if (a->verb == Verb::Answer && a->button == kCancel) return std::nullopt;
  fail(a->verb == Verb::Invalid ? a->text : "Hay un calendario abierto; se esperaba pick: " + a->line);
  return std::nullopt;
}

std::optional<std::size_t> HeadlessBackend::popup(Window& owner, int control, const std::vector<PopupItem>& items) {
  const std::string list = owner.def(control).use;
  nlohmann::ordered_json shown = nlohmann::ordered_json::array();
  for (const PopupItem& item : items)
    shown.push_back({ { "text", popupItemLabel(item.text) }, { "enabled", item.enabled } });
  nlohmann::ordered_json body;
  body["list"] = list;
  body["items"] = std::move(shown);
  print(jsonLine({ { "popup", std::move(body) } }));

  std::optional<Action> a;
  {
    std::lock_guard lock(mutex_);
    // Taken even when the run has failed, so that waitForInput doesn't report a menu that did open
    // as missing.
    a.swap(popup_);
  }
  if (failed()) return std::nullopt;
  // A menu the program opened by itself is answered by the next action.
  if (!a) a = next();
  if (!a) {
    fail("El guion se acabó con un menú emergente abierto en " + list);
    return std::nullopt;
  }
  if (a->verb != Verb::Popup) {
    fail(a->verb == Verb::Invalid ? a->text : "Hay un menú emergente abierto; se esperaba popup: " + a->line);
    return std::nullopt;
  }
  // The action may have been meant for another list's menu, so its target has to match the list
  // this one opened on, without regard to case.
  if (!rt::equalNoCase(a->target, list)) {
    fail("El menú emergente abierto es el de " + list + ", no el de " + a->target);
    return std::nullopt;
  }
  // The first item with this name decides: if it is disabled the run fails, even if a later item
  // has the same name.
  const std::string wanted = itemName(a->text);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!rt::equalNoCase(itemName(items[i].text), wanted)) continue;
    if (!items[i].enabled) {
      fail("La opción «" + wanted + "» del menú de " + list + " está deshabilitada");
      return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    // Keeps the whole action, with its file, format and overwrite, for the delivery the chosen
    // item may start. The index returned counts from 0.
    exportTo_ = *a;
    return i;
  }
  fail("El menú de " + list + " no tiene la opción «" + wanted + "»");
  return std::nullopt;
}

// Takes exportTo_ before anything can return, so the file named serves one delivery only. Copying
// prints the text even if a file was named; a save without a file prints it too.
bool HeadlessBackend::deliverText(Window& owner, TextDelivery kind, const TextMaker& text) {
  std::optional<Action> to;
  {
    std::lock_guard lock(mutex_);
    to.swap(exportTo_);
  }
  if (failed()) return false;
  const std::optional<std::string> body = text();
  // No text means the maker gave up; that is reported to the caller only and doesn't fail the run.
  if (!body) return false;
  if (kind == TextDelivery::Copy || !to || to->file.empty()) {
    print(jsonLine({ { "csv", *body } }));
    return true;
  }
  if (std::string error = rt::writeFileSafely(to->file, *body, { .overwrite = to->overwrite }); !error.empty()) {
    tell(owner, error);
    return false;
  }
  print(jsonLine({ { "export", to->file } }));
  return true;
}

// Shows a write error as a message with only OK, so the script must go on with `answer ok`. Any
// other action there fails the run.
void HeadlessBackend::tell(Window& owner, const std::string& error) {
  message(
      &owner,
      Message{
          .text = error, .caption = owner.title(), .icon = Icon::Exclamation, .buttons = kOk, .defaultButton = kOk });
}

// Chooses the format, then has `write` fill a file through writeFileSafely. True only when
// everything was written and the result line printed.
bool HeadlessBackend::deliverFile(Window& owner, const std::vector<FileFormat>& formats, const FileWriter& write) {
  std::optional<Action> to;
  {
    std::lock_guard lock(mutex_);
    to.swap(exportTo_);
  }
  // The test for no formats must come before front(), which is undefined on an empty vector.
  if (failed() || formats.empty()) return false;
  // The format: as the script says, else by the file's suffix, else the first offered.
  FileFormat format = formats.front();
  if (to && to->format) {
    // A format named in the script must be among those offered. A suffix is only a hint: one that
    // matches nothing leaves the first offered format in place.
    if (std::find(formats.begin(), formats.end(), *to->format) == formats.end()) {
      fail("Esta opción no exporta en formato " + std::string(fileFormatName(*to->format)) + ": " + to->line);
      return false;
    }
    format = *to->format;
  } else if (to) {
    // With csv and xlsx offered in that order, `out.XLSX` gives xlsx and `out.dat` gives csv. If
    // two offered formats share a suffix, the earlier one wins.
    for (FileFormat f : formats)
      if (rt::equalNoCase(std::filesystem::path(to->file).extension().string(),
                          "." + std::string(fileFormatSuffix(f)))) {
        format = f;
        break;
      }
  }
  // Tells a stopped write from a failed one. For a stop, fill answers "-", since an empty answer
  // would mean success and the partial file would be kept; `stopped` is tested before the error,
  // so the "-" is never shown.
  bool stopped = false;
  const auto fill = [&](const std::string& path) -> std::string {
    const std::optional<std::string> written = write(format, path);
    if (!written) stopped = true;
    return written ? *written : std::string("-");
  };
  if (!to || to->file.empty()) {
    // No file named: a text format is printed, as copying does.
    if (format != FileFormat::Csv && format != FileFormat::CsvSpanish) {
      fail("Falta el archivo al que exportar: " + (to ? to->line : std::string()));
      return false;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    // The process id and the window's address keep the exports of other processes and other open
    // windows apart.
    const std::string temp = (dir / ("kelvo-export-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(reinterpret_cast<std::uintptr_t>(&owner)) + ".csv"))
                                 .string();
    std::string error = rt::writeFileSafely(temp, fill, { .overwrite = true });
    std::string text;
    if (error.empty()) {
      // Read in binary so that the printed text has exactly the bytes written, line endings
      // included.
      std::ifstream in(temp, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    // Comes before the returns below, so the temporary file goes whether the write succeeded,
    // stopped or failed. With `ec` a file that can't be removed doesn't throw.
    std::filesystem::remove(temp, ec);
    if (stopped) return false;
    if (!error.empty()) {
      tell(owner, error);
      return false;
    }
    print(jsonLine({ { "csv", text } }));
    return true;
  }
  const std::string error = rt::writeFileSafely(to->file, fill, { .overwrite = to->overwrite });
  if (stopped) return false;
  if (!error.empty()) {
    tell(owner, error);
    return false;
  }
  print(jsonLine({ { "export", to->file }, { "format", std::string(fileFormatName(format)) } }));
  return true;
}

// Without a display, printing means writing a PDF, so the popup action must name a file; its
// format word is not looked at here.
bool HeadlessBackend::print(Window& owner, const Report& report) {
  std::optional<Action> to;
  {
    std::lock_guard lock(mutex_);
    to.swap(exportTo_);
  }
  if (failed()) return false;
  if (!to || to->file.empty()) {
    fail("Sin pantalla, Imprimir escribe un PDF: falta el archivo: " + (to ? to->line : std::string()));
    return false;
  }
  bool stopped = false;
  // The PDF writer answers only with a text, which can't tell a cancelled read from an error. This
  // copy's `rows` passes each call on to the original and notes in `stopped` when it ends early.
  // It refers to locals, so it must not be used after this function returns.
  Report counted = report;
  counted.rows = [&](const std::function<void(const Row&)>& row) {
    const bool whole = report.rows(row);
    if (!whole) stopped = true;
    return whole;
  };
  const std::string error = rt::writeFileSafely(
      to->file, [&](const std::string& path) { return writeReportPdf(counted, path); }, { .overwrite = to->overwrite });
  // A stopped read ends quietly, without a message for the script to answer; other errors go
  // through tell.
  if (stopped) return false;
  if (!error.empty()) {
    tell(owner, error);
    return false;
  }
  print(jsonLine({ { "print", to->file } }));
  return true;
}

void HeadlessBackend::standardAction(Window& window, StdAction action) {
  // Only Help leaves a trace, the window's help context; the other standard actions do nothing
  // here.
  if (action == StdAction::Help) print(jsonLine({ { "help", window.resource().help } }));
}

}  // namespace kelvo::ui
