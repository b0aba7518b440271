#include "kelvo/lists/Detail.h"

#include <utility>

namespace kelvo::lists {

classlib::ListDecl crewWorkers(std::string list, classlib::ValueRef crew) {
  classlib::RangeDecl range{ .field = "TCT:NMB_CUAD", .equals = std::move(crew) };
  if (range.equals.empty()) range.parent = "TCU";
  return { .view = { .primary = "TCT",
                     .joins = { { .key = "TTR:TTRLLAVE",
                                  .from = { "TCT:EMPLEADO" },
                                  .fields = { "TTR:EMPLEADO", "TTR:APPELLIDO", "TTR:NOMBRE" } } } },
           .list = std::move(list),
           .orders = { { .key = "TCT:TCTLLAVE",
                         .ranges = { std::move(range) },
                         .locator = { .kind = classlib::Locator::Step, .field = "TCT:EMPLEADO" } } },
           .carried = { "TCT:NMB_CUAD", "TTR:EMPLEADO" } };
}

classlib::ListDecl preventiveChild(const std::string& t, std::string list, classlib::JoinDecl join) {
  return { .view = { .primary = t, .joins = { std::move(join) } },
           .list = std::move(list),
           .orders = { { .key = t + ":" + t + "LLAVE",
                         .ranges = { { .field = t + ":NRO_MAQUINA", .parent = "MSI" } },
                         .locator = { .kind = classlib::Locator::Step, .field = t + ":PERIOD" } } },
           .carried = { t + ":NRO_MAQUINA", t + ":PERIOD" },
           .checks = { { classlib::Check::Equals, t + ":PERIOD", "MSI:PERIOD" } } };
}

}  // namespace kelvo::lists
