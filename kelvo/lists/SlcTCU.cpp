// The crews and, under the selected one, its workers with their count; the crew selector of
// the crew entries (select request: the chosen crew stays in the TCU buffer).
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"
#include "kelvo/lists/Shared.h"
#include "platform/runtime/Decimal.h"

namespace kelvo::lists {

namespace {

ListViews views("Kevlo:SlcTCU", { { .primary = "TCU" }, crewWorkerView() });

const frame::WindowSpec kSlcTCU{
  .procedure = "Kevlo:SlcTCU",
  .resource = "Kelvo$Kelvo010",
  .closeControl = "?Close",
  .guarded = { "?Select:2", "?Close", "?Help" },
  .tables = { .primary = "TCT", .openRelated = true, .use = { "TTR" } },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kCrews{
  .list = "?Browse:1",
  .select = "?Select:2",
  .orders = { { .key = "TCU:TCULLAVE", .locator = { .kind = classlib::Locator::Step, .field = "TCU:NMB_CUAD" } } },
  .fields = { "TCU:NMB_CUAD", "TCU:DESCRIP", "TCU:SUPERVISOR", "TCU:NRO_H" },
};

// Counted in rows, whatever TCU:NRO_H says.
const classlib::ListDecl kWorkers = [] {
  classlib::ListDecl d = crewWorkerList("?List");
  d.totals = { { classlib::Total::Count, "", "LOC:TOT_EMPL" } };
  return d;
}();

}  // namespace

void SLCTCU() {
  rt::Decimal<4, 0> employees;
  runLists(kSlcTCU, { &kCrews, &kWorkers }, { { "LOC:TOT_EMPL", &employees } });
}

}  // namespace kelvo::lists
