#pragma once
// The frame of a window procedure, without any security: what every such window does around
// its lists, once. The sibling libraries' selectors (TEBO9, NAVI0) run on it as it is; the
// module's own frame (kelvo/frame/Procedure.h) adds its security steps through Admit and
// AfterOpen.
//
//   class Selector : public classlib::WindowFrame {
//    public:
//     Selector() : WindowFrame({.procedure = "Tebo9:SlcMAQ", .errors = &errors(),
//                               .settings = tebo9::Settings()}) {
//       AddTable(dt40::RelateMAQ());
//       AddList(list_, kEquipment, equipmentView(), dt40::RelateMAQ());
//     }
//    private:
//     classlib::BrowseClass list_;
//   };
//   void SLCMAQ() {
//     Selector s;
//     s.SetRequest(...);
//     classlib::runFrame(s, SlcMAQWindow(), "Error interno en la selección de equipos: ");
//   }
//
// Init: the procedure name pushed on the error manager, the class library's start, first
// field, VCR request, toolbar and translator; Admit (refused: the window never shows); the
// close control ends with response 2; the tables opened; each list's Init; the window opened;
// AfterOpen; each list configured; the saved placement restored; each list made a toolbar
// target with the help control; SetAlerts. Kill undoes it: tables closed, placement saved,
// name popped. A fault inside the window ends in Kill, and the window as cancelled.

#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/ToolbarClass.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Types.h"

namespace kelvo::ui {
class Window;
struct WindowResource;
}  // namespace kelvo::ui

namespace kelvo::classlib {

class BrowseClass;
class ErrorClass;
class INIClass;
class RelationManager;
class ViewManager;
struct ListDecl;

struct FrameSpec {
  std::string procedure{};                // "Tebo9:SlcMAQ": error reports, saved placement
  ErrorClass* errors = nullptr;           // where faults and table errors are reported
  INIClass* settings = nullptr;           // where the placement is kept; null: not kept
  TranslatorClass* translator = nullptr;  // the window's texts translated; null: as they are
  rt::Long* vcrRequest = nullptr;         // the toolbar's navigation variable
  int firstField = 1;                     // control that gets the focus first
  std::string closeControl = "?Close";    // use label; pressing it ends with response 2
  std::string helpControl = "?Help";      // given to every list's toolbar target
};

class WindowFrame : public WindowManager {
 public:
  explicit WindowFrame(FrameSpec spec);
  ~WindowFrame() override;

  const FrameSpec& Frame() const { return frame_; }
  ToolbarClass& TheToolbar() { return toolbar_; }
  // Control number of a use label in the window; 0 when it has none (or no window yet).
  int Control(std::string_view use) const;

  // A table opened in Init (with its related tables when `related`) and closed in Kill.
  void AddTable(RelationManager& relate, bool related = false);
  // A list of the window, bound at Init and configured from its declaration once the window
  // is open. The list, declaration and view must outlive the window.
  void AddList(BrowseClass& list, const ListDecl& decl, ViewManager& view, RelationManager& relate);

  int Init() override;
  int Kill() override;
  bool FilesOpened() const { return filesOpened_; }

 protected:
  // Before the tables open: 0 lets the window open; anything else ends it unseen.
  virtual int Admit() { return Level::Benign; }
  // The window has just opened (before the lists are configured).
  virtual void AfterOpen() {}
  // Binds the window's variables to their controls (runFrame, before Init).
  virtual void BindWindow(ui::Window& window) { (void)window; }
  virtual int OpenTables();
  virtual void CloseTables();
  virtual int InitLists();
  virtual void ConfigureLists();
  virtual void AddToolbarTargets(int helpControl);
  virtual void SetAlerts() {}
  // For the module's frame, which learns its managers as it starts.
  FrameSpec& MutableFrame() { return frame_; }

 private:
  friend int runFrame(WindowFrame& frame, ui::Window& window, std::string* fault);
  struct Table {
    RelationManager* relate;
    bool related;
  };
  struct List {
    BrowseClass* list;
    const ListDecl* decl;
    ViewManager* view;
    RelationManager* relate;
  };

  FrameSpec frame_;
  ToolbarClass toolbar_;
  std::vector<Table> tables_;
  std::vector<List> lists_;
  std::size_t opened_ = 0;  // tables opened so far
  bool filesOpened_ = false;
  ErrorClass* pushedOn_ = nullptr;  // the manager the name was pushed on
};

// Runs the frame's window: binds it, runs Init, the event loop and Kill, and answers the
// response. A fault inside the window (an exception) ends in Kill and answers cancelled;
// its text is put in *fault.
int runFrame(WindowFrame& frame, ui::Window& window, std::string* fault);
// The same over a window built from `resource` for the frame's procedure; a fault is
// reported through the frame's error manager as `faultText` followed by what happened.
int runFrame(WindowFrame& frame, const ui::WindowResource& resource, std::string_view faultText);

}  // namespace kelvo::classlib
