#include "host/desktop/DemoPasswordDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

  password_ = new QLineEdit(this);
  password_->setObjectName(QStringLiteral("password"));
  password_->setEchoMode(QLineEdit::Password);
  again_ = new QLineEdit(this);
  again_->setObjectName(QStringLiteral("confirmation"));
  again_->setEchoMode(QLineEdit::Password);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Contraseña:"), password_);
  form->addRow(QStringLiteral("&Repita la contraseña:"), again_);

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setStyleSheet(QStringLiteral("color: #b00020;"));
  message_->setWordWrap(true);
  message_->hide();

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("&Crear"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("accept"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &DemoPasswordDialog::tryAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(form);
  layout->addWidget(message_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // grows when a message shows, never squeezes
  setMinimumWidth(380);
}

QString DemoPasswordDialog::password() const { return password_->text(); }

void DemoPasswordDialog::tryAccept() {
  QString problem;
  if (password_->text().isEmpty())
    problem = QStringLiteral("Los usuarios de demostración necesitan una contraseña: escríbala.");
  else if (password_->text() != again_->text())
    problem = QStringLiteral("Las dos contraseñas no coinciden: escríbalas de nuevo.");
  if (problem.isEmpty()) {
    accept();
    return;
  }
  message_->setText(problem);
  message_->show();
  again_->clear();
  if (password_->text().isEmpty()) {
    password_->setFocus();
  } else {
    again_->setFocus();
  }
}

}  // namespace kelvo::host
