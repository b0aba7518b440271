/*
 * Builds the parts that the credential dialogs have in common. layOutCredentials creates the
 * message label and the buttons, stacks them under the caller's widgets and returns the two parts
 * a dialog may need later. The dialog then calls showMessage from its accept handler when the
 * input is refused.
 */
#include "host/desktop/CredentialsForm.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace kelvo::host {

CredentialsForm layOutCredentials(QDialog& dialog, QWidget* intro, QFormLayout* form, const QString& acceptText,
                                  std::function<void()> onAccept) {
  CredentialsForm parts;
  parts.message = new QLabel(&dialog);
  parts.message->setObjectName(QStringLiteral("message"));
  parts.message->setStyleSheet(QStringLiteral("color: #b00020;"));
  parts.message->setWordWrap(true);
  // A hidden widget takes no room in the layout, so the dialog has no gap until showMessage is
  // called.
  parts.message->hide();

  auto* buttons = new QDialogButtonBox(&dialog);
  parts.accept = buttons->addButton(acceptText, QDialogButtonBox::AcceptRole);
  parts.accept->setObjectName(QStringLiteral("accept"));
  // Enter in an entry presses this button.
  parts.accept->setDefault(true);
  buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
  // Accepting only runs the callback; the dialog stays open unless the callback calls accept().
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, std::move(onAccept));
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  // Constructed with the dialog as parent, this becomes its layout, so the dialog must not have
  // one already.
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(intro);
  layout->addLayout(form);
  layout->addWidget(parts.message);
  layout->addWidget(buttons);
  return parts;
}

QLineEdit* passwordEntry(QWidget* parent, const QString& objectName) {
  auto* entry = new QLineEdit(parent);
  entry->setObjectName(objectName);
  entry->setEchoMode(QLineEdit::Password);
  return entry;
}

void showMessage(QLabel* message, const QString& text) {
  message->setText(text);
  message->show();
}

}  // namespace kelvo::host
