// The preventives of a crew: the crew code typed or looked up (Kevlo:SlcTCU), the crew's
// assignments with their preventive, and the selected preventive's instructions and
// materials; a mark where the preventive is done.
#include "kelvo/consultations/Consultations.h"
#include "kelvo/lists/Detail.h"
#include "kelvo/lists/ListWindow.h"

namespace kelvo::consultations {

namespace {

const lists::WindowDecl kSlcMSICUA{
  .lists = { { .view = { .primary = "CUA",
                         .joins = { { .key = "TCU:TCULLAVE", .from = { "CUA:NMB_CUAD" }, .fields = { "TCU:NMB_CUAD" } },
                                    { .key = "MSI:MSILLAVE",
                                      .from = { "CUA:NRO_MAQUINA", "CUA:PERIOD" },
                                      .fields = { "MSI:DESCRIPCION", "MSI:NRO_MAQUINA", "MSI:PERIOD", "MSI:CUMPL" } },
                                    { .key = "TPE:TPELLAVE",
                                      .from = { "MSI:PERIOD" },
                                      .fields = { "TPE:DESCRIP", "TPE:PERIOD" } },
                                    { .key = "MAQ:MAQLLAVE",
                                      .from = { "MSI:NRO_MAQUINA" },
                                      .fields = { "MAQ:DESCRIPCION", "MAQ:NRO_MAQUINA" } } } },
               .list = "?BROWSE:1",
               .orders = { { .key = "CUA:CUALLAVE2",
                             .ranges = { { .field = "CUA:NMB_CUAD", .equals = "GLO:NMB_CUAD" } },
                             .locator = { .kind = classlib::Locator::Step, .field = "CUA:NRO_MAQUINA" } } },
               .carried = { "CUA:NMB_CUAD", "TCU:NMB_CUAD", "TPE:PERIOD", "MAQ:NRO_MAQUINA" },
               // "¹" (the mark character B9) where the row's preventive is done.
               .computed = { { .into = "LOC:SI", .field = "MSI:CUMPL", .equals = "S", .then = "\u00B9" } } },
             // The selected assignment's preventive: both its equipment and its period through
             // the relation with MSI, a step locator on the field after them.
             lists::childOf(
                 "MSI", {},
                 { .list = "?LIST",
                   .view = { .primary = "INS", .joins = { { .key = "TIN:TINLLAVE", .from = { "INS:NRO_INST" } } } },
                   .key = "INS:INSLLAVE",
                   .carried = { "INS:NRO_MAQUINA" },
                   .ranged = "PERIOD",
                   .locator = "SEC" }),
             lists::childOf(
                 "MSI", {},
                 { .list = "?LIST:3",
                   .view = { .primary = "MAT", .joins = { { .key = "TMA:TMALLAVE", .from = { "MAT:MATERIAL" } } } },
                   .key = "MAT:MATLLAVE",
                   .carried = { "MAT:NRO_MAQUINA", "TMA:MATERIAL" },
                   .ranged = "PERIOD",
                   .locator = "MATERIAL" }) },
  .locals = { { "LOC:SI", lists::Local::Text, 1 } },
  .buttons = { { .control = "?BUTTON5", .call = "KEVLO:SLCTCT" } },
  .lookups = { { .entry = "?GLO:NMB_CUAD",
                 .key = "TCU:TCULLAVE",
                 .field = "TCU:NMB_CUAD",
                 .call = "KEVLO:SLCTCU",
                 .button = "?CALLLOOKUP" } },
  .frame = { .guarded = { "?CallLookup", "?glo:nmb_cuad", "?Close", "?Help", "?Button5" },
             .tables = { .primary = "CUA", .use = { "TCU" } } },
};

}  // namespace

void SLCMSICUA() { lists::run(kSlcMSICUA); }

}  // namespace kelvo::consultations
