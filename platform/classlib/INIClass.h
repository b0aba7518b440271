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
// Placements are in dialog units. A file that is not such a text (binary, not UTF-8, lines
// that are neither sections, keys nor comments, too large for a settings file) is ignored:
// nothing is read from it, and the next save first moves it aside to "<file>.bak" and then
// writes a sane one. Saves re-read the file, change what they change and replace it
// atomically (a temporary file in the same directory, renamed over the old one), so a
// crash never leaves half a file and settings saved by another window meanwhile are kept.
// One settings manager serves every window thread.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
  };
  struct Contents {
    std::vector<Section> sections;
    bool exists = false;
    bool unusable = false;
  };
  Contents load() const;  // with the lock held
  bool save(const Contents& contents, bool moveAside);

  mutable std::mutex mutex_;
  std::filesystem::path path_;
  mutable bool ignored_ = false;
};

}  // namespace kelvo::classlib
