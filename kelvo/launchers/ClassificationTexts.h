#pragma once
// The texts the classification filter hands to the consultation by location: the SQL
// condition (GLO:FILTRADO) and the SQL order (GLO:ORDEN) made from GLO:QCL, and the
// statement that reads a company's classifications from TRC.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dt40/Variables.h"
#include "platform/runtime/Queue.h"

namespace kelvo::launchers {

// What GLO:FILTRADO and GLO:ORDEN hold at most.
inline constexpr std::size_t kClassificationTextMax = 10039;

struct ClassificationTexts {
  std::string filter;        // "A.AREA >= '01' AND A.AREA <= '05' And A.SUCURSAL >= ..."
  std::string order;         // "A.AREA,A.SUCURSAL"
  std::size_t included = 0;  // entries that went into them
  std::string refused;       // why no texts could be made (Spanish); "" when they were
};

// Walks `list` in its stored order: every entry with a priority above 0 and an SQL column
// adds one closed range (bounds as FNSQLFMT writes them, an empty bound included) to the
// condition, joined by " And ", and its column to the order, joined by ",". An entry with
// no column (its identifier is none of the ten) adds nothing. A bound no literal can carry,
// or texts longer than kClassificationTextMax, give empty texts and `refused`: a cut
// condition never reaches the database.
ClassificationTexts buildClassificationTexts(const rt::Queue<dt40::QCLEntry>& list);

// Empties `list` and loads into it, priority 0 and in TRC.INDICE order, one entry per
// classification of `company` (TRC, through trcStatement) whose definition VERDTR finds:
// identifier, label (the identifier when the definition has none), per-company flag, and
// the SQL column of its row of the ten ("" for an identifier that is none of them).
// GLO:INDICE ends as the last index read. 0, or 3 with `error` set (the statement refused,
// with the driver's text; the list is then empty).
int loadClassifications(rt::Queue<dt40::QCLEntry>& list, std::string_view company, std::string& error);

// "SELECT * FROM TRC  WHERE  TRC.COMPANIA = '<company>' ORDER BY TRC.INDICE ", whole
// whatever the company's length. Throws vora::SqlTextError for a company no literal carries.
std::string trcStatement(std::string_view company);

}  // namespace kelvo::launchers
