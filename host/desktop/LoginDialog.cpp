#include "host/desktop/LoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::host {

LoginDialog::LoginDialog(Check check, const QString& database, QWidget* parent)
    : QDialog(parent), check_(std::move(check)) {
  setWindowTitle(QStringLiteral("Kelvo — Iniciar sesión"));
  setObjectName(QStringLiteral("loginDialog"));

  user_ = new QLineEdit(this);
  user_->setObjectName(QStringLiteral("user"));
  password_ = new QLineEdit(this);
  password_->setObjectName(QStringLiteral("password"));
  password_->setEchoMode(QLineEdit::Password);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Usuario:"), user_);
  form->addRow(QStringLiteral("&Contraseña:"), password_);

  auto* where = new QLabel(QStringLiteral("Base de datos: %1").arg(database), this);
  where->setWordWrap(true);
  where->setTextInteractionFlags(Qt::TextSelectableByMouse);

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setStyleSheet(QStringLiteral("color: #b00020;"));
  message_->setWordWrap(true);
  message_->hide();

  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QStringLiteral("accept"));
  ok_->setDefault(true);
  buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &LoginDialog::tryLogin);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(where);
  layout->addLayout(form);
  layout->addWidget(message_);
  layout->addWidget(buttons);
  setMinimumWidth(360);
}

QString LoginDialog::user() const { return user_->text().trimmed(); }

void LoginDialog::tryLogin() {
  const std::string user = user_->text().trimmed().toStdString();
  QByteArray password = password_->text().toUtf8();
  if (user.empty()) {
    message_->setText(QStringLiteral("Escriba el nombre de usuario."));
    message_->show();
    user_->setFocus();
    return;
  }
  setEnabled(false);  // the hash check takes a moment; no second press meanwhile
  grd55::LoginResult result = check_(user, password.toStdString());
  password.fill('\0');
  setEnabled(true);
  if (result.ok) {
    accept();
    return;
  }
  message_->setText(QString::fromStdString(result.message));
  message_->show();
  password_->clear();
  password_->setFocus();
}

}  // namespace kelvo::host
