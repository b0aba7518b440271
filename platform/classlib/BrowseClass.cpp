#include "platform/classlib/BrowseClass.h"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <typeinfo>
#include <variant>

#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/Locators.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Window.h"

namespace kelvo::classlib {
namespace {

using keyset::Direction;

std::mutex hooksMutex;
NameResolver& resolverSlot() {
  static NameResolver r;
  return r;
}

// Rows put into the record buffers that differ from what was there: the signal a list's
// followers react to. Per thread, as the buffers are.
thread_local std::size_t selectionMoves = 0;
// Set while the lists of a window follow each other (followSelection), so that a list
// re-read there does not start following again.
thread_local bool following = false;

bool isNull(const rt::Value& v) { return std::holds_alternative<std::monostate>(v); }
bool isText(rt::FieldType t) { return t == rt::FieldType::CString || t == rt::FieldType::String; }
bool isReal(rt::FieldType t) { return t == rt::FieldType::Real || t == rt::FieldType::Decimal; }
int textChars(const FieldDecl& f) { return f.type == rt::FieldType::CString ? f.size - 1 : f.size; }

std::string textOf(const rt::Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return realText(*d);
  return {};
}
double realOf(const rt::Value& v) {
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (auto* s = std::get_if<std::string>(&v)) {
    double r = 0;
    return parseReal(*s, r) ? r : 0.0;
  }
  return 0.0;
}

// A value as a column of `f` compares it in the runtime: text as text, a date as a day
// number (no date: 0), numbers as numbers.
rt::Value coerce(const FieldDecl& f, const rt::Value& v) {
  if (isText(f.type)) return textOf(v);
  if (isReal(f.type)) return realOf(v);
  if (isNull(v)) return std::int64_t{ 0 };
  if (auto* s = std::get_if<std::string>(&v)) {
    if (f.type == rt::FieldType::Date) {
      if (auto d = rt::dateFromIso(*s)) return std::int64_t{ *d };
    }
    std::int64_t i = 0;
    if (parseInteger(*s, i)) return i;
    double d = 0;
    if (parseReal(*s, d)) return d;
    return std::int64_t{ 0 };
  }
  return v;  // int64, or a fraction compared as such
}

int compareValues(const FieldDecl& f, const rt::Value& row, const rt::Value& v) {
  if (isText(f.type)) {
    const int c = rt::codeCompare(textOf(row), textOf(v));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (std::holds_alternative<double>(row) || std::holds_alternative<double>(v) || isReal(f.type)) {
    const double a = realOf(row), b = realOf(v);
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  const std::int64_t a = isNull(row) ? 0 : std::get<std::int64_t>(coerce(f, row));
  const std::int64_t b = std::get<std::int64_t>(coerce(f, v));
  return a < b ? -1 : (a > b ? 1 : 0);
}

bool passes(const FieldDecl& f, Check op, const rt::Value& row, const rt::Value& a, const rt::Value& b) {
  switch (op) {
    case Check::Equals:
      return compareValues(f, row, a) == 0;
    case Check::Differs:
      return compareValues(f, row, a) != 0;
    case Check::AtLeast:
      return compareValues(f, row, a) >= 0;
    case Check::AtMost:
      return compareValues(f, row, a) <= 0;
    case Check::Between:
      return compareValues(f, row, a) >= 0 && compareValues(f, row, b) <= 0;
  }
  return true;
}

bool hasControlByte(std::string_view t) {
  for (unsigned char c : t)
    if (c < 0x20) return true;
  return false;
}

SqlFragment both(const SqlFragment& a, const SqlFragment& b) {
  SqlFragment f{ "(" + a.sql + ") AND (" + b.sql + ")", a.binds };
  f.binds.insert(f.binds.end(), b.binds.begin(), b.binds.end());
  return f;
}

// The days a date check keeps: maybe "no date" (0), and the dates of [low, high].
SqlFragment dateSql(const std::string& c, bool noDate, std::int64_t low, std::int64_t high) {
  low = std::max<std::int64_t>(low, rt::kFirstDate);
  high = std::min<std::int64_t>(high, rt::kLastDate);
  SqlFragment dates;
  if (low <= high) {
    if (low == rt::kFirstDate && high == rt::kLastDate)
      dates.sql = c + " IS NOT NULL";
    else if (low == high)
      dates = { c + " = ?", { { rt::FieldType::Date, low } } };
    else
      dates = { c + " BETWEEN ? AND ?", { { rt::FieldType::Date, low }, { rt::FieldType::Date, high } } };
  }
  if (dates.sql.empty()) return { noDate ? c + " IS NULL" : "1=0", {} };
  if (!noDate) return dates;
  dates.sql = "(" + c + " IS NULL OR " + dates.sql + ")";
  return dates;
}

// A check as the database states it, with the runtime's semantics: codes compare without
// their trailing blanks, a missing date is day 0. `a`, `b` already coerced to the column.
SqlFragment checkSql(const FieldDecl& f, Check op, const rt::Value& a, const rt::Value& b) {
  const std::string c = columnName(f, "A");
  if (isText(f.type)) {
    const std::string ta(rt::clip(textOf(a))), tb(rt::clip(textOf(b)));
    const std::string blanks(static_cast<std::size_t>(std::max(textChars(f), 1)), ' ');
    auto atLeast = [&](const std::string& t) {
      return SqlFragment{ "(" + c + " >= ? AND RTRIM(" + c + ") >= ?)", { { f.type, t }, { f.type, t } } };
    };
    auto atMost = [&](const std::string& t) {
      // The bound lets the index stop early; it is only exact when the text holds no
      // character that sorts before a blank.
      if (hasControlByte(t)) return SqlFragment{ "RTRIM(" + c + ") <= ?", { { f.type, t } } };
      return SqlFragment{ "(" + c + " <= ? AND RTRIM(" + c + ") <= ?)", { { f.type, t + blanks }, { f.type, t } } };
    };
    switch (op) {
      case Check::Equals:
        return { "(" + c + " >= ? AND " + c + " <= ? AND RTRIM(" + c + ") = ?)",
                 { { f.type, ta }, { f.type, ta + blanks }, { f.type, ta } } };
      case Check::Differs:
        return { "RTRIM(" + c + ") <> ?", { { f.type, ta } } };
      case Check::AtLeast:
        return atLeast(ta);
      case Check::AtMost:
        return atMost(ta);
      case Check::Between:
        return both(atLeast(ta), atMost(tb));
    }
  }
  if (f.type == rt::FieldType::Date) {
    auto day = [](const rt::Value& v) -> std::int64_t {
      if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
      return static_cast<std::int64_t>(realOf(v));  // a fraction: its whole days
    };
    const std::int64_t x = day(a), y = day(b);
    const bool valid = x >= rt::kFirstDate && x <= rt::kLastDate;
    switch (op) {
      case Check::Equals:
        return valid ? SqlFragment{ c + " = ?", { { f.type, x } } } : dateSql(c, x == 0, 1, 0);
      case Check::Differs:
        if (!valid) return dateSql(c, x != 0, rt::kFirstDate, rt::kLastDate);
        return { "(" + c + " IS NULL OR " + c + " <> ?)", { { f.type, x } } };
      case Check::AtLeast:
        return dateSql(c, 0 >= x, x, rt::kLastDate);
      case Check::AtMost:
        return dateSql(c, 0 <= x, rt::kFirstDate, x);
      case Check::Between:
        return dateSql(c, x <= 0 && 0 <= y, x, y);
    }
  }
  switch (op) {
    case Check::Equals:
      return { c + " = ?", { { f.type, a } } };
    case Check::Differs:
      return { c + " <> ?", { { f.type, a } } };
    case Check::AtLeast:
      return { c + " >= ?", { { f.type, a } } };
    case Check::AtMost:
      return { c + " <= ?", { { f.type, a } } };
    case Check::Between:
      return { c + " BETWEEN ? AND ?", { { f.type, a }, { f.type, b } } };
  }
  return { "1=1", {} };
}

std::string csvCell(const std::string& cell) {
  const bool quote = cell.find_first_of(",\"\r\n") != std::string::npos ||
                     (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!quote) return cell;
  std::string out = "\"";
  for (char ch : cell) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

}  // namespace

void SetNameResolver(NameResolver resolver) {
  std::lock_guard lock(hooksMutex);
  resolverSlot() = std::move(resolver);
}

BrowseClass::BrowseClass() = default;
BrowseClass::~BrowseClass() = default;

// ---- binding

int BrowseClass::Init(int listControl, const BrowseQueue::PositionField& position, ViewManager& view,
                      BrowseQueue& queue, RelationManager& relate, WindowManager& manager) {
  if (&position != &queue.VIEWPOSITION) throw std::invalid_argument("Lista: la posición no es la de su cola");
  return Init(listControl, view, queue, relate, manager);
}

int BrowseClass::Init(int listControl, ViewManager& view, BrowseQueue& queue, RelationManager& relate,
                      WindowManager& manager) {
  view_ = &view;
  queue_ = &queue;
  relate_ = &relate;
  manager.AddItem(static_cast<WindowComponent&>(*this));
  window_ = manager.Window();
  auto refuse = [&](const std::string& text) {
    window_ = nullptr;
    if (ErrorClass* e = view.Primary().Errors()) e->ThrowMessage(text);
    return Level::Fatal;
  };
  if (!window_) return refuse("Lista de " + view.PrimaryDecl().prefix + ": la ventana no está definida");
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
  if (def.at.h > 0) pageSize_ = static_cast<std::size_t>(std::max(1, (def.at.h - 10) / 10));
  if (SelectControl && HideSelect && manager.Request() != SelectRecord) window_->setHidden(SelectControl, true);
  if (UsePopup) setupPopup();
  window_->bindList(control_, this);
  return Level::Benign;
}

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
void BrowseClass::setupPopup() {
  Popup.Kill();
  Popup.Init(*window_, control_);
  Popup.AddItem("&Primero", "top");
  Popup.AddItem("Página a&nterior", "pageup");
  Popup.AddItem("&Anterior", "up");
  Popup.AddItem("&Siguiente", "down");
  Popup.AddItem("Página si&guiente", "pagedown");
  Popup.AddItem("Ú&ltimo", "bottom");
  if (SelectControl && !(HideSelect && Manager && Manager->Request() != SelectRecord))
    Popup.AddItem("S&eleccionar", "select");
  Popup.AddItem("&Copiar", "copy");
  Popup.AddItem("E&xportar...", "export");
}

// ---- configuration

std::size_t BrowseClass::primaryField(std::string_view name, const char* what) const {
  if (!view_) throw std::invalid_argument(std::string("Lista: ") + what + " antes de Init");
  auto pos = view_->Find(name);
  if (!pos || pos->table != 0)
    throw std::invalid_argument(std::string("Lista de ") + view_->PrimaryDecl().prefix + ": " + what + " «" +
                                std::string(name) + "» no es un campo de " + view_->PrimaryDecl().prefix);
  return pos->field;
}

ValueSource BrowseClass::resolve(const ValueRef& ref,
                                 const std::vector<std::pair<std::string, ValueSource>>& locals) const {
  if (ref.hasSource) return ref.source;
  if (ref.text.find(':') == std::string::npos) return ValueSource(ref.text);  // a constant
  const std::string name = rt::upper(ref.text);
  for (const auto& [n, s] : locals)
    if (n == name) return s;
  if (auto pos = view_->Find(name)) return ValueSource::Field(view_->Table(pos->table).Buffer(), pos->field);
  const auto colon = name.find(':');
  if (TableLookup lookup = view_->Lookup()) {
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

void BrowseClass::Configure(const ListDecl& decl, const std::vector<std::pair<std::string, ValueSource>>& locals) {
  std::vector<std::pair<std::string, ValueSource>> loc;
  for (const auto& [n, s] : locals) loc.emplace_back(rt::upper(n), s);
  for (const OrderDecl& o : decl.orders) {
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
      if (o.locator.kind == Locator::Step)
        ownLocators_.push_back(std::make_unique<StepLocatorClass>());
      else
        ownLocators_.push_back(std::make_unique<IncrementalLocatorClass>());
      LocatorClass& l = *ownLocators_.back();
      AddLocator(l);
      int control = 0;
      if (!o.locator.control.empty()) {
        control = window_ ? window_->find(o.locator.control) : 0;
        if (!control) throw std::invalid_argument("Lista: no hay control «" + o.locator.control + "»");
      }
      l.Init(control, o.locator.field, o.locator.noCase, *this);
    }
  }
  auto addField = [&](const ValueRef& f) {
    if (f.empty())
      AddValueField(ValueSource{});
    else if (!f.hasSource && f.text.find(':') != std::string::npos && view_->Find(f.text))
      AddField(std::string_view(f.text));
    else
      AddValueField(resolve(f, loc));
  };
  if (!decl.fields.empty()) {
    for (const ValueRef& f : decl.fields) addField(f);
  } else {
    if (window_)
      for (const ui::ColumnDef& c : window_->def(control_).list.columns) addField(c.source);
    for (const ValueRef& f : decl.carried) addField(f);
  }
  if (!decl.orderTab.empty()) {
    orderSheet_ = window_ ? window_->find(decl.orderTab) : 0;
    if (!orderSheet_) throw std::invalid_argument("Lista: no hay control «" + decl.orderTab + "»");
    tabOrders_ = decl.tabOrders;
  }
  for (const ComputedDecl& c : decl.computed)
    computed_.push_back({ resolve(c.into, loc), resolve(ValueRef(c.field), loc), c.equals, c.then, c.otherwise });
  for (const CheckDecl& c : decl.checks)
    AddCheck(c.op, c.field, resolve(c.value, loc), c.op == Check::Between ? resolve(c.upper, loc) : ValueSource{});
  for (const TotalDecl& t : decl.totals) AddTotal(t.kind, t.field, resolve(t.into, loc));
  for (const ValueRef& r : decl.resetOn) AddResetField(resolve(r, loc));
  if (!decl.sqlFilter.empty()) SetSqlFilterFrom(resolve(decl.sqlFilter, loc));
  if (!decl.sqlOrder.empty()) SetSqlOrderFrom(resolve(decl.sqlOrder, loc));
}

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

int BrowseClass::ApplyOrder() { return sqlOrder_ ? applySql(*sqlOrder_, &ViewManager::SetSqlOrder) : Level::Benign; }

int BrowseClass::applySql(SqlText& sql, int (ViewManager::*set)(std::string_view)) {
  const rt::Value v = sql.from.get();
  const std::string* held = std::get_if<std::string>(&v);
  const std::string text(rt::clip(held ? *held : std::string()));
  if (sql.applied == text) return Level::Benign;  // as the view already has it
  sql.applied = text;
  if ((view_->*set)(text) == Level::Benign) return Level::Benign;
  const std::string reason = view_->ErrorText();
  (view_->*set)("");
  // A stop message the person closes; the window goes on (without the refused text).
  ui::messageBox({ .text = text + "|" + reason, .icon = ui::Icon::Stop, .buttons = ui::kOk }, window_);
  return Level::Benign;
}

int BrowseClass::AddSortOrder(StepClass* step, std::string_view key) {
  if (!view_) throw std::invalid_argument("Lista: AddSortOrder antes de Init");
  const TableDecl& d = view_->PrimaryDecl();
  const KeyDecl* k = key.empty() ? (d.keys.empty() ? nullptr : &d.keys.front()) : d.findKey(key);
  if (!k) throw std::invalid_argument("Lista de " + d.prefix + ": llave desconocida «" + std::string(key) + "»");
  return AddSortOrder(step, k);
}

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

void BrowseClass::AddRange(std::string_view field, ValueSource value) {
  const std::size_t f = primaryField(field, "el rango");
  if (orders_.empty()) throw std::invalid_argument("Lista: AddRange sin orden");
  orders_.back().ranges.push_back({ f, std::move(value) });
}

void BrowseClass::AddRange(std::string_view field, RelationManager& child, RelationManager& parent) {
  const std::size_t f = primaryField(field, "el rango");
  if (orders_.empty()) throw std::invalid_argument("Lista: AddRange sin orden");
  const TableDecl& d = view_->PrimaryDecl();
  if (child.Decl().prefix != d.prefix)
    throw std::invalid_argument("Lista de " + d.prefix + ": el rango va por una relación de " + child.Decl().prefix);
  const std::string& name = d.fields[f].name;
  for (const auto& r : child.Relations()) {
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
      orders_.back().ranges.push_back(
          { static_cast<std::size_t>(cf), ValueSource::Field(parent.File().Buffer(), static_cast<std::size_t>(pf)) });
    }
    return;
  }
  throw std::invalid_argument("Lista de " + d.prefix + ": ninguna relación con " + parent.Decl().prefix + " enlaza " +
                              std::string(field));
}

void BrowseClass::AddLocator(LocatorClass& locator) {
  if (orders_.empty()) throw std::invalid_argument("Lista: AddLocator sin orden");
  orders_.back().locator = &locator;
  if (!locator.field_.empty()) attachLocator(locator);
}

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

void BrowseClass::AddCheck(Check op, std::string_view field, ValueSource value, ValueSource upper) {
  const std::size_t f = primaryField(field, "la comprobación");
  checks_.push_back({ op, f, std::move(value), std::move(upper) });
}

void BrowseClass::AddTotal(Total kind, std::string_view field, ValueSource into) {
  if (!view_) throw std::invalid_argument("Lista: AddTotal antes de Init");
  if (!into.settable())
    throw std::invalid_argument("Lista: el total «" + std::string(field) + "» no tiene dónde guardarse");
  TotalSpec t{ kind, std::nullopt, std::move(into) };
  if (kind == Total::Sum) {
    t.field = view_->Find(field);
    if (!t.field)
      throw std::invalid_argument("Lista de " + view_->PrimaryDecl().prefix + ": el total «" + std::string(field) +
                                  "» no es un campo de la vista");
  }
  totals_.push_back(std::move(t));
}

void BrowseClass::AddResetField(ValueSource value) { resetFields_.push_back(std::move(value)); }

void BrowseClass::AddToolbarTarget(ToolbarClass& toolbar) { toolbar.AddTarget(*this, control_); }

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
  SqlFragment cond{ "1=1", {} };
  for (const Range& r : o.ranges) {
    const FieldDecl& f = d.fields[r.field];
    rt::Value v = coerce(f, e.depends[at++]);
    cond = both(cond, checkSql(f, Check::Equals, v, {}));
    e.rangeValues.push_back(std::move(v));
  }
  for (const RowCheck& c : checks_) {
    const FieldDecl& f = d.fields[c.field];
    rt::Value a = coerce(f, e.depends[at++]);
    rt::Value b = coerce(f, e.depends[at++]);
    if (pushDown_) cond = both(cond, checkSql(f, c.op, a, b));
    e.checkValues.emplace_back(std::move(a), std::move(b));
  }
  e.conditions = std::move(cond);
  e.columns = view_->SqlOrder();
  for (std::size_t c : o.key->columns)
    if (std::find(e.columns.begin(), e.columns.end(), c) == e.columns.end()) e.columns.push_back(c);
  return e;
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
        out.emplace_back(r.field, coerce(view_->PrimaryDecl().fields[r.field], values[at++]));
      return out;
    };
    const std::size_t oldRanges = orders_[static_cast<std::size_t>(era_->order - 1)].ranges.size();
    const std::size_t newRanges = orders_[static_cast<std::size_t>(order - 1)].ranges.size();
    const bool restSame =
        std::equal(era_->depends.begin() + static_cast<std::ptrdiff_t>(oldRanges), era_->depends.end(),
                   deps.begin() + static_cast<std::ptrdiff_t>(newRanges), deps.end());
    if (restSame && rangesOf(era_->order, era_->depends) == rangesOf(order, deps))
      keep_ = std::make_pair(queue_->entries_[selected_].VIEWPOSITION, selected_ - top_);
  }

