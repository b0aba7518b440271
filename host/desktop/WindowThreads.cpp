/*
 * Runs each window procedure on its own std::thread and tidies up on the thread this object lives
 * in. start() adds a list entry and launches the worker, which marks that entry done and queues a
 * call back; the call reports any exception, then reap() joins what has ended. Both sides use the
 * list, so mutex_ guards it.
 */
#include "host/desktop/WindowThreads.h"

#include <QMetaObject>

#include <exception>

#include "host/Entries.h"
#include "platform/dt40/Variables.h"
#include "platform/grd55/Grd55.h"
#include "platform/grd55/Variables.h"

namespace kelvo::host {

WindowThreads::WindowThreads(QObject* parent) : QObject(parent) {}

WindowThreads::~WindowThreads() {
  std::list<Running> left;
  {
    std::lock_guard lock(mutex_);
    left.swap(threads_);
  }
  // Joined without mutex_ held: a worker locks it to set done before it can end.
  for (Running& r : left)
    if (r.thread.joinable()) r.thread.join();
}

int WindowThreads::running() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Running& r : threads_)
    if (!r.done) ++n;
  return n;
}

void WindowThreads::start(const std::string& entry) {
  std::lock_guard lock(mutex_);
  Running& r = threads_.emplace_back();
  r.entry = entry;
  // A std::list node keeps its address through later insertions, so the worker can hold this
  // pointer.
  Running* slot = &r;
  r.thread = std::thread([this, slot, entry] {
    QString problem;
    try {
      grd55::adoptLogin();
      dt40::GlobalRequest() = 0;
      callEntry(entry);
    } catch (const std::exception& e) {
      problem = QString::fromStdString(e.what());
    } catch (...) {
      problem = QStringLiteral("error desconocido");
    }
    grd55::closeThreadConnection();
    {
      std::lock_guard lock(mutex_);
      slot->done = true;
    }
    const QString name = QString::fromStdString(entry);
    QMetaObject::invokeMethod(
        this,
        [this, name, problem] {
          if (!problem.isEmpty()) emit failed(name, problem);
          reap();
        },
        Qt::QueuedConnection);
  });
}

void WindowThreads::reap() {
  std::list<Running> ended;
  int remaining = 0;
  QString last;
  {
    std::lock_guard lock(mutex_);
    for (auto it = threads_.begin(); it != threads_.end();) {
      if (it->done) {
        last = QString::fromStdString(it->entry);
        auto next = std::next(it);
        ended.splice(ended.end(), threads_, it);
        it = next;
      } else {
        ++it;
      }
    }
    remaining = static_cast<int>(threads_.size());
  }
  for (Running& r : ended) r.thread.join();
  // If two workers end before the first queued call, that call joins both and emits once; the
  // second finds nothing.
  if (!ended.empty()) emit finished(last, remaining);
}

}  // namespace kelvo::host
