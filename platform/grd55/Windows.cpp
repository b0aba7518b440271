#include "platform/grd55/Windows.h"

#include <string>

#include "platform/ui/Backend.h"
#include "platform/ui/ListSource.h"
#include "platform/ui/Window.h"

namespace kelvo::grd55 {

using ui::Kind;

const ui::WindowResource& editorWindow() {
  static const ui::WindowResource
      r{ .name = "Grd55$GRD045",
         .label = "P1$WINDOW",
         .title = "Definición de Seguridad",
         .at = { 0, 0, 300, 204 },
         .centred = true,
         .font = { .face = "MS Sans Serif", .size = 8 },
         .controls = {
             { .use = "?PROMPT_PROCESO", .kind = Kind::Label, .text = "Procedimiento:", .at = { 6, 6, 54, 10 } },
             { .use = "?GRD:PROCESO", .kind = Kind::String, .picture = "s25", .at = { 62, 6, 120, 10 }, .bold = true },
             { .use = "?PROMPT_GRUPOS", .kind = Kind::Label, .text = "Grupos", .at = { 6, 20, 60, 10 } },
             { .use = "?LISTGRUPOS",
               .kind = Kind::List,
               .at = { 6, 30, 58, 120 },
               .tip = "Grupo cuyas reglas se muestran",
               .list = { .columns = { { .heading = "Grupo", .width = 40, .picture = "s4" } }, .queueFields = 1 } },
             { .use = "?PROMPT_CONTROLES",
               .kind = Kind::Label,
               .text = "Controles de la ventana",
               .at = { 70, 20, 120, 10 } },
             { .use = "?LISTCONTROLES",
               .kind = Kind::List,
               .at = { 70, 30, 224, 120 },
               .tip = "Reglas del grupo para cada control",
               .list = { .columns = { { .heading = "Control", .width = 140, .picture = "s41" },
                                      { .heading = "No ejec.",
                                        .width = 40,
                                        .align = ui::Align::Center,
                                        .picture = "s1" },
                                      { .heading = "Ver", .width = 30, .align = ui::Align::Center, .picture = "s1" } },
                         .queueFields = 3 } },
             { .use = "?PROMPT_SCCNOEJEC",
               .kind = Kind::Prompt,
               .text = "No ejecutable (1, 2 o en blanco):",
               .at = { 70, 156, 120, 10 } },
             { .use = "?SCCNOEJEC",
               .kind = Kind::Entry,
               .picture = "s1",
               .at = { 192, 155, 14, 10 },
               .tip = "1: no se puede usar; 2: no se puede usar al modificar" },
             { .use = "?PROMPT_SCCVER",
               .kind = Kind::Prompt,
               .text = "Ver (D: deshabilitar en vez de ocultar):",
               .at = { 70, 170, 120, 10 } },
             { .use = "?SCCVER",
               .kind = Kind::Entry,
               .picture = "s1",
               .at = { 192, 169, 14, 10 },
               .tip = "D: el control queda visible y deshabilitado" },
             { .use = "?Aplicar", .kind = Kind::Button, .text = "&Aplicar", .at = { 234, 160, 60, 14 } },
             { .use = "?ACTIVO",
               .kind = Kind::Check,
               .text = "Derechos por control activos",
               .at = { 6, 156, 60, 20 } },
             { .use = "?Guardar",
               .kind = Kind::Button,
               .text = "&Guardar",
               .at = { 170, 186, 60, 14 },
               .isDefault = true },
             { .use = "?Cancelar", .kind = Kind::Button, .text = "&Cancelar", .at = { 234, 186, 60, 14 } },
         } };
  return r;
}

void WindowPresenter::showTechnicalSheet(const TechnicalSheet& sheet) {
  ui::messageBox(
      { .text = sheet.text(), .caption = sheet.caption(), .icon = ui::Icon::Information, .buttons = ui::kOk });
}

void WindowPresenter::showError(std::string_view text, std::string_view caption) {
  ui::messageBox({ .text = std::string(text),
                   .caption = std::string(caption),
                   .icon = ui::Icon::Exclamation,
                   .buttons = ui::kOk });
}

std::optional<rt::Date> WindowPresenter::pickDate(rt::Date initial) { return ui::datePicker(initial); }

namespace {

// One run of the editor window: the model lives in the ControlRightsEditor, the window
// shows it and hands it what the person does.
class EditorRun {
 public:
  explicit EditorRun(ControlRightsEditor& e) : e_(e), w_(editorWindow(), std::string(kEditorProcedure)) {
    procedure_ = e_.procedure();
    active_ = e_.controlRightsActive() ? 1 : 0;
    w_.setTitle("Definición de Seguridad - " + e_.procedure());
    w_.bind(editor::kProcedure, ui::bindVariable(procedure_));
    w_.bind(editor::kNoExec, ui::bindVariable(noExec_));
    w_.bind(editor::kView, ui::bindVariable(view_));
    w_.bind(editor::kActive, ui::bindVariable(active_));
    std::vector<ui::Row> groups;
    for (const auto& g : e_.groups()) groups.push_back({ g });
    groups_.setRows(std::move(groups));
    for (std::size_t i = 0; i < e_.groups().size(); ++i)
      if (e_.groups()[i] == e_.group()) groups_.setCurrent(i + 1);
    w_.bindList(editor::kGroups, &groups_);
    w_.bindList(editor::kControls, &controls_);
    showRows();
    if (!controls_.rows().empty()) controls_.setCurrent(1);
    loadEntries();
    if (e_.rows().empty()) {
      for (int c : { editor::kNoExec, editor::kView, editor::kApply }) w_.setDisabled(c);
    }
  }