  const int previousOrder = order_;
  std::optional<Era> previousEra = era_;
  order_ = order;
  if (ApplyOrder() == Level::Fatal || ApplyFilter() == Level::Fatal) {
    order_ = previousOrder;
    keep_.reset();
    return 0;
  }
  era_ = makeEra(order);
  view_->ClearInterrupt();
  if (ResetFromView() == Level::Fatal) {
    era_ = std::move(previousEra);
    order_ = previousOrder;
    keep_.reset();
    return 0;
  }
  keep_.reset();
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
    if (!passes(d.fields[c.field], c.op, buffer.get(c.field), a, b)) return Level::Notify;
  }
  return Level::Benign;
}

void BrowseClass::SetQueueRecord() {
  for (Computed& c : computed_)
    c.into.set(rt::Value{ rt::codeCompare(textOf(c.field.get()), c.equals) == 0 ? c.then : c.otherwise });
  building_.fields.resize(fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) building_.fields[i] = fields_[i].get();
}

int BrowseClass::Fetch(Direction direction, std::size_t rows) {
  return direction == Direction::Forward ? extendForward(rows) : extendBackward(rows);
}

int BrowseClass::ResetFromView() {
  if (!totals_.empty() && computeTotals() == Level::Fatal) return Level::Fatal;
  int r;
  if (keep_) {
    r = refillAround(positionOf(BrowseQueue::Entry{ {}, 0, keep_->first, {} }), keep_->second, true);
  } else if (startAtBuffer_ && refills_ == 0) {
    const TableDecl& d = view_->PrimaryDecl();
    std::vector<rt::Value> at;
    for (std::size_t c : era_->columns) at.push_back(keyValue(d.fields[c], view_->Primary().Buffer().get(c)));
    r = refillAround(at, 0, true);
  } else {
    r = refillTop();
  }
  if (r == Level::Fatal) return r;
  ++refills_;
  return Level::Benign;
}

