// The area list: one list over ARE by its key, a step locator on the code, and a select
// button shown only when the caller asks to select.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

const WindowDecl kSlcARE{
  .lists = { {
      .view = { .primary = "ARE" },
      .list = "?Browse:1",
      .select = "?Select:2",
      .orders = { { .key = "ARE:ARELLAVE", .locator = { .kind = classlib::Locator::Step, .field = "ARE:AREA" } } },
  } }
};

}  // namespace

void SLCARE() { run(kSlcARE); }

}  // namespace kelvo::lists
