// The preventive consultation: the whole plan by equipment and period, and the selected
// preventive's detail panel.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/PreventivePanel.h"

namespace kelvo::consultations {

namespace {

const lists::PanelDecl kPanel = lists::planPanel();

lists::ListViews views("Kevlo:SlcMSIUOP", lists::withPanel({ lists::planView() }, kPanel));

const frame::WindowSpec kSlcMSIUOP{
  .procedure = "Kevlo:SlcMSIUOP",
  .resource = "Kelvo$Kelvo014",
  .closeControl = "?Close",
  .guarded = { "?Button4", "?Close", "?Help" },
  .tables = { .primary = "CUA", .openRelated = true },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kPreventives{
  .list = "?BROWSE:1",
  .orders = { { .key = "MSI:MSILLAVE", .locator = { .kind = classlib::Locator::Step, .field = "MSI:NRO_MAQUINA" } } },
  .fields = { "MSI:NRO_MAQUINA", "MAQ:DESCRIPCION", "MSI:PERIOD", "TPE:DESCRIP", "MSI:F_MP", "MSI:ESTADO", "MSI:CUMPL",
              "MSI:UO_Q_REF", "MSI:UO_AP", "MSI:UO_Q_ALERTA", "MSI:DESCRIPCION", "TPE:PERIOD", "MAQ:NRO_MAQUINA" },
};

class SlcMSIUOP : public lists::ListWindow {
 public:
  SlcMSIUOP() : ListWindow(kSlcMSIUOP) {
    AddList(preventives_, kPreventives);
    panel_.Attach(*this, 1);
  }
  int TakeAccepted() override { return panel_.TakeAccepted(*this, ListWindow::TakeAccepted()); }

 protected:
  void BindWindow(ui::Window& window) override { panel_.Bind(window); }

 private:
  classlib::BrowseClass preventives_;
  lists::PreventivePanel<> panel_{ kPanel };
};

}  // namespace

void SLCMSIUOP() {
  SlcMSIUOP window;
  frame::run(window);
}

}  // namespace kelvo::consultations
