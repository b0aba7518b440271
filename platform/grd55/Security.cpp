/*
 * Answers questions about users, applications, procedures and rights by querying the security
 * tables. Each lookup turns its arguments into keys and binds them as parameters, so the names
 * given never become part of the SQL text. The rights question builds on the user and procedure
 * lookups and then weighs the rules found. Coded columns pass through small checking readers that
 * throw on a value outside their set. The reader keeps only a reference to the connection, which
 * must outlive it, and caches nothing, so each call sees the tables as they are then.
 */
#include "platform/grd55/Security.h"

#include "platform/grd55/Schema.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace kelvo::grd55 {

namespace {

// Values of the tables are checked as they are read: a damaged value is an error (the answer
// is then a refusal that says why), never a guess.
[[noreturn]] void damaged(std::string_view table, std::string_view column, const std::string& value) {
  // Throws db::Error like a failed read, so callers need one handler for both. A 2 in A_ADI gives
  // «2» en GRD_DERECHO.A_ADI.
  throw db::Error("valor no válido «" + value + "» en " + std::string(table) + "." + std::string(column));
}

// A 0/1 column; NULL reads as 0.
std::uint8_t flag(db::Statement& st, int col, std::string_view table) {
  if (st.isNull(col)) return 0;
  // Starts at a value that is neither 0 nor 1: when getInt throws because the column does not hold
  // a number, v stays -1 and the check below reports the table and column by name.
  std::int64_t v = -1;
  try {
    v = st.getInt(col);
  } catch (const db::Error&) {
  }
  // The column name is put in upper case because PostgreSQL reports unquoted names in lower case.
  if (v != 0 && v != 1) damaged(table, rt::upper(st.columnName(col)), st.getText(col));
  return static_cast<std::uint8_t>(v);
}

// A one-character code from `allowed` (blank or empty count as ' ').
char code(db::Statement& st, int col, std::string_view table, std::string_view allowed) {
  const std::string text = st.getText(col);
  const std::string_view t = rt::clip(text);
  if (t.empty()) return ' ';
  // The size is in bytes, so an accented letter in UTF-8 counts as two and is refused.
  if (t.size() != 1 || allowed.find(t[0]) == std::string_view::npos)
    damaged(table, rt::upper(st.columnName(col)), text);
  return t[0];
}

constexpr std::string_view kNoExecCodes = "12";
// The visible ASCII characters, without the blank, which code() handles before it looks here.
constexpr std::string_view kViewCodes =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

}  // namespace

// The view code matters only together with noExec: '1' with 'D' or 'd' disables and with anything
// else, blank included, hides; '2' needs a non-blank view to have an effect. For another noExec
// the view is ignored, so (' ', 'D') gives "sin restricción".
std::string ruleEffect(char noExec, char view) {
  const bool viewBlank = view == ' ' || view == '\0';
  if (noExec == '1') return (view == 'D' || view == 'd') ? "deshabilitado" : "oculto";
  if (noExec == '2') return viewBlank ? "sin efecto" : "deshabilitado al modificar";
  return "sin restricción";
}

// Inactive users are returned too; callers must look at `active` themselves, as access() and
// checkLogin do.
std::optional<UserRecord> SecurityReader::user(std::string_view login) {
  auto st =
      db_.prepare("SELECT USUARIO, NOMBRE, CLAVE_HASH, GRUPO, COMPANIA, ACTIVO FROM GRD_USUARIO WHERE USUARIO_NORM = ?",
                  db::ReadHint::Once);
  // Parameters are numbered from 1, result columns from 0.
  st->bindText(1, securityKey(login));
  if (!st->step()) return std::nullopt;
  UserRecord u;
  u.login = st->getText(0);
  u.name = st->getText(1);
  u.hash = st->getText(2);
  u.group = st->getText(3);
  u.company = st->getText(4);
  // The NULL test comes first, so a user whose ACTIVO is NULL counts as inactive.
  u.active = !st->isNull(5) && st->getInt(5) != 0;
  return u;
}

std::optional<ApplicationRecord> SecurityReader::application(std::string_view code) {
  auto st =
      db_.prepare("SELECT APLICACION, NOMBRE, CNFOPCION FROM GRD_APLICACION WHERE APLICACION = ?", db::ReadHint::Once);
  st->bindText(1, securityKey(code));
  if (!st->step()) return std::nullopt;
  return ApplicationRecord{ st->getText(0), st->getText(1), st->getText(2) };
}

// Takes the application first, while access() and controlRightsFlag() take the procedure first.
// All are string_views, so the compiler does not notice swapped arguments.
std::optional<ProcedureRecord> SecurityReader::procedure(std::string_view application, std::string_view name) {
  auto st =
      db_.prepare("SELECT PROCESO, TITULO, SPRESTADO FROM GRD_PROCEDIMIENTO WHERE APLICACION = ? AND PROCESO_NORM = ?",
                  db::ReadHint::Once);
  st->bindText(1, securityKey(application));
  st->bindText(2, securityKey(name));
  if (!st->step()) return std::nullopt;
  return ProcedureRecord{ st->getText(0), st->getText(1), code(*st, 2, "GRD_PROCEDIMIENTO", "01") == '1' };
}

