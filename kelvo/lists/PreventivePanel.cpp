#include "kelvo/lists/PreventivePanel.h"

#include <stdexcept>
#include <utility>

#include "kelvo/frame/Current.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/ui/Window.h"

namespace kelvo::lists {

namespace {

using classlib::Check;
using classlib::Locator;
using classlib::Total;

// A child list of the panel: the equipment through the relation with the master, the other
// fields that name the master's row checked against its buffer, a step locator on the
// period; the crews list also totals its hours.
classlib::ListDecl childDecl(const PanelDecl& p, const PanelList& c, bool totals) {
  const std::string& t = c.view.primary;
  classlib::ListDecl d{
    .list = c.list,
    .orders = { { .key = c.key,
                  .ranges = { { .field = t + ":NRO_MAQUINA", .parent = p.master } },
                  .locator = { .kind = Locator::Step, .field = t + ":PERIOD" } } },
    .fields = c.fields,
  };
  for (const std::string& f : p.matched) d.checks.push_back({ Check::Equals, t + ":" + f, p.master + ":" + f });
  if (totals) d.totals = { { Total::Sum, t + ":HORAS_EST", p.estimated }, { Total::Sum, t + ":HORAS_REAL", p.real } };
  return d;
}

}  // namespace

PanelDecl planPanel() {
  return {
    .instructions = { .list = "?LIST",
                      .view = { .primary = "INS", .joins = { { .key = "TIN:TINLLAVE", .from = { "INS:NRO_INST" } } } },
                      .key = "INS:INSLLAVE",
                      .fields = { "INS:SEC", "TIN:NRO_INST", "TIN:INSTRUCCION", "INS:F_CUMPL", "INS:NRO_MAQUINA",
                                  "INS:PERIOD" } },
    .crews = { .list = "?LIST:2",
               .view = { .primary = "CUA", .joins = { { .key = "TCU:TCULLAVE", .from = { "CUA:NMB_CUAD" } } } },
               .key = "CUA:CUALLAVE",
               .fields = { "CUA:NMB_CUAD", "TCU:DESCRIP", "CUA:HORAS_EST", "CUA:HORAS_REAL", "TCU:SUPERVISOR",
                           "CUA:NRO_MAQUINA", "CUA:PERIOD", "TCU:NMB_CUAD" } },
    .materials = { .list = "?LIST:3",
                   .view = { .primary = "MAT", .joins = { { .key = "TMA:TMALLAVE", .from = { "MAT:MATERIAL" } } } },
                   .key = "MAT:MATLLAVE",
                   .fields = { "MAT:MATERIAL", "TMA:DESCRIPCION", "MAT:Q_EST", "MAT:Q_REAL", "MAT:NRO_MAQUINA",
                               "MAT:PERIOD", "TMA:MATERIAL" } },
  };
}

classlib::ViewDecl planView() {
  return {
    .primary = "MSI",
    .joins = { { .key = "TPE:TPELLAVE", .from = { "MSI:PERIOD" }, .fields = { "TPE:DESCRIP", "TPE:PERIOD" } },
               { .key = "MAQ:MAQLLAVE",
                 .from = { "MSI:NRO_MAQUINA" },
                 .fields = { "MAQ:DESCRIPCION", "MAQ:NRO_MAQUINA" } } },
  };
}

std::vector<classlib::ViewDecl> withPanel(std::vector<classlib::ViewDecl> master, const PanelDecl& panel) {
  for (const PanelList* l : { &panel.instructions, &panel.crews, &panel.materials }) master.push_back(l->view);
  return master;
}

PanelLists::PanelLists(const PanelDecl& decl)
    : decl_(decl),
      instructionsDecl_(childDecl(decl_, decl_.instructions, false)),
      crewsDecl_(childDecl(decl_, decl_.crews, true)),
      materialsDecl_(childDecl(decl_, decl_.materials, false)) {}

PanelLists::~PanelLists() = default;

void PanelLists::Attach(ListWindow& window, std::size_t firstView) {
  window.AddList(instructions_, instructionsDecl_, firstView);
  window.AddList(crews_, crewsDecl_, firstView + 1, [this](classlib::BrowseClass& l, const classlib::ListDecl& d) {
    l.Configure(d, { { decl_.estimated, EstimatedSource() }, { decl_.real, RealSource() } });
  });
  window.AddList(materials_, materialsDecl_, firstView + 2);
}

void PanelLists::Bind(ui::Window& window) {
  auto bind = [&](const std::string& use, std::unique_ptr<ui::Binding> b) {
    const int control = window.find(use);
    if (!control) throw std::invalid_argument("Panel del preventivo: la ventana no tiene «" + use + "»");
    window.bind(control, std::move(b));
  };
  if (!decl_.heading.empty()) bindByUse(window, { decl_.heading });
  bind("?" + decl_.estimated, BindEstimated());
  bind("?" + decl_.real, BindReal());
}

int PanelLists::TakeAccepted(ListWindow& window, int kept) {
  if (decl_.workersButton.empty() || window.CurrentEvent().control != window.Control(decl_.workersButton)) return kept;
  window.Update();
  if (!frame::callEntry(decl_.workers))
    frame::currentErrors().ThrowMessage("No se encontró el procedimiento " + decl_.workers + ".");
  // The workers window may have read other rows into the buffers: the panel follows this
  // window's selection again.
  window.Update();
  window.Reset(false);
  return kept;
}

}  // namespace kelvo::lists
