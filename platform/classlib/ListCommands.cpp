// What a person asks of a list besides moving in it by hand: select, the toolbar, the
// pop-up menu, and the rows out as CSV (copy and export).

#include <algorithm>
#include <iterator>
#include <sstream>

#include "platform/classlib/BrowseClass.h"
#include "platform/runtime/Picture.h"
#include "platform/ui/Window.h"

namespace kelvo::classlib {
namespace {

std::string csvCell(const std::string& cell) {
  const bool quote = cell.find_first_of(",\"\r\n") != std::string::npos ||
                     (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!quote) return cell;
  std::string out = "\"";
  for (char ch : cell) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

}  // namespace

// The toolbar's navigation, then select, then the rows out. A window not called to select
// hides its select button for good, so its menu has no select item either.
void BrowseClass::setupPopup() {
  Popup.Kill();
  Popup.Init(*window_, control_);
  Popup.AddItem("&Primero", "top");
  Popup.AddItem("Página a&nterior", "pageup");
  Popup.AddItem("&Anterior", "up");
  Popup.AddItem("&Siguiente", "down");
  Popup.AddItem("Página si&guiente", "pagedown");
  Popup.AddItem("Ú&ltimo", "bottom");
  if (SelectControl && !(HideSelect && Manager && Manager->Request() != SelectRecord))
    Popup.AddItem("S&eleccionar", "select");
  Popup.AddItem("&Copiar", "copy");
  Popup.AddItem("E&xportar...", "export");
}

int BrowseClass::TakeSelect() {
  if (!SelectControl || !window_ || !Manager) return 0;
  if (HideSelect && Manager->Request() != SelectRecord) return 0;
  if (!window_->usable(SelectControl) || Empty()) return 0;
  loadSelected();
  Manager->SetResponse(RequestCompleted);
  return 1;
}

namespace {
constexpr ui::ScrollAction kMoves[] = { ui::ScrollAction::Top,  ui::ScrollAction::PageUp,   ui::ScrollAction::Up,
                                        ui::ScrollAction::Down, ui::ScrollAction::PageDown, ui::ScrollAction::Bottom };
constexpr int kToolbarMoves[] = { ToolbarClass::Top,  ToolbarClass::PageUp,   ToolbarClass::Up,
                                  ToolbarClass::Down, ToolbarClass::PageDown, ToolbarClass::Bottom };
}  // namespace

bool BrowseClass::TakeToolbar(int action) {
  if (action == ToolbarClass::Select) return TakeSelect() == 1;
  for (std::size_t i = 0; i < std::size(kMoves); ++i) {
    if (kToolbarMoves[i] != action) continue;
    scroll(kMoves[i]);
    refreshWindow();
    followSelection();
    return true;
  }
  return false;
}

int BrowseClass::TakePopup(std::string_view item) {
  // The moving items are named as the moves are ("pageup").
  for (ui::ScrollAction action : kMoves) {
    if (item != ui::scrollName(action)) continue;
    scroll(action);
    refreshWindow();
    followSelection();
    return Level::Notify;
  }
  if (item == "select") return TakeSelect() == 1 ? Level::Notify : Level::Benign;
  if ((item == "copy" || item == "export") && window_) {
    ui::Window* window = window_;
    // The rows are read only once the back end knows where they go (after the file dialog).
    // A read stopped half-way (the window closing) or failed gives no text: never half a list.
    const bool done = window->deliverText(item == "copy" ? ui::TextDelivery::Copy : ui::TextDelivery::Export,
                                          [this, window]() -> std::optional<std::string> {
                                            window->waitCursor(true);
                                            std::ostringstream csv;
                                            const int level = ExportCsv(csv);
                                            window->waitCursor(false);
                                            if (level != Level::Benign) return std::nullopt;
                                            return csv.str();
                                          });
    return done ? Level::Notify : Level::Benign;
  }
  return Level::Benign;
}

int BrowseClass::AskPopup() {
  if (!UsePopup || !window_) return Level::Benign;
  for (ui::ScrollAction move : kMoves) Popup.SetItemEnabled(ui::scrollName(move), !Empty());
  if (SelectControl)
    Popup.SetItemEnabled("select", window_->usable(SelectControl) && !Empty() &&
                                       !(HideSelect && Manager && Manager->Request() != SelectRecord));
  const std::string chosen = Popup.Ask();
  if (chosen.empty() || !Popup.ItemEnabled(chosen)) return Level::Benign;
  return TakePopup(chosen);
}

int BrowseClass::ExportCsv(std::ostream& out) {
  // The columns a person sees (those with a width), headed as on screen. A number's picture
  // pads it to its width to align it; the padding is not part of the value.
  std::vector<std::size_t> shown;
  std::vector<bool> number;
  const bool headed = formatter_ && window_;  // else no format to go by: every cell
  if (headed) {
    const auto& cols = window_->def(control_).list.columns;
    for (std::size_t i = 0; i < cols.size(); ++i) {
      if (cols[i].width <= 0) continue;
      shown.push_back(i);
      const auto picture = rt::Picture::parse(cols[i].picture);
      number.push_back(picture && picture->kind() == rt::Picture::Kind::Number);
      out << (shown.size() > 1 ? "," : "") << csvCell(cols[i].heading);
    }
    out << "\r\n";
  }
  std::vector<ui::Row> rows;
  const int read = readAll(rows);
  for (const ui::Row& row : rows) {
    if (!headed) {
      shown.resize(row.size());
      for (std::size_t i = 0; i < row.size(); ++i) shown[i] = i;
      number.assign(row.size(), false);
    }
    for (std::size_t c = 0; c < shown.size(); ++c) {
      std::string_view cell = shown[c] < row.size() ? std::string_view(row[shown[c]]) : std::string_view();
      if (number[c]) cell.remove_prefix(std::min(cell.find_first_not_of(' '), cell.size()));
      out << (c ? "," : "") << csvCell(std::string(cell));
    }
    out << "\r\n";
  }
  return out && read == Level::Benign ? Level::Benign : Level::Fatal;
}

std::string BrowseClass::CsvText() {
  std::ostringstream s;
  ExportCsv(s);
  return s.str();
}

}  // namespace kelvo::classlib
