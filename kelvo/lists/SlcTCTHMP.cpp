// The workers of the crew in GLO:NMB_CUAD (set by the history consultations).
#include "kelvo/lists/Detail.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

const WindowDecl kSlcTCTHMP{
  .lists = { crewWorkers("?Browse:1", "GLO:NMB_CUAD") },
  .frame = { .tables = { .primary = "TCT", .openRelated = true, .use = { "TCU" } } },
};

}  // namespace

void SLCTCTHMP() { run(kSlcTCTHMP); }

}  // namespace kelvo::lists
