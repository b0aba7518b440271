// The classification form: one entry of GLO:QCL (the one in the queue's buffer), its
// priority and the two bounds of its range, each checked against the classification's
// values (per company in DTX, general in DTS) and chosen from the value selector when it is
// not one of them. "Aceptar" writes the entry back in its place.
#include <string>

#include "kelvo/data/Classifications.h"
#include "kelvo/frame/Codes.h"
#include "kelvo/launchers/Launchers.h"
#include "kelvo/lists/ListWindow.h"
#include "platform/dt40/Variables.h"
#include "platform/navi0/Navi0.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Window.h"

namespace kelvo::launchers {

namespace {

const lists::WindowDecl kFrmClaMSI{
  .frame = { .closeControl = "?Cancel",
             .guarded = { "?QCL:DESDE", "?ButtonDesde", "?QCL:HASTA", "?ButtonHasta", "?Button2", "?Cancel" },
             .tables = { .primary = "DTR", .use = { "DTX" }, .also = { "MTD" } } },
};

class FrmClaMSI : public lists::ListWindow {
 public:
  FrmClaMSI() : ListWindow(kFrmClaMSI) {}

 protected:
  int TakeAccepted() override {
    const int level = ListWindow::TakeAccepted();
    const int control = CurrentEvent().control;
    dt40::QCLEntry& e = dt40::QCL();
    if (control == Control("?QCL:DESDE")) entered(e.DESDE, "?QCL:DESDE", true);
    if (control == Control("?QCL:HASTA")) entered(e.HASTA, "?QCL:HASTA", false);
    if (control == Control("?ButtonDesde")) chooseFor(e.DESDE, true);
    if (control == Control("?ButtonHasta")) chooseFor(e.HASTA, false);
    if (control == Control("?Button2")) accept();
    return level;
  }

 private:
  using Bound = rt::CString<21>;

  // A bound accepted in its entry: kept when it is a value of the classification, else
  // chosen in the selector; no choice leaves it typed, with the focus on it.
  void entered(Bound& bound, std::string_view entry, bool lower) {
    dt40::QCLEntry& e = dt40::QCL();
    if (!rt::clip(bound.view()).empty() || TheWindow().required(Control(entry))) {
      dt40::GLO().INDICE = rt::utf8Left(e.CLASIFICA.view(), 20);
      const bool perCompany = e.IND_CIA != 0;
      const int found = data::fetchValue(perCompany, e.CLASIFICA.view(), bound.view(), dt40::GLO().CIAUSR.view());
      if (found != kLevelBenign) {
        if (found == kLevelFatal || select(perCompany) != kResponseCompleted) {
          TheWindow().setFocus(Control(entry));
          return;
        }
        bound = data::valueCode(perCompany);
      }
    }
    if (lower && rt::clip(e.HASTA.view()).empty()) e.HASTA = e.DESDE.view();
    Reset(false);
  }
  // A "..." button: the selector at once, on the bound's current value.
  void chooseFor(Bound& bound, bool lower) {
    Update();
    dt40::QCLEntry& e = dt40::QCL();
    dt40::GLO().INDICE = e.CLASIFICA.view();
    const bool perCompany = e.IND_CIA != 0;
    data::setValue(perCompany, e.CLASIFICA.view(), bound.view(), dt40::GLO().CIAUSR.view());
    if (select(perCompany) == kResponseCompleted) bound = data::valueCode(perCompany);
    if (lower && rt::clip(e.HASTA.view()).empty()) e.HASTA = e.DESDE.view();
    Reset(false);
  }
  int select(bool perCompany) {
    dt40::GlobalRequest() = kRequestSelect;
    perCompany ? navi0::SLCDTX() : navi0::SLCDTS();
    return dt40::GlobalResponse();
  }
  // "Aceptar": the entry back in the list, at its place by priority.
  void accept() {
    Update();
    dt40::QCLEntry& e = dt40::QCL();
    e.CNS_COPIA = e.CNS;
    e.CLASIFICA_COPIA = e.CLASIFICA.view();
    auto& list = dt40::GLO().QCL;
    if (const std::size_t pos = list.find([&](const dt40::QCLEntry& x) { return x.LOADED == e.LOADED; }))
      data::putInOrder(list, pos, e);
    PostCompleted();
  }
};

}  // namespace

void FRMCLAMSI() {
  FrmClaMSI w;
  frame::run(w);
}

}  // namespace kelvo::launchers
