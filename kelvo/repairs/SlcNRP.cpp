// Every exit for repair, in the order its tab chooses: by exit number, by equipment or by
// workshop, each with its locator entry.
#include "kelvo/repairs/RepairList.h"
#include "kelvo/repairs/Repairs.h"

namespace kelvo::repairs {

namespace {

const lists::WindowDecl kSlcNRP{
  .lists = { repairList(true, { 3, 1, 2 }, {}) },
  .locals = { kStateMark },
  .frame = { .guarded = { "?NRP:N_SALIDA", "?NRP:NRO_MAQUINA", "?NRP:PROVEEDOR", "?Close", "?Help" },
             .tables = { .primary = "MAQ", .openRelated = true, .use = { "PRO" } } },
};

}  // namespace

void SLCNRP() { lists::run(kSlcNRP); }

}  // namespace kelvo::repairs
