#pragma once
// A window procedure whose lists are declared as data: the frame (frame::Procedure) plus the
// list steps of its start-up, done once here for every list.
//
//   lists::ListViews slcAREViews("Kevlo:SlcARE", {{.primary = "ARE"}});
//   const frame::WindowSpec kSlcARE{.procedure = "Kevlo:SlcARE", .resource = "Kelvo$Kelvo025",
//       .closeControl = "?Close", .guarded = {"?Select:2", "?Close", "?Help"},
//       .tables = {.primary = "ARE"}, .helpControl = "?Help", .views = &slcAREViews};
//   const classlib::ListDecl kAreas{.list = "?Browse:1", .select = "?Select:2",
//       .orders = {{.key = "ARE:ARELLAVE",
//                   .locator = {.kind = classlib::Locator::Step, .field = "ARE:AREA"}}},
//       .fields = {"ARE:AREA", "ARE:DESCRIPCION"}};
//   void SLCARE() { lists::runList(kSlcARE, kAreas); }
//
// A window with overrides derives from ListWindow, keeps its lists as members (derived from
// classlib::Browse<Self> where they override ValidateRecord, SetQueueRecord, ...) and adds
// them in its constructor, in the window's list order:
//
//   class SlcTCU : public lists::ListWindow {
//    public:
//     explicit SlcTCU(const frame::WindowSpec& s) : ListWindow(s) {
//       AddList(crews_, kCrews, 0);
//       AddList(workers_, kWorkers, 1, [this](auto& l, auto& d) {
//         l.Configure(d, {{"LOC:TOT_EMPL", &total_}}); });
//     }
//     ...
//   };
//
// What ListWindow does per list, at the frame's steps: Init step 12, BrowseClass::Init with
// the declaration (select button with HideSelect, pop-up) over the list's view and the
// relation of the view's primary table; step 17, the pop-up gets the module's translator and
// the declaration is configured (sort orders, ranges, locators, fields, checks, totals);
// step 19, the list becomes a toolbar target with the window's help control.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kelvo/frame/Procedure.h"
#include "kelvo/frame/Views.h"
#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ViewManager.h"

namespace kelvo::lists {

// The views of a window's lists, made on each thread from their declarations: view i is
// the i-th declaration.
class ListViews : public frame::WindowViews {
 public:
  ListViews(std::string procedure, std::vector<classlib::ViewDecl> views);
  // The calling thread's view i (set up on first use). Throws std::out_of_range.
  classlib::ViewManager& View(std::size_t i);
  std::size_t Count() const { return decls_->size(); }

 private:
  ListViews(std::string procedure, std::shared_ptr<const std::vector<classlib::ViewDecl>> decls);
  std::shared_ptr<const std::vector<classlib::ViewDecl>> decls_;
};

class ListWindow : public frame::Procedure {
 public:
  // WindowSpec::views must be a ListViews.
  explicit ListWindow(const frame::WindowSpec& spec);

  // Configures a list at Init step 17; the default is list.Configure(decl).
  using Configurer = std::function<void(classlib::BrowseClass& list, const classlib::ListDecl& decl)>;
  // Adds a list of the window, reading through view `view` of its ListViews (WindowSpec::views).
  // The list and the declaration must outlive the window.
  void AddList(classlib::BrowseClass& list, const classlib::ListDecl& decl, std::size_t view = 0,
               Configurer configure = {});

  std::size_t Lists() const { return lists_.size(); }
  classlib::BrowseClass& List(std::size_t i) const { return *lists_.at(i).list; }

 protected:
  int InitLists() override;
  void ConfigureLists() override;
  void AddToolbarTargets(int helpControl) override;

 private:
  struct Entry {
    classlib::BrowseClass* list;
    const classlib::ListDecl* decl;
    std::size_t view;
    Configurer configure;
  };
  ListViews& views() const;
  std::vector<Entry> lists_;
};

// Binds each control to the variable or record field its use label names ("?GLO:FECHA_D" to
// GLO:FECHA_D), looked up on each read so that it is the calling thread's. Throws
// std::invalid_argument when the window has no such control or no such name exists.
void bindByUse(ui::Window& window, std::initializer_list<std::string_view> uses);

// A window with one list and no overrides: runs it, leaving the response in GlobalResponse.
void runList(const frame::WindowSpec& spec, const classlib::ListDecl& list);

}  // namespace kelvo::lists
