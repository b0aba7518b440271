// The crews and, under the selected one, its workers with their count; the crew selector of
// the crew entries (select request: the chosen crew stays in the TCU buffer).
#include "kelvo/lists/Detail.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

// Counted in rows, whatever TCU:NRO_H says.
classlib::ListDecl countedWorkers() {
  classlib::ListDecl d = crewWorkers("?List");
  d.totals = { { classlib::Total::Count, "", "LOC:TOT_EMPL" } };
  return d;
}

const WindowDecl kSlcTCU{
  .lists = { { .view = { .primary = "TCU" },
               .list = "?Browse:1",
               .select = "?Select:2",
               .orders = { { .key = "TCU:TCULLAVE",
                             .locator = { .kind = classlib::Locator::Step, .field = "TCU:NMB_CUAD" } } } },
             countedWorkers() },
  .locals = { { "LOC:TOT_EMPL", Local::Decimal, 0 } },
  .frame = { .tables = { .primary = "TCT", .openRelated = true, .use = { "TTR" } } },
};

}  // namespace

void SLCTCU() { run(kSlcTCU); }

}  // namespace kelvo::lists
