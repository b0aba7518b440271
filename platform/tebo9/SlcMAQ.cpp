// TEBO9:SLCMAQ: the equipment selector.
#include <exception>
#include <optional>
#include <string>

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/INIClass.h"
#include "platform/classlib/RelationManager.h"
#include "platform/classlib/ToolbarClass.h"
#include "platform/classlib/ViewManager.h"
#include "platform/classlib/WindowManager.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Variables.h"
#include "platform/tebo9/Tebo9.h"
#include "platform/ui/Window.h"

namespace kelvo::tebo9 {

namespace {

const classlib::ListDecl kEquipment{
  .view = { .primary = "MAQ" },
  .list = "?BROWSE:1",
  .select = "?SELECT:2",
  .orders = { { .key = "MAQ:MAQLLAVE",
                .locator = { .kind = classlib::Locator::Incremental, .field = "MAQ:NRO_MAQUINA", .noCase = true } } },
};

// The selector's view on the calling thread. Made after the thread's data module state,
// so that it is destroyed (its statements dropped) while the thread's connection exists.
classlib::ViewManager& equipmentView() {
  (void)dt40::GlobalRequest();
  thread_local classlib::ViewManager view(kEquipment.view, &dt40::Access);
  return view;
}

// Reports go to the manager TEBO9:INIT was given, or to the library's own.
classlib::ErrorClass& errors() {
  static classlib::ErrorClass own;
  classlib::ErrorClass* given = Errors();
  return given ? *given : own;
}

class Selector : public classlib::WindowManager {
 public:
  explicit Selector(int request) { SetRequest(request); }

  int Init() override {
    errors().SetProcedureName(kSlcMAQProcedure);
    named_ = true;
    if (int level = WindowManager::Init(); level != classlib::Level::Benign) return level;
    SetErrors(errors());
    SetVCRRequest(dt40::VCRRequest());
    AddItem(toolbar_);
    SetFirstField(1);

    classlib::RelationManager& maq = dt40::RelateMAQ();
    if (maq.Open() != classlib::Level::Benign) return classlib::Level::Fatal;
    opened_ = true;
    // Opened on the number the caller typed, when there is one.
    list_.SetStartAtBuffer(!rt::clip(dt40::MAQ().NRO_MAQUINA.view()).empty());
    if (int level = list_.Init(kEquipment, equipmentView(), maq, *this); level != classlib::Level::Benign) return level;
    Open();
    if (int close = Window()->find("?CLOSE")) AddItem(close, classlib::RequestCancelled);
    list_.Configure(kEquipment);
    if (classlib::INIClass* settings = Settings()) settings->Fetch(kSlcMAQProcedure, *Window());
    list_.AddToolbarTarget(toolbar_);
    return classlib::Level::Benign;
  }

  int Kill() override {
    if (int level = WindowManager::Kill(); level != classlib::Level::Benign) return level;
    if (opened_) dt40::RelateMAQ().Close();
    opened_ = false;
    if (Opened())
      if (classlib::INIClass* settings = Settings()) settings->Update(kSlcMAQProcedure, *Window());
    if (named_) errors().SetProcedureName();
    named_ = false;
    return classlib::Level::Benign;
  }

 private:
  classlib::ToolbarClass toolbar_;
  classlib::BrowseClass list_;
  bool opened_ = false, named_ = false;
};

}  // namespace

void SLCMAQ() {
  const int request = dt40::GlobalRequest();
  dt40::GlobalRequest() = 0;
  dt40::GlobalResponse() = 0;
  // The caller's buffer, put back when nothing is chosen: moving over the list loads rows.
  const dt40::MAQRecord callers = dt40::MAQ();

  ui::Window window(SlcMAQWindow(), std::string(kSlcMAQProcedure));
  int response = classlib::RequestCancelled;
  std::string fault;
  {
    Selector selector(request);
    selector.SetWindow(window);
    try {
      response = selector.Run();
    } catch (const std::exception& e) {
      // A fault inside the window: its steps are undone as on any end, and it ends
      // with no choice.
      fault = e.what();
      try {
        selector.Kill();
      } catch (const std::exception&) {
      }
      response = classlib::RequestCancelled;
    }
  }
  window.close();
  if (response != classlib::RequestCompleted) dt40::MAQ() = callers;
  dt40::GlobalResponse() = static_cast<rt::Byte>(response);
  if (!fault.empty()) errors().ThrowMessage("Error interno en la selección de equipos: " + fault);
}

}  // namespace kelvo::tebo9
