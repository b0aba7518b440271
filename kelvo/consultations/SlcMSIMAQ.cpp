// The preventives of the equipment in GLO:NRO_MAQUINA, every maintenance type, with the
// detail panel: its crew totals keep one decimal, its crews show the supervisor before the
// hours, and a fourth list shows the workers of the selected crew instead of a button.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/data/ModuleVariables.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/PreventivePanel.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"

namespace kelvo::consultations {

namespace {

const lists::PanelDecl kPanel = [] {
  lists::PanelDecl p = lists::planPanel();
  p.crews.fields = { "CUA:NMB_CUAD",   "TCU:DESCRIP",     "TCU:SUPERVISOR", "CUA:HORAS_EST",
                     "CUA:HORAS_REAL", "CUA:NRO_MAQUINA", "CUA:PERIOD",     "TCU:NMB_CUAD" };
  p.heading = "";
  p.workersButton = "";
  return p;
}();

const classlib::ViewDecl kWorkersView{
  .primary = "TCT",
  .joins = { { .key = "TTR:TTRLLAVE", .from = { "TCT:EMPLEADO" } } },
};

lists::ListViews views("Kevlo:SlcMSIMAQ", [] {
  auto v = lists::withPanel({ lists::planView() }, kPanel);
  v.push_back(kWorkersView);
  return v;
}());

const frame::WindowSpec kSlcMSIMAQ{
  .procedure = "Kevlo:SlcMSIMAQ",
  .resource = "Kelvo$Kelvo013",
  .closeControl = "?Close",
  .guarded = { "?Close", "?Help" },
  .tables = { .primary = "CUA", .openRelated = true, .use = { "MAQ", "UOP" } },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kPreventives{
  .list = "?BROWSE:1",
  .orders = { { .key = "MSI:MSILLAVE",
                .ranges = { { .field = "MSI:NRO_MAQUINA", .equals = "GLO:NRO_MAQUINA" } },
                .locator = { .kind = classlib::Locator::Step, .field = "MSI:PERIOD" } } },
  .fields = { "MSI:PERIOD", "TPE:DESCRIP", "MSI:DESCRIPCION", "MSI:ESTADO", "MSI:CUMPL", "MSI:F_MP", "MSI:UO_Q_REF",
              "MSI:TIPO_MP", "GLO:NRO_MAQUINA", "MAQ:DESCRIPCION", "MSI:NRO_MAQUINA", "MAQ:NRO_MAQUINA", "TPE:PERIOD" },
};

const classlib::ListDecl kWorkers{
  .list = "?LIST:4",
  .orders = { { .key = "TCT:TCTLLAVE",
                .ranges = { { .field = "TCT:NMB_CUAD", .equals = "CUA:NMB_CUAD" } },
                .locator = { .kind = classlib::Locator::Step, .field = "TCT:EMPLEADO" } } },
  .fields = { "TCT:EMPLEADO", "TTR:APPELLIDO", "TTR:NOMBRE", "TCT:NMB_CUAD", "TTR:EMPLEADO" },
};

class SlcMSIMAQ : public lists::ListWindow {
 public:
  SlcMSIMAQ() : ListWindow(kSlcMSIMAQ) {
    AddList(preventives_, kPreventives);
    panel_.Attach(*this, 1);
    AddList(workers_, kWorkers, 4);
  }

  // The description shown is the equipment's in GLO:NRO_MAQUINA, or none: never what the
  // MAQ buffer held from another window.
  int Init() override {
    if (int level = ListWindow::Init(); level != kLevelBenign) return level;
    classlib::FileManager& maq = dt40::AccessMAQ();
    dt40::MAQ().NRO_MAQUINA.assign(rt::clip(data::GLO().NRO_MAQUINA.view()));
    if (maq.TryFetch(dt40::keys::MAQ_MAQLLAVE()) != kLevelBenign) maq.ClearBuffer();
    return kLevelBenign;
  }

 protected:
  void BindWindow(ui::Window& window) override {
    lists::bindByUse(window, { "?GLO:NRO_MAQUINA", "?MAQ:DESCRIPCION" });
    panel_.Bind(window);
  }

 private:
  classlib::BrowseClass preventives_, workers_;
  lists::PreventivePanel<rt::Decimal<5, 1>> panel_{ kPanel };
};

}  // namespace

void SLCMSIMAQ() {
  SlcMSIMAQ window;
  frame::run(window);
}

}  // namespace kelvo::consultations
