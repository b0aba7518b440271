#pragma once
// A list as a printed report (print, print preview, PDF): its title, the values the window
// shows above the list (dates, equipment, crew), the column headings with their groups, and
// the rows, streamed in order so that a report of any length is laid out page by page.
//
// The report is painted by the Qt layer, the only one that draws; it registers its PDF
// writer here so that back ends without a display (`kelvo script`) can write PDFs too.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ListSource.h"
#include "platform/ui/Resource.h"

namespace kelvo::ui {

class Window;

struct ReportColumn {
  std::string heading{};
  std::string group{};  // heading of the group it belongs to; "" for none
  int groupId = 0;      // adjacent columns with the same id share the group's heading
  int width = 0;        // dialog units, as on screen
  int chars = 0;        // characters its picture shows (0: unknown); the report makes room for them
  Align align = Align::Left;
};

struct Report {
  std::string title{};
  std::vector<std::pair<std::string, std::string>> parameters{};  // caption, value as shown
  std::vector<ReportColumn> columns{};
  // Calls `row` for every row of the list's range, in order, each with its cells in column
  // order. False when the read stopped (cancelled) or failed: then the report is not given.
  std::function<bool(const std::function<void(const Row&)>& row)> rows{};
};

// What the Qt layer gives: writes the report as a PDF to `path`; "" or why not, in Spanish.
using PdfWriter = std::function<std::string(const Report& report, const std::string& path)>;
void setPdfWriter(PdfWriter writer);
std::string writeReportPdf(const Report& report, const std::string& path);

// The report of a window's list: the window's title, the captioned values shown above the
// list (each a display or entry with the caption to its left on the same line), and the
// list's shown columns with their headings and groups. `rows` is left to the caller.
Report reportOf(const Window& window, int list);

}  // namespace kelvo::ui
