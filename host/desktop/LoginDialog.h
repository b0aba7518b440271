#pragma once
// The login of the desktop: user and password, checked by the security service on a thread of
// its own (the hash is slow on purpose). A refused login says so (in the service's words,
// which never tell user from password) and lets the person try again; Cancel ends the program.

#include <QDialog>

#include <functional>
#include <string>

#include "platform/grd55/Login.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvo::host {

class LoginDialog : public QDialog {
  Q_OBJECT
 public:
  using Check = std::function<grd55::LoginResult(const std::string& user, const std::string& password)>;
  LoginDialog(Check check, const QString& database, QWidget* parent = nullptr);

  // The user who logged in, once exec() returned Accepted.
  QString user() const;
  // A check is running (on its own thread).
  bool checking() const { return checking_; }

  void reject() override;

 private:
  void tryLogin();
  void finishLogin(const grd55::LoginResult& result);

  Check check_;
  QLineEdit* user_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool checking_ = false;
};

}  // namespace kelvo::host
