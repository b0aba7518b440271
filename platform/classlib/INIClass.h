#pragma once
// Settings manager: keeps each window's placement in a section named after its procedure,
// in an INI file ("Kelvo.INI"):
//
//   [Kevlo:SlcARE]
//   XPos=12
//   YPos=30
//   Width=230
//   Height=180
//
// Placements are in dialog units. A damaged settings file — text whose lines are neither
// sections, keys nor comments — is ignored: nothing is read from it, and the next save first
// moves it aside to "<file>.bak" and then writes a sane one. Anything that is plainly not a
// settings file (not a regular file, a database, binary data, too large) is refused
// (Problem()) and never read, moved or written; a symbolic link is followed to its file and
// stays a link. A file that may not be written (read-only) is read and kept as it is:
// placements are then simply not saved (ReadOnly()). Saves re-read the file, change what they
// change and replace it atomically (rt::SafeFile), so a crash never leaves half a file and
// settings saved by another window meanwhile are kept. While the manager is in use no export
// may write its file. One settings manager serves every window thread.
//
// The file's last reading is kept and used again while the file is the same one, unchanged
// (link, device, inode, size, modification and change times): a window's opening and closing
// then cost a stat each, and a change by any writer, this process or another, is read at the
// next look. A file changed less than kSettledAfterNs ago is always read again, as a change within
// the same tick of the file system's clock might not show in its times.

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/SafeFile.h"

namespace kelvo::ui {
class Window;
}

namespace kelvo::classlib {

class INIClass {
 public:
  INIClass() = default;
  virtual ~INIClass() = default;
  INIClass(const INIClass&) = delete;
  INIClass& operator=(const INIClass&) = delete;

  // A bare file name ("Kelvo.INI") lives in the user's configuration directory; a name
  // with a directory part is used as it is.
  void Init(std::string_view fileName);
  void Kill();
  std::filesystem::path Path() const;
  // $XDG_CONFIG_HOME/kelvo, else $HOME/.config/kelvo, else the current directory.
  static std::filesystem::path ConfigDirectory();

  // Restores the window's placement saved under the procedure's section; a placement that
  // would fall off the back end's desktop is brought back onto it. The size is restored
  // only for a resizable window. Nothing saved: the window stays as designed. The column
  // widths the person gave each list are restored too.
  virtual void Fetch(std::string_view procedure, ui::Window& window);
  // Saves the window's placement, and its lists' column widths the person changed, under the
  // procedure's section. False when it could not
  // be written (the settings are then simply not kept).
  virtual bool Update(std::string_view procedure, ui::Window& window);

  // Single values. Sections and keys compare without regard to ASCII case. A section or key
  // that cannot be written into the file (empty, a line break, "]" in a section, "=" in a
  // key) and a value with a line break are refused (false, nothing written).
  std::optional<std::string> TryFetch(std::string_view section, std::string_view key) const;
  bool Update(std::string_view section, std::string_view key, std::string_view value);
  bool Update(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values);

  // True when the last read found the file unusable and ignored it.
  bool Ignored() const;
  // Why the file cannot be the settings file at all, in Spanish; "" when it can (also when it
  // does not exist yet).
  std::string Problem() const;
  // True when the file is there but may not be written: placements are not saved.
  bool ReadOnly() const;

  static constexpr std::int64_t kSettledAfterNs = 2'000'000'000;  // FAT keeps times to 2 s

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
  };
  struct Contents {
    std::vector<Section> sections;
    bool exists = false;
    bool unusable = false;  // ignored; a damaged text may be moved aside
    std::string refused{};  // not a settings file at all: never written
  };
  // What identifies one version of the file: the inode and change time (ns) of the link the
  // path is (zeros for a plain file), then the file's device, inode, size, modification and
  // change times (ns).
  using Stamp = std::array<std::int64_t, 7>;
  struct Reading {
    Stamp stamp;
    bool settled = false;  // its last change is older than kSettledAfterNs: the stamp may be trusted
    Contents contents;
  };
  // With the lock held: the file as it is now, read again only when it changed.
  const Contents& load() const;
  static const std::string* valueIn(const Contents& contents, std::string_view section, std::string_view key);
  bool save(const Contents& contents, bool moveAside);

  mutable std::mutex mutex_;
  std::filesystem::path path_;
  rt::FileGuard guard_;
  mutable bool ignored_ = false;
  mutable std::optional<Reading> last_;
};

}  // namespace kelvo::classlib
