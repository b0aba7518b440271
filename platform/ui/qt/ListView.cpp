/*
 * Shows one page of a list in a table and turns the person's keys, clicks, wheel turns and column
 * drags into inputs handed to post_. PageModel serves the page's cells, with private roles that
 * tell BorderDelegate about indent, border and number width, while GroupHeader paints the
 * headings. Moves inside the page are left to the table; moves past its ends are posted as scroll
 * requests, and new rows come in through setPage. The applying_ flag is raised while code changes
 * the selection or the section sizes, so that the signal handlers do not post those changes as the
 * person's own. Column widths are kept in pixels in wanted_ and posted in dialog units.
 */
#include "platform/ui/qt/ListView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/runtime/Text.h"
#include "platform/ui/qt/Metrics.h"

namespace kelvo::ui::qt {

namespace {

// PageModel::data answers these roles and BorderDelegate::paint reads them back, so the delegate
// needs no access to the column definitions.
constexpr int kIndentRole = Qt::UserRole + 1;
constexpr int kBorderRole = Qt::UserRole + 2;
constexpr int kNumberRole = Qt::UserRole + 3;

// Blanks go from both ends, so padding in the value does not upset the alignment: "  42 " is drawn
// as "42".
QString cell(const std::string& text) { return QString::fromStdString(text).trimmed(); }

}  // namespace

// Each kept column remembers its place in the format, because sections are numbered without the
// hidden ones: widths 40, 0, 25 give sections 0 and 1 with index 0 and 2.
std::vector<ShownColumn> shownColumns(const ListFormat& format) {
  std::vector<ShownColumn> out;
  for (std::size_t i = 0; i < format.columns.size(); ++i)
    if (format.columns[i].width > 0)
      out.push_back({ static_cast<int>(i), format.columns[i], numberWidth(format.columns[i].picture) });
  return out;
}

// ---- PageModel

PageModel::PageModel(std::vector<ShownColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

// With an unchanged row count the model is not reset, since a reset makes the view drop its
// selection and current row. The page is stored even when its rows are equal, because selected,
// typed, atTop or atBottom may still differ.
void PageModel::setPage(const ListPage& page) {
  if (page.rows.size() == page_.rows.size()) {
    const bool same = page.rows == page_.rows;
    page_ = page;
    if (!same && !page_.rows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return;
  }
  beginResetModel();
  page_ = page;
  endResetModel();
}

// A valid parent is a cell, and cells have no children in a flat table.
int PageModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(page_.rows.size());
}

int PageModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant PageModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const ShownColumn& c = columns_[static_cast<std::size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole: {
      const Row& row = page_.rows[static_cast<std::size_t>(index.row())];
      // The section is translated to the format's column here; a row with fewer cells than the
      // format shows blanks instead of being read past its end.
      const auto i = static_cast<std::size_t>(c.index);
      return i < row.size() ? cell(row[i]) : QString();
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(qtAlignment(c.def.align));
    case kIndentRole:
      return c.def.indent;
    case kBorderRole:  // the last column ends on the list's own frame
      return c.def.rightBorder && index.column() + 1 < columnCount();
    case kNumberRole:
      return c.numberWidth;
    default:
      return {};
  }
}

QVariant PageModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const ShownColumn& c = columns_[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return QString::fromStdString(c.def.heading);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(qtAlignment(c.def.headingAlign));
  return {};
}

// ---- GroupHeader

GroupHeader::GroupHeader(std::vector<ColumnGroup> groups, std::vector<int> groupOfSection, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), groups_(std::move(groups)), groupOfSection_(std::move(groupOfSection)) {
  // Groups are numbered from 1, hence the g - 1. A group without a heading does not by itself call
  // for a second row.
  for (int g : groupOfSection_)
    if (g > 0 && g <= static_cast<int>(groups_.size()) && !groups_[static_cast<std::size_t>(g - 1)].heading.empty())
      twoRows_ = true;
  setSectionsClickable(false);
  // paintSection looks for a group's members among neighbouring logical sections, which is right
  // only while the sections stay in their original order.
  setSectionsMovable(false);
  setHighlightSections(false);
}

// The one place that checks section and group numbers: callers get nullptr for a section out of
// range, for group 0 and for a number beyond the groups.
const ColumnGroup* GroupHeader::groupOf(int section) const {
  if (section < 0 || section >= static_cast<int>(groupOfSection_.size())) return nullptr;
  const int g = groupOfSection_[static_cast<std::size_t>(section)];
  if (g <= 0 || g > static_cast<int>(groups_.size())) return nullptr;
  return &groups_[static_cast<std::size_t>(g - 1)];
}

QString GroupHeader::groupHeading(int section) const {
  const ColumnGroup* g = groupOf(section);
  return g ? QString::fromStdString(g->heading) : QString();
}

// Twice the usual height leaves each half a full text row: 22 pixels become 44, and paintSection
// splits them again.
QSize GroupHeader::sectionSizeFromContents(int logicalIndex) const {
  QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
  if (twoRows_) s.setHeight(s.height() * 2);
  return s;
}

// The option is taken by value because its text is cleared, so the style draws the bare section
// and the text follows with its own margins.
void GroupHeader::paintCell(QPainter* painter, QStyleOptionHeader opt, const QRect& clip) const {
  const QString text = opt.text;
  opt.text.clear();
  painter->save();
  painter->setClipRect(clip);
  // The section alone: CE_Header would clip to the whole cell, over a group's other slices.
  style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
  // The style's margins where the heading has room for them, less where it has not: a heading
  // the column was made wide enough for shows whole.
  const int room = opt.rect.width() - static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
  // Half the spare room on each side, up to the style's margin. With a margin of 4, 40 spare
  // pixels give 4, 6 give 3, and a heading too wide by 10 gives 0.
  const int margin = std::clamp(room / 2, 0, style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, this));
  style()->drawItemText(painter, opt.rect.adjusted(margin, 0, -margin, 0), static_cast<int>(opt.textAlignment),
                        opt.palette, isEnabled(), text, QPalette::ButtonText);
  painter->restore();
}

// The counterpart of paintCell's margins: at this width the spare room is two full style margins.
// Rounding up keeps a fraction of a pixel from cutting the last character. Without a model only
// the margins remain.
int GroupHeader::headingWidth(int section) const {
  const QString text = model() ? model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
  return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) +
         2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

void GroupHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  initStyleOptionForIndex(&opt, logicalIndex);
  opt.rect = rect;
  opt.textAlignment |= Qt::AlignVCenter;
  const ColumnGroup* g = groupOf(logicalIndex);
  // Without a headed group the section takes the full height, also when other sections have two
  // rows.
  if (!twoRows_ || !g || g->heading.empty()) {
    paintCell(painter, opt, rect);
    return;
  }
  // The group's cell spans its adjacent members; each member paints its own slice of it.
  const int group = groupOfSection_[static_cast<std::size_t>(logicalIndex)];
  // Only an unbroken run counts. With groups 1, 1, 0, 1, section 0 spans sections 0 to 1, while
  // section 3 stands alone and repeats the heading.
  int first = logicalIndex;
  int last = logicalIndex;
  while (first > 0 && groupOfSection_[static_cast<std::size_t>(first - 1)] == group) --first;
  while (last + 1 < static_cast<int>(groupOfSection_.size()) &&
         groupOfSection_[static_cast<std::size_t>(last + 1)] == group)
    ++last;
  // Viewport positions include the sideways scroll, so every member computes the same span
  // wherever the list is scrolled.
  const int x0 = sectionViewportPosition(first);
  const int x1 = sectionViewportPosition(last) + sectionSize(last);
  // For an odd height the lower cell gets the extra pixel: 45 splits into 22 and 23.
  const int half = rect.height() / 2;

