/*
 * Runs a window from its declaration: variables, lists, buttons, dates and lookups are data, and
 * the methods here act on them when the frame calls. Starting the window checks the names the
 * declaration uses, registers the selectors and reads the lookup rows; binding ties controls to
 * variables or shared data by name. After that, accepted controls are the driving force: each is
 * matched to its declared action, which moves values between entries and record buffers and then
 * resets the window so the lists follow.
 */
#include "kelvo/lists/ListWindow.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <variant>

#include "kelvo/frame/Call.h"
#include "kelvo/frame/Current.h"
#include "kelvo/frame/Security.h"
#include "kelvo/frame/Views.h"
#include "platform/classlib/RelationManager.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Variables.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Window.h"

namespace kelvo::lists {

namespace {

// A list's view as the frame keeps it per thread: closed when its thread ends.
class ThreadListView : public frame::ThreadView {
 public:
  explicit ThreadListView(const classlib::ViewDecl& decl) : view(decl, &dt40::Access) {}
  void Close() override { view.Close(); }
  classlib::ViewManager view;
};

// The view is found by the address of the declaration, so that must stay the same object for as
// long as the thread uses the view. The cast holds because what is kept under a list declaration's
// address is made here.
classlib::ViewManager& viewOf(const classlib::ListDecl& decl) {
  auto& v = frame::threadView(&decl, [&decl] { return std::make_unique<ThreadListView>(decl.view); });
  return static_cast<ThreadListView&>(v).view;
}

bool bindable(ui::Kind k) {
  using ui::Kind;
  return k == Kind::Entry || k == Kind::Text || k == Kind::Spin || k == Kind::Combo || k == Kind::String ||
         k == Kind::Check || k == Kind::Option;
}
bool editable(ui::Kind k) {
  using ui::Kind;
  return k == Kind::Entry || k == Kind::Text || k == Kind::Spin || k == Kind::Combo;
}

// An empty value, text of spaces only and a number equal to 0 all count as blank, so a required
// numeric entry holding 0 is treated as not filled in.
bool blank(const rt::Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return true;
  if (auto* s = std::get_if<std::string>(&v)) return rt::clip(*s).empty();
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i == 0;
  return std::get<double>(v) == 0.0;
}

// Turns a control's label into the name of its variable: "?GLO:FECHA_D" gives "GLO:FECHA_D", and a
// name without the mark is kept as it is.
std::string withoutMark(std::string_view use) { return std::string(use.substr(use.starts_with('?') ? 1 : 0)); }

}  // namespace

// A window variable: its value, kept as its type keeps it.
struct ListWindow::Variable {
  LocalDecl decl;
  rt::Value value;

