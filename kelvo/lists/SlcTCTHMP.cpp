// The workers of the crew in GLO:NMB_CUAD (set by the history consultations).
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"
#include "kelvo/lists/Shared.h"

namespace kelvo::lists {

namespace {

ListViews views("Kevlo:SlcTCTHMP", { crewWorkerView() });

const frame::WindowSpec kSlcTCTHMP{
  .procedure = "Kevlo:SlcTCTHMP",
  .resource = "Kelvo$Kelvo003",
  .closeControl = "?Close",
  .guarded = { "?Close", "?Help" },
  .tables = { .primary = "TCT", .openRelated = true, .use = { "TCU" } },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kWorkers = crewWorkerList("?Browse:1", "GLO:NMB_CUAD");

}  // namespace

void SLCTCTHMP() { runList(kSlcTCTHMP, kWorkers); }

}  // namespace kelvo::lists
