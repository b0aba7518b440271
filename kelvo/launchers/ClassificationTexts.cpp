/*
 * Fills the list of classifications a person ranks, and turns the ranked ones into an SQL
 * condition and order. Entries are loaded without a priority, so none counts for the texts until
 * it gets one above 0; the stored order of the list then sets the order of the columns. A value no
 * SQL literal can carry reaches the callers of both list functions as a message, not as an
 * exception.
 */
#include "kelvo/launchers/ClassificationTexts.h"

#include "kelvo/data/Classifications.h"
#include "platform/classlib/Level.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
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
    // The range is built before the counter moves, so the count here is of the entries finished
    // before the one that failed; their texts are dropped.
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

int loadClassifications(rt::Queue<dt40::QCLEntry>& list, std::string_view company, std::string& error) {
  list.free();
  error.clear();
  classlib::FileManager& trc = dt40::AccessTRC();
  std::string statement;
  try {
    statement = trcStatement(company);
  } catch (const vora::SqlTextError& e) {
    error = e.what();
    return classlib::Level::Fatal;
  }
  if (trc.UseFile() != classlib::Level::Benign || trc.SetSQL(statement) != classlib::Level::Benign) {
    error = trc.ErrorText() + " " + trc.DriverErrorText();
    return classlib::Level::Fatal;
  }
  rt::Long loaded = 0;
  while (trc.Next() == classlib::Level::Benign) {
    dt40::GLO().INDICE = dt40::TRC().INDICE.view();
    dt40::QCLEntry e;
    // This lookup comes before the reads of DTR below, which take the flag and label from the row
    // it leaves in that buffer.
    e.CLASIFICA = rt::utf8Left(vora::VERDTR(rt::clip(dt40::GLO().INDICE.view())), 60);
    e.IND_CIA = dt40::DTR().IND_CIA;
    e.PROMPT = dt40::DTR().NOMBRE.view();
    if (rt::clip(e.PROMPT.view()).empty()) e.PROMPT = e.CLASIFICA.view();
    if (e.CLASIFICA.view().empty()) continue;
    e.CLASIFICA_COPIA = e.CLASIFICA.view();
    if (const data::Classification* c = data::findClassification(e.CLASIFICA.view())) e.CAMPO = c->column;
    // Numbered from 1 over the entries kept; the classification form finds its entry again by this
    // number, since the position changes with the priority.
    e.LOADED = ++loaded;
    data::addInOrder(list, e);
  }
  return classlib::Level::Benign;
}

std::string trcStatement(std::string_view company) {
  return "SELECT * FROM TRC  WHERE  TRC.COMPANIA = " + vora::FNSQLFMT(company) + " ORDER BY TRC.INDICE ";
}

}  // namespace kelvo::launchers
