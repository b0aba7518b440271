// The materials of the preventive in the MSI buffer, with estimated and real quantities.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"
#include "kelvo/lists/Shared.h"

namespace kelvo::lists {

namespace {

ListViews views("Kevlo:SlcMAT",
                { { .primary = "MAT", .joins = { { .key = "TMA:TMALLAVE", .from = { "MAT:MATERIAL" } } } } });

const frame::WindowSpec kSlcMAT{
  .procedure = "Kevlo:SlcMAT",
  .resource = "Kelvo$Kelvo009",
  .closeControl = "?Close",
  .guarded = { "?Select:2", "?Close", "?Help" },
  .tables = { .primary = "MAT", .openRelated = true, .use = { "MSI", "TMA" } },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kMaterials = ofPreventive(
    "MAT",
    {
        .list = "?Browse:1",
        .select = "?Select:2",
        .orders = { { .key = "MAT:MATLLAVE", .locator = { .kind = classlib::Locator::Step, .field = "MAT:PERIOD" } } },
        .fields = { "MAT:MATERIAL", "TMA:DESCRIPCION", "MAT:Q_EST", "MAT:Q_REAL", "MAT:NRO_MAQUINA", "MAT:PERIOD",
                    "TMA:MATERIAL" },
    });

}  // namespace

void SLCMAT() { runList(kSlcMAT, kMaterials); }

}  // namespace kelvo::lists
