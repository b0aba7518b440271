// The instructions of the preventive in the MSI buffer, with their texts.
#include "kelvo/lists/ListWindow.h"
#include "kelvo/lists/Lists.h"
#include "kelvo/lists/Shared.h"

namespace kelvo::lists {

namespace {

ListViews views("Kevlo:SlcINS",
                { { .primary = "INS", .joins = { { .key = "TIN:TINLLAVE", .from = { "INS:NRO_INST" } } } } });

const frame::WindowSpec kSlcINS{
  .procedure = "Kevlo:SlcINS",
  .resource = "Kelvo$Kelvo006",
  .closeControl = "?Close",
  .guarded = { "?Select:2", "?Close", "?Help" },
  .tables = { .primary = "INS", .openRelated = true, .use = { "MSI" } },
  .helpControl = "?Help",
  .views = &views,
};

const classlib::ListDecl kInstructions = ofPreventive(
    "INS",
    {
        .list = "?Browse:1",
        .select = "?Select:2",
        .orders = { { .key = "INS:INSLLAVE", .locator = { .kind = classlib::Locator::Step, .field = "INS:PERIOD" } } },
        .fields = { "INS:SEC", "TIN:NRO_INST", "TIN:INSTRUCCION", "INS:F_CUMPL", "INS:NRO_MAQUINA", "INS:PERIOD" },
    });

}  // namespace

void SLCINS() { runList(kSlcINS, kInstructions); }

}  // namespace kelvo::lists
