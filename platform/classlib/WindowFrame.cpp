/*
 * Runs a window made of tables and lists registered beforehand: Init opens the tables, prepares
 * the lists, opens the window and then configures what needs it open, while Kill undoes the steps
 * that were reached. Two members carry that state: filesOpened_ for the tables as a whole and
 * pushedOn_ for the procedure name. The runFrame functions drive a frame from start to end and
 * turn an exception into a cancelled response.
 */
#include "platform/classlib/WindowFrame.h"

#include <exception>
#include <utility>

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/INIClass.h"
#include "platform/classlib/RelationManager.h"
#include "platform/ui/Window.h"

namespace kelvo::classlib {

WindowFrame::WindowFrame(FrameSpec spec) : frame_(std::move(spec)) {}

WindowFrame::~WindowFrame() = default;

int WindowFrame::Control(std::string_view use) const {
  if (use.empty() || !Window()) return 0;
  return Window()->find(use);
}

void WindowFrame::AddTable(RelationManager& relate, bool related) { tables_.push_back({ &relate, related }); }

void WindowFrame::AddList(BrowseClass& list, const ListDecl& decl, ViewManager& view, RelationManager& relate) {
  lists_.push_back({ &list, &decl, &view, &relate });
}

int WindowFrame::Init() {
  if (frame_.errors) {
    frame_.errors->SetProcedureName(frame_.procedure);
    // Remembered before any step that can fail, so Kill makes the matching SetProcedureName() call
    // even when Init stops early.
    pushedOn_ = frame_.errors;
  }
  if (int level = WindowManager::Init(); level != Level::Benign) return level;
  SetFirstField(frame_.firstField);
  if (frame_.vcrRequest) SetVCRRequest(*frame_.vcrRequest);
  if (frame_.errors) SetErrors(*frame_.errors);
  AddItem(toolbar_);
  if (frame_.translator) AddItem(*frame_.translator);
  if (int level = Admit(); level != Level::Benign) return level;
  if (int close = Control(frame_.closeControl)) AddItem(close, RequestCancelled);
  if (int level = OpenTables(); level != Level::Benign) return level;
  // Set only once every table is open; OpenTables has already closed its own when it fails, so
  // Kill must not close them again.
  filesOpened_ = true;
  if (int level = InitLists(); level != Level::Benign) return level;
  Open();
  AfterOpen();
  ConfigureLists();
  if (frame_.settings) frame_.settings->Fetch(frame_.procedure, *Window());
  AddToolbarTargets(Control(frame_.helpControl));
  SetHelpControl(Control(frame_.helpControl));
  SetAlerts();
  return Level::Benign;
}

int WindowFrame::Kill() {
  // Any other level ends here, with tables, settings and procedure name left as they are.
  if (int level = WindowManager::Kill(); level != Level::Benign) return level;
  if (filesOpened_) {
    CloseTables();
    filesOpened_ = false;
  }
  // Settings are stored only for a window that did open, so an Init that failed earlier does not
  // overwrite them.
  if (Opened() && frame_.settings) frame_.settings->Update(frame_.procedure, *Window());
  if (pushedOn_) {
    pushedOn_->SetProcedureName();
    pushedOn_ = nullptr;
  }
  return Level::Benign;
}

int WindowFrame::OpenTables() {
  // opened_ is the count of open tables as well as the index. If the third table fails it is 2,
  // and CloseTables closes tables 1 and 0, leaving the failed one alone.
  for (opened_ = 0; opened_ < tables_.size(); ++opened_) {
    Table& t = tables_[opened_];
    t.relate->SetOpenRelated(t.related);
    // A table that does not open has been reported by the table layer; the window does not
    // show as if the table were empty.
    if (t.relate->Open() != Level::Benign) {
      CloseTables();
      return Level::Fatal;
    }
  }
  return Level::Benign;
}

void WindowFrame::CloseTables() {
  while (opened_ > 0) tables_[--opened_].relate->Close();
}

int WindowFrame::InitLists() {
  for (List& l : lists_)
    if (int level = l.list->Init(*l.decl, *l.view, *l.relate, *this); level != Level::Benign) return level;
  return Level::Benign;
}

void WindowFrame::ConfigureLists() {
  for (List& l : lists_) {
    l.list->Popup.AddTranslator(frame_.translator);
    l.list->Configure(*l.decl);
  }
}

void WindowFrame::AddToolbarTargets(int helpControl) {
  for (List& l : lists_) {
    l.list->AddToolbarTarget(toolbar_);
    l.list->HelpButton = helpControl;
  }
}

int runFrame(WindowFrame& frame, ui::Window& window, std::string* fault) {
  frame.SetWindow(window);
  try {
    frame.BindWindow(window);
    return frame.Run();
  } catch (const std::exception& e) {
    // A fault inside the window: its steps are undone as on any end, and it ends cancelled.
    if (fault) *fault = e.what();
    // A second exception during the undoing is dropped, so the caller still gets the first one's
    // text and a response.
    try {
      frame.Kill();
    } catch (const std::exception&) {
    }
    return RequestCancelled;
  }
}

int runFrame(WindowFrame& frame, const ui::WindowResource& resource, std::string_view faultText) {
  ui::Window window(resource, frame.Frame().procedure);
  std::string fault;
  const int response = runFrame(frame, window, &fault);
  window.close();
  // Shown after the window is closed, from the text kept in `fault`.
  if (!fault.empty() && frame.Frame().errors) frame.Frame().errors->ThrowMessage(std::string(faultText) + fault);
  return response;
}

}  // namespace kelvo::classlib
