// The crews of the preventive in the MSI buffer with their estimated and real hours and the
// two hour totals, and under the selected crew its workers.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"
#include "kelvo/lists/Shared.h"
#include "platform/runtime/Decimal.h"

namespace kelvo::lists {

namespace {

ListViews views("Kevlo:SlcCUA",
                { { .primary = "CUA", .joins = { { .key = "TCU:TCULLAVE", .from = { "CUA:NMB_CUAD" } } } },
                  crewWorkerView() });

const frame::WindowSpec kSlcCUA{
  .procedure = "Kevlo:SlcCUA",
  .resource = "Kelvo$Kelvo008",
  .closeControl = "?Close",
  .guarded = { "?Select:2", "?Close", "?Help" },
  .tables = { .primary = "CUA", .openRelated = true, .use = { "MSI", "TCU" } },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kCrews = ofPreventive(
    "CUA",
    {
        .list = "?Browse:1",
        .select = "?Select:2",
        .orders = { { .key = "CUA:CUALLAVE", .locator = { .kind = classlib::Locator::Step, .field = "CUA:PERIOD" } } },
        .fields = { "CUA:NMB_CUAD", "TCU:DESCRIP", "TCU:SUPERVISOR", "CUA:HORAS_EST", "CUA:HORAS_REAL",
                    "CUA:NRO_MAQUINA", "CUA:PERIOD", "TCU:NMB_CUAD" },
        .totals = { { classlib::Total::Sum, "CUA:HORAS_EST", "LOC:HE" },
                    { classlib::Total::Sum, "CUA:HORAS_REAL", "LOC:HR" } },
    });

const classlib::ListDecl kWorkers = crewWorkerList("?List", "CUA:NMB_CUAD");

}  // namespace

void SLCCUA() {
  rt::Decimal<4, 0> estimated, real;
  runLists(kSlcCUA, { &kCrews, &kWorkers }, { { "LOC:HE", &estimated }, { "LOC:HR", &real } });
}

}  // namespace kelvo::lists