  explicit Variable(LocalDecl d) : decl(std::move(d)) { value = empty(); }
  // Text starts as an empty string; the numeric types start with no value at all, which reads as
  // blank until something is set.
  rt::Value empty() const { return decl.type == Local::Text ? rt::Value{ std::string() } : rt::Value{}; }
  // Converts to the declared type and answers whether the value was taken. On a refusal the old
  // value stays, since it is assigned only after the checks. Text given to a numeric variable is
  // refused, not parsed.
  bool set(const rt::Value& v) {
    const double* d = std::get_if<double>(&v);
    const std::int64_t* i = std::get_if<std::int64_t>(&v);
    switch (decl.type) {
      case Local::Text: {
        const std::string text = rt::textOf(v);
        value = decl.size > 0 ? rt::utf8Left(text, static_cast<std::size_t>(decl.size)) : text;
        return true;
      }
      // Fractions round half away from zero, so 2.5 becomes 3 and -2.5 becomes -3; no value
      // becomes 0.
      case Local::Long:
        if (i)
          value = *i;
        else if (d && std::isfinite(*d))
          value = static_cast<std::int64_t>(std::llround(*d));
        else if (std::holds_alternative<std::monostate>(v))
          value = std::int64_t{ 0 };
        else
          return false;
        return true;
      case Local::Real:
      case Local::Decimal: {
        double x = 0;
        if (d)
          x = *d;
        else if (i)
          x = static_cast<double>(*i);
        else if (!std::holds_alternative<std::monostate>(v))
          return false;
        if (!std::isfinite(x)) return false;
        if (decl.type == Local::Decimal) {
          // The runtime's decimal rule: half away from zero on the number as written, so 1.005
          // keeps to 1.01 though its binary value is a little less.
          const auto scaled = rt::scaledFromDouble(x, decl.size, rt::kMaxDecimalDigits);
          // A number that cannot be kept with the declared decimals within the runtime's digit
          // limit is refused, not cut.
          if (!scaled) return false;
          x = rt::doubleFromScaled(*scaled, decl.size);
        }
        value = x;
        return true;
      }
    }
    return false;
  }
};

// Each declared list gets a browse object of its own, at the same index as its declaration; the
// other methods rely on the two running in parallel. A window that names no primary table takes
// that of its first list.
ListWindow::ListWindow(const WindowDecl& decl) : frame::Procedure(decl.frame), decl_(decl) {
  for (std::size_t i = 0; i < decl.lists.size(); ++i) {
    auto own = std::make_unique<classlib::BrowseClass>();
    classlib::BrowseClass* p = own.get();
    lists_.push_back({ p, std::move(own) });
  }
  for (const LocalDecl& l : decl.locals) locals_.push_back(std::make_unique<Variable>(l));
  frame::WindowSpec& spec = MutableSpec();
  if (spec.tables.primary.empty() && !decl.lists.empty()) spec.tables.primary = decl.lists.front().view.primary;
}

ListWindow::~ListWindow() = default;

classlib::BrowseClass& ListWindow::List(std::size_t i) const { return *lists_.at(i).list; }

// Puts the caller's list in place of the window's own, which is destroyed. The caller keeps
// ownership and must keep it alive as long as the window uses it. This belongs before InitLists,
// which initialises whatever list is in place at that moment.
void ListWindow::UseList(std::size_t i, classlib::BrowseClass& list) {
  lists_.at(i).list = &list;
  lists_.at(i).own.reset();
}

// The window's own variables are searched first, without regard to case, so they hide shared ones
// of the same name. The source given back reads and writes the variable itself through a pointer,
// so it must not be used after the window is gone.
std::optional<classlib::ValueSource> ListWindow::Value(std::string_view name) const {
  for (const auto& v : locals_)
    if (rt::equalNoCase(v->decl.name, name)) {
      Variable* var = v.get();
      return classlib::ValueSource::Function([var] { return var->value; },
                                             [var](const rt::Value& x) { return var->set(x); });
    }
  if (auto ref = dt40::variable(name)) return classlib::ValueSource(*ref);
  return std::nullopt;
}

classlib::ValueSource ListWindow::need(std::string_view name) const {
  if (auto v = Value(name)) return *v;
  throw std::invalid_argument("Procedimiento " + std::string(Spec().procedure) + ": nombre desconocido «" +
                              std::string(name) + "»");
}

int ListWindow::Init() {
  // The guarded controls by default: the select buttons, close and help, those there are.
  frame::WindowSpec& spec = MutableSpec();
  if (spec.guarded.empty() && spec.secured) {
    std::vector<std::string_view> labels;
    for (const classlib::ListDecl& l : decl_.lists)
      if (!l.select.empty()) labels.push_back(l.select);
    labels.push_back(spec.closeControl);
    labels.push_back(spec.helpControl);
    for (std::string_view label : labels)
      if (!label.empty() && Control(label)) spec.guarded.push_back(label);
  }
  checkWiring();
  // Selectors of the lookups, in declaration order: Run(n, request).
  for (const LookupDecl& l : decl_.lookups) {
    // The position in this registration is the number callSelector later passes to Run, so every
    // lookup is added, and in this order. An entry that cannot be called counts as cancelled.
    AddProcedure([&l](int request) {
      dt40::GlobalRequest() = static_cast<rt::Byte>(request);
      if (l.selector)
        l.selector();
      else if (!frame::call(l.call))
        return kResponseCancelled;
      return static_cast<int>(dt40::GlobalResponse());
    });
  }

  if (int level = Procedure::Init(); level != kLevelBenign) return level;
  // What the window shows of each lookup's row (a description, a supervisor) is the row its
  // entry names when the window opens, or none: never what another window left in the buffer.
  for (const LookupDecl& l : decl_.lookups) {
    const std::string prefix = l.field.substr(0, l.field.find(':'));
    classlib::FileManager* file = dt40::Access(prefix);
    if (!file) continue;
    const rt::Value named = need(withoutMark(l.entry)).get();
    // The fetch takes its key from the record buffer, so the entry's value goes there first. When
    // it is blank or names no row, the buffer is cleared, this value included.
    need(l.field).set(named);
    if (blank(named) || file->UseFile() != kLevelBenign || file->TryFetch(l.key) != kLevelBenign) file->ClearBuffer();
  }
  return kLevelBenign;
}

// A name or control the wiring states that the window does not have is a fault of the
// declaration: found when the window starts, not when the person first presses the button.
void ListWindow::checkWiring() const {
  auto control = [this](std::string_view use) {
    // An empty label passes, so a part the declaration leaves out, such as a lookup's button, is
    // not reported.
    if (use.empty() || Control(use)) return;
    throw std::invalid_argument("Procedimiento " + std::string(Spec().procedure) + ": no hay control «" +
                                std::string(use) + "»");
  };
  for (const ButtonDecl& b : decl_.buttons) {
    control(b.control);
    for (const auto& [from, to] : b.copy) need(from), need(to);
  }
  for (const LookupDecl& l : decl_.lookups) {
    control(l.entry);
    control(l.button);
    need(withoutMark(l.entry));
    need(l.field);
  }
  for (const DateDecl& d : decl_.dates) {
    control(d.button);
    control(d.entry);
    need(withoutMark(d.entry));
  }
}

// Stops at the first list that fails, leaving those after it uninitialised. The relation manager
// is found through the primary table's prefix, and a table without one is reported and ends the
// start with a fatal level.
int ListWindow::InitLists() {
  for (std::size_t i = 0; i < lists_.size(); ++i) {
    const classlib::ListDecl& decl = decl_.lists[i];
    classlib::ViewManager& view = viewOf(decl);
    const std::string& prefix = view.PrimaryDecl().prefix;
    classlib::RelationManager* relate = dt40::Relate(prefix);
    if (!relate) {
      frame::currentErrors().ThrowMessage("La tabla " + prefix + " no está declarada en el módulo de datos.");
      return kLevelFatal;
    }
    if (int level = lists_[i].list->Init(decl, view, *relate, *this); level != kLevelBenign) return level;
  }
  return kLevelBenign;
}

void ListWindow::ConfigureLists() {
  std::vector<std::pair<std::string, classlib::ValueSource>> locals;
  // The lists receive sources tied to the variables, not copies, so they see later changes.
  for (const auto& v : locals_) locals.emplace_back(v->decl.name, *Value(v->decl.name));
  for (std::size_t i = 0; i < lists_.size(); ++i) {
    classlib::BrowseClass& list = *lists_[i].list;
    list.Popup.AddTranslator(frame::translator());
    list.Configure(decl_.lists[i], locals);
  }
}

void ListWindow::AddToolbarTargets(int helpControl) {
  for (Entry& e : lists_) {
    e.list->AddToolbarTarget(TheToolbar());
    e.list->HelpButton = helpControl;
  }
}

// Variables go back to empty each time a window is bound. Only labels with a colon are looked up,
// so "?GLO:FECHA_D" can be bound while "?Button2" is passed over, and a name that is not known
// leaves its control unbound. Controls that are typed into are also remembered, for the reset on
// acceptance and the check for required data.
void ListWindow::BindWindow(ui::Window& window) {
  for (auto& v : locals_) v->value = v->empty();
  for (int n = 1; n <= window.controlCount(); ++n) {
    const ui::ControlDef& d = window.def(n);
    if (!bindable(d.kind) || !d.use.starts_with('?') || d.use.find(':') == std::string::npos) continue;
    std::optional<classlib::ValueSource> v = Value(withoutMark(d.use));
    if (!v) continue;
    window.bind(n, ui::bindFunctions([v] { return v->get(); }, [v](const rt::Value& x) { return v->set(x); }));
    if (editable(d.kind)) bound_.push_back(n);
  }
}

// The first declaration that matches the control handles it and returns, so a lookup's entry does
// not also get the plain reset at the end. The frame's own level is answered unless the action
// asks for notify.
int ListWindow::TakeAccepted() {
  const int level = Procedure::TakeAccepted();
  const int control = CurrentEvent().control;
  for (const ButtonDecl& b : decl_.buttons)
    if (Control(b.control) == control) return runButton(b) == kLevelNotify ? kLevelNotify : level;
  for (const DateDecl& d : decl_.dates)
    if (Control(d.button) == control) return runDate(d) == kLevelNotify ? kLevelNotify : level;
  for (const LookupDecl& l : decl_.lookups) {
    if (Control(l.entry) == control) return runLookup(l, false) == kLevelNotify ? kLevelNotify : level;
    if (!l.button.empty() && Control(l.button) == control)
      return runLookup(l, true) == kLevelNotify ? kLevelNotify : level;
  }
  for (int n : bound_)
    if (n == control) Reset(false);
  return level;
}

// Stops at the first required entry that is blank, with a message and the focus on it. Entries
// that are not usable are skipped, since the person could not fill them.
bool ListWindow::requiredFilled() {
  ui::Window& w = TheWindow();
  for (int n : bound_) {
    if (!w.required(n) || !w.usable(n)) continue;
    if (!blank(w.binding(n)->get())) continue;
    ui::Message m;
    m.text = "Falta un dato obligatorio.";
    m.caption = w.title();
    m.icon = ui::Icon::Exclamation;
    m.buttons = ui::kOk;
    m.defaultButton = ui::kOk;
    w.message(m);
    w.setFocus(n);
    return false;
  }
  return true;
}

int ListWindow::runButton(const ButtonDecl& b) {
  Update();
  if (!requiredFilled()) return kLevelNotify;
  // Copies come before clearing, so a value can be taken from a buffer that is emptied next. A
  // direct procedure takes precedence over a call by name.
  for (const auto& [from, to] : b.copy) need(to).set(need(from).get());
  for (const std::string& prefix : b.clear)
    if (classlib::FileManager* f = dt40::Access(prefix)) f->ClearBuffer();
  if (b.procedure)
    b.procedure();
  else if (!b.call.empty() && !frame::call(b.call))
    throw std::invalid_argument("Procedimiento " + std::string(Spec().procedure) + ": no hay entrada «" + b.call + "»");
  // The window called may have read other rows into the buffers: this window's selected
  // rows go back before its lists follow them again.
  for (const Entry& e : lists_) e.list->Update();
  Reset(b.force);
  return kLevelBenign;
}

// Finds the lookup by address, so the argument must be an element of the declaration itself, not a
// copy. Run counts from 1: the first lookup is number 1. A window opened for viewing only answers
// cancelled without opening the selector.
int ListWindow::callSelector(const LookupDecl& l) {
  if (Request() == kRequestViewOnly) return kResponseCancelled;
  std::size_t n = 0;
  while (&decl_.lookups[n] != &l) ++n;
  return Run(static_cast<int>(n) + 1, kRequestSelect);
}

// A typed value that names a row is accepted at once; otherwise the selector opens. The button
// goes straight to the selector even when the present value is good, so another can be chosen. For
// WNDSLCMAQ, an unknown number typed in "?GLO:NRO_MAQUINA" opens the equipment selector, and the
// choice is copied back from MAQ:NRO_MAQUINA.
int ListWindow::runLookup(const LookupDecl& l, bool fromButton) {
  const classlib::ValueSource value = need(withoutMark(l.entry));
  const classlib::ValueSource field = need(l.field);
  const std::string prefix = l.field.substr(0, l.field.find(':'));
  classlib::FileManager* file = dt40::Access(prefix);
  if (!file) throw std::invalid_argument("Procedimiento " + std::string(Spec().procedure) + ": no hay tabla " + prefix);
  if (fromButton) {
    Update();
  } else if (blank(value.get()) && !TheWindow().required(Control(l.entry))) {
    // Nothing named: nothing shown of a row named before, and the lists follow the blank.
    file->ClearBuffer();
    Reset(false);
    return kLevelBenign;
  }
  field.set(value.get());
  if (!fromButton && file->UseFile() == kLevelBenign && file->TryFetch(l.key) == kLevelBenign) {
    Reset(true);
    return kLevelBenign;
  }
  if (callSelector(l) == kResponseCompleted) {
    // The selector leaves its chosen row in the table's buffer, which is where the entry's new
    // value comes from. Cancelling after typing keeps the focus on the entry; cancelling from the
    // button leaves the entry as it was.
    value.set(field.get());
  } else if (!fromButton) {
    TheWindow().setFocus(Control(l.entry));
    return kLevelNotify;
  }
  Reset(true);
  return kLevelBenign;
}

int ListWindow::runDate(const DateDecl& d) {
  Update();
  const classlib::ValueSource date = need(withoutMark(d.entry));
  const rt::Value v = date.get();
  // A date that is blank or not a whole number opens the calendar with 0. The day is written back
  // afterwards in either case.
  rt::Long day = 0;
  if (auto* i = std::get_if<std::int64_t>(&v)) day = static_cast<rt::Long>(*i);
  frame::security().O_CALENDAR(day);
  date.set(std::int64_t{ day });
  TheWindow().display();
  return kLevelBenign;
}

// For windows that need no behaviour beyond their declaration. The declaration should be a static
// object, because views are kept per thread under the addresses of list declarations.
void run(const WindowDecl& decl) {
  ListWindow window(decl);
  frame::run(window);
}

}  // namespace kelvo::lists
