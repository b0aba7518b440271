// NAVI0:SLCDTS and NAVI0:SLCDTX: one selection list over a classification's values, general
// or of the user's company.
#include <exception>
#include <string>
#include <utility>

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
#include "platform/navi0/Navi0.h"
#include "platform/ui/Window.h"

namespace kelvo::navi0 {

namespace {

// What differs between the two selectors.
struct Values {
  std::string_view procedure;
  std::string_view table;  // "DTS", "DTX"
  // A reference, so the declaration must outlive this object; both are constants at namespace
  // scope.
  const classlib::ListDecl& list;
  // A function rather than the resource itself, so the window is built only when a selector first
  // runs.
  const ui::WindowResource& (*window)();
  bool (*typed)();  // the caller typed a code: the list opens on it
};

// The calling thread's GLO:INDICE and GLO:CIAUSR, read when the list resets.
const classlib::ValueSource kIndice =
    classlib::ValueSource::Function([] { return classlib::fieldValue(dt40::GLO().INDICE); });
// Used only by the per-company list, as its second range.
const classlib::ValueSource kCompany =
    classlib::ValueSource::Function([] { return classlib::fieldValue(dt40::GLO().CIAUSR); });

// The range keeps the list to one classification, and the locator searches by code without regard
// to case.
const classlib::ListDecl kGeneral{
  .list = "?BROWSE:1",
  .select = "?SELECT:2",
  .orders = { { .key = "DTS:DTSLLAVE",
                .ranges = { { .field = "DTS:CLASIFICA", .equals = kIndice } },
                .locator = { .kind = classlib::Locator::Incremental, .field = "DTS:CODIGO", .noCase = true } } },
  .fields = { "DTS:CODIGO", "DTS:DESCRIPCION" },
};

// Both ranges apply together: a row must match the classification and the company.
const classlib::ListDecl kPerCompany{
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
  // Created the first time reports are needed and kept, so the returned reference stays valid.
  static classlib::ErrorClass own;
  classlib::ErrorClass* given = Errors();
  return given ? *given : own;
}

// Init() and Kill() are a pair. The two flags record how far Init() got, so that Kill() undoes
// only the steps that were done, even after a failure halfway.
class Selector : public classlib::WindowManager {
 public:
  Selector(const Values& values, classlib::ViewManager& view, int request) : values_(values), view_(view) {
    SetRequest(request);
  }

  int Init() override {
    // Set before the base class starts, so that errors from there on carry this selector's name.
    errors().SetProcedureName(values_.procedure);
    named_ = true;
    if (int level = WindowManager::Init(); level != classlib::Level::Benign) return level;
    SetErrors(errors());
    SetVCRRequest(dt40::VCRRequest());
    AddItem(toolbar_);
    SetFirstField(1);
    classlib::RelationManager& relate = *dt40::Relate(values_.table);
    if (relate.Open() != classlib::Level::Benign) return classlib::Level::Fatal;
    // Set only after a successful Open(), so each Close() in Kill() has its matching open.
    opened_ = true;
    // Has to precede the list's Init(). With a typed code the list starts at the record buffer's
    // values.
    list_.SetStartAtBuffer(values_.typed());
    if (int level = list_.Init(values_.list, view_, relate, *this); level != classlib::Level::Benign) return level;
    Open();
    // A window without this control gives 0 and is skipped. The button ends the selector as a
    // cancelled request.
    if (int close = Window()->find("?CLOSE")) AddItem(close, classlib::RequestCancelled);
    list_.Configure(values_.list);
    // The library may have been given no settings manager; the window then keeps its resource
    // placement.
    if (classlib::INIClass* settings = Settings()) settings->Fetch(values_.procedure, *Window());
    list_.AddToolbarTarget(toolbar_);
    return classlib::Level::Benign;
  }

  int Kill() override {
    // If the base class does not report Benign, the steps below are not carried out.
    if (int level = WindowManager::Kill(); level != classlib::Level::Benign) return level;
    if (opened_) dt40::Relate(values_.table)->Close();
    opened_ = false;
    // Placement is saved only for a window that did open.
    if (Opened())
      if (classlib::INIClass* settings = Settings()) settings->Update(values_.procedure, *Window());
    if (named_) errors().SetProcedureName();
    named_ = false;
    return classlib::Level::Benign;
  }

 private:
  const Values& values_;
  classlib::ViewManager& view_;
  classlib::ToolbarClass toolbar_;
  classlib::BrowseClass list_;
  bool opened_ = false, named_ = false;
};

// One selector call: the caller's buffer put back unless a value is chosen.
template <class Record>
void select(const Values& values, classlib::ViewManager& view, Record& buffer) {
  // Read before the reset below, because the selector still needs the caller's request.
  const int request = dt40::GlobalRequest();
  dt40::GlobalRequest() = 0;
  dt40::GlobalResponse() = 0;
  // A copy of the whole record, taken before the list starts using the buffer.
  const Record callers = buffer;
  // Declared outside the inner block so that it outlives the selector that works on it.
  ui::Window window(values.window(), std::string(values.procedure));
  int response = classlib::RequestCancelled;
  std::string fault;
  {
    Selector selector(values, view, request);
    selector.SetWindow(window);
    try {
      response = selector.Run();
    } catch (const std::exception& e) {
      // A failure inside the selector becomes a cancelled choice. Kill() still releases what
      // Init() took, and a second exception from it is dropped so that the buffer and the response
      // are settled below.
      fault = e.what();
      try {
        selector.Kill();
      } catch (const std::exception&) {
      }
      response = classlib::RequestCancelled;
    }
  }
  window.close();
  // The selector is gone by now, so nothing it does can overwrite the restored record.
  if (response != classlib::RequestCompleted) buffer = callers;
  dt40::GlobalResponse() = static_cast<rt::Byte>(response);
  // Reported last, once the window is closed and the caller's state is final.
  if (!fault.empty()) errors().ThrowMessage("Error interno en la selección de valores: " + fault);
}

// The selectors' views on the calling thread, made after its data module state so that they
// go (their statements dropped) while the thread's connection exists.
template <int N>
classlib::ViewManager& view(const char* primary) {
  (void)dt40::GlobalRequest();
  // Made once per thread and per N. The argument counts only on the first call, so each table
  // needs its own N, or it would get the other table's view.
  thread_local classlib::ViewManager v(classlib::ViewDecl{ .primary = primary }, &dt40::Access);
  return v;
}

// The code is clipped before the test, so blank padding alone does not count as typed.
const Values kDTS{ kSlcDTSProcedure, "DTS", kGeneral, &SlcDTSWindow,
                   [] { return !rt::clip(dt40::DTS().CODIGO.view()).empty(); } };
const Values kDTX{ kSlcDTXProcedure, "DTX", kPerCompany, &SlcDTXWindow,
                   [] { return !rt::clip(dt40::DTX().CODIGO.view()).empty(); } };

}  // namespace

void SLCDTS() { select(kDTS, view<0>("DTS"), dt40::DTS()); }
void SLCDTX() { select(kDTX, view<1>("DTX"), dt40::DTX()); }

}  // namespace kelvo::navi0
