// The workers of the crew in the CUA buffer (the crew row the caller has selected).
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"
#include "kelvo/lists/Shared.h"

namespace kelvo::lists {

namespace {

ListViews views("Kevlo:SlcTCT", { crewWorkerView() });

const frame::WindowSpec kSlcTCT{
  .procedure = "Kevlo:SlcTCT",
  .resource = "Kelvo$Kelvo012",
  .closeControl = "?Close",
  .guarded = { "?Close", "?Help" },
  .tables = { .primary = "CUA", .use = { "TCU" } },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kWorkers = crewWorkerList("?Browse:1", "CUA:NMB_CUAD");

}  // namespace

void SLCTCT() { runList(kSlcTCT, kWorkers); }

}  // namespace kelvo::lists
