#pragma once
// Writing files the program makes (exports, PDF, spreadsheets, settings) without ever
// clobbering what it must not. Every file the module or the host writes goes through here.
//
//   rt::SafeFile out(path, { .overwrite = false });
//   if (!out.ok()) return out.error();          // refused or could not start: why, in Spanish
//   out.write(text);                            // or hand out.tempPath() to a writer that wants a path
//   if (std::string e = out.commit(); !e.empty()) return e;
//
// Rules, checked when the write starts and again just before it takes the file's name:
// - the target is a regular file or does not exist yet (a directory, device, FIFO or socket
//   is refused); a symbolic link is followed and its target written, the link kept;
// - a protected file (the open database and its journals, the settings file: see FileGuard)
//   is refused, whatever name it is reached by (the same inode counts as the same file);
// - with overwrite off an existing file is refused, and the final rename never replaces a
//   file that appeared meanwhile;
// - the data goes to a temporary file in the target's folder, synced, and is renamed over the
//   target only when complete: the target is either replaced whole or left as it was. A
//   replaced file keeps its permissions.

#include <functional>
#include <string>
#include <string_view>

namespace kelvo::rt {

// While a guard lives, SafeFile refuses to write `path` (and any other name of the same file).
// `what` says what the file is, in Spanish, for the message ("la base de datos abierta").
class FileGuard {
 public:
  FileGuard() = default;
  FileGuard(const std::string& path, std::string what);
  ~FileGuard();
  FileGuard(FileGuard&& other) noexcept;
  FileGuard& operator=(FileGuard&& other) noexcept;
  FileGuard(const FileGuard&) = delete;
  FileGuard& operator=(const FileGuard&) = delete;

 private:
  unsigned long id_ = 0;
};

struct WriteOptions {
  bool overwrite = true;  // false: an existing target is refused
  // A protected file the writer itself keeps (the settings manager writing its own file).
  std::string owned{};
};

// "" when `path` may be written under `options`; else why not, in Spanish.
std::string checkWriteTarget(const std::string& path, const WriteOptions& options = {});

class SafeFile {
 public:
  // Checks the target and makes the temporary file beside it.
  explicit SafeFile(const std::string& path, WriteOptions options = {});
  // Removes the temporary file unless committed.
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The file written to the target's name on commit (symbolic links followed).
  const std::string& target() const { return target_; }
  // The temporary file, for writers that open a path themselves (they must have closed it
  // before commit()).
  const std::string& tempPath() const { return temp_; }

  // Appends to the temporary file; false (error() says why) on failure.
  bool write(std::string_view data);
  // Syncs the temporary file and gives it the target's name; "" when done, else why not (the
  // temporary file is removed, the target left as it was).
  std::string commit();

 private:
  std::string fail(int error);
  std::string name();  // commit() but for removing the temporary file on failure

  std::string path_, target_, temp_, error_;
  WriteOptions options_;
  int fd_ = -1;
  bool committed_ = false;
};

// The whole of `text` to `path` through a SafeFile; "" or why not, in Spanish.
std::string writeFileSafely(const std::string& path, std::string_view text, const WriteOptions& options = {});

// For a writer that opens a path itself (a PDF printer, a spreadsheet library): `fill` writes
// the whole file to the temporary path it is given and answers "" or why not, in Spanish; only
// then does the file take the name `path`. "" when written, else why not; on failure nothing
// is left behind and the target is as it was.
using FileFiller = std::function<std::string(const std::string& temporaryPath)>;
std::string writeFileSafely(const std::string& path, const FileFiller& fill, const WriteOptions& options = {});

}  // namespace kelvo::rt
