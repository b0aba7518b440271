#pragma once
// Writing the files the person asks for (a list exported as CSV, XLSX or PDF), for every
// back end. Every such file is written through writeFileSafely.

#include <functional>
#include <string>
#include <string_view>

namespace kelvo::ui {

// Writes `text` to the file `path` as it is (UTF-8), through a temporary file beside it that
// takes the file's name only once everything is on disk: an existing file is either replaced
// whole or left as it was, never cut short. Answers "" when written, else why not, in Spanish.
std::string writeTextFile(const std::string& path, std::string_view text, bool overwrite = true);

// The one way files are written: `fill` writes the whole file to the temporary path it is
// given (in the same folder, already made, empty) and answers "" or why not, in Spanish; only
// then does the file take the name `path`, on the same disk, at once. A file already named
// `path` is replaced only with `overwrite` ("El archivo ... ya existe" otherwise). Answers ""
// when written, else why not, in Spanish; on failure nothing is left behind.
using FileFiller = std::function<std::string(const std::string& temporaryPath)>;
std::string writeFileSafely(const std::string& path, const FileFiller& fill, bool overwrite = true);

}  // namespace kelvo::ui
