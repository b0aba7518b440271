/*
 * Drives one window from preparation to its response: Run calls Init, opens the window if Init
 * left it closed, loops in Ask and then calls Kill. An event passes the toolbar, then the
 * components in the order they were added, and reaches the window or control handlers if no
 * component took it. SetResponse ends the window indirectly: it stores the answer and posts a
 * close event, whose handler answers Level::Fatal to stop the loop. Components are held by plain
 * pointer, so they must stay alive until Kill has run.
 */
#include "platform/classlib/WindowManager.h"

#include "platform/classlib/ToolbarClass.h"
#include "platform/classlib/TranslatorClass.h"
#include "platform/db/ReadGroup.h"
#include "platform/ui/Window.h"

namespace kelvo::classlib {

void WindowManager::AddItem(int control, int response) { items_[control] = response; }

void WindowManager::AddItem(WindowComponent& component) {
  component.Manager = this;
  // A component added twice stays once in the list, so it does not get the same event or reset
  // twice.
  for (WindowComponent* c : components_)
    if (c == &component) return;
  components_.push_back(&component);
}

void WindowManager::AddProcedure(std::function<int(int)> procedure) { procedures_.push_back(std::move(procedure)); }

int WindowManager::Run() {
  if (Init() == Level::Benign) {
    if (!window_->isOpen()) Open();
    Ask();
  }
  // Runs even when Init refused, so an override of Kill must cope with an Init that stopped
  // halfway.
  Kill();
  return response_ == 0 ? RequestCancelled : response_;
}

int WindowManager::Run(int number, int request) {
  if (number < 1 || static_cast<std::size_t>(number) > procedures_.size() || !procedures_[number - 1])
    return RequestCancelled;
  return procedures_[static_cast<std::size_t>(number) - 1](request);
}

int WindowManager::Init() {
  dead_ = false;
  opened_ = false;
  response_ = 0;
  return window_ ? Level::Benign : Level::Fatal;
}

int WindowManager::Kill() {
  if (dead_) return Level::Notify;
  // Set before the components are told, so a Kill called back from one of them answers Notify
  // instead of starting over.
  dead_ = true;
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) (*it)->Kill();
  return Level::Benign;
}

void WindowManager::Open() {
  if (!window_ || window_->isOpen()) return;
  if (translator_) translator_->TranslateWindow(*window_);
  window_->open();
  opened_ = true;
}

void WindowManager::Ask() {
  if (dead_ || !window_) return;
  // A window opened from inside a refresh of another's lists neither waits with their reads
  // held nor reads its own events in their transaction.
  const db::ReadGroup::Pause outside;
  for (;;) {
    try {
      event_ = window_->waitEvent();
    } catch (const ui::WindowAborted&) {
      if (response_ == 0) response_ = RequestCancelled;
      return;
    }
    if (TakeEvent() == Level::Fatal) return;
  }
}

int WindowManager::TakeEvent() {
  if (toolbar_) toolbar_->TakeEvent(event_);
  // The lists' help button shows the window's help page.
  if (window_ && event_.kind == ui::Event::Kind::Accepted && event_.control != 0 &&
      (event_.control == helpControl_ || (toolbar_ && toolbar_->IsHelpButton(event_.control))))
    window_->showHelp();
  for (WindowComponent* c : components_) {
    const int level = c->TakeEvent(event_);
    if (level != Level::Benign) return level;
  }
  return event_.control == 0 ? TakeWindowEvent() : TakeFieldEvent();
}

int WindowManager::TakeWindowEvent() {
  switch (event_.kind) {
    case ui::Event::Kind::OpenWindow:
      if (firstField_ > 0 && firstField_ <= window_->controlCount()) window_->setFocus(firstField_);
      Reset(true);
      return Level::Benign;
    case ui::Event::Kind::CloseWindow:
      return TakeCloseEvent();
    default:
      return Level::Benign;
  }
}

int WindowManager::TakeFieldEvent() {
  switch (event_.kind) {
    case ui::Event::Kind::Accepted:
      return TakeAccepted();
    case ui::Event::Kind::NewSelection:
      return TakeNewSelection();
    default:
      return Level::Benign;
  }
}

int WindowManager::TakeAccepted() {
  auto it = items_.find(event_.control);
  if (it != items_.end()) SetResponse(it->second);
  return Level::Benign;
}

int WindowManager::TakeNewSelection() { return Level::Benign; }

int WindowManager::TakeCloseEvent() {
  // A response set earlier is kept: the close posted by SetResponse(1) still ends with 1, while a
  // close with nothing set gives 2.
  if (response_ == 0) response_ = RequestCancelled;
  return Level::Fatal;
}

void WindowManager::SetResponse(int response) {
  response_ = response;
  if (window_ && window_->isOpen()) window_->post(ui::Event{ ui::Event::Kind::CloseWindow });
}

bool WindowManager::Update() {
  const bool ok = window_ ? window_->update() : true;
  // The lists are updated even when some typed text was refused; the answer tells of the window's
  // entries alone.
  for (WindowComponent* c : components_) c->Update();
  return ok;
}

void WindowManager::Reset(bool force) {
  ResetLists(force);
  Display();
}

void WindowManager::ResetLists(bool force) {
  // The lists read one after another at once: one read transaction, one state of the data.
  const db::ReadGroup reads;
  // Takes `outer` before the flag is raised: a forced reset nested in another finds the flag set,
  // so it keeps the outer serial and leaves the flag alone on exit. The destructor lowers the flag
  // even if a component's Reset throws.
  struct Pass {
    bool& in;
    bool outer;
    ~Pass() {
      if (outer) in = false;
    }
  } pass{ inForcedReset_, force && !inForcedReset_ };
  if (pass.outer) {
    ++forcedResets_;
    inForcedReset_ = true;
  }
  for (WindowComponent* c : components_) c->Reset(force);
}

void WindowManager::Display() {
  if (window_ && window_->isOpen()) window_->display();
}

}  // namespace kelvo::classlib
