// The consultation of preventives by location: the preventives whose classifications lie in
// the ranges the classification filter built (GLO:FILTRADO), ordered by those
// classifications in priority order (GLO:ORDEN) and then by department and preventive; a
// button shows the selected preventive's location.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/lists/ListWindow.h"

namespace kelvo::consultations {

namespace {

const lists::WindowDecl kSlcMSIubicacion{
  .lists = { {
      .view = { .primary = "MSI",
                .joins = { { .key = "TPE:TPELLAVE", .from = { "MSI:PERIOD" } },
                           { .key = "MAQ:MAQLLAVE", .from = { "MSI:NRO_MAQUINA" } } } },
      .list = "?BROWSE:1",
      .orders = { { .key = "MSI:MSILLAVE2", .locator = { .kind = classlib::Locator::Step, .field = "MSI:DPTO" } } },
      .carried = { "MSI:COMPANIA", "MSI:SUCURSAL", "MSI:AREA", "MSI:SECCION", "MSI:UBICACION", "MSI:DPTO", "MSI:OFICIO",
                   "MSI:NIVEL", "MSI:CCOSTO", "MSI:GRUPO", "MSI:SUBGRUPO", "TPE:PERIOD", "MAQ:NRO_MAQUINA" },
      // "Tipo": the maintenance type as the history consultations word it.
      .computed = { { .into = "LOC:TP",
                      .field = "MSI:TIPO_MP",
                      .equals = "U",
                      .then = "Operativas",
                      .otherwise = "Periodicidad" } },
      .sqlFilter = "GLO:FILTRADO",
      .sqlOrder = "GLO:ORDEN",
  } },
  .locals = { { "LOC:TP", lists::Local::Text, 12 },
              { "LOC:H_ES", lists::Local::Decimal, 0 },
              { "LOC:H_R", lists::Local::Decimal, 0 } },
  .buttons = { { .control = "?BUTTON3", .call = "KEVLO:WNDVERUBC" } },
  .frame = { .guarded = { "?Button3", "?Close", "?Help" },
             .tables = { .primary = "CUA", .openRelated = true, .also = { "ARE", "DPT" } } },
};

}  // namespace

void SLCMSIUBICACION() { lists::run(kSlcMSIubicacion); }

}  // namespace kelvo::consultations
