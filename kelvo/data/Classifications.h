#pragma once
// The ten organisational classifications the module knows, each tied to its column of the
// preventive plan (MSI, addressed as "A" in the consultation's SQL) and to its row of the
// location viewer; and the order GLO:QCL is kept in.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dt40/Variables.h"
#include "platform/runtime/Queue.h"

namespace kelvo::data {

struct Classification {
  int row;                      // 1..10: the location viewer's row
  std::string_view identifier;  // "Sucursal", as VERDTR answers it
  std::string_view column;      // "A.SUCURSAL": QCL:CAMPO
  std::string_view field;       // "MSI:SUCURSAL"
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

// A value of a classification: per company in DTX (`perCompany`), else general in DTS.
// Clears that table's buffer, sets the classification, the code and (DTX) the company, and
// fetches by the table's key (DTX:DTXLLAVE, DTS:DTSLLAVE), putting the table into use first.
// 0: found, the buffer holds the row; 5: none, the buffer holds what was set; 3: a read
// error, reported through the table's error manager.
int fetchValue(bool perCompany, std::string_view classification, std::string_view code, std::string_view company);
// DTX:CODIGO or DTS:CODIGO, DTX:DESCRIPCION or DTS:DESCRIPCION, as the buffer holds them.
std::string valueCode(bool perCompany);
std::string valueDescription(bool perCompany);

// One row of the location viewer.
struct LocationLine {
  bool shown = false;       // the company uses the classification: its prompt is visible
  std::string prompt;       // QCL:PROMPT
  std::string description;  // the description of the preventive's value ("" when none)
};
// The preventive in the MSI buffer as the viewer shows it: for each entry of `list` whose
// identifier is one of the ten, its row's prompt and the description of the preventive's
// value (looked up in DTX for `company` or in DTS). A second entry of the same row fills
// it again.
std::array<LocationLine, 10> describeLocation(const rt::Queue<dt40::QCLEntry>& list, std::string_view company);

}  // namespace kelvo::data
