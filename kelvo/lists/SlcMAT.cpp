// The materials of the preventive in the MSI buffer, with estimated and real quantities.
#include "kelvo/lists/Detail.h"
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"

namespace kelvo::lists {

namespace {

classlib::ListDecl materials() {
  classlib::ListDecl d = preventiveChild("MAT", "?Browse:1", { .key = "TMA:TMALLAVE", .from = { "MAT:MATERIAL" } });
  d.select = "?Select:2";
  d.carried.push_back("TMA:MATERIAL");
  return d;
}

const WindowDecl kSlcMAT{
  .lists = { materials() },
  .frame = { .tables = { .primary = "MAT", .openRelated = true, .use = { "MSI", "TMA" } } },
};

}  // namespace

void SLCMAT() { run(kSlcMAT); }

}  // namespace kelvo::lists
