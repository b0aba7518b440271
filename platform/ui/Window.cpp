/*
 * Holds the running state of one window built from a WindowResource and stands between the program
 * and the back end. Values flow out through display, which reads bindings and list sources and
 * notifies the back end of differences. Input flows in through post, waits in inputs_, and is
 * turned by apply into state changes and at most one Event, which the program receives from
 * pollEvent or waitEvent. mutex_ guards the changing state; the setters release it before notify,
 * which locks it again. A window must be opened before waitEvent is called.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"

namespace kelvo::ui {

// Run-time side of one ControlDef. The definition stays constant, while the flags and text copied
// from it can change. def points into the resource, so the resource must live as long as the
// window.
struct Window::Control {
  const ControlDef* def = nullptr;
  // Control number of the parent, resolved from its use label by the constructor; 0 for none.
  int parent = 0;
  bool hidden = false;
  bool disabled = false;
  bool required = false;
  std::string text;
  std::optional<rt::Picture> picture;

  // Bound variable: the value last shown, and what the person typed since.
  Binding binding;
  // Last value read from the binding; it means something only while hasValue is true.
  rt::Value value;
  bool hasValue = false;
  // Set by typing and cleared when the text is taken or replaced. While it is true, shown holds
  // the raw typed text and not the formatted value.
  bool pending = false;
  std::string shown;

  // Lists and sheets.
  ListSource* source = nullptr;
  // Copy of the page last read from the source, so that readers need only mutex_ and not a call
  // into the source.
  ListPage page;
  // 1-based position among the sheet's Tab children, not a control number; 0 when the sheet has
  // none.
  int tab = 0;
};

namespace {

bool editable(Kind k) { return k == Kind::Entry || k == Kind::Text || k == Kind::Spin || k == Kind::Combo; }

// A Radio is left out because its choice is stored through the binding of the Option that holds
// it.
bool bindable(Kind k) { return editable(k) || k == Kind::String || k == Kind::Check || k == Kind::Option; }

// A string is false when it is blank or "0" after clipping; other text, such as "N", counts as
// true.
bool truthy(const rt::Value& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  if (auto* d = std::get_if<double>(&v)) return *d != 0.0;
  if (auto* s = std::get_if<std::string>(&v)) return !rt::clip(*s).empty() && rt::clip(*s) != "0";
  return false;
}

// A value shown by a control with no picture.
std::string plainText(const rt::Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) {
    char buf[64];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, where seventeen
    // would show 0.30000000000000004.
    std::snprintf(buf, sizeof buf, "%.15g", *d);
    return buf;
  }
  return {};
}

}  // namespace

// The resource moves to the heap first, so that its address is fixed before the controls take
// pointers into it.
Window::Window(WindowResource&& resource, std::string procedure)
    : Window(std::make_unique<const WindowResource>(std::move(resource)), std::move(procedure)) {}

Window::Window(std::unique_ptr<const WindowResource> owned, std::string procedure)
    : Window(*owned, std::move(procedure)) {
  // The delegated constructor already holds pointers into the resource. Moving the unique_ptr does
  // not move the object, so they stay valid.
  owned_ = std::move(owned);
}

Window::Window(const WindowResource& resource, std::string procedure)
    : resource_(&resource), procedure_(std::move(procedure)), backend_(&currentBackend()) {
  title_ = resource_->title;
  placement_ = resource_->at;
  controls_.reserve(resource_->controls.size());
  // Must iterate by reference: each Control keeps the address of its definition.
  for (const ControlDef& d : resource_->controls) {
    auto c = std::make_unique<Control>();
    c->def = &d;
    c->hidden = d.hidden;
    c->disabled = d.disabled;
    c->required = d.required;
    c->text = d.text;
    c->shown = d.text;
    // A list has its pictures in its columns, not on the control. For the rest, an unknown picture
    // stops construction here instead of failing later when a value is shown.
    if (!d.picture.empty() && d.kind != Kind::List) {
      c->picture = rt::Picture::parse(d.picture);
      if (!c->picture)
        throw std::invalid_argument("Recurso " + resource_->name + ": el control " + d.use +
                                    " tiene un formato desconocido: " + d.picture);
    }
    controls_.push_back(std::move(c));
  }
  // A second pass, because a control may name a parent that comes after it in the resource.
  for (auto& c : controls_) {
    if (c->def->parent.empty()) continue;
    c->parent = find(c->def->parent);
    if (c->parent == 0)
      throw std::invalid_argument("Recurso " + resource_->name + ": el control " + c->def->use +
                                  " está sobre un control que no existe: " + c->def->parent);
  }
  // Needs the parents resolved above, since tabs looks them up. A sheet with pages starts on the
  // first one.
  for (int n = 1; n <= controlCount(); ++n)
    if (kind(n) == Kind::Sheet && !tabs(n).empty()) at(n).tab = 1;
}

Window::~Window() {
  try {
    close();
  } catch (...) {
    // A back end that fails while the window goes away must not end the process.
  }
}

// Control numbers are 1-based, so control 1 is controls_[0], and 0 ("none") throws like other
// numbers out of range. It takes no lock because callers use it both with and without mutex_ held.
Window::Control& Window::at(int control) {
  if (control < 1 || control > controlCount())
    throw std::out_of_range("Ventana " + procedure_ + ": no existe el control " + std::to_string(control));
  return *controls_[static_cast<std::size_t>(control - 1)];
}

const Window::Control& Window::at(int control) const { return const_cast<Window*>(this)->at(control); }

void Window::setProcedure(std::string procedure) { procedure_ = std::move(procedure); }

std::string Window::title() const {
  std::lock_guard lock(mutex_);
  return title_;
}

void Window::setTitle(std::string title) {
  {
    // The inner block ends the lock before notify, which takes mutex_ itself through isOpen. The
    // other setters follow the same pattern.
    std::lock_guard lock(mutex_);
    title_ = std::move(title);
  }
  notify(Change::What::Title);
}

// Compares without regard to case and answers the first match in resource order, or 0. An empty
// label is refused at once, as it would otherwise match a control that has no use label.
int Window::find(std::string_view use) const {
  if (use.empty()) return 0;
  for (int n = 1; n <= controlCount(); ++n)
    if (rt::equalNoCase(controls_[static_cast<std::size_t>(n - 1)]->def->use, use)) return n;
  return 0;
}

const ControlDef& Window::def(int control) const { return *at(control).def; }

int Window::parent(int control) const { return at(control).parent; }

// Direct children only, in resource order. Control 0 gives the controls that stand on no other.
std::vector<int> Window::children(int control) const {
  std::vector<int> out;
  for (int n = 1; n <= controlCount(); ++n)
    if (controls_[static_cast<std::size_t>(n - 1)]->parent == control) out.push_back(n);
  return out;
}

// Face and size are inherited separately: a control with no face and size 10 in a window of "MS
// Sans Serif" 8 gets "MS Sans Serif" 10. The window's own bold, italic and underline are not
// inherited.
Font Window::font(int control) const {
  const ControlDef& d = def(control);
  Font f = d.font;
  if (f.face.empty()) f.face = resource_->font.face;
  if (f.size == 0) f.size = resource_->font.size;
  if (d.bold) f.bold = true;
  return f;
}

// ---- properties

bool Window::hidden(int control) const {
  std::lock_guard lock(mutex_);
  return at(control).hidden;
}

void Window::setHidden(int control, bool hidden) {
  {
    std::lock_guard lock(mutex_);
    at(control).hidden = hidden;
  }
  notify(Change::What::Control, control);
}

bool Window::disabled(int control) const {
  std::lock_guard lock(mutex_);
  return at(control).disabled;
}

// Changes this control's own flag only. Its children keep theirs, but enabled reports them as
// disabled too, because it walks up through the parents.
void Window::setDisabled(int control, bool disabled) {
  {
    std::lock_guard lock(mutex_);
    at(control).disabled = disabled;
  }
  notify(Change::What::Control, control);
}

bool Window::required(int control) const {
  std::lock_guard lock(mutex_);
  return at(control).required;
}

void Window::setRequired(int control, bool required) {
  {
    std::lock_guard lock(mutex_);
    at(control).required = required;
  }
  notify(Change::What::Control, control);
}

std::string Window::text(int control) const {
  std::lock_guard lock(mutex_);
  return at(control).text;
}

void Window::setText(int control, std::string text) {
  {
    std::lock_guard lock(mutex_);
    Control& c = at(control);
    c.text = std::move(text);
    // A bound control shows its variable and a pending one shows what was typed, so only the
    // others follow the new caption at once.
    if (!c.binding && !c.pending) c.shown = c.text;
  }
  notify(Change::What::Control, control);
}

// The caller holds mutex_. One hidden ancestor is enough to hide the control. The selected tab
// plays no part: a control on a page that is not in front still counts as visible.
bool Window::visibleLocked(int control) const {
  for (int n = control; n != 0; n = at(n).parent)
    if (at(n).hidden) return false;
  return true;
}

bool Window::enabledLocked(int control) const {
  for (int n = control; n != 0; n = at(n).parent)
    if (at(n).disabled) return false;
  return true;
}

bool Window::visible(int control) const {
  std::lock_guard lock(mutex_);
  return visibleLocked(control);
}

bool Window::enabled(int control) const {
  std::lock_guard lock(mutex_);
  return enabledLocked(control);
}

std::string Window::shownText(int control) const {
  std::lock_guard lock(mutex_);
  return at(control).shown;
}

ControlState Window::stateLocked(int control) const {
  const Control& c = at(control);
  ControlState s;
  s.number = control;
  s.kind = c.def->kind;
  s.use = c.def->use;
  s.parent = c.parent;
  s.hidden = c.hidden;
  s.disabled = c.disabled;
  s.visible = visibleLocked(control);
  s.enabled = enabledLocked(control);
  s.required = c.required;
  s.text = c.text;
  s.shown = c.shown;
  s.pending = c.pending;
  s.tab = c.tab;
  if (c.def->kind == Kind::Check) {
    s.checked = c.hasValue && truthy(c.value);
  } else if (c.def->kind == Kind::Radio && c.parent != 0) {
    const Control& group = at(c.parent);
    // The group's value is compared as text, so a variable holding the integer 2 is matched
    // against a radio whose value is "2".
    s.checked = group.hasValue && rt::codeEqual(plainText(group.value), c.def->value);
  }
  return s;
}

ControlState Window::state(int control) const {
  std::lock_guard lock(mutex_);
  return stateLocked(control);
}

// One lock covers the whole loop, so the states belong to the same moment.
std::vector<ControlState> Window::states() const {
  std::lock_guard lock(mutex_);
  std::vector<ControlState> out;
  out.reserve(controls_.size());
  for (int n = 1; n <= controlCount(); ++n) out.push_back(stateLocked(n));
  return out;
}

// ---- variables

std::string Window::formatLocked(const Control& c, const rt::Value& value) const {
  // These show their caption; the variable appears as the checked state instead.
  if (c.def->kind == Kind::Check || c.def->kind == Kind::Option) return c.text;
  if (c.picture) return c.picture->format(value);
  return plainText(value);
}

void Window::bind(int control, Binding binding) {
  {
    std::lock_guard lock(mutex_);
    Control& c = at(control);
    // An empty binding is accepted for every kind, as it only removes the old one.
    if (binding && !bindable(c.def->kind))
      throw std::invalid_argument("Ventana " + procedure_ + ": el control " + c.def->use + " no muestra variables");
    c.binding = std::move(binding);
    // Forgetting the old value and any typed text makes the refresh below show the new variable,
    // even if it holds the same value as before.
    c.hasValue = false;
    c.pending = false;
    if (!c.binding) c.shown = c.text;
  }
  if (at(control).binding) refreshValue(control);
  notify(Change::What::Value, control);
}

// Points at the control's own binding, so a later bind changes what the pointer leads to. Null
// when the control is unbound.
const Binding* Window::binding(int control) const {
  const Binding& b = at(control).binding;
  return b ? &b : nullptr;
}

// With 5 read last and "12" typed but not taken, a variable still at 5 leaves "12" in place; if it
// has become 7, the 7 replaces the typed text.
void Window::refreshValue(int control) {
  Control& c = at(control);
  if (!c.binding) return;
  rt::Value value = c.binding.get();  // outside the lock: it may read anything
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    // What the person typed stays until it is taken, unless the program changed the
    // variable meanwhile (a date picked, a lookup): then the new value shows.
    if (c.pending && c.hasValue && c.value == value) return;
    std::string shown = formatLocked(c, value);
    // Must be worked out before the assignments below overwrite the old state. A pending control
    // counts as changed because its typed text is being replaced.
    changed = !c.hasValue || c.pending || shown != c.shown || !(c.value == value);
    c.value = std::move(value);
    c.hasValue = true;
    c.pending = false;
    c.shown = std::move(shown);
  }
  if (changed) notify(Change::What::Value, control);
}

// An equal page ends the refresh without a notification, so the repeated display calls in
// waitEvent do not make the back end redraw an unchanged list.
void Window::refreshList(int control) {
  Control& c = at(control);
  if (!c.source) return;
  ListPage page = c.source->page();
  {
    std::lock_guard lock(mutex_);
    if (page == c.page) return;
    c.page = std::move(page);
  }
  notify(Change::What::Rows, control);
}

void Window::display(int control) {
  refreshValue(control);
  refreshList(control);
}

// Safe to run over every control, since both refreshes return at once when nothing is bound.
void Window::display() {
  for (int n = 1; n <= controlCount(); ++n) display(n);
}

// Moves typed text into the variable. True means nothing is left to take; false means the text was
// refused and is still pending. The binding, the back end and setFocus are called without mutex_
// held.
bool Window::takeText(int control) {
  Control& c = at(control);
  std::string typed;
  {
    std::lock_guard lock(mutex_);
    if (!c.pending) return true;
    typed = c.shown;
  }
  // With no variable to store into, the typed text simply remains as what is shown.
  if (!c.binding) {
    std::lock_guard lock(mutex_);
    c.pending = false;
    return true;
  }
  rt::Picture::Parsed parsed;
  // Checked before the picture, so refused text reaches neither the picture nor the variable.
  if (std::string bad = rt::badText(typed); !bad.empty()) {
    parsed.error = "No se puede aceptar lo escrito: " + bad + ".";
  } else if (c.picture) {
    parsed = c.picture->read(typed);
  } else {
    parsed.ok = true;
    parsed.value = typed;
  }
  // The binding has its own say after the picture: set returns false for a value the variable does
  // not accept.
  if (parsed.ok && !c.binding.set(parsed.value)) {
    parsed.ok = false;
    parsed.error = "Valor fuera de rango: " + typed;
  }
  if (!parsed.ok) {
    // The variable keeps its value and the typed text stays, so nothing the person typed
    // is lost; they are told why and put back on the control.
    setFocus(control);
    Message m;
    m.text = parsed.error;
    m.caption = title();
    m.icon = Icon::Exclamation;
    m.buttons = kOk;
    m.defaultButton = kOk;
    backend_->message(this, m);
    return false;
  }
  // Show what the variable now holds (a text may have been cut to its size).
  rt::Value value = c.binding.get();
  {
    std::lock_guard lock(mutex_);
    c.value = value;
    c.hasValue = true;
    c.pending = false;
    c.shown = formatLocked(c, value);
  }
  notify(Change::What::Value, control);
  return true;
}

bool Window::take(int control) { return takeText(control); }

// Goes on after a refusal so that the other typed texts are still taken. Each refusal shows its
// own message and moves the focus to its control.
bool Window::update() {
  bool ok = true;
  for (int n = 1; n <= controlCount(); ++n)
    if (!takeText(n)) ok = false;
  return ok;
}

// ---- lists

void Window::bindList(int control, ListSource* source) {
  {
    std::lock_guard lock(mutex_);
    Control& c = at(control);
    if (c.def->kind != Kind::List)
      throw std::invalid_argument("Ventana " + procedure_ + ": el control " + c.def->use + " no es una lista");
    // The source is kept as a plain pointer and not owned. It must stay alive until another
    // source, or null, is bound.
    c.source = source;
    // Drops the rows of the former source. With a null source refreshList does nothing, and the
    // notification below shows the list empty.
    c.page = ListPage{};
  }
  refreshList(control);
  notify(Change::What::Rows, control);
}

ListSource* Window::listSource(int control) const { return at(control).source; }

ListPage Window::listPage(int control) const {
  std::lock_guard lock(mutex_);
  return at(control).page;
}

std::size_t Window::selected(int list) const {
  std::lock_guard lock(mutex_);
  return at(list).page.selected;
}

// With a source, the row goes to it unchecked and the page is read back, so the source decides
// what ends up selected. Without one, rows past the end are ignored and 0 is stored as it is.
void Window::select(int list, std::size_t row) {
  Control& c = at(list);
  if (c.source) {
    c.source->select(row);
    refreshList(list);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (row > c.page.rows.size()) return;
    c.page.selected = row;
  }
  notify(Change::What::Rows, list);
}

// A source is asked directly, without the lock; otherwise the page held here is all there is.
std::vector<Row> Window::allRows(int list) {
  Control& c = at(list);
  if (c.source) return c.source->allRows();
  std::lock_guard lock(mutex_);
  return c.page.rows;
}

// ---- sheets

std::vector<int> Window::tabs(int sheet) const {
  std::vector<int> out;
  for (int n : children(sheet))
    if (kind(n) == Kind::Tab) out.push_back(n);
  return out;
}

int Window::selectedTab(int sheet) const {
  std::lock_guard lock(mutex_);
  return at(sheet).tab;
}

// Turns the position into a control number: with tabs at controls 5 and 9, position 2 gives 9.
// Answers 0 when no tab is selected.
int Window::selectedTabControl(int sheet) const {
  const int n = selectedTab(sheet);
  const auto t = tabs(sheet);
  return n >= 1 && n <= static_cast<int>(t.size()) ? t[static_cast<std::size_t>(n - 1)] : 0;
}

// The program may select a hidden or disabled tab here; for the person's input, apply checks that
// first.
void Window::selectTab(int sheet, int n) {
  const auto t = tabs(sheet);
  if (n < 1 || n > static_cast<int>(t.size())) return;
  {
    std::lock_guard lock(mutex_);
    at(sheet).tab = n;
  }
  notify(Change::What::Tab, sheet);
}

// ---- focus, placement, alerts, timer

int Window::focus() const {
  std::lock_guard lock(mutex_);
  return focus_;
}

void Window::setFocus(int control) {
  if (control != 0) at(control);  // range check
  {
    std::lock_guard lock(mutex_);
    focus_ = control;
  }
  notify(Change::What::Focus, control);
}

Rect Window::placement() const {
  std::lock_guard lock(mutex_);
  return placement_;
}

void Window::setPlacement(Rect rect) {
  {
    std::lock_guard lock(mutex_);
    placement_ = rect;
  }
  notify(Change::What::Placement);
}

std::vector<int> Window::columnWidths(int control) const {
  std::lock_guard lock(mutex_);
  auto it = columnWidths_.find(control);
  return it == columnWidths_.end() ? std::vector<int>{} : it->second;
}

// The stored vector has exactly one width per column: for three columns, {40, -5} becomes {40, 0,
// 0}.
void Window::setColumnWidths(int control, std::vector<int> widths) {
  if (kind(control) != Kind::List) return;
  widths.resize(def(control).list.columns.size(), 0);
  for (int& w : widths) w = std::max(0, w);
  {
    std::lock_guard lock(mutex_);
    columnWidths_[control] = std::move(widths);
  }
  notify(Change::What::Columns, control);
}

void Window::alert(int key) {
  {
    std::lock_guard lock(mutex_);
    alerts_.insert(key);
  }
  notify(Change::What::Alerts);
}

// One call undoes any number of alert calls for the same key.
void Window::unalert(int key) {
  {
    std::lock_guard lock(mutex_);
    alerts_.erase(key);
  }
  notify(Change::What::Alerts);
}

bool Window::alerted(int key) const {
  std::lock_guard lock(mutex_);
  return alerts_.count(key) != 0;
}

void Window::setTimer(int hundredths) {
  {
    std::lock_guard lock(mutex_);
    // 0 means no timer, and negative values become 0.
    timer_ = std::max(0, hundredths);
  }
  notify(Change::What::Timer);
}

int Window::timer() const {
  std::lock_guard lock(mutex_);
  return timer_;
}

// ---- life

void Window::setBackend(Backend& backend) {
  // close must detach from the same back end that open attached to, so it cannot be exchanged in
  // between.
  if (isOpen()) throw std::logic_error("Ventana " + procedure_ + ": ya está abierta");
  backend_ = &backend;
}

// The values are read while the window still counts as closed, so notify stays silent and the back
// end hears nothing before attach. Calling it on an open window does nothing.
void Window::open() {
  if (isOpen()) return;
  display();  // the back end sees the first values when it attaches
  {
    std::lock_guard lock(mutex_);
    open_ = true;
    // A reason left from an earlier run would make the first pollEvent throw.
    aborted_.clear();
    // Placed in front so that the program sees OpenWindow before events posted ahead of opening.
    posted_.push_front(Event{ Event::Kind::OpenWindow });
  }
  backend_->attach(*this);
}

// The flag falls before detach, so a second call returns early and changes made during the detach
// are not reported.
void Window::close() {
  {
    std::lock_guard lock(mutex_);
    if (!open_) return;
    open_ = false;
  }
  backend_->detach(*this);
}

bool Window::isOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

void Window::notify(Change::What what, int control) {
  if (!isOpen()) return;
  backend_->changed(*this, Change{ what, control });
}

// ---- events

void Window::post(Input input) {
  const bool closing = input.kind == Input::Kind::Close;
  inputs_.push(std::move(input));
  if (closing) cancelReads();
}

void Window::cancelReads() {
  // Held through the loop so that bindList cannot exchange a source while it is being cancelled.
  std::lock_guard lock(mutex_);
  for (const auto& c : controls_)
    if (c->source) c->source->cancel();
}

void Window::post(Event event) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(event));
  }
  // The wake input carries nothing; it makes the input queue non-empty so that a wait can end and
  // the posted event is seen.
  inputs_.push(Input::wake());
}

void Window::abort(std::string reason) {
  {
    std::lock_guard lock(mutex_);
    // A non-empty aborted_ is itself the signal, so an empty reason needs a substitute. It stays
    // set until the next open, and each poll until then throws.
    aborted_ = reason.empty() ? std::string("ventana abandonada") : std::move(reason);
  }
  inputs_.push(Input::wake());
}

// Runs one input against the current state, which may have changed since it was queued. An empty
// answer means the input was dealt with or dropped and the program has nothing to handle.
std::optional<Event> Window::apply(Input in) {
  using K = Input::Kind;
  auto valid = [&](int n) { return n >= 1 && n <= controlCount(); };
  switch (in.kind) {
    case K::Wake:
      return std::nullopt;
    case K::Close:
      return Event{ Event::Kind::CloseWindow };
    case K::Timer:
      // A tick queued before the timer was turned off is dropped here.
      if (timer() > 0) return Event{ Event::Kind::Timer };
      return std::nullopt;
    case K::Key:
      if (alerted(in.number)) return Event{ Event::Kind::AlertKey, 0, in.number };
      return std::nullopt;
    // The window has already been moved on screen, so the place is recorded without notifying the
    // back end.
    case K::Move: {
      std::lock_guard lock(mutex_);
      placement_ = in.at;
      return std::nullopt;
    }
    case K::Columns:
      if (valid(in.control) && kind(in.control) == Kind::List) {
        std::vector<int> widths = std::move(in.widths);
        widths.resize(def(in.control).list.columns.size(), 0);
        std::lock_guard lock(mutex_);
        columnWidths_[in.control] = std::move(widths);  // the back end shows them already
      }
      return std::nullopt;
    case K::Focus:
      // Control 0 is accepted and means that no control has the focus.
      if (in.control == 0 || valid(in.control)) {
        std::lock_guard lock(mutex_);
        focus_ = in.control;
      }
      return std::nullopt;
    default:
      break;
  }
  // The rest act on a control a person must be able to reach.
  if (!valid(in.control) || !usable(in.control)) return std::nullopt;
  const int n = in.control;
  const ControlDef& d = def(n);
  switch (in.kind) {
    // Typing only replaces the shown text. The variable keeps its value and the program gets no
    // event until the text is taken by an Accept, take or update.
    case K::Type: {
      if (!editable(d.kind) || d.readOnly) return std::nullopt;
      {
        std::lock_guard lock(mutex_);
        Control& c = at(n);
        c.shown = std::move(in.text);
        c.pending = true;
      }
      notify(Change::What::Value, n);
      return std::nullopt;
    }
    case K::Accept: {
      if (editable(d.kind)) {
        // Refused text yields no Accepted event, so the program does not act on a value that was
        // not stored.
        if (!takeText(n)) return std::nullopt;
        return Event{ Event::Kind::Accepted, n };
      }
      if (d.kind == Kind::Check) {
        Control& c = at(n);
        if (c.binding) {
          // Toggles what the variable holds now, not what was last shown, and stores 1 or 0.
          const bool on = truthy(c.binding.get());
          c.binding.set(std::int64_t{ on ? 0 : 1 });
          refreshValue(n);
        }
        return Event{ Event::Kind::Accepted, n };
      }
      if (d.kind == Kind::Radio) {
        // The choice is stored in the group's variable, and the Accepted event carries the group's
        // number and not the radio's.
        const int group = parent(n);
        if (group != 0 && kind(group) == Kind::Option) {
          if (const Binding* b = binding(group)) {
            b->set(d.value);
            refreshValue(group);
          }
          // The radio's checked state comes from the group's value, so the radio is reported as
          // well as the group.
          notify(Change::What::Value, n);
          return Event{ Event::Kind::Accepted, group };
        }
        return Event{ Event::Kind::Accepted, n };
      }
      // Only asks the program to close, with the same event as the window's own Close input; the
      // window stays open until close is called.
      if (d.std == StdAction::Close) return Event{ Event::Kind::CloseWindow };
      if (d.std != StdAction::None) {
        backend_->standardAction(*this, d.std);
        return std::nullopt;
      }
      return Event{ Event::Kind::Accepted, n };
    }
    case K::Select: {
      if (d.kind != Kind::List) return std::nullopt;
      // The list may have become shorter since the person chose the row, so the number is checked
      // against the present page.
      if (in.number < 1 || static_cast<std::size_t>(in.number) > listPage(n).rows.size()) return std::nullopt;
      select(n, static_cast<std::size_t>(in.number));
      return Event{ Event::Kind::NewSelection, n };
    }
    case K::Tab: {
      if (d.kind != Kind::Sheet) return std::nullopt;
      const auto t = tabs(n);
      if (in.number < 1 || in.number > static_cast<int>(t.size())) return std::nullopt;
      if (!usable(t[static_cast<std::size_t>(in.number - 1)])) return std::nullopt;
      // Choosing the page already in front is not a new selection, so the program gets no event.
      if (selectedTab(n) == in.number) return std::nullopt;
      selectTab(n, in.number);
      return Event{ Event::Kind::NewSelection, n };
    }
    case K::Scroll: {
      if (d.kind != Kind::List) return std::nullopt;
      if (ListSource* s = listSource(n)) {
        // The source moves first and the page is read again afterwards. The event is sent even
        // without a source, so a program that fills the list itself can respond.
        s->scroll(in.scroll);
        refreshList(n);
      }
      Event e{ Event::Kind::Scroll, n };
      e.scroll = in.scroll;
      return e;
    }
    case K::Popup:
      if (d.kind != Kind::List) return std::nullopt;
      return Event{ Event::Kind::Popup, n };
    case K::Locate: {
      if (d.kind != Kind::List) return std::nullopt;
      if (std::string bad = rt::badText(in.text); !bad.empty()) {
        // Refused before any read, alike on every engine; the list stays where it was.
        backend_->message(this, Message{ .text = "No se puede buscar lo escrito: " + bad + ".",
                                         .caption = title(),
                                         .icon = Icon::Exclamation,
                                         .buttons = kOk,
                                         .defaultButton = kOk });
        return std::nullopt;
      }
      if (ListSource* s = listSource(n)) {
        s->locate(in.text);
        refreshList(n);
      }
      Event e{ Event::Kind::Locate, n };
      // Moved only now, because the source needed the text above.
      e.text = std::move(in.text);
      return e;
    }
    default:
      return std::nullopt;
  }
}

// Serves an abort first, then posted events, then input. Inputs that produce no event are used up
// in the loop until one does or the queue is empty, so an empty answer means no input was left.
// apply runs without the lock because it takes it itself.
std::optional<Event> Window::pollEvent() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (!aborted_.empty()) throw WindowAborted(aborted_);
      if (!posted_.empty()) {
        Event e = std::move(posted_.front());
        posted_.pop_front();
        return e;
      }
    }
    auto in = inputs_.tryPop();
    if (!in) return std::nullopt;
    if (auto e = apply(std::move(*in))) return e;
  }
}

// Returns only with an event; an abort leaves it as a WindowAborted exception from pollEvent.
Event Window::waitEvent() {
  if (!isOpen()) throw std::logic_error("Ventana " + procedure_ + ": no está abierta");
  for (;;) {
    if (auto e = pollEvent()) return *e;
    // Nothing to hand over: show the program's latest values, then wait.
    display();
    // display runs bindings and list reads, during which input or events may have arrived, so both
    // queues are looked at again before waiting.
    if (!inputs_.empty()) continue;
    {
      std::lock_guard lock(mutex_);
      if (!posted_.empty() || !aborted_.empty()) continue;
    }
    backend_->waitForInput(*this);
  }
}

// ---- dialogs

Button Window::message(const Message& message) { return backend_->message(this, message); }

void Window::stop(std::string_view text) { backend_->stop(this, text); }

std::optional<rt::Date> Window::pickDate(rt::Date current) { return backend_->pickDate(this, current); }

void Window::waitCursor(bool on) { backend_->waitCursor(this, on); }

std::optional<std::size_t> Window::popup(int control, const std::vector<PopupItem>& items) {
  // The number is checked here so that a wrong one throws before the back end is called.
  at(control);  // range check
  return backend_->popup(*this, control, items);
}

bool Window::deliverText(TextDelivery kind, const Backend::TextMaker& text) {
  return backend_->deliverText(*this, kind, text);
}

bool Window::deliverFile(const std::vector<FileFormat>& formats, const Backend::FileWriter& write) {
  return backend_->deliverFile(*this, formats, write);
}

bool Window::print(const Report& report) { return backend_->print(*this, report); }

// Takes the same route as a control whose standard action is Help, but without needing such a
// control.
void Window::showHelp() { backend_->standardAction(*this, StdAction::Help); }

}  // namespace kelvo::ui
