// The consultation of preventives by location: the preventives whose classifications lie in
// the ranges the classification filter built (GLO:FILTRADO), ordered by those
// classifications in priority order (GLO:ORDEN) and then by department and preventive, with
// the selected one's detail panel (no workers button); a button shows the selected
// preventive's location.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/lists/PreventivePanel.h"

namespace kelvo::consultations {

namespace {

const lists::PanelDecl kPanel = [] {
  lists::PanelDecl p = lists::planPanel();
  p.workers.control = "";
  return p;
}();

const lists::WindowDecl kSlcMSIubicacion = lists::withPanel(
    {
        .lists = { {
            .view = lists::planView(),
            .list = "?BROWSE:1",
            .orders = { { .key = "MSI:MSILLAVE2",
                          .locator = { .kind = classlib::Locator::Step, .field = "MSI:DPTO" } } },
            .carried = { "MSI:COMPANIA", "MSI:SUCURSAL", "MSI:AREA", "MSI:SECCION", "MSI:UBICACION", "MSI:DPTO",
                         "MSI:OFICIO", "MSI:NIVEL", "MSI:CCOSTO", "MSI:GRUPO", "MSI:SUBGRUPO", "TPE:PERIOD",
                         "MAQ:NRO_MAQUINA" },
            // "Tipo": the maintenance type as the history consultations word it.
            .computed = { { .into = "LOC:TP",
                            .field = "MSI:TIPO_MP",
                            .equals = "U",
                            .then = "Operativas",
                            .otherwise = "Periodicidad" } },
            .sqlFilter = "GLO:FILTRADO",
            .sqlOrder = "GLO:ORDEN",
        } },
        .locals = { { "LOC:TP", lists::Local::Text, 12 } },
        // The viewer reads the selected preventive from the MSI buffer: the button's update
        // step puts it there.
        .buttons = { { .control = "?BUTTON3", .call = "KEVLO:WNDVERUBC" } },
        .frame = { .guarded = { "?Button3", "?Close", "?Help" },
                   .tables = { .primary = "CUA", .openRelated = true, .also = { "ARE", "DPT" } } },
    },
    kPanel);

}  // namespace

void SLCMSIUBICACION() { lists::run(kSlcMSIubicacion); }

}  // namespace kelvo::consultations
