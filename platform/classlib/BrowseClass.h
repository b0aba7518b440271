#pragma once
// A list of a window: rows of a view shown in a list control, a page at a time.
//
// A list is declared as data and configured in two steps of the window's start-up:
//
//   const classlib::ListDecl kConsumption{
//       .view = {.primary = "NOC", .joins = {...}},
//       .list = "?LIST",
//       .orders = {{.key = "NOC:NOCLLAVE",
//                   .ranges = {{.field = "NOC:NRO_MAQUINA", .equals = "EQC:NRO_MAQUINA"}},
//                   .locator = {.kind = classlib::Locator::Step, .field = "NOC:COMB"}}},
//       .carried = {"NOC:NRO_MAQUINA", "TCO:COMB"},   // after the columns' own sources
//       .totals = {{classlib::Total::Sum, "NOC:Q_GALONES", "LOC:Q_GALONES"},
//                  {classlib::Total::Sum, "NOC:VALOR", "LOC:VALOR"}}};
//
//   list.Init(kConsumption, view, dt40::RelateNOC(), *this);           // window Init step 12
//   list.Configure(kConsumption, {{"LOC:Q_GALONES", &locGalones},       // step 17
//                                 {"LOC:VALOR", &locValor}});
//   list.AddToolbarTarget(Bar()); list.HelpButton = help;              // step 19
//
// plus, where a window needs them, overrides of ValidateRecord, SetQueueRecord, ResetSort,
// ResetFromView, ApplyFilter, ApplyOrder (derive from Browse<YourList> to override: see
// below). The operations the window frame names (AddSortOrder, AddRange, AddLocator,
// AddField, ...) are public too; Configure is made of them.
//
// Names in a declaration: a field of a table ("MSI:F_MP") or a variable ("GLO:FECHA_D",
// or a window's own "LOC:" variable handed to Configure). A value written with a colon is
// such a name and must exist; anything else is a constant ("P").
//
// What the list does (on the window's thread; nothing here is thread-safe but Cancel):
// - Pages by keyset seek on the sort order's columns (the key, unique): first, last, page
//   up and down and the locator read from a key position, never by OFFSET or counting; a
//   list holds the rows it shows plus about a page on each side; no COUNT when it opens.
// - Ranges fix columns of the primary table to a value read when the list resets; a range
//   through a relation fixes the child's linking fields up to and including the named one
//   to the parent's record buffer.
// - Record checks declared as data are tested on every row (ValidateRecord) and also handed
//   to the database as conditions, with the runtime's semantics (codes compare without
//   trailing blanks, a missing date is day 0), so that a filtered list over millions of rows
//   shows its first page at once with exactly the rows the check alone would give.
// - Totals declared as data are summed over every row of the range that passes the check,
//   in quick-scan mode, with the fatal-read exit; by the database (SUM) when no record check
//   of the window's own code is in the way.
// - Following: when the selected row changes, it goes into the record buffers of the view's
//   tables and the window is reset without force: every list whose range, check or reset
//   value changed re-reads. One mechanism for every child list.
// - Select button: ends the window with response 1, the chosen row in the record buffers;
//   hidden (HideSelect) unless the window was called with the select request.
// - When the list turns out empty, the primary table's buffer is cleared (lists that follow
//   it are then empty too) and the joined tables' buffers are left as they were; so does the
//   update step of an empty list.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/classlib/BrowseQueue.h"
#include "platform/classlib/CheckSql.h"
#include "platform/classlib/Keyset.h"
#include "platform/classlib/Level.h"
#include "platform/classlib/ListPager.h"
#include "platform/classlib/ListTotals.h"
#include "platform/classlib/PopupClass.h"
#include "platform/classlib/RelationManager.h"
#include "platform/classlib/ToolbarClass.h"
#include "platform/classlib/ValueSource.h"
#include "platform/classlib/ViewManager.h"
#include "platform/classlib/ViewRowReader.h"
#include "platform/classlib/WindowManager.h"
#include "platform/ui/ListSource.h"

namespace kelvo::ui {
class Window;
}

namespace kelvo::classlib {

class BrowseClass;
class LocatorClass;

// A sort order's scroll-bar step. Lists page by key position and estimate nothing, so a
// step class carries no behaviour; it is accepted where the window frame passes one.
class StepClass {
 public:
  virtual ~StepClass() = default;
};

// A value in a list declaration: a name with a colon ("GLO:FECHA_D", "MSI:PERIOD"), a
// constant, or a ValueSource.
struct ValueRef {
  ValueRef() = default;
  ValueRef(const char* text) : text(text) {}             // NOLINT
  ValueRef(std::string text) : text(std::move(text)) {}  // NOLINT
  template <class T>
  requires(std::is_constructible_v<ValueSource, T> && !std::is_convertible_v<T, std::string>) ValueRef(T&& value)
      : source(std::forward<T>(value)), hasSource(true) {}  // NOLINT
  bool empty() const { return !hasSource && text.empty(); }

