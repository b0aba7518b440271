/*
 * Builds the message, stop and date dialogs as Qt widgets and turns the way each was closed back
 * into a ui::Button or rt::Date. The constructors do the setup and settle what closing without a
 * choice means; answer() only reads the outcome, so call it once the dialog has finished.
 * MessageDialog keeps each button widget beside its ui::Button value, because Qt reports the
 * widget and the caller needs the value.
 */
#include "platform/ui/qt/Dialogs.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/runtime/Date.h"

namespace kelvo::ui::qt {

QString spanishButtonText(ui::Button button) {
  switch (button) {
    case ui::kOk:
      return QStringLiteral("Aceptar");
    case ui::kYes:
      return QStringLiteral("&Sí");
    case ui::kNo:
      return QStringLiteral("&No");
    case ui::kCancel:
      return QStringLiteral("Cancelar");
    default:
      return {};
  }
}

MessageDialog::MessageDialog(QWidget* parent, const Message& message) : QMessageBox(parent) {
  setObjectName(QStringLiteral("message"));
  setWindowModality(Qt::WindowModal);
  setWindowTitle(QString::fromStdString(message.caption));
  setTextFormat(Qt::PlainText);
  setText(QString::fromStdString(ui::messageLines(message.text)));
  switch (message.icon) {
    case ui::Icon::Exclamation:
      setIcon(QMessageBox::Warning);
      break;
    case ui::Icon::Question:
      setIcon(QMessageBox::Question);
      break;
    case ui::Icon::Information:
      setIcon(QMessageBox::Information);
      break;
    case ui::Icon::Stop:
      setIcon(QMessageBox::Critical);
      break;
    case ui::Icon::None:
      setIcon(QMessageBox::NoIcon);
      break;
  }
  // A message that names no buttons still gets an OK, so there is something to acknowledge it
  // with.
  const unsigned offered = message.buttons == ui::kNoButton ? unsigned{ ui::kOk } : message.buttons;
  struct Offer {
    ui::Button button;
    QMessageBox::ButtonRole role;
  };
  // Buttons are added in this order, so `first` below is Yes when offered, else No, OK or Cancel.
  // The role lets Qt place each one by the platform's convention.
  const Offer order[] = { { ui::kYes, QMessageBox::YesRole },
                          { ui::kNo, QMessageBox::NoRole },
                          { ui::kOk, QMessageBox::AcceptRole },
                          { ui::kCancel, QMessageBox::RejectRole } };
  QPushButton* first = nullptr;
  QPushButton* chosenDefault = nullptr;
  QPushButton* escape = nullptr;
  for (const Offer& o : order) {
    if (!(offered & o.button)) continue;
    QPushButton* b = addButton(spanishButtonText(o.button), o.role);
    b->setObjectName(QString::fromLatin1(ui::buttonName(o.button).data()));
    buttons_.emplace_back(b, o.button);
    if (!first) first = b;
    if (o.button == message.defaultButton) chosenDefault = b;
    // Cancel wins over No: with Yes, No and Cancel, No is passed over and Cancel becomes the
    // escape; with Yes and No it is No. With Yes and OK neither matches, and escapeAnswer_ stays
    // kNoButton.
    if (o.button == ui::kCancel || (o.button == ui::kNo && !(offered & ui::kCancel))) {
      escape = b;
      escapeAnswer_ = o.button;
    }
  }
  // A default that is not among the offered buttons falls back on the first one added.
  setDefaultButton(chosenDefault ? chosenDefault : first);
  if (!escape && buttons_.size() == 1) {
    escape = first;
    escapeAnswer_ = buttons_.front().second;
  }
  if (escape) setEscapeButton(escape);
}

// When the clicked button is null or matches no pair, the escape answer stands.
ui::Button MessageDialog::answer() const {
  QAbstractButton* clicked = clickedButton();
  for (const auto& [b, which] : buttons_)
    if (b == clicked) return which;
  return escapeAnswer_;
}

StopDialog::StopDialog(QWidget* parent, std::string_view text)
    : MessageDialog(parent, Message{ .text = std::string(text),
                                     .caption = "Error fatal",
                                     .icon = ui::Icon::Stop,
                                     .buttons = ui::kOk,
                                     .defaultButton = ui::kOk }) {
  // Runs after the base constructor, so it replaces the name "message" set there.
  setObjectName(QStringLiteral("stop"));
}

DatePickerDialog::DatePickerDialog(QWidget* parent, rt::Date current) : QDialog(parent) {
  setObjectName(QStringLiteral("datePicker"));
  setWindowModality(Qt::WindowModal);
  setWindowTitle(QStringLiteral("Calendario"));
  calendar_ = new QCalendarWidget(this);
  calendar_->setObjectName(QStringLiteral("calendar"));
  calendar_->setGridVisible(true);
  calendar_->setFirstDayOfWeek(Qt::Monday);
  calendar_->setLocale(QLocale(QLocale::Spanish));
  calendar_->setMinimumDate(QDate(1801, 1, 1));
  calendar_->setMaximumDate(QDate(9999, 12, 31));
  const rt::Ymd ymd = rt::ymdFromDate(current);
  // Year 0 means there is no current date to show, and the calendar opens on today.
  calendar_->setSelectedDate(ymd.year ? QDate(ymd.year, ymd.month, ymd.day) : QDate::currentDate());
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(spanishButtonText(ui::kOk), QDialogButtonBox::AcceptRole)->setObjectName("ok");
  buttons->addButton(spanishButtonText(ui::kCancel), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double click or Enter on a day accepts it without going through the OK button.
  connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(calendar_);
  layout->addWidget(buttons);
}

std::optional<rt::Date> DatePickerDialog::answer() const {
  if (result() != QDialog::Accepted) return std::nullopt;
  const QDate d = calendar_->selectedDate();
  const rt::Date date = rt::dateFromYmd(d.year(), d.month(), d.day());
  // A 0 from the conversion counts as no date, so callers get nullopt and never a picked 0.
  if (date == 0) return std::nullopt;
  return date;
}

}  // namespace kelvo::ui::qt
