#pragma once
// The blocking dialogs as widgets: built and shown on the GUI thread, each gives its answer
// once finished. The back end runs them modal to their owner window only, so windows of
// other threads stay usable while one waits for an answer.

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Types.h"
#include "platform/ui/Backend.h"

class QCalendarWidget;

namespace kelvo::ui::qt {

// Spanish captions of the message box buttons.
QString spanishButtonText(ui::Button button);

// Message box: text with "|" as line breaks, caption, icon, buttons, default button. Escape
// and the close box answer Cancel, else No, else the only button.
class MessageDialog : public QMessageBox {
  Q_OBJECT

 public:
  MessageDialog(QWidget* parent, const Message& message);
  ui::Button answer() const;
  ui::Button escapeAnswer() const { return escapeAnswer_; }

 private:
  std::vector<std::pair<QAbstractButton*, ui::Button>> buttons_;
  ui::Button escapeAnswer_ = ui::kNoButton;
};

// The runtime's stop dialog: a fatal message acknowledged with one button.
class StopDialog : public MessageDialog {
  Q_OBJECT

 public:
  StopDialog(QWidget* parent, std::string_view text);
};

class DatePickerDialog : public QDialog {
  Q_OBJECT

 public:
  DatePickerDialog(QWidget* parent, rt::Date current);
  std::optional<rt::Date> answer() const;  // nullopt: cancelled
  QCalendarWidget* calendar() const { return calendar_; }

 private:
  QCalendarWidget* calendar_;
};

}  // namespace kelvo::ui::qt
