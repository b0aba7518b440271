#pragma once
// A window's state as one JSON object, as a person would see it:
//   {"window": PROCEDURE, "title": T,
//    "controls": [{"use", "kind", "visible", "enabled", "text"}, ...], "focus": USE}
// every control in resource order, "text" as the control shows it (its picture applied),
// blanks trimmed on both sides. A list adds "columns": [{"group", "heading"}],
// "rows": [[cell texts]] (the rows on view, trimmed) and "selected" (1-based, 0 for none);
// columns of width 0 are not shown and so not dumped. A sheet adds "selected": its tab; a check
// box or radio "checked".
// "focus" is the use label of the control that has the focus ("" for none).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/ListSource.h"
#include "platform/ui/Window.h"

namespace kelvo::ui {

nlohmann::ordered_json dumpJson(const Window& window);
std::string dumpLine(const Window& window);  // one line, no trailing newline

// The shown columns' cells of `rows`, trimmed, as a JSON array of arrays.
nlohmann::ordered_json rowsJson(const Window& window, int list, const std::vector<Row>& rows);

std::string trimmed(std::string_view text);  // blanks off both ends

}  // namespace kelvo::ui
