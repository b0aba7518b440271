/*
 * Routes dialogs and wait-cursor calls to the back end that should show them: the owner window's,
 * else the process-wide current one, else a headless default. The current one is a plain pointer
 * held in an atomic and is not owned here, so whoever sets it must keep the object alive while it
 * is in use. The base class's fallback behaviour and the text names of buttons, icons and file
 * formats are here too.
 */
#include "platform/ui/Backend.h"

#include <atomic>

#include "platform/ui/Window.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace kelvo::ui {

std::string_view buttonName(Button b) {
  switch (b) {
    case kOk:
      return "ok";
    case kYes:
      return "yes";
    case kNo:
      return "no";
    case kCancel:
      return "cancel";
    // Combined flags end here as well: kYes | kNo is 6, which matches no single button.
    default:
      return "";
  }
}

std::string_view iconName(Icon icon) {
  switch (icon) {
    case Icon::None:
      return "";
    case Icon::Exclamation:
      return "exclamation";
    case Icon::Question:
      return "question";
    case Icon::Information:
      return "information";
    case Icon::Stop:
      return "stop";
  }
  return "";
}

std::string messageLines(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '|') c = '\n';
  return out;
}

std::string popupItemLabel(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // A doubled mark yields one & and the index skips its twin, so "A && B" reads "A & B"; a
      // single one is dropped, even at the end of the text.
      if (i + 1 < text.size() && text[i + 1] == '&') out += text[++i];
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string_view fileFormatName(FileFormat format) {
  switch (format) {
    case FileFormat::Csv:
      return "csv";
    case FileFormat::CsvSpanish:
      return "csv-es";
    case FileFormat::Xlsx:
      return "xlsx";
    case FileFormat::Pdf:
      return "pdf";
  }
  return "";
}

std::string_view fileFormatSuffix(FileFormat format) {
  return format == FileFormat::CsvSpanish ? "csv" : fileFormatName(format);
}

bool Backend::deliverFile(Window&, const std::vector<FileFormat>&, const FileWriter&) { return false; }
bool Backend::print(Window&, const Report&) { return false; }

void Backend::waitForInput(Window& window) { window.inputs().waitNonEmpty(); }

void Backend::standardAction(Window&, StdAction) {}

Rect Backend::desktop(const Window&) const { return { 0, 0, 1280, 800 }; }

namespace {

std::atomic<Backend*> g_current{ nullptr };

Backend& defaultBackend() {
  static HeadlessBackend headless;
  return headless;
}

}  // namespace

Backend& currentBackend() {
  // Loaded once, so a switch to null on another thread cannot fall between the test and the use.
  Backend* b = g_current.load();
  return b ? *b : defaultBackend();
}

void setCurrentBackend(Backend* backend) { g_current.store(backend); }

namespace {
Backend& backendOf(Window* owner) { return owner ? owner->backend() : currentBackend(); }
}  // namespace

Button messageBox(const Message& message, Window* owner) { return backendOf(owner).message(owner, message); }

void stopDialog(std::string_view text, Window* owner) { backendOf(owner).stop(owner, text); }

std::optional<rt::Date> datePicker(rt::Date current, Window* owner) {
  return backendOf(owner).pickDate(owner, current);
}

void setWaitCursor(bool on, Window* owner) { backendOf(owner).waitCursor(owner, on); }

}  // namespace kelvo::ui
