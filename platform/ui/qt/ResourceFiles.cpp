/*
 * Finds icons and pictures by file name in one resource directory, with both loaders going through
 * find() and giving a null object when it finds nothing.
 */
#include "platform/ui/qt/ResourceFiles.h"

#include <QDir>
#include <QFileInfo>

namespace kelvo::ui::qt {

QString ResourceFiles::find(const std::string& name) const {
  if (name.empty() || dir_.empty()) return {};
  const QString wanted = QString::fromStdString(name);
  // Only a plain file name: a resource never reaches outside its directory.
  if (wanted.contains('/') || wanted.contains('\\') || wanted == "." || wanted == "..") return {};
  const QDir dir(QString::fromStdString(dir_.string()));
  const QString exact = dir.filePath(wanted);
  if (QFileInfo(exact).isFile()) return exact;
  // Lets a name written in another case match on a case-sensitive file system.
  for (const QString& entry : dir.entryList(QDir::Files))
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return {};
}

QIcon ResourceFiles::icon(const std::string& name) {
  const QString key = QString::fromStdString(name).toLower();
  if (auto it = icons_.constFind(key); it != icons_.constEnd()) return *it;
  const QString path = find(name);
  QIcon icon = path.isEmpty() ? QIcon() : QIcon(path);
  // An icon made from an undecodable file can still be non-null, so it is replaced by a null one.
  if (!icon.isNull() && icon.availableSizes().isEmpty() && QPixmap(path).isNull()) icon = QIcon();
  // Misses are remembered too, so a file added later isn't noticed.
  icons_.insert(key, icon);
  return icon;
}

QPixmap ResourceFiles::picture(const std::string& name) {
  const QString path = find(name);
  return path.isEmpty() ? QPixmap() : QPixmap(path);
}

}  // namespace kelvo::ui::qt
