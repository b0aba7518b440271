/*
 * Holds the in-memory list and the formatter that turns field values into cells. MemoryListSource
 * keeps a 1-based current_ over all rows and a 0-based top_; calls that may move the selection off
 * the page end in keepInView(), and page() derives the view from the two without changing them.
 * typed_ grows through locate() and is cleared when the list moves some other way.
 */
#include "platform/ui/ListSource.h"

#include <algorithm>
#include <stdexcept>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"

namespace kelvo::ui {

void addTyped(std::string& text, std::string_view typed) {
  for (char c : typed) {
    if (c != '\b') {
      text += c;
      continue;
    }
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    // Removes the lead byte after the loop has dropped the continuation bytes: for "é" (C3 A9) the
    // loop takes A9 and this takes C3. A backspace on empty text does nothing.
    if (!text.empty()) text.pop_back();
  }
}

MemoryListSource::MemoryListSource(std::vector<Row> rows, std::size_t pageSize, std::size_t locateColumn)
    : pageSize_(pageSize), locateColumn_(locateColumn) {
  setRows(std::move(rows));
}

void MemoryListSource::setRows(std::vector<Row> rows) {
  rows_ = std::move(rows);
  typed_.clear();
  // A list with rows always has one selected, as a browse does.
  if (rows_.empty()) {
    current_ = 0;
  } else {
    // The selection is kept by position, not by content: row 5 becomes row 3 when only three rows
    // remain, and 0 becomes 1.
    current_ = std::clamp<std::size_t>(current_, 1, rows_.size());
  }
  keepInView();
}

void MemoryListSource::setCurrent(std::size_t row) {
  if (row == 0 || row > rows_.size()) return;
  current_ = row;
  typed_.clear();
  keepInView();
}

void MemoryListSource::keepInView() {
  if (pageSize_ == 0 || rows_.empty()) {
    top_ = 0;
    return;
  }
  // The highest top_ that still fills a page; the comparison keeps the unsigned subtraction from
  // wrapping on a short list.
  const std::size_t lastTop = rows_.size() > pageSize_ ? rows_.size() - pageSize_ : 0;
  if (current_ > 0 && current_ - 1 < top_) top_ = current_ - 1;
  // With 10 rows, a page of 4, top_ 0 and current_ 6, top_ becomes 2 and rows 3 to 6 show.
  if (current_ > top_ + pageSize_) top_ = current_ - pageSize_;
  top_ = std::min(top_, lastTop);
}

ListPage MemoryListSource::page() {
  ListPage p;
  const std::size_t end = pageSize_ == 0 ? rows_.size() : std::min(rows_.size(), top_ + pageSize_);
  p.rows.assign(rows_.begin() + static_cast<std::ptrdiff_t>(std::min(top_, rows_.size())),
                rows_.begin() + static_cast<std::ptrdiff_t>(end));
  // Turns the list-wide row into a page row: with top_ 2 and current_ 6, selected is 4.
  p.selected = (current_ > top_ && current_ <= end) ? current_ - top_ : 0;
  p.atTop = top_ == 0;
  p.atBottom = end >= rows_.size();
  p.typed = typed_;
  return p;
}

void MemoryListSource::select(std::size_t row) {
  const std::size_t end = pageSize_ == 0 ? rows_.size() : std::min(rows_.size(), top_ + pageSize_);
  // Rejects a row past the last one shown, which on a short list can be less than pageSize_. The
  // chosen row is already on view, so top_ need not move.
  if (row == 0 || top_ + row > end) return;
  current_ = top_ + row;
  typed_.clear();
}

void MemoryListSource::scroll(ScrollAction action) {
  typed_.clear();
  if (rows_.empty()) return;
  const std::size_t n = rows_.size();
  // With page size 0 the whole list is one page, so PageDown goes to the last row and PageUp to
  // the first.
  const std::size_t page = pageSize_ == 0 ? n : pageSize_;
  const std::size_t lastTop = n > page ? n - page : 0;
  switch (action) {
    case ScrollAction::Up:
      if (current_ > 1) --current_;
      break;
    case ScrollAction::Down:
      if (current_ < n) ++current_;
      break;
    case ScrollAction::PageUp:
      current_ = current_ > page ? current_ - page : 1;
      top_ = top_ > page ? top_ - page : 0;
      break;
    case ScrollAction::PageDown:
      // Moving current_ and top_ by the same amount keeps the selection at its place on the page:
      // with 10 rows and a page of 4, current_ 6 and top_ 2 become 10 and 6, still the fourth row
      // shown.
      current_ = std::min(n, current_ + page);
      top_ = std::min(lastTop, top_ + page);
      break;
    case ScrollAction::Top:
      current_ = 1;
      top_ = 0;
      break;
    case ScrollAction::Bottom:
      current_ = n;
      top_ = lastTop;
      break;
  }
  keepInView();
}

void MemoryListSource::locate(std::string_view text) {
  addTyped(typed_, text);
  if (typed_.empty()) return;
  const std::string wanted = rt::upper(typed_);
  // The search starts from the first row each time, so a longer text can also move the selection
  // back. Without a match the selection stays, but typed_ keeps the characters until a backspace
  // or another move removes them.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (locateColumn_ >= rows_[i].size()) continue;
    const std::string cell = rt::upper(rows_[i][locateColumn_]);
    if (cell.compare(0, wanted.size(), wanted) == 0) {
      current_ = i + 1;
      keepInView();
      return;
    }
  }
}

std::vector<Row> MemoryListSource::allRows() { return rows_; }

}  // namespace kelvo::ui

namespace kelvo::ui {

RowFormatter::RowFormatter(const ListFormat& format) {
  columns_.reserve(format.columns.size());
  for (std::size_t i = 0; i < format.columns.size(); ++i) {
    const ColumnDef& c = format.columns[i];
    // A positive field is 1-based, so 3 reads index 2; otherwise the column reads the field at its
    // own position.
    Column col{ c.field > 0 ? static_cast<std::size_t>(c.field - 1) : i, std::nullopt };
    if (!c.picture.empty()) {
      col.picture = rt::Picture::parse(c.picture);
      if (!col.picture) throw std::invalid_argument("Columna «" + c.heading + "»: formato desconocido: " + c.picture);
    }
    columns_.push_back(std::move(col));
  }
}

Row RowFormatter::format(const std::vector<rt::Value>& fields) const {
  Row row;
  row.reserve(columns_.size());
  static const rt::Value kNone{};
  for (const Column& c : columns_) {
    // A missing field counts as NULL, so the row still gets one cell per column. kNone is static
    // because v is only a reference.
    const rt::Value& v = c.field < fields.size() ? fields[c.field] : kNone;
    if (c.picture) {
      row.push_back(c.picture->format(v));
    } else if (auto* s = std::get_if<std::string>(&v)) {
      row.push_back(*s);
    } else if (auto* i = std::get_if<std::int64_t>(&v)) {
      row.push_back(std::to_string(*i));
    } else if (auto* d = std::get_if<double>(&v)) {
      row.push_back(rt::formatFixed(*d, 2));
    } else {
      row.emplace_back();
    }
  }
  return row;
}

}  // namespace kelvo::ui
