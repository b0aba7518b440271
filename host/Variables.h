#pragma once
// Variables of the calling thread by name, as `kelvo script` prints and sets them: through
// the data module's lookup (shared variables, registered ones, record-buffer fields).

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/runtime/Types.h"

namespace kelvo::host {

// A value for JSON: numbers stay numbers, text is text, a date "YYYY-MM-DD" (0 when none),
// a time "HH:MM:SS" (0 when none).
nlohmann::ordered_json jsonValue(rt::FieldType type, const rt::Value& value, std::string_view asText);

struct VariableRead {
  bool ok = false;
  nlohmann::ordered_json value{};
  std::string error{};
};
VariableRead readVariable(std::string_view name);

// "" when stored; else the Spanish reason, the variable unchanged. A date takes YYYY-MM-DD or
// 0 (no date).
std::string writeVariable(std::string_view name, std::string_view value);

}  // namespace kelvo::host