  std::string text;
  ValueSource source;
  bool hasSource = false;
};

enum class Locator { None, Step, Incremental };

struct RangeDecl {
  std::string field{};   // a field of the primary table: "NOC:NRO_MAQUINA"
  ValueRef equals{};     // the field or variable whose current value it must equal
  std::string parent{};  // or, instead of `equals`: the parent table ("MSI") of the relation
                         // through which the range runs
};
struct LocatorDecl {
  Locator kind = Locator::None;
  std::string field{};    // "NRP:N_SALIDA"
  std::string control{};  // use label of a locator entry; "": typing on the list
  bool noCase = false;
};
struct OrderDecl {
  std::string key{};  // "MSI:MSILLAVE6"; "": the table's first key (the view's own order)
  std::vector<RangeDecl> ranges{};
  LocatorDecl locator{};
};
struct CheckDecl {
  Check op{};
  std::string field{};  // a field of the primary table
  ValueRef value{};     // Between: the lower bound
  ValueRef upper{};     // Between only
};
struct TotalDecl {
  Total kind{};
  std::string field{};  // Sum: a view field ("NOC:VALOR"); Count: ""
  ValueRef into{};      // the total variable ("LOC:VALOR")
};
// A window variable worked out for each row before its queue entry is built: `into` takes
// `then` when `field` holds the code `equals` (compared as codes: without trailing blanks),
// `otherwise` when not. A column or carried field naming `into` then shows it.
struct ComputedDecl {
  ValueRef into{};       // "LOC:ESTA"
  std::string field{};   // "NRP:ESTADO"
  std::string equals{};  // "R"
  std::string then{};    // "¹"
  std::string otherwise{};
};
struct ListDecl {
  ViewDecl view{};       // the view the list reads through (one per list and thread)
  std::string list{};    // use label of the list control ("?BROWSE:1")
  std::string select{};  // use label of its select button, "" for none (with HideSelect)
  std::vector<OrderDecl> orders{};
  // The queue fields: the list control's columns, each from its `source` (ui::ColumnDef),
  // then `carried` (hidden fields kept with each row). `fields`, when given, replaces both:
  // every queue field in order, whatever the columns say.
  std::vector<ValueRef> carried{};
  std::vector<ValueRef> fields{};
  std::string orderTab{};  // use label of a sheet whose selected tab (1, 2, ...) is the sort order
  // With orderTab: the sort order each tab chooses, by the tab's place; a tab beyond the list
  // chooses the last sort order. Empty: tab n chooses order n.
  std::vector<int> tabOrders{};
  std::vector<ComputedDecl> computed{};  // window variables worked out for each row, in order
  std::vector<CheckDecl> checks{};
  std::vector<TotalDecl> totals{};
  std::vector<ValueRef> resetOn{};  // more values whose change makes the list re-read
  // Texts handed to the view as its SQL condition and SQL order each time the list applies
  // its filter and order ("GLO:FILTRADO", "GLO:ORDEN"); see SetSqlFilterFrom.
  ValueRef sqlFilter{};
  ValueRef sqlOrder{};
};

// A window's own variables for the names of a declaration: {{"LOC:ES", &locEs}}.
using Locals = std::initializer_list<std::pair<std::string_view, ValueSource>>;

class BrowseClass : public ui::ListSource, public WindowComponent, public ToolbarTarget {
 public:
  BrowseClass();
  ~BrowseClass() override;
  BrowseClass(const BrowseClass&) = delete;
  BrowseClass& operator=(const BrowseClass&) = delete;

  // ---- settings, before Init
  int SelectControl = 0;      // the window's select button; 0: none
  bool HideSelect = false;    // hide it unless the window was called with the select request
  bool UsePopup = false;      // the list has the pop-up menu
  bool EditViaPopup = false;  // accepted; a read-only list offers no editing items
  PopupClass Popup;           // give it the translator (Popup.AddTranslator)

