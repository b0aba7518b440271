// NAVI0:SLCDTS and NAVI0:SLCDTX: one selection list over a classification's values, general
// or of the user's company.
#include <string>

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/RelationManager.h"
#include "platform/classlib/ViewManager.h"
#include "platform/classlib/WindowFrame.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Variables.h"
#include "platform/navi0/Navi0.h"

namespace kelvo::navi0 {

namespace {

// What differs between the two selectors.
struct Values {
  std::string_view procedure;
  std::string_view table;  // "DTS", "DTX"
  const classlib::ListDecl& list;
  const ui::WindowResource& (*window)();
  bool (*typed)();  // the caller typed a code: the list opens on it
};

// The calling thread's GLO:INDICE and GLO:CIAUSR, read when the list resets.
const classlib::ValueSource kIndice =
    classlib::ValueSource::Function([] { return classlib::fieldValue(dt40::GLO().INDICE); });
const classlib::ValueSource kCompany =
    classlib::ValueSource::Function([] { return classlib::fieldValue(dt40::GLO().CIAUSR); });

const classlib::ListDecl kGeneral{
  .view = { .primary = "DTS" },
  .list = "?BROWSE:1",
  .select = "?SELECT:2",
  .orders = { { .key = "DTS:DTSLLAVE",
                .ranges = { { .field = "DTS:CLASIFICA", .equals = kIndice } },
                .locator = { .kind = classlib::Locator::Incremental, .field = "DTS:CODIGO", .noCase = true } } },
  .fields = { "DTS:CODIGO", "DTS:DESCRIPCION" },
};

const classlib::ListDecl kPerCompany{
  .view = { .primary = "DTX" },
  .list = "?BROWSE:1",
  .select = "?SELECT:2",
  .orders = { { .key = "DTX:DTXLLAVE",
                .ranges = { { .field = "DTX:CLASIFICA", .equals = kIndice },
                            { .field = "DTX:COMPANIA", .equals = kCompany } },
                .locator = { .kind = classlib::Locator::Incremental, .field = "DTX:CODIGO", .noCase = true } } },
  .fields = { "DTX:CODIGO", "DTX:DESCRIPCION" },
};

// Reports go to the manager NAVI0:INIT was given, or to the library's own.
classlib::ErrorClass& errors() {
  static classlib::ErrorClass own;
  classlib::ErrorClass* given = Errors();
  return given ? *given : own;
}

class Selector : public classlib::WindowFrame {
 public:
  Selector(const Values& values, classlib::ViewManager& view, int request)
      : WindowFrame({ .procedure = std::string(values.procedure),
                      .errors = &errors(),
                      .settings = Settings(),
                      .vcrRequest = &dt40::VCRRequest(),
                      .closeControl = "?CLOSE" }) {
    SetRequest(request);
    classlib::RelationManager& relate = *dt40::Relate(values.table);
    AddTable(relate);
    AddList(list_, values.list, view, relate);
    list_.SetStartAtBuffer(values.typed());
  }

 private:
  classlib::BrowseClass list_;
};

// One selector call: the caller's buffer put back unless a value is chosen.
template <class Record>
void select(const Values& values, classlib::ViewManager& view, Record& buffer) {
  const int request = dt40::GlobalRequest();
  dt40::GlobalRequest() = 0;
  dt40::GlobalResponse() = 0;
  const Record callers = buffer;
  int response = classlib::RequestCancelled;
  {
    Selector selector(values, view, request);
    response = classlib::runFrame(selector, values.window(), "Error interno en la selección de valores: ");
  }
  if (response != classlib::RequestCompleted) buffer = callers;
  dt40::GlobalResponse() = static_cast<rt::Byte>(response);
}

// The selectors' views on the calling thread, made after its data module state so that they
// go (their statements dropped) while the thread's connection exists.
template <int N>
classlib::ViewManager& view(const classlib::ListDecl& list) {
  (void)dt40::GlobalRequest();
  thread_local classlib::ViewManager v(list.view, &dt40::Access);
  return v;
}

const Values kDTS{ kSlcDTSProcedure, "DTS", kGeneral, &SlcDTSWindow,
                   [] { return !rt::clip(dt40::DTS().CODIGO.view()).empty(); } };
const Values kDTX{ kSlcDTXProcedure, "DTX", kPerCompany, &SlcDTXWindow,
                   [] { return !rt::clip(dt40::DTX().CODIGO.view()).empty(); } };

}  // namespace

void SLCDTS() { select(kDTS, view<0>(kGeneral), dt40::DTS()); }
void SLCDTX() { select(kDTX, view<1>(kPerCompany), dt40::DTX()); }

}  // namespace kelvo::navi0
