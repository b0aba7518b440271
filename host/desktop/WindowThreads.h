#pragma once
// Window procedures started from the menus, each on a thread of its own: the procedure's
// modal loop runs there (the Qt back end mirrors its windows on the GUI thread), so several
// windows stay open side by side and each thread has its own record buffers and views.

#include <QObject>

#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace kelvo::host {

class WindowThreads : public QObject {
  Q_OBJECT
 public:
  explicit WindowThreads(QObject* parent = nullptr);
  ~WindowThreads() override;  // waits for the threads still running

  // Starts the exported entry on a new thread with GlobalRequest 0.
  void start(const std::string& entry);
  int running() const;

 signals:
  // On the GUI thread, after a window thread ended and was joined.
  void finished(QString entry, int remaining);
  // On the GUI thread: a procedure ended with an exception (Spanish text).
  void failed(QString entry, QString text);

 private:
  struct Running {
    std::string entry;
    std::thread thread;
    bool done = false;
  };
  void reap();

  mutable std::mutex mutex_;
  std::list<Running> threads_;
};

}  // namespace kelvo::host
