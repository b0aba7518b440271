/*
 * Builds declarations that several windows combine: the crew-worker view and list, made to be used
 * together, and a filter that ties a list to the current preventive.
 */
#include "kelvo/lists/Shared.h"

#include <utility>

namespace kelvo::lists {

classlib::ViewDecl crewWorkerView() {
  return { .primary = "TCT",
           .joins = { { .key = "TTR:TTRLLAVE",
                        .from = { "TCT:EMPLEADO" },
                        .fields = { "TTR:EMPLEADO", "TTR:APPELLIDO", "TTR:NOMBRE" } } } };
}

// The result has no view; the caller sets one that joins TTR, such as crewWorkerView(), because
// the fields include TTR columns.
classlib::ListDecl crewWorkerList(std::string list, classlib::ValueRef crew) {
  classlib::RangeDecl range{ .field = "TCT:NMB_CUAD", .equals = std::move(crew) };
  // Tests range.equals because `crew` has already been moved from. "GLO:NMB_CUAD" stays as the
  // range value; an empty one ranges through TCU instead.
  if (range.equals.empty()) range.parent = "TCU";
  return { .list = std::move(list),
           .orders = { { .key = "TCT:TCTLLAVE",
                         .ranges = { std::move(range) },
                         .locator = { .kind = classlib::Locator::Step, .field = "TCT:EMPLEADO" } } },
           .fields = { "TCT:EMPLEADO", "TTR:APPELLIDO", "TTR:NOMBRE", "TCT:NMB_CUAD", "TTR:EMPLEADO" } };
}

// `decl` must already hold an order, since at(0) throws on an empty list. The range goes after
// those the order has: for INS, INS:NRO_MAQUINA.
classlib::ListDecl ofPreventive(std::string_view prefix, classlib::ListDecl decl) {
  const std::string p(prefix);
  decl.orders.at(0).ranges.push_back({ .field = p + ":NRO_MAQUINA", .parent = "MSI" });
  decl.checks.push_back({ .op = classlib::Check::Equals, .field = p + ":PERIOD", .value = "MSI:PERIOD" });
  return decl;
}

}  // namespace kelvo::lists
