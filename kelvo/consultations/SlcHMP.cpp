// The whole maintenance history by equipment and period, and the selected row's
// instructions, crews with their hours, and materials.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/consultations/HistoryPanel.h"

namespace kelvo::consultations {

namespace {

const lists::WindowDecl kSlcHMP = lists::withPanel(
    {
        .lists = { { .view = historyView(),
                     .list = "?Browse:1",
                     .orders = { { .key = "HMP:HMPLLAVE",
                                   .locator = { .kind = classlib::Locator::Step, .field = "HMP:NRO_MAQUINA" } } },
                     .carried = { "HMP:DESCRIPCION", "TPE:PERIOD", "MAQ:NRO_MAQUINA" },
                     .computed = { historyText("HMP:TIPO_MP", "U", "Operativas", "Periodicidad") } } },
        .locals = { { "LOC:ES", lists::Local::Text, 12 } },
        .frame = { .guarded = { "?Button4", "?Close", "?Help" }, .tables = { .primary = "HCD" } },
    },
    historyPanel("LOC:H_ES", "LOC:H_R", "?Button4"));

}  // namespace

void SLCHMP() { lists::run(kSlcHMP); }

}  // namespace kelvo::consultations
