// The workers of the crew in the CUA buffer (the crew row the caller has selected).
#include "kelvo/lists/Detail.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

const WindowDecl kSlcTCT{
  .lists = { crewWorkers("?Browse:1", "CUA:NMB_CUAD") },
  .frame = { .tables = { .primary = "CUA", .use = { "TCU" } } },
};

}  // namespace

void SLCTCT() { run(kSlcTCT); }

}  // namespace kelvo::lists
