#pragma once
// What the desktop and `kelvo script` share: the database the module reads, the login, and
// the module's lifecycle with the host's own error and settings managers.
//
// Order of use: construct (names the database), login(), initModule(), run windows,
// killModule() once every window thread has ended. The destructor kills the module if it was
// initialised and not yet killed.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/grd55/Login.h"

namespace kelvo::host {

// The default database: demo.db in $XDG_DATA_HOME/kelvo, or ~/.local/share/kelvo.
std::filesystem::path demoDatabasePath();

// Makes the demo database at `path` when there is none (the generator's own function, demo
// users included: KELVO_DEMO_PASSWORD must be set). Returns "" when the file is there, or the
// Spanish reason it could not be made (nothing is left half-written).
std::string ensureDemoDatabase(const std::filesystem::path& path);

// "sqlite:/home/..." or the URL as given; for the status bar, a PostgreSQL URL without its
// password.
std::string displayName(std::string_view databaseUrl);

class Session {
 public:
  // `databaseUrl`: a path, sqlite:PATH or postgresql://...; `settingsFile`: empty for the
  // settings manager's default file.
  Session(std::string databaseUrl, std::string settingsFile = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const std::string& databaseUrl() const { return databaseUrl_; }

  // Checks the database can be opened (read-only); "" or the Spanish reason.
  std::string checkDatabase() const;
  // Checks the settings file can be the settings file (not a device, a folder, a database...);
  // "" or the Spanish reason. Such a file is left as it is, and the program does not start.
  std::string checkSettings() const;
  // What to tell once at start about the settings file ("" for nothing): a read-only file
  // means window placements are not saved.
  std::string settingsNotice() const;

  // Logs in through the security service. On failure nothing changes and the message (Spanish)
  // never tells whether the user or the password was wrong.
  grd55::LoginResult login(std::string_view user, std::string_view password);
  const std::string& user() const { return user_; }

  // KELVO:INIT with the host's own error and settings managers.
  void initModule();
  // KELVO:KILL; only the first call does anything.
  void killModule();
  bool initialised() const { return initialised_; }

 private:
  // The read time limit: KELVO_READ_TIMEOUT seconds when set, else [Kelvo]
  // TiempoMaximoLectura of the settings file (seconds, 0: none), else the driver's 30 s.
  void applyReadTimeLimit();

  struct Managers;
  std::string databaseUrl_;
  std::string settingsFile_;
  std::string user_;
  std::unique_ptr<Managers> managers_;
  bool initialised_ = false;
  bool killed_ = false;
};

}  // namespace kelvo::host
