#pragma once
// The Qt 6 Widgets back end: every open window model mirrored in a top-level widget on the
// GUI thread (the thread of the QApplication).
//
// Threads. Window procedures run on their callers' threads; every Backend call below comes
// from there and is carried out on the GUI thread: attach, detach, the dialogs, desktop and
// standardAction block the window's thread until the GUI thread has done them (direct calls
// when the window's thread is the GUI thread); changed() only queues the redraw, coalesced
// per window, so a window's thread never waits for painting. What the person does goes back
// through Window::post. The GUI thread must keep its event loop turning (QApplication::exec,
// or a window procedure of its own waiting in waitForInput) for as long as windows are open.
//
//   QApplication app(argc, argv);                    // main thread = GUI thread
//   kelvo::ui::qt::QtBackend backend({.resourceDir = "kelvo/resources"});
//   kelvo::ui::setCurrentBackend(&backend);
//   std::thread([] { KEVLO_SLCARE(); }).detach();    // a window procedure on its own thread
//   app.exec();
//
// A window procedure may also be called on the GUI thread itself (from a menu slot): its
// modal loop then turns a QEventLoop until the window has input.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Types.h"
#include "platform/ui/Backend.h"

class QString;
class QWidget;
class QAction;

namespace kelvo::ui::qt {

struct QtOptions {
  // Where the icons and pictures the resources name are ("select.ico", the background image).
  std::filesystem::path resourceDir{};
  // Where the help pages are; empty: the folder "help" among the resource files.
  std::filesystem::path helpDir{};
};

class QtBackend : public Backend {
 public:
  // On the GUI thread, once the QApplication exists.
  explicit QtBackend(QtOptions options = {});
  ~QtBackend() override;  // on the GUI thread, after every window has closed
  QtBackend(const QtBackend&) = delete;
  QtBackend& operator=(const QtBackend&) = delete;

  // Backend
  void attach(Window& window) override;
  void detach(Window& window) override;
  void changed(Window& window, const Change& change) override;
  void waitForInput(Window& window) override;
  Button message(Window* owner, const Message& message) override;
  void stop(Window* owner, std::string_view text) override;
  std::optional<rt::Date> pickDate(Window* owner, rt::Date current) override;
  void waitCursor(Window* owner, bool on) override;
  // A QMenu at the place the person asked for it (ListView::takePopupPosition).
  std::optional<std::size_t> popup(Window& owner, int control, const std::vector<PopupItem>& items) override;
  // Copy: the clipboard. Export: a file dialog, then the file written from the window's
  // thread; a failure is told in a message box.
  bool deliverText(Window& owner, TextDelivery kind, const TextMaker& text) override;
  // A file dialog offering the formats as file types; the file written from the window's
  // thread (writeFileSafely), an existing one only once the person said to replace it.
  bool deliverFile(Window& owner, const std::vector<FileFormat>& formats, const FileWriter& write) override;
  // Qt's print preview over the application's printer. The rows are read first, on the
  // window's thread under the wait cursor (spoolReport); the preview then paints them on the
  // GUI thread each time it or the printer asks for its pages.
  bool print(Window& owner, const Report& report) override;
  // Printer set-up: the application's printer. Help: the help viewer (HelpViewer.h).
  void standardAction(Window& window, StdAction action) override;
  Rect desktop(const Window& window) const override;

  // ---- GUI thread (host and tests)
  // The top-level widget of an open window; null when it is not open here.
  QWidget* widget(const Window& window) const;
  // The widget of control n (a tab: its page); null for menus, items and unknown controls.
  QWidget* controlWidget(const Window& window, int control) const;
  QAction* menuAction(const Window& window, int control) const;  // a Menu's or an Item's
  // The help viewer, once some help was asked for; null before.
  QWidget* helpViewer() const;
  std::size_t openWindows() const;
  // Asks every open window to close, as its close box would (the host is quitting).
  void closeAll();
  // Applies the redraws queued so far (they are otherwise applied when the event loop turns).
  void flush();

  // ---- any thread
  // Saves a picture of the window as it is drawn now to `path` (PNG). False when the window is
  // not open here or the file cannot be written.
  bool saveScreenshot(const Window& window, const std::string& path);

  struct Impl;

 private:
  std::optional<std::pair<QString, FileFormat>> askFile(Window& owner, const std::vector<FileFormat>& formats);
  void tell(Window& owner, const std::string& error);

  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::ui::qt
