// The maintenance carried out between GLO:FECHA_D and GLO:FECHA_H, both included, by date:
// the check goes to the database, so the date key seeks straight to the first day.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/consultations/HistoryPanel.h"

namespace kelvo::consultations {

namespace {

const lists::WindowDecl kSlcHMPfech = lists::withPanel(
    {
        .lists = { { .view = historyView(),
                     .list = "?Browse:1",
                     .orders = { { .key = "HMP:HMPLLAVE4",
                                   .locator = { .kind = classlib::Locator::Step, .field = "HMP:F_MP" } } },
                     .carried = { "HMP:DESCRIPCION", "TPE:PERIOD", "MAQ:NRO_MAQUINA" },
                     .computed = { historyText("HMP:TIPO_MP", "U", "Operativas", "Periodicidad") },
                     .checks = { { classlib::Check::Between, "HMP:F_MP", "GLO:FECHA_D", "GLO:FECHA_H" } } } },
        .locals = { { "LOC:ES", lists::Local::Text, 12 } },
        .frame = { .guarded = { "?Button4", "?Close", "?Help" }, .tables = { .primary = "HCD" } },
    },
    historyPanel("LOC:H_ES", "LOC:H_R", "?Button4"));

}  // namespace

const lists::WindowDecl& slcHMPfechWindow() { return kSlcHMPfech; }

void SLCHMPFECH() { lists::run(kSlcHMPfech); }

}  // namespace kelvo::consultations
