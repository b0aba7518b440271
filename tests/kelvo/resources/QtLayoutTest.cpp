// Every window resource of the module and of its siblings, laid out by the Qt back end
// offscreen with nothing bound: what the installed fonts make of the designed places. Each
// button's caption fits it, each one-line label ends before the control at its right, each
// control stands inside its window, and each list's last column reaches the list's right edge.
// KELVO_QT_SCREENSHOTS=DIR: the back end saves a picture of each window there, named after its
// resource.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTableView>
#include <cctype>
#include <string>
#include <vector>

#include "kelvo/resources/Resources.h"
#include "platform/grd55/Windows.h"
#include "platform/navi0/Navi0.h"
#include "platform/tebo9/Tebo9.h"
#include "platform/ui/Window.h"
#include "platform/ui/qt/ListView.h"
#include "platform/ui/qt/QtBackend.h"
#include "tests/support/QtSupport.h"

namespace kelvo {
namespace {

// The call runs while statics are initialised, so googletest knows the environment, which it then
// owns, before main starts the tests; the pointer is kept just to give the call a place at
// namespace scope.
[[maybe_unused]] const auto* const kQt = ::testing::AddGlobalTestEnvironment(new test::QtEnvironment);

// Windows of the sibling modules are added by hand, so a new one there is laid out by these tests
// once it has a line here.
std::vector<const ui::WindowResource*> everyResource() {
  std::vector<const ui::WindowResource*> all = resources::all();
  all.push_back(&tebo9::SlcMAQWindow());
  all.push_back(&navi0::SlcDTSWindow());
  all.push_back(&navi0::SlcDTXWindow());
  all.push_back(&grd55::editorWindow());
  return all;
}

// googletest wants parameter names of letters, digits and underscores and refuses duplicates: a
// resource called "A:B" becomes "A_B", so two names that differ just in such marks would clash.
std::string nameOf(const ::testing::TestParamInfo<const ui::WindowResource*>& info) {
  std::string name = info.param->name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class QtLayout : public ::testing::TestWithParam<const ui::WindowResource*> {
 protected:
  // The back end has to be set before open(), which builds the view through it; flush() and the
  // wait then let the layout settle, because the tests measure real widget sizes.
  void SetUp() override {
    window.setBackend(backend);
    window.open();  // on the GUI thread: the view is built at once
    top = backend.widget(window);
    ASSERT_NE(top, nullptr);
    backend.flush();
    test::spinUntil([&] { return top->isVisible(); });
  }
  void TearDown() override { window.close(); }

  // The place of control n's widget in the window's client area.
  QRect placeOf(int n) const {
    // A control without a widget, or whose top-level window has no child called "content", yields
    // a null rectangle at 0,0 rather than an error, so callers check the widget first.
    QWidget* w = backend.controlWidget(window, n);
    QWidget* content = w ? w->window()->findChild<QWidget*>("content") : nullptr;
    return content ? QRect(w->mapTo(content, QPoint(0, 0)), w->size()) : QRect();
  }

  // Declared before the window, and so destroyed after it, because the window is given a reference
  // to it.
  ui::qt::QtBackend backend{ { .resourceDir = resources::filesDirectory() } };
  ui::Window window{ *GetParam() };
  QWidget* top = nullptr;
};

TEST_P(QtLayout, everyButtonCaptionFitsItsButton) {
  for (int n = 1; n <= window.controlCount(); ++n) {
    auto* b = qobject_cast<QPushButton*>(backend.controlWidget(window, n));
    if (!b || b->text().isEmpty()) continue;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = b->rect();
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    // The style's contents rectangle leaves out frame and margins, so the caption is held against
    // the room it really has.
    const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    QString caption = b->text();
    // A lone ampersand marks the shortcut letter and takes no room, a doubled one shows as one:
    // "&Save" is measured as "Save" and "A && B" as "A & B".
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    double needed = QFontMetricsF(b->font()).horizontalAdvance(caption);
    if (!b->icon().isNull()) needed += b->iconSize().width() + 4;
    EXPECT_LE(needed, contents.width()) << window.def(n).use << " \"" << caption.toStdString() << "\"";
  }
}

TEST_P(QtLayout, everyOneLineLabelEndsBeforeTheControlAtItsRight) {
  // Kinds that may lie under or around a label, where overlapping is part of the design.
  auto behind = [](ui::Kind k) {
    return k == ui::Kind::Sheet || k == ui::Kind::Tab || k == ui::Kind::Group || k == ui::Kind::Option ||
           k == ui::Kind::Box || k == ui::Kind::Panel || k == ui::Kind::Line;
  };
  for (int n = 1; n <= window.controlCount(); ++n) {
    auto* label = qobject_cast<QLabel*>(backend.controlWidget(window, n));
    const ui::Kind kind = window.kind(n);
    if (!label || (kind != ui::Kind::Label && kind != ui::Kind::Prompt) || label->wordWrap()) continue;
    const QRect at = placeOf(n);
    const double text = QFontMetricsF(label->font()).horizontalAdvance(label->text().remove('&').trimmed());
    for (int m = 1; m <= window.controlCount(); ++m) {
      const std::string& mine = window.def(n).parent;
      const std::string& theirs = window.def(m).parent;
      if (m == n || behind(window.kind(m)) || !backend.controlWidget(window, m)) continue;
      if (!mine.empty() && !theirs.empty() && mine != theirs) continue;  // another tab
      const QRect other = placeOf(m);
      // What counts is a control that starts further right and shares at least one pixel row:
      // beside a label on rows 10 to 21, one starting at row 21 is compared and one at row 22 is
      // not.
      if (other.x() <= at.x() || other.top() > at.bottom() || at.top() > other.bottom()) continue;
      EXPECT_LE(at.x() + text, other.x())
          << window.def(n).use << " \"" << label->text().toStdString() << "\" runs into " << window.def(m).use;
    }
  }
}

TEST_P(QtLayout, everyControlStandsInsideItsWindow) {
  const QWidget* content = top->findChild<QWidget*>("content");
  ASSERT_NE(content, nullptr);
  for (int n = 1; n <= window.controlCount(); ++n) {
    if (!backend.controlWidget(window, n) || window.kind(n) == ui::Kind::Tab) continue;
    const QRect at = placeOf(n);
    EXPECT_TRUE(content->rect().contains(at))
        << window.def(n).use << " at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height() << " in "
        << content->width() << "x" << content->height();
  }
}

TEST_P(QtLayout, everyListsLastColumnReachesTheListsEdgeAndShowsItsHeadingWholeWhenTheListScrollsSideways) {
  for (int n = 1; n <= window.controlCount(); ++n) {
    auto* list = qobject_cast<ui::qt::ListView*>(backend.controlWidget(window, n));
    if (!list || list->model()->columnCount() == 0) continue;
    QHeaderView* header = list->table()->horizontalHeader();
    const int last = header->count() - 1;
    const int right = header->sectionPosition(last) + header->sectionSize(last);
    const int viewport = list->table()->viewport()->width();
    EXPECT_GE(right, viewport) << window.def(n).use;
    // Ending exactly at the edge is enough; a wider list scrolls sideways, and then the last
    // column must be wide enough for its heading.
    if (right == viewport) continue;
    const QString heading = list->model()->headerData(last, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_LE(QFontMetricsF(header->font()).horizontalAdvance(heading), header->sectionSize(last))
        << window.def(n).use << " \"" << heading.toStdString() << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, QtLayout, ::testing::ValuesIn(everyResource()), nameOf);

}  // namespace
}  // namespace kelvo