  // ---- binding (window Init step 12)
  // Binds the list to list control `listControl` of the manager's window. Answers 0, or
  // Level::Fatal (reported) when the control is not a list of the window.
  int Init(int listControl, ViewManager& view, BrowseQueue& queue, RelationManager& relate, WindowManager& manager);
  int Init(int listControl, const BrowseQueue::PositionField& position, ViewManager& view, BrowseQueue& queue,
           RelationManager& relate, WindowManager& manager);
  // The same from a declaration (list, select button with HideSelect, UsePopup), with the
  // list's own queue.
  int Init(const ListDecl& decl, ViewManager& view, RelationManager& relate, WindowManager& manager);

  // ---- configuration (window Init step 17); names must exist (std::invalid_argument)
  void Configure(const ListDecl& decl, Locals locals = {});
  void Configure(const ListDecl& decl, const std::vector<std::pair<std::string, ValueSource>>& locals);
  // A sort order; the first added is order 1. Answers its number. No key: the primary
  // table's first key.
  int AddSortOrder(StepClass* step, std::string_view key);
  int AddSortOrder(StepClass* step, const KeyDecl* key);
  // Ranges and locators belong to the sort order added just before them.
  void AddRange(std::string_view field, ValueSource value);
  void AddRange(std::string_view field, RelationManager& child, RelationManager& parent);
  void AddLocator(LocatorClass& locator);
  // One queue field per call, in queue order: a view field, or any value. Answers its
  // position (1-based).
  std::size_t AddField(std::string_view viewField);
  template <class T>
  requires(!std::is_convertible_v<T, std::string_view> && std::is_constructible_v<ValueSource, T>) std::size_t
      AddField(T&& value) {
    return AddValueField(ValueSource(std::forward<T>(value)));
  }
  std::size_t AddValueField(ValueSource value);
  // Record checks as data (see above); the field is of the primary table.
  void AddCheck(Check op, std::string_view field, ValueSource value, ValueSource upper = {});
  void CheckEquals(std::string_view field, ValueSource value) { AddCheck(Check::Equals, field, std::move(value)); }
  void CheckDiffers(std::string_view field, ValueSource value) { AddCheck(Check::Differs, field, std::move(value)); }
  void CheckAtLeast(std::string_view field, ValueSource value) { AddCheck(Check::AtLeast, field, std::move(value)); }
  void CheckAtMost(std::string_view field, ValueSource value) { AddCheck(Check::AtMost, field, std::move(value)); }
  void CheckBetween(std::string_view field, ValueSource low, ValueSource high) {
    AddCheck(Check::Between, field, std::move(low), std::move(high));
  }
  // A total: Sum of a view field, or Count of rows, stored into `into` each time the list
  // refills from its view.
  void AddTotal(Total kind, std::string_view field, ValueSource into);
  // A value the list depends on besides its ranges and checks (one a ValidateRecord of
  // the window's own reads): when it changes, a reset re-reads the list.
  void AddResetField(ValueSource value);
  // (window Init step 19)
  void AddToolbarTarget(ToolbarClass& toolbar);

  // ---- sort order
  // Chooses order `order`; re-reads when the order changed, a range, check or reset value
  // changed, or `force`. Answers 1 when it re-read, 0 otherwise.
  int SetSort(int order, bool force);
  int Order() const { return order_; }
  std::size_t Orders() const { return orders_.size(); }

  // The view's SQL condition (ViewManager::SetSqlFilter) and order (SetSqlOrder), read
  // from `text` (without trailing blanks) each time the list applies its filter and order;
  // a change of the text re-reads the list. A text the view refuses is set back to empty
  // (the list shows its rows without it) and a stop message shows the text and the reason,
  // once for each refused text; the window goes on.
  void SetSqlFilterFrom(ValueSource text);
  void SetSqlOrderFrom(ValueSource text);

  // ---- overridables, in slot order
  // Before the list reads: the view's SQL condition and order (see SetSqlFilterFrom).
  virtual int ApplyFilter();
  virtual int ApplyOrder();
  // The current row is in the record buffers: 0 keeps it, 5 leaves it out, 3 stops the
  // read. The class library's own check tests the declared record checks.
  virtual int ValidateRecord();
  // Reads up to `rows` more rows after (Forward) or before the rows held.
  virtual int Fetch(keyset::Direction direction, std::size_t rows);
  // The list refills from its view: declared totals first, then the page. 3: nothing changed.
  virtual int ResetFromView();
  // A reset: chooses the sort order through SetSort(order, force): the current one, or the
  // selected tab of ListDecl::orderTab's sheet.
  virtual int ResetSort(bool force);
  // The current row's queue entry from the record buffers and variables (QueueEntry()).
  virtual void SetQueueRecord();

