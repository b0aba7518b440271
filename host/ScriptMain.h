#pragma once
// `kelvo script [--db URL] [--settings FILE] --user NAME [--password-file FILE] [SCRIPT]`:
// logs in, calls KELVO:INIT with the host's own managers, plays the script (from the file, or
// standard input when it is absent or "-"), calls KELVO:KILL. Output: one JSON object per
// line. Exit status 0, or non-zero after the first error.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kelvo::host {

// Exit statuses of `kelvo script`.
inline constexpr int kScriptOk = 0;
inline constexpr int kScriptFailed = 1;    // the script, the login or the module reported an error
inline constexpr int kScriptUsage = 2;     // bad arguments, no password, unreadable script file
inline constexpr int kScriptTimedOut = 3;  // the watchdog stopped a run that did not end

struct ScriptOptions {
  std::string database{};      // URL; empty: the demo database in the user's data directory
  std::string settingsFile{};  // empty: the settings manager's default file
  std::string user{};
  std::string password{};
  std::string scriptFile{};  // empty: standard input
};

struct ScriptArguments {
  std::optional<ScriptOptions> options{};
  std::string error{};  // Spanish, when options is empty
  bool help = false;    // --help: print the usage and stop
};

// `args` are the words after "script". The password comes from --password-file (its first
// line) or else from `passwordFromEnvironment` (KELVO_PASSWORD's value, or nullopt when unset).
ScriptArguments parseScriptArguments(const std::vector<std::string>& args,
                                     const std::optional<std::string>& passwordFromEnvironment);

std::string scriptUsage();
// --help: the usage, every verb with its arguments and an example, quoting, output and exit codes.
std::string scriptHelp();

// Ends the process with kScriptTimedOut when it is not disarmed (destroyed) in time, after
// calling `onTimeout` (which prints the error line): a run must never hang, whatever the
// window procedures do.
class Watchdog {
 public:
  Watchdog(std::chrono::seconds limit, std::function<void()> onTimeout);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread thread_;
};

// The watchdog's limit: KELVO_SCRIPT_TIMEOUT seconds when set to a positive number, else 600.
std::chrono::seconds scriptTimeLimit();

// The whole of `kelvo script`; `args` are the words after "script".
int scriptMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kelvo::host
