#pragma once
// Toolbar: one per window, shared by its window manager and every list. Lists register as
// its targets; the navigation it is asked for goes to the current target (the list the
// person last worked on).

#include <string>
#include <vector>

#include "platform/runtime/Types.h"

namespace kelvo::ui {
struct Event;
}

namespace kelvo::classlib {

class ToolbarTarget {
 public:
  virtual ~ToolbarTarget() = default;
  // Navigation asked of the target (ToolbarClass::Action). True when it did something.
  virtual bool TakeToolbar(int action) {
    (void)action;
    return false;
  }
  int Control = 0;     // the list control the target stands for
  int HelpButton = 0;  // the window's help control, given by the window
};

class ToolbarClass {
 public:
  enum Action { Top = 1, PageUp, Up, Down, PageDown, Bottom, Select, Help };

  void Init();
  void Kill();  // forgets the targets

  void AddTarget(ToolbarTarget& target, int control);
  // The target whose control is `control` becomes the current one (unknown: no change).
  void SetTarget(int control);
  ToolbarTarget* Target() const { return current_; }
  // Whether `control` is the help button of one of the targets.
  bool IsHelpButton(int control) const;
  const std::vector<ToolbarTarget*>& Targets() const { return targets_; }

  // Navigation for the current target; `vcrRequest` (the window's VCRRequest) is set to
  // the action while the target runs it and back to 0 after. True when done.
  bool Navigate(int action, rt::Long* vcrRequest = nullptr);

  // The window manager shows it every event first: a list the person chose a row on, or
  // typed on, becomes the current target. Returns a level (always Benign: the event goes on).
  int TakeEvent(const ui::Event& event);

 private:
  std::vector<ToolbarTarget*> targets_;
  ToolbarTarget* current_ = nullptr;
};

}  // namespace kelvo::classlib
