/*
 * Builds the declarations the history windows share, as plain data: nothing is opened or read
 * here. One function describes the main list's rows, one the three child lists under it, and one a
 * computed text column.
 */
#include "kelvo/consultations/HistoryPanel.h"

#include <utility>

namespace kelvo::consultations {

classlib::ViewDecl historyView() {
  return {
    .primary = "HMP",
    .joins = { { .key = "TPE:TPELLAVE", .from = { "HMP:PERIOD" }, .fields = { "TPE:DESCRIP", "TPE:PERIOD" } },
               { .key = "MAQ:MAQLLAVE",
                 .from = { "HMP:NRO_MAQUINA" },
                 .fields = { "MAQ:DESCRIPCION", "MAQ:NRO_MAQUINA" } } },
  };
}

// Tables and list controls are fixed; only the names that differ by window are passed in, such as
// "?Button4" in one and "?Button16" in another.
lists::PanelDecl historyPanel(std::string estimated, std::string real, std::string workers) {
  return {
    .master = "HMP",
    .matched = { "PERIOD", "F_MP" },
    .instructions = { .list = "?LIST",
                      .view = { .primary = "HIN" },
                      .key = "HIN:HINLLAVE",
                      .carried = { "HIN:NRO_MAQUINA", "HIN:PERIOD", "HIN:F_MP" } },
    .crews = { .list = "?LIST:2",
               .view = { .primary = "HCD", .joins = { { .key = "TCU:TCULLAVE", .from = { "HCD:NMB_CUAD" } } } },
               .key = "HCD:HCDLLAVE",
               .carried = { "HCD:NRO_MAQUINA", "HCD:PERIOD", "HCD:F_MP", "TCU:NMB_CUAD" } },
    .materials = { .list = "?LIST:3",
                   .view = { .primary = "HMT", .joins = { { .key = "TMA:TMALLAVE", .from = { "HMT:MATERIAL" } } } },
                   .key = "HMT:HMTLLAVE",
                   .carried = { "HMT:NRO_MAQUINA", "HMT:PERIOD", "HMT:F_MP", "TMA:MATERIAL" } },
    .estimated = std::move(estimated),
    .real = std::move(real),
    .workers = { .control = std::move(workers),
                 .call = "KEVLO:SLCTCTHMP",
                 .copy = { { "HCD:NMB_CUAD", "GLO:NMB_CUAD" } } },
  };
}

// With "P", "Preventivo" and "Correctivo", a row holding P shows the first text and other codes
// the second. The target is fixed, so the window must declare LOC:ES long enough for both:
// "Periodicidad" needs 12.
classlib::ComputedDecl historyText(std::string field, std::string code, std::string then, std::string otherwise) {
  return { .into = "LOC:ES",
           .field = std::move(field),
           .equals = std::move(code),
           .then = std::move(then),
           .otherwise = std::move(otherwise) };
}

}  // namespace kelvo::consultations