  QStyleOptionHeader top = opt;
  // The rectangle is the whole group's while the clip passed below is this section's slice, so the
  // heading is laid out once over the span and the slices join up.
  top.rect = QRect(x0, rect.top(), x1 - x0, half);
  top.text = QString::fromStdString(g->heading);
  top.textAlignment = qtAlignment(g->headingAlign);
  // Each slice must draw an identical cell, so the member's own position and sort arrow are not
  // carried over.
  top.position = QStyleOptionHeader::Middle;
  top.sortIndicator = QStyleOptionHeader::None;
  paintCell(painter, top, QRect(rect.left(), rect.top(), rect.width(), half));
  opt.rect = rect.adjusted(0, half, 0, 0);
  paintCell(painter, opt, opt.rect);
}

// ---- BorderDelegate

void BorderDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString text = opt.text;
  // The style would draw the text with its own, wider margins; without text it paints the rest of
  // the cell.
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);  // background, selection

  // The text with narrow margins: a column is as wide as its picture, and the picture's
  // characters must fit in it.
  const int indent = index.data(kIndentRole).toInt();
  QRect r = opt.rect.adjusted(2, 0, -2, 0);
  // The indent, in pixels, moves the text away from the edge it is aligned to; centred text is
  // pushed from the left.
  if (indent > 0) {
    if (opt.displayAlignment & Qt::AlignRight)
      r.adjust(0, 0, -indent, 0);
    else
      r.adjust(indent, 0, 0, 0);
  }
  // A number in a left-aligned column stands right-aligned in its picture's width.
  const int digits = index.data(kNumberRole).toInt();
  if (digits > 0 && (opt.displayAlignment & Qt::AlignLeft)) {
    // With 8 digits of 7 pixels the box is 56 wide, so "42" and "12345" both end 56 pixels from
    // the left and their units line up. A narrower cell limits the box.
    const int box = static_cast<int>(std::ceil(digits * QFontMetricsF(opt.font).horizontalAdvance('0')));
    r.setWidth(std::min(r.width(), box));
    opt.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
  }
  // The text is drawn here and not by the style, so its colour must be chosen for the same state
  // as the background: disabled first, then active or inactive window.
  const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                          : QPalette::Inactive;
  // The view paints many cells with one painter, so the font and pen set here must not carry over
  // to the next.
  painter->save();
  painter->setFont(opt.font);
  painter->setPen(
      opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(r, static_cast<int>(opt.displayAlignment) | Qt::TextSingleLine, text);
  if (index.data(kBorderRole).toBool()) {
    painter->setPen(opt.palette.color(QPalette::Midlight));
    // Uses the cell's rectangle, not r, so indent and number box do not shift the line.
    painter->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
  }
  painter->restore();
}

