// TEBO9:SLCMAQ: the equipment selector.
#include <string>

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/RelationManager.h"
#include "platform/classlib/ViewManager.h"
#include "platform/classlib/WindowFrame.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Variables.h"
#include "platform/tebo9/Tebo9.h"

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

class Selector : public classlib::WindowFrame {
 public:
  explicit Selector(int request)
      : WindowFrame({ .procedure = std::string(kSlcMAQProcedure),
                      .errors = &errors(),
                      .settings = Settings(),
                      .vcrRequest = &dt40::VCRRequest(),
                      .closeControl = "?CLOSE" }) {
    SetRequest(request);
    classlib::RelationManager& maq = dt40::RelateMAQ();
    AddTable(maq);
    AddList(list_, kEquipment, equipmentView(), maq);
    // Opened on the number the caller typed, when there is one.
    list_.SetStartAtBuffer(!rt::clip(dt40::MAQ().NRO_MAQUINA.view()).empty());
  }

 private:
  classlib::BrowseClass list_;
};

}  // namespace

void SLCMAQ() {
  const int request = dt40::GlobalRequest();
  dt40::GlobalRequest() = 0;
  dt40::GlobalResponse() = 0;
  // The caller's buffer, put back when nothing is chosen: moving over the list loads rows.
  const dt40::MAQRecord callers = dt40::MAQ();
  int response = classlib::RequestCancelled;
  {
    Selector selector(request);
    response = classlib::runFrame(selector, SlcMAQWindow(), "Error interno en la selección de equipos: ");
  }
  if (response != classlib::RequestCompleted) dt40::MAQ() = callers;
  dt40::GlobalResponse() = static_cast<rt::Byte>(response);
}

}  // namespace kelvo::tebo9
