#pragma once
// Writing a text the person asked to save (a list exported as CSV), for every back end.

#include <string>
#include <string_view>

namespace kelvo::ui {

// Writes `text` to the file `path` as it is (UTF-8), through a temporary file beside it that
// takes the file's name only once everything is on disk: an existing file is either replaced
// whole or left as it was, never cut short. Answers "" when written, else why not, in Spanish.
std::string writeTextFile(const std::string& path, std::string_view text);

}  // namespace kelvo::ui
