#include "platform/ui/Report.h"

#include <cstdlib>
#include <mutex>

#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Window.h"

namespace kelvo::ui {

namespace {

std::mutex writerMutex;
PdfWriter& pdfWriter() {
  static PdfWriter writer;
  return writer;
}

bool isValue(Kind k) { return k == Kind::String || k == Kind::Entry || k == Kind::Spin || k == Kind::Combo; }
bool isCaption(Kind k) { return k == Kind::Label || k == Kind::Prompt; }

// "Cuadrilla : " -> "Cuadrilla"; "&Fecha" -> "Fecha".
std::string captionText(std::string_view text) {
  std::string s = popupItemLabel(text);
  while (!s.empty() && (s.back() == ' ' || s.back() == ':' || s.back() == '.')) s.pop_back();
  std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

}  // namespace

void setPdfWriter(PdfWriter writer) {
  std::lock_guard lock(writerMutex);
  pdfWriter() = std::move(writer);
}

std::string writeReportPdf(const Report& report, const std::string& path) {
  PdfWriter writer;
  {
    std::lock_guard lock(writerMutex);
    writer = pdfWriter();
  }
  if (!writer) return "Este programa no puede escribir archivos PDF.";
  return writer(report, path);
}

Report reportOf(const Window& window, int list) {
  Report r;
  r.title = window.title();
  const ControlDef& listDef = window.def(list);
  int lastCaption = -1;
  // The values above the list, each under the caption nearest to its left on its line; a
  // value with no caption of its own (a description beside a code) joins the one before.
  for (int n = 1; n <= window.controlCount(); ++n) {
    const ControlDef& d = window.def(n);
    if (!isValue(d.kind) || !window.visible(n) || d.at.y >= listDef.at.y) continue;
    const std::string value(rt::clip(window.shownText(n)));
    int caption = 0;
    for (int c = 1; c <= window.controlCount(); ++c) {
      const ControlDef& cd = window.def(c);
      if (!isCaption(cd.kind) || !window.visible(c) || std::abs(cd.at.y - d.at.y) > 4 || cd.at.x >= d.at.x) continue;
      if (!caption || cd.at.x > window.def(caption).at.x) caption = c;
    }
    // A caption already used by an earlier value, or none: the value continues the
    // parameter before it.
    if ((caption == 0 || caption == lastCaption) && !r.parameters.empty()) {
      if (!value.empty()) r.parameters.back().second += (r.parameters.back().second.empty() ? "" : "  ") + value;
      continue;
    }
    lastCaption = caption;
    const std::string label = caption ? captionText(window.text(caption)) : std::string();
    r.parameters.emplace_back(label, value);
  }
  const ListFormat& format = listDef.list;
  for (const ColumnDef& c : format.columns) {
    if (c.width <= 0) continue;
    ReportColumn col{ .heading = c.heading, .groupId = c.group, .width = c.width, .align = c.align };
    if (const auto picture = rt::Picture::parse(c.picture)) col.chars = picture->width();
    if (c.group >= 1 && static_cast<std::size_t>(c.group) <= format.groups.size())
      col.group = format.groups[static_cast<std::size_t>(c.group - 1)].heading;
    r.columns.push_back(std::move(col));
  }
  return r;
}

}  // namespace kelvo::ui