  // ---- for overrides
  // The entry SetQueueRecord builds.
  BrowseQueue::Entry& QueueEntry();
  // Every row of the range that passes the check, in order, in quick-scan mode with the
  // wait cursor: each row in the record buffers with its queue entry built, then `row`.
  // 0 done, 3 a fatal read (the pass stopped; the buffers hold the selected row again).
  int TotalsPass(const std::function<void()>& row);

  // ---- state
  BrowseQueue& Queue() { return *queue_; }
  ViewManager& View() { return *view_; }
  int ListControl() const { return control_; }
  // The selected row's entry; nullptr when the list is empty.
  const BrowseQueue::Entry* SelectedEntry() const;
  bool Empty() const { return queue_->empty(); }
  // Rows per page: by default from the list control's height.
  void SetPageSize(std::size_t rows) { pager_.SetPageSize(rows); }
  std::size_t PageSize() const { return pager_.PageSize(); }
  // The first fill starts at the primary record buffer's key values (a selector opened on
  // the value the caller typed) instead of at the first row.
  void SetStartAtBuffer(bool on) { startAtBuffer_ = on; }
  // Declared checks handed to the database too (default); off, they run row by row only.
  void SetPushDown(bool on) { pushDown_ = on; }
  bool PushDown() const { return pushDown_; }
  // How many times the list refilled from its view (tests, diagnostics).
  std::size_t Refills() const { return refills_; }
  // Whether the last totals were summed by the database.
  bool TotalsInDatabase() const { return totals_.InDatabase(); }

  // Any thread: cancels the read in progress (the list keeps what it had).
  void Cancel();

  // ---- select, pop-up, export
  // What the select button does: 1 when the window ends with the row chosen.
  int TakeSelect();
  // Pop-up items: "top", "pageup", "up", "down", "pagedown", "bottom", "select" (only in a
  // window called to select, where the list has a select button), "copy", "export" (CSV,
  // Spanish CSV or XLSX), "print", "pdf" (BrowseExport.h). Answers
  // Level::Notify when the item was done.
  int TakePopup(std::string_view item);
  // Shows the pop-up menu (what the person asks for with a right-click or the menu key:
  // Event Popup) and does the chosen item. Moving greys out on an empty list, select
  // whenever the select button cannot be used.
  int AskPopup();
  // Every row the list would show, in the columns a person sees and as they show them, as
  // CSV (RFC 4180), headed. Copy and export hand it to the back end (Window::deliverText).
  // Level::Fatal when the rows could not all be read: a read the window stopped (Cancel), or
  // one that failed (reported by the view).
  int ExportCsv(std::ostream& out);
  std::string CsvText();
  // Every row the list would show, streamed from the top in pages of the view: each row's
  // entry and its cells as the columns show them, given to `row` (Level::Benign: go on;
  // Notify: enough). The list is left where it was. The scan's level (Fatal: stopped or
  // failed).
  int ForEachRow(const std::function<int(const BrowseQueue::Entry&, const ui::Row&)>& row);
  ui::Window* ListWindow() const { return window_; }

  // ---- ui::ListSource
  ui::ListPage page() override;
  void select(std::size_t row) override;
  void scroll(ui::ScrollAction action) override;
  void locate(std::string_view text) override;
  std::vector<ui::Row> allRows() override;
  void cancel() override { Cancel(); }

  // ---- WindowComponent
  int TakeEvent(const ui::Event& event) override;
  void Update() override;
  void Reset(bool force) override;
  void Kill() override;

  // ---- ToolbarTarget
  bool TakeToolbar(int action) override;

 protected:
  // Set by Browse<Self>: whether ValidateRecord is the class library's own.
  void KnowOwnCheck(bool overridden) {
    checkKnown_ = true;
    checkOverridden_ = overridden;
  }

 private:
  friend class LocatorClass;
  struct Range {
    std::size_t field;
    ValueSource value;
  };
  struct SortOrder {
    const KeyDecl* key;
    std::vector<Range> ranges;
    LocatorClass* locator = nullptr;
  };
  struct RowCheck {
    Check op;
    std::size_t field;
    ValueSource value, upper;
  };
  // What a read was made with: the values the list depends on, and the conditions.
  struct Era {
    int order = 0;
    std::vector<rt::Value> depends;      // raw values of ranges, checks, reset fields
    std::vector<rt::Value> rangeValues;  // per range of the order, as the column compares
    std::vector<std::pair<rt::Value, rt::Value>> checkValues;
    std::vector<std::size_t> columns;  // the read order: SQL order, then the key
    std::vector<SqlFragment> arms;     // the key's leading equalities (equalityArms)
    SqlFragment conditions;            // with them: ranges, and checks when pushed down
  };

