/*
 * Keeps plain pointers to the registered targets, one of them current, and sends navigation
 * through it; a registered target must therefore stay alive until Kill() drops the pointers.
 */
#include "platform/classlib/ToolbarClass.h"

#include "platform/classlib/Level.h"
#include "platform/ui/Events.h"

namespace kelvo::classlib {

void ToolbarClass::Init() {}

void ToolbarClass::Kill() {
  targets_.clear();
  current_ = nullptr;
}

void ToolbarClass::AddTarget(ToolbarTarget& target, int control) {
  target.Control = control;
  // Registering the same target again only updates its control number, so the list holds no
  // duplicates.
  for (ToolbarTarget* t : targets_)
    if (t == &target) return;
  targets_.push_back(&target);
  if (!current_) current_ = &target;
}

void ToolbarClass::SetTarget(int control) {
  // There is no early exit: if two targets share a control number, the one registered last wins.
  for (ToolbarTarget* t : targets_)
    if (t->Control == control) current_ = t;
}

bool ToolbarClass::IsHelpButton(int control) const {
  // 0 is the default HelpButton, so it must not match.
  for (const ToolbarTarget* t : targets_)
    if (control != 0 && t->HelpButton == control) return true;
  return false;
}

bool ToolbarClass::Navigate(int action, rt::Long* vcrRequest) {
  if (!current_) return false;
  if (vcrRequest) *vcrRequest = action;
  const bool done = current_->TakeToolbar(action);
  if (vcrRequest) *vcrRequest = 0;
  return done;
}

int ToolbarClass::TakeEvent(const ui::Event& event) {
  using K = ui::Event::Kind;
  if (event.control != 0 &&
      (event.kind == K::NewSelection || event.kind == K::Scroll || event.kind == K::Locate || event.kind == K::Popup))
    SetTarget(event.control);
  return Level::Benign;
}

}  // namespace kelvo::classlib
