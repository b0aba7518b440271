#pragma once
// The definition editor behind GRD045: the control rights of one procedure, for the labels a
// window hands over, group by group. It reads and writes through a read-write connection of
// its own (never the module's read-only one) and writes only the GRD_ tables, all of a save
// in one transaction.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Driver.h"

namespace kelvo::grd55 {

struct EditorRow {
  std::string label;
  char noExec = ' ';  // SCCNOEJEC: '1', '2' or ' '
  char view = ' ';    // SCCVER: a letter or ' '
  bool operator==(const EditorRow&) const = default;
};

class ControlRightsEditor {
 public:
  // Labels are taken trimmed, in the order given; blank ones and repeats (ignoring case) are
  // dropped. `user` is the signed-in user who edits: save() writes only while that user may
  // still open the editor. Reads the groups, the procedure's flag and the first group's
  // rules; throws db::Error when the tables cannot be read.
  ControlRightsEditor(std::unique_ptr<db::Connection> writer, std::string_view application, std::string_view procedure,
                      const std::vector<std::string>& labels, std::string_view user);

  const std::string& application() const { return application_; }
  const std::string& procedure() const { return procedure_; }
  const std::vector<std::string>& groups() const { return groups_; }
  const std::string& group() const { return group_; }
  // Shows the rules of another group; edits of the groups seen before are kept until save().
  // False (nothing changes) for a group that does not exist.
  bool selectGroup(std::string_view group);

  // One row per label, in the order handed, for the selected group.
  const std::vector<EditorRow>& rows() const;
  // Sets a row's rule from what was typed ("1", "2" or blank; one letter or blank, stored in
  // upper case). Returns "" or, leaving the row as it was, a Spanish message.
  std::string setRule(std::size_t row, std::string_view noExec, std::string_view view);

  bool controlRightsActive() const { return active_; }
  void setControlRightsActive(bool active);

  bool modified() const { return modified_; }
  // Writes the edited groups' rules for the handed labels and the procedure's flag, after
  // checking again, inside the same transaction, that the user may edit the security.
  // Returns "" or a Spanish message; on failure nothing is written and the edits are kept.
  std::string save();

 private:
  std::vector<EditorRow>& load(const std::string& group);

  std::unique_ptr<db::Connection> db_;
  std::string application_, procedure_, user_;
  std::vector<std::string> labels_;
  std::vector<std::string> groups_;
  std::string group_;
  std::map<std::string, std::vector<EditorRow>> rows_;  // by group, loaded on first sight
  std::vector<EditorRow> none_;
  bool active_ = false;
  bool activeTouched_ = false;
  bool modified_ = false;
};

}  // namespace kelvo::grd55
