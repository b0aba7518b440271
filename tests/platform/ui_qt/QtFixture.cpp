/*
 * Gives each test a new back end over a temporary directory, which SetUp fills with two icons and
 * a wallpaper before the back end is built on it. A window's modal loop runs in runUntilClosed and
 * records its events in a log whose mutex lets another thread query it meanwhile. TearDown turns
 * the event loop, expects zero open windows, and only then destroys the back end.
 */
#include "tests/platform/ui_qt/QtFixture.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace kelvo::ui::qt::test {

namespace {

// Registered during static initialisation, so it is in place before RUN_ALL_TESTS. GoogleTest owns
// the object and deletes it; nothing here may.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new kelvo::test::QtEnvironment);

void drawIcon(const QString& path, const QColor& colour) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colour);
  p.setPen(colour.darker());
  p.drawEllipse(1, 1, 14, 14);
  p.end();
  ASSERT_TRUE(image.save(path, "ICO")) << path.toStdString();
}

}  // namespace

void screenshot(QtBackend& backend, const Window& window, const std::string& name) {
  const QString dir = qEnvironmentVariable("KELVO_QT_SCREENSHOTS");
  if (dir.isEmpty()) return;
  backend.saveScreenshot(window, (dir + '/').toStdString() + name + ".png");
}

void EventLog::add(const Event& e) {
  std::lock_guard lock(mutex_);
  events_.push_back(e);
}

// Returns a copy made under the lock, so a caller can walk it while the window's thread keeps
// adding.
std::vector<Event> EventLog::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

// A negative control or a zero key matches everything: has(kind, 3) accepts that kind from control
// 3 with whatever key.
bool EventLog::has(Event::Kind kind, int control, int key) const {
  std::lock_guard lock(mutex_);
  for (const Event& e : events_)
    if (e.kind == kind && (control < 0 || e.control == control) && (key == 0 || e.key == key)) return true;
  return false;
}

void runUntilClosed(Window& window, EventLog& log) {
  window.open();
  for (;;) {
    const Event e = window.waitEvent();
    // Logged before the test for closing, so the CloseWindow event itself is in the log.
    log.add(e);
    if (e.kind == Event::Kind::CloseWindow) break;
  }
  window.close();
}

WindowResource codeNameList(std::string name, std::string title, int width) {
  // The list starts at 4 and is width - 10 wide: a width of 200 gives 190, ending at 194.
  return { .name = std::move(name),
           .title = std::move(title),
           .at = { 0, 0, width, 100 },
           .controls = {
               { .use = "?BROWSE:1",
                 .kind = Kind::List,
                 .at = { 4, 4, width - 10, 90 },
                 .list = { .columns = { { .heading = "Código", .width = 40 }, { .heading = "Nombre", .width = 100 } },
                           .queueFields = 2 } } } };
}

void QtTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  drawIcon(dir_.filePath("select.ico"), QColor(40, 150, 60));
  drawIcon(dir_.filePath("exits.ico"), QColor(200, 50, 40));  // named "Exits.ico" by resources
  QImage wallpaper(640, 400, QImage::Format_RGB32);
  QPainter p(&wallpaper);
  QLinearGradient g(0, 0, 640, 400);
  g.setColorAt(0, QColor(30, 70, 120));
  g.setColorAt(1, QColor(120, 170, 210));
  p.fillRect(wallpaper.rect(), g);
  p.setPen(Qt::white);
  p.setFont(QFont("DejaVu Sans", 48, QFont::Bold));
  p.drawText(wallpaper.rect(), Qt::AlignCenter, "Kelvo");
  p.end();
  ASSERT_TRUE(wallpaper.save(dir_.filePath("fondo.jpg"), "JPG"));
  backend_ = std::make_unique<QtBackend>(QtOptions{ .resourceDir = dir_.path().toStdString() });
}

void QtTest::TearDown() {
  QCoreApplication::processEvents();
  EXPECT_EQ(backend_->openWindows(), 0u) << "a test left a window open";
  backend_.reset();
  QCoreApplication::processEvents();
}

}  // namespace kelvo::ui::qt::test
