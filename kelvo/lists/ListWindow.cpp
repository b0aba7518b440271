#include "kelvo/lists/ListWindow.h"

#include <stdexcept>
#include <utility>

#include "kelvo/frame/Current.h"
#include "platform/classlib/RelationManager.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Variables.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Window.h"

namespace kelvo::lists {

namespace {

// A list view as the frame keeps it per thread: closed when its thread ends.
class ThreadListView : public frame::ThreadView {
 public:
  explicit ThreadListView(const classlib::ViewDecl& decl) : view(decl, &dt40::Access) {}
  void Close() override { view.Close(); }
  classlib::ViewManager view;
};

}  // namespace

ListViews::ListViews(std::string procedure, std::vector<classlib::ViewDecl> views)
    : ListViews(std::move(procedure), std::make_shared<const std::vector<classlib::ViewDecl>>(std::move(views))) {}

ListViews::ListViews(std::string procedure, std::shared_ptr<const std::vector<classlib::ViewDecl>> decls)
    : frame::WindowViews(std::move(procedure),
                         [decls] {
                           Views out;
                           for (const classlib::ViewDecl& d : *decls)
                             out.push_back(std::make_unique<ThreadListView>(d));
                           return out;
                         }),
      decls_(std::move(decls)) {}

classlib::ViewManager& ListViews::View(std::size_t i) { return view<ThreadListView>(i).view; }

ListWindow::ListWindow(const frame::WindowSpec& spec) : frame::Procedure(spec) {
  if (!spec.views)
    throw std::invalid_argument("Procedimiento " + std::string(spec.procedure) + ": sus listas no tienen vistas");
}

ListViews& ListWindow::views() const { return static_cast<ListViews&>(*Spec().views); }

void ListWindow::AddList(classlib::BrowseClass& list, const classlib::ListDecl& decl, std::size_t view,
                         Configurer configure) {
  if (view >= views().Count())
    throw std::invalid_argument("Procedimiento " + std::string(Spec().procedure) + ": la lista " + decl.list +
                                " no tiene vista");
  lists_.push_back({ &list, &decl, view, std::move(configure) });
}

int ListWindow::InitLists() {
  for (Entry& e : lists_) {
    classlib::ViewManager& view = views().View(e.view);
    const std::string& prefix = view.PrimaryDecl().prefix;
    classlib::RelationManager* relate = dt40::Relate(prefix);
    if (!relate) {
      frame::currentErrors().ThrowMessage("La tabla " + prefix + " no está declarada en el módulo de datos.");
      return kLevelFatal;
    }
    if (int level = e.list->Init(*e.decl, view, *relate, *this); level != kLevelBenign) return level;
  }
  return kLevelBenign;
}

void ListWindow::ConfigureLists() {
  for (Entry& e : lists_) {
    e.list->Popup.AddTranslator(frame::translator());
    if (e.configure)
      e.configure(*e.list, *e.decl);
    else
      e.list->Configure(*e.decl);
  }
}

void ListWindow::AddToolbarTargets(int helpControl) {
  for (Entry& e : lists_) {
    e.list->AddToolbarTarget(TheToolbar());
    e.list->HelpButton = helpControl;
  }
}

void bindByUse(ui::Window& window, std::initializer_list<std::string_view> uses) {
  for (std::string_view use : uses) {
    const int control = window.find(use);
    const std::string name(use.substr(use.empty() || use[0] != '?' ? 0 : 1));
    if (!control || !dt40::variable(name))
      throw std::invalid_argument("Ventana " + window.procedure() + ": no se puede mostrar «" + std::string(use) + "»");
    window.bind(control, ui::bindFunctions(
                             [name] {
                               auto ref = dt40::variable(name);
                               return ref ? ref->get() : rt::Value{};
                             },
                             [name](const rt::Value& v) {
                               auto ref = dt40::variable(name);
                               return ref && ref->set(v);
                             }));
  }
}

void runList(const frame::WindowSpec& spec, const classlib::ListDecl& list) {
  ListWindow window(spec);
  classlib::BrowseClass browse;  // destroyed before its window manager
  window.AddList(browse, list);
  frame::run(window);
}

}  // namespace kelvo::lists
