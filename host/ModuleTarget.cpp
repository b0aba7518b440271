/*
 * Forwards the script's by-name requests to the host's entry list and variable functions, holding
 * no state itself.
 */
#include "host/ModuleTarget.h"

#include "host/Entries.h"
#include "host/Variables.h"

namespace kelvo::host {

bool ModuleTarget::hasEntry(std::string_view entry) const { return findEntry(entry) != nullptr; }

// Drops callEntry's result, so an unknown name passes silently; ScriptRunner asks hasEntry first.
void ModuleTarget::call(std::string_view entry) { callEntry(entry); }

ScriptTarget::Read ModuleTarget::get(std::string_view name) const {
  VariableRead v = readVariable(name);
  return Read{ v.ok, std::move(v.value), std::move(v.error) };
}

std::string ModuleTarget::set(std::string_view name, std::string_view value) { return writeVariable(name, value); }

}  // namespace kelvo::host
