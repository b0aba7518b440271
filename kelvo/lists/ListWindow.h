#pragma once
// A window of the module is one declaration: its resource (kelvo/resources/KelvoNNN.cpp:
// controls, places, and each list column once, with its source) and a WindowDecl here (its
// lists with their views, its window variables and the wiring of its buttons and entries).
// Its procedure name, title and resource name come from its row of the export table
// (kelvo/module/Exports.cpp); the window's own files repeat none of them.
//
// A selection list (SlcARE.cpp; the columns' sources are in the resource, Kelvo025.cpp):
//
//   const lists::WindowDecl kSlcARE{.lists = {{
//       .view = {.primary = "ARE"},
//       .list = "?Browse:1",
//       .select = "?Select:2",
//       .orders = {{.key = "ARE:ARELLAVE",
//                   .locator = {.kind = classlib::Locator::Step, .field = "ARE:AREA"}}}}}};
//   void SLCARE() { lists::run(kSlcARE); }
//
//   // Kelvo025.cpp, the list control:
//   .list = {.columns = {{.source = "ARE:AREA", .heading = "Area", .width = 25, .picture = "s3"},
//                        {.source = "ARE:DESCRIPCION", .heading = "Descripción", .width = 60,
//                         .picture = "s20"}}}
//
// A consultation with three child lists, totals, a lookup entry and two buttons (the
// resource's entry "?GLO:NRO_MAQUINA" with its "..." button "?CallLookup", the displays
// "?MSI:DESCRIPCION", "?LOC:H_ES" and "?LOC:H_R", the buttons "?Button4" and "?Button5"):
//
//   // One child of the preventive: ranged through the relation with MSI, checked on the period.
//   classlib::ListDecl child(const std::string& t, std::string list, classlib::JoinDecl join) {
//     return {.view = {.primary = t, .joins = {std::move(join)}},
//             .list = std::move(list),
//             .orders = {{.key = t + ":" + t + "LLAVE",
//                         .ranges = {{.field = t + ":NRO_MAQUINA", .parent = "MSI"}},
//                         .locator = {.kind = classlib::Locator::Step, .field = t + ":PERIOD"}}},
//             .carried = {t + ":NRO_MAQUINA", t + ":PERIOD"},
//             .checks = {{classlib::Check::Equals, t + ":PERIOD", "MSI:PERIOD"}}};
//   }
//   classlib::ListDecl crews() {
//     classlib::ListDecl d = child("CUA", "?List:2", {.key = "TCU:TCULLAVE", .from = {"CUA:NMB_CUAD"}});
//     d.totals = {{classlib::Total::Sum, "CUA:HORAS_EST", "LOC:H_ES"},
//                 {classlib::Total::Sum, "CUA:HORAS_REAL", "LOC:H_R"}};
//     return d;
//   }
//   const lists::WindowDecl kSlcMSIMAQ{
//       .lists = {{.view = {.primary = "MSI",
//                           .joins = {{.key = "MAQ:MAQLLAVE", .from = {"MSI:NRO_MAQUINA"}}}},
//                  .list = "?Browse:1",
//                  .orders = {{.key = "MSI:MSILLAVE",
//                              .ranges = {{.field = "MSI:NRO_MAQUINA", .equals = "GLO:NRO_MAQUINA"}}}},
//                  .carried = {"MSI:DESCRIPCION"}},
//                 child("INS", "?List", {.key = "TIN:TINLLAVE", .from = {"INS:NRO_INST"}}),
//                 crews(),
//                 child("MAT", "?List:3", {.key = "TMA:TMALLAVE", .from = {"MAT:MATERIAL"}})},
//       .locals = {{"LOC:H_ES", lists::Local::Decimal, 0}, {"LOC:H_R", lists::Local::Decimal, 0}},
//       .buttons = {{.control = "?Button4", .call = "KEVLO:SLCTCT"},
//                   {.control = "?Button5", .call = "KEVLO:SLCHMPMAQ",
//                    .copy = {{"MSI:NRO_MAQUINA", "GLO:NRO_MAQUINA"}}}},
//       .lookups = {{.entry = "?GLO:NRO_MAQUINA", .key = "MAQ:MAQLLAVE", .field = "MAQ:NRO_MAQUINA",
//                    .selector = &tebo9::SLCMAQ, .button = "?CallLookup"}},
//       .frame = {.guarded = {"?Button4", "?Button5", "?Close", "?Help"},
//                 .tables = {.primary = "CUA", .openRelated = true}}};
//   void SLCMSIMAQ() { lists::run(kSlcMSIMAQ); }
//
// and its row in the export table:
//   {"KEVLO:SLCMSIMAQ", "Kevlo:SlcMSIMAQ", "Consulta de Preventivos del Equipo",
//    kPreventiveQueries, &consultations::SLCMSIMAQ},
//
// Adding a window: its procedure file (named in its folder's CMakeLists.txt), its resource
// file kelvo/resources/KelvoNNN.cpp (named in that folder's CMakeLists.txt and in
// Resources.cpp's list; NNN is the row's place in the export table, from 001), and its row
// of the export table with its run function. A resource
// states no title: the window shows the export table's.
//
// What the declaration gives, with nothing more written:
// - Lists: each reads through its own view (one per list and thread, closed when the thread
//   ends); its queue fields are its columns' sources, then `carried`. A child list follows
//   its parent through its range and checks (BrowseClass: following). Totals go into their
//   variables ("LOC:H_ES"), shown by displays of that name.
// - Entries, displays, check boxes and option groups whose use label names a variable or a
//   field ("?GLO:FECHA_D", "?MSI:DESCRIPCION", "?LOC:H_ES") are bound to it and shown through
//   their pictures; displays refresh on every window reset. Accepting such an entry resets
//   the window, so lists whose range value changed re-read.
// - Buttons: the update step, `copy` / `clear`, the call (an export of the module by entry,
//   or a sibling's procedure), then a reset (with force when asked). A blank required entry
//   stops the button: the person is told and the focus goes to it.
// - Lookups: see LookupDecl. Date pickers: see DateDecl. Tabs that choose a sort order:
//   ListDecl::orderTab.
// - Frame defaults (frame::WindowSpec): close control "?Close", help control "?Help", first
//   field 1, the first list's primary table opened; guarded controls, when not given: each
//   list's select button, the close and the help control, those the window has.
//
// A window with code of its own derives from ListWindow and overrides what its Part names:
// TakeAccepted, TakeWindowEvent, ... for the window; for a list, a classlib::Browse<Self>
// with ValidateRecord, SetQueueRecord, ResetFromView, ApplyFilter, ApplyOrder, given to the
// window with UseList before it runs:
//
//   class Crews : public classlib::Browse<Crews> { int ValidateRecord() override; ... };
//   class SlcTCU : public lists::ListWindow {
//    public:
//     SlcTCU() : ListWindow(kSlcTCU) { UseList(1, crews_); }
//    private:
//     Crews crews_;
//   };
//   void SLCTCU() { SlcTCU w; frame::run(w); }

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelvo/frame/Procedure.h"
#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ValueSource.h"

