/*
 * Reads and writes the calling thread's variables by name for scripts. Both directions look the
 * name up through dt40::variable; reading turns the typed value into JSON, while writing checks
 * the text before handing it to the variable. An unknown name or an unsuitable value comes back as
 * a Spanish message, not as an exception.
 */
#include "host/Variables.h"

#include <variant>

#include "platform/dt40/Variables.h"
#include "platform/runtime/Text.h"

namespace kelvo::host {

nlohmann::ordered_json jsonValue(rt::FieldType type, const rt::Value& value, std::string_view asText) {
  using rt::FieldType;
  if (type == FieldType::Date || type == FieldType::Time) {
    const auto* n = std::get_if<std::int64_t>(&value);
    // NULL, a stored 0 and an empty text all mean "none" and become the number 0; otherwise the
    // formatted text is used, not the stored integer.
    if (std::holds_alternative<std::monostate>(value) || (n && *n == 0) || asText.empty()) return 0;
    return std::string(asText);
  }
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  // NULL: what the field holds as text ("" for text, 0 for a number).
  if (rt::isText(type)) return std::string(asText);
  // A NULL number reads as 0, so a script cannot tell it from a stored zero.
  return 0;
}

VariableRead readVariable(std::string_view name) {
  VariableRead r;
  auto ref = dt40::variable(name);
  if (!ref) {
    r.error = "variable o campo desconocido «" + std::string(name) + "»";
    return r;
  }
  r.value = jsonValue(ref->type(), ref->get(), ref->text());
  r.ok = true;
  return r;
}

namespace {

// Variables only the security service sets, from the signed-in session.
bool sessionVariable(std::string_view name) {
  // Upper-cased first, so "grd:x" is caught as well as "GRD:X".
  const std::string n = rt::upper(name);
  return n.starts_with("GRD:") || n == "GLO:CIAUSR";
}

}  // namespace

std::string writeVariable(std::string_view name, std::string_view value) {
  auto ref = dt40::variable(name);
  if (!ref) return "variable o campo desconocido «" + std::string(name) + "»";
  // Tests both the name the lookup found and the name as typed; either one is enough to refuse.
  if (sessionVariable(ref->name()) || sessionVariable(name))
    return "«" + std::string(name) + "» lo fija la seguridad al iniciar la sesión: un guion no puede cambiarlo";
  if (rt::isText(ref->type()))
    if (std::string bad = rt::badText(value); !bad.empty()) return "«" + std::string(name) + "»: " + bad;
  std::string_view text = value;
  // "0" is how a script writes "no date" (what print shows for one).
  if ((ref->type() == rt::FieldType::Date || ref->type() == rt::FieldType::Time) && value == "0") text = {};
  std::string problem;
  // The variable's own message is preferred; the general one is used only when it gives none.
  if (!ref->setText(text, &problem))
    return problem.empty() ? "«" + std::string(value) + "» no vale para " + std::string(name) : problem;
  return {};
}

}  // namespace kelvo::host
