// The repairs still out whose expected return lies is on or before GLO:FECHA_H.
#include "kelvo/repairs/RepairList.h"
#include "kelvo/repairs/Repairs.h"

namespace kelvo::repairs {

namespace {

// The one tab, "Por Equipo", orders by equipment, the order its locator entry searches.
const lists::WindowDecl kSlcNRPvenc{
  .lists = { repairList(false, { 1 }, pendingChecks(false)) },
  .locals = { kStateMark },
  .frame = { .guarded = { "?NRP:NRO_MAQUINA", "?Close", "?Help" },
             .tables = { .primary = "MAQ", .openRelated = true, .use = { "PRO" } } },
};

}  // namespace

void SLCNRPVENC() { lists::run(kSlcNRPvenc); }

}  // namespace kelvo::repairs
