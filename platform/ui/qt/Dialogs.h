#pragma once
// The blocking dialogs, shown on the GUI thread over `parent` (may be null).

#include <QString>
#include <optional>
#include <string_view>

#include "platform/runtime/Types.h"
#include "platform/ui/Backend.h"

class QWidget;

namespace kelvo::ui::qt {

// Spanish captions of the message box buttons.
QString buttonText(Button button);

Button showMessage(QWidget* parent, const Message& message);
void showStop(QWidget* parent, std::string_view text);
std::optional<rt::Date> showDatePicker(QWidget* parent, rt::Date current);

}  // namespace kelvo::ui::qt
