#pragma once
// What a list control shows comes from a ListSource: the class library's BrowseClass
// implements it over a view, MemoryListSource over rows held in memory (a queue built by
// the window itself, and tests).
//
// Every call is made on the window's own thread (the thread that runs the window
// procedure), so a source may read that thread's record buffers and views freely. The
// Window keeps a copy of the page it last read, which is what back ends draw and dumps show.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Picture.h"
#include "platform/runtime/Types.h"
#include "platform/ui/Events.h"
#include "platform/ui/Resource.h"

namespace kelvo::ui {

// One text per column of the list's format (ListFormat::columns, hidden columns included),
// already formatted by the column's picture.
using Row = std::vector<std::string>;

struct ListPage {
  std::vector<Row> rows{};   // the rows on view now
  std::size_t selected = 0;  // 1-based among `rows`; 0: none
  bool atTop = true;         // no rows above the first shown
  bool atBottom = true;      // no rows below the last shown
  std::string typed{};       // what the list's locator seeks while the person types on it
  bool operator==(const ListPage&) const = default;
};

// What a list seeks once `typed` was typed after `text`: the keys added, a backspace ("\b")
// taking back the last character (a whole UTF-8 one).
void addTyped(std::string& text, std::string_view typed);

// Formats a queue entry into the cells of a list's format: each column shows its queue field
// (ColumnDef::field, or the column's own position) through its picture. Pictures are parsed
// once; an unknown picture throws std::invalid_argument (a resource error).
class RowFormatter {
 public:
  explicit RowFormatter(const ListFormat& format);
  Row format(const std::vector<rt::Value>& queueFields) const;

 private:
  struct Column {
    std::size_t field;  // 0-based
    std::optional<rt::Picture> picture;
  };
  std::vector<Column> columns_;
};

class ListSource {
 public:
  virtual ~ListSource() = default;

  // The rows on view now and the selected one.
  virtual ListPage page() = 0;
  // The person chose row `row` (1-based among the rows shown). The Window calls this before
  // it returns the NewSelection event.
  virtual void select(std::size_t row) = 0;
  // The person scrolled; called before the Window returns the Scroll event.
  virtual void scroll(ScrollAction action) = 0;
  // The person typed `text` on the list (a backspace, "\b", takes a character back): move to
  // the first row that starts with what the list's locator seeks.
  // Called before the Window returns the Locate event.
  virtual void locate(std::string_view text) = 0;
  // Every row the list would show, scrolling through its whole view from the top; the view
  // is left as it was. For the script's `rows` verb and for tests.
  virtual std::vector<Row> allRows() = 0;
  // Any thread: stop a read in progress (a long range, a totals pass) so that the window's
  // thread can take the person's next input. The list keeps what it had read.
  virtual void cancel() {}
};

// Rows held in memory, shown `pageSize` at a time (0: all at once). Locating compares the
// start of column `locateColumn` (0-based), ignoring case, with what was typed since the list
// last moved some other way.
class MemoryListSource : public ListSource {
 public:
  explicit MemoryListSource(std::vector<Row> rows = {}, std::size_t pageSize = 0, std::size_t locateColumn = 0);

  void setRows(std::vector<Row> rows);  // keeps the selection when it still exists
  const std::vector<Row>& rows() const { return rows_; }
  // Selected row, 1-based over all rows; 0: none.
  std::size_t current() const { return current_; }
  void setCurrent(std::size_t row);

  ListPage page() override;
  void select(std::size_t row) override;
  void scroll(ScrollAction action) override;
  void locate(std::string_view text) override;
  std::vector<Row> allRows() override;

 private:
  void keepInView();

  std::vector<Row> rows_{};
  std::size_t pageSize_;
  std::size_t locateColumn_;
  std::size_t top_ = 0;      // 0-based index of the first row shown
  std::size_t current_ = 0;  // 1-based, 0 none
  std::string typed_{};      // what locating seeks
};

}  // namespace kelvo::ui
