/*
 * Builds the GRD045 editor window and runs it, and passes the presenter's messages and date
 * picking on to the window engine. An EditorRun copies the ControlRightsEditor's state into bound
 * variables and two list sources, then loops over events and calls the editor back with each
 * decision. The editor holds the real state, so after a group or rule change the lists and entries
 * are filled from it again. List positions count from 1, with 0 for no row, while the editor's
 * groups and rows count from 0.
 */
#include "platform/grd55/Windows.h"

#include <cctype>
#include <iterator>
#include <string>

#include "platform/grd55/Security.h"

#include "platform/ui/Backend.h"
#include "platform/ui/ListSource.h"
#include "platform/ui/Window.h"

namespace kelvo::grd55 {

using ui::Kind;

// What a control rule does, as the person chooses it, and the codes it stores.
struct RuleChoice {
  // Must be unique in the window and is the control's label there.
  const char* use;    // the radio's use label
  // Compared with rule_ in apply(), so each entry needs a distinct value.
  const char* value;  // what it stores into the option group's variable
  // A blank stands for a code that is not set. The pair is compared through ruleEffect(), not
  // character by character.
  char noExec, view;  // SCCNOEJEC, SCCVER
  const char* text;
};
// The order matters twice: it picks each radio's position, and the four radios take control
// numbers 8 to 11, right after ?REGLA (7). Adding or removing an entry moves ?ACTIVO, ?Guardar and
// ?Cancelar away from the constants 12, 13 and 14 in the header.
constexpr RuleChoice kRuleChoices[] = {
  { "?SinRestriccion", "libre", ' ', ' ', "&Sin restricción" },
  { "?Oculto", "oculto", '1', ' ', "&Oculto" },
  { "?Deshabilitado", "deshabilitado", '1', 'D', "&Deshabilitado" },
  { "?AlModificar", "modificar", '2', 'D', "Deshabilitado al &modificar" },
};

const ui::WindowResource& editorWindow() {
  // Built on the first call and kept for the rest of the program, so callers may hold the
  // reference.
  static const ui::WindowResource r = [] {
    ui::WindowResource
        w{ .name = "Grd55$GRD045",
           .label = "P1$WINDOW",
           .title = "Definición de Seguridad",
           .at = { 0, 0, 300, 236 },
           .centred = true,
           .font = { .face = "MS Sans Serif", .size = 8 },
           .controls = {
               { .use = "?PROMPT_PROCESO", .kind = Kind::Label, .text = "Procedimiento:", .at = { 6, 6, 54, 10 } },
               { .use = "?GRD:PROCESO",
                 .kind = Kind::String,
                 .picture = "s25",
                 .at = { 62, 6, 200, 10 },
                 .bold = true },
               { .use = "?PROMPT_GRUPOS", .kind = Kind::Label, .text = "Grupos", .at = { 6, 20, 60, 10 } },
               { .use = "?LISTGRUPOS",
                 .kind = Kind::List,
                 .at = { 6, 30, 58, 110 },
                 .tip = "Grupo de usuarios cuyas reglas se muestran",
                 .list = { .columns = { { .heading = "Grupo", .width = 40, .picture = "s4" } }, .queueFields = 1 } },
               { .use = "?PROMPT_CONTROLES",
                 .kind = Kind::Label,
                 .text = "Controles de la ventana y su regla para el grupo",
                 .at = { 70, 20, 224, 10 } },
               { .use = "?LISTCONTROLES",
                 .kind = Kind::List,
                 .at = { 70, 30, 224, 110 },
                 .tip = "Elija un control y después su regla",
                 .list = { .columns = { { .heading = "Control", .width = 120, .picture = "s41" },
                                        { .heading = "Regla", .width = 100, .picture = "s26" } },
                           .queueFields = 2 } },
               { .use = "?REGLA",
                 .kind = Kind::Option,
                 .text = "Regla para el control elegido",
                 .at = { 70, 144, 224, 46 },
                 .tip = "Qué ve un usuario del grupo en ese control" },
           } };
    // One position per entry of kRuleChoices, read with the same index. The first three radios
    // stack at x 78, and the fourth starts a second column at x 186, level with the first.
    const int x[] = { 78, 78, 78, 186 };
    const int y[] = { 156, 166, 176, 156 };
    for (std::size_t i = 0; i < std::size(kRuleChoices); ++i) {
      const RuleChoice& c = kRuleChoices[i];
      // The parent ties the radio to the option group, and the value is the text that stands for
      // it in the group's variable.
      w.controls.push_back({ .use = c.use,
                             .kind = Kind::Radio,
                             .text = c.text,
                             .at = { x[i], y[i], 104, 10 },
                             .parent = "?REGLA",
                             .value = c.value });
    }
    // Added after the radios to keep the numbering: seven fixed controls and four radios make this
    // one number 12.
    w.controls.push_back({ .use = "?ACTIVO",
                           .kind = Kind::Check,
                           .text = "&Aplicar en esta ventana las reglas por control",
                           .at = { 6, 196, 240, 10 },
                           .tip = "Si no se marca, la ventana no oculta ni deshabilita ningún control" });
    w.controls.push_back(
        { .use = "?Guardar", .kind = Kind::Button, .text = "&Guardar", .at = { 170, 214, 60, 14 }, .isDefault = true });
    w.controls.push_back({ .use = "?Cancelar", .kind = Kind::Button, .text = "&Cancelar", .at = { 234, 214, 60, 14 } });
    return w;
  }();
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
  // Everything is bound and filled before run() opens the window. The lists come before the
  // entries, because loadEntries() looks up the rule of the current control row.
  explicit EditorRun(ControlRightsEditor& e) : e_(e), w_(editorWindow(), std::string(kEditorProcedure)) {
    procedure_ = e_.procedure();
    active_ = e_.controlRightsActive() ? 1 : 0;
    w_.setTitle("Definición de Seguridad - " + e_.procedure());
    w_.bind(editor::kProcedure, ui::bindVariable(procedure_));
    w_.bind(editor::kRule, ui::bindVariable(rule_));
    w_.bind(editor::kActive, ui::bindVariable(active_));
    std::vector<ui::Row> groups;
    for (const auto& g : e_.groups()) groups.push_back({ g });
    groups_.setRows(std::move(groups));
    // Puts the list on the group the editor already has: a match at index 2 becomes row 3.
    for (std::size_t i = 0; i < e_.groups().size(); ++i)
      if (e_.groups()[i] == e_.group()) groups_.setCurrent(i + 1);
    w_.bindList(editor::kGroups, &groups_);
    w_.bindList(editor::kControls, &controls_);
    showRows();
    // Starts on the first control, so that the option group has a rule to show at once.
    if (!controls_.rows().empty()) controls_.setCurrent(1);
    loadEntries();
    // With no controls there is no row a rule could apply to.
    if (e_.rows().empty()) w_.setDisabled(editor::kRule);
  }

  void run() {
    w_.open();
    for (;;) {
      ui::Event ev = w_.waitEvent();
      if (ev.kind == ui::Event::Kind::CloseWindow) break;
      if (ev.kind == ui::Event::Kind::NewSelection && ev.control == editor::kGroups) {
        // The editor must change group before showRows(), which reads the rows of the group it
        // holds.
        if (groups_.current() > 0) e_.selectGroup(groups_.rows()[groups_.current() - 1][0]);
        showRows();
        loadEntries();
      } else if (ev.kind == ui::Event::Kind::NewSelection && ev.control == editor::kControls) {
        loadEntries();
      } else if (ev.kind == ui::Event::Kind::Accepted) {
        if (ev.control == editor::kRule) {
          apply();
        } else if (ev.control == editor::kActive) {
          e_.setControlRightsActive(active_ != 0);
        } else if (ev.control == editor::kSave) {
          // A failed save leaves the loop running, so the edits stay on screen.
          if (save()) break;
        } else if (ev.control == editor::kCancel) {
          // Unmodified data closes without a question; otherwise only a Yes does.
          if (!e_.modified() || ask("Hay cambios sin guardar. ¿Desea descartarlos?")) break;
        }
      }
    }
    w_.close();
  }

 private:
  // Matches by effect, so stored codes that differ from the table's but act the same still find
  // their radio. The result points into kRuleChoices, which lets apply() compare addresses.
  static const RuleChoice* choiceOf(const EditorRow& r) {
    for (const RuleChoice& c : kRuleChoices)
      if (ruleEffect(c.noExec, c.view) == ruleEffect(r.noExec, r.view)) return &c;
    return nullptr;  // a rule that does nothing ("2" without SCCVER): no choice stands for it
  }

  void showRows() {
    std::vector<ui::Row> rows;
    for (const auto& r : e_.rows()) {
      std::string effect = ruleEffect(r.noExec, r.view);
      // Capitalises the first letter for display, so "oculto" would show as "Oculto". The cast to
      // unsigned char is needed because toupper is undefined for negative values, which a plain
      // char can hold.
      if (!effect.empty()) effect[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(effect[0])));
      rows.push_back({ r.label, effect });
    }
    controls_.setRows(std::move(rows));
  }

