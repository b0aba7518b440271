/*
 * Makes the QApplication that GUI tests need and keeps its event loop turning while they wait for
 * a condition. ProcedureThread runs a body on a second thread, which raises an atomic flag when it
 * ends; join() waits for that flag through spinUntil, so the GUI thread goes on serving events
 * meanwhile. TemporaryFolder points TMPDIR at its own folder and restores the old value when
 * destroyed.
 */
#include "tests/support/QtSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <thread>

namespace kelvo::test {

std::unique_ptr<QApplication> makeQtApplication() {
  // Set before the application exists: the tests never need a display.
  const QByteArray platform = qgetenv("KELVO_QT_TEST_PLATFORM");
  qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
  // QApplication keeps references to argc and argv, so both must outlive it.
  static int argc = 1;
  static char name[] = "kelvo_tests";
  static char* argv[] = { name, nullptr };
  return std::make_unique<QApplication>(argc, argv);
}

bool spinUntil(const std::function<bool()>& done, std::chrono::seconds bound) {
  const auto limit = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  QCoreApplication::processEvents();
  return true;
}

ProcedureThread::ProcedureThread(std::function<void()> body)
    : thread_([this, body = std::move(body)] {
        body();
        finished_ = true;
      }) {}

bool ProcedureThread::join() {
  const bool ended = spinUntil([this] { return finished_.load(); });
  if (thread_.joinable()) thread_.join();
  return ended;
}

TemporaryFolder::TemporaryFolder() : before_(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(dir_.path())); }

TemporaryFolder::~TemporaryFolder() {
  // Null means TMPDIR was not set at all; a set but empty value is put back as empty.
  if (before_.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", before_);
}

QStringList TemporaryFolder::files() const {
  return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace kelvo::test