namespace kelvo::lists {

// A window variable ("LOC:H_ES"): 0 (or blank) each time the window opens.
enum class Local { Text, Long, Real, Decimal };
struct LocalDecl {
  std::string name;
  Local type = Local::Real;
  int size = 0;  // Text: characters; Decimal: decimal places
};

// A button that opens another window: the update step, then `copy` (each {from, to}: names
// of variables or fields) and `clear` (record buffers blanked, by table prefix), then the
// call, then the window reset (with force when `force`).
struct ButtonDecl {
  std::string control;            // "?Button4"
  std::string call{};             // an export of the module: "KEVLO:SLCTCT"
  void (*procedure)() = nullptr;  // or, instead of `call`, a sibling's procedure
  std::vector<std::pair<std::string, std::string>> copy{};
  std::vector<std::string> clear{};  // "MAQ"
  bool force = false;
};

// An entry whose value must name a row of a table. When it is accepted (not blank, or
// required): the value goes into `field`, the row is fetched by `key` without a message of
// its own; when there is none, the selector runs with the select request (the view-only one
// when the window's rights byte is 0; not at all when the window was itself opened view-only)
// and a row chosen there is copied back into the entry's variable, cut to its size; no choice
// puts the focus back on the entry. `button` ("...") opens the selector at once. The window
// is reset with force afterwards.
struct LookupDecl {
  std::string entry;             // "?GLO:NRO_MAQUINA", bound by its use label
  std::string key;               // "MAQ:MAQLLAVE"
  std::string field;             // "MAQ:NRO_MAQUINA"
  std::string call{};            // the selector, an export of the module: "KEVLO:SLCTCU"
  void (*selector)() = nullptr;  // or a sibling's: &tebo9::SLCMAQ
  std::string button{};          // "?CallLookup"; "": none
};

// A date entry's picker button ("C"): the update step, the security service's date picker
// (O_CALENDAR) on the entry's variable, then the window redisplayed.
struct DateDecl {
  std::string button;  // "?Button6"
  std::string entry;   // "?GLO:FECHA_D"
};

struct WindowDecl {
  std::vector<classlib::ListDecl> lists{};  // in the window's list order
  std::vector<LocalDecl> locals{};
  std::vector<ButtonDecl> buttons{};
  std::vector<LookupDecl> lookups{};
  std::vector<DateDecl> dates{};
  frame::WindowSpec frame{};  // where the window differs from the frame's defaults
};

class ListWindow : public frame::Procedure {
 public:
  // The declaration must outlive the window (a static of the window's file).
  explicit ListWindow(const WindowDecl& decl);
  ~ListWindow() override;

  const WindowDecl& Decl() const { return decl_; }
  // List i of the declaration: the window's own BrowseClass, or the one given by UseList.
  classlib::BrowseClass& List(std::size_t i) const;
  std::size_t Lists() const { return lists_.size(); }
  // Puts `list` (a Browse<Self> with overrides) in place of list i. Before the window runs.
  void UseList(std::size_t i, classlib::BrowseClass& list);

  // A name as the declarations read it: a window variable, a variable of the data module or
  // a field of a record buffer. nullopt: no such name.
  std::optional<classlib::ValueSource> Value(std::string_view name) const;

 protected:
  int Init() override;
  int InitLists() override;
  void ConfigureLists() override;
  void AddToolbarTargets(int helpControl) override;
  void BindWindow(ui::Window& window) override;
  // The declared buttons, lookups and pickers, after the window manager's own handling.
  int TakeAccepted() override;

 private:
  struct Variable;
  struct Entry {
    classlib::BrowseClass* list;
    std::unique_ptr<classlib::BrowseClass> own;
  };
  classlib::ValueSource need(std::string_view name) const;  // Value, or std::invalid_argument
  void checkWiring() const;
  int runButton(const ButtonDecl& b);
  int runLookup(const LookupDecl& l, bool fromButton);
  int runDate(const DateDecl& d);
  bool requiredFilled();
  int callSelector(const LookupDecl& l);

  const WindowDecl& decl_;
  std::vector<Entry> lists_;
  std::vector<std::unique_ptr<Variable>> locals_;
  std::vector<int> bound_;  // entries bound by their use label
};

// The window of a declaration with no code of its own: runs it, leaving the response in
// GlobalResponse.
void run(const WindowDecl& decl);

}  // namespace kelvo::lists
