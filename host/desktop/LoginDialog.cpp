#include "host/desktop/LoginDialog.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <thread>

#include "host/desktop/CredentialsForm.h"
#include "platform/grd55/Grd55.h"
#include "platform/grd55/Variables.h"

namespace kelvo::host {

LoginDialog::LoginDialog(Check check, const QString& database, QWidget* parent)
    : QDialog(parent), check_(std::move(check)) {
  setWindowTitle(QStringLiteral("Kelvo — Iniciar sesión"));
  setObjectName(QStringLiteral("loginDialog"));

  user_ = new QLineEdit(this);
  user_->setObjectName(QStringLiteral("user"));
  password_ = passwordEntry(this, QStringLiteral("password"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Usuario:"), user_);
  form->addRow(QStringLiteral("&Contraseña:"), password_);

  auto* where = new QLabel(QStringLiteral("Base de datos: %1").arg(database), this);
  where->setWordWrap(true);
  where->setTextInteractionFlags(Qt::TextSelectableByMouse);

  const CredentialsForm parts =
      layOutCredentials(*this, where, form, QStringLiteral("&Aceptar"), [this] { tryLogin(); });
  message_ = parts.message;
  ok_ = parts.accept;
  setMinimumWidth(360);
}

QString LoginDialog::user() const { return user_->text().trimmed(); }

void LoginDialog::tryLogin() {
  if (checking_) return;
  const std::string user = user_->text().trimmed().toStdString();
  if (user.empty()) {
    showMessage(message_, QStringLiteral("Escriba el nombre de usuario."));
    user_->setFocus();
    return;
  }
  // The password hash takes a while on purpose: it is checked on a thread of its own, so the
  // desktop keeps drawing; the dialog takes no second press meanwhile.
  checking_ = true;
  setEnabled(false);
  showMessage(message_, QStringLiteral("Comprobando…"));
  QPointer<LoginDialog> self(this);
  std::thread([self, check = check_, user, password = password_->text().toStdString()]() mutable {
    grd55::LoginResult result = check(user, password);
    std::fill(password.begin(), password.end(), '\0');
    grd55::closeThreadConnection();
    QMetaObject::invokeMethod(
        qApp,
        [self, result] {
          if (self) self->finishLogin(result);
        },
        Qt::QueuedConnection);
  }).detach();
}

void LoginDialog::finishLogin(const grd55::LoginResult& result) {
  checking_ = false;
  setEnabled(true);
  if (result.ok) {
    // The login was kept for the process on the checking thread; this thread takes it too.
    grd55::adoptLogin();
    message_->hide();
    accept();
    return;
  }
  showMessage(message_, QString::fromStdString(result.message));
  password_->clear();
  password_->setFocus();
}

void LoginDialog::reject() {
  if (!checking_) QDialog::reject();  // the check in progress uses the session: let it end
}

}  // namespace kelvo::host