bool BrowseClass::ownCheckInCode() const {
  if (checkKnown_) return checkOverridden_;
  return typeid(*this) != typeid(BrowseClass);
}

std::size_t BrowseClass::bigBatch() const {
  return relate_ && relate_->QuickScan() ? RelationManager::kQuickScanBatch : 256;
}

// ---- reading

std::vector<rt::Value> BrowseClass::positionOf(const BrowseQueue::Entry& e) const {
  std::vector<rt::Value> p;
  p.reserve(era_->columns.size());
  for (std::size_t c : era_->columns) p.push_back(e.VIEWPOSITION.at(view_->PrimaryColumn(c)));
  return p;
}

int BrowseClass::scan(Direction dir, const std::vector<rt::Value>* position, bool inclusive, std::size_t want,
                      std::size_t batch, const std::function<int(BrowseQueue::Entry&&)>& take, bool& end) {
  end = false;
  if (!era_) {
    end = true;
    return Level::Benign;
  }
  const TableDecl& d = view_->PrimaryDecl();
  std::optional<std::vector<rt::Value>> pos;
  if (position) pos = *position;
  bool incl = inclusive;
  std::size_t got = 0;
  std::size_t limit = std::max<std::size_t>(batch, 1);
  for (;;) {
    const std::vector<SqlFragment> segments =
        pos ? keyset::seek(d, era_->columns, *pos, dir, incl, "A") : std::vector<SqlFragment>{ { "1=1", {} } };
    bool restart = false;
    for (const SqlFragment& segment : segments) {
      ViewManager::Query q;
      q.order = era_->columns;
      q.direction = dir;
      q.where = both(era_->conditions, segment);
      q.limit = want ? std::max(limit, want > got ? want - got : 1) : limit;
      std::size_t n = 0, accepted = 0;
      bool stop = false;
      std::vector<rt::Value> last(era_->columns.size());
      const int r = view_->Read(q, [&](const std::vector<rt::Value>& row) {
        ++n;
        for (std::size_t i = 0; i < last.size(); ++i) last[i] = row[view_->PrimaryColumn(era_->columns[i])];
        // A row that does not fit its buffers stops the read; the buffers are put
        // right afterwards (settle), so the load need not keep what was there.
        if (view_->Load(row, false) != Level::Benign) return Level::Fatal;
        const int v = ValidateRecord();
        if (v == Level::Notify) return Level::Benign;
        if (v != Level::Benign) return Level::Fatal;
        building_ = BrowseQueue::Entry{};
        building_.fields.resize(fields_.size());
        building_.VIEWPOSITION = row;
        SetQueueRecord();
        ++accepted;
        ++got;
        if (take(std::move(building_)) != Level::Benign) {
          stop = true;
          return Level::Notify;
        }
        return Level::Benign;
      });
      if (stop) return Level::Benign;
      if (r != Level::Benign) return Level::Fatal;
      if (n < q.limit) continue;  // the segment is done: on to the next one
      // More rows may follow in this segment: seek again after the last one read.
      pos = std::move(last);
      incl = false;
      restart = true;
      if (accepted < n) limit = std::min(limit * 2, std::max(bigBatch(), limit));
      break;
    }
    if (!restart) {
      end = true;
      return Level::Benign;
    }
  }
}

