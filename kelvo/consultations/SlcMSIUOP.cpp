// The preventive consultation: the whole plan by equipment and period, and the selected
// preventive's detail panel.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/lists/PreventivePanel.h"

namespace kelvo::consultations {

namespace {

const lists::WindowDecl kSlcMSIUOP = lists::withPanel(
    {
        .lists = { {
            .view = lists::planView(),
            .list = "?BROWSE:1",
            .orders = { { .key = "MSI:MSILLAVE",
                          .locator = { .kind = classlib::Locator::Step, .field = "MSI:NRO_MAQUINA" } } },
            .carried = { "MSI:DESCRIPCION", "TPE:PERIOD", "MAQ:NRO_MAQUINA" },
        } },
        .frame = { .guarded = { "?Button4", "?Close", "?Help" }, .tables = { .primary = "CUA", .openRelated = true } },
    },
    lists::planPanel());

}  // namespace

void SLCMSIUOP() { lists::run(kSlcMSIUOP); }

}  // namespace kelvo::consultations
