#pragma once
// Reading the security definitions. Every lookup goes by the keys of Schema.h, so names
// compare without regard to case or trailing blanks. Methods throw db::Error when the tables
// cannot be read; the exported operations (Grd55.h) turn that into a refusal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Driver.h"

namespace kelvo::grd55 {

// The four rights of a window (GRD:A_ADI, GRD:A_MOD, GRD:A_BOR, GRD:A_VERONLY), 0 or 1 each.
struct Rights {
  std::uint8_t add = 0;       // A_ADI
  std::uint8_t change = 0;    // A_MOD
  std::uint8_t erase = 0;     // A_BOR
  std::uint8_t viewOnly = 0;  // A_VERONLY
  bool operator==(const Rights&) const = default;
};

struct Access {
  bool allowed = false;
  Rights rights;  // all 0 when refused
  bool operator==(const Access&) const = default;
};

struct UserRecord {
  std::string login;  // as written when it was created
  std::string name;
  std::string hash;     // argon2id text
  std::string group;    // group code
  std::string company;  // for GLO:CIAUSR
  bool active = false;
};

struct ApplicationRecord {
  std::string code;
  std::string name;
  std::string configuration;  // CNFOPCION: version/configuration text
};

struct ProcedureRecord {
  std::string name;  // as written
  std::string title;
  bool controlRightsActive = false;  // SPRESTADO = "1"
};

// One per-control rule: SCCNOEJEC "1" (not usable), "2" (not usable in a change request) or
// " " (no rule); SCCVER "D" (disable rather than hide), any other letter, or " ".
struct ControlRule {
  std::string label;  // as written
  char noExec = ' ';
  char view = ' ';
  bool operator==(const ControlRule&) const = default;
};

// What the rule does to a control, in words (for the technical sheet and the editor).
std::string ruleEffect(char noExec, char view);

class SecurityReader {
 public:
  explicit SecurityReader(db::Connection& connection) : db_(connection) {}

  std::optional<UserRecord> user(std::string_view login);
  std::optional<ApplicationRecord> application(std::string_view code);
  std::optional<ProcedureRecord> procedure(std::string_view application, std::string_view name);

  // Deny by default: allowed only when the application, the procedure and an active user
  // exist and a rule for the user, or else for the user's group, allows it. A rule written
  // for the user wins over the group's.
  Access access(std::string_view procedure, std::string_view application, std::string_view user);

  // "1" when the procedure has its control rights active, "0" otherwise (also when unknown).
  std::string controlRightsFlag(std::string_view procedure, std::string_view application);

  // SCCNOEJEC and SCCVER of the label for the group, "  " when there is no rule.
  std::string controlRule(std::string_view group, std::string_view label, std::string_view procedure,
                          std::string_view application);

  // Every rule of the group on the procedure, ordered by label key.
  std::vector<ControlRule> controlRules(std::string_view application, std::string_view group,
                                        std::string_view procedure);

  // Group codes, ordered.
  std::vector<std::string> groups();

 private:
  db::Connection& db_;
};

}  // namespace kelvo::grd55
