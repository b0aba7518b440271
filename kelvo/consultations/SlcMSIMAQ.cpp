// The preventives of the equipment in GLO:NRO_MAQUINA, every maintenance type, with the
// detail panel: its crew totals keep one decimal, and a fourth list shows the workers of the
// selected crew instead of a workers button.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/data/ModuleVariables.h"
#include "kelvo/lists/PreventivePanel.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"

namespace kelvo::consultations {

namespace {

const lists::PanelDecl kPanel = [] {
  lists::PanelDecl p = lists::planPanel();
  p.places = 1;
  p.workers.control = "";
  return p;
}();

const lists::WindowDecl kSlcMSIMAQ = [] {
  lists::WindowDecl w = lists::withPanel(
      {
          .lists = { {
              .view = lists::planView(),
              .list = "?BROWSE:1",
              .orders = { { .key = "MSI:MSILLAVE",
                            .ranges = { { .field = "MSI:NRO_MAQUINA", .equals = "GLO:NRO_MAQUINA" } },
                            .locator = { .kind = classlib::Locator::Step, .field = "MSI:PERIOD" } } },
              .carried = { "GLO:NRO_MAQUINA", "MAQ:DESCRIPCION", "MSI:NRO_MAQUINA", "MAQ:NRO_MAQUINA", "TPE:PERIOD" },
          } },
          .frame = { .guarded = { "?Close", "?Help" },
                     .tables = { .primary = "CUA", .openRelated = true, .use = { "MAQ", "UOP" } } },
      },
      kPanel);
  w.lists.push_back({
      .view = { .primary = "TCT", .joins = { { .key = "TTR:TTRLLAVE", .from = { "TCT:EMPLEADO" } } } },
      .list = "?LIST:4",
      .orders = { { .key = "TCT:TCTLLAVE",
                    .ranges = { { .field = "TCT:NMB_CUAD", .equals = "CUA:NMB_CUAD" } },
                    .locator = { .kind = classlib::Locator::Step, .field = "TCT:EMPLEADO" } } },
      .carried = { "TCT:NMB_CUAD", "TTR:EMPLEADO" },
  });
  return w;
}();

class SlcMSIMAQ : public lists::ListWindow {
 public:
  SlcMSIMAQ() : ListWindow(kSlcMSIMAQ) {}

  // The description shown is the equipment's in GLO:NRO_MAQUINA, or none: never what the
  // MAQ buffer held from another window.
  int Init() override {
    if (int level = ListWindow::Init(); level != kLevelBenign) return level;
    classlib::FileManager& maq = dt40::AccessMAQ();
    dt40::MAQ().NRO_MAQUINA.assign(rt::clip(data::GLO().NRO_MAQUINA.view()));
    if (maq.TryFetch(dt40::keys::MAQ_MAQLLAVE()) != kLevelBenign) maq.ClearBuffer();
    return kLevelBenign;
  }
};

}  // namespace

void SLCMSIMAQ() {
  SlcMSIMAQ window;
  frame::run(window);
}

}  // namespace kelvo::consultations