  // Brings the option group in line with the current control row. Without a valid row, or when no
  // choice matches its rule, rule_ is cleared.
  void loadEntries() {
    const std::size_t row = controls_.current();
    const RuleChoice* c = row == 0 || row > e_.rows().size() ? nullptr : choiceOf(e_.rows()[row - 1]);
    rule_ = c ? c->value : "";
    w_.display();
  }

  // The rule chosen for the chosen control. A choice that does what the stored rule does
  // already keeps the stored codes.
  void apply() {
    const std::size_t row = controls_.current();
    if (row == 0 || row > e_.rows().size()) return;
    for (const RuleChoice& c : kRuleChoices) {
      // Values are distinct, so at most one entry gets past this test. Choosing "oculto" on row 3
      // calls setRule(2, "1", " "), unless that row's rule already has this effect.
      if (rule_ != c.value || choiceOf(e_.rows()[row - 1]) == &c) continue;
      const std::string message = e_.setRule(row - 1, std::string(1, c.noExec), std::string(1, c.view));
      if (!message.empty())
        w_.message({ .text = message,
                     .caption = "Definición de Seguridad",
                     .icon = ui::Icon::Exclamation,
                     .buttons = ui::kOk });
    }
    // Runs after a refusal too, so the list and the radios return to what the editor really holds.
    showRows();
    loadEntries();
    // Read back after the rule change so that the check matches the editor. loadEntries() has
    // already displayed the old value, hence the second display.
    active_ = e_.controlRightsActive() ? 1 : 0;
    w_.display();
  }

  // The editor reports failure as text, and an empty text means saved. The result tells run()
  // whether to leave its loop.
  bool save() {
    const std::string message = e_.save();
    if (message.empty()) return true;
    w_.message({ .text = message, .caption = "Definición de Seguridad", .icon = ui::Icon::Stop, .buttons = ui::kOk });
    return false;
  }

  // No is the default button, so confirming without choosing keeps the window open.
  bool ask(const std::string& question) {
    return w_.message({ .text = question,
                        .caption = "Definición de Seguridad",
                        .icon = ui::Icon::Question,
                        .buttons = ui::kYes | ui::kNo,
                        .defaultButton = ui::kNo }) == ui::kYes;
  }

  // Not owned: the caller's editor has to outlive the run.
  ControlRightsEditor& e_;
  ui::Window w_;
  ui::MemoryListSource groups_;
  ui::MemoryListSource controls_;
  // Bound to controls by the constructor, so these must live as long as the window is in use.
  std::string procedure_, rule_;
  rt::Byte active_ = 0;
};

}  // namespace

// The temporary lasts until run() returns, and the window goes with it.
void WindowPresenter::runEditor(ControlRightsEditor& editor) { EditorRun(editor).run(); }

}  // namespace kelvo::grd55
