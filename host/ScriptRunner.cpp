/*
 * Plays parsed commands in order until one fails, writing results as JSON lines through the
 * headless back end to the sink. Building a runner makes its back end the current one, and
 * destroying it clears that. Errors can start in the runner or in the back end; both end up in
 * failed_ and firstError_, and a failed runner stays failed.
 */
#include "host/ScriptRunner.h"

#include <exception>

#include "platform/ui/Window.h"

namespace kelvo::host {

std::string jsonLine(const nlohmann::ordered_json& object) {
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

ScriptRunner::ScriptRunner(ScriptTarget& target, Sink sink)
    : target_(target), sink_(std::move(sink)), backend_([this](const std::string& line) {
        // An empty std::function would throw when called, so output without a sink is dropped.
        if (sink_) sink_(line);
      }) {
  ui::setCurrentBackend(&backend_);
}

ScriptRunner::~ScriptRunner() { ui::setCurrentBackend(nullptr); }

void ScriptRunner::print(const nlohmann::ordered_json& object) { backend_.print(jsonLine(object)); }

void ScriptRunner::fail(std::string_view text) {
  // The back end prints only the first error of a run; ours share that rule.
  if (!failed_) {
    failed_ = true;
    firstError_ = std::string(text);
    if (!backend_.failed()) backend_.fail(text);
  }
}

bool ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& c : commands) {
    if (failed_) break;
    const std::string where = "línea " + std::to_string(c.line) + ": ";
    switch (c.kind) {
      case ScriptCommand::Kind::Error:
        fail(c.error);
        break;
      case ScriptCommand::Kind::Set: {
        std::string problem = target_.set(c.name, c.value);
        if (!problem.empty()) fail(where + problem);
        break;
      }
      case ScriptCommand::Kind::Print: {
        ScriptTarget::Read r = target_.get(c.name);
        if (!r.ok) {
          fail(where + r.error);
          break;
        }
        nlohmann::ordered_json out;
        out["print"] = c.name;
        out["value"] = std::move(r.value);
        print(out);
        break;
      }
      case ScriptCommand::Kind::Call:
        runCall(c);
        break;
    }
  }
  return !failed_;
}

bool ScriptRunner::runCall(const ScriptCommand& c) {
  const std::string where = "línea " + std::to_string(c.line) + ": ";
  if (!target_.hasEntry(c.name)) {
    fail(where + "entrada desconocida «" + c.name + "»");
    return false;
  }
  // Clears the back end for this call before its lines are queued.
  backend_.reset();
  int number = c.line;
  for (const std::string& line : c.body) backend_.addLine(line, ++number);
  backend_.setEndLine(number + 1);

  try {
    target_.call(c.name);
  } catch (const ui::WindowAborted& e) {
    // The back end gave up on a window that would not close; it has said why already.
    if (!backend_.failed()) backend_.fail(where + e.what());
  } catch (const std::exception& e) {
    if (!backend_.failed()) backend_.fail(where + "«" + c.name + "» terminó con un error: " + e.what());
  }

  // Lines left once the procedure returned had no window to act on.
  if (!backend_.failed()) backend_.endCall();
  // Tested again because endCall may itself have failed.
  if (backend_.failed()) {
    // Copied directly rather than through fail, as the back end already holds the error.
    failed_ = true;
    firstError_ = backend_.firstError();
    return false;
  }

  nlohmann::ordered_json out;
  out["call"] = c.name;
  for (const char* name : { "GlobalResponse", "GlobalRequest" }) {
    ScriptTarget::Read r = target_.get(name);
    // A variable that cannot be read is written as null and does not fail the call.
    out[name] = r.ok ? r.value : nlohmann::ordered_json(nullptr);
  }
  print(out);
  return true;
}

}  // namespace kelvo::host
