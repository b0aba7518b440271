/*
 * Runs the class library's browse lists in window models with no back end, so that the benchmark
 * can time them against raw SQL. The ListSide constructor points the table layer at one dataset
 * and opens its tables; the methods then build a ListWindow for a scenario or reuse a kept one. An
 * input goes from ListWindow::act to the window model, whose events are offered to the lists
 * before the pages are displayed again. The windows share the table layer's record buffers and one
 * error collector, which checkErrors empties after a step. Kept windows start on first use, so a
 * caller should make that first call untimed.
 */
#include "bench/ListSide.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "kelvo/consultations/Consultations.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/repairs/RepairList.h"
#include "kelvo/resources/Resources.h"
#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/ViewManager.h"
#include "platform/classlib/WindowManager.h"
#include "platform/dt40/DT40.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Window.h"

namespace kelvo::bench {
namespace {

using classlib::Check;
using classlib::Locator;
using classlib::Total;
using ui::ScrollAction;

// A list error is never timed as if it were a fast read: it is kept and thrown.
class BenchErrors : public classlib::ErrorClass {
 public:
  // Text of the first error since checkErrors last emptied it. Later ones are dropped, because the
  // first is usually the cause and the rest its consequences.
  std::string failure;

 protected:
  void Show(std::string_view text, int /*level*/) override {
    if (failure.empty()) failure = std::string(text);
  }
};

// One collector for the whole process: the constructor gives its address to dt40::Init once, so it
// has to outlive every ListSide.
BenchErrors& errors() {
  static BenchErrors e;
  return e;
}

// Turns a kept error into an exception. The text is copied and the collector emptied before the
// throw, so a caller that catches it does not see the same error again at the next step.
void checkErrors() {
  if (!errors().failure.empty()) {
    const std::string text = errors().failure;
    errors().failure.clear();
    throw std::runtime_error("La lista informó un error: " + text);
  }
}

// A list with the class library's own record check (so that totals may go to the database).
class BenchList : public classlib::Browse<BenchList> {};

// Builds a list control that shows exactly `rows` rows. For 8 rows the height is 8 * 10 + 10 = 90,
// and the page is worked back as (90 - 10) / 10 = 8. The queue gets one field per column, so a
// declaration's fields must match the columns in number and order.
ui::ControlDef listControl(std::string use, int y, std::size_t rows, std::vector<ui::ColumnDef> columns) {
  const int fields = static_cast<int>(columns.size());
  // BrowseClass takes its page from the height: (h - 10) / 10 rows.
  return { .use = std::move(use),
           .kind = ui::Kind::List,
           .at = { 4, y, 560, static_cast<int>(rows) * 10 + 10 },
           .list = { .columns = std::move(columns), .queueFields = fields } };
}

// Defined before the windows below, which copy it while they are initialised; moving it under them
// would have them copy a vector not yet built.
const std::vector<ui::ColumnDef> kMsiColumns{
  { .heading = "Equipo", .width = 50, .picture = "s12" },
  { .heading = "Período", .width = 20, .picture = "s4" },
  { .heading = "Periodicidad", .width = 60, .picture = "s20" },
  { .heading = "Descripción", .width = 120, .picture = "s40" },
  { .heading = "Próxima", .width = 40, .picture = "d6." },
  { .heading = "Est", .width = 10, .picture = "s1" },
  { .heading = "Descripción del equipo", .width = 120, .picture = "s40" },
  { .heading = "UO acum.", .width = 40, .align = ui::Align::Right, .picture = "n12.2" },
};
// Pairs by position with kMsiColumns, eight of both. The machine code stays first because the
// methods that report a first machine read the first cell of the first row.
const std::vector<classlib::ValueRef> kMsiFields{ "MSI:NRO_MAQUINA", "MSI:PERIOD", "TPE:DESCRIP",     "MSI:DESCRIPCION",
                                                  "MSI:F_MP",        "MSI:ESTADO", "MAQ:DESCRIPCION", "MSI:UO_AP" };
// The two catalogue joins supply TPE:DESCRIP and MAQ:DESCRIPCION, the joined fields that
// kMsiFields shows.
const classlib::ViewDecl kMsiView{
  .primary = "MSI",
  .joins = { { .key = "TPE:TPELLAVE", .from = { "MSI:PERIOD" }, .fields = { "TPE:DESCRIP" } },
             { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" }, .fields = { "MAQ:DESCRIPCION" } } }
};

const ui::WindowResource kMsiWindow{ .name = "Bench$Msi",
                                     .title = "Preventivos",
                                     .at = { 0, 0, 570, 230 },
                                     .controls = { listControl("?BROWSE:1", 4, kPage, kMsiColumns),
                                                   { .use = "?Close", .kind = ui::Kind::Button } } };

// A window's declarations are constants, made once: so are the benchmark's.
const classlib::ListDecl& msiList() {
  static const classlib::ListDecl decl{
    .list = "?BROWSE:1",
    .orders = { { .key = "MSI:MSILLAVE", .locator = { .kind = Locator::Step, .field = "MSI:NRO_MAQUINA" } } },
    .fields = kMsiFields
  };
  return decl;
}

const classlib::ViewDecl kHmpView{
  .primary = "HMP",
  .joins = { { .key = "MAQ:MAQLLAVE", .from = { "HMP:NRO_MAQUINA" }, .fields = { "MAQ:DESCRIPCION" } } }
};
const ui::WindowResource kHmpWindow{
  .name = "Bench$Hmp",
  .title = "Historia",
  .at = { 0, 0, 570, 230 },
  .controls = { listControl("?BROWSE:1", 4, kPage,
                            { { .heading = "Fecha", .width = 40, .picture = "d6." },
                              { .heading = "Equipo", .width = 50, .picture = "s12" },
                              { .heading = "Período", .width = 20, .picture = "s4" },
                              { .heading = "Descripción", .width = 120, .picture = "s40" },
                              { .heading = "Clase", .width = 10, .picture = "s1" },
                              { .heading = "Descripción del equipo", .width = 120, .picture = "s40" } }) }
};

// The history in date order. F_MP is both the locator's field and the first column, so a located
// text is matched against the date and the first cell is a date, which isoFromShown converts.
const classlib::ListDecl& hmpList() {
  static const classlib::ListDecl decl{
    .list = "?BROWSE:1",
    .orders = { { .key = "HMP:HMPLLAVE4", .locator = { .kind = Locator::Step, .field = "HMP:F_MP" } } },
    .fields = { "HMP:F_MP", "HMP:NRO_MAQUINA", "HMP:PERIOD", "HMP:DESCRIPCION", "HMP:CLASE", "MAQ:DESCRIPCION" }
  };
  return decl;
}

// The preventives with their crews, instructions and materials (lists 2..4 follow list 1).
const ui::WindowResource kFamilyWindow{
  .name = "Bench$Family",
  .title = "Preventivo",
  .at = { 0, 0, 570, 600 },
  .controls = { listControl("?BROWSE:1", 4, kPage, kMsiColumns),
                listControl("?BROWSE:2", 230, kChildPage,
                            { { .heading = "Cuadrilla", .width = 20, .picture = "s2" },
                              { .heading = "Descripción", .width = 80, .picture = "s20" },
                              { .heading = "Horas est.", .width = 40, .picture = "n8.2" },
                              { .heading = "Horas reales", .width = 40, .picture = "n8.2" } }),
                listControl("?BROWSE:3", 350, kChildPage,
                            { { .heading = "Sec", .width = 20, .picture = "n4" },
                              { .heading = "Nº", .width = 20, .picture = "n5" },
                              { .heading = "Instrucción", .width = 200, .picture = "s60" },
                              { .heading = "Cumplida", .width = 40, .picture = "d6." } }),
                listControl("?BROWSE:4", 470, kChildPage,
                            { { .heading = "Material", .width = 40, .picture = "s10" },
                              { .heading = "Descripción", .width = 120, .picture = "s40" },
                              { .heading = "Cant. est.", .width = 40, .picture = "n10.2" },
                              { .heading = "Cant. real", .width = 40, .picture = "n10.2" } }) }
};

const classlib::ViewDecl kCuaView{
  .primary = "CUA", .joins = { { .key = "TCU:TCULLAVE", .from = { "CUA:NMB_CUAD" }, .fields = { "TCU:DESCRIP" } } }
};
const classlib::ViewDecl kInsView{
  .primary = "INS", .joins = { { .key = "TIN:TINLLAVE", .from = { "INS:NRO_INST" }, .fields = { "TIN:INSTRUCCION" } } }
};
const classlib::ViewDecl kMatView{
  .primary = "MAT", .joins = { { .key = "TMA:TMALLAVE", .from = { "MAT:MATERIAL" }, .fields = { "TMA:DESCRIPCION" } } }
};

// Crews of the MSI record whose values are in the table's buffer. The control's name is a
// parameter because the list is ?BROWSE:2 in the family window and ?BROWSE:1 when it stands alone
// for crewTotals.
classlib::ListDecl cuaList(std::string list) {
  return { .list = std::move(list),
           .orders = { { .key = "CUA:CUALLAVE", .ranges = { { .field = "CUA:PERIOD", .parent = "MSI" } } } },
           .fields = { "CUA:NMB_CUAD", "TCU:DESCRIP", "CUA:HORAS_EST", "CUA:HORAS_REAL" } };
}
// Tied to control 3 of the family window, with its range taken from the parent MSI as in cuaList.
classlib::ListDecl insList() {
  return { .list = "?BROWSE:3",
           .orders = { { .key = "INS:INSLLAVE", .ranges = { { .field = "INS:PERIOD", .parent = "MSI" } } } },
           .fields = { "INS:SEC", "INS:NRO_INST", "TIN:INSTRUCCION", "INS:F_CUMPL" } };
}
classlib::ListDecl matList() {
  return { .list = "?BROWSE:4",
           .orders = { { .key = "MAT:MATLLAVE", .ranges = { { .field = "MAT:PERIOD", .parent = "MSI" } } } },
           .fields = { "MAT:MATERIAL", "TMA:DESCRIPCION", "MAT:Q_EST", "MAT:Q_REAL" } };
}

const ui::WindowResource kCrewWindow{ .name = "Bench$Crew",
                                      .title = "Cuadrillas",
                                      .at = { 0, 0, 570, 130 },
                                      .controls = { listControl(
                                          "?BROWSE:1", 4, kChildPage,
                                          { { .heading = "Cuadrilla", .width = 20, .picture = "s2" },
                                            { .heading = "Descripción", .width = 80, .picture = "s20" },
                                            { .heading = "Horas est.", .width = 40, .picture = "n8.2" },
                                            { .heading = "Horas reales", .width = 40, .picture = "n8.2" } }) } };

// The declaration holds pointers to the caller's filter and order, not their text. Both strings
// must outlive the list, and a new text assigned to them applies to a later read without a new
// declaration.
classlib::ListDecl locationList(rt::CString<10040>* filter, rt::CString<10040>* order) {
  return { .list = "?BROWSE:1",
           .orders = { { .key = "MSI:MSILLAVE2", .locator = { .kind = Locator::Step, .field = "MSI:DPTO" } } },
           .fields = kMsiFields,
           .sqlFilter = filter,
           .sqlOrder = order };
}

const classlib::ViewDecl kNocView{
  .primary = "NOC",
  .joins = { { .key = "MAQ:MAQLLAVE", .from = { "NOC:NRO_MAQUINA" }, .fields = { "MAQ:DESCRIPCION" } } }
};
const ui::WindowResource kFuelWindow{ .name = "Bench$Fuel",
                                      .title = "Consumos",
                                      .at = { 0, 0, 570, 160 },
                                      .controls = { listControl(
                                          "?BROWSE:1", 4, kFuelPage,
                                          { { .heading = "Equipo", .width = 50, .picture = "s12" },
                                            { .heading = "Descripción", .width = 120, .picture = "s40" },
                                            { .heading = "Combustible", .width = 20, .picture = "s2" },
                                            { .heading = "Fecha", .width = 40, .picture = "d5." },
                                            { .heading = "Galones", .width = 40, .picture = "n8.2" },
                                            { .heading = "Valor Costo", .width = 40, .picture = "n10" } }) } };

// Ordered by date but with the machine code in the first column, so the first cell of the page is
// not the sort key. The date limits are held by address: they must outlive the list, and changing
// them moves the range of the next read.
classlib::ListDecl fuelList(rt::Date* low, rt::Date* high) {
  return { .list = "?BROWSE:1",
           .orders = { { .key = "NOC:NOCLLAVE2", .locator = { .kind = Locator::Step, .field = "NOC:FECHA" } } },
           .fields = { "NOC:NRO_MAQUINA", "MAQ:DESCRIPCION", "NOC:COMB", "NOC:FECHA", "NOC:Q_GALONES", "NOC:VALOR" },
           .checks = { { .op = Check::Between, .field = "NOC:FECHA", .value = low, .upper = high } } };
}

// A main list of a module window, as the window declares it: the window's resource, the
// list's declaration and the window variables it names.
struct WindowListDecl {
  // A reference, so the resource must live as long as the declaration; moduleResource hands out
  // the one that resources::find points to.
  const ui::WindowResource& resource;
  classlib::ListDecl list;
  std::vector<lists::LocalDecl> locals;
};

// Throws with the resource's name when the lookup gives null, so callers can bind the result to a
// reference without a test.
const ui::WindowResource& moduleResource(const char* name) {
  if (const ui::WindowResource* r = resources::find(name)) return *r;
  throw std::runtime_error(std::string("No hay recurso ") + name);
}

// Both declarations are built on the first call, whichever list is asked for, so a missing
// resource for either one makes that call throw. After that the same two objects are returned, and
// opening a list again does not pay for declaring it. A value other than DoneByDate gives the
// overdue list.
const WindowListDecl& windowList(ListSide::WindowList which) {
  static const WindowListDecl doneByDate{ .resource = moduleResource("Kelvo$Kelvo018"),
                                          .list = consultations::slcHMPfechWindow().lists.at(0),
                                          .locals = consultations::slcHMPfechWindow().locals };
  // SlcNRPvenc's list is the repair windows' shared one, with these arguments.
  static const WindowListDecl overdue{ .resource = moduleResource("Kelvo$Kelvo031"),
                                       .list = repairs::repairList(false, { 1 }, repairs::pendingChecks(false)),
                                       .locals = { repairs::kStateMark } };
  return which == ListSide::WindowList::DoneByDate ? doneByDate : overdue;
}

// One window model with its lists, driven without a back end.
struct ListWindow {
  // The manager is tied to the window here, before add passes it to a list's Init.
  explicit ListWindow(const ui::WindowResource& resource) : window(resource, "BENCH") { manager.SetWindow(window); }

  // `locals`: the window variables the declaration names, blank when the list is added.
  BenchList& add(const classlib::ViewDecl& viewDecl, const classlib::ListDecl& listDecl, bool pushDown = true,
                 const std::vector<lists::LocalDecl>& locals = {}) {
    // Views and lists are held through pointers, so the references given to Init stay valid when a
    // later add makes the vectors grow.
    views.push_back(std::make_unique<classlib::ViewManager>(viewDecl, &dt40::Access));
    lists.push_back(std::make_unique<BenchList>());
    BenchList& list = *lists.back();
    // A window call's end closes the thread's tables (WindowSide): open again what the view reads.
    for (std::size_t t = 0; t < views.back()->TableCount(); ++t) {
      // A table that is still open is left alone. One closed in the meantime would otherwise leave
      // the view without a source to read.
      classlib::FileManager& table = views.back()->Table(t);
      if (!table.IsOpen() && table.Open() != classlib::Level::Benign) checkErrors();
    }
    classlib::RelationManager* relate = dt40::Relate(viewDecl.primary);
    if (list.Init(listDecl, *views.back(), *relate, manager) != classlib::Level::Benign) checkErrors();
    std::vector<std::pair<std::string, classlib::ValueSource>> sources;
    for (const lists::LocalDecl& l : locals) {
      // Held by pointer because the two functions below capture its address: the vector may move
      // its elements when another variable is added, but the value itself stays where it is.
      rt::Value* value = values.emplace_back(std::make_unique<rt::Value>(std::string())).get();
      const auto size = static_cast<std::size_t>(l.size);
      // The list reaches the variable by its declared name. Reading gives the present value;
      // writing turns the new one into text and cuts it to the declared size, so the variable
      // keeps to the width it has in the real window.
      sources.emplace_back(l.name, classlib::ValueSource::Function([value] { return *value; },
                                                                   [value, size](const rt::Value& v) {
                                                                     *value = rt::utf8Left(rt::textOf(v), size);
                                                                     return true;
                                                                   }));
    }
    list.Configure(listDecl, sources);
    list.SetPushDown(pushDown);
    // Added last, so one index means the same list in `views`, `lists` and `controls`. scroll,
    // shown and firstCell rely on this, as do the callers that use position 0 for the main list.
    controls.push_back(list.ListControl());
    return list;
  }

  // The window's start-up: every list reads, then shows its page.
  void start() {
    // Call after the last add: a list added later would miss this reset and have no page read for
    // it.
    manager.Reset(true);
    show();
    checkErrors();
  }
  // Displays the list controls from what the lists hold now. It handles no input, so the totals
  // methods can use it on a window that was never started.
  void show() {
    for (int c : controls) window.display(c);
  }
  // What the person did, as the window's run loop takes it: the input applied to the model,
  // its event handed to the lists, the pages shown again.
  void act(ui::Input input) {
    window.post(std::move(input));
    // Drains the queue before showing, so events that an input sets off in turn are handled too.
    // An event is offered to the lists in the order they were added, and a Notify ends the
    // offering of that event but not the polling. In the family window the main list is therefore
    // asked before its children.
    while (auto event = window.pollEvent()) {
      for (auto& list : lists) {
        if (list->TakeEvent(*event) == classlib::Level::Notify) break;
      }
    }
    show();
    // Checked after the display, so an error raised while the pages are shown also stops the
    // measurement.
    checkErrors();
  }
  void scroll(std::size_t list, ScrollAction action) { act(ui::Input::scrollList(controls.at(list), action)); }

  ui::ListPage shown(std::size_t list) const { return window.listPage(controls.at(list)); }
  // Gives an empty string for a page without rows, so a comparison with the raw side fails plainly
  // and no missing cell is read. The text is clipped as measureCase clips the raw value it is
  // compared with.
  std::string firstCell(std::size_t list) const {
    const auto page = shown(list);
    if (page.rows.empty() || page.rows.front().empty()) return {};
    return std::string(rt::clip(page.rows.front().front()));
  }

  // Members are destroyed in reverse order, so the lists go before the views, the manager and the
  // window they were initialised with. Keep that order when adding members.
  ui::Window window;
  classlib::WindowManager manager;
  std::vector<std::unique_ptr<classlib::ViewManager>> views;
  std::vector<std::unique_ptr<BenchList>> lists;
  std::vector<int> controls;
  std::vector<std::unique_ptr<rt::Value>> values;  // the window variables (text only here)
};

// Shown dates are dd.mm.yyyy; the raw side speaks ISO.
std::string isoFromShown(const std::string& shown) {
  if (shown.size() != 10) return shown;
  return shown.substr(6, 4) + "-" + shown.substr(3, 2) + "-" + shown.substr(0, 2);
}

}  // namespace

// Windows and the values their declarations point at. Dates, filter, order and totals are passed
// to lists by address, which works because the Impl sits on the heap and does not move.
struct ListSide::Impl {
  Positions at;
  // Windows named as opened, and `location`, are built anew by their open call; the others are
  // kept between calls. dateTotalsWindow is indexed by the push-down setting: 1 with it, 0
  // without.
  std::unique_ptr<ListWindow> opened, msi, hmpOpened, hmp, family, dateOpened, dateTotalsWindow[2], crew, location,
      locationKept, fuelOpened, fuelTotalsWindow, windowListOpened;
  rt::CString<10040> filter, order;
  rt::Date low = 0, high = 0;
  double sum = 0;
  std::int64_t count = 0;
  double hoursEst = 0, hoursReal = 0;
  rt::Date fuelLow = 0, fuelHigh = 0;
  double gallons = 0, cost = 0;

  // A list kept open for paging, started the first time it is asked for.
  ListWindow& kept(std::unique_ptr<ListWindow>& window, std::unique_ptr<ListWindow> (Impl::*make)()) {
    if (!window) {
      window = (this->*make)();
      window->start();
    }
    return *window;
  }

  ListWindow& keptMsi() { return kept(msi, &Impl::makeMsi); }
  ListWindow& keptHmp() { return kept(hmp, &Impl::makeHmp); }

  std::unique_ptr<ListWindow> makeHmp() {
    auto w = std::make_unique<ListWindow>(kHmpWindow);
    w->add(kHmpView, hmpList());
    return w;
  }

  std::unique_ptr<ListWindow> makeMsi() {
    auto w = std::make_unique<ListWindow>(kMsiWindow);
    w->add(kMsiView, msiList());
    return w;
  }

  // The date-filtered list names this side's dates: made once for it.
  const classlib::ListDecl& dateList() {
    if (!dateDecl) {
      dateDecl = msiList();
      dateDecl->checks = { { .op = Check::Between, .field = "MSI:F_MP", .value = &low, .upper = &high } };
    }
    return *dateDecl;
  }
  // Empty until first needed, then kept, so that repeated openings are not charged for building a
  // declaration.
  std::optional<classlib::ListDecl> dateDecl, fuelDecl;
};

ListSide::ListSide(const Dataset& dataset, const Positions& positions) : impl_(std::make_unique<Impl>()) {
  // The table layer is initialised once per process, however many ListSide objects are made; a
  // second one skips this and just changes the database.
  static const bool initialised = [] {
    dt40::Init(&errors());
    return true;
  }();
  (void)initialised;
  // Tables left open from an earlier dataset are closed before the address changes, so the loop
  // below opens them in the new database. Opening them here also keeps that cost out of the first
  // timed list.
  dt40::closeThreadTables();
  dt40::setDatabase(dataset.url);
  impl_->at = positions;
  impl_->low = positions.dateLow;
  impl_->high = positions.dateHigh;
  for (const char* table : { "MSI", "TPE", "MAQ", "HMP", "CUA", "TCU", "INS", "TIN", "MAT", "TMA", "NOC", "NRP" }) {
    if (dt40::Relate(table)->Open() != classlib::Level::Benign) checkErrors();
  }
  checkErrors();
}

ListSide::~ListSide() {
  // The windows go first, while the tables their views use are still open. With the order
  // reversed, lists would be torn down over closed tables.
  impl_.reset();
  dt40::closeThreadTables();
}

// ---- opening

void ListSide::open() {
  impl_->opened = impl_->makeMsi();
  impl_->opened->start();
}
void ListSide::closeOpened() { impl_->opened.reset(); }
// Valid between open and closeOpened; outside them there is no window to ask.
std::string ListSide::openedFirstMachine() { return impl_->opened->firstCell(0); }

// ---- paging the preventives

void ListSide::msiToDepth() {
  impl_->keptMsi().act(ui::Input::locate(impl_->keptMsi().controls[0], impl_->at.msiDepthMachine));
}
void ListSide::msiPageDown() { impl_->keptMsi().scroll(0, ScrollAction::PageDown); }
void ListSide::msiPageUp() { impl_->keptMsi().scroll(0, ScrollAction::PageUp); }
void ListSide::msiLocate(const std::string& machine) {
  impl_->keptMsi().act(ui::Input::locate(impl_->keptMsi().controls[0], machine));
}
void ListSide::msiTop() { impl_->keptMsi().scroll(0, ScrollAction::Top); }
void ListSide::msiBottom() { impl_->keptMsi().scroll(0, ScrollAction::Bottom); }
std::string ListSide::msiShownFirstMachine() { return impl_->keptMsi().firstCell(0); }

// ---- paging the history

void ListSide::hmpOpen() {
  // Separate from the kept history window, so timing an opening leaves the position used for
  // paging untouched.
  impl_->hmpOpened = impl_->makeHmp();
  impl_->hmpOpened->start();
}
void ListSide::hmpCloseOpened() { impl_->hmpOpened.reset(); }
std::string ListSide::hmpOpenedFirstDate() { return isoFromShown(impl_->hmpOpened->firstCell(0)); }

void ListSide::hmpTop() { impl_->keptHmp().scroll(0, ScrollAction::Top); }
void ListSide::hmpToDepth() {
  impl_->keptHmp().act(ui::Input::locate(impl_->keptHmp().controls[0], impl_->at.hmpDepthDate));
}
void ListSide::hmpPageDown() { impl_->keptHmp().scroll(0, ScrollAction::PageDown); }
void ListSide::hmpPageUp() { impl_->keptHmp().scroll(0, ScrollAction::PageUp); }
std::string ListSide::hmpShownFirstDate() { return isoFromShown(impl_->keptHmp().firstCell(0)); }

// ---- child lists

void ListSide::familyToDepth() {
  // The main list is added first, which makes positions 1 to 3 the children that familyChildRows
  // counts. The window is stored after start succeeds, so a start that throws leaves nothing
  // behind and the next call builds it again.
  if (!impl_->family) {
    auto w = std::make_unique<ListWindow>(kFamilyWindow);
    w->add(kMsiView, msiList());
    w->add(kCuaView, cuaList("?BROWSE:2"));
    w->add(kInsView, insList());
    w->add(kMatView, matList());
    w->start();
    impl_->family = std::move(w);
  }
  impl_->family->act(ui::Input::locate(impl_->family->controls[0], impl_->at.msiDepthMachine));
}
// Selects a row of the main list; the event then reaches the child lists through act, so the time
// covers their reads too. Needs familyToDepth first. Rows are passed from 1, as browseForMemory
// does.
void ListSide::familySelect(std::size_t row) {
  impl_->family->act(ui::Input::select(impl_->family->controls[0], static_cast<int>(row)));
}
std::size_t ListSide::familyChildRows() {
  std::size_t n = 0;
  // Adds up the rows on the children's displayed pages, not those in the tables: a child with more
  // rows than its page counts for what it shows.
  for (std::size_t i = 1; i < 4; ++i) n += impl_->family->shown(i).rows.size();
  return n;
}

// ---- the date-filtered list

void ListSide::dateOpen(bool pushDown) {
  impl_->dateOpened = std::make_unique<ListWindow>(kMsiWindow);
  impl_->dateOpened->add(kMsiView, impl_->dateList(), pushDown);
  impl_->dateOpened->start();
}
void ListSide::dateCloseOpened() { impl_->dateOpened.reset(); }

std::size_t ListSide::dateAllRows(bool pushDown) {
  // Reuses the open window when its push-down setting is the one asked for and opens another
  // otherwise. The first call after a change of setting therefore includes an opening.
  if (!impl_->dateOpened || impl_->dateOpened->lists[0]->PushDown() != pushDown) dateOpen(pushDown);
  const std::size_t rows = impl_->dateOpened->window.allRows(impl_->dateOpened->controls[0]).size();
  // allRows is called on the window directly, not through act, so the error check has to be made
  // here.
  checkErrors();
  return rows;
}

// Computes the sum and count in a window kept for this setting, without starting it. Both settings
// write to the same `sum` and `count`, so read dateSum and dateCount before running the other one.
void ListSide::dateTotals(bool pushDown) {
  auto& w = impl_->dateTotalsWindow[pushDown ? 1 : 0];
  if (!w) {
    w = std::make_unique<ListWindow>(kMsiWindow);
    // A copy, so the totals do not end up in the declaration dateOpen uses, which would charge its
    // openings for them.
    classlib::ListDecl d = impl_->dateList();
    d.totals = { { .kind = Total::Sum, .field = "MSI:UO_AP", .into = &impl_->sum },
                 { .kind = Total::Count, .into = &impl_->count } };
    w->add(kMsiView, d, pushDown);
  }
  // Sorting again on every call makes the kept list work its totals out anew; without it a
  // repeated run would have little to time.
  w->lists[0]->SetSort(1, true);
  w->show();
  checkErrors();
}
double ListSide::dateSum() const { return impl_->sum; }
std::int64_t ListSide::dateCount() const { return impl_->count; }
// Answers for the push-down window, and is false until dateTotals(true) has made it.
bool ListSide::dateTotalsInDatabase() const {
  const auto& w = impl_->dateTotalsWindow[1];
  return w && w->lists[0]->TotalsInDatabase();
}

// ---- crew hours of a preventive

void ListSide::crewTotals() {
  if (!impl_->crew) {
    auto w = std::make_unique<ListWindow>(kCrewWindow);
    classlib::ListDecl d = cuaList("?BROWSE:1");
    d.totals = { { .kind = Total::Sum, .field = "CUA:HORAS_EST", .into = &impl_->hoursEst },
                 { .kind = Total::Sum, .field = "CUA:HORAS_REAL", .into = &impl_->hoursReal } };
    w->add(kCuaView, d);
    impl_->crew = std::move(w);
  }
  // The parent row the crews belong to, as a window that shows one preventive has it.
  const classlib::RecordRef& msi = dt40::AccessMSI().Buffer();
  const auto& decl = dt40::AccessMSI().Decl();
  msi.set(static_cast<std::size_t>(decl.fieldIndex("NRO_MAQUINA")), rt::Value{ impl_->at.msiStart.at(0) });
  msi.set(static_cast<std::size_t>(decl.fieldIndex("PERIOD")), rt::Value{ impl_->at.msiStart.at(1) });
  impl_->crew->lists[0]->SetSort(1, true);
  impl_->crew->show();
  checkErrors();
}
// Adds the estimated and real hours, so one figure covers both totals: 6 estimated and 7.5 real
// give 13.5.
double ListSide::crewHours() const { return impl_->hoursEst + impl_->hoursReal; }

// ---- the consultation by location

void ListSide::locationOpen(const std::string& filter, const std::string& order) {
  // Set before the window is built, since its list reads through these two members. The kept
  // location window points at them as well, so this also changes what its next read selects.
  impl_->filter = filter;
  impl_->order = order;
  impl_->location = std::make_unique<ListWindow>(kMsiWindow);
  impl_->location->add(kMsiView, locationList(&impl_->filter, &impl_->order));
  impl_->location->start();
}
void ListSide::locationCloseOpened() { impl_->location.reset(); }
std::string ListSide::locationOpenedFirstMachine() { return impl_->location->firstCell(0); }

void ListSide::locationBottom(const std::string& filter, const std::string& order) {
  impl_->filter = filter;
  impl_->order = order;
  if (!impl_->locationKept) {
    impl_->locationKept = std::make_unique<ListWindow>(kMsiWindow);
    impl_->locationKept->add(kMsiView, locationList(&impl_->filter, &impl_->order));
  }
  // Started on each call, unlike the other kept windows, because the filter or order may have
  // changed and the rows of the previous one must not remain. The jump to the end then gives
  // locationPageUp its starting point.
  impl_->locationKept->start();
  impl_->locationKept->scroll(0, ScrollAction::Bottom);
}
void ListSide::locationPageUp() { impl_->locationKept->scroll(0, ScrollAction::PageUp); }
std::string ListSide::locationShownFirstMachine() { return impl_->locationKept->firstCell(0); }

// ---- the consumption list

void ListSide::fuelOpen(rt::Date low, rt::Date high) {
  // The dates are stored before start reads the list. The declaration made on the first call
  // points at these members, so later ranges need no new one.
  impl_->fuelLow = low;
  impl_->fuelHigh = high;
  impl_->fuelOpened = std::make_unique<ListWindow>(kFuelWindow);
  if (!impl_->fuelDecl) impl_->fuelDecl = fuelList(&impl_->fuelLow, &impl_->fuelHigh);
  impl_->fuelOpened->add(kNocView, *impl_->fuelDecl);
  impl_->fuelOpened->start();
}
void ListSide::fuelCloseOpened() { impl_->fuelOpened.reset(); }
std::string ListSide::fuelOpenedFirstMachine() { return impl_->fuelOpened->firstCell(0); }

// Same pattern as dateTotals, with one window for whatever range is asked: the new dates are seen
// through the pointers and the sort makes the totals be worked out again.
void ListSide::fuelTotals(rt::Date low, rt::Date high) {
  impl_->fuelLow = low;
  impl_->fuelHigh = high;
  auto& w = impl_->fuelTotalsWindow;
  if (!w) {
    w = std::make_unique<ListWindow>(kFuelWindow);
    classlib::ListDecl d = fuelList(&impl_->fuelLow, &impl_->fuelHigh);
    d.totals = { { .kind = Total::Sum, .field = "NOC:Q_GALONES", .into = &impl_->gallons },
                 { .kind = Total::Sum, .field = "NOC:VALOR", .into = &impl_->cost } };
    w->add(kNocView, d);
  }
  w->lists[0]->SetSort(1, true);
  w->show();
  checkErrors();
}
double ListSide::fuelGallons() const { return impl_->gallons; }
double ListSide::fuelCost() const { return impl_->cost; }
// False until fuelTotals has built its window.
bool ListSide::fuelTotalsInDatabase() const {
  return impl_->fuelTotalsWindow && impl_->fuelTotalsWindow->lists[0]->TotalsInDatabase();
}

// ---- a window's main list alone

void ListSide::windowListOpen(WindowList which) {
  const WindowListDecl& d = windowList(which);
  impl_->windowListOpened = std::make_unique<ListWindow>(d.resource);
  // The module's declaration carries its own view, so that is what is opened here, together with
  // the variables it names, which start blank.
  impl_->windowListOpened->add(d.list.view, d.list, true, d.locals);
  impl_->windowListOpened->start();
}
void ListSide::windowListCloseOpened() { impl_->windowListOpened.reset(); }
// Counts the rows on the displayed first page; call it while the window is open, as with the first
// cell.
std::size_t ListSide::windowListOpenedRows() const { return impl_->windowListOpened->shown(0).rows.size(); }
std::string ListSide::windowListOpenedFirstCell() const { return impl_->windowListOpened->firstCell(0); }

// ---- memory

void ListSide::browseForMemory() {
  open();
  closeOpened();
  msiToDepth();
  for (int i = 0; i < 300; ++i) msiPageDown();
  msiBottom();
  for (int i = 0; i < 300; ++i) msiPageUp();
  // Alternates between two machines, starting with locatorB at i = 0, so that successive locates
  // ask for different places.
  for (int i = 0; i < 20; ++i) msiLocate(i % 2 ? impl_->at.locatorA : impl_->at.locatorB);
  msiTop();
  for (int i = 0; i < 300; ++i) msiPageDown();
  hmpToDepth();
  for (int i = 0; i < 300; ++i) hmpPageDown();
  for (int i = 0; i < 300; ++i) hmpPageUp();
  familyToDepth();
  for (int i = 0; i < 100; ++i) {
    // Goes through the rows of a page from 1 to kPage and round again. The main list moves down a
    // page after every 20 selections, at i = 19, 39, 59, 79 and 99, so the children are read for
    // new parents.
    familySelect(1 + static_cast<std::size_t>(i) % kPage);
    if (i % 20 == 19) impl_->family->scroll(0, ScrollAction::PageDown);
  }
  dateOpen(true);
  for (int i = 0; i < 100; ++i) impl_->dateOpened->scroll(0, ScrollAction::PageDown);
  dateTotals(true);
  crewTotals();
}

}  // namespace kelvo::bench
