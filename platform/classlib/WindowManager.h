#pragma once
// Window manager: runs one window of a window procedure. Init prepares it (the procedure's
// override opens tables, opens the window, applies rights...), the run loop Ask takes the
// window's events one at a time and hands each to TakeEvent, and Kill ends it. Every step
// answers a level (Level.h): Init's non-zero answer means the window never shows; an event
// handler's Level::Notify means "handled, nothing more to do", Level::Fatal ends the loop.
//
// Everything here runs on the window's own thread (the one that called the procedure).

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/classlib/Level.h"
#include "platform/runtime/Types.h"
#include "platform/ui/Events.h"

namespace kelvo::ui {
class Window;
}

namespace kelvo::classlib {

class ErrorClass;
class ToolbarClass;
class TranslatorClass;
class WindowManager;

// Requests a window is called with, and the responses it ends with (plain enums: they travel
// as ints and bytes through the calling protocol).
enum Response : int {
  RequestCompleted = 1,  // ended by choosing (a list's select button)
  RequestCancelled = 2,  // closed otherwise
};
enum Request : int {
  ChangeRecord = 2,
  SelectRecord = 4,
  ViewRecord = 6,
};

// Something the window manager drives beside its window: the lists of the window.
class WindowComponent {
 public:
  virtual ~WindowComponent() = default;
  // Sees every event before the window manager does; Level::Notify: handled here, the
  // manager does nothing more with it; Level::Fatal ends the window.
  virtual int TakeEvent(const ui::Event& event) {
    (void)event;
    return Level::Benign;
  }
  // The update step: typed values and the selected row back into the record buffers.
  virtual void Update() {}
  // Redisplay; re-read always when forced, otherwise only if what it shows changed.
  virtual void Reset(bool force) { (void)force; }
  virtual void Kill() {}

  WindowManager* Manager = nullptr;  // set by WindowManager::AddItem
};

class WindowManager {
 public:
  WindowManager() = default;
  virtual ~WindowManager() = default;
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // ---- set-up, before Run
  void SetWindow(ui::Window& window) { window_ = &window; }
  ui::Window* Window() const { return window_; }
  // The control that gets the focus when the window opens (0: the window's choice).
  void SetFirstField(int control) { firstField_ = control; }
  int FirstField() const { return firstField_; }
  // The caller's request, as the window was called with it.
  void SetRequest(int request) { request_ = request; }
  int Request() const { return request_; }
  // The window's help button: accepting it shows the window's help page, as the lists'
  // toolbar help button does (0: none).
  void SetHelpControl(int control) { helpControl_ = control; }
  void SetErrors(ErrorClass& errors) { errors_ = &errors; }
  ErrorClass* Errors() const { return errors_; }
  // Toolbar navigation is asked through this variable (the data module's VCRRequest).
  void SetVCRRequest(rt::Long& request) { vcrRequest_ = &request; }
  rt::Long* VCRRequest() const { return vcrRequest_; }
  // A control that, when accepted, ends the window with `response` (the close button: 2).
  void AddItem(int control, int response);
  void AddItem(ToolbarClass& toolbar) { toolbar_ = &toolbar; }
  void AddItem(TranslatorClass& translator) { translator_ = &translator; }
  void AddItem(WindowComponent& component);
  ToolbarClass* Toolbar() const { return toolbar_; }
  TranslatorClass* Translator() const { return translator_; }
  // Procedure number n (1-based, in the order added) for Run(n, request): it runs with the
  // request and answers its response.
  void AddProcedure(std::function<int(int request)> procedure);

  // ---- life
  // The whole window: Init; if it answered 0, the run loop; then Kill. Answers the
  // response (RequestCancelled when none was set).
  int Run();
  // Runs procedure `number` with `request` and answers its response; RequestCancelled
  // when there is no such procedure.
  virtual int Run(int number, int request);

  virtual int Init();
  virtual int Kill();
  // The run loop: takes events until a handler answers Level::Fatal (the window closes).
  // A window its back end gave up on (ui::WindowAborted) ends as cancelled.
  virtual void Ask();
  // Shows the window (texts through the translator first).
  void Open();
  bool Opened() const { return opened_; }
  bool Dead() const { return dead_; }

  // ---- events; CurrentEvent() is the one being handled
  const ui::Event& CurrentEvent() const { return event_; }
  virtual int TakeEvent();
  virtual int TakeWindowEvent();  // events of the window itself (control 0)
  virtual int TakeFieldEvent();   // events of a control
  virtual int TakeAccepted();
  virtual int TakeNewSelection();
  virtual int TakeCloseEvent();

  // Ends the window with `response`.
  void SetResponse(int response);
  void PostCompleted() { SetResponse(RequestCompleted); }
  int Response() const { return response_; }

  // ---- steps the windows call around opening another window
  // The update step: every entry's typed text into its variable, every list's selected row
  // into its record buffers. False when some typed text was refused (it stays typed).
  bool Update();
  // Redisplays the controls and lets every list re-read: always when forced, otherwise
  // where a range value or the sort order changed.
  void Reset(bool force = false);
  // The same reset without redisplaying: for a caller that resets several times in a row and
  // shows the window once at the end (Display).
  void ResetLists(bool force = false);
  void Display();
  // The serial of the forced reset in progress, 0 when none: a list that already read again
  // during it (following its parent's new row) need not read once more.
  std::uint64_t ForcedReset() const { return inForcedReset_ ? forcedResets_ : 0; }

 private:
  ui::Window* window_ = nullptr;
  int helpControl_ = 0;
  int firstField_ = 0;
  int request_ = 0;
  int response_ = 0;
  bool dead_ = false;
  bool opened_ = false;
  bool inForcedReset_ = false;
  std::uint64_t forcedResets_ = 0;
  ErrorClass* errors_ = nullptr;
  rt::Long* vcrRequest_ = nullptr;
  ToolbarClass* toolbar_ = nullptr;
  TranslatorClass* translator_ = nullptr;
  std::map<int, int> items_;  // control -> response
  std::vector<WindowComponent*> components_;
  std::vector<std::function<int(int)>> procedures_;
  ui::Event event_{};
};

}  // namespace kelvo::classlib
