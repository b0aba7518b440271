#pragma once
// A list's rows outside its window: the pop-up's "Exportar..." (CSV for programs, CSV for a
// Spanish spreadsheet, an XLSX workbook), "Imprimir..." and "Exportar PDF..." (the list as a
// report). Every row of the list's range is read from its view a batch at a time and written
// as it comes, never held whole; the columns are those a person sees, headed as on screen.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/ui/Report.h"

namespace kelvo::classlib {

class BrowseClass;

enum class CsvKind {
  Program,  // RFC 4180: commas, a point before decimals
  Spanish,  // semicolons, decimal comma, a UTF-8 byte-order mark, as Spanish spreadsheets read it
};

// Level::Benign when every row was written, Level::Fatal when the read stopped or failed.
int WriteCsv(BrowseClass& list, std::ostream& out, CsvKind kind);
// The rows as a workbook of one sheet: dates as dates, numbers as numbers. "" when written,
// nullopt when the read stopped or failed, else why not (Spanish).
std::optional<std::string> WriteXlsx(BrowseClass& list, const std::string& path);
// The list as a report (title, the values shown above it, headings with their groups), its
// rows streamed from the view. `stopped` is set when the read stopped or failed.
ui::Report ListReport(BrowseClass& list, bool& stopped);

// The pop-up items "export", "print" and "pdf": Level::Notify when something was delivered.
int TakeOutputItem(BrowseClass& list, std::string_view item);

}  // namespace kelvo::classlib
