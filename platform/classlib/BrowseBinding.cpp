// A list bound to its window's control and configured from its declaration: the names of
// a declaration resolved to fields and variables, each checked at once.

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/Locators.h"
#include "platform/db/ReadGroup.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Window.h"

namespace kelvo::classlib {
namespace {

// Guards the resolver slot below. Code that needs the resolver copies it under the lock and calls
// the copy after letting go, so a resolver that takes long, or sets another one, does not block on
// this mutex.
std::mutex hooksMutex;
NameResolver& resolverSlot() {
  static NameResolver r;
  return r;
}

}  // namespace

void SetNameResolver(NameResolver resolver) {
  std::lock_guard lock(hooksMutex);
  resolverSlot() = std::move(resolver);
}

// ---- binding

int BrowseClass::Init(int listControl, const BrowseQueue::PositionField& position, ViewManager& view,
                      BrowseQueue& queue, RelationManager& relate, WindowManager& manager) {
  // Compares addresses, not contents: the position field must be the very member of the queue
  // passed with it.
  if (&position != &queue.VIEWPOSITION) throw std::invalid_argument("Lista: la posición no es la de su cola");
  return Init(listControl, view, queue, relate, manager);
}

// Keeps only the addresses of the view, queue and relation manager, so they must outlive the list.
// A problem with the window or the list control returns Fatal and is not thrown. The list is
// already a component of its manager by then, but TakeEvent ignores events while window_ is null.
int BrowseClass::Init(int listControl, ViewManager& view, BrowseQueue& queue, RelationManager& relate,
                      WindowManager& manager) {
  view_ = &view;
  queue_ = &queue;
  relate_ = &relate;
  pager_.SetQueue(queue);
  reader_.SetView(view, &relate);
  manager.AddItem(static_cast<WindowComponent&>(*this));
  window_ = manager.Window();
  // Clearing window_ is what marks the list as unbound for the other methods. The message is shown
  // only if the primary table has an error class; the result is Fatal either way.
  auto refuse = [&](const std::string& text) {
    window_ = nullptr;
    if (ErrorClass* e = view.Primary().Errors()) e->ThrowMessage(text);
    return Level::Fatal;
  };
  if (!window_) return refuse("Lista de " + view.PrimaryDecl().prefix + ": la ventana no está definida");
  // Control numbers start at 1, and the 0 of a name not found is refused here. The range is tested
  // first so that kind() is asked only about a control that exists.
  if (listControl < 1 || listControl > window_->controlCount() || window_->kind(listControl) != ui::Kind::List)
    return refuse("Lista de " + view.PrimaryDecl().prefix + ": el control " + std::to_string(listControl) +
                  " no es una lista de la ventana");
  control_ = listControl;
  const ui::ControlDef& def = window_->def(listControl);
  try {
    formatter_.emplace(def.list);
  } catch (const std::invalid_argument& e) {
    return refuse(e.what());
  }
  // A row is about 10 dialog units high under a heading of about as much.
  if (def.at.h > 0) pager_.SetPageSize(static_cast<std::size_t>(std::max(1, (def.at.h - 10) / 10)));
  // A row double-clicked is chosen only while this button is usable (TakeEvent), so its state
  // decides both ways of selecting.
  if (SelectControl && HideSelect && manager.Request() != SelectRecord) window_->setHidden(SelectControl, true);
  if (UsePopup) setupPopup();
  // Bound last: from here the window may ask for page(), which needs the queue, pager and
  // formatter set above. Kill undoes it by binding nullptr.
  window_->bindList(control_, this);
  return Level::Benign;
}

// The two names fail differently: a list not found becomes control 0, which the other Init refuses
// with Fatal, while a select button not found throws. The flags are set before that Init because
// it reads them as it runs.
int BrowseClass::Init(const ListDecl& decl, ViewManager& view, RelationManager& relate, WindowManager& manager) {
  ui::Window* w = manager.Window();
  const int list = w ? w->find(decl.list) : 0;
  if (!decl.select.empty()) {
    SelectControl = w ? w->find(decl.select) : 0;
    if (!SelectControl) throw std::invalid_argument("Lista " + decl.list + ": no hay botón «" + decl.select + "»");
    HideSelect = true;
  }
  UsePopup = EditViaPopup = true;
  return Init(list, view, ownQueue_, relate, manager);
}

// The toolbar's navigation, then select, then the rows out. A window not called to select
// hides its select button for good, so its menu has no select item either.
// ---- configuration

std::size_t BrowseClass::primaryField(std::string_view name, const char* what) const {
  // The index returned counts within the primary table's fields, and ranges, checks and locators
  // use it that way. A field of a joined table (table other than 0) would index the wrong
  // declaration, so it is refused.
  if (!view_) throw std::invalid_argument(std::string("Lista: ") + what + " antes de Init");
  auto pos = view_->Find(name);
  if (!pos || pos->table != 0)
    throw std::invalid_argument(std::string("Lista de ") + view_->PrimaryDecl().prefix + ": " + what + " «" +
                                std::string(name) + "» no es un campo de " + view_->PrimaryDecl().prefix);
  return pos->field;
}

// Tries, in this order: a source given ready-made, a constant, the locals, the view's fields, the
// fields of tables the view's lookup knows, and the installed resolver. The first match wins, so a
// local hides a view field of the same name. The locals' names must come in upper case, as
// Configure makes them.
ValueSource BrowseClass::resolve(const ValueRef& ref,
                                 const std::vector<std::pair<std::string, ValueSource>>& locals) const {
  if (ref.hasSource) return ref.source;
  // The colon alone tells a name from a constant: "S" stands for itself, but "12:30" is looked up
  // as a name and throws if nothing knows it.
  if (ref.text.find(':') == std::string::npos) return ValueSource(ref.text);  // a constant
  const std::string name = rt::upper(ref.text);
  for (const auto& [n, s] : locals)
    if (n == name) return s;
  // Bound to the buffer, not to its present content: the value is whatever the buffer holds when
  // the source is read.
  if (auto pos = view_->Find(name)) return ValueSource::Field(view_->Table(pos->table).Buffer(), pos->field);
  const auto colon = name.find(':');
  if (TableLookup lookup = view_->Lookup()) {
    // "MAQ:NRO_MAQUINA" asks for table "MAQ" and then its field "NRO_MAQUINA". A table or field
    // not found here still leaves the resolver to try.
    if (FileManager* f = lookup(name.substr(0, colon))) {
      const int i = f->Decl().fieldIndex(name.substr(colon + 1));
      if (i >= 0) return ValueSource::Field(f->Buffer(), static_cast<std::size_t>(i));
    }
  }
  NameResolver resolver;
  {
    std::lock_guard lock(hooksMutex);
    resolver = resolverSlot();
  }
  if (resolver)
    if (auto s = resolver(ref.text)) return *s;
  throw std::invalid_argument("Lista de " + view_->PrimaryDecl().prefix + ": nombre desconocido «" + ref.text + "»");
}

void BrowseClass::Configure(const ListDecl& decl, Locals locals) {
  std::vector<std::pair<std::string, ValueSource>> loc;
  for (const auto& [n, s] : locals) loc.emplace_back(n, s);
  Configure(decl, loc);
}

// Turns the declaration into calls of the Add methods and reads no rows; SetSort does that later.
// Orders, fields, checks and totals are appended, so a second call adds to the first, and a name
// that throws leaves the parts before it in place.
void BrowseClass::Configure(const ListDecl& decl, const std::vector<std::pair<std::string, ValueSource>>& locals) {
  std::vector<std::pair<std::string, ValueSource>> loc;
  for (const auto& [n, s] : locals) loc.emplace_back(rt::upper(n), s);
  for (const OrderDecl& o : decl.orders) {
    // AddRange and AddLocator work on the last order added, so an order's ranges and locator must
    // be given before the next order.
    AddSortOrder(nullptr, o.key);
    for (const RangeDecl& r : o.ranges) {
      if (!r.parent.empty()) {
        const RelationManager::Relation* rel = relate_ ? relate_->RelationWith(r.parent) : nullptr;
        if (!rel)
          throw std::invalid_argument("Lista de " + view_->PrimaryDecl().prefix + ": no hay relación con " + r.parent);
        AddRange(r.field, *relate_, *rel->other);
      } else {
        AddRange(r.field, resolve(r.equals, loc));
      }
    }
    if (o.locator.kind != Locator::None) {
      // The list owns these locators through pointers, so the address an order keeps stays good
      // when the vector grows.
      if (o.locator.kind == Locator::Step)
        ownLocators_.push_back(std::make_unique<StepLocatorClass>());
      else
        ownLocators_.push_back(std::make_unique<IncrementalLocatorClass>());
      LocatorClass& l = *ownLocators_.back();
      // Joined to its order before its field is set: attachLocator checks the keys only of orders
      // that already hold the locator.
      AddLocator(l);
      // Control 0 means no entry on the window: the text is then typed on the list itself, and
      // locate() and page() serve only such locators.
      int control = 0;
      if (!o.locator.control.empty()) {
        control = window_ ? window_->find(o.locator.control) : 0;
        if (!control) throw std::invalid_argument("Lista: no hay control «" + o.locator.control + "»");
      }
      l.Init(control, o.locator.field, o.locator.noCase, *this);
    }
  }
  auto addField = [&](const ValueRef& f) {
    if (f.empty()) {
      // An empty source still takes a place, so that the fields after it stay in line with the
      // columns the formatter expects.
      AddValueField(ValueSource{});
      return;
    }
    // A view field by its name, found once; any other name is a value.
    if (!f.hasSource && f.text.find(':') != std::string::npos)
      if (const auto pos = view_->Find(f.text)) {
        AddValueField(ValueSource::Field(view_->Table(pos->table).Buffer(), pos->field));
        return;
      }
    AddValueField(resolve(f, loc));
  };
  // Fields declared outright replace the window's columns, and `carried` is then not read.
  // Otherwise the columns come first, in window order, with the carried values behind them.
  if (!decl.fields.empty()) {
    for (const ValueRef& f : decl.fields) addField(f);
  } else {
    if (window_)
      for (const ui::ColumnDef& c : window_->def(control_).list.columns) addField(c.source);
    for (const ValueRef& f : decl.carried) addField(f);
  }
  // ResetSort reads these. With tabOrders { 3, 1, 2 } and four orders, tab 1 chooses order 3, and
  // a tab number outside 1 to 3 chooses order 4, the last. With no tabOrders, tab n chooses order
  // n.
  if (!decl.orderTab.empty()) {
    orderSheet_ = window_ ? window_->find(decl.orderTab) : 0;
    if (!orderSheet_) throw std::invalid_argument("Lista: no hay control «" + decl.orderTab + "»");
    tabOrders_ = decl.tabOrders;
  }
  // SetQueueRecord sets these before it copies the row's fields, so a column showing `into` gets
  // the value of its own row.
  for (const ComputedDecl& c : decl.computed)
    computed_.push_back({ resolve(c.into, loc), resolve(ValueRef(c.field), loc), c.equals, c.then, c.otherwise });
  // A check without an upper bound still gets an empty source: dependencies and makeEra count two
  // values for each check.
  for (const CheckDecl& c : decl.checks)
    AddCheck(c.op, c.field, resolve(c.value, loc), c.op == Check::Between ? resolve(c.upper, loc) : ValueSource{});
  for (const TotalDecl& t : decl.totals) AddTotal(t.kind, t.field, resolve(t.into, loc));
  for (const ValueRef& r : decl.resetOn) AddResetField(resolve(r, loc));
  if (!decl.sqlFilter.empty()) SetSqlFilterFrom(resolve(decl.sqlFilter, loc));
  if (!decl.sqlOrder.empty()) SetSqlOrderFrom(resolve(decl.sqlOrder, loc));
}

// As a reset field, a changed text makes SetSort see a change and so reach ApplyFilter. `applied`
// starts without a value, so the first text is handed to the view even when it is empty.
void BrowseClass::SetSqlFilterFrom(ValueSource text) {
  AddResetField(text);
  sqlFilter_ = SqlText{ std::move(text), std::nullopt };
}

void BrowseClass::SetSqlOrderFrom(ValueSource text) {
  AddResetField(text);
  sqlOrder_ = SqlText{ std::move(text), std::nullopt };
}

int BrowseClass::ApplyFilter() {
  return sqlFilter_ ? applySql(*sqlFilter_, &ViewManager::SetSqlFilter) : Level::Benign;
}

// SetSort calls this before makeEra, which puts the view's SQL order columns ahead of the key's.
int BrowseClass::ApplyOrder() { return sqlOrder_ ? applySql(*sqlOrder_, &ViewManager::SetSqlOrder) : Level::Benign; }

// Hands the text to the view through `set` when it differs from the last one handed over. Trailing
// blanks do not count, and a value that is not text counts as empty. A refused text is reported
// and replaced by an empty one, and the result is still Benign, so the reset goes on.
int BrowseClass::applySql(SqlText& sql, int (ViewManager::*set)(std::string_view)) {
  const rt::Value v = sql.from.get();
  const std::string* held = std::get_if<std::string>(&v);
  const std::string text(rt::clip(held ? *held : std::string()));
  if (sql.applied == text) return Level::Benign;  // as the view already has it
  // Noted before the attempt, so a refused text is not tried and reported again at each reset,
  // only once it changes.
  sql.applied = text;
  if ((view_->*set)(text) == Level::Benign) return Level::Benign;
  // Taken before the view is called again, as it explains the refusal just received.
  const std::string reason = view_->ErrorText();
  (view_->*set)("");
  // A stop message the person closes; the window goes on (without the refused text).
  const db::ReadGroup::Pause waiting;
  ui::messageBox({ .text = text + "|" + reason, .icon = ui::Icon::Stop, .buttons = ui::kOk }, window_);
  return Level::Benign;
}

// An empty name means the table's first key; a table without keys is refused.
int BrowseClass::AddSortOrder(StepClass* step, std::string_view key) {
  if (!view_) throw std::invalid_argument("Lista: AddSortOrder antes de Init");
  const TableDecl& d = view_->PrimaryDecl();
  const KeyDecl* k = key.empty() ? (d.keys.empty() ? nullptr : &d.keys.front()) : d.findKey(key);
  if (!k) throw std::invalid_argument("Lista de " + d.prefix + ": llave desconocida «" + std::string(key) + "»");
  return AddSortOrder(step, k);
}

// Returns the order's number, counted from 1, as SetSort and tabOrders use it. The key is
// recognised by address, so a copy of one is refused; null takes the first key. The order keeps
// the pointer.
int BrowseClass::AddSortOrder(StepClass* /*step*/, const KeyDecl* key) {
  if (!view_) throw std::invalid_argument("Lista: AddSortOrder antes de Init");
  const TableDecl& d = view_->PrimaryDecl();
  bool ours = false;
  for (const auto& k : d.keys) ours = ours || &k == key;
  if (!key && !d.keys.empty()) key = &d.keys.front(), ours = true;
  if (!ours) throw std::invalid_argument("Lista de " + d.prefix + ": la llave no es de la tabla");
  orders_.push_back({ key, {}, nullptr });
  return static_cast<int>(orders_.size());
}

// Holds the field equal to the value in the last order added. The source is read at each SetSort,
// so a changed value re-reads the list.
void BrowseClass::AddRange(std::string_view field, ValueSource value) {
  const std::size_t f = primaryField(field, "el rango");
  if (orders_.empty()) throw std::invalid_argument("Lista: AddRange sin orden");
  orders_.back().ranges.push_back({ f, std::move(value) });
}

// Ranges the last order by the parent's current row. With links (A,X), (B,Y), (C,Z) and field Y,
// it adds X = A and Y = B and leaves Z free. `child` must be the list's own table.
void BrowseClass::AddRange(std::string_view field, RelationManager& child, RelationManager& parent) {
  const std::size_t f = primaryField(field, "el rango");
  if (orders_.empty()) throw std::invalid_argument("Lista: AddRange sin orden");
  const TableDecl& d = view_->PrimaryDecl();
  if (child.Decl().prefix != d.prefix)
    throw std::invalid_argument("Lista de " + d.prefix + ": el rango va por una relación de " + child.Decl().prefix);
  const std::string& name = d.fields[f].name;
  for (const auto& r : child.Relations()) {
    // Two tables may have more than one relation: one that does not link the named field is passed
    // over and the search goes on.
    if (r.otherIsChild || r.other != &parent) continue;
    const auto& links = r.decl->links;
    auto named = std::find_if(links.begin(), links.end(), [&](const auto& l) { return l.second == name; });
    if (named == links.end()) continue;
    // The child's linking fields up to and including the named one, each to the
    // parent's buffer value.
    for (auto l = links.begin(); l <= named; ++l) {
      const int pf = parent.Decl().fieldIndex(l->first);
      const int cf = d.fieldIndex(l->second);
      if (pf < 0 || cf < 0)
        throw std::invalid_argument("Lista: relación mal declarada entre " + parent.Decl().prefix + " y " + d.prefix);
      // Read from the parent's buffer at each reset, which is how the list follows the row
      // selected in its parent.
      orders_.back().ranges.push_back(
          { static_cast<std::size_t>(cf), ValueSource::Field(parent.File().Buffer(), static_cast<std::size_t>(pf)) });
    }
    return;
  }
  throw std::invalid_argument("Lista de " + d.prefix + ": ninguna relación con " + parent.Decl().prefix + " enlaza " +
                              std::string(field));
}

// Keeps the bare pointer, so the locator must outlive the list's use of it; a second call for the
// same order replaces the first.
void BrowseClass::AddLocator(LocatorClass& locator) {
  if (orders_.empty()) throw std::invalid_argument("Lista: AddLocator sin orden");
  orders_.back().locator = &locator;
  if (!locator.field_.empty()) attachLocator(locator);
}

// One locator may serve several orders, and its field must be in the key of each: locateValue
// looks for that field among the columns the rows are ordered by.
void BrowseClass::attachLocator(LocatorClass& locator) {
  locator.fieldIndex_ = primaryField(locator.field_, "el localizador");
  for (const SortOrder& o : orders_) {
    if (o.locator != &locator) continue;
    const auto& cols = o.key->columns;
    if (std::find(cols.begin(), cols.end(), locator.fieldIndex_) == cols.end())
      throw std::invalid_argument("Lista de " + view_->PrimaryDecl().prefix + ": el localizador " + locator.field_ +
                                  " no está en la llave " + o.key->name);
  }
}

// Unlike ranges and checks, a shown field may come from a joined table. Returns its position,
// counted from 1.
std::size_t BrowseClass::AddField(std::string_view viewField) {
  if (!view_) throw std::invalid_argument("Lista: AddField antes de Init");
  auto pos = view_->Find(viewField);
  if (!pos)
    throw std::invalid_argument("Lista de " + view_->PrimaryDecl().prefix + ": el campo «" + std::string(viewField) +
                                "» no está en la vista");
  fields_.push_back(ValueSource::Field(view_->Table(pos->table).Buffer(), pos->field));
  return fields_.size();
}

std::size_t BrowseClass::AddValueField(ValueSource value) {
  fields_.push_back(std::move(value));
  return fields_.size();
}

// Belongs to the whole list, not to one order: ValidateRecord applies every check to each row,
// whichever order is in use.
void BrowseClass::AddCheck(Check op, std::string_view field, ValueSource value, ValueSource upper) {
  const std::size_t f = primaryField(field, "la comprobación");
  checks_.push_back({ op, f, std::move(value), std::move(upper) });
}

void BrowseClass::AddTotal(Total kind, std::string_view field, ValueSource into) {
  if (!view_) throw std::invalid_argument("Lista: AddTotal antes de Init");
  if (!into.settable())
    throw std::invalid_argument("Lista: el total «" + std::string(field) + "» no tiene dónde guardarse");
  ListTotals::Spec t{ kind, std::nullopt, std::move(into) };
  // Only a sum needs its field found in the view; for another kind the name is not looked up.
  if (kind == Total::Sum) {
    t.field = view_->Find(field);
    if (!t.field)
      throw std::invalid_argument("Lista de " + view_->PrimaryDecl().prefix + ": el total «" + std::string(field) +
                                  "» no es un campo de la vista");
  }
  totals_.Add(std::move(t));
}

void BrowseClass::AddResetField(ValueSource value) { resetFields_.push_back(std::move(value)); }

// To be called after Init, which sets control_.
void BrowseClass::AddToolbarTarget(ToolbarClass& toolbar) { toolbar.AddTarget(*this, control_); }

}  // namespace kelvo::classlib
