#pragma once
// Paints a list's report (ui::Report) onto a paged device: a printer, the print preview's
// printer, or a PDF. Rows are painted as the report gives them, a page at a time, so a long
// list is never held whole. Any thread: painting on printers and PDF writers is safe off the
// GUI thread, as long as one thread paints a device at a time.

#include <QPageLayout>
#include <string>

#include "platform/ui/Report.h"

class QPagedPaintDevice;

namespace kelvo::ui::qt {

// Portrait, or landscape when the columns are too wide for a portrait page.
QPageLayout::Orientation reportOrientation(const Report& report);

// Paints the whole report onto `device` (already set up: page size, margins, orientation),
// starting on its current page. False when the report's rows stopped (nothing more painted).
bool paintReport(const Report& report, QPagedPaintDevice& device);

// Writes the report as a PDF (A4) to `path`: "" or why not, in Spanish. Needs a
// QGuiApplication (offscreen will do).
std::string paintReportPdf(const Report& report, const std::string& path);

// Makes paintReportPdf the PDF writer of back ends without a display (ui::setPdfWriter).
void installPdfWriter();

}  // namespace kelvo::ui::qt
