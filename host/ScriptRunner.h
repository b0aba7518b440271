#pragma once
// Plays a parsed script on the calling thread: `set` / `print` through the target's
// variables, `call` blocks through its exported entries with the headless back end driving
// the windows the call opens. Every line of output is one JSON object, handed to the sink.
//
// The run stops at the first error: it prints {"error": TEXT} (once), whatever is open is
// closed by the back end, and run() returns false.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/ScriptParser.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace kelvo::host {

using Sink = std::function<void(const std::string& jsonLine)>;

// What a script talks to: the module's exported entries and the variables of the calling
// thread, by name. Kept apart from the runner so that tests can give their own.
class ScriptTarget {
 public:
  virtual ~ScriptTarget() = default;

  virtual bool hasEntry(std::string_view entry) const = 0;
  // Calls the exported procedure on the calling thread; returns when its window closed.
  virtual void call(std::string_view entry) = 0;

  struct Read {
    bool ok = false;
    nlohmann::ordered_json value{};  // numbers as numbers, text as text, dates "YYYY-MM-DD" or 0
    std::string error{};             // Spanish, when !ok
  };
  virtual Read get(std::string_view name) const = 0;
  // "" when stored; otherwise the Spanish reason (the variable is left as it was).
  virtual std::string set(std::string_view name, std::string_view value) = 0;
};

// One JSON object as one line: UTF-8 kept as is, invalid bytes replaced rather than thrown on.
std::string jsonLine(const nlohmann::ordered_json& object);

class ScriptRunner {
 public:
  ScriptRunner(ScriptTarget& target, Sink sink);
  ~ScriptRunner();  // gives the previous back end back
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  bool run(const std::vector<ScriptCommand>& commands);
  bool run(std::string_view scriptText) { return run(parseScript(scriptText)); }

  bool failed() const { return failed_; }
  const std::string& firstError() const { return firstError_; }

  // Reports an error from outside the script (the watchdog, a failed shutdown).
  void fail(std::string_view text);

  ui::HeadlessBackend& backend() { return backend_; }

 private:
  bool runCall(const ScriptCommand& command);
  void print(const nlohmann::ordered_json& object);

  ScriptTarget& target_;
  Sink sink_;
  ui::HeadlessBackend backend_;
  bool failed_ = false;
  std::string firstError_{};
};

}  // namespace kelvo::host
