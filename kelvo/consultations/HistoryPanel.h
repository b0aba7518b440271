#pragma once
// What the three maintenance history consultations share: the history view (HMP with its
// period's and its equipment's descriptions) and the history detail panel, the preventive
// detail panel over the history tables, whose children are tied to the selected row by
// equipment, period and date.
#include "kelvo/lists/PreventivePanel.h"

namespace kelvo::consultations {

classlib::ViewDecl historyView();
// `estimated`, `real`: the crew-hour totals ("LOC:H_ES", "LOC:H_R"); `workers`: the button
// that hands the selected crew in GLO:NMB_CUAD to the workers window.
lists::PanelDecl historyPanel(std::string estimated, std::string real, std::string workers);
// "LOC:ES" worked out from a code of the row: `then` when `field` holds `code`.
classlib::ComputedDecl historyText(std::string field, std::string code, std::string then, std::string otherwise);

}  // namespace kelvo::consultations