  std::vector<rt::Value> dependencies(int order) const;
  Era makeEra(int order) const;
  void setEra(std::optional<Era> era);
  std::size_t primaryField(std::string_view name, const char* what) const;
  ValueSource resolve(const ValueRef& ref, const std::vector<std::pair<std::string, ValueSource>>& locals) const;
  bool ownCheckInCode() const;

  int acceptRow(std::vector<rt::Value>& row, BrowseQueue::Entry& entry);
  // A pager operation with the record buffers put right after it (settle).
  int paged(const std::function<int()>& operation);
  int readAll(std::vector<ui::Row>& out);                           // every row of the view; the scan's level
  int scanAll(const std::function<int(BrowseQueue::Entry&)>& row);  // ForEachRow, the entry to use up
  int locateValue(const rt::Value& value);
  void move(ui::ScrollAction action);
  void afterMove();     // selected row into the buffers; locators forget their text
  void loadSelected();  // the selected row (or an empty list's cleared primary) into the buffers
  void followSelection();
  void refreshWindow();
  // What the person asked for (a move from the toolbar or pop-up, a locator entry, another
  // tab): `read`, then the window and the lists that follow, all in one read group.
  void readAndFollow(const std::function<void()>& read);
  const ui::Row& cellsOf(BrowseQueue::Entry& entry) const;
  void settle(const std::vector<rt::Value>& before);  // after a read: the buffers as they must be
  void attachLocator(LocatorClass& locator);
  void setupPopup();

  ui::Window* window_ = nullptr;
  int control_ = 0;
  ViewManager* view_ = nullptr;
  BrowseQueue ownQueue_;
  BrowseQueue* queue_ = &ownQueue_;
  RelationManager* relate_ = nullptr;
  std::optional<ui::RowFormatter> formatter_;

  std::vector<SortOrder> orders_;
  std::vector<ValueSource> fields_;
  // While acceptRow builds an entry and nothing has written its fields yet: they start out
  // NULL for SetQueueRecord, but are only made so when an override looks at them, or leaves
  // the base out. The base writes every field, into the room the row before's values left
  // (a whole read builds every row in the same entry).
  bool fieldsPending_ = false;
  std::vector<RowCheck> checks_;
  ListTotals totals_;
  std::vector<ValueSource> resetFields_;
  struct SqlText {
    ValueSource from;
    std::optional<std::string> applied;  // the text last handed to the view (accepted or not)
  };
  std::optional<SqlText> sqlFilter_, sqlOrder_;
  int applySql(SqlText& sql, int (ViewManager::*set)(std::string_view));
  std::vector<std::unique_ptr<LocatorClass>> ownLocators_;  // made by Configure

  int order_ = 0;
  std::optional<Era> era_;
  BrowseQueue::Entry building_;
  ViewRowReader reader_;
  ListPager pager_;
  std::vector<rt::Value> loaded_;  // VIEWPOSITION last put into the buffers
  bool loadedEmpty_ = true;        // the buffers hold no row of this list
  bool startAtBuffer_ = false;
  bool pushDown_ = true;
  bool checkKnown_ = false, checkOverridden_ = false;
  int orderSheet_ = 0;  // ListDecl::orderTab's sheet; 0: none
  std::vector<int> tabOrders_;
  struct Computed {
    ValueSource into, field;
    std::string equals, then, otherwise;
  };
  std::vector<Computed> computed_;
  std::size_t refills_ = 0;
  std::uint64_t readInReset_ = 0;                                   // the window's forced reset this list last read in
  std::optional<std::pair<BrowseQueue::Entry, std::size_t>> keep_;  // row kept by a refill, its offset
};

// Derive a list with overrides from Browse<YourList>: it tells the class library whether
// ValidateRecord is overridden, so that totals can still be summed by the database when it
// is not. (Derived straight from BrowseClass, a list is taken to check rows in code.)
template <class Self>
class Browse : public BrowseClass {
 public:
  Browse() { KnowOwnCheck(!std::is_same_v<decltype(&Self::ValidateRecord), int (BrowseClass::*)()>); }
};

// Names a declaration may use besides the view's tables and the window's locals ("GLO:...",
// fields of tables outside the view): the data module's by-name lookup, given once by the
// module. nullopt: no such name.
using NameResolver = std::function<std::optional<ValueSource>(std::string_view name)>;
void SetNameResolver(NameResolver resolver);

}  // namespace kelvo::classlib
