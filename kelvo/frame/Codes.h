#pragma once
// Codes of the calling protocol carried by GlobalRequest / GlobalResponse, and the level
// codes the window and list operations return: the class library's enums, under the module's
// names and as the ints the operations return.

#include "platform/classlib/Level.h"
#include "platform/classlib/WindowManager.h"

namespace kelvo {

// GlobalRequest / a window's own request.
inline constexpr int kRequestChange = classlib::ChangeRecord;  // enables the "2" control rights
inline constexpr int kRequestSelect = classlib::SelectRecord;  // a list's select button is shown
inline constexpr int kRequestViewOnly = classlib::ViewRecord;  // handed on when the user has no rights

// GlobalResponse on exit.
inline constexpr int kResponseCompleted = classlib::RequestCompleted;  // a row chosen
inline constexpr int kResponseCancelled = classlib::RequestCancelled;  // closed, cancelled, refused

// Level codes.
inline constexpr int kLevelBenign = classlib::Benign;  // 0: go on / the window opens
inline constexpr int kLevelFatal = classlib::Fatal;    // 3: fatal; the window never shows
inline constexpr int kLevelNotify = classlib::Notify;  // 5: handled / filtered / no more rows

}  // namespace kelvo
