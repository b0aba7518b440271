// The department list: the area list's window over DPT.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

const WindowDecl kSlcDPT{
  .lists = { {
      .view = { .primary = "DPT" },
      .list = "?Browse:1",
      .select = "?Select:2",
      .orders = { { .key = "DPT:DPTLLAVE", .locator = { .kind = classlib::Locator::Step, .field = "DPT:DPTO" } } },
  } }
};

}  // namespace

void SLCDPT() { run(kSlcDPT); }

}  // namespace kelvo::lists
