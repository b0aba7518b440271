/*
 * Saves a file by filling a temporary one in the target's folder, flushing it to disk and renaming
 * it to the wanted name. writeFileSafely owns that sequence and removes the temporary file when a
 * step reports failure; the caller's fill function only supplies the content. writeTextFile is
 * such a caller, writing a string through writeAll. Errors travel as errno values until reason
 * turns them into Spanish text, and an empty string means success.
 */
#include "platform/ui/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace kelvo::ui {

namespace {

std::string reason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "no tiene permiso para escribir allí";
    case ENOENT:
    case ENOTDIR:
      return "la carpeta no existe";
    case EISDIR:
      return "es una carpeta";
    case ENOSPC:
    case EDQUOT:
      return "no queda espacio en el disco";
    case EROFS:
      return "el disco es de solo lectura";
    case ENAMETOOLONG:
      return "el nombre es demasiado largo";
    default:
      return "error del sistema " + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
}

// write may take only part of the text, so what it took is cut from the front and the rest is
// tried again; a signal (EINTR) just repeats the call. On false, errno still tells the caller why.
// Empty text succeeds without a write.
bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string writeFileSafely(const std::string& path, const FileFiller& fill, bool overwrite) {
  const auto failed = [&](int error) { return "No se pudo guardar el archivo «" + path + "»: " + reason(error) + "."; };
  if (path.empty()) return "No se indicó el nombre del archivo.";
  // c_str() would end at the NUL, and the file would be saved under a shortened name.
  if (path.find('\0') != std::string::npos) return failed(EINVAL);
  const std::filesystem::path target(path);
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) return failed(EISDIR);
  // symlink_status looks at the name itself, so a link whose target is missing still counts as
  // existing. The status call below follows the link and so refuses it as not a regular file.
  const auto status = std::filesystem::symlink_status(target, ec);
  if (!ec && std::filesystem::exists(status)) {
    if (!overwrite) return "El archivo «" + path + "» ya existe; no se reemplaza.";
    if (!std::filesystem::is_regular_file(std::filesystem::status(target, ec)))
      return "No se pudo guardar el archivo «" + path + "»: no es un archivo corriente.";
  }

  // The temporary file is made in the same folder, so that renaming it is atomic; O_EXCL and
  // a random name keep it from ever being someone else's file.
  std::random_device random;
  int fd = -1;
  std::string temp;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp%08x", static_cast<unsigned>(random()));
    temp = (target.parent_path() / ("." + target.filename().string() + suffix)).string();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name collision is worth another random suffix; other errors would come back on each
    // attempt.
    if (fd < 0 && errno != EEXIST) return failed(errno);
  }
  if (fd < 0) return failed(EEXIST);
  ::close(fd);
  std::string refused;
  try {
    refused = fill(temp);
  } catch (const std::exception& e) {
    refused = std::string("No se pudo guardar el archivo «") + path + "»: " + e.what() + ".";
  }
  if (!refused.empty()) {
    ::unlink(temp.c_str());
    return refused;
  }
  int error = 0;
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) error = errno;
  // errno was saved first because close may change it.
  if (fd >= 0) ::close(fd);
  if (error == 0) {
    // Without overwrite, a file that appeared meanwhile is still not replaced.
    const int moved = overwrite ? ::rename(temp.c_str(), path.c_str())
                                : ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (moved != 0) error = errno;
  }
  if (error != 0) {
    ::unlink(temp.c_str());
    if (error == EEXIST && !overwrite) return "El archivo «" + path + "» ya existe; no se reemplaza.";
    return failed(error);
  }
  return {};
}

std::string writeTextFile(const std::string& path, std::string_view text, bool overwrite) {
  return writeFileSafely(
      path,
      [&](const std::string& temp) -> std::string {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        int error = fd < 0 ? errno : 0;
        if (fd >= 0 && !writeAll(fd, text)) error = errno;
        // close can report a write error that was delayed until now. An earlier error is kept,
        // since it is the cause.
        if (fd >= 0 && ::close(fd) != 0 && error == 0) error = errno;
        return error ? "No se pudo guardar el archivo «" + path + "»: " + reason(error) + "." : std::string();
      },
      overwrite);
}

}  // namespace kelvo::ui
