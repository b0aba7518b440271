#pragma once
// Spanish summaries for the person at the terminal: of a generation run, and of an existing
// module database (row counts per table and a few rows worth looking at).

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/db/Driver.h"
#include "platform/runtime/Types.h"
#include "tools/DemoDb.h"

namespace kelvo::tools {

// 1234567 -> "1.234.567"
std::string groupedNumber(std::int64_t value);
// 12.345 -> "12,3"
std::string spanishSeconds(double seconds);

// Tables with their rows and seconds, then the totals.
void printLoadReport(const LoadReport& report, std::ostream& out);

// Row counts of the module's tables (unless withCounts is false) and some sample rows:
// equipment, preventives due in the next two weeks from `today`, repairs overdue on `today`.
// Reads only.
void printDatabaseSummary(db::Connection& conn, rt::Date today, std::ostream& out, bool withCounts = true);

}  // namespace kelvo::tools
