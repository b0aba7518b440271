#pragma once
// Paints a list's report (ui::Report) onto a paged device: a printer, the print preview's
// printer, or a PDF. Rows are painted as the report gives them, a page at a time, so a long
// list is never held whole. Any thread: painting on printers and PDF writers is safe off the
// GUI thread, as long as one thread paints a device at a time.

#include <QPageLayout>
#include <optional>
#include <string>

#include "platform/ui/Report.h"

class QPagedPaintDevice;

namespace kelvo::ui::qt {

// Portrait, or landscape when the columns are too wide for a portrait page.
QPageLayout::Orientation reportOrientation(const Report& report);

// Paints the whole report onto `device` (already set up: page size, margins, orientation),
// starting on its current page. False when the report's rows stopped (nothing more painted).
bool paintReport(const Report& report, QPagedPaintDevice& device);

// The report with its rows read once, now, into an unnamed temporary file of the process (in
// the system's temporary folder, gone with the last copy of the report's rows): it can then
// be painted again and again (a preview repaints on every change of page set-up, then
// prints) without reading the list again and without holding its rows in memory. nullopt
// when the rows stopped (`error` left empty) or the file could not be written (`error` says
// why, in Spanish).
std::optional<Report> spoolReport(const Report& report, std::string& error);

// Writes the report as a PDF (A4) to `path`: "" or why not, in Spanish. Needs a
// QGuiApplication (offscreen will do).
std::string paintReportPdf(const Report& report, const std::string& path);

// Makes paintReportPdf the PDF writer of back ends without a display (ui::setPdfWriter).
void installPdfWriter();

}  // namespace kelvo::ui::qt
