// The location viewer: the preventive in the MSI record buffer, one row per classification
// its company uses, each with the company's label, the preventive's value and the value's
// description.
#include <string>

#include "kelvo/data/Classifications.h"
#include "kelvo/launchers/Launchers.h"
#include "kelvo/lists/ListWindow.h"
#include "platform/dt40/Variables.h"
#include "platform/ui/Window.h"

namespace kelvo::launchers {

namespace {

std::vector<lists::LocalDecl> descriptions() {
  std::vector<lists::LocalDecl> d;
  for (int n = 1; n <= 12; ++n) d.push_back({ "LOC:DESCRIPCION_" + std::to_string(n), lists::Local::Text, 40 });
  return d;
}

const lists::WindowDecl kWndVerUBC{
  .locals = descriptions(),
  .frame = { .guarded = { "?Close" }, .tables = { .primary = "MSI", .openRelated = true } },
};

class WndVerUBC : public lists::ListWindow {
 public:
  WndVerUBC() : ListWindow(kWndVerUBC) {}

 protected:
  // Only the classifications the company uses get a visible label, the company's own.
  void WindowOpened() override {
    ui::Window& w = TheWindow();
    const auto lines = data::describeLocation(dt40::GLO().QCL, dt40::GLO().CIAUSR.view());
    for (const data::Classification& c : data::classifications()) {
      const data::LocationLine& line = lines[static_cast<std::size_t>(c.row - 1)];
      const int prompt = Control("?" + std::string(c.field) + ":PROMPT");
      w.setHidden(prompt, !line.shown);
      if (line.shown) w.setText(prompt, line.prompt);
      Value("LOC:DESCRIPCION_" + std::to_string(c.row))->set(line.description);
    }
    w.display();
  }
};

}  // namespace

void WNDVERUBC() {
  WndVerUBC w;
  frame::run(w);
}

}  // namespace kelvo::launchers
