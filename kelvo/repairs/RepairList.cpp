/*
 * Builds the list declarations that the repair windows pass on to lists::run, so that those
 * windows differ mainly in their arguments. repairList() takes its checks from the caller, and the
 * pending windows get theirs from pendingChecks(). Both return fresh values and share no state.
 */
#include "kelvo/repairs/RepairList.h"

#include <utility>

namespace kelvo::repairs {

using classlib::Check;
using classlib::Locator;

classlib::ListDecl repairList(bool locators, std::vector<int> tabOrders, std::vector<classlib::CheckDecl> checks) {
  auto locator = [locators](const char* field, const char* control, bool shown) {
    return classlib::LocatorDecl{ .kind = Locator::Incremental, .field = field, .control = shown ? control : "" };
  };
  // tabOrders counts these orders from 1, so { 3, 1, 2 } gives tabs by exit number, equipment and
  // workshop. Moving an entry changes what the tabs select.
  return {
    .view = { .primary = "NRP" },
    .list = "?Browse:1",
    .orders = { { .key = "NRP:NRPLLAVE1", .locator = locator("NRP:NRO_MAQUINA", "?NRP:NRO_MAQUINA", true) },
                { .key = "NRP:NRPLLAVE2", .locator = locator("NRP:PROVEEDOR", "?NRP:PROVEEDOR", locators) },
                { .key = "NRP:NRPLLAVE", .locator = locator("NRP:N_SALIDA", "?NRP:N_SALIDA", locators) },
                {} },
    .carried = { "NRP:ESTADO" },
    .orderTab = "?CurrentTab",
    .tabOrders = std::move(tabOrders),
    .computed = { { .into = "LOC:ESTA", .field = "NRP:ESTADO", .equals = "R", .then = "¹" } },
    .checks = std::move(checks),
  };
}

std::vector<classlib::CheckDecl> pendingChecks(bool from) {
  std::vector<classlib::CheckDecl> checks{ { Check::Differs, "NRP:ESTADO", "R" } };
  if (from)
    checks.push_back({ Check::Between, "NRP:F_ESTIMADA", "GLO:FECHA_D", "GLO:FECHA_H" });
  else
    checks.push_back({ Check::AtMost, "NRP:F_ESTIMADA", "GLO:FECHA_H" });
  return checks;
}

}  // namespace kelvo::repairs