// ---- ListView

ListView::ListView(int control, const ListFormat& format, const QFont& font, const DialogUnits& du, Post post,
                   QWidget* parent)
    : QFrame(parent), control_(control), post_(std::move(post)), du_(du), formatColumns_(format.columns.size()) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  auto columns = shownColumns(format);
  columns_ = columns;
  std::vector<int> groupOfSection;
  for (const auto& c : columns) groupOfSection.push_back(c.def.group);

  // The model and the widgets below have Qt parents, which delete them; nothing here is freed by
  // hand.
  model_ = new PageModel(columns, this);
  table_ = new QTableView(this);
  table_->setFont(font);
  table_->setFrameStyle(QFrame::NoFrame);
  header_ = new GroupHeader(format.groups, groupOfSection, table_);
  header_->setFont(font);
  table_->setHorizontalHeader(header_);
  table_->setModel(model_);
  table_->setItemDelegate(new BorderDelegate(table_));
  table_->setShowGrid(false);
  table_->setWordWrap(false);
  table_->setTextElideMode(Qt::ElideNone);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab moves the focus on to the next control instead of stepping through the cells.
  table_->setTabKeyNavigation(false);
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setMinimumSectionSize(1);
  // Row height follows the font: a font 15 pixels high gives rows of 17.
  table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 2);
  header_->setMinimumSectionSize(4);
  // fitColumns stretches the last section by its own rule, and Qt's stretching would compete with
  // it.
  header_->setStretchLastSection(false);
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    const ColumnDef& d = columns[static_cast<std::size_t>(i)].def;
    header_->setSectionResizeMode(i, d.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    // One entry per section in the same order as columns_; the handlers and fitColumns index both
    // alike.
    wanted_.push_back(du.x(d.width));
  }
  fitColumns();

  bar_ = new QScrollBar(Qt::Vertical, this);
  // The range is a notional scale, not a row count: syncBar places the slider at 0, 50 or 100.
  bar_->setRange(0, 100);
  bar_->setPageStep(10);
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->hide();

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(table_, 1);
  layout->addWidget(bar_);

  setFocusProxy(table_);
  // Both are watched because keys reach the table, which has the focus, while wheel and resize
  // events are handled at its viewport.
  table_->installEventFilter(this);
  table_->viewport()->installEventFilter(this);

  // The selection model exists only once setModel has run, and another setModel would replace it
  // and leave this connection behind.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (applying_ || !current.isValid()) return;
            // Table rows count from 0 and page rows from 1, so row 2 is selected 3. A row the page
            // already names is not posted again.
            if (static_cast<std::size_t>(current.row() + 1) == page().selected) return;
            post_(Input::select(control_, current.row() + 1));
          });
  connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) post_(Input::accept(control_));
  });
  widthsTimer_ = new QTimer(this);
  widthsTimer_->setSingleShot(true);
  // Every further resize restarts the 300 ms, so a drag of many small steps posts once, after it
  // rests.
  widthsTimer_->setInterval(300);
  connect(widthsTimer_, &QTimer::timeout, this, [this] { postWidths(); });
  connect(header_, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // Without the applying_ test, the resizes made by fitColumns would come back here and record
    // the stretched last width as the wanted one.
    if (applying_ || section < 0 || section >= static_cast<int>(wanted_.size())) return;
    wanted_[static_cast<std::size_t>(section)] = size;
    fitColumns();
    widthsTimer_->start();
  });
  // actionTriggered comes before the bar takes its new value, which lets barAction put the slider
  // back.
  connect(bar_, &QScrollBar::actionTriggered, this, [this](int action) { barAction(action); });
  connect(bar_, &QScrollBar::sliderReleased, this, [this] {
    // A release within 5 of an end counts as that end: 96 asks for the bottom. Anywhere between,
    // as at 60, nothing is asked and syncBar returns the slider.
    if (bar_->value() <= bar_->minimum() + 5)
      scroll(ScrollAction::Top);
    else if (bar_->value() >= bar_->maximum() - 5)
      scroll(ScrollAction::Bottom);
    syncBar();
  });
  syncBar();
}

