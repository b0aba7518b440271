/*
 * Builds JSON from a Window it only reads. dumpLine serialises what dumpJson returns; dumpJson
 * walks window.states() and, for a list, hands the rows of one listPage() call to rowsJson. The
 * headings and the cells are filtered by the same test, width above 0, in two separate places, so
 * both must change together or headings and cells stop lining up.
 */
#include "platform/ui/Dump.h"

namespace kelvo::ui {

// Only the space character counts as blank; tabs and line breaks stay. Text of nothing but spaces
// returns early, before substr could be given npos. For "  ab " first is 2 and last is 3, so the
// length is 2.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

namespace {

// Indices of the columns a person sees: every column of the format with a width; a list
// with no format shows every cell.
std::vector<std::size_t> shownColumns(const ListFormat& format, std::size_t cells) {
  // The indices refer to the whole row, hidden columns included: widths 40, 0, 20 give 0 and 2.
  std::vector<std::size_t> out;
  if (format.columns.empty()) {
    for (std::size_t i = 0; i < cells; ++i) out.push_back(i);
    return out;
  }
  for (std::size_t i = 0; i < format.columns.size(); ++i)
    if (format.columns[i].width > 0) out.push_back(i);
  return out;
}

}  // namespace

nlohmann::ordered_json rowsJson(const Window& window, int list, const std::vector<Row>& rows) {
  const ListFormat& format = window.def(list).list;
  // The longest row counts only for a list without a format, where it sets how many cells each row
  // gets.
  std::size_t widest = 0;
  for (const Row& r : rows) widest = std::max(widest, r.size());
  const auto columns = shownColumns(format, widest);
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const Row& r : rows) {
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    // A row too short for a column gets an empty text, so the inner arrays all have the same
    // length.
    for (std::size_t i : columns) cells.push_back(i < r.size() ? trimmed(r[i]) : std::string());
    out.push_back(std::move(cells));
  }
  return out;
}

nlohmann::ordered_json dumpJson(const Window& window) {
  nlohmann::ordered_json controls = nlohmann::ordered_json::array();
  for (const ControlState& s : window.states()) {
    nlohmann::ordered_json c;
    c["use"] = s.use;
    c["kind"] = std::string(kindName(s.kind));
    c["visible"] = s.visible;
    c["enabled"] = s.enabled;
    c["text"] = trimmed(s.shown);
    if (s.kind == Kind::List) {
      const ListFormat& format = window.def(s.number).list;
      nlohmann::ordered_json columns = nlohmann::ordered_json::array();
      for (const ColumnDef& col : format.columns) {
        if (col.width <= 0) continue;
        std::string group;
        // col.group is 1-based. Testing the range before subtracting keeps 0 from becoming a huge
        // index; a column outside the range is dumped with an empty group.
        if (col.group >= 1 && col.group <= static_cast<int>(format.groups.size()))
          group = format.groups[static_cast<std::size_t>(col.group - 1)].heading;
        columns.push_back({ { "group", group }, { "heading", col.heading } });
      }
      const ListPage page = window.listPage(s.number);
      c["columns"] = std::move(columns);
      c["rows"] = rowsJson(window, s.number, page.rows);
      c["selected"] = page.selected;
    } else if (s.kind == Kind::Sheet) {
      c["selected"] = s.tab;
    } else if (s.kind == Kind::Check || s.kind == Kind::Radio) {
      c["checked"] = s.checked;
    }
    controls.push_back(std::move(c));
  }
  nlohmann::ordered_json j;
  j["window"] = window.procedure();
  j["title"] = window.title();
  j["controls"] = std::move(controls);
  const int focus = window.focus();
  j["focus"] = focus > 0 ? window.def(focus).use : std::string();
  return j;
}

std::string dumpLine(const Window& window) {
  // Text from the database may hold bytes that are not UTF-8; show them replaced rather
  // than fail the dump.
  return dumpJson(window).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace kelvo::ui