int BrowseClass::fetchInto(Direction dir, const std::vector<rt::Value>* position, bool inclusive, std::size_t want,
                           std::vector<BrowseQueue::Entry>& out, bool& end) {
  out.clear();
  if (want == 0) {
    end = false;
    return Level::Benign;
  }
  return scan(
      dir, position, inclusive, want, want,
      [&](BrowseQueue::Entry&& e) {
        out.push_back(std::move(e));
        return out.size() >= want ? Level::Notify : Level::Benign;
      },
      end);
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
  if (!filled_) return;
  view_->Primary().ClearBuffer();
  if (!loadedEmpty_) ++selectionMoves;
  loadedEmpty_ = true;
  loaded_.clear();
}

void BrowseClass::loadSelected() {
  if (Empty() || !view_) return;
  BrowseQueue::Entry& e = queue_->entries_[selected_];
  cellsOf(e);
  view_->Load(e.VIEWPOSITION);
  if (loadedEmpty_ || e.VIEWPOSITION != loaded_) {
    loaded_ = e.VIEWPOSITION;
    loadedEmpty_ = false;
    ++selectionMoves;
  }
}

int BrowseClass::refillTop() {
  const auto before = view_->Snapshot();
  std::vector<BrowseQueue::Entry> rows;
  bool end = false;
  if (fetchInto(Direction::Forward, nullptr, false, pageSize_, rows, end) == Level::Fatal) {
    settle(before);
    return Level::Fatal;
  }
  queue_->entries_.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  top_ = selected_ = 0;
  headKnown_ = true;
  tailKnown_ = end;
  filled_ = true;
  settle(before);
  return Level::Benign;
}

