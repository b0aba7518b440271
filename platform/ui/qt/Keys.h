#pragma once
// Key codes as the window code knows them: a virtual-key code plus modifier bits
// (Shift 0x100, Ctrl 0x200, Alt 0x400), so Alt+F11 is 1146 and Alt+F12 1147.

class QKeyEvent;

namespace kelvo::ui::qt {

inline constexpr int kShiftModifier = 0x100;
inline constexpr int kCtrlModifier = 0x200;

// The code of a key press; 0 for keys that have none (a lone modifier, dead keys).
int keyCode(const QKeyEvent& event);
// The same from a Qt key and its modifiers.
int keyCode(int qtKey, int qtModifiers);

}  // namespace kelvo::ui::qt
