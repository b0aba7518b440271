/*
 * Asks for a new password twice and closes as accepted only when both entries match and are not
 * empty. The constructor builds the form through layOutCredentials, whose accept button runs
 * tryAccept; that either accepts the dialog or shows the problem and puts the focus where typing
 * should go on.
 */
#include "host/desktop/DemoPasswordDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include "host/desktop/CredentialsForm.h"

namespace kelvo::host {

DemoPasswordDialog::DemoPasswordDialog(const QString& where, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Kelvo — Base de demostración"));
  setObjectName(QStringLiteral("demoPasswordDialog"));

  auto* intro = new QLabel(QStringLiteral("Se creará la base de datos de demostración en\n%1\n\n"
                                          "Elija la contraseña de los usuarios de demostración\n"
                                          "(admin, consulta, taller y restringido):")
                               .arg(where),
                           this);
  intro->setWordWrap(false);  // its lines are given
  intro->setTextInteractionFlags(Qt::TextSelectableByMouse);

  password_ = passwordEntry(this, QStringLiteral("password"));
  again_ = passwordEntry(this, QStringLiteral("confirmation"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Contraseña:"), password_);
  form->addRow(QStringLiteral("&Repita la contraseña:"), again_);
  // Only the message label is kept, since the accept button is not touched again. The lambda runs
  // on a press, when both entries already exist.
  message_ = layOutCredentials(*this, intro, form, QStringLiteral("&Crear"), [this] { tryAccept(); }).message;
  // Has to come after layOutCredentials, which creates the layout; before that, layout() returns
  // null.
  layout()->setSizeConstraint(QLayout::SetFixedSize);  // grows when a message shows, never squeezes
  setMinimumWidth(380);
}

QString DemoPasswordDialog::password() const { return password_->text(); }

void DemoPasswordDialog::tryAccept() {
  QString problem;
  // Emptiness is tested first: two empty entries are equal and would otherwise pass as a match.
  if (password_->text().isEmpty())
    problem = QStringLiteral("Los usuarios de demostración necesitan una contraseña: escríbala.");
  else if (password_->text() != again_->text())
    problem = QStringLiteral("Las dos contraseñas no coinciden: escríbalas de nuevo.");
  if (problem.isEmpty()) {
    accept();
    return;
  }
  showMessage(message_, problem);
  // The repeat is cleared after either problem, while the first entry is kept. With "abc" and
  // "abd", "abc" stays and the focus moves to the repeat.
  again_->clear();
  if (password_->text().isEmpty()) {
    password_->setFocus();
  } else {
    again_->setFocus();
  }
}

}  // namespace kelvo::host
