#pragma once
// The top level of a `kelvo script`: `set`, `print` and `call ENTRY` ... `end` blocks.
// The lines inside a block are the in-call verbs; they are handed as written to the headless
// back end, which parses and plays them against the windows the call opens.
//
// A line that does not make sense becomes an Error command at its place, so that the
// commands before it still run and the error is reported in script order.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::host {

struct ScriptCommand {
  enum class Kind { Set, Print, Call, Error };
  Kind kind = Kind::Error;
  int line = 0;                     // 1-based line of the script where the command starts
  std::string name{};               // Set / Print: the variable; Call: the entry
  std::string value{};              // Set: the value as written
  std::vector<std::string> body{};  // Call: the lines up to its `end`, as written
  std::string error{};              // Error: the Spanish message
};

// The verbs a script may use only inside `call` ... `end`.
bool isInCallVerb(std::string_view verb);
std::span<const std::string_view> inCallVerbs();

std::vector<ScriptCommand> parseScript(std::string_view text);

}  // namespace kelvo::host
