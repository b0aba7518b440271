/*
 * Holds the control rights of one procedure as editable rows in memory, one list per group, and
 * writes them back in a single transaction. The constructor cleans the labels and reads the groups
 * and the procedure's flag; load() reads a group's rules once and caches the rows, so edits
 * survive a change of group. setRule() and setControlRightsActive() change memory alone, and
 * nothing reaches the tables until save().
 */
#include "platform/grd55/ControlRightsEditor.h"

#include <algorithm>

#include "platform/grd55/Admin.h"
#include "platform/grd55/Demo.h"
#include "platform/grd55/Schema.h"
#include "platform/grd55/Security.h"
#include "platform/runtime/Text.h"

namespace kelvo::grd55 {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return rt::clip(s);
}

}  // namespace

ControlRightsEditor::ControlRightsEditor(std::unique_ptr<db::Connection> writer, std::string_view application,
                                         std::string_view procedure, const std::vector<std::string>& labels,
                                         std::string_view user)
    : db_(std::move(writer)), application_(rt::clip(application)), procedure_(rt::clip(procedure)), user_(user) {
  std::vector<std::string> seen;
  // The first spelling handed over wins: of "?Help" and "?HELP" the row keeps "?Help", because
  // both give the same key.
  for (const auto& l : labels) {
    std::string_view t = trim(l);
    if (t.empty()) continue;
    std::string key = securityKey(t);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(std::move(key));
    labels_.emplace_back(t);
  }
  SecurityReader reader(*db_);
  groups_ = reader.groups();
  if (auto p = reader.procedure(application_, procedure_)) active_ = p->controlRightsActive;
  if (!groups_.empty()) {
    group_ = groups_.front();
    load(group_);
  }
}

std::vector<EditorRow>& ControlRightsEditor::load(const std::string& group) {
  // Cached rows may carry unsaved edits, so they are returned as they stand; reading them again
  // would lose those edits.
  auto it = rows_.find(group);
  if (it != rows_.end()) return it->second;
  SecurityReader reader(*db_);
  const auto rules = reader.controlRules(application_, group, procedure_);
  std::vector<EditorRow> rows;
  for (const auto& label : labels_) {
    EditorRow r{ label };
    const std::string key = securityKey(label);
    // A label without a rule keeps both blanks. The loop does not stop at a match, so with several
    // matching rules the last one counts.
    for (const auto& rule : rules)
      if (securityKey(rule.label) == key) {
        r.noExec = rule.noExec;
        r.view = rule.view;
      }
    rows.push_back(r);
  }
  // std::map does not move its elements, so the reference stays valid while other groups are
  // loaded.
  return rows_.emplace(group, std::move(rows)).first->second;
}

bool ControlRightsEditor::selectGroup(std::string_view group) {
  const std::string key = securityKey(group);
  if (std::find(groups_.begin(), groups_.end(), key) == groups_.end()) return false;
  // Loading comes before the assignment: if the read throws, the former group stays selected.
  load(key);
  group_ = key;
  return true;
}

const std::vector<EditorRow>& ControlRightsEditor::rows() const {
  auto it = rows_.find(group_);
  return it == rows_.end() ? none_ : it->second;
}

std::string ControlRightsEditor::setRule(std::size_t row, std::string_view noExec, std::string_view view) {
  auto it = rows_.find(group_);
  if (it == rows_.end() || row >= it->second.size()) return "No hay tal control en la lista.";
  const std::string_view n = trim(noExec);
  const std::string v = rt::upper(trim(view));
  if (!(n.empty() || n == "1" || n == "2")) return "No ejecutable: debe ser 1, 2 o en blanco.";
  // Accepts one visible ASCII character, so digits and signs pass as well as letters. "d" was
  // already turned into 'D' above; "DD" is refused.
  if (v.size() > 1 || (v.size() == 1 && (v[0] < 0x21 || v[0] > 0x7e)))
    return "Ver: debe ser una sola letra o en blanco.";
  EditorRow& r = it->second[row];
  const char newNoExec = n.empty() ? ' ' : n[0];
  const char newView = v.empty() ? ' ' : v[0];
  if (r.noExec == newNoExec && r.view == newView) return {};
  r.noExec = newNoExec;
  r.view = newView;
  modified_ = true;
  // Defining a rule on a procedure whose control rights are off turns them on, unless the
  // person chose the flag themselves.
  if (!activeTouched_ && (newNoExec != ' ' || newView != ' ')) active_ = true;
  return {};
}

void ControlRightsEditor::setControlRightsActive(bool active) {
  // Set before the early return, so confirming the present value also counts as a choice and
  // setRule() no longer turns the flag on.
  activeTouched_ = true;
  if (active_ == active) return;
  active_ = active;
  modified_ = true;
}

std::string ControlRightsEditor::save() {
  try {
    SecurityWriter w(*db_);
    Transaction tx(*db_);
    // Returning here leaves the transaction without commit(), so its destructor rolls back.
    if (!SecurityReader(*db_).access(kEditorProcedure, application_, user_).allowed)
      return "No tiene autorización para modificar la seguridad de Kelvo: no se guardó nada.";
    w.ensureProcedure(application_, procedure_);
    w.setControlRightsActive(application_, procedure_, active_);
    // rows_ holds just the groups that were shown; the rules of other groups stay untouched. A row
    // with both values blank removes its rule.
    for (const auto& [group, rows] : rows_)
      for (const auto& r : rows) w.putControlRule(application_, group, procedure_, r.label, r.noExec, r.view);
    tx.commit();
  } catch (const std::exception& e) {
    return std::string("No se pudieron guardar los derechos por control: ") + e.what();
  }
  // Reached after the commit; a failure returns earlier, with modified_ still as it was.
  modified_ = false;
  return {};
}

}  // namespace kelvo::grd55
