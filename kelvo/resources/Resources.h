#pragma once
// The module's window resources ("Kelvo$Kelvo001" ... "Kelvo$Kelvo032", one file each) and
// the files they name: icons ("select.ico", "Exits.ico", "Aceptar.ICO", "cancelar.ico") and
// the query frame's background picture ("fondo.jpg").

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Resource.h"

namespace kelvo::resources {

// The columns of a crew's worker list, the same in the four windows that show one (employee,
// surname, first name): only the surname's width differs.
ui::ListFormat crewWorkerColumns(int surnameWidth);

// By name, without regard to case; nullptr when the module has no such window.
const ui::WindowResource* find(std::string_view name);
// Every window resource, in name order.
std::vector<const ui::WindowResource*> all();
// Adds a window (tests' own windows); it must outlive its use. A name already known is
// replaced.
void add(const ui::WindowResource& resource);

// Each window file registers its resource as the program starts, so adding a window touches
// only its own file:
//   const Registered registered(kelvo025());
// The library is linked whole (see CMakeLists.txt): nothing else refers to these files.
struct Registered {
  explicit Registered(const ui::WindowResource& resource) { add(resource); }
};

// The directory of the icon and picture files: $KELVO_RESOURCES when set, else the files
// shipped with the sources.
std::filesystem::path filesDirectory();
// A file named by a resource, found whatever the case of its name; empty when missing.
std::filesystem::path filePath(std::string_view name);

}  // namespace kelvo::resources
