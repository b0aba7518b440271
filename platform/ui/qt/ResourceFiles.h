#pragma once
// Icons and pictures named by the window resources ("select.ico", "Exits.ico"), found in the
// resource directory whatever the case of their names, as on the desktop they were drawn for.

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <filesystem>

namespace kelvo::ui::qt {

class ResourceFiles {
 public:
  explicit ResourceFiles(std::filesystem::path dir = {}) : dir_(std::move(dir)) {}
  const std::filesystem::path& dir() const { return dir_; }

  // The file's path, or "" when there is no such file.
  QString find(const std::string& name) const;
  QIcon icon(const std::string& name);       // null icon when missing
  QPixmap picture(const std::string& name);  // null pixmap when missing

 private:
  std::filesystem::path dir_;
  QHash<QString, QIcon> icons_;
};

}  // namespace kelvo::ui::qt
