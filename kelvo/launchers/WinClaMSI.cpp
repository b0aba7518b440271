// The classification list: the classifications the user's company uses, each with the
// priority and range the person gives it in the classification form; "Consultar" turns them
// into the condition and order of the consultation by location and opens it.
#include <string>
#include <vector>

#include "kelvo/data/Classifications.h"
#include "kelvo/frame/Call.h"
#include "kelvo/launchers/ClassificationTexts.h"
#include "kelvo/launchers/Launchers.h"
#include "kelvo/lists/ListWindow.h"
#include "platform/classlib/Record.h"
#include "platform/dt40/Variables.h"
#include "platform/ui/ListSource.h"
#include "platform/ui/Window.h"
#include "platform/vora/Vora.h"

namespace kelvo::launchers {

namespace {

const lists::WindowDecl kWinClaMSI{
  .frame = { .firstField = 3,
             .closeControl = "?Cancel",
             .guarded = { "?IndicarClasificacion", "?ContinuarInforme", "?Cancel" },
             .tables = { .primary = "DTR",
                         .openRelated = true,
                         .use = { "DTS", "DTX", "TRC", "MSI" },
                         .also = { "MTD" } } },
};

class WinClaMSI : public lists::ListWindow {
 public:
  WinClaMSI() : ListWindow(kWinClaMSI) {}

 protected:
  void BindWindow(ui::Window& w) override {
    ListWindow::BindWindow(w);
    list_ = w.find("?LIST1");
    formatter_.emplace(w.def(list_).list);
    w.bindList(list_, &rows_);
  }
  int Init() override {
    dt40::GLO().QCL.free();
    return ListWindow::Init();
  }
  // The list is loaded each time the window opens, just before its events are taken.
  void Ask() override {
    std::string error;
    if (loadClassifications(dt40::GLO().QCL, dt40::GLO().CIAUSR.view(), error) != classlib::Level::Benign) {
      TheWindow().message({ .text = error, .icon = ui::Icon::Stop, .buttons = ui::kOk });
      SetResponse(classlib::RequestCancelled);
    }
    showList();
    ListWindow::Ask();
  }
  int TakeAccepted() override {
    const int level = ListWindow::TakeAccepted();
    const int control = CurrentEvent().control;
    if (control == Control("?IndicarClasificacion")) indicate();
    if (control == Control("?ContinuarInforme")) consult();
    return level;
  }

 private:
  // "Indicar Clasificacion": the selected entry into the queue's buffer, the form, the list
  // in order again. Nothing without a selected line.
  void indicate() {
    auto& list = dt40::GLO().QCL;
    const std::size_t pos = rows_.current();
    if (pos == 0 || pos > list.size()) return;
    dt40::QCL() = list.get(pos);
    Update();
    frame::call("KELVO:FRMCLAMSI");
    Reset(false);
    data::sortInOrder(list);
    showList();
  }
  // "Consultar": the condition and order for the consultation, only while it runs.
  void consult() {
    dt40::GLOVariables& glo = dt40::GLO();
    glo.FILTRADO = "";
    glo.ORDEN = "";
    const ClassificationTexts texts = buildClassificationTexts(glo.QCL);
    if (!texts.refused.empty()) {
      TheWindow().message({ .text = texts.refused, .icon = ui::Icon::Exclamation, .buttons = ui::kOk });
      return;
    }
    if (texts.included == 0)
      TheWindow().message({ .text = "No Indico Clasificacion", .icon = ui::Icon::Exclamation, .buttons = ui::kOk });
    glo.FILTRADO = texts.filter;
    glo.ORDEN = texts.order;
    (void)vora::ODRIVERPEGAR("");
    frame::call("KEVLO:SLCMSIUBICACION");
    glo.FILTRADO = "";
    glo.ORDEN = "";
  }
  void showList() {
    std::vector<ui::Row> rows;
    for (const dt40::QCLEntry& e : dt40::GLO().QCL) {
      using classlib::fieldValue;
      rows.push_back(
          formatter_->format({ fieldValue(e.CNS), fieldValue(e.PROMPT), fieldValue(e.CLASIFICA), fieldValue(e.DESDE),
                               fieldValue(e.HASTA), fieldValue(e.CAMPO), std::string(), fieldValue(e.CNS_COPIA),
                               fieldValue(e.CLASIFICA_COPIA), fieldValue(e.IND_CIA) }));
    }
    const std::size_t keep = rows_.current();
    rows_.setRows(std::move(rows));
    if (keep == 0 && !rows_.rows().empty()) rows_.setCurrent(1);
    TheWindow().display(list_);
  }

  int list_ = 0;
  std::optional<ui::RowFormatter> formatter_;
  ui::MemoryListSource rows_;
};

}  // namespace

void WINCLAMSI() {
  WinClaMSI w;
  frame::run(w);
}

}  // namespace kelvo::launchers
