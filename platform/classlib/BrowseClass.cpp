#include "platform/classlib/BrowseClass.h"

#include <algorithm>
#include <typeinfo>
#include <variant>

#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/Locators.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Window.h"

namespace kelvo::classlib {
namespace {

using keyset::Direction;

// Rows put into the record buffers that differ from what was there: the signal a list's
// followers react to. Per thread, as the buffers are.
thread_local std::size_t selectionMoves = 0;
// Set while the lists of a window follow each other (followSelection), so that a list
// re-read there does not start following again.
thread_local bool following = false;

}  // namespace

BrowseClass::BrowseClass()
    : reader_([this](std::vector<rt::Value>& row, BrowseQueue::Entry& entry) { return acceptRow(row, entry); }),
      pager_(reader_) {
  pager_.SetQueue(ownQueue_);
  pager_.SetFetch([this](Direction d, std::size_t rows) { return Fetch(d, rows); });
}
BrowseClass::~BrowseClass() = default;

// ---- sort order and eras

std::vector<rt::Value> BrowseClass::dependencies(int order) const {
  // Text without its trailing blanks: a code that gained a blank is the same code.
  auto value = [](const ValueSource& s) {
    rt::Value v = s.get();
    if (auto* t = std::get_if<std::string>(&v)) *t = std::string(rt::clip(*t));
    return v;
  };
  std::vector<rt::Value> d;
  for (const Range& r : orders_[static_cast<std::size_t>(order - 1)].ranges) d.push_back(value(r.value));
  for (const RowCheck& c : checks_) {
    d.push_back(value(c.value));
    d.push_back(value(c.upper));
  }
  for (const ValueSource& r : resetFields_) d.push_back(value(r));
  return d;
}

BrowseClass::Era BrowseClass::makeEra(int order) const {
  Era e;
  e.order = order;
  e.depends = dependencies(order);
  const SortOrder& o = orders_[static_cast<std::size_t>(order - 1)];
  const TableDecl& d = view_->PrimaryDecl();
  std::size_t at = 0;
  for (const Range& r : o.ranges) e.rangeValues.push_back(coerceTo(d.fields[r.field], e.depends[at++]));
  for (std::size_t i = 0; i < checks_.size(); ++i, at += 2)
    e.checkValues.emplace_back(coerceTo(d.fields[checks_[i].field], e.depends[at]),
                               coerceTo(d.fields[checks_[i].field], e.depends[at + 1]));
  // The leading components of the key that ranges, or equality checks handed to the database,
  // hold equal, when the rows are read in the key's order (conditions numbered ranges first,
  // then checks): where they make arms (equalityArms), those state them and the conditions
  // the rest.
  auto holdsEqual = [&](std::size_t i, std::size_t column) {
    if (i < o.ranges.size()) return o.ranges[i].field == column;
    const RowCheck& c = checks_[i - o.ranges.size()];
    return pushDown_ && c.op == Check::Equals && c.field == column;
  };
  const db::Engine engine = view_->Engine();
  std::vector<bool> inPrefix(o.ranges.size() + checks_.size());
  std::vector<KeyEquality> prefix;
  for (std::size_t column : view_->SqlOrder().empty() && o.key ? o.key->columns : std::vector<std::size_t>{}) {
    std::size_t i = 0;
    while (i < inPrefix.size() && (inPrefix[i] || !holdsEqual(i, column))) ++i;
    if (i == inPrefix.size()) break;
    inPrefix[i] = true;
    prefix.push_back({ column, i < o.ranges.size() ? e.rangeValues[i] : e.checkValues[i - o.ranges.size()].first });
  }
  e.arms = equalityArms(d, prefix, engine);
  if (e.arms.empty()) inPrefix.assign(inPrefix.size(), false);
  SqlFragment cond{ "1=1", {} };
  const CodeForm leadingForm = leadingCodeForm(engine);
  for (std::size_t i = 0; i < o.ranges.size(); ++i) {
    if (inPrefix[i]) continue;
    const FieldDecl& f = d.fields[o.ranges[i].field];
    const bool leading = o.key && !o.key->columns.empty() && o.key->columns.front() == o.ranges[i].field;
    cond = bothSql(cond,
                   checkSql(f, Check::Equals, e.rangeValues[i], {}, engine, leading ? leadingForm : CodeForm::Range));
  }
  for (std::size_t i = 0; i < checks_.size(); ++i) {
    const RowCheck& c = checks_[i];
    if (pushDown_ && !inPrefix[o.ranges.size() + i])
      cond = bothSql(cond, checkSql(d.fields[c.field], c.op, e.checkValues[i].first, e.checkValues[i].second, engine));
  }
  e.conditions = std::move(cond);
  e.columns = view_->SqlOrder();
  for (std::size_t c : o.key->columns)
    if (std::find(e.columns.begin(), e.columns.end(), c) == e.columns.end()) e.columns.push_back(c);
  return e;
}

void BrowseClass::setEra(std::optional<Era> era) {
  era_ = std::move(era);
  if (era_)
    reader_.SetOrder(era_->columns, era_->arms, era_->conditions);
  else
    reader_.ClearOrder();
}

int BrowseClass::SetSort(int order, bool force) {
  if (!view_) return 0;
  if (orders_.empty()) AddSortOrder(nullptr, std::string_view{});
  if (order < 1 || order > static_cast<int>(orders_.size())) return 0;
  const bool orderChanged = order != order_;
  std::vector<rt::Value> deps = dependencies(order);
  const bool changed = orderChanged || !era_ || deps != era_->depends;
  if (!changed && !force) return 0;

  // The same rows in another order, or the same rows again: the selected row stays.
  keep_.reset();
  if (era_ && !Empty()) {
    auto rangesOf = [&](int n, const std::vector<rt::Value>& values) {
      std::vector<std::pair<std::size_t, rt::Value>> out;
      std::size_t at = 0;
      for (const Range& r : orders_[static_cast<std::size_t>(n - 1)].ranges)
        out.emplace_back(r.field, coerceTo(view_->PrimaryDecl().fields[r.field], values[at++]));
      return out;
    };
    const std::size_t oldRanges = orders_[static_cast<std::size_t>(era_->order - 1)].ranges.size();
    const std::size_t newRanges = orders_[static_cast<std::size_t>(order - 1)].ranges.size();
    const bool restSame =
        std::equal(era_->depends.begin() + static_cast<std::ptrdiff_t>(oldRanges), era_->depends.end(),
                   deps.begin() + static_cast<std::ptrdiff_t>(newRanges), deps.end());
    if (restSame && rangesOf(era_->order, era_->depends) == rangesOf(order, deps)) {
      const BrowseQueue::Entry& selected = *pager_.SelectedEntry();
      keep_ = std::make_pair(BrowseQueue::Entry{ {}, 0, selected.VIEWPOSITION, {} }, pager_.Selected() - pager_.Top());
    }
  }

  // A reset that fails or is stopped leaves the list as it was: its order, rows, totals and
  // the view's SQL condition and order.
  const int previousOrder = order_;
  std::optional<Era> previousEra = era_;
  const ViewManager::SqlState previousSql = view_->Sql();
  const std::optional<std::string> filterApplied = sqlFilter_ ? sqlFilter_->applied : std::nullopt;
  const std::optional<std::string> orderApplied = sqlOrder_ ? sqlOrder_->applied : std::nullopt;
  const ListTotals::Held previousTotals = totals_.Hold();
  auto undo = [&] {
    setEra(std::move(previousEra));
    order_ = previousOrder;
    view_->RestoreSql(previousSql);
    if (sqlFilter_) sqlFilter_->applied = filterApplied;
    if (sqlOrder_) sqlOrder_->applied = orderApplied;
    totals_.Restore(previousTotals);
    keep_.reset();
    return 0;
  };
  order_ = order;
  if (ApplyOrder() == Level::Fatal || ApplyFilter() == Level::Fatal) return undo();
  setEra(makeEra(order));
  view_->ClearInterrupt();
  if (ResetFromView() == Level::Fatal) return undo();
  keep_.reset();
  if (Manager) readInReset_ = Manager->ForcedReset();
  return 1;
}

int BrowseClass::ResetSort(bool force) {
  if (orderSheet_ && window_) {
    const int tab = window_->selectedTab(orderSheet_), orders = static_cast<int>(orders_.size());
    if (!tabOrders_.empty())
      return SetSort(tab >= 1 && tab <= static_cast<int>(tabOrders_.size()) ? tabOrders_[tab - 1] : orders, force);
    if (tab >= 1 && tab <= orders) return SetSort(tab, force);
  }
  return SetSort(order_ > 0 ? order_ : 1, force);
}

void BrowseClass::Reset(bool force) {
  // Read already in this forced reset of the window (following its parent): not again.
  if (force && Manager && Manager->ForcedReset() && readInReset_ == Manager->ForcedReset()) force = false;
  // A list that moved while the window resets may have followers that the reset already
  // passed (a child added to the window before its parent): they follow now.
  const std::size_t moves = selectionMoves;
  ResetSort(force);
  if (!following && selectionMoves != moves) followSelection();
}

// ---- overridables

int BrowseClass::ValidateRecord() {
  if (!era_) return Level::Benign;
  const TableDecl& d = view_->PrimaryDecl();
  const RecordRef& buffer = view_->Primary().Buffer();
  for (std::size_t i = 0; i < checks_.size(); ++i) {
    const RowCheck& c = checks_[i];
    const auto& [a, b] = era_->checkValues[i];
    if (!passesCheck(d.fields[c.field], c.op, buffer.get(c.field), a, b)) return Level::Notify;
  }
  return Level::Benign;
}

void BrowseClass::SetQueueRecord() {
  for (Computed& c : computed_)
    c.into.set(rt::Value{ rt::codeCompare(rt::textOf(c.field.get()), c.equals) == 0 ? c.then : c.otherwise });
  building_.fields.resize(fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i].read(building_.fields[i]);
  fieldsPending_ = false;
}

BrowseQueue::Entry& BrowseClass::QueueEntry() {
  if (fieldsPending_) {
    building_.fields.assign(fields_.size(), rt::Value{});
    fieldsPending_ = false;
  }
  return building_;
}

int BrowseClass::Fetch(Direction direction, std::size_t rows) {
  return paged([&] { return pager_.Extend(direction, rows); });
}

int BrowseClass::ResetFromView() {
  if (!totals_.Empty()) {
    const int r = totals_.Compute(
        *view_, era_->arms, era_->conditions, pushDown_ && !ownCheckInCode(),
        [this](const std::function<void()>& row) { return TotalsPass(row); },
        [this](bool busy) {
          if (window_) window_->waitCursor(busy);
          if (relate_) relate_->SetQuickScan(busy);
        });
    if (r == Level::Fatal) return r;
  }
  int r;
  if (keep_) {
    r = paged([&] { return pager_.Refill(keep_->first, keep_->second); });
  } else if (startAtBuffer_ && refills_ == 0) {
    const TableDecl& d = view_->PrimaryDecl();
    Position at;
    for (std::size_t c : era_->columns) at.push_back(keyValue(d.fields[c], view_->Primary().Buffer().get(c)));
    r = paged([&] { return pager_.FillAround(at, 0, true); });
  } else {
    r = paged([&] { return pager_.FillAtEnd(Direction::Backward); });
  }
  if (r == Level::Fatal) return r;
  ++refills_;
  return Level::Benign;
}

bool BrowseClass::ownCheckInCode() const {
  if (checkKnown_) return checkOverridden_;
  return typeid(*this) != typeid(BrowseClass);
}

// ---- reading

int BrowseClass::acceptRow(std::vector<rt::Value>& row, BrowseQueue::Entry& entry) {
  // A row that does not fit its buffers stops the read; the buffers are put right
  // afterwards (settle), so the load need not keep what was there.
  if (view_->Load(row, false) != Level::Benign) return Level::Fatal;
  const int v = ValidateRecord();
  if (v != Level::Benign) return v == Level::Notify ? Level::Notify : Level::Fatal;
  // The entry may be one taken before and handed back (a whole read keeps none): its storage
  // is reused, and its old position goes back to the reader, to read the next row into.
  building_ = std::move(entry);
  building_.MARK = 0;
  building_.cells.clear();
  building_.VIEWPOSITION.swap(row);
  fieldsPending_ = true;
  SetQueueRecord();
  if (fieldsPending_) QueueEntry();  // an override that left the base out and never looked
  entry = std::move(building_);
  return Level::Benign;
}

int BrowseClass::paged(const std::function<int()>& operation) {
  // However far the read has to go to fill the page (a check the database cannot apply), the
  // person sees it and can stop it.
  ui::WaitCursor wait(window_);
  const auto before = view_->Snapshot();
  const int r = operation();
  settle(before);
  return r;
}

void BrowseClass::settle(const std::vector<rt::Value>& before) {
  if (!Empty()) {
    loadSelected();
    return;
  }
  // An empty list: the joined tables' buffers as they were, the primary's cleared, so that
  // the lists following it are empty too. Before the list was ever filled its primary
  // buffer may still hold what the caller put there (a selector's starting row).
  view_->Restore(before);
  if (!pager_.Filled()) return;
  view_->Primary().ClearBuffer();
  if (!loadedEmpty_) ++selectionMoves;
  loadedEmpty_ = true;
  loaded_.clear();
}

void BrowseClass::loadSelected() {
  if (Empty() || !view_) return;
  BrowseQueue::Entry& e = *pager_.SelectedEntry();
  cellsOf(e);
  view_->Load(e.VIEWPOSITION);
  if (loadedEmpty_ || e.VIEWPOSITION != loaded_) {
    loaded_ = e.VIEWPOSITION;
    loadedEmpty_ = false;
    ++selectionMoves;
  }
}

// ---- totals

int BrowseClass::TotalsPass(const std::function<void()>& row) {
  if (!era_ || !view_) return Level::Benign;
  ui::WaitCursor wait(window_);
  if (relate_) relate_->SetQuickScan(true);
  const auto before = view_->Snapshot();
  bool end = false;
  const int r = reader_.Scan(
      Direction::Forward, nullptr, false, 0,
      [&](BrowseQueue::Entry&&) {
        row();
        return Level::Benign;
      },
      end);
  if (relate_) relate_->SetQuickScan(false);
  settle(before);
  return r == Level::Fatal ? Level::Fatal : Level::Benign;
}

// ---- moving

void BrowseClass::move(ui::ScrollAction action) {
  if (!era_) return;
  paged([&] { return pager_.Move(action); });
  afterMove();
}

void BrowseClass::afterMove() {
  loadSelected();
  for (const SortOrder& o : orders_)
    if (o.locator) o.locator->Restart();
}

void BrowseClass::followSelection() {
  if (!Manager || following) return;
  // Each pass re-reads the lists whose values changed; a list that re-read puts its new
  // row into the buffers, which may move a list after it: until nothing moves. The window
  // is shown once, when all have settled.
  following = true;
  for (int pass = 0; pass < 8; ++pass) {
    const std::size_t moves = selectionMoves;
    Manager->ResetLists(false);
    if (selectionMoves == moves) break;
  }
  following = false;
  Manager->Display();
}

void BrowseClass::refreshWindow() {
  if (window_ && control_) window_->display(control_);
}

int BrowseClass::locateValue(const rt::Value& value) {
  if (!era_ || Empty()) return Level::Benign;
  const SortOrder& o = orders_[static_cast<std::size_t>(order_ - 1)];
  if (!o.locator) return Level::Benign;
  const auto& cols = era_->columns;
  const auto k = static_cast<std::size_t>(std::find(cols.begin(), cols.end(), o.locator->fieldIndex_) - cols.begin());
  if (k >= cols.size()) return Level::Benign;
  // The columns before the locator's keep the selected row's values.
  Position position = reader_.positionOf(*pager_.SelectedEntry());
  position.resize(k);
  position.push_back(keyset::positionValue(view_->PrimaryDecl().fields[cols[k]], value));
  view_->ClearInterrupt();
  const int r = paged([&] { return pager_.FillAround(position, 0, true); });
  loadSelected();
  return r;
}

const ui::Row& BrowseClass::cellsOf(BrowseQueue::Entry& e) const {
  // Formatted when first shown: most rows held are never on view.
  if (e.cells.empty() && formatter_) e.cells = formatter_->format(e.fields);
  return e.cells;
}

const BrowseQueue::Entry* BrowseClass::SelectedEntry() const { return pager_.SelectedEntry(); }

void BrowseClass::Cancel() {
  if (view_) view_->Interrupt();
}

// ---- ui::ListSource

ui::ListPage BrowseClass::page() {
  ui::ListPage p;
  auto& q = queue_->entries_;
  const std::size_t top = pager_.Top(), end = pager_.ShownEnd();
  for (std::size_t i = top; i < end; ++i) p.rows.push_back(cellsOf(q[i]));
  const std::size_t selected = pager_.Selected();
  p.selected = (!q.empty() && selected >= top && selected < end) ? selected - top + 1 : 0;
  p.atTop = pager_.AtTop();
  p.atBottom = pager_.AtBottom();
  if (order_ >= 1)
    if (const LocatorClass* l = orders_[static_cast<std::size_t>(order_ - 1)].locator; l && l->Control() == 0)
      p.typed = l->Text();
  return p;
}

void BrowseClass::select(std::size_t row) {
  if (pager_.Select(row)) afterMove();
}

void BrowseClass::scroll(ui::ScrollAction action) {
  if (view_) view_->ClearInterrupt();
  move(action);
}

void BrowseClass::locate(std::string_view text) {
  if (!era_ || order_ < 1) return;
  LocatorClass* l = orders_[static_cast<std::size_t>(order_ - 1)].locator;
  if (!l || l->Control() != 0) return;
  const std::string typedBefore = l->Text();
  const std::string wanted = l->TakeTyped(text);
  // Backspacing all that was typed seeks nothing: the list stays where it is.
  if (wanted.empty() && text.find('\b') != std::string_view::npos) return;
  // The spellings a locator tries move the list one after another: stopped half-way, it goes
  // back to where it was, with the text typed before.
  pager_.Hold();
  const bool stopped = l->Seek(wanted) == Level::Fatal;
  pager_.Release(stopped);
  if (!stopped) return;
  l->text_ = typedBefore;
  loadSelected();
}

std::vector<ui::Row> BrowseClass::allRows() {
  std::vector<ui::Row> out;
  readAll(out);
  return out;
}

int BrowseClass::readAll(std::vector<ui::Row>& out) {
  out.clear();
  return scanAll([&](BrowseQueue::Entry& e) {
    cellsOf(e);
    out.push_back(std::move(e.cells));
    return Level::Benign;
  });
}

int BrowseClass::ForEachRow(const std::function<int(const BrowseQueue::Entry&, const ui::Row&)>& row) {
  return scanAll([&](BrowseQueue::Entry& e) { return row(e, cellsOf(e)); });
}

int BrowseClass::scanAll(const std::function<int(BrowseQueue::Entry&)>& row) {
  if (!era_ || !view_) return Level::Benign;
  view_->ClearInterrupt();
  const auto before = view_->Snapshot();
  bool end = false;
  // Each entry is left where it is, so that the next row is built in its storage.
  const int level = reader_.Scan(
      Direction::Forward, nullptr, false, 0, [&](BrowseQueue::Entry&& e) { return row(e); }, end);
  settle(before);
  return level;
}

// ---- WindowComponent

int BrowseClass::TakeEvent(const ui::Event& event) {
  if (!window_ || !view_) return Level::Benign;
  using K = ui::Event::Kind;
  switch (event.kind) {
    case K::Accepted:
      if (SelectControl && event.control == SelectControl) {
        TakeSelect();
        return Level::Notify;
      }
      // A row double-clicked (the list accepted) chooses it as the select button does.
      if (event.control == control_ && SelectControl && window_->usable(SelectControl)) {
        window_->post(ui::Input::accept(SelectControl));
        return Level::Benign;
      }
      if (order_ >= 1) {
        LocatorClass* l = orders_[static_cast<std::size_t>(order_ - 1)].locator;
        if (l && l->Control() != 0 && l->Control() == event.control)
          readAndFollow([&] { locateValue(view_->Primary().Buffer().get(l->fieldIndex_)); });
      }
      return Level::Benign;
    case K::NewSelection:
      if (event.control == control_) {
        followSelection();
      } else if (event.control >= 1 && event.control <= window_->controlCount() &&
                 window_->kind(event.control) == ui::Kind::Sheet) {
        // Another tab may mean another sort order (ResetSort).
        readAndFollow([&] { Reset(false); });
      }
      return Level::Benign;
    case K::Scroll:
    case K::Locate:
      if (event.control == control_) followSelection();
      return Level::Benign;
    case K::Popup:
      if (event.control == control_) AskPopup();
      return Level::Benign;
    default:
      return Level::Benign;
  }
}

void BrowseClass::Update() {
  // An empty list leaves no row in its primary buffer, whatever another window read into it.
  if (Empty() && pager_.Filled() && view_) view_->Primary().ClearBuffer();
  loadSelected();
}

void BrowseClass::Kill() {
  if (window_ && control_) window_->bindList(control_, nullptr);
  Popup.Kill();
  window_ = nullptr;
}

}  // namespace kelvo::classlib
