/*
 * Builds list declarations for child rows shown under a master row, so that windows share one
 * wiring. Nothing is read here: the declarations name the key, the range and the checks, and the
 * list applies them when it fills. The preventive lists are a special case of the general child
 * list.
 */
#include "kelvo/lists/Detail.h"

#include <utility>

namespace kelvo::lists {

classlib::ListDecl crewWorkers(std::string list, classlib::ValueRef crew) {
  classlib::RangeDecl range{ .field = "TCT:NMB_CUAD", .equals = std::move(crew) };
  // A range has one source: the given value or, when that is empty, the parent's buffer through
  // the relation.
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

classlib::ListDecl childOf(const std::string& master, const std::vector<std::string>& matched, const ChildList& c) {
  const std::string& t = c.view.primary;
  classlib::ListDecl d{
    .view = c.view,
    .list = c.list,
    .orders = { { .key = c.key,
                  .ranges = { { .field = t + ":" + c.ranged, .parent = master } },
                  .locator = { .kind = classlib::Locator::Step, .field = t + ":" + c.locator } } },
    .carried = c.carried,
  };
  // Each matched field must have the same name in both tables: PERIOD under MSI for table INS
  // checks INS:PERIOD against MSI:PERIOD.
  for (const std::string& f : matched) d.checks.push_back({ classlib::Check::Equals, t + ":" + f, master + ":" + f });
  return d;
}

// The key name is derived from the table, so INS gives INS:INSLLAVE; a table whose key is named
// otherwise has to use childOf directly.
classlib::ListDecl preventiveChild(const std::string& t, std::string list, classlib::JoinDecl join) {
  return childOf("MSI", { "PERIOD" },
                 { .list = std::move(list),
                   .view = { .primary = t, .joins = { std::move(join) } },
                   .key = t + ":" + t + "LLAVE",
                   .carried = { t + ":NRO_MAQUINA", t + ":PERIOD" } });
}

}  // namespace kelvo::lists