void ListView::setPage(const ListPage& page) {
  // Compared before the model takes the page, since afterwards the old text is gone.
  const bool typed = page.typed != model_->page().typed;
  applying_ = true;
  model_->setPage(page);
  // selected counts from 1. Zero, or a number beyond the rows, leaves the table with neither
  // selection nor current row, and handleKey then works with row -1.
  if (page.selected > 0 && page.selected <= page.rows.size()) {
    const QModelIndex index = model_->index(static_cast<int>(page.selected) - 1, 0);
    table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->scrollTo(index);
  } else {
    table_->selectionModel()->clearSelection();
    table_->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
  }
  // A page that is the whole view scrolls by itself; otherwise the outer bar stands for the
  // view and its ends ask the window for more.
  table_->setVerticalScrollBarPolicy(complete() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Showing or hiding the bar changes the viewport's width; the Resize that follows makes
  // eventFilter refit the columns.
  bar_->setVisible(!complete());
  syncBar();
  applying_ = false;
  // Sent last, so a slot finds the page, selection and bar in agreement and applying_ restored.
  if (typed) emit typedChanged(QString::fromStdString(page.typed));
}

// Widths are looked up by format column, not by section; a missing or zero entry falls back to the
// designed width. Nothing is posted, as fitColumns resizes with applying_ raised.
void ListView::setColumnWidths(const std::vector<int>& widths) {
  for (std::size_t section = 0; section < columns_.size(); ++section) {
    const auto i = static_cast<std::size_t>(columns_[section].index);
    const int w = i < widths.size() && widths[i] > 0 ? widths[i] : columns_[section].def.width;
    wanted_[section] = du_.x(w);
  }
  fitColumns();
}

// All sections but the last get their wanted width. For 80, 100, 60 in a viewport of 300, the last
// gets 300 - 180 = 120; in one of 200 it keeps 60, or its heading's width if larger. wanted_ is
// not touched, so the stretch is undone when the list narrows.
void ListView::fitColumns() {
  if (wanted_.empty()) return;
  // Saved and put back rather than cleared, because a Resize can arrive while setPage still holds
  // the flag.
  const bool applying = applying_;
  applying_ = true;
  const int last = static_cast<int>(wanted_.size()) - 1;
  int used = 0;
  for (int section = 0; section < last; ++section) {
    header_->resizeSection(section, wanted_[static_cast<std::size_t>(section)]);
    used += wanted_[static_cast<std::size_t>(section)];
  }
  const int viewport = table_->viewport()->width();
  int width = std::max(wanted_.back(), viewport - used);
  // A list that scrolls sideways anyway shows its last heading whole at the end.
  if (used + width > viewport) width = std::max(width, header_->headingWidth(last));
  header_->resizeSection(last, width);
  applying_ = applying;
}

// Builds one entry per format column, hidden ones included. With designed widths 40, 0, 25 and the
// first dragged to 52 units, it posts 52, 0, 0. A column dragged back to its design returns to 0,
// and the last column's stretch is not sent.
void ListView::postWidths() {
  std::vector<int> widths(formatColumns_, 0);
  for (std::size_t section = 0; section < columns_.size(); ++section) {
    const int w = du_.duX(wanted_[section]);
    if (w != columns_[section].def.width) widths[static_cast<std::size_t>(columns_[section].index)] = w;
  }
  post_(Input::columns(control_, std::move(widths)));
}

// A page that is both top and bottom counts as top. Signals are blocked so that placing the slider
// is not taken for an action by the person.
void ListView::syncBar() {
  const ListPage& p = page();
  const int v = p.atTop ? 0 : (p.atBottom ? 100 : 50);
  QSignalBlocker block(bar_);
  bar_->setSliderPosition(v);
  bar_->setValue(v);
}

// Single steps first use up what the table can still scroll within the page, then ask for more
// rows unless the view ends there. Page steps ask at once, wherever the table stands.
void ListView::barAction(int action) {
  QScrollBar* inner = table_->verticalScrollBar();
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      if (inner->value() < inner->maximum())
        inner->setValue(inner->value() + inner->singleStep());
      else if (!page().atBottom)
        scroll(ScrollAction::Down);
      break;
    case QAbstractSlider::SliderSingleStepSub:
      if (inner->value() > inner->minimum())
        inner->setValue(inner->value() - inner->singleStep());
      else if (!page().atTop)
        scroll(ScrollAction::Up);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      if (!page().atBottom) scroll(ScrollAction::PageDown);
      break;
    case QAbstractSlider::SliderPageStepSub:
      if (!page().atTop) scroll(ScrollAction::PageUp);
      break;
    case QAbstractSlider::SliderToMinimum:
      scroll(ScrollAction::Top);
      break;
    case QAbstractSlider::SliderToMaximum:
      scroll(ScrollAction::Bottom);
      break;
    default:
      return;  // dragging: decided on release
  }
  // The bar shows where the page stands, not where the click put the slider.
  const ListPage& p = page();
  bar_->setSliderPosition(p.atTop ? 0 : (p.atBottom ? 100 : 50));
}

