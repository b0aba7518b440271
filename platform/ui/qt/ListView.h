#pragma once
// The list control. Only the page the window's thread last read is here: PageModel is a
// windowed QAbstractTableModel over ListPage::rows (never the whole view), and scrolling
// past either end of the page is posted to the window as a Scroll input, so the window's
// thread reads the next page while this side keeps drawing what it has.

#include <QAbstractTableModel>
#include <QFrame>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/Events.h"
#include "platform/ui/ListSource.h"
#include "platform/ui/Resource.h"
#include "platform/ui/qt/Metrics.h"

class QScrollBar;
class QTableView;

namespace kelvo::ui::qt {

// The columns a list shows: those of width > 0, in format order.
struct ShownColumn {
  int index = 0;  // 0-based into ListFormat::columns and into each Row
  ColumnDef def;
  int numberWidth = 0;  // a number picture's width (see Metrics.h); 0: not a number
};
std::vector<ShownColumn> shownColumns(const ListFormat& format);

class PageModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit PageModel(std::vector<ShownColumn> columns, QObject* parent = nullptr);

  // Takes a new page; rows that stay in place are only redrawn.
  void setPage(const ListPage& page);
  const ListPage& page() const { return page_; }
  const ShownColumn& column(int section) const { return columns_[static_cast<std::size_t>(section)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<ShownColumn> columns_;
  ListPage page_;
};

// A horizontal header of one or two rows: when some column group has a heading, the group's
// heading stands above its member columns and ungrouped columns take both rows.
class GroupHeader : public QHeaderView {
  Q_OBJECT
 public:
  GroupHeader(std::vector<ColumnGroup> groups, std::vector<int> groupOfSection, QWidget* parent = nullptr);
  bool twoRows() const { return twoRows_; }
  // The heading over `section`, or "" when it is in no headed group.
  QString groupHeading(int section) const;
  // How wide `section` must be for its own heading to show whole, with the style's margins.
  int headingWidth(int section) const;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  QSize sectionSizeFromContents(int logicalIndex) const override;

 private:
  const ColumnGroup* groupOf(int section) const;
  // A header cell, its text drawn over the style's bevel and clipped to `clip`.
  void paintCell(QPainter* painter, QStyleOptionHeader opt, const QRect& clip) const;
  std::vector<ColumnGroup> groups_;
  std::vector<int> groupOfSection_;  // 1-based group per section, 0: none
  bool twoRows_ = false;
};

// Draws the right border of the columns that have one.
class BorderDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ListView : public QFrame {
  Q_OBJECT
 public:
  using Post = std::function<void(Input)>;
  ListView(int control, const ListFormat& format, const QFont& font, const DialogUnits& du, Post post,
           QWidget* parent = nullptr);

  // The page the window's thread read; selects its row without posting anything back.
  void setPage(const ListPage& page);
  const ListPage& page() const { return model_->page(); }
  QTableView* table() const { return table_; }
  GroupHeader* header() const { return header_; }
  PageModel* model() const { return model_; }
  // Where the list's pop-up menu opens (global): where the person right-clicked when that is
  // what asked for it, else under the selected row. The click's place is used once.
  QPoint takePopupPosition();
  // Column widths the person set (dialog units per column of the format, 0: as designed).
  // The last column takes whatever the list has left at its right: its designed width is only
  // its least. In a list that scrolls sideways anyway it is at least as wide as its heading.
  void setColumnWidths(const std::vector<int>& widths);

 signals:
  // What the list's locator seeks changed ("" once the list moved some other way).
  void typedChanged(const QString& typed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool complete() const { return page().atTop && page().atBottom; }
  void scroll(ScrollAction action) { post_(Input::scrollList(control_, action)); }
  void barAction(int action);
  void syncBar();
  bool handleKey(class QKeyEvent* key);
  // The person asked for the pop-up menu (a right-click at `at`, global; or the keyboard).
  void askPopup(std::optional<QPoint> at);

  void postWidths();
  void fitColumns();  // the sections as wanted_, the last one stretched (setColumnWidths)

  int control_;
  Post post_;
  DialogUnits du_;
  std::vector<ShownColumn> columns_;
  std::size_t formatColumns_ = 0;
  std::vector<int> wanted_;              // pixels per section: as designed or as the person set them
  class QTimer* widthsTimer_ = nullptr;  // a drag posts its widths once it rests
  PageModel* model_;
  GroupHeader* header_;
  QTableView* table_;
  QScrollBar* bar_;  // stands for the whole view when the page is not all of it
  bool applying_ = false;
  std::optional<QPoint> popupAt_;
};

}  // namespace kelvo::ui::qt
