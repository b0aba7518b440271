#pragma once
// What the desktop's two credential dialogs (the login, the demo users' first password) share:
// a text over a form of entries, a message in red under it (hidden until there is one) and the
// buttons, an accept button of the dialog's own and Cancelar.

#include <QString>

#include <functional>

class QDialog;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelvo::host {

struct CredentialsForm {
  QLabel* message = nullptr;
  QPushButton* accept = nullptr;  // the default button; Cancelar rejects the dialog
};

// Lays `intro`, `form`, the message and the buttons out on `dialog`, one under the other; the
// accept button, labelled `acceptText`, calls `onAccept`.
CredentialsForm layOutCredentials(QDialog& dialog, QWidget* intro, QFormLayout* form, const QString& acceptText,
                                  std::function<void()> onAccept);
// An entry that shows no typed character, found by `objectName`.
QLineEdit* passwordEntry(QWidget* parent, const QString& objectName);
// Shows `text` as the form's message.
void showMessage(QLabel* message, const QString& text);

}  // namespace kelvo::host