// The place is stored before the post, ready for takePopupPosition. A keyboard request stores none
// and so clears the place of an earlier click.
void ListView::askPopup(std::optional<QPoint> at) {
  popupAt_ = at;
  post_(Input::popup(control_));
}

QPoint ListView::takePopupPosition() {
  if (popupAt_) {
    const QPoint at = *popupAt_;
    popupAt_.reset();
    return at;
  }
  QWidget* viewport = table_->viewport();
  const QModelIndex current = table_->currentIndex();
  const QRect row = current.isValid() ? table_->visualRect(current) : QRect();
  // A current row scrolled out of sight gives no useful place, so the menu then opens near the
  // viewport's top left corner.
  if (row.isValid() && viewport->rect().intersects(row))
    return viewport->mapToGlobal(QPoint(viewport->rect().left() + 8, row.bottom()));
  return viewport->mapToGlobal(QPoint(8, 8));
}

// True means the key is used up here; false lets the table handle it.
bool ListView::handleKey(QKeyEvent* key) {
  const ListPage& p = page();
  const int row = table_->currentIndex().isValid() ? table_->currentIndex().row() : -1;
  const int rows = model_->rowCount();
  // Keypad keys carry an extra modifier, which would otherwise fail the comparisons with
  // NoModifier.
  const auto mods = key->modifiers() & ~Qt::KeypadModifier;
  // The menu key and Shift+F10 ask for the pop-up menu, as everywhere.
  if ((key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
      (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
    askPopup(std::nullopt);
    return true;
  }
  switch (key->key()) {
    case Qt::Key_Up:
      if (mods == Qt::NoModifier && row <= 0 && !p.atTop) return scroll(ScrollAction::Up), true;
      return false;
    // In a page of 20 rows, Down on row 19 asks for more rows, while on row 5 the table moves the
    // current row and the selection handler posts it.
    case Qt::Key_Down:
      if (mods == Qt::NoModifier && row >= rows - 1 && !p.atBottom) return scroll(ScrollAction::Down), true;
      return false;
    // Unlike the arrows, this and the next three keys ask at any row and with any modifiers, until
    // the view's end is reached.
    case Qt::Key_PageUp:
      if (!p.atTop) return scroll(ScrollAction::PageUp), true;
      return false;
    case Qt::Key_PageDown:
      if (!p.atBottom) return scroll(ScrollAction::PageDown), true;
      return false;
    case Qt::Key_Home:
      if (!p.atTop) return scroll(ScrollAction::Top), true;
      return false;
    case Qt::Key_End:
      if (!p.atBottom) return scroll(ScrollAction::Bottom), true;
      return false;
    case Qt::Key_Backspace:
      if (p.typed.empty()) return false;
      post_(Input::locate(control_, "\b"));  // the locator takes its last character back
      return true;
    default:
      break;
  }
  const QString text = key->text();
  // Shift is not in the test, so capitals reach the locator. Return, Tab and Escape carry text
  // that does not print and pass on to the table.
  if ((mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || text.isEmpty() || !text.at(0).isPrint())
    return false;
  // Each key goes to the list's locator as it is typed: the locator keeps what it seeks (an
  // incremental one adds the key to it), however fast or slowly the person types.
  post_(Input::locate(control_, text.toStdString()));
  return true;
}

bool ListView::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == table_ || watched == table_->viewport()) && event->type() == QEvent::ContextMenu) {
    auto* menu = static_cast<QContextMenuEvent*>(event);
    // From the keyboard the key itself asked already (handleKey); some platforms send both.
    if (menu->reason() == QContextMenuEvent::Mouse) {
      // A right-click on a row chooses it first, so the menu acts on the row clicked.
      const QPoint at = table_->viewport()->mapFromGlobal(menu->globalPos());
      // A click below the last row gives an invalid index; the selection stays and the menu is
      // still asked for.
      const QModelIndex index = table_->indexAt(at);
      // selectRow triggers the selection handler at once, so the select input is posted before the
      // pop-up one.
      if (index.isValid() && index.row() != table_->currentIndex().row()) table_->selectRow(index.row());
      askPopup(menu->globalPos());
    }
    return true;
  }
  // The event is not used up, because the table needs it for its own layout.
  if (watched == table_->viewport() && event->type() == QEvent::Resize) fitColumns();
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    if (handleKey(static_cast<QKeyEvent*>(event))) return true;
  } else if (watched == table_->viewport() && event->type() == QEvent::Wheel && !complete()) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Only the direction counts: one wheel event at the page's edge asks for one step, however
    // large its delta. While the table can still scroll within the page, the event goes on to it.
    const int dy = wheel->angleDelta().y();
    QScrollBar* inner = table_->verticalScrollBar();
    if (dy > 0 && inner->value() <= inner->minimum() && !page().atTop) {
      scroll(ScrollAction::Up);
      return true;
    }
    if (dy < 0 && inner->value() >= inner->maximum() && !page().atBottom) {
      scroll(ScrollAction::Down);
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace kelvo::ui::qt