Access SecurityReader::access(std::string_view procedure, std::string_view application, std::string_view login) {
  const std::string appKey = securityKey(application);
  const std::string procKey = securityKey(procedure);
  const std::string userKey = securityKey(login);
  // A name that is empty or only blanks has an empty key and is refused before any query is made.
  if (appKey.empty() || procKey.empty() || userKey.empty()) return {};

  auto u = user(login);
  if (!u || !u->active) return {};
  // The procedure must be known to the application; a rule alone does not make it known.
  if (!this->procedure(application, procedure)) return {};

  // TIPO and SUJETO are tested in pairs, so a user whose key equals a group code does not pick up
  // that group's rule. The join drops rules whose application has no row in GRD_APLICACION. The
  // primary key allows at most two rows here, one for the user and one for the group.
  auto st = db_.prepare(
      "SELECT d.TIPO, d.PERMITIDO, d.A_ADI, d.A_MOD, d.A_BOR, d.A_VERONLY"
      " FROM GRD_DERECHO d JOIN GRD_APLICACION a ON a.APLICACION = d.APLICACION"
      " WHERE d.APLICACION = ? AND d.PROCESO_NORM = ?"
      " AND ((d.TIPO = 'U' AND d.SUJETO = ?) OR (d.TIPO = 'G' AND d.SUJETO = ?))",
      db::ReadHint::Once);
  st->bindText(1, appKey);
  st->bindText(2, procKey);
  st->bindText(3, userKey);
  st->bindText(4, securityKey(u->group));
  // The rows come in no fixed order, so both are kept until the loop ends and the choice is made
  // afterwards.
  std::optional<Access> forUser, forGroup;
  while (st->step()) {
    static constexpr std::string_view table = "GRD_DERECHO";
    Access a;
    a.allowed = flag(*st, 1, table) != 0;
    const Rights r{ flag(*st, 2, table), flag(*st, 3, table), flag(*st, 4, table), flag(*st, 5, table) };
    // The rights were read above even for a refusing rule, so a damaged value there still raises
    // an error; they are just not handed out.
    if (a.allowed) a.rights = r;
    (st->getText(0) == "U" ? forUser : forGroup) = a;
  }
  // A user rule with PERMITIDO 0 refuses even when the group's rule has 1, and the two sets of
  // rights are never merged.
  if (forUser) return *forUser;
  if (forGroup) return *forGroup;
  return {};
}

std::string SecurityReader::controlRightsFlag(std::string_view procedure, std::string_view application) {
  auto p = this->procedure(application, procedure);
  return p && p->controlRightsActive ? "1" : "0";
}

std::string SecurityReader::controlRule(std::string_view group, std::string_view label, std::string_view procedure,
                                        std::string_view application) {
  auto st = db_.prepare(
      "SELECT SCCNOEJEC, SCCVER FROM GRD_CONTROL"
      " WHERE APLICACION = ? AND GRUPO = ? AND PROCESO_NORM = ? AND CONTROL_NORM = ?",
      db::ReadHint::Once);
  st->bindText(1, securityKey(application));
  st->bindText(2, securityKey(group));
  st->bindText(3, securityKey(procedure));
  st->bindText(4, securityKey(label));
  if (!st->step()) return "  ";
  // Braces make a string of exactly two characters, noExec then view, the same shape as the "  "
  // returned without a rule. Callers can rely on the length being 2.
  return std::string{ code(*st, 0, "GRD_CONTROL", kNoExecCodes), code(*st, 1, "GRD_CONTROL", kViewCodes) };
}

std::vector<ControlRule> SecurityReader::controlRules(std::string_view application, std::string_view group,
                                                      std::string_view procedure) {
  auto st = db_.prepare(
      "SELECT CONTROL, SCCNOEJEC, SCCVER FROM GRD_CONTROL"
      " WHERE APLICACION = ? AND GRUPO = ? AND PROCESO_NORM = ?");
  st->bindText(1, securityKey(application));
  st->bindText(2, securityKey(group));
  st->bindText(3, securityKey(procedure));
  std::vector<ControlRule> rules;
  // One damaged row makes the whole call throw, so a caller never gets a list with rules left out.
  // An unknown group or procedure simply gives an empty list.
  while (st->step())
    rules.push_back(
        { st->getText(0), code(*st, 1, "GRD_CONTROL", kNoExecCodes), code(*st, 2, "GRD_CONTROL", kViewCodes) });
  // Sorted here rather than by ORDER BY so that both engines give the same order whatever
  // the server's collation.
  std::sort(rules.begin(), rules.end(),
            [](const ControlRule& a, const ControlRule& b) { return securityKey(a.label) < securityKey(b.label); });
  return rules;
}

std::vector<std::string> SecurityReader::groups() {
  auto st = db_.prepare("SELECT GRUPO FROM GRD_GRUPO");
  std::vector<std::string> out;
  while (st->step()) out.push_back(st->getText(0));
  // Compares byte by byte, independent of the server's collation: "A10" comes before "A2".
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace kelvo::grd55
