// The programmed preventives: those of type "P" due between GLO:FECHA_D and GLO:FECHA_H,
// both days included, in date order, with the selected one's detail panel. The check is
// declared as data, so the database seeks the date key to the first due preventive; row by
// row (BrowseClass::SetPushDown(false)) it gives the same rows.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/lists/PreventivePanel.h"

namespace kelvo::consultations {

namespace {

const lists::WindowDecl kSlcMSIprgfech = lists::withPanel(
    {
        .lists = { {
            .view = lists::planView(),
            .list = "?BROWSE:1",
            .orders = { { .key = "MSI:MSILLAVE6",
                          .locator = { .kind = classlib::Locator::Step, .field = "MSI:F_MP" } } },
            .carried = { "TPE:PERIOD", "MAQ:NRO_MAQUINA" },
            .checks = { { classlib::Check::Equals, "MSI:TIPO_MP", "P" },
                        { classlib::Check::Between, "MSI:F_MP", "GLO:FECHA_D", "GLO:FECHA_H" } },
        } },
        .frame = { .guarded = { "?Button4", "?Close", "?Help" }, .tables = { .primary = "CUA", .openRelated = true } },
    },
    lists::planPanel());

}  // namespace

void SLCMSIPRGFECH() { lists::run(kSlcMSIprgfech); }

}  // namespace kelvo::consultations
