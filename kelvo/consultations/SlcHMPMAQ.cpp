// The history of the equipment in GLO:NRO_MAQUINA, preventive or corrective, and the
// selected row's instructions, crews with their hours, and materials.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/consultations/HistoryPanel.h"

namespace kelvo::consultations {

namespace {

const lists::WindowDecl kSlcHMPMAQ = lists::withPanel(
    {
        .lists = { { .view = historyView(),
                     .list = "?Browse:1",
                     .orders = { { .key = "HMP:HMPLLAVE",
                                   .ranges = { { .field = "HMP:NRO_MAQUINA", .equals = "GLO:NRO_MAQUINA" } },
                                   .locator = { .kind = classlib::Locator::Step, .field = "HMP:PERIOD" } } },
                     .carried = { "MAQ:DESCRIPCION", "HMP:NRO_MAQUINA", "MAQ:NRO_MAQUINA", "TPE:PERIOD" },
                     .computed = { historyText("HMP:CLASE", "P", "Preventivo", "Correctivo") } } },
        .locals = { { "LOC:ES", lists::Local::Text, 10 } },
        .frame = { .guarded = { "?Button16", "?Close", "?Help" }, .tables = { .primary = "HCD" } },
    },
    historyPanel("LOC:HE", "LOC:HR", "?Button16"));

}  // namespace

void SLCHMPMAQ() { lists::run(kSlcHMPMAQ); }

}  // namespace kelvo::consultations
