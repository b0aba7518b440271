#include "platform/ui/qt/Dialogs.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/runtime/Date.h"

namespace kelvo::ui::qt {

QString buttonText(Button button) {
  switch (button) {
    case kOk: return QStringLiteral("Aceptar");
    case kYes: return QStringLiteral("&Sí");
    case kNo: return QStringLiteral("&No");
    case kCancel: return QStringLiteral("Cancelar");
    default: return {};
  }
}

Button showMessage(QWidget* parent, const Message& message) {
  QMessageBox box(parent);
  box.setWindowTitle(QString::fromStdString(message.caption));
  box.setText(QString::fromStdString(messageLines(message.text)));
  box.setTextFormat(Qt::PlainText);
  switch (message.icon) {
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Stop: box.setIcon(QMessageBox::Critical); break;
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
  }
  const unsigned offered = message.buttons == kNoButton ? unsigned{kOk} : message.buttons;
  struct Offer {
    Button button;
    QMessageBox::ButtonRole role;
  };
  const Offer order[] = {{kYes, QMessageBox::YesRole},
                         {kNo, QMessageBox::NoRole},
                         {kOk, QMessageBox::AcceptRole},
                         {kCancel, QMessageBox::RejectRole}};
  QPushButton* first = nullptr;
  QPushButton* escape = nullptr;
  std::vector<std::pair<QAbstractButton*, Button>> buttons;
  for (const Offer& o : order) {
    if (!(offered & o.button)) continue;
    QPushButton* b = box.addButton(buttonText(o.button), o.role);
    buttons.emplace_back(b, o.button);
    if (!first) first = b;
    if (o.button == message.defaultButton) box.setDefaultButton(b);
    // Escape (and the close box) answer Cancel, else No, else the only button.
    if (o.button == kCancel || (o.button == kNo && !(offered & kCancel))) escape = b;
  }
  if (message.defaultButton == kNoButton || !(offered & message.defaultButton))
    box.setDefaultButton(first);
  if (!escape && buttons.size() == 1) escape = first;
  if (escape) box.setEscapeButton(escape);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (!clicked) clicked = escape ? escape : first;
  for (const auto& [b, which] : buttons)
    if (b == clicked) return which;
  return kNoButton;
}

void showStop(QWidget* parent, std::string_view text) {
  QMessageBox box(parent);
  box.setWindowTitle(QStringLiteral("Error fatal"));
  box.setIcon(QMessageBox::Critical);
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(messageLines(text)));
  QPushButton* ok = box.addButton(buttonText(kOk), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

std::optional<rt::Date> showDatePicker(QWidget* parent, rt::Date current) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Calendario"));
  auto* calendar = new QCalendarWidget(&dialog);
  calendar->setObjectName(QStringLiteral("calendar"));
  calendar->setGridVisible(true);
  calendar->setFirstDayOfWeek(Qt::Monday);
  calendar->setMinimumDate(QDate(1801, 1, 1));
  calendar->setMaximumDate(QDate(9999, 12, 31));
  const rt::Ymd ymd = rt::ymdFromDate(current);
  calendar->setSelectedDate(ymd.year ? QDate(ymd.year, ymd.month, ymd.day)
                                     : QDate::currentDate());
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(buttonText(kOk), QDialogButtonBox::AcceptRole);
  buttons->addButton(buttonText(kCancel), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(calendar);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QDate d = calendar->selectedDate();
  const rt::Date date = rt::dateFromYmd(d.year(), d.month(), d.day());
  if (date == 0) return std::nullopt;
  return date;
}

}  // namespace kelvo::ui::qt