  void run() {
    w_.open();
    for (;;) {
      ui::Event ev = w_.waitEvent();
      if (ev.kind == ui::Event::Kind::CloseWindow) break;
      if (ev.kind == ui::Event::Kind::NewSelection && ev.control == editor::kGroups) {
        if (groups_.current() > 0) e_.selectGroup(groups_.rows()[groups_.current() - 1][0]);
        showRows();
        loadEntries();
      } else if (ev.kind == ui::Event::Kind::NewSelection && ev.control == editor::kControls) {
        loadEntries();
      } else if (ev.kind == ui::Event::Kind::Accepted) {
        if (ev.control == editor::kApply) {
          apply();
        } else if (ev.control == editor::kActive) {
          e_.setControlRightsActive(active_ != 0);
        } else if (ev.control == editor::kSave) {
          if (apply() && save()) break;
        } else if (ev.control == editor::kCancel) {
          if (!e_.modified() || ask("Hay cambios sin guardar. ¿Desea descartarlos?")) break;
        }
      }
    }
    w_.close();
  }

 private:
  void showRows() {
    std::vector<ui::Row> rows;
    for (const auto& r : e_.rows()) rows.push_back({ r.label, std::string(1, r.noExec), std::string(1, r.view) });
    controls_.setRows(std::move(rows));
  }

  void loadEntries() {
    const std::size_t row = controls_.current();
    if (row == 0 || row > e_.rows().size()) {
      noExec_.clear();
      view_.clear();
    } else {
      const EditorRow& r = e_.rows()[row - 1];
      noExec_ = r.noExec == ' ' ? "" : std::string(1, r.noExec);
      view_ = r.view == ' ' ? "" : std::string(1, r.view);
    }
    w_.display();
  }

  // Takes the entries into the chosen label; false (after saying why) when they are refused.
  bool apply() {
    if (!w_.update()) return false;
    const std::size_t row = controls_.current();
    if (row == 0) return true;
    const std::string message = e_.setRule(row - 1, noExec_, view_);
    if (!message.empty()) {
      w_.message(
          { .text = message, .caption = "Definición de Seguridad", .icon = ui::Icon::Exclamation, .buttons = ui::kOk });
      return false;
    }
    showRows();
    loadEntries();
    active_ = e_.controlRightsActive() ? 1 : 0;
    w_.display();
    return true;
  }

  bool save() {
    const std::string message = e_.save();
    if (message.empty()) return true;
    w_.message({ .text = message, .caption = "Definición de Seguridad", .icon = ui::Icon::Stop, .buttons = ui::kOk });
    return false;
  }

  bool ask(const std::string& question) {
    return w_.message({ .text = question,
                        .caption = "Definición de Seguridad",
                        .icon = ui::Icon::Question,
                        .buttons = ui::kYes | ui::kNo,
                        .defaultButton = ui::kNo }) == ui::kYes;
  }

  ControlRightsEditor& e_;
  ui::Window w_;
  ui::MemoryListSource groups_;
  ui::MemoryListSource controls_;
  std::string procedure_, noExec_, view_;
  rt::Byte active_ = 0;
};

}  // namespace

void WindowPresenter::runEditor(ControlRightsEditor& editor) { EditorRun(editor).run(); }

}  // namespace kelvo::grd55
