#pragma once
// First run: the password of the demo users, typed twice. An empty password or two that differ
// say so and let the person type again; Cancel ends the program.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace kelvo::host {

class DemoPasswordDialog : public QDialog {
  Q_OBJECT
 public:
  explicit DemoPasswordDialog(const QString& where, QWidget* parent = nullptr);

  // The password, once exec() returned Accepted.
  QString password() const;

 private:
  void tryAccept();

  QLineEdit* password_ = nullptr;
  QLineEdit* again_ = nullptr;
  QLabel* message_ = nullptr;
};

}  // namespace kelvo::host