int BrowseClass::refillBottom() {
  const auto before = view_->Snapshot();
  std::vector<BrowseQueue::Entry> rows;
  bool end = false;
  if (fetchInto(Direction::Backward, nullptr, false, pageSize_, rows, end) == Level::Fatal) {
    settle(before);
    return Level::Fatal;
  }
  queue_->entries_.assign(std::make_move_iterator(rows.rbegin()), std::make_move_iterator(rows.rend()));
  const std::size_t n = queue_->size();
  selected_ = n ? n - 1 : 0;
  top_ = n > pageSize_ ? n - pageSize_ : 0;
  tailKnown_ = true;
  headKnown_ = end;
  filled_ = true;
  settle(before);
  return Level::Benign;
}

int BrowseClass::refillAround(const std::vector<rt::Value>& position, std::size_t offset, bool inclusive) {
  // A page: the row at the position `offset` rows down, the rows after it, and above it
  // only what the page needs (more come as the person scrolls).
  const auto before = view_->Snapshot();
  offset = std::min(offset, pageSize_ - 1);
  std::vector<BrowseQueue::Entry> ahead, behind;
  bool aheadEnd = false, behindEnd = false;
  if (fetchInto(Direction::Forward, &position, inclusive, pageSize_ - offset, ahead, aheadEnd) == Level::Fatal) {
    settle(before);
    return Level::Fatal;
  }
  if (ahead.empty()) return refillBottom();  // nothing at or after it: the last rows
  const std::size_t above = offset + (aheadEnd ? pageSize_ - offset - ahead.size() : 0);
  if (above > 0) {
    const std::vector<rt::Value> first = positionOf(ahead.front());
    if (fetchInto(Direction::Backward, &first, false, above, behind, behindEnd) == Level::Fatal) {
      settle(before);
      return Level::Fatal;
    }
  }
  auto& q = queue_->entries_;
  q.clear();
  for (auto it = behind.rbegin(); it != behind.rend(); ++it) q.push_back(std::move(*it));
  for (auto& e : ahead) q.push_back(std::move(e));
  headKnown_ = above > 0 && behindEnd;
  tailKnown_ = aheadEnd;
  selected_ = behind.size();
  top_ = selected_ >= offset ? selected_ - offset : 0;
  const std::size_t n = q.size();
  if (top_ + pageSize_ > n) top_ = n > pageSize_ ? n - pageSize_ : 0;
  filled_ = true;
  settle(before);
  return Level::Benign;
}

