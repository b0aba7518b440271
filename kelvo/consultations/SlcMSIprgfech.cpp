// The programmed preventives: those of type "P" due between GLO:FECHA_D and GLO:FECHA_H,
// both days included, in date order, with the selected one's detail panel. The check is
// declared as data, so the database seeks the date key to the first due preventive; row by
// row (BrowseClass::SetPushDown(false)) it gives the same rows.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/PreventivePanel.h"

namespace kelvo::consultations {

namespace {

// The window shows no heading over the panel.
const lists::PanelDecl kPanel = [] {
  lists::PanelDecl p = lists::planPanel();
  p.heading = "";
  return p;
}();

lists::ListViews views("Kelvo:SlcMSIprgfech", lists::withPanel({ lists::planView() }, kPanel));

const frame::WindowSpec kSlcMSIprgfech{
  .procedure = "Kelvo:SlcMSIprgfech",
  .resource = "Kelvo$Kelvo016",
  .closeControl = "?Close",
  .guarded = { "?Button4", "?Close", "?Help" },
  .tables = { .primary = "CUA", .openRelated = true },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kProgrammed{
  .list = "?BROWSE:1",
  .orders = { { .key = "MSI:MSILLAVE6", .locator = { .kind = classlib::Locator::Step, .field = "MSI:F_MP" } } },
  .fields = { "MSI:NRO_MAQUINA", "MAQ:DESCRIPCION", "MSI:PERIOD", "TPE:DESCRIP", "MSI:ESTADO", "MSI:CUMPL", "MSI:F_MP",
              "MSI:UO_Q_REF", "MSI:UO_AP", "TPE:PERIOD", "MAQ:NRO_MAQUINA" },
  .checks = { { classlib::Check::Equals, "MSI:TIPO_MP", "P" },
              { classlib::Check::Between, "MSI:F_MP", "GLO:FECHA_D", "GLO:FECHA_H" } },
};

class SlcMSIprgfech : public lists::ListWindow {
 public:
  SlcMSIprgfech() : ListWindow(kSlcMSIprgfech) {
    AddList(programmed_, kProgrammed);
    panel_.Attach(*this, 1);
  }
  int TakeAccepted() override { return panel_.TakeAccepted(*this, ListWindow::TakeAccepted()); }

 protected:
  void BindWindow(ui::Window& window) override {
    lists::bindByUse(window, { "?GLO:FECHA_D", "?GLO:FECHA_H" });
    panel_.Bind(window);
  }

 private:
  classlib::BrowseClass programmed_;
  lists::PreventivePanel<> panel_{ kPanel };
};

}  // namespace

void SLCMSIPRGFECH() {
  SlcMSIprgfech window;
  frame::run(window);
}

}  // namespace kelvo::consultations
