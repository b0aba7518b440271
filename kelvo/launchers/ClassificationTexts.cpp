#include "kelvo/launchers/ClassificationTexts.h"

#include "platform/runtime/Text.h"
#include "platform/vora/Vora.h"

namespace kelvo::launchers {

ClassificationTexts buildClassificationTexts(const rt::Queue<dt40::QCLEntry>& list) {
  ClassificationTexts t;
  try {
    for (const dt40::QCLEntry& e : list) {
      if (e.CNS <= 0) continue;
      const std::string_view campo = rt::clip(e.CAMPO.view());
      if (campo.empty()) continue;
      const std::string column = rt::upper(campo);
      const std::string piece = column + " >= " + vora::FNSQLFMT(rt::clip(e.DESDE.view())) + " AND " + column +
                                " <= " + vora::FNSQLFMT(rt::clip(e.HASTA.view()));
      ++t.included;
      if (t.included > 1) {
        t.order += "," + column;
        t.filter += " And " + piece;
      } else {
        t.order = std::string(campo);
        t.filter = piece;
      }
    }
  } catch (const vora::SqlTextError& e) {
    return { {}, {}, t.included, e.what() };
  }
  if (rt::utf8Length(t.filter) > kClassificationTextMax || rt::utf8Length(t.order) > kClassificationTextMax)
    return { {},
             {},
             t.included,
             "La condición de clasificación pasa de " + std::to_string(kClassificationTextMax) +
                 " caracteres. Indique menos clasificaciones." };
  return t;
}

std::string trcStatement(std::string_view company) {
  return "SELECT * FROM TRC  WHERE  TRC.COMPANIA = " + vora::FNSQLFMT(company) + " ORDER BY TRC.INDICE ";
}

}  // namespace kelvo::launchers