int BrowseClass::extendForward(std::size_t rows) {
  if (tailKnown_ || Empty() || rows == 0) return Level::Benign;
  const auto before = view_->Snapshot();
  const std::vector<rt::Value> last = positionOf(queue_->entries_.back());
  std::vector<BrowseQueue::Entry> more;
  bool end = false;
  const int r = fetchInto(Direction::Forward, &last, false, rows, more, end);
  if (r == Level::Fatal) {
    settle(before);
    return r;
  }
  auto& q = queue_->entries_;
  for (auto& e : more) q.push_back(std::move(e));
  tailKnown_ = end;
  // Keep about a page on each side of the one shown.
  const std::size_t keep = 4 * pageSize_;
  if (q.size() > keep) {
    const std::size_t drop = std::min(q.size() - keep, top_ > pageSize_ ? top_ - pageSize_ : 0);
    if (drop) {
      q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(drop));
      top_ -= drop;
      selected_ -= drop;
      headKnown_ = false;
    }
  }
  settle(before);
  return Level::Benign;
}

int BrowseClass::extendBackward(std::size_t rows) {
  if (headKnown_ || Empty() || rows == 0) return Level::Benign;
  const auto before = view_->Snapshot();
  const std::vector<rt::Value> first = positionOf(queue_->entries_.front());
  std::vector<BrowseQueue::Entry> more;
  bool end = false;
  const int r = fetchInto(Direction::Backward, &first, false, rows, more, end);
  if (r == Level::Fatal) {
    settle(before);
    return r;
  }
  auto& q = queue_->entries_;
  for (auto& e : more) q.push_front(std::move(e));
  top_ += more.size();
  selected_ += more.size();
  headKnown_ = end;
  const std::size_t keep = 4 * pageSize_;
  if (q.size() > keep) {
    const std::size_t shown = top_ + 2 * pageSize_;
    const std::size_t drop = std::min(q.size() - keep, q.size() > shown ? q.size() - shown : 0);
    if (drop) {
      q.erase(q.end() - static_cast<std::ptrdiff_t>(drop), q.end());
      tailKnown_ = false;
    }
  }
  settle(before);
  return Level::Benign;
}

// ---- totals

int BrowseClass::TotalsPass(const std::function<void()>& row) {
  if (!era_ || !view_) return Level::Benign;
  if (window_) window_->waitCursor(true);
  if (relate_) relate_->SetQuickScan(true);
  const auto before = view_->Snapshot();
  bool end = false;
  const int r = scan(
      Direction::Forward, nullptr, false, 0, bigBatch(),
      [&](BrowseQueue::Entry&&) {
        row();
        return Level::Benign;
      },
      end);
  if (relate_) relate_->SetQuickScan(false);
  settle(before);
  if (window_) window_->waitCursor(false);
  return r == Level::Fatal ? Level::Fatal : Level::Benign;
}

int BrowseClass::computeTotals() {
  std::vector<double> sums(totals_.size(), 0.0);
  std::int64_t count = 0;
  bool inDatabase = pushDown_ && !ownCheckInCode();
  for (const TotalSpec& t : totals_)
    if (t.kind == Total::Sum && t.field->table != 0) inDatabase = false;
  if (inDatabase) {
    std::vector<std::size_t> fields;
    for (const TotalSpec& t : totals_)
      if (t.kind == Total::Sum) fields.push_back(t.field->field);
    if (window_) window_->waitCursor(true);
    if (relate_) relate_->SetQuickScan(true);
    std::vector<double> out;
    const int r = view_->Sum(era_->conditions, fields, out, count);
    if (relate_) relate_->SetQuickScan(false);
    if (window_) window_->waitCursor(false);
    if (r == Level::Fatal) return r;
    std::size_t at = 0;
    for (std::size_t i = 0; i < totals_.size(); ++i)
      if (totals_[i].kind == Total::Sum) sums[i] = out[at++];
  } else {
    const int r = TotalsPass([&] {
      ++count;
      for (std::size_t i = 0; i < totals_.size(); ++i) {
        const TotalSpec& t = totals_[i];
        if (t.kind == Total::Sum) sums[i] += realOf(view_->Table(t.field->table).Buffer().get(t.field->field));
      }
    });
    if (r == Level::Fatal) return r;
  }
  totalsInDatabase_ = inDatabase;
  for (std::size_t i = 0; i < totals_.size(); ++i) {
    const TotalSpec& t = totals_[i];
    const bool stored = t.kind == Total::Sum ? t.into.set(sums[i]) : t.into.set(count);
    if (!stored) {
      // A total its variable cannot hold is said, not shown stale as if it were right.
      const std::string what = t.kind == Total::Sum
                                   ? "la suma de " + view_->Table(t.field->table).Decl().prefix + ":" +
                                         view_->Table(t.field->table).Decl().fields[t.field->field].name
                                   : std::string("la cuenta de filas");
      if (ErrorClass* e = view_->Primary().Errors())
        e->ThrowMessage("El total (" + what +
                        ") no cabe en su campo: " + (t.kind == Total::Sum ? realText(sums[i]) : std::to_string(count)));
    }
  }
  return Level::Benign;
}

