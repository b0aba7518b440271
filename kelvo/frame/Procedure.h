#pragma once
// The window procedure frame: what every window procedure of the module does, once.
// Windows are declared on it through kelvo/lists/ListWindow.h (start reading there); this is
// the part of the frame that is not about lists.
//
// Start-up (Init): push the procedure name on CurrentErrors, take GlobalRequest as the
// window's own request, clear GlobalRequest and GlobalResponse, add the toolbar and the
// translator, set GRD:PROCESO and ask O_VERIFI (refused: level 3, the window never shows and
// the caller gets response 2), LOC:DERECHOS := the four rights' byte sum, register the close
// control with response 2, open the tables, InitLists, open the window and alert Alt+F12,
// collect the guarded controls' labels for the definition editor and (when LEERSPR answers
// "1") apply each one's control rights, alert Alt+F11, ConfigureLists, restore the saved
// placement, AddToolbarTargets, SetAlerts. Kill closes the tables, saves the placement and
// pops the name. The query frame window runs the reduced frame (secured = false): no access
// check, no rights byte, no guarded controls, no Alt+F12, no close control.

#include <string>
#include <string_view>
#include <vector>

#include "kelvo/frame/Codes.h"
#include "kelvo/frame/Views.h"
#include "platform/classlib/ToolbarClass.h"
#include "platform/classlib/WindowFrame.h"
#include "platform/classlib/WindowManager.h"
#include "platform/grd55/Grd55.h"
#include "platform/runtime/Types.h"

namespace kelvo::classlib {
class ErrorClass;
class RelationManager;
}  // namespace kelvo::classlib

namespace kelvo::ui {
class Window;
}

namespace kelvo::frame {

struct Tables {
  std::string_view primary{};            // prefix of the table whose relation opens ("ARE")
  bool openRelated = false;              // the relation opens its related tables too
  std::vector<std::string_view> use{};   // more tables put into use through their table managers
  std::vector<std::string_view> also{};  // more relations opened after the primary's, closed with it
};

// What the frame needs to know of a window beyond its identity. The defaults are the common
// case; a window of the module names neither procedure nor resource (they come from the
// export table through the call: frame::Identity), a test window names both.
struct WindowSpec {
  std::string_view procedure{};              // "Kevlo:SlcARE": errors, security, settings
  std::string_view resource{};               // "Kelvo$Kelvo025"
  int firstField = 1;                        // control that gets the focus first
  std::string_view closeControl = "?Close";  // use label; pressing it ends with response 2
  std::vector<std::string_view> guarded{};   // use labels whose rights are read, in this order
  Tables tables{};
  std::string_view helpControl = "?Help";  // given to every list's toolbar target
  bool secured = true;                     // false: the query frame's reduced frame
  WindowViews* views = nullptr;            // views set up per thread before the window runs
};

// The message of Alt+F12 for a procedure, and its caption for a GRD:CNFOPCION.
std::string securityPrompt(std::string_view procedure);
std::string securityCaption(std::string_view configuration);
// LOC:NOMBREPROC for Alt+F11: the procedure name with every ":" turned into "_".
std::string sheetName(std::string_view procedure);

// The class library's frame (classlib::WindowFrame: error name, tables, lists, placement,
// a fault ending in Kill) with the module's security steps added.
class Procedure : public classlib::WindowFrame {
 public:
  // Takes the procedure name, title and resource of the call in progress (frame::Identity)
  // where its WindowSpec names none.
  explicit Procedure(const WindowSpec& spec);
  ~Procedure() override;

  // The window's title: the export table's, else its resource's.
  const std::string& Title() const { return title_; }

  using classlib::WindowManager::Run;

  const WindowSpec& Spec() const { return spec_; }
  // The window (bound by run(); null before).
  ui::Window& TheWindow() const;

  // LOC:DERECHOS: GRD:A_ADI + GRD:A_MOD + GRD:A_BOR + GRD:A_VERONLY after the access check.
  rt::Byte Rights() const { return rights_; }
  // GRDQUEUECTL and GRDQUEUECMP, as handed to the definition editor.
  const grd55::GrdQueueCtl& ControlQueue() const { return controls_; }
  const grd55::GrdQueueCmp& FieldQueue() const { return fields_; }

  // A procedure of the module for Run(n, request): n is its place in the order added. It
  // runs with GlobalRequest := the request and answers its GlobalResponse.
  void AddLookup(void (*procedure)());

  int Init() override;
  // Hands the request on unchanged while LOC:DERECHOS is above 0, else the view-only
  // request 6.
  int Run(int number, int request) override;
  int TakeWindowEvent() override;

 protected:
  // The frame's steps (classlib::WindowFrame): BindWindow, InitLists (step 12),
  // ConfigureLists (17), AddToolbarTargets (19), SetAlerts (20) are the windows' own; the
  // tables (step 11 / Kill step 2) come from Spec().tables.
  int OpenTables() override;
  void CloseTables() override;
  // Steps 4-10: the protocol variables cleared, the access check and the rights byte.
  int Admit() override;
  // Steps 13-16: WindowOpened, then Alt+F12, the guarded controls and their rights, Alt+F11.
  void AfterOpen() override;
  // Step 13: the window has just opened (before the control rights are applied).
  virtual void WindowOpened() {}

  // The two security hot keys (Alt+F11, Alt+F12); `kept` is what the class library
  // answered for the event.
  int TakeHotKey(int key, int kept);

  // For the declaration layer's defaults, before the window runs.
  WindowSpec& MutableSpec() { return spec_; }

 private:
  friend void run(Procedure& procedure);
  void ApplyControlRights(std::string_view label);

  WindowSpec spec_;
  std::string procedure_, resource_, title_;  // what spec_'s views point into
  grd55::GrdQueueCtl controls_;
  grd55::GrdQueueCmp fields_;
  rt::Byte rights_ = 0;
  classlib::RelationManager* primary_ = nullptr;
  std::vector<classlib::RelationManager*> also_;  // Tables::also, opened
};

// The procedure body: sets the views up on this thread, builds the window from its resource,
// runs the window manager and leaves its response in GlobalResponse. Returns when the window
// has closed.
void run(Procedure& procedure);
// A window with no overrides of its own.
void run(const WindowSpec& spec);

}  // namespace kelvo::frame
