// The instructions of the preventive in the MSI buffer, with their texts.
#include "kelvo/lists/Detail.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

classlib::ListDecl instructions() {
  classlib::ListDecl d = preventiveChild("INS", "?Browse:1", { .key = "TIN:TINLLAVE", .from = { "INS:NRO_INST" } });
  d.select = "?Select:2";
  return d;
}

const WindowDecl kSlcINS{
  .lists = { instructions() },
  .frame = { .tables = { .primary = "INS", .openRelated = true, .use = { "MSI" } } },
};

}  // namespace

void SLCINS() { run(kSlcINS); }

}  // namespace kelvo::lists
