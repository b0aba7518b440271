/*
 * Turns a help context into a file name byte by byte, so a two-byte UTF-8 letter becomes two
 * underscores.
 */
#include "platform/ui/Help.h"

namespace kelvo::ui {

std::string helpPageFile(std::string_view context) {
  std::string name;
  for (char c : context) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    name += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
  }
  return name + ".html";
}

}  // namespace kelvo::ui
