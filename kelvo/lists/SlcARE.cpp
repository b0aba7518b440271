// The area list: one list over ARE by its key, a step locator on the code, and a select
// button shown only when the caller asks to select.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

ListViews views("Kevlo:SlcARE", { { .primary = "ARE" } });

const frame::WindowSpec kSlcARE{
  .procedure = "Kevlo:SlcARE",
  .resource = "Kelvo$Kelvo025",
  .firstField = 1,
  .closeControl = "?Close",
  .guarded = { "?Select:2", "?Close", "?Help" },
  .tables = { .primary = "ARE" },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kAreas{
  .list = "?Browse:1",
  .select = "?Select:2",
  .orders = { { .key = "ARE:ARELLAVE", .locator = { .kind = classlib::Locator::Step, .field = "ARE:AREA" } } },
  .fields = { "ARE:AREA", "ARE:DESCRIPCION" },
};

}  // namespace

void SLCARE() { runList(kSlcARE, kAreas); }

}  // namespace kelvo::lists
