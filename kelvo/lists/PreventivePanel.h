#pragma once
// The preventive detail panel: under a list of preventives (or of maintenance carried out),
// the selected row's instructions, crews with the crew-hour totals, and materials. Each of
// the three is a child list of the master's table that follows the selected row: ranged on
// the equipment through the relation with the master, and checked on the other fields that
// name the row (the period; in the history, the period and the date) against the master's
// record buffer, both handed to the database, so a new selection seeks the few child rows.
// The crews list sums its hours into the two totals (by the database, one statement). A
// heading shows the master's description, and a workers button opens the selected crew's
// workers (update before, reset after).
//
// Declared once as data (planPanel(): MSI with INS/TIN, CUA/TCU, MAT/TMA); a window changes
// only what its layout changes, and attaches it after its own master list:
//
//   const lists::PanelDecl kPanel = lists::planPanel();
//   lists::ListViews views("Kevlo:SlcMSIUOP", lists::withPanel({kPreventivesView}, kPanel));
//   class SlcMSIUOP : public lists::ListWindow {
//     SlcMSIUOP() : ListWindow(kSpec) { AddList(master_, kPreventives); panel_.Attach(*this, 1); }
//     void BindWindow(ui::Window& w) override { panel_.Bind(w); }
//     int TakeAccepted() override { return panel_.TakeAccepted(*this, ListWindow::TakeAccepted()); }
//     lists::PreventivePanel<> panel_{kPanel};
//   };

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kelvo/lists/ListWindow.h"
#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/ViewManager.h"
#include "platform/runtime/Decimal.h"
#include "platform/ui/Binding.h"

namespace kelvo::ui {
class Window;
}

namespace kelvo::lists {

// One of the panel's lists: its control, its view (the child table and its catalogue), its
// key and its queue fields in order.
struct PanelList {
  std::string list{};  // "?LIST"
  classlib::ViewDecl view{};
  std::string key{};  // "INS:INSLLAVE": NRO_MAQUINA first
  std::vector<classlib::ValueRef> fields{};
};

struct PanelDecl {
  std::string master = "MSI";                            // the table of the selected row
  std::vector<std::string> matched{ "PERIOD" };          // child fields checked against the master's
  PanelList instructions{}, crews{}, materials{};        // in the order the window builds them
  std::string heading = "?MSI:DESCRIPCION";              // display of the master's description
  std::string headingField = "MSI:DESCRIPCION";          // "" for no heading
  std::string estimated = "LOC:H_ES", real = "LOC:H_R";  // the totals (their displays: "?" + name)
  std::string workersButton = "?BUTTON4";                // "" for none
  std::string workers = "KEVLO:SLCTCT";                  // the entry the workers button calls
};

// The panel of the preventive plan, with the lists' fields as the general consultation
// carries them.
PanelDecl planPanel();
// The plan's master view: MSI with its period's (TPE) and its equipment's (MAQ) description.
classlib::ViewDecl planView();
// The master's views followed by the panel's three (instructions, crews, materials).
std::vector<classlib::ViewDecl> withPanel(std::vector<classlib::ViewDecl> master, const PanelDecl& panel);

// The panel as a window holds it; the totals are Hours (a decimal of the window's places).
class PanelLists {
 public:
  explicit PanelLists(const PanelDecl& decl);
  virtual ~PanelLists();
  PanelLists(const PanelLists&) = delete;
  PanelLists& operator=(const PanelLists&) = delete;

  const PanelDecl& Decl() const { return decl_; }
  // Adds the three lists to the window, reading through its views first, first + 1 and
  // first + 2 (withPanel's order).
  void Attach(ListWindow& window, std::size_t firstView);
  // Binds the heading and the totals' displays.
  void Bind(ui::Window& window);
  // The workers button: update, the workers window, reset without force. Answers `kept`
  // (what the window's own handling answered) for any other control.
  int TakeAccepted(ListWindow& window, int kept);

  classlib::BrowseClass& Instructions() { return instructions_; }
  classlib::BrowseClass& Crews() { return crews_; }
  classlib::BrowseClass& Materials() { return materials_; }
  virtual double Estimated() const = 0;
  virtual double Real() const = 0;

 protected:
  virtual classlib::ValueSource EstimatedSource() = 0;
  virtual classlib::ValueSource RealSource() = 0;
  virtual std::unique_ptr<ui::Binding> BindEstimated() = 0;
  virtual std::unique_ptr<ui::Binding> BindReal() = 0;

 private:
  PanelDecl decl_;
  classlib::ListDecl instructionsDecl_, crewsDecl_, materialsDecl_;
  classlib::BrowseClass instructions_, crews_, materials_;
};

// LOC:H_ES and LOC:H_R: 4-byte decimals without places unless a window keeps more.
template <class Hours = rt::Decimal<4, 0>>
class PreventivePanel : public PanelLists {
 public:
  using PanelLists::PanelLists;
  double Estimated() const override { return estimated_.toDouble(); }
  double Real() const override { return real_.toDouble(); }

 protected:
  classlib::ValueSource EstimatedSource() override { return &estimated_; }
  classlib::ValueSource RealSource() override { return &real_; }
  std::unique_ptr<ui::Binding> BindEstimated() override { return ui::bindVariable(estimated_); }
  std::unique_ptr<ui::Binding> BindReal() override { return ui::bindVariable(real_); }

 private:
  Hours estimated_{}, real_{};
};

}  // namespace kelvo::lists
