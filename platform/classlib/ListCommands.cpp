// What a person asks of a list besides moving in it by hand: select, the toolbar, the
// pop-up menu, and the rows out (copy as CSV; export, print and PDF in BrowseExport).

#include <algorithm>
#include <iterator>
#include <sstream>

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/BrowseExport.h"
#include "platform/db/ReadGroup.h"
#include "platform/ui/Window.h"

namespace kelvo::classlib {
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
  Popup.AddItem("&Imprimir...", "print");
  Popup.AddItem("Exportar P&DF...", "pdf");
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

void BrowseClass::readAndFollow(const std::function<void()>& read) {
  const db::ReadGroup reads;
  read();
  refreshWindow();
  followSelection();
}

bool BrowseClass::TakeToolbar(int action) {
  if (action == ToolbarClass::Select) return TakeSelect() == 1;
  for (std::size_t i = 0; i < std::size(kMoves); ++i) {
    if (kToolbarMoves[i] != action) continue;
    readAndFollow([&] { scroll(kMoves[i]); });
    return true;
  }
  return false;
}

int BrowseClass::TakePopup(std::string_view item) {
  // The moving items are named as the moves are ("pageup").
  for (ui::ScrollAction action : kMoves) {
    if (item != ui::scrollName(action)) continue;
    readAndFollow([&] { scroll(action); });
    return Level::Notify;
  }
  if (item == "select") return TakeSelect() == 1 ? Level::Notify : Level::Benign;
  if (item == "export" || item == "print" || item == "pdf") return TakeOutputItem(*this, item);
  if (item == "copy" && window_) {
    ui::Window* window = window_;
    // The rows are read only once the back end knows where they go. A read stopped half-way
    // (the window closing) or failed gives no text: never half a list.
    const bool done = window->deliverText(ui::TextDelivery::Copy, [this, window]() -> std::optional<std::string> {
      ui::WaitCursor wait(window);
      std::ostringstream csv;
      const int level = ExportCsv(csv);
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

int BrowseClass::ExportCsv(std::ostream& out) { return WriteCsv(*this, out, CsvKind::Program); }

std::string BrowseClass::CsvText() {
  std::ostringstream s;
  ExportCsv(s);
  return s.str();
}

}  // namespace kelvo::classlib
