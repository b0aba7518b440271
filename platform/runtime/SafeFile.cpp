/*
 * Writes a file by filling a temporary one beside the target and moving it into place once its
 * contents are synced, so a failure before that move leaves an existing target as it was.
 * Constructing a SafeFile checks the path and opens the temporary file, write adds data, and
 * commit syncs, checks the path again and renames. FileGuard objects list protected files in a
 * registry shared under one mutex, and the path check refuses those unless the options name them
 * as owned. Errors travel as Spanish text, with an empty string for success.
 */
#include "platform/runtime/SafeFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

namespace kelvo::rt {

namespace fs = std::filesystem;

namespace {

// Remembers a file by path and, if it existed when guarded, by device and inode. The second
// identity still matches when the file is reached through a hard link or has been renamed.
struct Guarded {
  unsigned long id;
  std::string path;  // as absolute as it could be made
  std::string what;
  bool known = false;  // dev/ino below are the file's when it was guarded
  dev_t dev = 0;
  ino_t ino = 0;
};

// Covers both the registry and nextGuard. guardOf returns a pointer into the vector, so its caller
// must hold this lock until it is done with the result.
std::mutex guardMutex;
// Never destroyed: guards held until the process ends (the open database's, by objects of
// static storage) are released at exit, after this registry would otherwise be gone.
std::vector<Guarded>& guards() {
  static auto* g = new std::vector<Guarded>;
  return *g;
}
// Incremented before use, so real ids start at 1 and 0 can mark a FileGuard that holds nothing.
unsigned long nextGuard = 0;

std::string absolute(const std::string& path) {
  std::error_code ec;
  // weakly_canonical accepts a path whose last parts do not exist yet, so a file still to be
  // created can be compared too. If it fails, a plain absolute path is tried, then the path as
  // given.
  fs::path p = fs::weakly_canonical(fs::path(path), ec);
  if (ec) p = fs::absolute(fs::path(path), ec);
  return ec ? path : p.lexically_normal().string();
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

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
    case EEXIST:
      return "ya existe y no se sobrescribe";
    default:
      return "error del sistema " + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
}

std::string refused(const std::string& path, const std::string& why) {
  return "No se pudo guardar el archivo «" + path + "»: " + why + ".";
}

// The guard that covers `target` (its stat when it exists), or null.
const Guarded* guardOf(const std::string& target, const struct stat* st, const WriteOptions& o) {
  const std::string owned = o.owned.empty() ? std::string() : absolute(o.owned);
  struct stat ownedSt {};
  const bool haveOwned = !owned.empty() && ::stat(owned.c_str(), &ownedSt) == 0;
  for (const Guarded& g : guards()) {
    if (!owned.empty() && g.path == owned) continue;
    struct stat now {};
    const bool exists = ::stat(g.path.c_str(), &now) == 0;
    // The owned file may be guarded under another name, so it is recognised by inode as well as by
    // path.
    if (haveOwned && exists && sameFile(now, ownedSt)) continue;
    // A path match counts even when nothing exists there yet; the inode tests below need a file to
    // compare.
    if (g.path == target) return &g;
    if (st == nullptr) continue;
    if (exists && sameFile(now, *st)) return &g;
    // Catches the file that was guarded originally, even if its path now leads to a different file
    // or to none.
    if (g.known && g.dev == st->st_dev && g.ino == st->st_ino) return &g;
  }
  return nullptr;
}

// Checks `path` and gives the file that is to be written (symbolic links followed).
std::string resolve(const std::string& path, const WriteOptions& o, std::string& target) {
  if (path.empty()) return "No se indicó el nombre del archivo.";
  // c_str() would end at the NUL, and the system calls would then act on a shorter name than the
  // one given.
  if (path.find('\0') != std::string::npos) return refused(path, "el nombre no es válido");
  target = path;
  struct stat st {};
  // Renaming onto a symbolic link would replace the link itself, so the file behind it becomes the
  // target. A link that leads nowhere makes canonical fail and is refused.
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const fs::path real = fs::canonical(fs::path(path), ec);
    if (ec) return refused(path, "es un enlace a un archivo que no existe");
    target = real.string();
  }
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return refused(path, reason(errno));
  if (exists) {
    if (S_ISDIR(st.st_mode)) return refused(path, reason(EISDIR));
    if (!S_ISREG(st.st_mode)) return refused(path, "no es un archivo normal");
  } else {
    const fs::path parent = fs::path(target).parent_path();
    struct stat dir {};
    // A bare file name has an empty parent path, which stands for the current directory.
    if (::stat(parent.empty() ? "." : parent.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
      return refused(path, reason(ENOENT));
  }
  {
    // The message is built from the guard's text while the lock is still held, since another
    // thread could remove the entry afterwards.
    std::lock_guard lock(guardMutex);
    if (const Guarded* g = guardOf(absolute(target), exists ? &st : nullptr, o)) return refused(path, "es " + g->what);
  }
  if (exists && !o.overwrite) return refused(path, reason(EEXIST));
  return {};
}

}  // namespace

FileGuard::FileGuard(const std::string& path, std::string what) {
  // The file need not exist: without a stat result the guard works by path alone.
  Guarded g{ 0, absolute(path), std::move(what) };
  struct stat st {};
  if (::stat(g.path.c_str(), &st) == 0) {
    g.known = true;
    g.dev = st.st_dev;
    g.ino = st.st_ino;
  }
  std::lock_guard lock(guardMutex);
  g.id = id_ = ++nextGuard;
  guards().push_back(std::move(g));
}

FileGuard::~FileGuard() {
  if (id_ == 0) return;
  std::lock_guard lock(guardMutex);
  std::erase_if(guards(), [this](const Guarded& g) { return g.id == id_; });
}

// The source's id becomes 0, so only one object removes the registry entry.
FileGuard::FileGuard(FileGuard&& other) noexcept : id_(other.id_) { other.id_ = 0; }

FileGuard& FileGuard::operator=(FileGuard&& other) noexcept {
  if (this != &other) {
    // The guard held so far moves into old, whose destructor releases it at the end of this block.
    FileGuard old(std::move(*this));
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

// Runs the checks without creating anything. The answer holds only for this moment, so SafeFile
// makes the same checks again.
std::string checkWriteTarget(const std::string& path, const WriteOptions& options) {
  std::string target;
  return resolve(path, options, target);
}

SafeFile::SafeFile(const std::string& path, WriteOptions options) : path_(path), options_(std::move(options)) {
  error_ = resolve(path_, options_, target_);
  if (!error_.empty()) return;
  // O_EXCL and a random name: the temporary file is never someone else's. In the target's
  // folder, so that the rename is atomic.
  const fs::path t(target_);
  std::random_device random;
  // Only a name collision leads to another try; any other error ends the loop at once.
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp%08x", static_cast<unsigned>(random()));
    temp_ = (t.parent_path() / ("." + t.filename().string() + suffix)).string();
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) {
      const int e = errno;
      // With temp_ empty the destructor has nothing to unlink, so it cannot remove a file this
      // object did not create.
      temp_.clear();
      fail(e);
      return;
    }
  }
  if (fd_ < 0) {
    temp_.clear();
    fail(EEXIST);
    return;
  }
  struct stat st {};
  // The new file takes the permission bits of the one it replaces; otherwise the rename would
  // leave it with those from open. The mask removes the file type bits from st_mode.
  if (::stat(target_.c_str(), &st) == 0) (void)::fchmod(fd_, st.st_mode & 07777);
}

SafeFile::~SafeFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

std::string SafeFile::fail(int error) {
  // The first error is kept, as later ones tend to be its consequences.
  if (error_.empty()) error_ = refused(path_, reason(error));
  return error_;
}

bool SafeFile::write(std::string_view data) {
  if (!ok() || fd_ < 0) return false;
  while (!data.empty()) {
    const ssize_t n = ::write(fd_, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
      return false;
    }
    // A single call may accept only part of the data, so the loop goes on with what is left.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string SafeFile::commit() {
  // Calling again is harmless: after success the answer is empty, and after a failure name returns
  // the stored error without another try.
  if (committed_) return {};
  const std::string error = name();
  if (!error.empty() && !temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
  return error;
}

std::string SafeFile::name() {
  if (!ok()) return error_;
  int error = 0;
  // A writer that wrote through tempPath() may have replaced the file; sync what is there now.
  if (fd_ >= 0) {
    // Contents must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (::fsync(fd_) != 0) error = errno;
    if (::close(fd_) != 0 && error == 0) error = errno;
    // Marks the descriptor as closed, so the destructor does not close it a second time.
    fd_ = -1;
  }
  if (error == 0) {
    const int again = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (again < 0 || ::fsync(again) != 0) error = errno;
    if (again >= 0) ::close(again);
  }
  if (error != 0) return fail(error);
  // The target may have changed since the start (it became a link, a device, another file).
  std::string target;
  if (std::string why = resolve(path_, options_, target); !why.empty()) {
    error_ = why;
    return error_;
  }
  // If the path now leads to another file, the temporary one sits beside the old target with the
  // old target's mode, so neither is written.
  if (target != target_) return fail(EEXIST);
  if (options_.overwrite) {
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail(errno);
  } else if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0) {
    // These two codes mean the flag or the call is unsupported. Others, such as EEXIST when a file
    // has appeared meanwhile, are real failures.
    if (errno != EINVAL && errno != ENOSYS) return fail(errno);
    // A file system without RENAME_NOREPLACE: link() never replaces either.
    if (::link(temp_.c_str(), target_.c_str()) != 0) return fail(errno);
    ::unlink(temp_.c_str());
  }
  // Set only once the file has its final name; from here on the destructor leaves temp_ alone.
  committed_ = true;
  return {};
}

std::string writeFileSafely(const std::string& path, std::string_view text, const WriteOptions& options) {
  SafeFile out(path, options);
  // A failed constructor shows up here too, since write returns false when an error is already
  // stored, even for empty text.
  if (!out.write(text)) return out.error();
  return out.commit();
}

std::string writeFileSafely(const std::string& path, const FileFiller& fill, const WriteOptions& options) {
  SafeFile out(path, options);
  if (!out.ok()) return out.error();
  std::string why;
  // An exception derived from std::exception becomes an error text. Others pass through to the
  // caller, and unwinding still removes the temporary file.
  try {
    why = fill(out.tempPath());
  } catch (const std::exception& e) {
    why = refused(path, e.what());
  }
  if (!why.empty()) return why;  // the destructor removes the temporary file
  return out.commit();
}

}  // namespace kelvo::rt
