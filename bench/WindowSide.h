#pragma once
// The window side of the benchmark: the module's own window procedures, run headless from a
// script as `kelvo script` runs them (frame, rights, resource, every list of the window),
// each figure one or more whole calls. The security service answers yes without asking the
// database, so only the window's own reads count.

#include <cstddef>
#include <memory>
#include <string>

#include "bench/Data.h"

namespace kelvo::bench {

class WindowSide {
 public:
  // Points the data module at the dataset's database (this thread's connection).
  explicit WindowSide(const Dataset& dataset);
  ~WindowSide();
  WindowSide(const WindowSide&) = delete;
  WindowSide& operator=(const WindowSide&) = delete;

  // Calls the export with the script (which must close the window); throws
  // std::runtime_error when the script failed or the window reported an error.
  void run(const std::string& entry, const std::string& script);
  // The same on a thread of its own, ended as the desktop ends a window's thread.
  void runOnNewThread(const std::string& entry, const std::string& script);
  // What the last call's dump (if its script had one) showed: the first row's first cell of
  // a list, "" when empty.
  std::string firstCell(const std::string& list) const;
  // And how many rows that list showed.
  std::size_t rowsShown(const std::string& list) const;
  void set(const std::string& variable, const std::string& value);

  // Rows on view in list `list` of the module's window resource `resource` (its height, as
  // the list takes its page from it).
  static std::size_t pageRows(const std::string& resource, const std::string& list);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::bench