// ---- moving

void BrowseClass::move(ui::ScrollAction action) {
  if (!era_) return;
  const std::size_t P = pageSize_;
  auto& q = queue_->entries_;
  auto keepInView = [&] {
    if (selected_ < top_) top_ = selected_;
    if (selected_ >= top_ + P) top_ = selected_ - P + 1;
  };
  switch (action) {
    case ui::ScrollAction::Down:
      if (q.empty()) break;
      if (selected_ + 1 >= q.size()) Fetch(Direction::Forward, P);
      if (selected_ + 1 < q.size()) ++selected_;
      keepInView();
      break;
    case ui::ScrollAction::Up:
      if (q.empty()) break;
      if (selected_ == 0) Fetch(Direction::Backward, P);
      if (selected_ > 0) --selected_;
      keepInView();
      break;
    case ui::ScrollAction::PageDown: {
      if (q.empty()) break;
      if (q.size() < top_ + 2 * P) Fetch(Direction::Forward, top_ + 2 * P - q.size());
      const std::size_t n = q.size();
      const std::size_t lastTop = n > P ? n - P : 0;
      selected_ = std::min(n - 1, selected_ + P);
      top_ = std::min(lastTop, top_ + P);
      keepInView();
      break;
    }
    case ui::ScrollAction::PageUp:
      if (q.empty()) break;
      if (top_ < P) Fetch(Direction::Backward, P - top_);
      selected_ = selected_ > P ? selected_ - P : 0;
      top_ = top_ > P ? top_ - P : 0;
      keepInView();
      break;
    case ui::ScrollAction::Top:
      if (headKnown_) {
        selected_ = top_ = 0;
      } else {
        refillTop();
      }
      break;
    case ui::ScrollAction::Bottom:
      if (tailKnown_) {
        selected_ = q.empty() ? 0 : q.size() - 1;
        top_ = q.size() > P ? q.size() - P : 0;
      } else {
        refillBottom();
      }
      break;
  }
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
  // row into the buffers, which may move a list after it: until nothing moves.
  following = true;
  for (int pass = 0; pass < 8; ++pass) {
    const std::size_t moves = selectionMoves;
    Manager->Reset(false);
    if (selectionMoves == moves) break;
  }
  following = false;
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
  std::vector<rt::Value> position = positionOf(queue_->entries_[selected_]);
  position.resize(k);
  position.push_back(keyset::positionValue(view_->PrimaryDecl().fields[cols[k]], value));
  view_->ClearInterrupt();
  const int r = refillAround(position, 0, true);
  loadSelected();
  return r;
}

const ui::Row& BrowseClass::cellsOf(BrowseQueue::Entry& e) const {
  // Formatted when first shown: most rows held are never on view.
  if (e.cells.empty() && formatter_) e.cells = formatter_->format(e.fields);
  return e.cells;
}

const BrowseQueue::Entry* BrowseClass::SelectedEntry() const {
  return Empty() ? nullptr : &queue_->entries_[selected_];
}

void BrowseClass::Cancel() {
  if (view_) view_->Interrupt();
}

// ---- ui::ListSource

ui::ListPage BrowseClass::page() {
  ui::ListPage p;
  auto& q = queue_->entries_;
  const std::size_t end = std::min(q.size(), top_ + pageSize_);
  for (std::size_t i = top_; i < end; ++i) p.rows.push_back(cellsOf(queue_->entries_[i]));
  p.selected = (!q.empty() && selected_ >= top_ && selected_ < end) ? selected_ - top_ + 1 : 0;
  p.atTop = top_ == 0 && (headKnown_ || q.empty());
  p.atBottom = end >= q.size() && (tailKnown_ || q.empty());
  if (order_ >= 1)
    if (const LocatorClass* l = orders_[static_cast<std::size_t>(order_ - 1)].locator; l && l->Control() == 0)
      p.typed = l->Text();
  return p;
}

void BrowseClass::select(std::size_t row) {
  const std::size_t end = std::min(queue_->size(), top_ + pageSize_);
  if (row == 0 || top_ + row > end) return;
  selected_ = top_ + row - 1;
  afterMove();
}

void BrowseClass::scroll(ui::ScrollAction action) {
  if (view_) view_->ClearInterrupt();
  move(action);
}

void BrowseClass::locate(std::string_view text) {
  if (!era_ || order_ < 1) return;
  LocatorClass* l = orders_[static_cast<std::size_t>(order_ - 1)].locator;
  if (!l || l->Control() != 0) return;
  const std::string wanted = l->TakeTyped(text);
  // Backspacing all that was typed seeks nothing: the list stays where it is.
  if (!wanted.empty() || text.find('\b') == std::string_view::npos) l->Seek(wanted);
}

std::vector<ui::Row> BrowseClass::allRows() {
  std::vector<ui::Row> out;
  readAll(out);
  return out;
}

