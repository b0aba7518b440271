#pragma once
// The desktop's main window: the module's window procedures in menus by subsystem, each
// started on its own thread; a status bar with the user and the database. Closing it asks
// every open window to close and ends once their threads have ended.

#include <QMainWindow>

#include <functional>

class QLabel;
class QTimer;

namespace kelvo::host {

class WindowThreads;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  struct Options {
    QString user;
    QString database;  // as shown (no password)
    // Asks every window the back end shows to close (their threads then end).
    std::function<void()> closeAllWindows;
  };
  explicit MainWindow(Options options, QWidget* parent = nullptr);
  ~MainWindow() override;

  WindowThreads& threads() { return *threads_; }

 signals:
  // The window closed for good: no window thread is left.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void open(const std::string& entry);
  void updateStatus();

  Options options_;
  WindowThreads* threads_ = nullptr;
  QLabel* windows_ = nullptr;
  QTimer* closing_ = nullptr;  // while quitting: asks again until every thread ended
  bool quitting_ = false;
};

}  // namespace kelvo::host
