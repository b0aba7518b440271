// The crews of the preventive in the MSI buffer with their estimated and real hours and the
// two hour totals, and under the selected crew its workers.
#include "kelvo/lists/Detail.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

classlib::ListDecl crews() {
  classlib::ListDecl d = preventiveChild("CUA", "?Browse:1", { .key = "TCU:TCULLAVE", .from = { "CUA:NMB_CUAD" } });
  d.select = "?Select:2";
  d.carried.push_back("TCU:NMB_CUAD");
  d.totals = { { classlib::Total::Sum, "CUA:HORAS_EST", "LOC:HE" },
               { classlib::Total::Sum, "CUA:HORAS_REAL", "LOC:HR" } };
  return d;
}

const WindowDecl kSlcCUA{
  .lists = { crews(), crewWorkers("?List", "CUA:NMB_CUAD") },
  .locals = { { "LOC:HE", Local::Decimal, 0 }, { "LOC:HR", Local::Decimal, 0 } },
  .frame = { .tables = { .primary = "CUA", .openRelated = true, .use = { "MSI", "TCU" } } },
};

}  // namespace

void SLCCUA() { run(kSlcCUA); }

}  // namespace kelvo::lists
