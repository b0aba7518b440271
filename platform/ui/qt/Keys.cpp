/*
 * Turns a Qt key press into the window code's number: virtualKey maps the key itself, then the
 * modifier bits are or-ed on top. The event overload only unpacks its key and modifiers for the
 * two-integer one.
 */
#include "platform/ui/qt/Keys.h"

#include <QKeyEvent>

#include "platform/ui/Events.h"

namespace kelvo::ui::qt {

namespace {

// Function keys, letters and digits run consecutively in both numberings, so an offset from the
// first is enough: F5 gives 0x70 + 4 = 0x74.
int virtualKey(int key) {
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x30 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; with the Shift bit it becomes 0x109.
    case Qt::Key_Backtab:
      return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Print:
      return 0x2C;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    default:
      return 0;
  }
}

}  // namespace

int keyCode(int qtKey, int qtModifiers) {
  const int vk = virtualKey(qtKey);
  // Tested before the bits go on, so Shift alone gives 0, not 0x100.
  if (vk == 0) return 0;
  int code = vk;
  if (qtModifiers & Qt::ShiftModifier) code |= kShiftModifier;
  if (qtModifiers & Qt::ControlModifier) code |= kCtrlModifier;
  if (qtModifiers & Qt::AltModifier) code |= kAltModifier;
  return code;
}

int keyCode(const QKeyEvent& event) { return keyCode(event.key(), static_cast<int>(event.modifiers())); }

}  // namespace kelvo::ui::qt
