#pragma once
// The ten organisational classifications the module knows, each tied to its column of the
// preventive plan (MSI, addressed as "A" in the consultation's SQL) and to its row of the
// location viewer; and the order GLO:QCL is kept in.

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/dt40/Variables.h"
#include "platform/runtime/Queue.h"

namespace kelvo::data {

struct Classification {
  int row;                      // 1..10: the location viewer's row
  std::string_view identifier;  // "Sucursal", as VERDTR answers it
  std::string_view column;      // "A.SUCURSAL": QCL:CAMPO
  std::string_view field;       // "MSI:SUCURSAL"
  std::string_view label;       // the viewer's prompt in its window resource
};

const std::array<Classification, 10>& classifications();

// The row whose identifier equals `identifier` without regard to case (trailing blanks do
// not count); nullptr when none does.
const Classification* findClassification(std::string_view identifier);

// GLO:QCL's order: ascending QCL:CNS; equal priorities in the order the entries were loaded.
bool beforeInList(const dt40::QCLEntry& a, const dt40::QCLEntry& b);
// Adds `entry` at its place; answers its position.
std::size_t addInOrder(rt::Queue<dt40::QCLEntry>& list, const dt40::QCLEntry& entry);
// Writes `entry` back over the one at `pos` and moves it to its place; answers its new
// position (0, nothing changed, when there is no entry at `pos`).
std::size_t putInOrder(rt::Queue<dt40::QCLEntry>& list, std::size_t pos, const dt40::QCLEntry& entry);
void sortInOrder(rt::Queue<dt40::QCLEntry>& list);

}  // namespace kelvo::data
