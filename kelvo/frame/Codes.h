#pragma once
// Codes of the calling protocol carried by GlobalRequest / GlobalResponse, and the level
// codes the window and list operations return (the latter are the class library's).

#include "platform/classlib/Level.h"

namespace kelvo {

// GlobalRequest / a window's own request.
inline constexpr int kRequestChange = 2;    // change: enables the "2" clause of the control rights
inline constexpr int kRequestSelect = 4;    // select: a list's select button is shown
inline constexpr int kRequestViewOnly = 6;  // handed to sub-procedures when the user has no rights

// GlobalResponse on exit.
inline constexpr int kResponseCompleted = 1;  // a row was chosen with a select button
inline constexpr int kResponseCancelled = 2;  // closed, cancelled, or refused by the access check

// Level codes.
inline constexpr int kLevelBenign = classlib::Level::Benign;  // 0: go on / the window opens
inline constexpr int kLevelFatal = classlib::Level::Fatal;    // 3: fatal; the window never shows
inline constexpr int kLevelNotify = classlib::Level::Notify;  // 5: handled / filtered / no more rows

}  // namespace kelvo
