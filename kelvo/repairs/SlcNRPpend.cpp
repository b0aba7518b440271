// The repairs still out whose expected return lies between GLO:FECHA_D and GLO:FECHA_H.
#include "kelvo/repairs/RepairList.h"
#include "kelvo/repairs/Repairs.h"

namespace kelvo::repairs {

namespace {

// The one tab, "Por Equipo", orders by equipment, the order its locator entry searches.
const lists::WindowDecl kSlcNRPpend{
  .lists = { repairList(false, { 1 }, pendingChecks(true)) },
  .locals = { kStateMark },
  .frame = { .guarded = { "?NRP:NRO_MAQUINA", "?Close", "?Help" },
             .tables = { .primary = "MAQ", .openRelated = true, .use = { "PRO" } } },
};

}  // namespace

void SLCNRPPEND() { lists::run(kSlcNRPpend); }

}  // namespace kelvo::repairs