int BrowseClass::readAll(std::vector<ui::Row>& out) {
  out.clear();
  if (!era_ || !view_) return Level::Benign;
  view_->ClearInterrupt();
  const auto before = view_->Snapshot();
  bool end = false;
  const int level = scan(
      Direction::Forward, nullptr, false, 0, RelationManager::kQuickScanBatch,
      [&](BrowseQueue::Entry&& e) {
        out.push_back(cellsOf(e));
        return Level::Benign;
      },
      end);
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
        if (l && l->Control() != 0 && l->Control() == event.control) {
          locateValue(view_->Primary().Buffer().get(l->fieldIndex_));
          refreshWindow();
          followSelection();
        }
      }
      return Level::Benign;
    case K::NewSelection:
      if (event.control == control_) {
        followSelection();
      } else if (event.control >= 1 && event.control <= window_->controlCount() &&
                 window_->kind(event.control) == ui::Kind::Sheet) {
        // Another tab may mean another sort order (ResetSort).
        Reset(false);
        refreshWindow();
        followSelection();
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
  if (Empty() && filled_ && view_) view_->Primary().ClearBuffer();
  loadSelected();
}

void BrowseClass::Kill() {
  if (window_ && control_) window_->bindList(control_, nullptr);
  Popup.Kill();
  window_ = nullptr;
}

// ---- select, toolbar, pop-up, export

int BrowseClass::TakeSelect() {
  if (!SelectControl || !window_ || !Manager) return 0;
  if (HideSelect && Manager->Request() != SelectRecord) return 0;
  if (!window_->usable(SelectControl) || Empty()) return 0;
  loadSelected();
  Manager->SetResponse(RequestCompleted);
  return 1;
}

bool BrowseClass::TakeToolbar(int action) {
  using S = ui::ScrollAction;
  switch (action) {
    case ToolbarClass::Top:
      scroll(S::Top);
      break;
    case ToolbarClass::PageUp:
      scroll(S::PageUp);
      break;
    case ToolbarClass::Up:
      scroll(S::Up);
      break;
    case ToolbarClass::Down:
      scroll(S::Down);
      break;
    case ToolbarClass::PageDown:
      scroll(S::PageDown);
      break;
    case ToolbarClass::Bottom:
      scroll(S::Bottom);
      break;
    case ToolbarClass::Select:
      return TakeSelect() == 1;
    default:
      return false;
  }
  refreshWindow();
  followSelection();
  return true;
}

int BrowseClass::TakePopup(std::string_view item) {
  static const std::pair<std::string_view, ui::ScrollAction> moves[] = { { "top", ui::ScrollAction::Top },
                                                                         { "pageup", ui::ScrollAction::PageUp },
                                                                         { "up", ui::ScrollAction::Up },
                                                                         { "down", ui::ScrollAction::Down },
                                                                         { "pagedown", ui::ScrollAction::PageDown },
                                                                         { "bottom", ui::ScrollAction::Bottom } };
  for (const auto& [name, action] : moves) {
    if (item != name) continue;
    scroll(action);
    refreshWindow();
    followSelection();
    return Level::Notify;
  }
  if (item == "select") return TakeSelect() == 1 ? Level::Notify : Level::Benign;
  if ((item == "copy" || item == "export") && window_) {
    ui::Window* window = window_;
    // The rows are read only once the back end knows where they go (after the file dialog).
    // A read stopped half-way (the window closing) or failed gives no text: never half a list.
    const bool done = window->deliverText(item == "copy" ? ui::TextDelivery::Copy : ui::TextDelivery::Export,
                                          [this, window]() -> std::optional<std::string> {
                                            window->waitCursor(true);
                                            std::ostringstream csv;
                                            const int level = ExportCsv(csv);
                                            window->waitCursor(false);
                                            if (level != Level::Benign) return std::nullopt;
                                            return csv.str();
                                          });
    return done ? Level::Notify : Level::Benign;
  }
  return Level::Benign;
}

int BrowseClass::AskPopup() {
  if (!UsePopup || !window_) return Level::Benign;
  for (const char* move : { "top", "pageup", "up", "down", "pagedown", "bottom" }) Popup.SetItemEnabled(move, !Empty());
  if (SelectControl)
    Popup.SetItemEnabled("select", window_->usable(SelectControl) && !Empty() &&
                                       !(HideSelect && Manager && Manager->Request() != SelectRecord));
  const std::string chosen = Popup.Ask();
  if (chosen.empty() || !Popup.ItemEnabled(chosen)) return Level::Benign;
  return TakePopup(chosen);
}

int BrowseClass::ExportCsv(std::ostream& out) {
  // The columns a person sees (those with a width), headed as on screen. A number's picture
  // pads it to its width to align it; the padding is not part of the value.
  std::vector<std::size_t> shown;
  std::vector<bool> number;
  const bool headed = formatter_ && window_;  // else no format to go by: every cell
  if (headed) {
    const auto& cols = window_->def(control_).list.columns;
    for (std::size_t i = 0; i < cols.size(); ++i) {
      if (cols[i].width <= 0) continue;
      shown.push_back(i);
      const auto picture = rt::Picture::parse(cols[i].picture);
      number.push_back(picture && picture->kind() == rt::Picture::Kind::Number);
      out << (shown.size() > 1 ? "," : "") << csvCell(cols[i].heading);
    }
    out << "\r\n";
  }
  std::vector<ui::Row> rows;
  const int read = readAll(rows);
  for (const ui::Row& row : rows) {
    if (!headed) {
      shown.resize(row.size());
      for (std::size_t i = 0; i < row.size(); ++i) shown[i] = i;
      number.assign(row.size(), false);
    }
    for (std::size_t c = 0; c < shown.size(); ++c) {
      std::string_view cell = shown[c] < row.size() ? std::string_view(row[shown[c]]) : std::string_view();
      if (number[c]) cell.remove_prefix(std::min(cell.find_first_not_of(' '), cell.size()));
      out << (c ? "," : "") << csvCell(std::string(cell));
    }
    out << "\r\n";
  }
  return out && read == Level::Benign ? Level::Benign : Level::Fatal;
}

std::string BrowseClass::CsvText() {
  std::ostringstream s;
  ExportCsv(s);
  return s.str();
}

}  // namespace kelvo::classlib
