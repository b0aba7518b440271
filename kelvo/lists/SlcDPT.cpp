// The department list: the area list's window over DPT.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

ListViews views("Kevlo:SlcDPT", { { .primary = "DPT" } });

const frame::WindowSpec kSlcDPT{
  .procedure = "Kevlo:SlcDPT",
  .resource = "Kelvo$Kelvo026",
  .firstField = 1,
  .closeControl = "?Close",
  .guarded = { "?Select:2", "?Close", "?Help" },
  .tables = { .primary = "DPT" },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kDepartments{
  .list = "?Browse:1",
  .select = "?Select:2",
  .orders = { { .key = "DPT:DPTLLAVE", .locator = { .kind = classlib::Locator::Step, .field = "DPT:DPTO" } } },
  .fields = { "DPT:DPTO", "DPT:DESCRIPCION" },
};

}  // namespace

void SLCDPT() { runList(kSlcDPT, kDepartments); }

}  // namespace kelvo::lists
